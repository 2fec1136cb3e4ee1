#include "core/JsonReader.h"

#include "core/Utf8Text.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unordered_map>

namespace quorvel
{
namespace
{
constexpr std::size_t maxIntegerDigits = 18; // so that every integer fits a 64-bit one
constexpr std::size_t maxExponentDigits = 9; // so that every exponent fits a 32-bit one
constexpr std::string_view byteOrderMark = "\xef\xbb\xbf";
constexpr std::string_view replacementCharacter = "\xef\xbf\xbd";

enum class Problem
{
    unexpectedText,
    endOfText,
    notObjectOrArray,
    tooDeep,
    badEscape,
    controlCharacter,
    nulCharacter,
    textAfterDocument,
    duplicateKey,
    emptyKey,
    singleQuotes,
    numberOutOfRange,
    tooManyKeyNames,
    tooManyKeys,
    tooMuchMemory
};

struct Finding
{
    Problem problem;
    std::size_t offset;
};

std::string describe (const Finding& finding)
{
    const auto at = std::to_string (finding.offset);
    const std::string notParsed = "JSON could not be parsed: ";

    switch (finding.problem)
    {
        case Problem::unexpectedText:
            return notParsed + "the text at offset " + at + " is not what JSON allows there.";

        case Problem::endOfText:
            return notParsed + "the text ends at offset " + at + ", before the document does.";

        case Problem::notObjectOrArray:
            return notParsed + "the document at offset " + at + " is not an object or an array.";

        case Problem::tooDeep:
            return notParsed + "the value at offset " + at + " is nested more than "
                   + std::to_string (JsonReader::maxNestingDepth) + " levels deep.";

        case Problem::badEscape:
            return notParsed + "the escape at offset " + at + " is not a JSON escape.";

        case Problem::controlCharacter:
            return notParsed + "the control character at offset " + at + " is not escaped.";

        case Problem::nulCharacter:
            return "The escape at offset " + at + " stands for a NUL character, which no text of a document may hold.";

        case Problem::textAfterDocument:
            return "More text follows the JSON document at offset " + at + ".";

        case Problem::duplicateKey:
            return "The key at offset " + at + " appears twice in the same JSON object.";

        case Problem::emptyKey:
            return "The key at offset " + at + " is empty, which no key of a document may be.";

        case Problem::singleQuotes:
            return "The text at offset " + at + " is in single quotes, which JSON does not allow.";

        case Problem::numberOutOfRange:
            return "The number at offset " + at + " is out of range.";

        case Problem::tooManyKeyNames:
            return "The key at offset " + at + " is one distinct key name too many: a document may hold at most "
                   + std::to_string (JsonReader::maxDistinctKeyNames) + ".";

        case Problem::tooManyKeys:
            return "The key at offset " + at + " is one key too many for its object: an object may hold at most "
                   + std::to_string (JsonReader::maxKeysPerObject) + ".";

        case Problem::tooMuchMemory:
            return "The value at offset " + at + " would take more memory than a document may: "
                   + std::to_string (JsonReader::baseTreeBytes / (1024 * 1024)) + " MB and "
                   + std::to_string (JsonReader::treeBytesPerTextByte) + " bytes for each byte of its text.";
    }

    return notParsed + "offset " + at + ".";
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

// The bytes as a juce::String, copied as they are: they are well-formed UTF-8 by now.
juce::String toJuceString (std::string_view utf8)
{
    if (utf8.empty())
        return {};

    return juce::String (juce::CharPointer_UTF8 (utf8.data()), juce::CharPointer_UTF8 (utf8.data() + utf8.size()));
}

// What the heap gives for a block of the size asked: glibc's 8 bytes of header, 16-byte steps and
// 32-byte least.
constexpr std::size_t heapBytes (std::size_t size)
{
    return std::max (std::size_t { 32 }, (size + 8 + 15) & ~std::size_t { 15 });
}

// What the tree's parts cost, as juce::var, juce::String, juce::DynamicObject and juce::Array hold
// them.
constexpr std::size_t arrayCost = heapBytes (sizeof (juce::ReferenceCountedObject) + sizeof (juce::Array<juce::var>));
constexpr std::size_t objectCost = heapBytes (sizeof (juce::DynamicObject));

// The elements an array or an object's members holds room for once it has taken one more than
// `count`: juce::Array grows by half as much again, in steps of 8, from room for 8.
constexpr int roomAfterGrowing (int count)
{
    return (count + 1 + (count + 1) / 2 + 8) & ~7;
}

// What a block of room for `count` elements takes: nothing for none.
template <typename Element>
constexpr std::size_t roomCost (int count)
{
    return count == 0 ? 0 : heapBytes ((std::size_t) count * sizeof (Element));
}

constexpr std::size_t stringCost (std::size_t utf8Bytes)
{
    // Empty text is shared. Other text is one block: a holder of 24 bytes (a count, a size and the
    // first byte, padded) less that first byte, then the bytes and their terminator in 4-byte steps.
    return utf8Bytes == 0 ? 0 : heapBytes (3 * sizeof (std::size_t) - 1 + ((utf8Bytes + 1 + 3) & ~std::size_t { 3 }));
}

// Reads the grammar and builds the tree together, stopping at the first fault. It recurses once
// per level of nesting, which the depth limit bounds.
class Parser
{
public:
    Parser (std::string_view text, std::size_t start)
        : bytes (text),
          position (start),
          treeBytesAllowed (JsonReader::baseTreeBytes + JsonReader::treeBytesPerTextByte * text.size())
    {
    }

    std::optional<Finding> parseDocument (juce::var& result)
    {
        skipBlanks();

        if (atEnd())
            return Finding { Problem::endOfText, position };

        if (peek() == '\'')
            return Finding { Problem::singleQuotes, position };

        if (peek() != '{' && peek() != '[')
            return Finding { Problem::notObjectOrArray, position };

        if (! parseValue (result, 0))
            return finding;

        skipBlanks();

        if (! atEnd())
            return Finding { Problem::textAfterDocument, position };

        return std::nullopt;
    }

    std::size_t getTreeBytes() const { return treeBytes; }

private:
    bool atEnd() const { return position >= bytes.size(); }

    unsigned char peek() const { return atEnd() ? 0 : static_cast<unsigned char> (bytes[position]); }

    // Records the fault, at the position unless another offset is given; false, to return at once.
    bool fail (Problem problem, std::optional<std::size_t> at = {})
    {
        finding = Finding { problem, at.value_or (position) };
        return false;
    }

    // What is at the position is not what the grammar allows there.
    bool failHere()
    {
        return fail (atEnd() ? Problem::endOfText : Problem::unexpectedText);
    }

    // Adds a part of the tree to its estimated memory, which may not pass what the whole text
    // allows; `at` is the offset of the value the part belongs to, which a refusal names.
    bool charge (std::size_t cost, std::size_t at)
    {
        treeBytes += cost;

        if (treeBytes > treeBytesAllowed)
            return fail (Problem::tooMuchMemory, at);

        return true;
    }

    // Makes room for one more element when an array or an object's members is full, as juce::Array
    // does: it moves the elements into a larger block before it frees the old one, so for a moment
    // it holds both, and a long array in its last growth holds two and a half times its elements.
    template <typename Element>
    bool makeRoom (int count, int& room, std::size_t at)
    {
        if (count < room)
            return true;

        const auto grown = roomAfterGrowing (count);

        if (! charge (roomCost<Element> (grown), at))
            return false;

        treeBytes -= roomCost<Element> (room);
        room = grown;
        return true;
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

    bool parseValue (juce::var& out, int depth)
    {
        switch (peek())
        {
            case '{':
            case '[':
                if (depth >= JsonReader::maxNestingDepth)
                    return fail (Problem::tooDeep);

                if (! charge (peek() == '{' ? objectCost : arrayCost, position))
                    return false;

                return peek() == '{' ? parseObject (out, depth + 1) : parseArray (out, depth + 1);

            case '"':
            {
                // Empty text, as common in a project as it is cheap to read, shares one empty string.
                if (position + 1 < bytes.size() && bytes[position + 1] == '"')
                {
                    position += 2;
                    out = juce::String();
                    return true;
                }

                const auto start = position;
                juce::String text;
                std::size_t utf8Bytes = 0;

                if (! parseString (text, utf8Bytes) || ! charge (stringCost (utf8Bytes), start))
                    return false;

                out = std::move (text);
                return true;
            }

            case '\'':
                return fail (Problem::singleQuotes);

            case 't':
                out = true;
                return parseWord ("true");

            case 'f':
                out = false;
                return parseWord ("false");

            case 'n':
                out = juce::var();
                return parseWord ("null");

            default:
                return parseNumber (out);
        }
    }

    bool parseObject (juce::var& out, int depth)
    {
        auto* object = new juce::DynamicObject();
        out = juce::var (object);
        auto& properties = object->getProperties();
        int room = 0;
        ++position;
        skipBlanks();

        if (peek() == '}')
        {
            ++position;
            return true;
        }

        for (;;)
        {
            if (peek() == '\'')
                return fail (Problem::singleQuotes);

            if (peek() != '"')
                return failHere();

            const auto keyStart = position;
            const auto count = properties.size();

            if (count >= JsonReader::maxKeysPerObject)
                return fail (Problem::tooManyKeys, keyStart);

            if (! makeRoom<juce::NamedValueSet::NamedValue> (count, room, keyStart))
                return false;

            juce::Identifier key;

            if (! parseKey (key))
                return false;

            skipBlanks();

            if (peek() != ':')
                return failHere();

            ++position;
            skipBlanks();
            juce::var value;

            if (! parseValue (value, depth))
                return false;

            // The set only grows when the key is new.
            properties.set (key, std::move (value));

            if (properties.size() == count)
                return fail (Problem::duplicateKey, keyStart);

            skipBlanks();

            if (peek() == '}')
            {
                ++position;
                return true;
            }

            if (peek() != ',')
                return failHere();

            ++position;
            skipBlanks();
        }
    }

    bool parseArray (juce::var& out, int depth)
    {
        juce::Array<juce::var> items;
        int room = 0;
        ++position;
        skipBlanks();

        if (peek() != ']')
        {
            for (;;)
            {
                const auto count = items.size();

                if (! makeRoom<juce::var> (count, room, position))
                    return false;

                // Read in place: a long array of small values spends its time on each item's moves.
                items.add ({});

                if (! parseValue (items.getReference (count), depth))
                    return false;

                skipBlanks();

                if (peek() == ']')
                    break;

                if (peek() != ',')
                    return failHere();

                ++position;
                skipBlanks();
            }
        }

        ++position;
        out = juce::var (std::move (items));
        return true;
    }

    bool parseWord (std::string_view word)
    {
        for (const auto c : word)
        {
            if (peek() != static_cast<unsigned char> (c))
                return failHere();

            ++position;
        }

        return true;
    }

    // Counts the digits of a run, leaving the position after it.
    std::size_t skipDigits()
    {
        const auto start = position;

        while (isDigit (peek()))
            ++position;

        return position - start;
    }

    bool parseNumber (juce::var& out)
    {
        const auto start = position;
        const auto negative = peek() == '-';

        if (negative)
            ++position;

        if (! isDigit (peek()))
            return failHere();

        const auto integerStart = position;

        // No leading zeros: a zero stands alone.
        const auto integerDigits = peek() == '0' ? (++position, std::size_t { 1 }) : skipDigits();
        const auto integerEnd = position;
        auto isInteger = true;
        std::size_t exponentDigits = 0;

        if (peek() == '.')
        {
            ++position;
            isInteger = false;

            if (skipDigits() == 0)
                return failHere();
        }

        if (peek() == 'e' || peek() == 'E')
        {
            ++position;
            isInteger = false;

            if (peek() == '+' || peek() == '-')
                ++position;

            exponentDigits = skipDigits();

            if (exponentDigits == 0)
                return failHere();
        }

        if (integerDigits > maxIntegerDigits || exponentDigits > maxExponentDigits)
            return fail (Problem::numberOutOfRange, start);

        if (isInteger)
        {
            std::int64_t magnitude = 0;

            for (auto i = integerStart; i < integerEnd; ++i)
                magnitude = magnitude * 10 + (bytes[i] - '0');

            const auto value = negative ? -magnitude : magnitude;

            // Where juce::JSON::parse draws the line between int and int64.
            out = (magnitude >> 31) != 0 ? juce::var (static_cast<juce::int64> (value)) : juce::var (static_cast<int> (value));
            return true;
        }

        out = parseDouble (bytes.substr (start, position - start));
        return true;
    }

    static double parseDouble (std::string_view text)
    {
        double value = 0.0;
        const auto [end, error] = std::from_chars (text.data(), text.data() + text.size(), value);

        // Beyond a double's range: infinity or zero, as strtod gives them.
        if (error == std::errc::result_out_of_range)
            return std::strtod (std::string (text).c_str(), nullptr);

        return value;
    }

    // Four hex digits from the position, leaving the position after them.
    std::optional<unsigned int> parseHexDigits()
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

    // A "\u" escape from the backslash, with the one after it when the two make a surrogate pair.
    // Half of a pair on its own is U+FFFD, as ill-formed text is everywhere else.
    bool parseUnicodeEscape (std::string& out)
    {
        const auto escape = position;
        position += 2;
        const auto unit = parseHexDigits();

        if (! unit)
            return fail (Problem::badEscape, escape);

        if (*unit == 0)
            return fail (Problem::nulCharacter, escape);

        if (! isHighSurrogate (*unit) && ! isLowSurrogate (*unit))
        {
            appendUtf8 (out, *unit);
            return true;
        }

        if (isHighSurrogate (*unit) && bytes.substr (position, 2) == "\\u")
        {
            const auto next = position;
            position += 2;
            const auto low = parseHexDigits();

            if (low && isLowSurrogate (*low))
            {
                appendUtf8 (out, 0x10000 + ((*unit - 0xd800) << 10) + (*low - 0xdc00));
                return true;
            }

            position = next; // read again on its own
        }

        out += replacementCharacter;
        return true;
    }

    // One escape from the backslash at the position.
    bool parseEscape (std::string& out)
    {
        static constexpr std::string_view escapes = "\"\\/bfnrta";
        static constexpr std::string_view meanings = "\"\\/\b\f\n\r\t\a"; // "\a" as JUCE's writer gives BEL

        if (position + 1 >= bytes.size())
            return fail (Problem::endOfText, bytes.size());

        const auto kind = bytes[position + 1];

        if (kind == 'u')
            return parseUnicodeEscape (out);

        const auto found = kind == 0 ? std::string_view::npos : escapes.find (kind);

        if (found == std::string_view::npos)
            return fail (Problem::badEscape);

        out += meanings[found];
        position += 2;
        return true;
    }

    // The characters of a string from the position after its opening quote to its closing quote,
    // leaving the position after that quote. A string without escapes is a view of the text.
    bool scanString (std::string_view& text)
    {
        const auto start = position;
        auto runStart = position; // the first byte not yet copied
        auto highBytes = false;
        auto copied = false;

        for (;;)
        {
            // The plain bytes up to the next quote, backslash or control character.
            while (position < bytes.size())
            {
                const auto c = static_cast<unsigned char> (bytes[position]);

                if (c == '"' || c == '\\' || c < 0x20)
                    break;

                highBytes = highBytes || c >= 0x80;
                ++position;
            }

            if (atEnd())
                return fail (Problem::endOfText);

            const auto c = peek();

            if (c < 0x20)
                return fail (Problem::controlCharacter);

            if (copied)
                scratch.append (bytes.substr (runStart, position - runStart));
            else if (c == '\\')
                scratch.assign (bytes.substr (start, position - start));

            if (c == '"')
                break;

            copied = true;

            if (! parseEscape (scratch))
                return false;

            runStart = position;
        }

        text = copied ? std::string_view (scratch) : bytes.substr (start, position - start);
        ++position;

        // Bytes that are not UTF-8 come only from a caller that did not check them, or from a
        // juce::String holding half of a surrogate pair.
        if (highBytes && findInvalidUtf8 (text))
        {
            scratch = withInvalidUtf8Replaced (text);
            text = scratch;
        }

        return true;
    }

    bool parseString (juce::String& out, std::size_t& utf8Bytes)
    {
        ++position;
        std::string_view text;

        if (! scanString (text))
            return false;

        out = toJuceString (text);
        utf8Bytes = text.size();
        return true;
    }

    bool parseKey (juce::Identifier& out)
    {
        const auto start = position++;
        std::string_view text;

        if (! scanString (text))
            return false;

        if (text.empty())
            return fail (Problem::emptyKey, start);

        // A name seen before in the document is found without the pool and its lock. The map's
        // key is the pooled copy of the name, which the map's value keeps alive.
        if (const auto known = keyNames.find (text); known != keyNames.end())
        {
            out = known->second;
            return true;
        }

        if (keyNames.size() >= (std::size_t) JsonReader::maxDistinctKeyNames)
            return fail (Problem::tooManyKeyNames, start);

        out = juce::Identifier (juce::CharPointer_UTF8 (text.data()), juce::CharPointer_UTF8 (text.data() + text.size()));
        const auto pooled = out.getCharPointer();
        keyNames.emplace (std::string_view (pooled.getAddress(), text.size()), out);
        return true;
    }

    std::string_view bytes;
    std::size_t position;
    std::string scratch; // the text of a string that had escapes
    std::optional<Finding> finding;
    std::unordered_map<std::string_view, juce::Identifier> keyNames;
    std::size_t treeBytes = 0;
    const std::size_t treeBytesAllowed;
};
} // namespace

JsonReader::Result JsonReader::readUtf8 (std::string_view bytes)
{
    const auto start = bytes.substr (0, byteOrderMark.size()) == byteOrderMark ? byteOrderMark.size() : 0;

    Result result;

    Parser parser (bytes, start);

    if (const auto finding = parser.parseDocument (result.value))
    {
        result.value = juce::var();
        result.error = describe (*finding);
    }

    result.treeBytes = parser.getTreeBytes();

    return result;
}

JsonReader::Result JsonReader::read (const juce::String& text)
{
    const auto* raw = text.toRawUTF8();
    return readUtf8 (std::string_view (raw, std::strlen (raw)));
}

juce::var JsonReader::parse (const juce::String& text)
{
    return read (text).value;
}

} // namespace quorvel
