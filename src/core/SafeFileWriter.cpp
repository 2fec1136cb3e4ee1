#include "core/SafeFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel
{
namespace
{
    const std::string temporaryMarker = ".quorvel-tmp-";
    constexpr std::size_t randomDigits = 16;

    std::string temporaryPrefixFor (const std::string& targetName)
    {
        return "." + targetName + temporaryMarker;
    }

    bool isDigit (char c) { return c >= '0' && c <= '9'; }
    bool isLowerHexDigit (char c) { return isDigit (c) || (c >= 'a' && c <= 'f'); }

    // Exactly the names this writer makes, so that no other file is ever taken for a leftover:
    // the prefix, a process id, a dash and the random part, nothing after.
    bool isTemporaryName (const std::string& targetName, const std::string& name)
    {
        const auto prefix = temporaryPrefixFor (targetName);

        if (name.size() <= prefix.size() || name.compare (0, prefix.size(), prefix) != 0)
            return false;

        const auto rest = name.substr (prefix.size());
        const auto dash = rest.find ('-');

        if (dash == 0 || dash == std::string::npos || rest.size() - dash - 1 != randomDigits)
            return false;

        for (std::size_t i = 0; i < rest.size(); ++i)
            if (i != dash && ! (i < dash ? isDigit (rest[i]) : isLowerHexDigit (rest[i])))
                return false;

        return true;
    }

    std::string randomPart()
    {
        std::random_device device;
        const auto value = (static_cast<unsigned long long> (device()) << 32) | device();
        char text[randomDigits + 1];
        std::snprintf (text, sizeof (text), "%016llx", value);
        return text;
    }

    juce::File temporaryFileFor (const juce::File& target)
    {
        const auto name = temporaryPrefixFor (target.getFileName().toStdString())
                        + std::to_string (::getpid()) + "-" + randomPart();
        return target.getSiblingFile (juce::String::fromUTF8 (name.c_str()));
    }

    // The file's descriptor behind JUCE's stream interface. Unlike juce::FileOutputStream, every
    // failed or short write is remembered and reported, including those of the last buffered bytes.
    class DescriptorOutputStream final : public juce::OutputStream
    {
    public:
        explicit DescriptorOutputStream (int descriptorToUse) : descriptor (descriptorToUse) {}

        bool write (const void* data, std::size_t size) override
        {
            if (errorNumber != 0)
                return false;

            if (buffer.size() + size > capacity && ! writeBuffer())
                return false;

            if (size >= capacity)
            {
                if (! writeAll (static_cast<const char*> (data), size))
                    return false;
            }
            else
            {
                buffer.append (static_cast<const char*> (data), size);
            }

            position += static_cast<juce::int64> (size);
            return true;
        }

        void flush() override { writeBuffer(); }
        juce::int64 getPosition() override { return position; }
        bool setPosition (juce::int64) override { return false; }

        bool writeBuffer()
        {
            if (errorNumber != 0)
                return false;

            const auto ok = writeAll (buffer.data(), buffer.size());
            buffer.clear();
            return ok;
        }

        int errorNumber = 0;

    private:
        bool writeAll (const char* bytes, std::size_t size)
        {
            while (size > 0)
            {
                const auto written = ::write (descriptor, bytes, size);

                if (written < 0)
                {
                    if (errno == EINTR)
                        continue;

                    errorNumber = errno;
                    return false;
                }

                bytes += written;
                size -= static_cast<std::size_t> (written);
            }

            return true;
        }

        static constexpr std::size_t capacity = 65536;
        const int descriptor;
        std::string buffer;
        juce::int64 position = 0;
    };

    // Removes the temporary file on every way out, an exception included, unless it has become the target.
    struct TemporaryFileGuard
    {
        ~TemporaryFileGuard()
        {
            if (descriptor >= 0)
                ::close (descriptor);

            if (! kept)
                ::unlink (path.toRawUTF8());
        }

        juce::String path;
        int descriptor = -1;
        bool kept = false;
    };

    SafeFileWriter::Result failed (SafeFileWriter::Result result, SafeFileWriter::Step step, int errorNumber)
    {
        result.failedStep = step;
        result.errorNumber = errorNumber;
        return result;
    }

    // Makes the rename itself durable. The new file is complete either way, so a failure here does
    // not undo the write.
    void syncFolder (const juce::File& folder)
    {
        const auto handle = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

        if (handle >= 0)
        {
            ::fsync (handle);
            ::close (handle);
        }
    }

    // Only regular files with this target's temporary name, and only once they are old enough that
    // no write still running elsewhere can own them.
    void removeOldLeftovers (const juce::File& target)
    {
        auto* folder = ::opendir (target.getParentDirectory().getFullPathName().toRawUTF8());

        if (folder == nullptr)
            return;

        const auto targetName = target.getFileName().toStdString();
        const auto cutoff = std::time (nullptr) - SafeFileWriter::leftoverAgeSeconds;
        std::vector<std::string> leftovers;

        while (const auto* entry = ::readdir (folder))
        {
            struct stat info {};

            if (isTemporaryName (targetName, entry->d_name)
                && ::fstatat (::dirfd (folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0
                && S_ISREG (info.st_mode) && info.st_mtime < cutoff)
                leftovers.emplace_back (entry->d_name);
        }

        for (const auto& name : leftovers)
            ::unlinkat (::dirfd (folder), name.c_str(), 0);

        ::closedir (folder);
    }
} // namespace

SafeFileWriter::Result SafeFileWriter::write (const juce::File& target, const ContentWriter& writeContent,
                                              const WrittenCheck& checkWritten)
{
    Result result;
    TemporaryFileGuard temporary;
    int openError = 0;

    // A name taken by chance is tried again; any other refusal is final.
    for (int attempt = 0; attempt < 8 && temporary.descriptor < 0; ++attempt)
    {
        result.temporaryFile = temporaryFileFor (target);
        temporary.path = result.temporaryFile.getFullPathName();
        temporary.descriptor = ::open (temporary.path.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        openError = temporary.descriptor < 0 ? errno : 0;

        if (openError != 0 && openError != EEXIST)
            break;
    }

    if (temporary.descriptor < 0)
    {
        temporary.kept = true; // never made, so not ours to remove
        return failed (result, Step::createTemporary, openError);
    }

    DescriptorOutputStream stream (temporary.descriptor);

    if (! writeContent (stream) || stream.errorNumber != 0)
        return failed (result, Step::writeContent, stream.errorNumber);

    if (! stream.writeBuffer() || ::fsync (temporary.descriptor) != 0)
        return failed (result, Step::finishWriting, stream.errorNumber != 0 ? stream.errorNumber : errno);

    const auto closed = ::close (temporary.descriptor);
    temporary.descriptor = -1;

    if (closed != 0)
        return failed (result, Step::finishWriting, errno);

    if (checkWritten && ! checkWritten (result.temporaryFile))
        return failed (result, Step::checkWritten, 0);

    // One rename within the folder: the target is the old file or the new one, never a mix. Unlike
    // JUCE's replacement it neither falls back to copying nor removes an empty folder in the way.
    if (std::rename (temporary.path.toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        return failed (result, Step::replaceTarget, errno);

    temporary.kept = true;
    syncFolder (target.getParentDirectory());
    removeOldLeftovers (target);
    return result;
}

SafeFileWriter::Result SafeFileWriter::writeBytes (const juce::File& target, const void* data, std::size_t size,
                                                   const WrittenCheck& checkWritten)
{
    return write (target, [data, size] (juce::OutputStream& out) { return out.write (data, size); }, checkWritten);
}

SafeFileWriter::Result SafeFileWriter::writeText (const juce::File& target, const juce::String& text,
                                                  const WrittenCheck& checkWritten)
{
    return writeBytes (target, text.toRawUTF8(), text.getNumBytesAsUTF8(), checkWritten);
}

bool SafeFileWriter::isTemporaryFileOf (const juce::File& target, const juce::File& candidate)
{
    return candidate.getParentDirectory() == target.getParentDirectory()
           && isTemporaryName (target.getFileName().toStdString(), candidate.getFileName().toStdString());
}

} // namespace quorvel
