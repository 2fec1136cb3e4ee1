#pragma once

#include <juce_core/juce_core.h>

namespace quorvel::testing
{

// Runs a command (an independent reader such as qpdf, jq or Debian's Python), returning its exit
// code and collecting what it printed.
inline int runCommand (const juce::StringArray& arguments, juce::String& output,
                       int flags = juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr)
{
    juce::ChildProcess process;

    if (! process.start (arguments, flags))
        return -1;

    output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    return static_cast<int> (process.getExitCode());
}

// A temporary folder for one test, removed with everything in it when the test ends. The name is
// unique across processes, since ctest runs tests in parallel.
struct ScratchFolder
{
    ScratchFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("quorvel-test-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    ~ScratchFolder() { folder.deleteRecursively(); }

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    juce::File folder;
};

} // namespace quorvel::testing
