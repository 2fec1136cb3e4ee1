/*
 * Decides how much of a stored text a field shows and what goes back to the document. The
 * constructor measures a prefix; if that reaches the end, the text counts as whole, otherwise an
 * ellipsis is added and the characters are counted for the message. The same verdict later tells
 * storedTextFor whether an edit may replace the stored bytes.
 */
#include "ui/BoundedText.h"

#include <algorithm>

namespace quorvel
{

namespace
{
    struct Prefix
    {
        std::size_t bytes = 0;
        int chars = 0;
        bool reachedEnd = false;
    };

    // The first `maxChars` code points of `text`, never splitting one; it stops before a NUL too.
    Prefix prefixOf (const std::string& text, int maxChars)
    {
        juce::CharPointer_UTF8 p (text.c_str());
        const auto* const end = text.c_str() + text.size();
        Prefix prefix;

        while (prefix.chars < maxChars && p.getAddress() < end && *p.getAddress() != 0)
        {
            p.operator++();
            ++prefix.chars;
        }

        // A multi-byte character cut off at the end of the text may carry the pointer past it, so
        // the length is held to the text's size.
        prefix.bytes = static_cast<std::size_t> (std::min<const char*> (p.getAddress(), end) - text.c_str());
        prefix.reachedEnd = prefix.bytes == text.size();
        return prefix;
    }

    // Counts every byte that does not continue a character, going on from the prefix's count: the
    // two bytes C3 A9 add one.
    int countChars (const std::string& text, std::size_t fromByte, int counted)
    {
        for (auto i = fromByte; i < text.size(); ++i)
            if ((static_cast<unsigned char> (text[i]) & 0xc0) != 0x80)
                ++counted;

        return counted;
    }
} // namespace

BoundedText::BoundedText (const std::string& storedUtf8, int maxChars)
    : stored (storedUtf8)
{
    const auto prefix = prefixOf (stored, std::max (0, maxChars));
    shown = juce::String::fromUTF8 (stored.data(), static_cast<int> (prefix.bytes));
    whole = prefix.reachedEnd;
    shownChars = prefix.chars;

    if (! whole)
    {
        shown << juce::String::charToString (0x2026);
        storedChars = countChars (stored, prefix.bytes, prefix.chars);
    }
}

std::string BoundedText::storedTextFor (const juce::String& shownNow) const
{
    if (! whole || shownNow == shown)
        return stored;

    return shownNow.toStdString();
}

juce::String BoundedText::describePartShown() const
{
    if (whole)
        return {};

    return "Only the first " + groupedDigits (shownChars) + " of " + groupedDigits (storedChars)
           + " characters are shown. The text is too long to edit here.";
}

juce::String groupedDigits (int value)
{
    auto digits = juce::String (value);

    // Works from the right, so earlier positions stay valid: 1234567 becomes 1234,567 and then
    // 1,234,567. With three digits or fewer the loop does not run.
    for (auto i = digits.length() - 3; i > 0; i -= 3)
        digits = digits.substring (0, i) + "," + digits.substring (i);

    return digits;
}

juce::String drawnPart (const juce::String& text)
{
    return text.length() > maxDrawnChars ? text.substring (0, maxDrawnChars) : text;
}

} // namespace quorvel
