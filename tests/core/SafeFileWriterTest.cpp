/*
 * Checks that SafeFileWriter replaces a target completely or leaves it as it was. A write goes to
 * a temporary file beside the target, may be checked there and then takes the target's place by a
 * rename; the Step in the result tells where it stopped. The tests provoke failures at these steps
 * and compare the target's bytes and the folder's full list of names afterwards. The last tests
 * cover which names count as temporary files of a target and which old leftovers a successful
 * write clears away.
 */
#include "core/SafeFileWriter.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

using quorvel::SafeFileWriter;
using Step = SafeFileWriter::Step;

namespace
{
// Goes through a juce::String, which suits the UTF-8 text without null bytes used in these tests;
// other binary data might not come back unchanged.
std::string bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block.toString().toStdString();
}

// Every name in the folder, hidden ones included, sorted.
juce::StringArray namesIn (const juce::File& folder)
{
    // A folder lists its entries in no fixed order, so without the sort the comparisons with
    // expected lists would be unreliable.
    juce::StringArray names;
    for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        names.add (file.getFileName());
    names.sort (false);
    return names;
}

// Runs a write with the file size limit set, as a full disk would refuse it.
SafeFileWriter::Result writeWithSizeLimit (rlim_t limit, const std::function<SafeFileWriter::Result()>& write)
{
    rlimit original {};
    getrlimit (RLIMIT_FSIZE, &original);
    // Passing the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write call fails with EFBIG instead, and the writer can report it.
    const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit limited = original;
    // Lowering just the soft limit leaves the hard one alone, so the process may raise it again
    // afterwards.
    limited.rlim_cur = limit;
    setrlimit (RLIMIT_FSIZE, &limited);

    const auto result = write();

    // The limit holds for the whole process, so it is lifted as soon as the write is done; files
    // written later would fail too.
    setrlimit (RLIMIT_FSIZE, &original);
    std::signal (SIGXFSZ, previousHandler);
    return result;
}

// Control characters and a CRLF line end are included so that a conversion of the old content on
// the way would show.
const std::string oldBytes = "old \x01\x02 content\r\n";
const std::string newBytes (200000, 'n');

// Small writes such as a zip builder's headers, then one larger than any buffer.
bool writeInPieces (juce::OutputStream& out)
{
    for (int i = 0; i < 1000; ++i)
        out.writeByte ('p');

    return out.write (newBytes.data(), newBytes.size());
}
} // namespace

TEST (SafeFileWriter, WritesTheWholeContentAndLeavesOnlyTheTarget)
{
    const quorvel::testing::ScratchFolder scratch;
    const auto target = scratch.file ("out.bin");
    ASSERT_TRUE (target.replaceWithText (oldBytes));

    juce::int64 position = -1;
    const auto result = SafeFileWriter::write (target, [&position] (juce::OutputStream& out)
    {
        const auto ok = writeInPieces (out);
        // Taken inside the callback, before the writer finishes, so it must count bytes that may
        // still sit in a buffer: 1000 single bytes and 200000 in one piece make 201000.
        position = out.getPosition();
        return ok;
    });

    ASSERT_TRUE (result.succeeded());
    EXPECT_EQ (position, 201000);
    EXPECT_EQ (bytesOf (target), std::string (1000, 'p') + newBytes);
    EXPECT_EQ (namesIn (scratch.folder), juce::StringArray ("out.bin"));
    // The result still names the temporary file, although the listing above shows that it no
    // longer exists.
    EXPECT_TRUE (SafeFileWriter::isTemporaryFileOf (target, result.temporaryFile));

    // Text goes as its UTF-8 bytes, without a byte order mark and with its own line ends.
    ASSERT_TRUE (SafeFileWriter::writeText (target, juce::String::fromUTF8 ("Caf\xc3\xa9\r\nx\n")).succeeded());
    EXPECT_EQ (bytesOf (target), "Caf\xc3\xa9\r\nx\n");
}

