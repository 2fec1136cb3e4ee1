#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <string_view>

namespace quorvel
{

// Reads standard JSON (RFC 8259) into a juce::var tree in one pass, and refuses everything else
// with the offset where it goes wrong: text after the document, a key twice in one object, single
// quotes, nesting beyond a fixed depth, integers of more than 18 digits and exponents of more than
// 9. JUCE's own parser takes more than standard JSON and keeps less, and recurses without limit.
//
// The tree is the one juce::JSON::parse builds: integers as int, or as int64 from 2^31 in
// magnitude; numbers with a fraction or an exponent as double; keys in document order.
//
// What goes into the tree is always well-formed UTF-8. A surrogate pair escape is one character;
// half of a pair on its own, which earlier versions of this program wrote, reads as U+FFFD, as do
// ill-formed bytes. "\a", which JUCE's writer gives for BEL, reads as U+0007.
class JsonReader
{
public:
    // Far deeper than any document of this program needs, far shallower than the stack allows.
    static constexpr int maxNestingDepth = 64;

    struct Result
    {
        juce::var value;   // a void value when the text was refused
        std::string error; // a sentence saying why the text was refused; empty when it was read

        bool succeeded() const { return error.empty(); }
    };

    // A leading UTF-8 byte-order mark is skipped, and counts in the offsets the errors name, so
    // that they are offsets into the file the text came from. The top-level value must be an
    // object or an array.
    static Result read (const juce::String& text);
    static Result readUtf8 (std::string_view bytes); // bytes of a file, without a copy into a juce::String

    // The parsed value, or a void value when the text is refused.
    static juce::var parse (const juce::String& text);
};

} // namespace quorvel
