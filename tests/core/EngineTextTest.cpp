/*
 * Checks the engine's helpers that turn numbers into text and doubles into ints, and those that
 * convert between beats and seconds. Tables hold the awkward values, such as halves, NaN and
 * values beyond an int, while a seeded random run compares the decimal text with JUCE's own. The
 * tests share no state and can run in any order.
 */
#include "core/EngineText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvel
{

TEST (EngineText, WithDecimals)
{
    struct Case { double value; int decimals; const char* expected; };
    const Case cases[] = {
        { 120.0, 3, "120.000" },
        { 20.0, 2, "20.00" },
        { -0.0004, 3, "-0.000" },   // a negative that rounds to zero keeps its sign
        { 0.0, 3, "0.000" },
        { 2.675, 2, "2.67" },       // rounded from the double's exact value, 2.67499999...
        { 0.0005, 3, "0.001" },
        { 1234567.0, 3, "1234567.000" },   // no digit grouping
        { -5.714285714, 3, "-5.714" },
        { 192.0, 4, "192.0000" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (engine::withDecimals (c.value, c.decimals), juce::String (c.expected)) << c.value;
}

// Same text as JUCE's own fixed-point conversion wherever that one fits its buffer.
TEST (EngineText, WithDecimalsMatchesJuceForOrdinaryValues)
{
    juce::Random random (42);

    for (int i = 0; i < 20000; ++i)
    {
        // The power of ten runs from -3 to 8, so values stay below 50 million in size, with 2 to 4
        // decimals asked for.
        const auto value = (random.nextDouble() - 0.5) * std::pow (10.0, random.nextInt (12) - 3);
        const auto decimals = 2 + random.nextInt (3);
        ASSERT_EQ (engine::withDecimals (value, decimals), juce::String (value, decimals)) << value;
    }
}

TEST (EngineText, WithDecimalsNeverTruncatesHugeValues)
{
    const auto text = engine::withDecimals (1.0e300, 3);
    // 1.0e300 has 301 digits before the point; the point and three decimals add 4.
    EXPECT_EQ (text.length(), 301 + 4);
    EXPECT_TRUE (text.startsWith ("10000000000000000525047602552044202487"));
    EXPECT_TRUE (text.endsWith (".000"));
    EXPECT_EQ (engine::withDecimals (std::numeric_limits<double>::max(), 3).length(), 309 + 4);
}

TEST (EngineText, SaturatingRounding)
{
    struct Case { double value; int rounded; int floored; };
    // Halves round to the even neighbour, so 120.5 gives 120 and 121.5 gives 122. The value just
    // below 0.5 must give 0, though adding 0.5 and flooring would give 1. Values beyond an int
    // stop at its limits, and NaN gives 0.
    const Case cases[] = {
        { 120.5, 120, 120 },
        { 121.5, 122, 121 },
        { -2.5, -2, -3 },
        { 0.49999999999999994, 0, 0 },
        { 1.0e12, std::numeric_limits<int>::max(), std::numeric_limits<int>::max() },
        { -1.0e12, std::numeric_limits<int>::min(), std::numeric_limits<int>::min() },
        { HUGE_VAL, std::numeric_limits<int>::max(), std::numeric_limits<int>::max() },
        { std::nan (""), 0, 0 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (engine::roundToIntSaturating (c.value), c.rounded) << c.value;
        EXPECT_EQ (engine::floorToIntSaturating (c.value), c.floored) << c.value;

        // JUCE's rounding is compared only well inside the range of an int; NaN fails this test
        // too and is left out.
        if (std::abs (c.value) < 1.0e9)
        {
            EXPECT_EQ (engine::roundToIntSaturating (c.value), juce::roundToInt (c.value)) << c.value;
        }
    }
}

TEST (EngineText, BeatsAndSeconds)
{
    EXPECT_DOUBLE_EQ (engine::secondsToBeats (10.0, 120.0), 20.0);
    EXPECT_DOUBLE_EQ (engine::beatsToSeconds (20.0, 120.0), 10.0);
    // A tempo of zero gives 0 instead of a division by zero, while a negative tempo is used as it
    // is.
    EXPECT_EQ (engine::beatsToSeconds (20.0, 0.0), 0.0);
    EXPECT_DOUBLE_EQ (engine::beatsToSeconds (20.0, -120.0), -10.0);
    EXPECT_EQ (engine::formatSeconds (-2.0, 3), "-2.000 s");
}

TEST (EngineText, MeterTextWritesBothPartsAsGiven)
{
    EXPECT_EQ (engine::meterText (7, 8), "7/8");
    EXPECT_EQ (engine::meterText (12, 16), "12/16");
    // The engine writes a meter as it was typed; readers that want a real one check it first.
    EXPECT_EQ (engine::meterText (-3, 0), "-3/0");
}

} // namespace quorvel
