#pragma once

#include <gtest/gtest.h>
#include "support/TestSupport.h"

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

using testing::runCommand;
using testing::ScratchFolder;

// Targets that cannot be written: one inside a regular file (the tests run as root, so folder
// permissions would not stop a write), a folder holding a file and an empty folder.
struct UnwritableTargets
{
    explicit UnwritableTargets (const juce::String& fileName)
        : insideRegularFile (regularFile.getChildFile (fileName)),
          folderTarget (scratch.folder.getChildFile (fileName)),
          emptyFolderTarget (scratch.folder.getChildFile ("Empty " + fileName))
    {
        regularFile.replaceWithText ("keep me\n", false, false, "\n");
        folderTarget.getChildFile ("inside.txt").create();
        emptyFolderTarget.createDirectory();
    }

    // Everything as it was before the failed writes, and no temporary file left beside it.
    void expectUntouched() const
    {
        EXPECT_EQ (regularFile.loadFileAsString(), "keep me\n");
        EXPECT_TRUE (folderTarget.getChildFile ("inside.txt").existsAsFile());
        EXPECT_TRUE (emptyFolderTarget.isDirectory());
        EXPECT_EQ (scratch.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 3);
    }

    ScratchFolder scratch;
    juce::File regularFile = scratch.folder.getChildFile ("not a folder");
    juce::File insideRegularFile;
    juce::File folderTarget;
    juce::File emptyFolderTarget;
};

} // namespace quorvel::exporttest
