#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace quorvel
{

// Starts a program directly, with no shell between (so no argument is ever read as shell syntax),
// and tells on the message thread, without ever blocking it, whether the program took the job:
// false when it could not be started or ended with a non-zero exit code, true when it ended with 0
// or is still running once `patienceMs` have passed (a browser launcher that stays is working).
// The outcome is reported once; after that the watch only waits to collect the ended process.
class ProgramLaunchWatch : private juce::Timer
{
public:
    ProgramLaunchWatch (const juce::StringArray& arguments, double patience, std::function<void (bool)> outcome);
    ~ProgramLaunchWatch() override;

    // True once the outcome was reported and the process has ended.
    bool isFinished() const noexcept { return reported && ! processRunning; }

private:
    void timerCallback() override;
    void report (bool accepted);

    juce::ChildProcess process;
    std::function<void (bool)> onOutcome;
    double startedAtMs = 0.0;
    double patienceMs = 0.0;
    bool started = false;
    bool reported = false;
    bool processRunning = false;

    JUCE_DECLARE_NON_COPYABLE (ProgramLaunchWatch)
};

} // namespace quorvel
