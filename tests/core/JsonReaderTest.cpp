#include <gtest/gtest.h>

#include "core/JsonReader.h"

namespace quorvel
{
namespace
{
std::string nested (int depth, const std::string& inner = "1")
{
    return std::string ((size_t) depth, '[') + inner + std::string ((size_t) depth, ']');
}

const std::string notParsed = "JSON could not be parsed.";
} // namespace

TEST (JsonReader, ParsesOrdinaryDocuments)
{
    const auto value = JsonReader::parse ("{\"a\": [1, -2.5e-3, \"x\"], \"b\": {\"c\": null}}");
    ASSERT_TRUE (value.isObject());
    EXPECT_EQ (static_cast<int> (value["a"][0]), 1);
    EXPECT_DOUBLE_EQ (static_cast<double> (value["a"][1]), -2.5e-3);
    EXPECT_TRUE (JsonReader::parse ("not json").isVoid());
    EXPECT_TRUE (JsonReader::parse ("").isVoid());
}

TEST (JsonReader, RefusesNestingBeyondTheLimitWithoutRecursing)
{
    EXPECT_TRUE (JsonReader::parse (nested (JsonReader::maxNestingDepth)).isArray());
    EXPECT_TRUE (JsonReader::parse (nested (JsonReader::maxNestingDepth + 1)).isVoid());
    // Deep enough to overflow the stack of an unguarded recursive parser.
    EXPECT_TRUE (JsonReader::parse (juce::String (std::string (1000000, '['))).isVoid());
    EXPECT_TRUE (JsonReader::parse (juce::String (nested (200000, "{\"a\": 1}"))).isVoid());
}

TEST (JsonReader, BracketsInsideStringsDoNotCount)
{
    const auto brackets = std::string (500, '[') + std::string (500, '{');
    EXPECT_TRUE (JsonReader::parse (juce::String ("[\"" + brackets + "\", \"\\\"" + brackets + "\"]")).isArray());
    EXPECT_TRUE (JsonReader::parse (juce::String ("{\"" + brackets + "\": \"" + brackets + "\"}")).isObject());
}

// Each text with the error it gives, empty when it is read. Offsets count bytes from the start of
// the text, a byte-order mark included.
TEST (JsonReader, AcceptsStandardJsonOnlyAndNamesWhereTheRestGoesWrong)
{
    struct Case
    {
        std::string text;
        std::string error;
    };

    const Case cases[] = {
        // More text after the document.
        { "{\"a\": 1} {\"b\": 2}", "More text follows the JSON document at offset 9." },
        { "[1]x", "More text follows the JSON document at offset 3." },
        { "{\"a\": 1}\n \t\r\n", "" },
        { "\xef\xbb\xbf{\"a\": 1} x", "More text follows the JSON document at offset 12." },
        { "\xef\xbb\xbf{\"a\": 1}", "" },

        // A key twice in one object, however it is written.
        { "{\"a\": 1, \"a\": 2}", "The key at offset 9 appears twice in the same JSON object." },
        { "{\"a\": 1, \"\\u0061\": 2}", "The key at offset 9 appears twice in the same JSON object." },
        { "{\"x\": {\"a\": 1, \"b\": [{\"a\": 2}], \"a\": 3}}", "The key at offset 32 appears twice in the same JSON object." },
        { "{\"a\": {\"a\": 1}, \"b\": [{\"a\": 1}, {\"a\": 2}]}", "" },
        { "{\"a\": 1, \"A\": 2, \"a \": 3}", "" },

        // Single quotes, for a value or a key.
        { "[\"x\", 'y']", "The text at offset 6 is in single quotes, which JSON does not allow." },
        { "{'a': 1}", "The text at offset 1 is in single quotes, which JSON does not allow." },
        { "[\"it's\"]", "" },

        // UTF-16 surrogate escapes must come in pairs.
        { "[\"\\ud800\"]", "The escape at offset 2 is half of a UTF-16 surrogate pair without the other half." },
        { "[\"ab\\udc00\"]", "The escape at offset 4 is half of a UTF-16 surrogate pair without the other half." },
        { "[\"\\ud800\\u0041\"]", "The escape at offset 2 is half of a UTF-16 surrogate pair without the other half." },
        { "[\"\\ud800\\ud800\"]", "The escape at offset 2 is half of a UTF-16 surrogate pair without the other half." },
        { "[\"\\udfbb\\ud83c\"]", "The escape at offset 2 is half of a UTF-16 surrogate pair without the other half." },
        { "[\"\\ud83c\\udfbb\"]", "" },

        // Numbers juce::JSON::parse cannot hold: it would overflow.
        { "[9223372036854775808]", "The number at offset 1 is out of range." },
        { "[1234567890123456789]", "The number at offset 1 is out of range." },
        { "{\"n\": -99999999999999999999}", "The number at offset 6 is out of range." },
        { "[12345678901234567890.5]", "The number at offset 1 is out of range." },
        { "[1.5e-1234567890]", "The number at offset 1 is out of range." },
        { "[1E+12345678901]", "The number at offset 1 is out of range." },
        { "[123456789012345678, -123456789012345678]", "" },
        { "[0.12345678901234567890123456789, 1.5e123456789, -0, 0.5E-3]", "" },
        { "[\"1234567890123456789012345\"]", "" },

        // Not JSON, or JSON JUCE cannot read: the plain message.
        { "", notParsed },
        { " \n\t ", notParsed },
        { "[-", notParsed },
        { "[1, -  ", notParsed },
        { "[- 5]", notParsed },
        { "[01]", notParsed },
        { "[1.]", notParsed },
        { "[.5]", notParsed },
        { "[+1]", notParsed },
        { "[1,]", notParsed },
        { "{\"a\" 1}", notParsed },
        { "{\"a\": 1,}", notParsed },
        { "[\"tab\there\"]", notParsed },
        { "[\"\\a\"]", notParsed },
        { "[\"\\u12g4\"]", notParsed },
        { "[tru]", notParsed },
        { "[\"open", notParsed },
        { "{\"a\": 1", notParsed },
        { "5", notParsed },         // JUCE takes only an object or an array at the top
        { "{\"\": 1}", notParsed }, // nor an empty key
        { "\xef\xbb\xbf", notParsed },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto read = JsonReader::read (juce::String::fromUTF8 (c.text.data(), (int) c.text.size()));
        EXPECT_EQ (read.error, c.error);
        EXPECT_EQ (read.value.isVoid(), ! c.error.empty());
    }
}

TEST (JsonReader, KeepsEveryKeyAndValueOfAnAcceptedDocument)
{
    const auto value = JsonReader::parse (
        juce::String::fromUTF8 ("\xef\xbb\xbf{\"a\": \"\\ud83c\\udfbb\", \"b\": [true, false, null, -0.5e1]}"));
    ASSERT_TRUE (value.isObject());
    EXPECT_EQ (value.getDynamicObject()->getProperties().size(), 2);
    EXPECT_EQ (value["b"].size(), 4);
    EXPECT_DOUBLE_EQ (static_cast<double> (value["b"][3]), -5.0);
}

} // namespace quorvel
