/*
 * Runs the smoke command against a scratch folder, with a lambda in place of the real smoke run,
 * and checks what it leaves behind: the exit code, the status file's exact bytes and the folder's
 * permissions. The command prepares the folder and removes any old status first, then calls the
 * run, then writes the status. Tests of a refused folder therefore check that the run was never
 * called, as well as the exit code of 1. The switch, the status text and the default folder are
 * tested without running anything.
 */
#include "app/StressExportSmokeCommand.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace quorvel
{
namespace
{
    using Outcome = StressExportSmokeCommand::Outcome;

    // A file that cannot be read gives an empty block, so a missing status file fails the
    // comparison with the expected bytes.
    juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block;
    }

    // The length leaves out the terminating zero, so "PASS\r\n" gives exactly six bytes.
    juce::MemoryBlock bytes (const char* text)
    {
        return { text, std::strlen (text) };
    }

    class StressExportSmokeCommandTest : public ::testing::Test
    {
    protected:
        const testing::ScratchFolder root;
        // This is only a path, built from the root declared above it. Nothing exists there until a
        // test or the command creates it.
        const juce::File folder = root.file (StressExportSmokeCommand::folderName);

        juce::File statusFile() const { return folder.getChildFile (StressExportSmokeCommand::statusFileName); }

        // The outcome is captured by value because the returned function outlives this call's
        // parameter.
        static StressExportSmokeCommand::SmokeRun returning (Outcome outcome)
        {
            return [outcome] (const juce::File&) { return outcome; };
        }

        // Runs a passing smoke run and notes whether the command let it run at all.
        int runNotingWhetherItRan (bool& ran) const
        {
            // Cleared first because callers start with true: only a call to the lambda can set it
            // again, so false afterwards means the run was refused.
            ran = false;
            return StressExportSmokeCommand {}.run (folder, [&ran] (const juce::File&)
            {
                ran = true;
                return Outcome { true, {} };
            });
        }
    };
} // namespace

