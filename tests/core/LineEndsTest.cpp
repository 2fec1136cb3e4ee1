/*
 * Runs a table of byte strings through withCrLfLineEnds and compares each result with the text
 * expected. Every result then goes through the function a second time, which must change nothing.
 */
#include "core/LineEnds.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel
{

TEST (LineEndsTest, EveryBareLineFeedGetsACarriageReturnAndNothingElseChanges)
{
    using namespace std::string_literals;

    struct Case { std::string text; std::string expected; };
    const Case cases[] = { { "", "" },
                           { "no line end", "no line end" },
                           { "\n", "\r\n" },
                           { "a\nb\n", "a\r\nb\r\n" },
                           { "a\r\nb", "a\r\nb" },           // already CR LF
                           { "a\rb", "a\rb" },               // a lone CR is not a line feed
                           { "a\r\r\nb", "a\r\r\nb" },       // the LF follows a CR already
                           { "\n\n", "\r\n\r\n" },
                           { "\n\r\n\n", "\r\n\r\n\r\n" },
                           { "caf\xc3\xa9\n\xe2\x99\xa9", "caf\xc3\xa9\r\n\xe2\x99\xa9" },
                           { "a\0\nb"s, "a\0\r\nb"s } };     // bytes, not C strings

    for (const auto& c : cases)
    {
        const auto converted = withCrLfLineEnds (c.text);
        EXPECT_EQ (converted, c.expected) << ::testing::PrintToString (c.text);
        // A converted text has a CR before each LF, so a second pass finds no bare one: "a\nb\n"
        // becomes "a\r\nb\r\n" and stays that way.
        EXPECT_EQ (withCrLfLineEnds (converted), converted) << "converting twice: " << ::testing::PrintToString (c.text);
    }
}

} // namespace quorvel
