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
    EXPECT_TRUE (JsonReader::parse (juce::String ("['" + brackets + "\"']")).isArray());
    // A double quote inside a single-quoted string does not hide the nesting after it.
    EXPECT_TRUE (JsonReader::parse (juce::String ("['\"', " + nested (100) + "]")).isVoid());
}

TEST (JsonReader, RefusesNumbersJuceCannotReadSafely)
{
    struct Case
    {
        const char* text;
        bool accepted;
    };

    const Case cases[] = {
        { "[-", false },
        { "[1, -  ", false },
        { "[- 5]", true },
        { "[123456789012345678]", true },
        { "[1234567890123456789]", false },
        { "[-99999999999999999999]", false },
        { "[0.12345678901234567890123456789]", true },
        { "[1.5e123456789]", true },
        { "[1.5e-1234567890]", false },
        { "[1E+12345678901]", false },
        { "[\"1234567890123456789012345\"]", true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (JsonReader::isSafeToParse (c.text), c.accepted) << c.text;
}

} // namespace quorvel
