#include "core/JsonReader.h"

#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace quorvel
{
namespace
{
constexpr std::size_t maxIntegerDigits = 18; // juce::JSON::parse gathers them in a 64-bit integer
constexpr std::size_t maxExponentDigits = 9; // and the exponent in a 32-bit one
constexpr std::string_view byteOrderMark = "\xef\xbb\xbf";

enum class Problem
{
    syntax,           // not JSON at all, or cut short
    tooDeep,
    textAfterDocument,
    duplicateKey,
    singleQuotes,
    loneSurrogate,
    numberOutOfRange
};

struct Finding
{
    Problem problem;
    std::size_t offset;
};

std::string describe (const Finding& finding)
{
    const auto at = std::to_string (finding.offset);

    switch (finding.problem)
    {
        case Problem::textAfterDocument:
            return "More text follows the JSON document at offset " + at + ".";

        case Problem::duplicateKey:
            return "The key at offset " + at + " appears twice in the same JSON object.";

        case Problem::singleQuotes:
            return "The text at offset " + at + " is in single quotes, which JSON does not allow.";

        case Problem::loneSurrogate:
            return "The escape at offset " + at + " is half of a UTF-16 surrogate pair without the other half.";

        case Problem::numberOutOfRange:
            return "The number at offset " + at + " is out of range.";

        case Problem::syntax:
        case Problem::tooDeep:
            break;
    }

    return "JSON could not be parsed.";
}

bool isDigit (unsigned char c)
{
    return c >= '0' && c <= '9';
}

int hexValue (unsigned char c)
{
    if (isDigit (c))
        return c - '0';

    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;

    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;

    return -1;
}

bool isHighSurrogate (unsigned int unit)
{
    return unit >= 0xd800 && unit <= 0xdbff;
}

bool isLowSurrogate (unsigned int unit)
{
    return unit >= 0xdc00 && unit <= 0xdfff;
}

void appendUtf8 (std::string& out, unsigned int codePoint)
{
    if (codePoint < 0x80)
    {
        out += static_cast<char> (codePoint);
    }
    else if (codePoint < 0x800)
    {
        out += static_cast<char> (0xc0 | (codePoint >> 6));
        out += static_cast<char> (0x80 | (codePoint & 0x3f));
    }
    else if (codePoint < 0x10000)
    {
        out += static_cast<char> (0xe0 | (codePoint >> 12));
        out += static_cast<char> (0x80 | ((codePoint >> 6) & 0x3f));
        out += static_cast<char> (0x80 | (codePoint & 0x3f));
    }
    else
    {
        out += static_cast<char> (0xf0 | (codePoint >> 18));
        out += static_cast<char> (0x80 | ((codePoint >> 12) & 0x3f));
        out += static_cast<char> (0x80 | ((codePoint >> 6) & 0x3f));
        out += static_cast<char> (0x80 | (codePoint & 0x3f));
    }
}

// Checks the text against the JSON grammar without recursing, stopping at the first fault.
class Scanner
{
public:
    Scanner (std::string_view text, std::size_t start) : bytes (text), position (start) {}

    std::optional<Finding> scan()
    {
        enum class Expect { value, key, afterValue };
        auto expect = Expect::value;

        for (;;)
        {
            skipBlanks();

            if (expect == Expect::value)
            {
                if (! scanValue())
                    return finding;

                expect = opened ? (levels.back().isObject ? Expect::key : Expect::value) : Expect::afterValue;
                opened = false;

                // An empty object or array closes at once.
                if (expect != Expect::afterValue)
                {
                    skipBlanks();

                    if (peek() == (levels.back().isObject ? '}' : ']'))
                    {
                        ++position;
                        levels.pop_back();
                        expect = Expect::afterValue;
                    }
                }

                continue;
            }

            if (expect == Expect::key)
            {
                if (! scanKey())
                    return finding;

                expect = Expect::value;
                continue;
            }

            if (levels.empty())
                break;

            const auto isObject = levels.back().isObject;

            if (peek() == ',')
            {
                ++position;
                expect = isObject ? Expect::key : Expect::value;
            }
            else if (peek() == (isObject ? '}' : ']'))
            {
                ++position;
                levels.pop_back();
            }
            else
            {
                fail (Problem::syntax);
                return finding;
            }
        }

        if (! atEnd())
            fail (Problem::textAfterDocument);

        return finding;
    }

private:
    struct Level
    {
        bool isObject = false;
        std::unordered_set<std::string> keys;
    };

    bool atEnd() const { return position >= bytes.size(); }

    unsigned char peek() const { return atEnd() ? 0 : static_cast<unsigned char> (bytes[position]); }

    // Records the fault, at the position unless another offset is given; false, to return at once.
    bool fail (Problem problem, std::optional<std::size_t> at = {})
    {
        finding = Finding { problem, at.value_or (position) };
        return false;
    }

    void skipBlanks()
    {
        while (! atEnd())
        {
            const auto c = peek();

            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return;

            ++position;
        }
    }

    bool scanValue()
    {
        if (atEnd())
            return fail (Problem::syntax);

        switch (peek())
        {
            case '{':
            case '[':
                if (levels.size() >= static_cast<std::size_t> (JsonReader::maxNestingDepth))
                    return fail (Problem::tooDeep);

                levels.push_back ({ peek() == '{', {} });
                ++position;
                opened = true;
                return true;

            case '"':
                return scanString (nullptr);

            case '\'':
                return fail (Problem::singleQuotes);

            case 't':
                return scanWord ("true");

            case 'f':
                return scanWord ("false");

            case 'n':
                return scanWord ("null");

            default:
                return scanNumber();
        }
    }

    bool scanKey()
    {
        if (peek() == '\'')
            return fail (Problem::singleQuotes);

        if (peek() != '"')
            return fail (Problem::syntax);

        const auto start = position;
        std::string key;

        if (! scanString (&key))
            return false;

        if (! levels.back().keys.insert (std::move (key)).second)
            return fail (Problem::duplicateKey, start);

        skipBlanks();

        if (peek() != ':')
            return fail (Problem::syntax);

        ++position;
        return true;
    }

    bool scanWord (std::string_view word)
    {
        if (bytes.substr (position, word.size()) != word)
            return fail (Problem::syntax);

        position += word.size();
        return true;
    }

    // Counts the digits of a run, leaving the position after it.
    std::size_t scanDigits()
    {
        const auto start = position;

        while (isDigit (peek()))
            ++position;

        return position - start;
    }

    bool scanNumber()
    {
        const auto start = position;

        if (peek() == '-')
            ++position;

        if (! isDigit (peek()))
            return fail (Problem::syntax);

        // No leading zeros: a zero stands alone.
        const auto integerDigits = peek() == '0' ? (++position, std::size_t { 1 }) : scanDigits();
        std::size_t exponentDigits = 0;

        if (peek() == '.')
        {
            ++position;

            if (scanDigits() == 0)
                return fail (Problem::syntax);
        }

        if (peek() == 'e' || peek() == 'E')
        {
            ++position;

            if (peek() == '+' || peek() == '-')
                ++position;

            exponentDigits = scanDigits();

            if (exponentDigits == 0)
                return fail (Problem::syntax);
        }

        if (integerDigits > maxIntegerDigits || exponentDigits > maxExponentDigits)
            return fail (Problem::numberOutOfRange, start);

        return true;
    }

    // Reads four hex digits after "\u" at the position, leaving the position after them.
    std::optional<unsigned int> scanUnicodeEscape()
    {
        unsigned int unit = 0;

        for (int digit = 0; digit < 4; ++digit)
        {
            const auto value = hexValue (peek());

            if (value < 0)
                return std::nullopt;

            unit = (unit << 4) | static_cast<unsigned int> (value);
            ++position;
        }

        return unit;
    }

    // A string from its opening quote, its decoded text going into `text` when one is given.
    bool scanString (std::string* text)
    {
        ++position;

        for (;;)
        {
            if (atEnd())
                return fail (Problem::syntax);

            const auto c = peek();

            if (c == '"')
            {
                ++position;
                return true;
            }

            if (c < 0x20)
                return fail (Problem::syntax);

            if (c != '\\')
            {
                if (text != nullptr)
                    *text += static_cast<char> (c);

                ++position;
                continue;
            }

            const auto escape = position++;
            const auto kind = peek();
            ++position;

            if (kind == 'u')
            {
                auto unit = scanUnicodeEscape();

                if (! unit)
                    return fail (Problem::syntax);

                if (isLowSurrogate (*unit))
                    return fail (Problem::loneSurrogate, escape);

                if (isHighSurrogate (*unit))
                {
                    if (bytes.substr (position, 2) != "\\u")
                        return fail (Problem::loneSurrogate, escape);

                    position += 2;
                    const auto low = scanUnicodeEscape();

                    if (! low)
                        return fail (Problem::syntax);

                    if (! isLowSurrogate (*low))
                        return fail (Problem::loneSurrogate, escape);

                    unit = 0x10000 + ((*unit - 0xd800) << 10) + (*low - 0xdc00);
                }

                if (text != nullptr)
                    appendUtf8 (*text, *unit);

                continue;
            }

            static constexpr std::string_view escapes = "\"\\/bfnrt";
            static constexpr std::string_view meanings = "\"\\/\b\f\n\r\t";
            const auto found = kind == 0 ? std::string_view::npos : escapes.find (static_cast<char> (kind));

            if (found == std::string_view::npos)
                return fail (Problem::syntax, escape);

            if (text != nullptr)
                *text += meanings[found];
        }
    }

    std::string_view bytes;
    std::size_t position;
    std::vector<Level> levels;
    bool opened = false; // the value just scanned opened an object or an array
    std::optional<Finding> finding;
};
} // namespace

JsonReader::Result JsonReader::read (const juce::String& text)
{
    const std::string_view bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
    const auto start = bytes.substr (0, byteOrderMark.size()) == byteOrderMark ? byteOrderMark.size() : 0;

    Result result;

    if (const auto finding = Scanner (bytes, start).scan())
    {
        result.error = describe (*finding);
        return result;
    }

    // Standard JSON that juce::JSON::parse still refuses, such as a bare number at the top level
    // or an empty key, is refused too.
    result.value = juce::JSON::parse (start == 0 ? text : juce::String::fromUTF8 (bytes.data() + start,
                                                                                  static_cast<int> (bytes.size() - start)));

    if (result.value.isVoid())
        result.error = describe ({ Problem::syntax, 0 });

    return result;
}

juce::var JsonReader::parse (const juce::String& text)
{
    return read (text).value;
}

} // namespace quorvel
