/*
 * Checks the calculations behind a segment: quarter notes from length and tempo, tempo from bars
 * and length, and length from bars and tempo. Each test fills a SegmentData, passes it to a
 * CalculationEngine and compares the headline and detail lines as exact text, so number formats
 * and rounding are pinned as well as values. Musical mode is tested as a rewrite of the finished
 * text into bars and quarter notes, both through calculate and by calling applyMusicalMode on a
 * hand-made result. The last tests use extreme numbers that must still give a result.
 */
#include "core/CalculationEngine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvel
{
namespace
{
    SegmentData segment (CalcMode mode, bool musical = false)
    {
        SegmentData s;
        s.mode = mode;
        s.isMusicalMode = musical;
        return s;
    }

    // Compares the two fields a plain mode fills and also requires the recommendation fields to be
    // empty, so a card or strategy that leaks into a plain result makes the caller fail.
    void expectPlain (const CalculationResult& result, const char* headline, std::initializer_list<const char*> lines)
    {
        EXPECT_EQ (result.headline, juce::String (headline));
        EXPECT_EQ (result.lines, juce::StringArray (lines));
        EXPECT_FALSE (result.recommendationView);
        EXPECT_TRUE (result.heading.isEmpty());
        EXPECT_TRUE (result.contextLine.isEmpty());
        EXPECT_TRUE (result.sections.empty());
        EXPECT_TRUE (result.strategies.empty());
        EXPECT_TRUE (result.perfectFitOptions.empty());
    }
} // namespace

TEST (CalculationEngine, QuarterNotesPerBar)
{
    struct Case { int num, den; double expected; };
    // The value is num * 4 / den: 6/8 gives 3 and 7/16 gives 1.75. Zero or negative parts give
    // 4.0; the signs in -3/-8 must not cancel out to 1.5.
    const Case cases[] = { { 4, 4, 4.0 }, { 3, 4, 3.0 }, { 6, 8, 3.0 }, { 7, 16, 1.75 }, { 0, 0, 4.0 },
                           { -3, -8, 4.0 }, { 5, 2, 10.0 } };

    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (getQuarterNotesPerBar (c.num, c.den), c.expected) << c.num << "/" << c.den;
}

TEST (CalculationEngine, DefaultSegmentInEachPlainModeWithoutMusicalMode)
{
    const CalculationEngine engine;

    // The defaults are 10 s, 120 BPM, 8 bars, 4/4 and 24 fps. The modes give 10 * 120 / 60 = 20
    // quarter notes, 32 * 60 / 10 = 192 BPM and 32 * 60 / 120 = 16 s.
    expectPlain (engine.calculate (segment (CalcMode::barsBeats)), "20.00 Quarter Notes",
                 { "Total Quarter Notes: 20.00", "Duration: 10.000 s", "Time Signature: 4/4" });
    expectPlain (engine.calculate (segment (CalcMode::tempo)), "192.000 BPM",
                 { "Exact BPM: 192.0000", "Rounded: 192 BPM", "Total Quarter Notes: 32.00" });
    expectPlain (engine.calculate (segment (CalcMode::duration)), "00:00:16:00",
                 { "Seconds: 16.000 s", "Total Quarter Notes: 32.00", "At 24 FPS" });
}

TEST (CalculationEngine, MusicalModeRewritesOnlyBarsBeats)
{
    const CalculationEngine engine;

    auto s = segment (CalcMode::barsBeats, true);
    // 132 BPM over 10 s gives 22 quarter notes, which is 5 bars of 4 plus 2. Only the headline is
    // rewritten; the detail lines keep the total.
    s.tempo = 132.0;
    expectPlain (engine.calculate (s), "5 Bars + 2 Quarter Notes",
                 { "Total Quarter Notes: 22.00", "Duration: 10.000 s", "Time Signature: 4/4" });

    for (const auto mode : { CalcMode::tempo, CalcMode::duration })
    {
        const auto musical = engine.calculate (segment (mode, true));
        const auto plain = engine.calculate (segment (mode, false));
        EXPECT_EQ (musical.headline, plain.headline);
        EXPECT_EQ (musical.lines, plain.lines);
    }
}

TEST (CalculationEngine, PlainModeEdgeCases)
{
    struct Case
    {
        CalcMode mode;
        double seconds, tempo;
        int bars, num, den;
        const char* fps;
        const char* headline;
        std::initializer_list<const char*> lines;
    };

    // Exact halves round to the even number: 120.5 gives 120 and 121.5 gives 122. With a negative
    // tempo the seconds line keeps its sign, 32 * 60 / -120 = -16, while the timecode stops at
    // zero. The label "120 fps" falls back to 24, the drop-frame rate puts a semicolon before the
    // frames, and a 0/0 meter is printed as stored.
    const Case cases[] = {
        { CalcMode::tempo, 0.0, 120.0, 8, 4, 4, "24", "0 BPM", { "Duration is zero" } },
        { CalcMode::tempo, -2.0, 120.0, 8, 4, 4, "24", "0 BPM", { "Duration is zero" } },
        { CalcMode::tempo, std::nan (""), 120.0, 8, 4, 4, "24", "0 BPM", { "Duration is zero" } },
        { CalcMode::tempo, 10.0, 120.0, 0, 4, 4, "24", "0.000 BPM",
          { "Exact BPM: 0.0000", "Rounded: 0 BPM", "Total Quarter Notes: 0.00" } },
        { CalcMode::tempo, 10.0, 120.0, -4, 4, 4, "24", "0.000 BPM",
          { "Exact BPM: 0.0000", "Rounded: 0 BPM", "Total Quarter Notes: 0.00" } },
        { CalcMode::tempo, 120.0, 120.0, 241, 1, 4, "24", "120.500 BPM",
          { "Exact BPM: 120.5000", "Rounded: 120 BPM", "Total Quarter Notes: 241.00" } },
        { CalcMode::tempo, 120.0, 120.0, 243, 1, 4, "24", "121.500 BPM",
          { "Exact BPM: 121.5000", "Rounded: 122 BPM", "Total Quarter Notes: 243.00" } },
        { CalcMode::tempo, 10.0, 120.0, 8, 6, 8, "24", "144.000 BPM",
          { "Exact BPM: 144.0000", "Rounded: 144 BPM", "Total Quarter Notes: 24.00" } },
        { CalcMode::barsBeats, 10.0, 120.0, 8, 0, 0, "24", "20.00 Quarter Notes",
          { "Total Quarter Notes: 20.00", "Duration: 10.000 s", "Time Signature: 0/0" } },
        { CalcMode::barsBeats, -2.0, 120.0, 8, 4, 4, "24", "0.00 Quarter Notes",
          { "Total Quarter Notes: 0.00", "Duration: 0.000 s", "Time Signature: 4/4" } },
        { CalcMode::duration, 10.0, 0.0, 8, 4, 4, "24", "00:00:00:00",
          { "Seconds: 0.000 s", "Total Quarter Notes: 32.00", "At 24 FPS" } },
        { CalcMode::duration, 10.0, -120.0, 8, 4, 4, "25", "00:00:00:00",
          { "Seconds: -16.000 s", "Total Quarter Notes: 32.00", "At 25 FPS" } },
        { CalcMode::duration, 10.0, 120.0, 8, 4, 4, "29.97 DF", "00:00:16;00",
          { "Seconds: 16.000 s", "Total Quarter Notes: 32.00", "At 29.97 DF FPS" } },
        { CalcMode::duration, 10.0, 120.0, 8, 4, 4, "120 fps", "00:00:16:00",
          { "Seconds: 16.000 s", "Total Quarter Notes: 32.00", "At 24 FPS" } },
        { CalcMode::duration, 10.0, 120.0, 8, 6, 8, "24", "00:00:12:00",
          { "Seconds: 12.000 s", "Total Quarter Notes: 24.00", "At 24 FPS" } },
    };

    const CalculationEngine engine;

    for (const auto& c : cases)
    {
        auto s = segment (c.mode);
        s.effectiveDurationSeconds = c.seconds;
        s.tempo = c.tempo;
        s.bars = c.bars;
        s.timeSignature = { c.num, c.den };
        s.fpsLabel = c.fps;
        SCOPED_TRACE (c.headline);
        expectPlain (engine.calculate (s), c.headline, c.lines);
    }
}

TEST (CalculationEngine, TimeDifferenceShowsTheStoredLength)
{
    const CalculationEngine engine;
    SegmentData s;

    // The displayed difference keeps its sign, but the duration used for calculating is cut off at
    // zero. A length that is not a number also reads as 0 there.
    s.effectiveDurationSeconds = -2.0;
    EXPECT_EQ (engine.formatTimeDifference (s), "-2.000 s");
    EXPECT_EQ (engine.calculateDurationSeconds (s), 0.0);

    s.effectiveDurationSeconds = 12.3456;
    EXPECT_EQ (engine.formatTimeDifference (s), "12.346 s");

    s.effectiveDurationSeconds = std::nan ("");
    EXPECT_EQ (engine.calculateDurationSeconds (s), 0.0);
}

TEST (CalculationEngine, MusicalModeRewritesThePerfectFitEndingBar)
{
    const CalculationEngine engine;
    auto s = segment (CalcMode::perfectFit, true);
    s.tempo = 120.0;
    // 10.5 s at 120 BPM is 21 quarter notes. Five full bars take 20 of them, and only the
    // remaining 1 belongs to the ending bar, hence 0 Bars + 1 Quarter Note.
    s.effectiveDurationSeconds = 10.5;

    CalculationResult result;
    result.recommendationView = true;
    result.sections.push_back ({});
    result.sections[0].lines.add ("Ending bar: whatever the solver wrote");
    result.sections[0].lines.add ("Reference Only");

    const auto rewritten = engine.applyMusicalMode (s, 10.5, result);
    EXPECT_EQ (rewritten.sections[0].lines, juce::StringArray ({ "Ending bar: 0 Bars + 1 Quarter Note", "Reference Only" }));

    // Anything that is not an ending-bar line is left alone.
    result.sections[0].lines.set (0, "No ending bar adjustment needed");
    EXPECT_EQ (engine.applyMusicalMode (s, 10.5, result).sections[0].lines, result.sections[0].lines);

    // Without the recommendation flag, even a line with the matching prefix stays as it is.
    result.recommendationView = false;
    result.sections[0].lines.set (0, "Ending bar: x");
    EXPECT_EQ (engine.applyMusicalMode (s, 10.5, result).sections[0].lines[0], "Ending bar: x");
}

TEST (CalculationEngine, AbsurdInputsStayDefined)
{
    const CalculationEngine engine;

    for (const auto mode : { CalcMode::barsBeats, CalcMode::tempo, CalcMode::duration })
    {
        for (const bool musical : { false, true })
        {
            auto s = segment (mode, musical);
            s.effectiveDurationSeconds = 9999999999.0;
            s.tempo = 1.0e9;
            // Bars times numerator does not fit in an int here, so the product needs a wider type.
            // The check asks only for some headline, not for a particular number.
            s.bars = std::numeric_limits<int>::max();
            s.timeSignature = { std::numeric_limits<int>::max(), 1 };
            EXPECT_FALSE (engine.calculate (s).headline.isEmpty());

            s.effectiveDurationSeconds = 1.0e-300;
            s.tempo = -1.0e300;
            EXPECT_FALSE (engine.calculate (s).headline.isEmpty());
        }
    }

    // 4,000,000 quarter notes in 1e-9 s give 2.4e17 BPM. The rounded figure stops at the largest
    // int, because converting a larger double to int is undefined in C++.
    auto s = segment (CalcMode::tempo);
    s.effectiveDurationSeconds = 1.0e-9;
    s.bars = 1000000;
    EXPECT_EQ (engine.calculate (s).lines[1], "Rounded: 2147483647 BPM");
}

} // namespace quorvel
