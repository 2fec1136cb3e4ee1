#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <string>

namespace quorvel
{

// Reads a file that a user named, or that lives in the user's folders, where anything may stand
// under the expected name. juce::File::loadFileAsData opens a named pipe and waits for a writer
// for good, and reads a link to a device such as /dev/zero without end; here only a regular file
// is read (links are followed), opening never waits, and no more is read than the file held when
// it was opened, up to a bound the caller gives.
class RegularFileReader
{
public:
    enum class Outcome
    {
        ok,               // a regular file within the bound; read gives its bytes, check none
        missing,          // nothing at the path, or a link that leads nowhere
        notRegularFile,   // a folder, pipe, device or socket
        permissionDenied, // the file, or a folder on its path, may not be read
        empty,            // a regular file holding nothing
        tooLarge,         // larger than the caller's bound
        changed,          // it grew or shrank while it was read
        failed            // any other error of the system
    };

    struct Result
    {
        Outcome outcome = Outcome::failed;
        std::string bytes;  // the file's bytes when read succeeded; empty otherwise
        std::string detail; // a sentence naming the file and saying why it was refused; empty when ok

        bool succeeded() const { return outcome == Outcome::ok; }
    };

    // The whole file, when it is a regular file of at most maxBytes bytes.
    static Result read (const juce::File& file, std::size_t maxBytes);

    // The same checks as read, reading nothing: for a caller whose own reader (such as JUCE's)
    // must not be given the file unless it is a regular file within the bound.
    static Result check (const juce::File& file, std::size_t maxBytes);
};

} // namespace quorvel
