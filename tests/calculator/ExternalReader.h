#pragma once

#include "support/TestSupport.h"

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

    ExternalReaderOutput result;
    result.exitCode = runCommand ({ "/usr/bin/python3", script.getFullPathName(), input.getFullPathName() },
                                  result.output, juce::ChildProcess::wantStdOut);
    return result;
}

} // namespace quorvel::testing
