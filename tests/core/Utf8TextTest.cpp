#include "core/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel
{

TEST (Utf8TextTest, FindsTheFirstByteThatIsNotPartOfAWellFormedCharacter)
{
    using namespace std::string_literals;
    constexpr auto valid = std::string::npos;

    struct Case { std::string bytes; std::size_t invalidAt; };
    const Case cases[] = {
        { "", valid },
        { "plain ASCII\n\t", valid },
        { "a\0b"s, valid },                                   // a NUL byte is a character
        { "D\xc3\xa9j\xc3\xa0 Vu Caf\xc3\xa9", valid },
        { "\xc2\x80 \xdf\xbf", valid },                        // U+0080 and U+07FF
        { "\xe0\xa0\x80 \xed\x9f\xbf \xee\x80\x80 \xef\xbf\xbf", valid }, // U+0800, U+D7FF, U+E000, U+FFFF
        { "\xf0\x90\x80\x80 \xf4\x8f\xbf\xbf", valid },        // U+10000 and U+10FFFF
        { "abc\xff", 3 },
        { "\xfe\xff", 0 },                                     // a UTF-16 byte-order mark
        { "\xc3\xa9\x80", 2 },                                 // a lone continuation byte
        { "\xbf", 0 },
        { "a\xc0\xaf", 1 },                                    // overlong forms
        { "a\xc1\xbf", 1 },
        { "a\xe0\x9f\xbf", 1 },
        { "a\xf0\x8f\xbf\xbf", 1 },
        { "a\xed\xa0\x80", 1 },                                // surrogates
        { "a\xed\xbf\xbf", 1 },
        { "a\xf4\x90\x80\x80", 1 },                            // above U+10FFFF
        { "a\xf5\x80\x80\x80", 1 },
        { "ab\xc3", 2 },                                       // cut short by the end
        { "ab\xe2\x82", 2 },
        { "ab\xf0\x9f\x8e", 2 },
        { "\xc3" "A", 0 },                                     // cut short by an ASCII byte
        { "\xe2\x82\xc3\xa9", 0 },                             // cut short by the next lead byte
    };

    for (const auto& c : cases)
    {
        const auto found = findInvalidUtf8 (c.bytes);
        EXPECT_EQ (found.value_or (valid), c.invalidAt) << ::testing::PrintToString (c.bytes);
    }
}

TEST (Utf8TextTest, EachMaximalIllFormedSubpartBecomesOneReplacementCharacter)
{
    using namespace std::string_literals;
    const std::string r = "\xef\xbf\xbd";

    struct Case { std::string bytes; std::string expected; };
    const Case cases[] = {
        { "", "" },
        { "caf\xc3\xa9 \xf0\x9f\x8e\xbb", "caf\xc3\xa9 \xf0\x9f\x8e\xbb" },  // well formed: unchanged
        { "a\0b"s, "a\0b"s },
        { "a\xed\xa0\xbd" "b", "a" + r + r + r + "b" },              // a high surrogate half as UTF-8
        { "\xed\xa0\xbc\xed\xbe\xbb", r + r + r + r + r + r },        // both halves, encoded apart
        { "x\xff\xfe", "x" + r + r },
        { "ab\xf0\x9f\x8e", "ab" + r },                            // cut short by the end: one
        { "\xe2\x82" "A", r + "A" },                                // cut short by ASCII: one
        { "\xe2\x82\xc3\xa9", r + "\xc3\xa9" },                     // cut short by the next lead
        { "\xc0\xaf", r + r },                                      // overlong: no valid lead
        { "\xf4\x90\x80\x80", r + r + r + r },                        // above U+10FFFF
        { "\x80\x80z", r + r + "z" },
    };

    for (const auto& c : cases)
    {
        const auto replaced = withInvalidUtf8Replaced (std::string_view { c.bytes });
        EXPECT_EQ (replaced, c.expected) << ::testing::PrintToString (c.bytes);
        EXPECT_FALSE (findInvalidUtf8 (replaced).has_value());
    }
}

TEST (Utf8TextTest, AStringHoldingASurrogateCodePointGetsAReplacementCharacter)
{
    const juce::juce_wchar halves[] = { 'v', 0xd83c, 0xdfbb, 'x', 0xd83d, 0 };
    const auto broken = juce::String (juce::CharPointer_UTF32 (halves));
    const juce::juce_wchar mended[] = { 'v', 0xfffd, 0xfffd, 'x', 0xfffd, 0 };

    EXPECT_EQ (withInvalidUtf8Replaced (broken), juce::String (juce::CharPointer_UTF32 (mended)));

    const auto whole = juce::String::fromUTF8 ("violin \xf0\x9f\x8e\xbb");
    EXPECT_EQ (withInvalidUtf8Replaced (whole), whole);

    // juce::String::fromUTF8 keeps stray bytes as they are; a lead byte at the very end that
    // promises more bytes must not take the walk past the end.
    for (const std::string bytes : { "k\xff\xd7", "a\xf0", "\xed\xa0", "x\xc3" })
    {
        const auto stray = juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
        const auto repaired = withInvalidUtf8Replaced (stray);
        EXPECT_EQ (repaired.toStdString(), withInvalidUtf8Replaced (std::string_view (bytes))) << ::testing::PrintToString (bytes);
    }
}

TEST (Utf8TextTest, OnlyOneLeadingByteOrderMarkIsDropped)
{
    struct Case { std::string bytes; std::string expected; };
    const Case cases[] = {
        { "\xef\xbb\xbf{}", "{}" },
        { "\xef\xbb\xbf", "" },
        { "\xef\xbb\xbf\xef\xbb\xbf{}", "\xef\xbb\xbf{}" },
        { "{}\xef\xbb\xbf", "{}\xef\xbb\xbf" },
        { "\xef\xbb{}", "\xef\xbb{}" },
        { "", "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (std::string (withoutUtf8ByteOrderMark (c.bytes)), c.expected) << ::testing::PrintToString (c.bytes);
}

} // namespace quorvel
