#include "core/Utf8Text.h"

#include <algorithm>
#include <cstring>

namespace quorvel
{

namespace
{
    struct LeadByte
    {
        int continuationBytes = 0;
        // The second byte's range is narrower than 80-BF after some lead bytes: that is where
        // overlong forms, surrogates and code points above U+10FFFF are refused.
        unsigned char secondLowest = 0x80;
        unsigned char secondHighest = 0xBF;
    };

    std::optional<LeadByte> describeLeadByte (unsigned char byte)
    {
        if (byte >= 0xC2 && byte <= 0xDF) return LeadByte { 1 };
        if (byte == 0xE0)                 return LeadByte { 2, 0xA0, 0xBF };
        if (byte == 0xED)                 return LeadByte { 2, 0x80, 0x9F };
        if (byte >= 0xE1 && byte <= 0xEF) return LeadByte { 2 };
        if (byte == 0xF0)                 return LeadByte { 3, 0x90, 0xBF };
        if (byte == 0xF4)                 return LeadByte { 3, 0x80, 0x8F };
        if (byte >= 0xF1 && byte <= 0xF3) return LeadByte { 3 };

        return std::nullopt;
    }

    // The number of bytes of the ill-formed sequence that starts at `at`: a lead byte and as many
    // of its continuation bytes as were in range before the sequence broke off, at least one.
    std::size_t maximalIllFormedSubpart (std::string_view bytes, std::size_t at)
    {
        const auto lead = describeLeadByte (static_cast<unsigned char> (bytes[at]));

        if (! lead.has_value())
            return 1;

        std::size_t length = 1;

        for (int k = 1; k <= lead->continuationBytes && at + length < bytes.size(); ++k, ++length)
        {
            const auto next = static_cast<unsigned char> (bytes[at + length]);
            const auto lowest = k == 1 ? lead->secondLowest : static_cast<unsigned char> (0x80);
            const auto highest = k == 1 ? lead->secondHighest : static_cast<unsigned char> (0xBF);

            if (next < lowest || next > highest)
                break;
        }

        return length;
    }
} // namespace

std::optional<std::size_t> findInvalidUtf8 (std::string_view bytes)
{
    std::size_t i = 0;

    while (i < bytes.size())
    {
        const auto byte = static_cast<unsigned char> (bytes[i]);

        if (byte < 0x80)
        {
            ++i;
            continue;
        }

        const auto lead = describeLeadByte (byte);

        if (! lead.has_value())
            return i;

        for (int k = 1; k <= lead->continuationBytes; ++k)
        {
            const auto at = i + static_cast<std::size_t> (k);

            if (at >= bytes.size())
                return i;

            const auto next = static_cast<unsigned char> (bytes[at]);
            const auto lowest = k == 1 ? lead->secondLowest : static_cast<unsigned char> (0x80);
            const auto highest = k == 1 ? lead->secondHighest : static_cast<unsigned char> (0xBF);

            if (next < lowest || next > highest)
                return i;
        }

        i += static_cast<std::size_t> (lead->continuationBytes) + 1;
    }

    return std::nullopt;
}

std::string withInvalidUtf8Replaced (std::string_view bytes)
{
    constexpr std::string_view replacementCharacter { "\xEF\xBF\xBD" };
    std::string result;
    std::size_t done = 0;

    while (const auto invalid = findInvalidUtf8 (bytes.substr (done)))
    {
        const auto at = done + *invalid;

        if (result.empty())
            result.reserve (bytes.size() + 2);

        result.append (bytes.substr (done, at - done));
        result.append (replacementCharacter);
        done = at + maximalIllFormedSubpart (bytes, at);
    }

    if (done == 0)
        return std::string (bytes);

    result.append (bytes.substr (done));
    return result;
}

juce::String withInvalidUtf8Replaced (const juce::String& text)
{
    // Walked byte by byte, not by code point: juce::String::fromUTF8 keeps whatever bytes it is
    // given, and a code-point walk over a stray lead byte such as FF steps past the terminator.
    const auto* raw = text.toRawUTF8();
    const std::string_view bytes (raw, std::strlen (raw));

    if (! findInvalidUtf8 (bytes).has_value())
        return text;

    // A juce::String re-encodes a code point that is no character (a surrogate half, or one beyond
    // U+10FFFF) as a whole sequence of a lead byte and its continuation bytes: that is one U+FFFD,
    // as it was one character to the string. Any other ill-formed part is replaced as in the
    // bytes' version.
    const auto wholeSequenceLength = [&bytes] (std::size_t at) -> std::size_t
    {
        const auto lead = static_cast<unsigned char> (bytes[at]);
        const std::size_t length = lead >= 0xf0 && lead <= 0xf7 ? 4 : (lead >= 0xe0 && lead <= 0xef ? 3 : 0);

        if (length == 0 || at + length > bytes.size())
            return 0;

        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char> (bytes[at + k]) & 0xc0) != 0x80)
                return 0;

        return length;
    };

    constexpr std::string_view replacementCharacter { "\xEF\xBF\xBD" };
    std::string result;
    result.reserve (bytes.size() + 8);
    std::size_t done = 0;

    while (const auto invalid = findInvalidUtf8 (bytes.substr (done)))
    {
        const auto at = done + *invalid;
        result.append (bytes.substr (done, at - done));
        result.append (replacementCharacter);
        const auto whole = wholeSequenceLength (at);
        done = at + (whole > 0 ? whole : maximalIllFormedSubpart (bytes, at));
    }

    result.append (bytes.substr (done));
    return juce::String::fromUTF8 (result.data(), static_cast<int> (result.size()));
}

std::string_view withoutUtf8ByteOrderMark (std::string_view bytes)
{
    constexpr std::string_view byteOrderMark { "\xEF\xBB\xBF" };

    if (bytes.substr (0, byteOrderMark.size()) == byteOrderMark)
        bytes.remove_prefix (byteOrderMark.size());

    return bytes;
}

bool looksLikeUtf16 (std::string_view bytes)
{
    if (bytes.substr (0, 2) == "\xff\xfe" || bytes.substr (0, 2) == "\xfe\xff")
        return true;

    // A few characters suffice: UTF-8 text of this program never holds a zero byte.
    const auto pairs = std::min<std::size_t> (bytes.size() / 2, 4);

    if (pairs == 0)
        return false;

    const auto isAscii = [] (char c) { return c != 0 && static_cast<unsigned char> (c) < 0x80; };
    auto littleEndian = true;
    auto bigEndian = true;

    for (std::size_t pair = 0; pair < pairs; ++pair)
    {
        const auto first = bytes[2 * pair];
        const auto second = bytes[2 * pair + 1];
        littleEndian = littleEndian && isAscii (first) && second == 0;
        bigEndian = bigEndian && first == 0 && isAscii (second);
    }

    return littleEndian || bigEndian;
}

} // namespace quorvel
