/*
 * Checks, against real files and folders, how private temporary folders are prepared and how files
 * in them are named and cleared out. Apart from the test of the folder name, each test plants
 * something in its own ScratchFolder with juce or POSIX calls, calls the function under test and
 * compares the status, names or permission bits that result. Expected modes are exact: 0700 for a
 * prepared folder and 0600 for a new file.
 */
#include "core/PrivateTemporaryFolder.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace quorvel
{
namespace
{
    // Uses lstat, so a link reports its own mode and not that of its target. The mask drops the
    // file type bits. A failed look gives 0, which matches neither 0700 nor 0600, so a missing
    // file fails the comparison.
    mode_t modeOf (const juce::File& file)
    {
        struct stat info {};
        return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (info.st_mode & 07777) : 0;
    }
} // namespace

TEST (PrivateTemporaryFolder, PreparesOnlyFoldersOfOurOwn)
{
    testing::ScratchFolder scratch;
    const auto target = scratch.file ("target");
    ASSERT_TRUE (target.createDirectory());

    struct Case
    {
        const char* name;
        std::function<void (const juce::File&)> plant;
        PrivateFolderStatus expected;
    };
    // The two link cases expect the same status whether or not a folder lies behind the link, so
    // the link itself has to be noticed rather than followed.
    const Case cases[] = {
        { "missing: created", [] (const juce::File&) {}, PrivateFolderStatus::ready },
        { "ours and open: tightened", [] (const juce::File& f) { f.createDirectory(); ::chmod (f.getFullPathName().toRawUTF8(), 0777); },
          PrivateFolderStatus::ready },
        { "link to a folder", [&target] (const juce::File& f) { ::symlink (target.getFullPathName().toRawUTF8(), f.getFullPathName().toRawUTF8()); },
          PrivateFolderStatus::symbolicLink },
        { "dangling link", [] (const juce::File& f) { ::symlink ("/nonexistent/quorvel", f.getFullPathName().toRawUTF8()); },
          PrivateFolderStatus::symbolicLink },
        { "a file", [] (const juce::File& f) { f.replaceWithText ("x"); }, PrivateFolderStatus::notAFolder },
        { "parent missing", [] (const juce::File&) {}, PrivateFolderStatus::couldNotCreate },
    };

    int n = 0;
    for (const auto& c : cases)
    {
        // The counter moves only for the other cases, which get case0 to case4. The last one gets
        // a path whose parent is never made.
        const auto folder = juce::String (c.name) == "parent missing" ? scratch.file ("absent").getChildFile ("folder")
                                                                     : scratch.file ("case" + juce::String (n++));
        c.plant (folder);
        EXPECT_EQ (preparePrivateFolder (folder), c.expected) << c.name;

        if (c.expected == PrivateFolderStatus::ready)
        {
            EXPECT_EQ (modeOf (folder), static_cast<mode_t> (0700)) << c.name;
        }
    }
}

TEST (PrivateTemporaryFolder, RefusesAFolderOfAnotherUser)
{
    // Without root the chown below would fail its assertion, so the test is skipped instead.
    if (::geteuid() != 0)
        GTEST_SKIP() << "handing a folder to another user needs root";

    testing::ScratchFolder scratch;
    const auto folder = scratch.file ("foreign");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_EQ (::chown (folder.getFullPathName().toRawUTF8(), 4242, 4242), 0);
    // Root can enter this folder whatever its mode, so the refusal has to come from comparing the
    // owner, not from a denied access.
    EXPECT_EQ (preparePrivateFolder (folder), PrivateFolderStatus::otherOwner);
}

TEST (PrivateTemporaryFolder, FolderNameCarriesTheUserId)
{
    EXPECT_EQ (privateTemporaryFolder ("quorvel-drag"),
               juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile ("quorvel-drag-" + juce::String (static_cast<int> (::geteuid()))));
}

TEST (PrivateTemporaryFolder, UniqueFilesNeverReuseAName)
{
    testing::ScratchFolder scratch;
    ASSERT_TRUE (scratch.file ("take.mid").replaceWithText ("keep me"));
    // With take and take-3 occupied, the first call gets take-2 and the second has to step over
    // take-3 to take-4. A check that follows links would see take-3 as free.
    ASSERT_EQ (::symlink ("/nonexistent", scratch.file ("take-3.mid").getFullPathName().toRawUTF8()), 0);

    const auto first = createUniqueFile (scratch.folder, "take", ".mid");
    const auto second = createUniqueFile (scratch.folder, "take", ".mid");

    EXPECT_EQ (first.getFileName(), "take-2.mid");
    EXPECT_EQ (second.getFileName(), "take-4.mid") << "a dangling link counts as taken";
    EXPECT_EQ (scratch.file ("take.mid").loadFileAsString(), "keep me");
    EXPECT_EQ (first.getSize(), 0);
    EXPECT_EQ (modeOf (first), static_cast<mode_t> (0600));

    EXPECT_EQ (createUniqueFile (scratch.file ("missing"), "take", ".mid"), juce::File());
}

TEST (PrivateTemporaryFolder, RemovesOnlyFilesOlderThanTheCutOff)
{
    testing::ScratchFolder scratch;
    const auto now = juce::Time::getCurrentTime();
    const auto old = scratch.file ("old.mid");
    const auto recent = scratch.file ("recent.mid");
    const auto oldFolder = scratch.file ("folder");
    ASSERT_TRUE (old.replaceWithText ("o"));
    ASSERT_TRUE (recent.replaceWithText ("r"));
    ASSERT_TRUE (oldFolder.createDirectory());
    ASSERT_TRUE (old.setLastModificationTime (now - juce::RelativeTime::days (8)));
    ASSERT_TRUE (oldFolder.setLastModificationTime (now - juce::RelativeTime::days (8)));

    // The folder is eight days old too, so a count of 1 shows that folders are passed over.
    EXPECT_EQ (removeFilesModifiedBefore (scratch.folder, now - juce::RelativeTime::days (7)), 1);
    EXPECT_FALSE (old.exists());
    EXPECT_TRUE (recent.existsAsFile());
    EXPECT_TRUE (oldFolder.isDirectory());
    EXPECT_EQ (removeFilesModifiedBefore (scratch.file ("missing"), now), 0);
}

} // namespace quorvel
