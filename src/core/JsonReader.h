#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace quorvel
{

// Reads standard JSON (RFC 8259) only, through juce::JSON::parse. JUCE's parser takes more than
// that and keeps less: it stops after the first value and ignores what follows, keeps the last of
// two equal keys, takes single-quoted strings and makes a broken character of a lone surrogate
// escape, so a document read from elsewhere would lose part of itself on the next save. Each such
// text is refused here with the offset where it goes wrong.
//
// The same scan keeps JUCE's parser from the texts that make it crash or misbehave: it recurses
// once per nesting level without limit, so a crafted file could overflow the stack, and it
// overflows on integers of more than 18 digits and on exponents of more than 9.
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

    // The parsed value, or a void value when the text is refused.
    static juce::var parse (const juce::String& text);
};

} // namespace quorvel
