/*
 * Launches real programs through ProgramLaunchWatch and checks what its callback reports and when.
 * The first test runs a table of commands through a helper that pumps the message loop until the
 * callback has fired, then compares the answer and the elapsed time. The second keeps the watch
 * itself in view, pumping until it says it is finished and counting the reports.
 */
#include "ui/ProgramLaunchWatch.h"

#include <gtest/gtest.h>

#include <optional>

namespace quorvel
{
namespace
{
    struct Outcome
    {
        // Empty until the callback has run, which keeps "no report" apart from "reported false".
        std::optional<bool> accepted;
        double afterMs = 0.0;
    };

    // Runs the message loop until the watch reported or the limit passed.
    Outcome watch (const juce::StringArray& arguments, double patienceMs, bool& answeredDuringStart)
    {
        Outcome outcome;
        const auto start = juce::Time::getMillisecondCounterHiRes();
        // The callback writes to locals by reference; the watch is declared after them, so it is
        // destroyed before they are.
        ProgramLaunchWatch launch (arguments, patienceMs, [&] (bool accepted)
                                   {
                                       outcome.accepted = accepted;
                                       outcome.afterMs = juce::Time::getMillisecondCounterHiRes() - start;
                                   });
        // Read before the loop is pumped, so it is true only if the callback ran inside the
        // constructor.
        answeredDuringStart = outcome.accepted.has_value();

        while (! outcome.accepted.has_value() && juce::Time::getMillisecondCounterHiRes() - start < 8000.0)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        return outcome;
    }
} // namespace

TEST (ProgramLaunchWatch, ReportsWhetherTheProgramTookTheJobWithoutBlocking)
{
    // The address arrives as one argument, spaces and shell characters untouched.
    const juce::String address ("https://example.invalid/a b;c|$(d)");

    struct Case
    {
        const char* name;
        juce::StringArray arguments;
        double patienceMs;
        bool accepted;
        double atMostMs;
    };

    // With "sh -c", the argument after the script becomes $0, so that case exits with 0 only if
    // the address arrived unchanged. In the last case, 2500 ms is below the 3 s sleep, so waiting
    // for the program to end would fail it.
    const Case cases[] = {
        { "ends with 0", { "true" }, 3000.0, true, 8000.0 },
        { "ends with 1", { "false" }, 3000.0, false, 8000.0 },
        { "cannot be found", { "/nonexistent/quorvel-browser" }, 3000.0, false, 8000.0 },
        { "one argument, no shell", { "/bin/sh", "-c", "test \"$0\" = 'https://example.invalid/a b;c|$(d)'", address },
          3000.0, true, 8000.0 },
        // Reported at the patience, long before the program ends.
        { "still running after the patience", { "sleep", "3" }, 300.0, true, 2500.0 },
    };

    for (const auto& c : cases)
    {
        bool answeredDuringStart = true;
        const auto outcome = watch (c.arguments, c.patienceMs, answeredDuringStart);

        EXPECT_FALSE (answeredDuringStart) << c.name;
        // Stops the test here when nothing was reported, because the next line dereferences the
        // optional.
        ASSERT_TRUE (outcome.accepted.has_value()) << c.name;
        EXPECT_EQ (*outcome.accepted, c.accepted) << c.name;
        EXPECT_LT (outcome.afterMs, c.atMostMs) << c.name;
    }
}

TEST (ProgramLaunchWatch, FinishesOnceTheProgramEnded)
{
    int reports = 0;
    ProgramLaunchWatch launch ({ "sleep", "0.3" }, 50.0, [&] (bool) { ++reports; });
    const auto start = juce::Time::getMillisecondCounterHiRes();

    // Waits for the end, not the report: patience runs out at 50 ms, while the program sleeps for
    // 300 ms.
    while (! launch.isFinished() && juce::Time::getMillisecondCounterHiRes() - start < 5000.0)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    EXPECT_TRUE (launch.isFinished());
    EXPECT_EQ (reports, 1) << "reported once, at the patience, not again at the end";
}

} // namespace quorvel
