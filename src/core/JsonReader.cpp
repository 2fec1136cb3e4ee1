#include "core/JsonReader.h"

#include <cstring>

namespace quorvel
{
namespace
{
constexpr size_t maxIntegerDigits = 18;  // juce::JSON::parse gathers them in a 64-bit integer
constexpr size_t maxExponentDigits = 9;  // and the exponent in a 32-bit one

bool isDigit (unsigned char c)
{
    return c >= '0' && c <= '9';
}

bool isBlank (unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isExponentMark (unsigned char c)
{
    return c == 'e' || c == 'E';
}
} // namespace

bool JsonReader::isSafeToParse (const juce::String& text)
{
    // Scans the text the way juce::JSON::parse lexes it, up to its terminating zero: strings open
    // with either quote and end at the same quote, a backslash takes the next character along.
    const auto* raw = text.toRawUTF8();
    const auto* bytes = reinterpret_cast<const unsigned char*> (raw);
    const auto size = std::strlen (raw);

    int depth = 0;
    unsigned char quote = 0;

    for (size_t i = 0; i < size; ++i)
    {
        const auto c = bytes[i];

        if (quote != 0)
        {
            if (c == '\\')
            {
                if (i + 1 >= size)
                    return true; // an unterminated string; the parser reports it
                ++i;
            }
            else if (c == quote)
            {
                quote = 0;
            }

            continue;
        }

        switch (c)
        {
            case '"':
            case '\'':
                quote = c;
                break;

            case '[':
            case '{':
                if (++depth > maxNestingDepth)
                    return false;
                break;

            case ']':
            case '}':
                if (depth > 0)
                    --depth;
                break;

            case '-':
            {
                auto next = i + 1;

                while (next < size && isBlank (bytes[next]))
                    ++next;

                if (next >= size || ! isDigit (bytes[next]))
                    return false;
                break;
            }

            default:
                if (isDigit (c))
                {
                    auto end = i;

                    while (end < size && isDigit (bytes[end]))
                        ++end;

                    const unsigned char previous = i > 0 ? bytes[i - 1] : 0;
                    const unsigned char beforePrevious = i > 1 ? bytes[i - 2] : 0;
                    const auto inExponent = isExponentMark (previous)
                                            || ((previous == '+' || previous == '-') && isExponentMark (beforePrevious));
                    const auto digits = end - i;

                    // Digits after a decimal point are read by a routine that bounds them itself.
                    if (previous != '.' && digits > (inExponent ? maxExponentDigits : maxIntegerDigits))
                        return false;

                    i = end - 1;
                }
                break;
        }
    }

    return true;
}

juce::var JsonReader::parse (const juce::String& text)
{
    if (! isSafeToParse (text))
        return {};

    return juce::JSON::parse (text);
}

} // namespace quorvel
