#include "ui/ProgramLaunchWatch.h"

namespace quorvel
{
namespace
{
    constexpr int pollIntervalMs = 50;
} // namespace

ProgramLaunchWatch::ProgramLaunchWatch (const juce::StringArray& arguments, double patience,
                                        std::function<void (bool)> outcome)
    : onOutcome (std::move (outcome)),
      startedAtMs (juce::Time::getMillisecondCounterHiRes()),
      patienceMs (patience)
{
    // No pipes: nobody reads the program's output, and a full pipe would stall it.
    started = process.start (arguments, 0);
    processRunning = started;

    // A failed start is reported from the message loop too, so the caller always hears after it returned.
    startTimer (started ? pollIntervalMs : 1);
}

ProgramLaunchWatch::~ProgramLaunchWatch()
{
    stopTimer();
}

void ProgramLaunchWatch::timerCallback()
{
    if (processRunning)
        processRunning = process.isRunning();

    if (! reported)
    {
        if (! processRunning)
            report (started && process.getExitCode() == 0);
        else if (juce::Time::getMillisecondCounterHiRes() - startedAtMs >= patienceMs)
            report (true);
    }

    if (isFinished())
        stopTimer();
}

void ProgramLaunchWatch::report (bool accepted)
{
    reported = true;

    if (onOutcome != nullptr)
    {
        auto callback = std::move (onOutcome);
        onOutcome = nullptr;
        callback (accepted);
    }
}

} // namespace quorvel
