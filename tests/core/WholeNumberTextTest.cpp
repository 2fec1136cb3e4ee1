/*
 * Runs tables of text through two integer readers and compares the results with hand-worked
 * numbers. readWholeNumber takes the number at the start of a text and returns it with two flags,
 * one for having met digits and one for a value held at an int limit. readAllDigitsAsNumber joins
 * the digits found anywhere in a text and returns a bare 64-bit value.
 */
#include "core/WholeNumberText.h"

#include <gtest/gtest.h>

#include <limits>

namespace quorvel
{

TEST (WholeNumberTextTest, LeadingNumberIsHeldAtIntLimitsInsteadOfWrapping)
{
    constexpr auto intMax = std::numeric_limits<int>::max();
    constexpr auto intMin = std::numeric_limits<int>::min();

    struct Case { const char* text; int value; bool hasDigits; bool outOfRange; };
    // 2147483647 and 2147483648 both read as intMax, so outOfRange alone tells an exact maximum
    // from a held one. Likewise hasDigits separates "-0" from "abc".
    const Case cases[] = {
        { "2147483647", intMax, true, false },
        { "2147483648", intMax, true, true },
        { "3000000000", intMax, true, true },   // getIntValue reads a negative number
        { "99999999999", intMax, true, true },  // getIntValue reads 1215752191
        { "12345678901234567890", intMax, true, true },
        { "-2147483648", intMin, true, false },
        { "-2147483649", intMin, true, true },
        { "-12345678901234567890", intMin, true, true },
        { "+42", 42, true, false },
        { "-0", 0, true, false },
        { "-7", -7, true, false },
        { "007", 7, true, false },
        { "3x", 3, true, false },
        { "99999999999abc", intMax, true, true },
        { " \t 12 34", 12, true, false },
        { "", 0, false, false },
        { "abc", 0, false, false },
        { "+", 0, false, false },
        { "- 5", 0, false, false },
        { "x12", 0, false, false },
        { "\xd9\xa3", 0, false, false },        // an Arabic-Indic three is not a decimal digit here
    };

    for (const auto& c : cases)
    {
        const auto reading = readWholeNumber (juce::String::fromUTF8 (c.text));
        EXPECT_EQ (reading.value, c.value) << c.text;
        EXPECT_EQ (reading.hasDigits, c.hasDigits) << c.text;
        EXPECT_EQ (reading.outOfRange, c.outOfRange) << c.text;
    }
}

TEST (WholeNumberTextTest, DigitRunOfAnyLengthStopsAtTheLimit)
{
    const auto reading = readWholeNumber (juce::String::repeatedString ("9", 400));
    EXPECT_EQ (reading.value, std::numeric_limits<int>::max());
    EXPECT_TRUE (reading.outOfRange);

    // Leading zeros must not count towards the limit: 401 digits still read as 5, so judging the
    // range by text length would fail here.
    const auto zeros = readWholeNumber (juce::String::repeatedString ("0", 400) + "5");
    EXPECT_EQ (zeros.value, 5);
    EXPECT_FALSE (zeros.outOfRange);
}

TEST (WholeNumberTextTest, AllDigitsReadAsOneNumberHeldAtTheInt64Maximum)
{
    constexpr auto int64Max = std::numeric_limits<std::int64_t>::max();

    struct Case { const char* text; std::int64_t value; };
    // The minus sign is dropped like other non-digits, so "-12" gives 12, and the 3, 4 and 1 of
    // "R3-4.1" join to 341.
    const Case cases[] = {
        { "", 0 },
        { "1M3", 13 },
        { "R3-4.1", 341 },
        { "-12", 12 },
        { "9223372036854775807", int64Max },
        { "9223372036854775808", int64Max },
        { "99999999999999999999999", int64Max },
    };

    for (const auto& c : cases)
        EXPECT_EQ (readAllDigitsAsNumber (c.text), c.value) << c.text;
}

} // namespace quorvel
