#include <gtest/gtest.h>

#include "core/SafeFileWriter.h"
#include "project/ProjectFileService.h"
#include "project/ProjectSaveLoopVersions.h"
#include "project/ProjectSerializer.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <random>
#include <thread>

namespace quorvel
{
namespace
{
std::string bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block.toString().toStdString();
}

juce::Array<juce::File> leftoversOf (const juce::File& target)
{
    juce::Array<juce::File> leftovers;

    for (const auto& file : target.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        if (SafeFileWriter::isTemporaryFileOf (target, file))
            leftovers.add (file);

    return leftovers;
}
} // namespace

// A child process saves two versions in turn and is killed at random moments, as a crash or a
// power loss would stop it. The project file must always be one whole version, and what the killed
// saves left behind must go with the next save.
TEST (ProjectSaveKill, TheFileIsAlwaysOneWholeVersionAndLeftoversGoWithTheNextSave)
{
    const testing::ScratchFolder scratch;
    const auto target = scratch.file ("Killed.qvproj");
    const auto versions = testing::makeSaveLoopVersions();
    const std::string versionBytes[] = { ProjectSerializer().serializeToJson (versions[0]).toStdString(),
                                         ProjectSerializer().serializeToJson (versions[1]).toStdString() };
    const ProjectFileService service;
    ASSERT_TRUE (service.saveProject (versions[0], target).succeeded());

    constexpr int kills = 150;
    std::mt19937 random (std::random_device {}());
    double longestDelayMs = 60.0;
    int changes = 0, saves = 0;
    auto previous = versionBytes[0];

    for (int kill = 0; kill < kills; ++kill)
    {
        juce::ChildProcess child;
        ASSERT_TRUE (child.start (juce::StringArray { QUORVEL_PROJECT_SAVE_LOOP, target.getFullPathName() },
                                  juce::ChildProcess::wantStdOut));
        const auto delayMs = std::uniform_real_distribution<double> (1.0, longestDelayMs) (random);
        std::this_thread::sleep_for (std::chrono::microseconds (static_cast<long> (delayMs * 1000.0)));
        ASSERT_TRUE (child.isRunning()) << "the save loop stopped by itself";
        child.kill();
        const auto savesOfThisChild = child.readAllProcessOutput().length();
        ASSERT_TRUE (child.waitForProcessToFinish (10000));

        const auto now = bytesOf (target);
        ASSERT_TRUE (now == versionBytes[0] || now == versionBytes[1]) << "kill " << kill << ": " << now.size() << " bytes";
        ASSERT_TRUE (service.loadProject (target).succeeded()) << "kill " << kill;

        changes += now == previous ? 0 : 1;
        saves += savesOfThisChild;
        previous = now;

        // Keeps the kills within the first few saves whatever this machine's speed: a child that
        // never finished a save had too little time, one that finished many had more than needed.
        if (savesOfThisChild == 0)
            longestDelayMs = std::min (longestDelayMs * 1.5, 5000.0);
        else if (savesOfThisChild > 3)
            longestDelayMs = std::max (longestDelayMs * 0.7, 5.0);
    }

    // Every kill during a save leaves one temporary file, too young yet to be removed.
    const auto leftovers = leftoversOf (target);
    std::cout << kills << " kills after " << saves << " completed saves: the file changed version " << changes
              << " times, " << leftovers.size() << " kills left a temporary file" << std::endl;
    EXPECT_GT (changes, 0);
    EXPECT_GT (leftovers.size(), 0);

    // Leftovers of killed saves go once they are old enough; a younger one and other files stay.
    const auto elevenMinutesAgo = juce::Time::getCurrentTime() - juce::RelativeTime::minutes (11);
    for (const auto& leftover : leftovers)
        ASSERT_TRUE (leftover.setLastModificationTime (elevenMinutesAgo));

    const auto young = target.getSiblingFile (".Killed.qvproj.quorvel-tmp-1-0123456789abcdef");
    ASSERT_TRUE (young.replaceWithText ("a save still running elsewhere"));
    const auto other = target.getSiblingFile (".Other.qvproj.quorvel-tmp-1-0123456789abcdef");
    ASSERT_TRUE (other.replaceWithText ("another project's"));
    ASSERT_TRUE (other.setLastModificationTime (elevenMinutesAgo));

    ASSERT_TRUE (service.saveProject (versions[0], target).succeeded());
    EXPECT_EQ (bytesOf (target), versionBytes[0]);
    EXPECT_EQ (leftoversOf (target), juce::Array<juce::File> { young });
    EXPECT_TRUE (other.existsAsFile());
}

} // namespace quorvel
