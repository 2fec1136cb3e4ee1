#pragma once

#include <juce_core/juce_core.h>

namespace quorvel
{

// Reads JSON through juce::JSON::parse, after refusing the texts that would make that parser
// crash or misbehave: it recurses once per nesting level without limit, so a crafted file could
// overflow the stack, it reads past the end of a text that ends in a lone minus sign, and it
// overflows on integers of more than 18 digits and on exponents of more than 9.
class JsonReader
{
public:
    // Far deeper than any document of this program needs, far shallower than the stack allows.
    static constexpr int maxNestingDepth = 64;

    // The parsed value, or a void value when the text is refused or is not JSON.
    static juce::var parse (const juce::String& text);

    // True when juce::JSON::parse can be given the text safely.
    static bool isSafeToParse (const juce::String& text);
};

} // namespace quorvel
