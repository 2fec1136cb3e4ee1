#include "ui/BoundedText.h"

#include <algorithm>

namespace quorvel
{

namespace
{
    // JUCE splits words only at white space; these two are white space in every locale, are not
    // line breaks to it, draw nothing, and nobody types them.
    constexpr juce::juce_wchar breakCandidates[] = { '\v', '\f' };

    // Bytes of the first `maxChars` code points of `text`, never splitting one. It stops before a
    // NUL too, which a juce::String cannot hold: the rest of the text then stays aside whole.
    std::size_t prefixBytes (const std::string& text, int maxChars)
    {
        juce::CharPointer_UTF8 p (text.c_str());
        const auto* const end = text.c_str() + text.size();
        int chars = 0;

        while (chars < maxChars && p.getAddress() < end && *p.getAddress() != 0)
        {
            p.operator++();
            ++chars;
        }

        return static_cast<std::size_t> (std::min<const char*> (p.getAddress(), end) - text.c_str());
    }

    bool hasLongRun (const juce::String& text, int longRunChars)
    {
        int run = 0;

        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        {
            run = juce::CharacterFunctions::isWhitespace (*p) ? 0 : run + 1;

            if (run > longRunChars)
                return true;
        }

        return false;
    }

    // Short runs stay as they are, so ordinary words wrap exactly as before.
    juce::String withBreaks (const juce::String& text, BoundedText::Limits limits, juce::juce_wchar breakCharacter)
    {
        juce::MemoryOutputStream out (text.getNumBytesAsUTF8() + 64);
        auto p = text.getCharPointer();

        while (! p.isEmpty())
        {
            const auto runStart = p;
            int runLength = 0;

            while (! p.isEmpty() && ! juce::CharacterFunctions::isWhitespace (*p))
            {
                ++p;
                ++runLength;
            }

            if (runLength > limits.longRunChars)
            {
                auto q = runStart;

                for (int i = 0; i < runLength; ++i)
                {
                    if (i > 0 && i % limits.pieceChars == 0)
                        out.appendUTF8Char (breakCharacter);

                    out.appendUTF8Char (q.getAndAdvance());
                }
            }
            else
            {
                out.write (runStart.getAddress(), static_cast<std::size_t> (p.getAddress() - runStart.getAddress()));
            }

            const auto spaceStart = p;

            while (! p.isEmpty() && juce::CharacterFunctions::isWhitespace (*p))
                ++p;

            out.write (spaceStart.getAddress(), static_cast<std::size_t> (p.getAddress() - spaceStart.getAddress()));
        }

        return out.toUTF8();
    }
} // namespace

BoundedText::BoundedText (const std::string& storedUtf8, Limits limits)
    : stored (storedUtf8)
{
    const auto windowBytes = prefixBytes (stored, std::max (0, limits.windowChars));
    const auto window = juce::String::fromUTF8 (stored.data(), static_cast<int> (windowBytes));
    hiddenTail = stored.substr (windowBytes);
    shown = window;

    if (limits.longRunChars <= 0 || limits.pieceChars <= 0 || ! hasLongRun (window, limits.longRunChars))
        return;

    for (const auto candidate : breakCandidates)
    {
        if (! window.containsChar (candidate))
        {
            breakCharacter = candidate;
            shown = withBreaks (window, limits, candidate);
            return;
        }
    }

    // A window that holds every candidate already cannot be given breaks that come off again
    // exactly; a short piece of it stays cheap without them.
    const auto shortBytes = prefixBytes (stored, std::min (limits.windowChars, limits.longRunChars));
    shown = juce::String::fromUTF8 (stored.data(), static_cast<int> (shortBytes));
    hiddenTail = stored.substr (shortBytes);
}

std::string BoundedText::storedTextFor (const juce::String& shownNow) const
{
    if (shownNow == shown)
        return stored;

    auto edited = breakCharacter != 0 ? shownNow.removeCharacters (juce::String::charToString (breakCharacter))
                                      : shownNow;
    return edited.toStdString() + hiddenTail;
}

juce::String drawnPart (const juce::String& text)
{
    return text.length() > maxDrawnChars ? text.substring (0, maxDrawnChars) : text;
}

} // namespace quorvel
