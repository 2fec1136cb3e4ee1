// Feeds arbitrary bytes to the project reader as the file service would after reading a file,
// and checks that whatever loads is written back as a document that loads to the same text.

#include "project/ProjectSerializer.h"

#include <cstdint>
#include <cstdlib>
#include <string>

// The entry point libFuzzer calls, declared so that its definition has a prototype.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // The conversion juce::File::loadFileAsString applies to a file's bytes. JUCE's conversion reads
    // one byte past the end after a byte order mark, as a file's bytes in memory allow: the bytes are
    // given a terminator, as loadFileAsString's buffer has one.
    const std::string bytes (reinterpret_cast<const char*> (data), size);
    const auto text = juce::String::createStringFromData (bytes.c_str(), (int) size);

    const quorvel::ProjectSerializer serializer;
    quorvel::Project project;
    quorvel::ProjectValidationResult result;

    if (! serializer.deserializeFromJson (text, project, result))
    {
        if (result.errors.empty())
            std::abort(); // a refusal must say why

        return 0;
    }

    const auto written = serializer.serializeToJson (project);
    quorvel::Project again;
    quorvel::ProjectValidationResult againResult;

    // Broken UTF-8 is repaired on writing, which may make two texts equal; only valid text must
    // survive the round trip unconditionally.
    const auto validText = juce::CharPointer_UTF8::isValidString (reinterpret_cast<const char*> (data), (int) size);

    if (! serializer.deserializeFromJson (written, again, againResult))
    {
        if (validText)
            std::abort();

        return 0;
    }

    if (serializer.serializeToJson (again) != written)
        std::abort();

    return 0;
}
