#pragma once

#include "support/TimeScale.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>

// Waits on the message loop for a condition, never for a fixed time: on a busy machine a step can
// take seconds, and on an idle one the test goes on at once.
namespace quorvel::testing
{

// How many times longer than on an idle machine a step may take. QUORVEL_TEST_TIME_SCALE says it
// when set (the window tests' scripts set it once, for themselves and the test binaries they run);
// otherwise it is the load on the machine against its cores when first asked. Read as timeScaleFor
// says (TimeScale.h): between 1 and 16, the limits having been set on an idle machine.
inline double timeScale()
{
    static const double scale = []
    {
        // "1.52 1.71 0.60 11/215 ...": the last minute's average, and what is runnable right now
        // (this process among them), which shows a load that has only just started.
        const auto loadPerCore = []
        {
            std::ifstream loadAverage ("/proc/loadavg");
            double lastMinute = 0.0;
            double runnable = 0.0;
            char slash = 0;
            double fiveMinutes = 0.0;
            double fifteenMinutes = 0.0;

            if (! (loadAverage >> lastMinute >> fiveMinutes >> fifteenMinutes >> runnable >> slash))
                return 1.0;

            const auto cores = std::max (1u, std::thread::hardware_concurrency());
            return std::max (lastMinute, runnable - 1.0) / cores;
        };

        const auto* given = std::getenv ("QUORVEL_TEST_TIME_SCALE");
        return timeScaleFor (given, given != nullptr && *given != '\0' ? 1.0 : loadPerCore());
    }();

    return scale;
}

// A limit set for an idle machine, stretched by timeScale().
inline int scaledMs (int milliseconds)
{
    return scaleMs (milliseconds, timeScale());
}

// Runs the message loop until the condition holds or the time is up; true when it held. The time
// is given for an idle machine and stretched by timeScale(): the condition is what decides, the
// limit only ends a wait for something that is never coming.
template <typename Condition>
inline bool pumpUntil (Condition condition, int timeoutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) scaledMs (timeoutMs);

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    return true;
}

// Runs the message loop until every message posted before the call has been handled (the queue
// keeps its order); what those messages post in turn may still wait.
inline bool pumpPosted (int timeoutMs = 5000)
{
    auto handled = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([handled] { *handled = true; });
    return pumpUntil ([handled] { return *handled; }, timeoutMs);
}

} // namespace quorvel::testing
