#include "ui/BoundedText.h"

#include "ui/LongTextShapes.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel
{

namespace
{
    constexpr BoundedText::Limits limits { 4096, 256, 24 };

    int longestRun (const juce::String& text)
    {
        int run = 0, longest = 0;

        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        {
            run = juce::CharacterFunctions::isWhitespace (*p) ? 0 : run + 1;
            longest = std::max (longest, run);
        }

        return longest;
    }

    std::vector<testing::LongTextShape> shapes()
    {
        return { { "empty", "" },
                 { "a few words", "strings only\n  then brass" },
                 { "10,000 characters of short words", testing::repeatedText ("notes ", 10000) },
                 { "1 MB of short words", testing::repeatedText ("notes ", 1 << 20) },
                 { "one word of 300 characters", testing::repeatedText ("x", 300) },
                 { "one word of 100,000 characters", testing::repeatedText ("x", 100000) },
                 { "one word of 1 MB", testing::repeatedText ("x", 1 << 20) },
                 { "1 MB of short lines", testing::repeatedText ("a line\n", 1 << 20) },
                 { "1 MB of CRLF lines", testing::repeatedText ("a line\r\n", 1 << 20) },
                 { "two-byte characters", testing::repeatedText ("\xc3\xa9", 20000) },
                 { "four-byte characters in a long word", testing::repeatedText ("\xf0\x9f\x8e\xb5", 40000) } };
    }
} // namespace

TEST (BoundedText, EveryShapeIsShownBoundedAndComesBackWhole)
{
    for (const auto& shape : shapes())
    {
        const BoundedText bounded (shape.text, limits);
        const auto& shown = bounded.getShownText();

        // Every piece of 24 characters may get one break.
        EXPECT_LE (shown.length(), limits.windowChars + limits.windowChars / limits.pieceChars) << shape.name;
        EXPECT_LE (longestRun (shown), limits.longRunChars) << shape.name;
        EXPECT_EQ (bounded.storedTextFor (shown), shape.text) << shape.name;

        const auto whole = juce::String::fromUTF8 (shape.text.data(), static_cast<int> (shape.text.size()));
        EXPECT_EQ (bounded.showsWholeText(), shown == whole) << shape.name;
    }
}

TEST (BoundedText, EditsOfTheShownPartLandInTheWholeText)
{
    for (const auto& shape : shapes())
    {
        const BoundedText bounded (shape.text, limits);
        const auto& shown = bounded.getShownText();

        EXPECT_EQ (bounded.storedTextFor ("Cue 1M1: " + shown), "Cue 1M1: " + shape.text) << shape.name;

        if (shown.isNotEmpty())
        {
            EXPECT_EQ (bounded.storedTextFor (shown.substring (1)),
                       shape.text.substr (juce::String::charToString (shown[0]).getNumBytesAsUTF8()))
                << shape.name;
        }

        // Emptying the field empties what it showed; the part never shown stays. (No shape holds
        // the break characters, so removing them gives back the shown part of the text.)
        const auto shownPart = shown.removeCharacters ("\v\f");
        EXPECT_EQ (bounded.storedTextFor ({}), shape.text.substr (shownPart.getNumBytesAsUTF8())) << shape.name;
    }
}

TEST (BoundedText, ShortWordsAreShownAsTheyAre)
{
    const auto text = "A theme of " + testing::repeatedText ("y", 256) + " bars";
    const BoundedText bounded (text, limits);

    EXPECT_TRUE (bounded.showsWholeText());
    EXPECT_EQ (bounded.getShownText(), juce::String (text));
}

TEST (BoundedText, BreaksUseACharacterTheShownPartDoesNotHold)
{
    struct Case
    {
        const char* name;
        std::string text;
        juce::juce_wchar breakCharacter; // 0: none free, so only a piece as long as a run is shown
        std::size_t shownBytes;
    };

    const Case cases[] = { { "plain", testing::repeatedText ("x", 1000), '\v', 1000 },
                           { "holds a vertical tab", "\v" + testing::repeatedText ("x", 1000), '\f', 1001 },
                           { "holds a form feed", "\f" + testing::repeatedText ("x", 1000), '\v', 1001 },
                           { "holds both", "\v\f" + testing::repeatedText ("x", 1000), 0, 256 } };

    for (const auto& c : cases)
    {
        const BoundedText bounded (c.text, limits);
        const auto shown = bounded.getShownText();
        const auto shownPart = c.text.substr (0, c.shownBytes);

        const auto withoutBreaks = c.breakCharacter != 0
                                       ? shown.removeCharacters (juce::String::charToString (c.breakCharacter))
                                       : shown;
        EXPECT_EQ (withoutBreaks, juce::String (shownPart)) << c.name;

        EXPECT_EQ (bounded.storedTextFor (shown), c.text) << c.name;
        EXPECT_EQ (bounded.storedTextFor (shown + "!"), shownPart + "!" + c.text.substr (c.shownBytes)) << c.name;
    }
}

TEST (BoundedText, ANulEndsTheShownPartAndTheRestStaysWhole)
{
    std::string text = "before";
    text += '\0';
    text += "after";
    const BoundedText bounded (text, limits);

    EXPECT_EQ (bounded.getShownText(), "before");
    EXPECT_EQ (bounded.storedTextFor ("before"), text);
    EXPECT_EQ (bounded.storedTextFor ("edited"), std::string ("edited") + '\0' + "after");
}

TEST (BoundedText, WithoutBreakLimitsLongWordsStayWhole)
{
    const auto text = testing::repeatedText ("x", 3000);
    const BoundedText bounded (text, { 4096, 0, 1 });

    EXPECT_TRUE (bounded.showsWholeText());
    EXPECT_EQ (bounded.getShownText().length(), 3000);
}

} // namespace quorvel