TEST (SafeFileWriter, EveryFailureKeepsTheOldTargetAndRemovesTheTemporaryFile)
{
    struct Case
    {
        const char* name;
        std::function<SafeFileWriter::Result (const juce::File& target)> write;
        Step step;
        int errorNumber;
    };

    // Filled through a reference by the last case and compared after the loop, so it must outlive
    // the table.
    juce::String checkedBytes;
    // A callback that says no leaves the error number at 0, while a failed system call brings its
    // own. The two size limit cases differ in when the error shows: the large piece is written out
    // at once and fails during writeContent, while 500 characters stay buffered and fail only in
    // finishWriting.
    const Case cases[] = {
        { "content refused", [] (const juce::File& target)
          { return SafeFileWriter::write (target, [] (juce::OutputStream& out) { out.writeText ("part", false, false, nullptr); return false; }); },
          Step::writeContent, 0 },
        { "large write beyond the disk", [] (const juce::File& target)
          { return writeWithSizeLimit (100, [&target] { return SafeFileWriter::write (target, writeInPieces); }); },
          Step::writeContent, EFBIG },
        { "buffered bytes beyond the disk", [] (const juce::File& target)
          { return writeWithSizeLimit (100, [&target] { return SafeFileWriter::writeText (target, juce::String::repeatedString ("x", 500)); }); },
          Step::finishWriting, EFBIG },
        { "check refused", [&checkedBytes] (const juce::File& target)
          {
              return SafeFileWriter::writeText (target, "new text", [&checkedBytes, &target] (const juce::File& temporary)
              {
                  // Text returned in place of the content makes a wrongly named temporary file
                  // show up in the comparison after the loop.
                  checkedBytes = SafeFileWriter::isTemporaryFileOf (target, temporary) ? temporary.loadFileAsString() : "misnamed";
                  return false;
              });
          },
          Step::checkWritten, 0 },
    };

    for (const auto& c : cases)
    {
        // Each case gets a new folder, so a leftover from one cannot show up in the listing of the
        // next.
        const quorvel::testing::ScratchFolder scratch;
        const auto target = scratch.file ("keep.bin");
        ASSERT_TRUE (target.replaceWithData (oldBytes.data(), oldBytes.size()));

        const auto result = c.write (target);
        EXPECT_EQ (result.failedStep, c.step) << c.name;
        EXPECT_EQ (result.errorNumber, c.errorNumber) << c.name;
        EXPECT_TRUE (SafeFileWriter::isTemporaryFileOf (target, result.temporaryFile)) << c.name;
        EXPECT_EQ (bytesOf (target), oldBytes) << c.name;
        EXPECT_EQ (namesIn (scratch.folder), juce::StringArray ("keep.bin")) << c.name;
    }

    EXPECT_EQ (checkedBytes, "new text");

    // A content writer that throws still leaves nothing behind.
    const quorvel::testing::ScratchFolder scratch;
    const auto target = scratch.file ("keep.bin");
    ASSERT_TRUE (target.replaceWithData (oldBytes.data(), oldBytes.size()));
    // The exception has to reach the caller, so the temporary file must be removed while the stack
    // unwinds, with no result to report it.
    EXPECT_THROW (SafeFileWriter::write (target, [] (juce::OutputStream&) -> bool { throw std::runtime_error ("x"); }),
                  std::runtime_error);
    EXPECT_EQ (bytesOf (target), oldBytes);
    EXPECT_EQ (namesIn (scratch.folder), juce::StringArray ("keep.bin"));
}

