#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <functional>

namespace quorvel
{

// Replaces a file so that it is always either the old file or the whole new one, whatever happens
// part-way: a full disk, a refused check, the program killed or the power lost. The new bytes go
// into a temporary file of this program's own beside the target, reach the disk, and only then take
// the target's name in one rename. On any failure the old target stays byte for byte and the
// temporary file is removed; a temporary file left by a killed run is removed by the next
// successful write of the same target once it is older than leftoverAgeSeconds.
//
// Each caller turns the failed step into its own codes and messages.
class SafeFileWriter
{
public:
    enum class Step
    {
        none,            // nothing failed
        createTemporary, // the temporary file could not be made beside the target
        writeContent,    // the content callback gave up, or a write failed
        finishWriting,   // writing out the last bytes, syncing or closing failed
        checkWritten,    // the caller's check refused the written file
        replaceTarget,   // the rename over the target failed, for instance onto a folder
    };

    struct Result
    {
        Step failedStep = Step::none;
        juce::File temporaryFile; // the temporary file's path, for messages; it exists no more
        int errorNumber = 0;      // errno of the failed call; 0 when a callback failed

        bool succeeded() const { return failedStep == Step::none; }
    };

    // Writes the whole content to the stream; false gives up. The stream records every failed
    // write itself, so a writer that ignores write results still cannot replace a good file with
    // a short one.
    using ContentWriter = std::function<bool (juce::OutputStream&)>;

    // Reads the complete, closed temporary file before it replaces the target; false keeps the old one.
    using WrittenCheck = std::function<bool (const juce::File& temporaryFile)>;

    static Result write (const juce::File& target, const ContentWriter& writeContent,
                         const WrittenCheck& checkWritten = {});

    static Result writeBytes (const juce::File& target, const void* data, std::size_t size,
                              const WrittenCheck& checkWritten = {});

    // The text's UTF-8 bytes as they are: no byte order mark, line ends untouched.
    static Result writeText (const juce::File& target, const juce::String& text,
                             const WrittenCheck& checkWritten = {});

    // Whether the file is named as a temporary file of this writer for the target:
    // ".<target name>.quorvel-tmp-<process id>-<16 hex digits>" in the target's folder.
    static bool isTemporaryFileOf (const juce::File& target, const juce::File& candidate);

    // A younger leftover may belong to a write still running in another process.
    static constexpr int leftoverAgeSeconds = 600;
};

} // namespace quorvel
