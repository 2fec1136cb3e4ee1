#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace quorvel
{

// The command-line export smoke run: runs with no window, reports PASS or FAIL in a status file
// beside the exports and as the process's exit code, so scripts can tell the two apart.
class StressExportSmokeCommand
{
public:
    struct Outcome
    {
        bool passed = false;
        juce::String message;
    };

    using SmokeRun = std::function<Outcome (const juce::File& folder)>;

    static constexpr const char* switchName = "--re2-stress-export-smoke";
    static constexpr const char* folderName = "RE2 Stress Test Exports";
    static constexpr const char* statusFileName = "stress-test-status.txt";

    static constexpr int exitCodePass = 0;
    static constexpr int exitCodeFail = 1;

    // True when one whole parameter equals the switch, compared case-sensitively.
    static bool isRequested (const juce::StringArray& commandLineParameters);

    // "RE2 Stress Test Exports" inside the system's temporary folder.
    static juce::File defaultFolder();

    // "PASS" or "FAIL", CR LF, then the message with its line feeds as CR LF and no line end after it.
    static juce::String statusText (const Outcome& outcome);

    // The project smoke run itself: builds the stress project and exports, saves and reopens it.
    static Outcome runProjectSmokeTest (const juce::File& folder);

    // Prepares the folder, runs the smoke run, writes the status file and returns the exit code:
    // 0 on PASS, 1 on FAIL or when the status file cannot be written. A problem the status file
    // cannot carry goes to the error stream.
    int run (const juce::File& folder, const SmokeRun& smokeRun) const;
};

} // namespace quorvel