TEST (SafeFileWriter, PlacesThatCannotHoldTheFileFailBeforeOrAtTheRename)
{
    const quorvel::testing::ScratchFolder scratch;

    // A folder at the target's path, empty or not, is never replaced.
    for (const auto withContent : { false, true })
    {
        const auto folderTarget = scratch.file ("folder.bin");
        ASSERT_TRUE (folderTarget.createDirectory());
        if (withContent)
        {
            ASSERT_TRUE (folderTarget.getChildFile ("inside.txt").replaceWithText ("keep me"));
        }

        const auto result = SafeFileWriter::writeText (folderTarget, "new");
        // The content has been written by then and only the last step fails, so the listing below
        // also proves that the temporary file was removed.
        EXPECT_EQ (result.failedStep, Step::replaceTarget);
        EXPECT_EQ (result.errorNumber, EISDIR);
        EXPECT_TRUE (folderTarget.isDirectory());
        EXPECT_EQ (namesIn (scratch.folder), juce::StringArray ("folder.bin"));
        EXPECT_EQ (folderTarget.getChildFile ("inside.txt").existsAsFile(), withContent);
        // Frees the path for the second round and keeps the folder out of the listing at the end
        // of this test.
        folderTarget.deleteRecursively();
    }

    // A regular file where the folder should be, and a folder that does not exist.
    const auto blocker = scratch.file ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("not a folder"));
    // A path that runs through a regular file gives ENOTDIR; the missing folder further down gives
    // ENOENT, and the writer does not create it. Both fail before anything is written.
    auto result = SafeFileWriter::writeText (blocker.getChildFile ("x.bin"), "new");
    EXPECT_EQ (result.failedStep, Step::createTemporary);
    EXPECT_EQ (result.errorNumber, ENOTDIR);

    result = SafeFileWriter::writeText (scratch.file ("absent/x.bin"), "new");
    EXPECT_EQ (result.failedStep, Step::createTemporary);
    EXPECT_EQ (result.errorNumber, ENOENT);
    EXPECT_EQ (namesIn (scratch.folder), juce::StringArray ("blocker"));
    EXPECT_EQ (blocker.loadFileAsString(), "not a folder");
}