TEST (StressExportSmokeSwitch, MatchesOnlyTheWholeParameterCaseSensitively)
{
    struct Case
    {
        juce::StringArray parameters;
        bool requested;
    };
    // The switch may stand anywhere among other parameters, but a change of case, a value, an
    // extra letter or a leading space each stops it from matching.
    const Case cases[] = {
        { { "--re2-stress-export-smoke" }, true },
        { { "-psn_0_123", "--re2-stress-export-smoke", "extra" }, true },
        { { "--RE2-STRESS-EXPORT-SMOKE" }, false },
        { { "--re2-stress-export-smoke=1" }, false },
        { { "--re2-stress-export-smokes" }, false },
        { { " --re2-stress-export-smoke" }, false },
        { {}, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (StressExportSmokeCommand::isRequested (c.parameters), c.requested)
            << c.parameters.joinIntoString (" ");
}

TEST (StressExportSmokeSwitch, StatusTextUsesCrLfAndNoTrailingLineEnd)
{
    EXPECT_EQ (StressExportSmokeCommand::statusText ({ true, "" }), "PASS\r\n");
    // A bare line feed gains a carriage return, while an existing pair is kept and not doubled.
    // The message's last line gets no line end.
    EXPECT_EQ (StressExportSmokeCommand::statusText ({ false, "One.\nTwo.\r\nThree." }),
               "FAIL\r\nOne.\r\nTwo.\r\nThree.");
}

TEST (StressExportSmokeSwitch, DefaultFolderIsInTheTemporaryFolder)
{
    EXPECT_EQ (StressExportSmokeCommand::defaultFolder(),
               juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("RE2 Stress Test Exports"));
}

TEST_F (StressExportSmokeCommandTest, PassWritesSixBytesAndExitsZero)
{
    juce::File seenFolder;
    const auto code = StressExportSmokeCommand {}.run (folder, [&] (const juce::File& f)
    {
        seenFolder = f;
        return Outcome { true, {} };
    });

    EXPECT_EQ (code, 0);
    EXPECT_EQ (seenFolder, folder);
    EXPECT_EQ (bytesOf (statusFile()), bytes ("PASS\r\n"));

    struct stat info {};
    ASSERT_EQ (::stat (folder.getFullPathName().toRawUTF8(), &info), 0);
    // The mask drops the file type bits from the mode; what remains must give the owner full
    // access and everyone else none.
    EXPECT_EQ (info.st_mode & 0777, 0700u);
}

TEST_F (StressExportSmokeCommandTest, FailWritesTheMessageWithCrLfAndExitsOne)
{
    const auto code = StressExportSmokeCommand {}.run (folder, returning ({ false, "First line.\nSecond line." }));

    EXPECT_EQ (code, 1);
    EXPECT_EQ (bytesOf (statusFile()), bytes ("FAIL\r\nFirst line.\r\nSecond line."));
}

TEST_F (StressExportSmokeCommandTest, NonAsciiMessageIsWrittenAsUtf8WithoutByteOrderMark)
{
    const auto message = juce::String::fromUTF8 ("Caf\xc3\xa9 failed.");
    StressExportSmokeCommand {}.run (folder, returning ({ false, message }));

    // The accented letter takes two bytes, so the file holds 6 + 13 = 19 bytes, and the first is
    // the F of the verdict, with no mark before it.
    EXPECT_EQ (bytesOf (statusFile()), bytes ("FAIL\r\nCaf\xc3\xa9 failed."));
}

TEST_F (StressExportSmokeCommandTest, OldStatusIsGoneBeforeTheRunAndReplacedAfterIt)
{
    ASSERT_TRUE (folder.createDirectory());
    // The old text is longer than the new one, so overwriting it in place without truncating would
    // leave a tail that the byte comparison catches.
    ASSERT_TRUE (statusFile().replaceWithText ("PASS\r\nleft over from an earlier run, much longer than now"));

    // Starts as true so that the test also fails if the run is never called.
    bool oldStatusSeen = true;
    const auto code = StressExportSmokeCommand {}.run (folder, [&] (const juce::File&)
    {
        oldStatusSeen = statusFile().exists();
        return Outcome { true, {} };
    });

    EXPECT_EQ (code, 0);
    EXPECT_FALSE (oldStatusSeen);
    EXPECT_EQ (bytesOf (statusFile()), bytes ("PASS\r\n"));
}

TEST_F (StressExportSmokeCommandTest, RefusesASymbolicLinkFolder)
{
    const auto target = root.file ("target");
    ASSERT_TRUE (target.createDirectory());
    ASSERT_EQ (::symlink (target.getFullPathName().toRawUTF8(), folder.getFullPathName().toRawUTF8()), 0);

    bool ran = true;
    const auto code = runNotingWhetherItRan (ran);

    EXPECT_EQ (code, 1);
    EXPECT_FALSE (ran);
    // The link's target must stay empty: neither a status file nor anything else may be written
    // through the link.
    EXPECT_EQ (target.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST_F (StressExportSmokeCommandTest, RefusesAFolderOfAnotherUser)
{
    // The test needs root for the change of owner below. Root is not held back by permission bits,
    // so the refusal has to come from the command's own check and not from a failed write.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can hand a folder to another user";

    ASSERT_TRUE (folder.createDirectory());
    ASSERT_EQ (::chown (folder.getFullPathName().toRawUTF8(), 65534, 65534), 0);

    bool ran = true;
    const auto code = runNotingWhetherItRan (ran);

    EXPECT_EQ (code, 1);
    EXPECT_FALSE (ran);
    EXPECT_FALSE (statusFile().exists());
}

TEST_F (StressExportSmokeCommandTest, RefusesAFileWhereTheFolderShouldBe)
{
    ASSERT_TRUE (folder.replaceWithText ("not a folder"));

    EXPECT_EQ (StressExportSmokeCommand {}.run (folder, returning ({ true, {} })), 1);
    // The file in the way must be left as it was, not deleted to make room for the folder.
    EXPECT_EQ (folder.loadFileAsString(), "not a folder");
}

TEST_F (StressExportSmokeCommandTest, MakesAnOpenFolderOfOurOwnPrivate)
{
    ASSERT_TRUE (folder.createDirectory());
    // Set explicitly because the mode of a newly created folder depends on the process's umask,
    // which chmod ignores.
    ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0777), 0);

    EXPECT_EQ (StressExportSmokeCommand {}.run (folder, returning ({ true, {} })), 0);

    struct stat info {};
    ASSERT_EQ (::stat (folder.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0700u);
}

TEST_F (StressExportSmokeCommandTest, PassIsExitOneWhenTheStatusCannotBeWritten)
{
    ASSERT_TRUE (folder.createDirectory());
    // A folder in the status file's place cannot be replaced by a file.
    ASSERT_TRUE (statusFile().createDirectory());
    // With something inside, the folder cannot be removed by a plain delete either, so writing the
    // status has to fail.
    ASSERT_TRUE (statusFile().getChildFile ("keep").replaceWithText ("x"));

    // The run itself passes, so the 1 comes from the failed write alone: an exit code of 0 also
    // promises that the status was written.
    EXPECT_EQ (StressExportSmokeCommand {}.run (folder, returning ({ true, {} })), 1);
}

} // namespace quorvel
