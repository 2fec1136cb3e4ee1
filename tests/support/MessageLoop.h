#pragma once

#include <juce_events/juce_events.h>

#include <memory>

// Waits on the message loop for a condition, never for a fixed time: on a busy machine a step can
// take seconds, and on an idle one the test goes on at once.
namespace quorvel::testing
{

// Runs the message loop until the condition holds or the time is up; true when it held.
template <typename Condition>
inline bool pumpUntil (Condition condition, int timeoutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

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