TEST (SafeFileWriter, KnowsItsOwnTemporaryNamesOnly)
{
    const juce::File target ("/projects/Night Train.qvproj");

    struct Case
    {
        const char* name;
        bool isTemporary;
    };

    // A match is a dot, the target's full name, ".quorvel-tmp-", decimal digits, a dash and
    // exactly sixteen lower-case hex digits, with nothing after them. Each false row breaks one
    // part, such as fifteen digits, capitals, an empty or mixed number, or no leading dot. The
    // match has to be this strict because a successful write deletes old files by it.
    const Case cases[] = {
        { ".Night Train.qvproj.quorvel-tmp-4242-0123456789abcdef", true },
        { ".Night Train.qvproj.quorvel-tmp-1-ffffffffffffffff", true },
        { ".Night Train.qvproj.quorvel-tmp-4242-0123456789abcdef.bak", false },
        { ".Night Train.qvproj.quorvel-tmp-4242-0123456789abcde", false },
        { ".Night Train.qvproj.quorvel-tmp-4242-0123456789ABCDEF", false },
        { ".Night Train.qvproj.quorvel-tmp--0123456789abcdef", false },
        { ".Night Train.qvproj.quorvel-tmp-42x2-0123456789abcdef", false },
        { ".Night Train.qvproj.quorvel-tmp-0123456789abcdef", false },
        { "Night Train.qvproj.quorvel-tmp-4242-0123456789abcdef", false },
        { ".Night.qvproj.quorvel-tmp-4242-0123456789abcdef", false },
        { ".Night Train.qvproj_temp4242.qvproj", false },
        // The temporary file of a target whose own name looks like a temporary file.
        { ".Night Train.qvproj.quorvel-tmp-1-0123456789abcdef.quorvel-tmp-2-0123456789abcdef", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (SafeFileWriter::isTemporaryFileOf (target, target.getSiblingFile (c.name)), c.isTemporary) << c.name;

    // The name is right but the folder is not: a temporary file has to lie beside its target.
    EXPECT_FALSE (SafeFileWriter::isTemporaryFileOf (
        target, juce::File ("/elsewhere/.Night Train.qvproj.quorvel-tmp-4242-0123456789abcdef")));
}

TEST (SafeFileWriter, ASuccessfulWriteRemovesOnlyItsTargetsOldLeftovers)
{
    const quorvel::testing::ScratchFolder scratch;
    const auto target = scratch.file ("cue.mid");
    const auto now = juce::Time::getCurrentTime();
    // Eleven and nine minutes lie on either side of the age at which a leftover is removed, with
    // enough distance that the running time of the test does not matter.
    const auto elevenMinutesAgo = now - juce::RelativeTime::minutes (11);
    const auto nineMinutesAgo = now - juce::RelativeTime::minutes (9);

    // Uses EXPECT because ASSERT returns without a value and so cannot stand in a function that
    // returns the file.
    auto place = [&scratch] (const char* name, juce::Time modified)
    {
        const auto file = scratch.file (name);
        EXPECT_TRUE (file.replaceWithText ("left over"));
        EXPECT_TRUE (file.setLastModificationTime (modified));
        return file;
    };

    place (".cue.mid.quorvel-tmp-11-00000000000000aa", elevenMinutesAgo);
    place (".cue.mid.quorvel-tmp-12-00000000000000bb", elevenMinutesAgo);
    place (".cue.mid.quorvel-tmp-13-00000000000000cc", nineMinutesAgo);        // may be a running save
    place (".other.mid.quorvel-tmp-11-00000000000000aa", elevenMinutesAgo);     // another target's
    place (".cue.mid.quorvel-tmp-11-00000000000000aa.keep", elevenMinutesAgo);  // not our name
    place ("notes.txt", elevenMinutesAgo);
    ASSERT_TRUE (scratch.file (".cue.mid.quorvel-tmp-14-00000000000000dd").createDirectory());
    // A link with the name, old itself and pointing at an old file, is still no file of ours.
    const auto link = scratch.file (".cue.mid.quorvel-tmp-15-00000000000000ee");
    ASSERT_TRUE (scratch.file ("notes.txt").createSymbolicLink (link, false));
    const timespec linkTimes[2] = { { elevenMinutesAgo.toMilliseconds() / 1000, 0 },
                                    { elevenMinutesAgo.toMilliseconds() / 1000, 0 } };
    // Without AT_SYMLINK_NOFOLLOW this would change the time of notes.txt and leave the link new,
    // and the link could then survive merely by its age. The two entries are the access and the
    // modification time, in whole seconds.
    ASSERT_EQ (::utimensat (AT_FDCWD, link.getFullPathName().toRawUTF8(), linkTimes, AT_SYMLINK_NOFOLLOW), 0);
    // Of everything placed, just the two old files ending in aa and bb are gone, and cue.mid is
    // new. The order must match the sorting in namesIn.
    const auto expectedAfterwards = juce::StringArray ({ ".cue.mid.quorvel-tmp-11-00000000000000aa.keep",
                                                          ".cue.mid.quorvel-tmp-13-00000000000000cc",
                                                          ".cue.mid.quorvel-tmp-14-00000000000000dd",
                                                          ".cue.mid.quorvel-tmp-15-00000000000000ee",
                                                          ".other.mid.quorvel-tmp-11-00000000000000aa",
                                                          "cue.mid", "notes.txt" });

    // A failed write removes nothing.
    auto names = namesIn (scratch.folder);
    // The target does not exist yet, so the unchanged listing also shows that a failed write does
    // not create it.
    ASSERT_FALSE (SafeFileWriter::write (target, [] (juce::OutputStream&) { return false; }).succeeded());
    EXPECT_EQ (namesIn (scratch.folder), names);

    ASSERT_TRUE (SafeFileWriter::writeText (target, "new").succeeded());
    EXPECT_EQ (namesIn (scratch.folder), expectedAfterwards);
    EXPECT_EQ (bytesOf (target), "new");
    // Reading the old text here shows that the clean-up did not reach through the link to the file
    // behind it.
    EXPECT_EQ (scratch.file ("notes.txt").loadFileAsString(), "left over");
}
