#include "core/RegularFileReader.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel
{
namespace
{
using Outcome = RegularFileReader::Outcome;
using Result = RegularFileReader::Result;

constexpr std::size_t mebibyte = 1024 * 1024;

std::string pathOf (const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

std::string sizeText (std::size_t bytes)
{
    if (bytes >= mebibyte && bytes % mebibyte == 0)
        return std::to_string (bytes / mebibyte) + " MB";

    return std::to_string (bytes) + (bytes == 1 ? " byte" : " bytes");
}

Result resultWith (Outcome outcome, std::string detail)
{
    Result result;
    result.outcome = outcome;
    result.detail = std::move (detail);
    return result;
}

Result refusedForError (const juce::File& file, int error)
{
    switch (error)
    {
        case ENOENT:
        case ENOTDIR:
            return resultWith (Outcome::missing, pathOf (file) + " does not exist.");

        case EACCES:
        case EPERM:
            return resultWith (Outcome::permissionDenied, "Permission to read " + pathOf (file) + " was denied.");

        default:
            return resultWith (Outcome::failed, pathOf (file) + " could not be read (" + std::strerror (error) + ").");
    }
}

Result notRegular (const juce::File& file)
{
    return resultWith (Outcome::notRegularFile, pathOf (file) + " is not a regular file.");
}

struct Descriptor
{
    Descriptor() = default;
    ~Descriptor()
    {
        if (handle >= 0)
            ::close (handle);
    }

    Descriptor (const Descriptor&) = delete;
    Descriptor& operator= (const Descriptor&) = delete;

    int handle = -1;
};

// Opens the file and checks what was opened, leaving the descriptor and the size it had; any
// refusal comes back as a result that did not succeed.
Result openRegularFile (const juce::File& file, std::size_t maxBytes, Descriptor& descriptor, std::size_t& size)
{
    const auto path = file.getFullPathName();

    if (path.isEmpty())
        return resultWith (Outcome::missing, "No file was named.");

    // Looked at before opening, so that no device is ever opened: opening some has effects of its own.
    struct stat info {};

    if (::stat (path.toRawUTF8(), &info) != 0)
        return refusedForError (file, errno);

    if (! S_ISREG (info.st_mode))
        return notRegular (file);

    // Something else may take the name between the look and the open. Without O_NONBLOCK, opening
    // a named pipe would wait for a writer; with it the open returns at once, and the descriptor
    // shows what was really opened.
    descriptor.handle = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

    if (descriptor.handle < 0)
        return refusedForError (file, errno);

    if (::fstat (descriptor.handle, &info) != 0)
        return refusedForError (file, errno);

    if (! S_ISREG (info.st_mode))
        return notRegular (file);

    if (info.st_size < 0 || static_cast<unsigned long long> (info.st_size) > maxBytes)
        return resultWith (Outcome::tooLarge, pathOf (file) + " is larger than " + sizeText (maxBytes)
                                               + ", more than any file of its kind holds.");

    size = static_cast<std::size_t> (info.st_size);
    return resultWith (size == 0 ? Outcome::empty : Outcome::ok, size == 0 ? pathOf (file) + " is empty." : std::string());
}

// One read, tried again when a signal interrupts it.
ssize_t readSome (int handle, char* into, std::size_t count)
{
    for (;;)
    {
        const auto got = ::read (handle, into, count);

        if (got >= 0 || errno != EINTR)
            return got;
    }
}

Result changedWhileRead (const juce::File& file)
{
    return resultWith (Outcome::changed, pathOf (file) + " changed while it was read.");
}
} // namespace

Result RegularFileReader::check (const juce::File& file, std::size_t maxBytes)
{
    Descriptor descriptor;
    std::size_t size = 0;
    return openRegularFile (file, maxBytes, descriptor, size);
}

Result RegularFileReader::read (const juce::File& file, std::size_t maxBytes)
{
    Descriptor descriptor;
    std::size_t size = 0;
    auto opened = openRegularFile (file, maxBytes, descriptor, size);

    if (opened.outcome != Outcome::ok && opened.outcome != Outcome::empty)
        return opened;

    std::string bytes (size, '\0');

    for (std::size_t done = 0; done < size;)
    {
        const auto got = readSome (descriptor.handle, bytes.data() + done, size - done);

        if (got < 0)
            return refusedForError (file, errno);

        if (got == 0)
            return changedWhileRead (file);

        done += static_cast<std::size_t> (got);
    }

    // One byte more than the size it had shows a file that is still being written.
    char extra = 0;
    const auto more = readSome (descriptor.handle, &extra, 1);

    if (more < 0)
        return refusedForError (file, errno);

    if (more > 0)
        return changedWhileRead (file);

    if (size == 0)
        return opened;

    opened.bytes = std::move (bytes);
    return opened;
}

} // namespace quorvel
