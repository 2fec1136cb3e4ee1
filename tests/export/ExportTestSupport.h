#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <string>

namespace quorvel::exporttest
{

inline juce::File testDataFile (const juce::String& relativePath)
{
    return juce::File (QUORVEL_TEST_DATA_DIR).getChildFile (relativePath);
}

// Byte formats are pinned by golden files; UPDATE_GOLDEN=1 rewrites them for review in the diff.
inline void expectMatchesGolden (const juce::MemoryBlock& actual, const juce::String& relativePath)
{
    const auto golden = testDataFile (relativePath);

    if (juce::SystemStats::getEnvironmentVariable ("UPDATE_GOLDEN", {}) == "1")
    {
        golden.getParentDirectory().createDirectory();
        ASSERT_TRUE (golden.replaceWithData (actual.getData(), actual.getSize()));
        return;
    }

    juce::MemoryBlock expected;
    ASSERT_TRUE (golden.loadFileAsData (expected)) << "missing golden file " << golden.getFullPathName();
    EXPECT_TRUE (expected == actual) << "differs from " << golden.getFullPathName();
}

inline juce::MemoryBlock fileBytes (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

// Runs a command, returning its exit code and collecting what it printed.
inline int runCommand (const juce::StringArray& arguments, juce::String& output)
{
    juce::ChildProcess process;

    if (! process.start (arguments, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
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
                      .getChildFile ("quorvel-export-test-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    ~ScratchFolder() { folder.deleteRecursively(); }

    juce::File folder;
};

} // namespace quorvel::exporttest
