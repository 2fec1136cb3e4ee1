/*
 * Checks that RegularFileReader reads regular files within a size bound and names the reason for
 * each refusal. A table of cases makes one kind of thing at a path, then calls read and check on
 * it and compares outcome, bytes and detail text. The other two tests cover a file that holds more
 * than its reported size and files that an ordinary user may not read. The tests rely on POSIX
 * calls and on /proc and /dev, so they need a Linux system.
 */
#include <gtest/gtest.h>

#include "core/RegularFileReader.h"
#include "support/TestSupport.h"

#include <functional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quorvel
{
namespace
{
using Outcome = RegularFileReader::Outcome;

std::string pathOf (const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

// Binding creates the socket's entry at the path, and closing the handle does not remove it, so it
// is still there for the reader to find. The length must be strictly below the size of sun_path:
// copy writes no terminator, and the last zero byte comes from the empty initialiser.
void makeSocket (const juce::File& file)
{
    const auto handle = ::socket (AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE (handle, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const auto path = pathOf (file);
    ASSERT_LT (path.size(), sizeof (address.sun_path));
    path.copy (address.sun_path, path.size());
    ASSERT_EQ (::bind (handle, reinterpret_cast<const sockaddr*> (&address), sizeof (address)), 0);
    ::close (handle);
}
} // namespace

TEST (RegularFileReader, ReadsRegularFilesOnlyAndNeverMoreThanTheyHold)
{
    const quorvel::testing::ScratchFolder scratch ("quorvel-file-reader-");
    // The expected texts below spell out 16 bytes, so they have to change together with this
    // value.
    constexpr std::size_t bound = 16;

    struct Case
    {
        const char* name;
        std::function<void (const juce::File&)> make; // makes the thing at the path
        Outcome outcome;
        std::string bytes;  // what is read when the outcome is ok
        std::string reason; // the detail after the path; empty for ok
    };

    // The text is taken by value and copied into the returned function, which runs later, when the
    // argument is gone.
    const auto writeText = [] (std::string text)
    {
        return [text] (const juce::File& f) { ASSERT_TRUE (f.replaceWithData (text.data(), text.size())); };
    };

    // A target starting with a slash is used as it stands; other names are placed in the scratch
    // folder. The target must not be empty because its first character is looked at.
    const auto linkTo = [&scratch] (std::string target)
    {
        return [target, &scratch] (const juce::File& f)
        {
            const auto resolved = target.front() == '/' ? target : pathOf (scratch.file (target));
            ASSERT_EQ (::symlink (resolved.c_str(), pathOf (f).c_str()), 0);
        };
    };

    // Several rows would trap a simple reader: opening a pipe without a writer normally blocks,
    // /dev/zero never ends, and the sparse file claims 1 TiB while holding almost no data. They
    // must be refused by type or size and not by reading. The sizes 16 and 17 show that the bound
    // itself is still allowed.
    const Case cases[] = {
        { "a regular file", writeText ("{\"a\": 1}"), Outcome::ok, "{\"a\": 1}", "" },
        { "a file exactly at the bound", writeText (std::string (bound, 'x')), Outcome::ok, std::string (bound, 'x'), "" },
        { "a link to a regular file", linkTo ("target.txt"), Outcome::ok, "target", "" },
        { "an empty file", [] (const juce::File& f) { ASSERT_TRUE (f.create().wasOk()); }, Outcome::empty, "", " is empty." },
        { "nothing", [] (const juce::File&) {}, Outcome::missing, "", " does not exist." },
        { "a link that leads nowhere", linkTo ("gone.txt"), Outcome::missing, "", " does not exist." },
        { "a folder", [] (const juce::File& f) { ASSERT_TRUE (f.createDirectory().wasOk()); },
          Outcome::notRegularFile, "", " is not a regular file." },
        { "a named pipe", [] (const juce::File& f) { ASSERT_EQ (::mkfifo (pathOf (f).c_str(), 0644), 0); },
          Outcome::notRegularFile, "", " is not a regular file." },
        { "a link to a named pipe", linkTo ("pipe"), Outcome::notRegularFile, "", " is not a regular file." },
        { "a link to /dev/zero", linkTo ("/dev/zero"), Outcome::notRegularFile, "", " is not a regular file." },
        { "a socket", makeSocket, Outcome::notRegularFile, "", " is not a regular file." },
        { "a file one byte over the bound", writeText (std::string (bound + 1, 'x')), Outcome::tooLarge, "",
          " is larger than 16 bytes, more than any file of its kind holds." },
        { "a sparse file far over the bound",
          [] (const juce::File& f) { ASSERT_TRUE (f.create().wasOk()); ASSERT_EQ (::truncate (pathOf (f).c_str(), 1LL << 40), 0); },
          Outcome::tooLarge, "", " is larger than 16 bytes, more than any file of its kind holds." },
    };

    // The link cases point at these two, so they must exist before the loop starts. gone.txt is
    // left out on purpose for the link that leads nowhere.
    writeText ("target") (scratch.file ("target.txt"));
    ASSERT_EQ (::mkfifo (pathOf (scratch.file ("pipe")).c_str(), 0644), 0);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The index comes from the element's address, which works only because the loop takes each
        // case by reference. It gives every case a path of its own.
        const auto file = scratch.file (juce::String ("case-") + juce::String (&c - cases));
        c.make (file);

        const auto read = RegularFileReader::read (file, bound);
        EXPECT_EQ (read.outcome, c.outcome);
        EXPECT_EQ (read.bytes, c.bytes);
        // For links the detail names the path that was asked for, not the one the link leads to.
        EXPECT_EQ (read.detail, c.reason.empty() ? "" : pathOf (file) + c.reason);

        // check must reach the same verdict and wording as read, but hands back no bytes even for
        // a good file.
        const auto checked = RegularFileReader::check (file, bound);
        EXPECT_EQ (checked.outcome, c.outcome);
        EXPECT_EQ (checked.bytes, "");
        EXPECT_EQ (checked.detail, read.detail);
    }
}

TEST (RegularFileReader, AFileLongerThanItsSizeSaidIsRefusedAsChanging)
{
    // The kernel's files report a size of 0 and still hold text, as a file being written to
    // between the look at its size and the read would.
    const juce::File status ("/proc/self/status");
    // A reported size of 0 must not be taken for an empty file, so the reader has to look past the
    // stated size. What it found there is not returned. The bound is generous, which keeps
    // tooLarge out of the way.
    const auto read = RegularFileReader::read (status, 1024 * 1024);
    EXPECT_EQ (read.outcome, Outcome::changed);
    EXPECT_EQ (read.detail, "/proc/self/status changed while it was read.");
    EXPECT_TRUE (read.bytes.empty());
}

TEST (RegularFileReader, SaysWhenPermissionWasDenied)
{
    const quorvel::testing::ScratchFolder scratch ("quorvel-file-reader-");
    // Lets the ordinary user pass through the scratch folder. Otherwise access could already fail
    // there and neither case below would be tested.
    ASSERT_EQ (::chmod (pathOf (scratch.folder).c_str(), 0755), 0);

    const auto locked = scratch.file ("locked.qvproj");
    ASSERT_TRUE (locked.replaceWithText ("{}"));
    ASSERT_EQ (::chmod (pathOf (locked).c_str(), 0), 0);

    const auto hidden = scratch.file ("hidden");
    ASSERT_TRUE (hidden.createDirectory().wasOk());
    ASSERT_TRUE (hidden.getChildFile ("inside.qvproj").replaceWithText ("{}"));
    // Denial is tried in two ways: the first file itself has no read bit, while this folder cannot
    // be entered, although the file inside it is left readable.
    ASSERT_EQ (::chmod (pathOf (hidden).c_str(), 0), 0);

    for (const auto& file : { locked, hidden.getChildFile ("inside.qvproj") })
    {
        RegularFileReader::Result read;

        // Root is not held back by permission bits, so the read has to run under another identity.
        // The result is carried out through the captured variable.
        if (! quorvel::testing::runAsOrdinaryUser ([&] { read = RegularFileReader::read (file, 1024); }))
            GTEST_SKIP() << "this process may not take an ordinary user's identity";

        EXPECT_EQ (read.outcome, Outcome::permissionDenied);
        EXPECT_EQ (read.detail, "Permission to read " + pathOf (file) + " was denied.");
    }

    // With mode 0 its owner could not list or empty the folder, so access is given back before the
    // scratch folder goes out of scope.
    ASSERT_EQ (::chmod (pathOf (hidden).c_str(), 0755), 0);
}

} // namespace quorvel
