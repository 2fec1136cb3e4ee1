/*
 * Checks which texts BoundedText holds whole and which it shows in part, at a bound of 4,096
 * characters. One table of shapes, each with its expected verdict, drives the round trip through
 * shown and stored text; the other tests pin the wording for a part shown and the cap on drawn
 * text.
 */
#include "ui/BoundedText.h"

#include "ui/LongTextShapes.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel
{

namespace
{
    constexpr int maxChars = 4096;

    struct Shape
    {
        const char* name;
        std::string text;
        bool whole;
    };

    std::vector<Shape> shapes()
    {
        // The sizes given to repeatedText are bytes, while the bound counts characters: 2 * 4096
        // bytes of a two-byte character make 4096 characters and stay whole, 4 * 4097 bytes of a
        // four-byte one make 4097 and do not. The last text needs its explicit length of 7, since
        // a plain literal would end at the NUL.
        return { { "empty", "", true },
                 { "a few words", "strings only\n  then brass", true },
                 { "exactly the bound", testing::repeatedText ("x", maxChars), true },
                 { "one past the bound", testing::repeatedText ("x", maxChars + 1), false },
                 { "two-byte characters at the bound", testing::repeatedText ("\xc3\xa9", 2 * maxChars), true },
                 { "four-byte characters past the bound", testing::repeatedText ("\xf0\x9f\x8e\xb5", 4 * (maxChars + 1)), false },
                 { "1 MB of short words", testing::repeatedText ("notes ", 1 << 20), false },
                 { "a NUL in a short text", std::string ("cue\0one", 7), false } };
    }
} // namespace

// A field either holds the whole text and may edit it, or shows part of it and gives back the stored
// text whatever it holds: never an edited part with a hidden rest.
TEST (BoundedText, ATextIsHeldWholeOrNeverEdited)
{
    for (const auto& shape : shapes())
    {
        const BoundedText bounded (shape.text, maxChars);
        EXPECT_EQ (bounded.isWhole(), shape.whole) << shape.name;
        // Handing back the shown text untouched must not change the document, even when that text
        // is only a part with an ellipsis at its end.
        EXPECT_EQ (bounded.storedTextFor (bounded.getShownText()), shape.text) << shape.name;

        if (shape.whole)
        {
            EXPECT_EQ (bounded.getShownText().toStdString(), shape.text) << shape.name;
            EXPECT_EQ (bounded.storedTextFor ("Cue 1M1"), "Cue 1M1") << shape.name;
            // Clearing a whole text is a real edit and stores an empty text; clearing a part
            // shown, below, changes nothing.
            EXPECT_EQ (bounded.storedTextFor ({}), "") << shape.name;
            EXPECT_TRUE (bounded.describePartShown().isEmpty()) << shape.name;
        }
        else
        {
            // The one character over the bound is the ellipsis, U+2026, that marks the cut.
            EXPECT_LE (bounded.getShownText().length(), maxChars + 1) << shape.name;
            EXPECT_TRUE (bounded.getShownText().endsWith (juce::String::charToString (0x2026))) << shape.name;
            EXPECT_EQ (bounded.storedTextFor ("Cue 1M1"), shape.text) << shape.name;
            EXPECT_EQ (bounded.storedTextFor ({}), shape.text) << shape.name;
            EXPECT_FALSE (bounded.describePartShown().isEmpty()) << shape.name;
        }
    }
}

TEST (BoundedText, APartShownSaysHowMuchOfTheTextItIs)
{
    const BoundedText bounded (testing::repeatedText ("notes ", 1 << 20), maxChars);
    EXPECT_EQ (bounded.describePartShown(),
               "Only the first 4,096 of 1,048,576 characters are shown. The text is too long to edit here.");

    // Far below the bound, yet shown in part: what is shown stops before the NUL, so 3 of the 7
    // characters.
    const BoundedText withNul (std::string ("cue\0one", 7), maxChars);
    EXPECT_EQ (withNul.describePartShown(), "Only the first 3 of 7 characters are shown. The text is too long to edit here.");
}

TEST (BoundedText, DrawnPartsAreBounded)
{
    EXPECT_EQ (drawnPart ("Opening"), "Opening");
    EXPECT_EQ (drawnPart (juce::String::repeatedString ("x", 100000)).length(), maxDrawnChars);
}

} // namespace quorvel
