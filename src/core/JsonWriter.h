#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace quorvel
{

// Writes a juce::var tree as JSON with JUCE's own layout, but as text that every JSON reader
// accepts and that reads back to the same values: JUCE's writer escapes BEL as "\a" and prints
// doubles with too few digits to come back unchanged.
//
// Strings come out as UTF-8 with only '"', '\\' and control characters escaped; bytes that are
// not UTF-8 become U+FFFD. Integers are written as integers and doubles in their shortest form
// that reads back exactly, always with a fraction or an exponent so that they read back as
// doubles (juce::JSON::parse reads magnitudes below 1e-308 as zero, whatever the text).
// Values JSON cannot hold (NaN, infinities, methods, non-dynamic objects) become null.
class JsonWriter
{
public:
    enum class Layout
    {
        singleLine, // everything on one line, ", " and ": " between items, as JUCE writes it
        indented    // one item per line, two spaces per level, CR LF line ends, as JUCE writes it
    };

    static juce::String toString (const juce::var& value, Layout layout);
    static std::string toUtf8 (const juce::var& value, Layout layout);

    // The number as it appears in a document.
    static std::string formatDouble (double value);
};

} // namespace quorvel
