#pragma once

#include <juce_core/juce_core.h>

namespace quorvel::testing
{

struct ExternalReaderOutput
{
    int exitCode = -1;
    juce::String output;
};

// Runs one of the Python reader scripts beside the calculator tests with Debian's Python, whose
// modules (mido) the first python3 on PATH may not see.
inline ExternalReaderOutput runReaderScript (const juce::String& scriptName, const juce::File& input)
{
    const auto script = juce::File (QUORVEL_SOURCE_DIR).getChildFile ("tests/calculator").getChildFile (scriptName);

    juce::ChildProcess process;
    ExternalReaderOutput result;

    if (! process.start (juce::StringArray { "/usr/bin/python3", script.getFullPathName(), input.getFullPathName() },
                         juce::ChildProcess::wantStdOut))
        return result;

    result.output = process.readAllProcessOutput();
    process.waitForProcessToFinish (30000);
    result.exitCode = static_cast<int> (process.getExitCode());
    return result;
}

// A scratch folder removed with everything in it when the test ends.
struct ScratchFolder
{
    ScratchFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile ("quorvel-test-", "", false))
    {
        folder.createDirectory();
    }

    ~ScratchFolder() { folder.deleteRecursively(); }

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    juce::File folder;
};

} // namespace quorvel::testing
