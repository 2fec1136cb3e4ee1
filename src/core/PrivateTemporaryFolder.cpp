/*
 * Manages a temporary folder that belongs to one user, through POSIX calls. privateTemporaryFolder
 * only builds the path; preparePrivateFolder creates the folder or checks the one that is there,
 * and has to report ready before files are put in it. createUniqueFile and
 * removeFilesModifiedBefore then work on the folder's entries and do not create the folder
 * themselves.
 */
#include "core/PrivateTemporaryFolder.h"

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel
{

PrivateFolderStatus preparePrivateFolder (const juce::File& folder)
{
    const auto path = folder.getFullPathName();
    struct stat info {};

    // lstat describes a link itself, where stat would follow it and the S_ISLNK test below could
    // never match.
    if (::lstat (path.toRawUTF8(), &info) != 0)
    {
        // EEXIST is no failure here: another process may have made the folder since the first
        // lstat.
        if (::mkdir (path.toRawUTF8(), S_IRWXU) != 0 && errno != EEXIST)
            return PrivateFolderStatus::couldNotCreate;

        // Whatever stands there now is checked below, including a link planted in between.
        if (::lstat (path.toRawUTF8(), &info) != 0)
            return PrivateFolderStatus::couldNotCreate;
    }

    if (S_ISLNK (info.st_mode))
        return PrivateFolderStatus::symbolicLink;

    if (! S_ISDIR (info.st_mode))
        return PrivateFolderStatus::notAFolder;

    if (info.st_uid != ::geteuid())
        return PrivateFolderStatus::otherOwner;

    // Ours, but possibly left open by an earlier run: others must not place files inside it.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::chmod (path.toRawUTF8(), S_IRWXU) != 0)
        return PrivateFolderStatus::couldNotMakePrivate;

    return PrivateFolderStatus::ready;
}

juce::File privateTemporaryFolder (const juce::String& prefix)
{
    // The effective user id keeps users of a shared temporary directory apart, and it is the same
    // id preparePrivateFolder compares with the owner.
    return juce::File::getSpecialLocation (juce::File::tempDirectory)
        .getChildFile (prefix + "-" + juce::String (static_cast<juce::uint64> (::geteuid())));
}

juce::File createUniqueFile (const juce::File& folder, const juce::String& baseName, const juce::String& extension)
{
    // Bounded: a folder holding this many taken names is not worth searching further.
    constexpr int maximumAttempts = 10000;

    for (int attempt = 1; attempt <= maximumAttempts; ++attempt)
    {
        // The first try has no number, so "cue" and ".txt" give cue.txt, then cue-2.txt.
        const auto name = baseName + (attempt == 1 ? juce::String() : "-" + juce::String (attempt)) + extension;
        const auto file = folder.getChildFile (name);
        // O_EXCL makes the test for a free name and the creation one step, so two processes cannot
        // both get the same name.
        const auto descriptor = ::open (file.getFullPathName().toRawUTF8(),
                                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);

        if (descriptor >= 0)
        {
            ::close (descriptor);
            // The empty file stays on disk and holds the name for the caller.
            return file;
        }

        // Another name would not help against errors such as a missing folder or a full disk.
        if (errno != EEXIST)
            return {};
    }

    return {};
}

int removeFilesModifiedBefore (const juce::File& folder, juce::Time cutOff)
{
    auto* directory = ::opendir (folder.getFullPathName().toRawUTF8());

    if (directory == nullptr)
        return 0;

    int removed = 0;
    // Compared in whole seconds: a cut-off of 12345 ms becomes 12, so a file stamped 12 stays and
    // one stamped 11 goes.
    const auto cutOffSeconds = cutOff.toMilliseconds() / 1000;

    while (const auto* entry = ::readdir (directory))
    {
        const juce::String name (juce::CharPointer_UTF8 (entry->d_name));

        if (name == "." || name == "..")
            continue;

        const auto path = folder.getChildFile (name).getFullPathName();
        struct stat info {};

        // Subfolders are left alone; a link is judged by its own time, and unlink removes the
        // link, not its target.
        if (::lstat (path.toRawUTF8(), &info) != 0 || S_ISDIR (info.st_mode))
            continue;

        if (static_cast<juce::int64> (info.st_mtime) < cutOffSeconds && ::unlink (path.toRawUTF8()) == 0)
            ++removed;
    }

    ::closedir (directory);
    return removed;
}

} // namespace quorvel
