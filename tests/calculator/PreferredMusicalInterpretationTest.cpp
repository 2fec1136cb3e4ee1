/*
 * Checks how getPreferredInterpretation reduces a segment to one reading with a kind, a name, a
 * length, two flags and a list of regions. A selected cue optimiser strategy wins over a selected
 * perfect fit option, and a segment with neither gets a raw reading worked out from its mode,
 * length, tempo and meter. Two helpers build the inputs. Numbers in stored regions are copied as
 * they stand, while raw numbers are clamped. The last test covers getTotalQuarterNotes on its own.
 */
#include <gtest/gtest.h>

#include <limits>

#include "calculator/AppState.h"
#include "calculator/PreferredMusicalInterpretation.h"

using namespace quorvel;
using Kind = PreferredMusicalInterpretation::Kind;

namespace
{
// The bars argument shows up in the tempo and duration mode rows, whereas the barsBeats rows
// derive their count from length, tempo and meter.
SegmentData rawSegment (CalcMode mode, double seconds, double tempo, TimeSignature meter, int bars = 8)
{
    auto segment = makeDefaultSegment (1);
    segment.mode = mode;
    segment.effectiveDurationSeconds = seconds;
    segment.tempo = tempo;
    segment.timeSignature = meter;
    segment.bars = bars;
    return segment;
}

// Fills the regions with numbers a raw reading would have clamped, such as a tempo of -1 and a
// meter numerator of 0, so a test can tell copying from recalculating.
CalculationResult::OptimisedExportStrategy strategyOfRegions (int count)
{
    CalculationResult::OptimisedExportStrategy strategy;
    strategy.strategyName = "Clean Tail Bar";
    strategy.totalDurationSeconds = 12.0;
    strategy.isExportReady = true;
    strategy.completeMusicalStructure = true;
    for (int i = 0; i < count; ++i)
    {
        CalculationResult::OptimisedExportRegion region;
        region.regionIndex = 7;
        region.regionName = i == 0 ? "Main" : "Tail";
        region.bars = 5 - i;
        region.bpm = -1.0 + i;
        region.meterNumerator = 0;
        region.meterDenominator = 8;
        region.durationSeconds = 6.0;
        strategy.regions.push_back (region);
    }
    return strategy;
}
} // namespace

TEST (PreferredMusicalInterpretation, RawReadingTable)
{
    struct Case
    {
        const char* label;
        SegmentData segment;
        int bars;
        double bpm;
        int numerator;
        int denominator;
        double seconds;
        bool exportReady;
    };

    // In the barsBeats rows the length in quarter notes is divided by the quarters in a bar and
    // rounded down: 7 seconds at 90 BPM are 10.5 quarters, a 6/8 bar holds 3, and 3.5 becomes 3.
    // Tempo mode works the other way: 8 bars of 4/4 are 32 quarters, which over 10 seconds give
    // 192 BPM. A count too large for an int stops at 2147483647.
    const Case cases[] = {
        { "default segment", rawSegment (CalcMode::barsBeats, 10.0, 120.0, { 4, 4 }), 5, 120.0, 4, 4, 10.0, true },
        { "tempo mode solves the tempo", rawSegment (CalcMode::tempo, 10.0, 120.0, { 4, 4 }), 8, 192.0, 4, 4, 10.0, true },
        { "tempo mode at zero length", rawSegment (CalcMode::tempo, 0.0, 120.0, { 4, 4 }), 8, 0.0, 4, 4, 0.0, false },
        { "six-eight at ninety", rawSegment (CalcMode::barsBeats, 7.0, 90.0, { 6, 8 }), 3, 90.0, 6, 8, 7.0, true },
        { "zero meter reads as one-one", rawSegment (CalcMode::barsBeats, 10.0, 120.0, { 0, 0 }), 5, 120.0, 1, 1, 10.0, true },
        { "negative length", rawSegment (CalcMode::barsBeats, -4.0, 120.0, { 4, 4 }), 0, 120.0, 4, 4, 0.0, false },
        { "duration mode keeps typed bars", rawSegment (CalcMode::duration, 10.0, 100.0, { 3, 4 }, 11), 11, 100.0, 3, 4, 10.0, true },
        { "negative typed bars", rawSegment (CalcMode::duration, 10.0, 100.0, { 3, 4 }, -2), 0, 100.0, 3, 4, 10.0, true },
        { "negative tempo", rawSegment (CalcMode::perfectFit, 10.0, -60.0, { 4, 4 }), 0, 0.0, 4, 4, 10.0, false },
        { "NaN length", rawSegment (CalcMode::cueOptimiser, std::numeric_limits<double>::quiet_NaN(), 120.0, { 4, 4 }),
          0, 120.0, 4, 4, 0.0, false },
        { "absurd tempo keeps the bar count in range", rawSegment (CalcMode::barsBeats, 1.0e6, 1.0e300, { 4, 4 }),
          2147483647, 1.0e300, 4, 4, 1.0e6, true },
    };

    for (const auto& c : cases)
    {
        const auto reading = getPreferredInterpretation (c.segment);
        EXPECT_EQ (reading.kind, Kind::rawCalculator) << c.label;
        EXPECT_EQ (reading.name, "Raw Calculator") << c.label;
        EXPECT_EQ (reading.durationSeconds, c.seconds) << c.label;
        EXPECT_EQ (reading.isExportReady, c.exportReady) << c.label;
        EXPECT_FALSE (reading.completeStructure) << c.label;
        // Ends the test on a wrong count, because indexing an empty vector below would be
        // undefined.
        ASSERT_EQ (reading.regions.size(), 1u) << c.label;

        const auto& region = reading.regions[0];
        EXPECT_EQ (region.name, c.segment.name) << c.label;
        EXPECT_EQ (region.bars, c.bars) << c.label;
        EXPECT_DOUBLE_EQ (region.bpm, c.bpm) << c.label;
        EXPECT_EQ (region.meterNumerator, c.numerator) << c.label;
        EXPECT_EQ (region.meterDenominator, c.denominator) << c.label;
        EXPECT_EQ (region.durationSeconds, c.seconds) << c.label;
    }
}

TEST (PreferredMusicalInterpretation, RawRegionKeepsTheUntrimmedName)
{
    auto segment = makeDefaultSegment (1);
    segment.name = "  Cue A ";
    EXPECT_EQ (getPreferredInterpretation (segment).regions[0].name, "  Cue A ");
}

TEST (PreferredMusicalInterpretation, StrategyWinsOverOptionAndIsCopiedUnchanged)
{
    auto segment = makeDefaultSegment (1);
    // Both selections are set at once, and the option must leave no trace in the reading.
    segment.selectedPerfectFitOption = SelectedPerfectFitOption {};
    segment.selectedCueOptimiserStrategy = strategyOfRegions (2);

    const auto reading = getPreferredInterpretation (segment);
    EXPECT_EQ (reading.kind, Kind::cueOptimiser);
    EXPECT_EQ (reading.name, "Clean Tail Bar");
    EXPECT_EQ (reading.durationSeconds, 12.0);
    EXPECT_TRUE (reading.isExportReady);
    EXPECT_TRUE (reading.completeStructure);
    ASSERT_EQ (reading.regions.size(), 2u);
    EXPECT_EQ (reading.regions[0].name, "Main");
    EXPECT_EQ (reading.regions[0].bars, 5);
    EXPECT_EQ (reading.regions[0].bpm, -1.0);
    EXPECT_EQ (reading.regions[0].meterNumerator, 0);
    EXPECT_EQ (reading.regions[1].name, "Tail");
    EXPECT_EQ (reading.regions[1].durationSeconds, 6.0);

    // A recommendation name, once set, replaces the strategy name as the name of the reading.
    segment.selectedCueOptimiserStrategy->recommendationName = "Recommended";
    EXPECT_EQ (getPreferredInterpretation (segment).name, "Recommended");
}

// A stored total of 0 counts as missing, so the segment's effective length is used and held at 0
// from below: 8.5 stays 8.5 and -3.0 becomes 0. An empty region list stays empty, with no raw
// region put in its place.
TEST (PreferredMusicalInterpretation, StrategyWithoutLengthTakesTheSegmentsClampedLength)
{
    auto segment = makeDefaultSegment (1);
    segment.selectedCueOptimiserStrategy = strategyOfRegions (0);
    segment.selectedCueOptimiserStrategy->totalDurationSeconds = 0.0;
    segment.effectiveDurationSeconds = 8.5;

    auto reading = getPreferredInterpretation (segment);
    EXPECT_EQ (reading.durationSeconds, 8.5);
    EXPECT_TRUE (reading.regions.empty());

    segment.effectiveDurationSeconds = -3.0;
    EXPECT_EQ (getPreferredInterpretation (segment).durationSeconds, 0.0);
}

// The option has no region list, so its single region is built from the option's own fields, and
// the name and length appear in both the reading and the region.
TEST (PreferredMusicalInterpretation, PerfectFitOptionIsOneRegion)
{
    SelectedPerfectFitOption option;
    option.optionName = "Slower Complete Fit";
    option.bars = 6;
    option.bpm = 111.5;
    option.meterNumerator = 3;
    option.meterDenominator = 4;
    option.durationSeconds = 9.7;
    option.isExportReady = true;
    option.completeWholeBars = true;

    auto segment = makeDefaultSegment (1);
    segment.selectedPerfectFitOption = option;

    const auto reading = getPreferredInterpretation (segment);
    EXPECT_EQ (reading.kind, Kind::perfectFit);
    EXPECT_EQ (reading.name, "Slower Complete Fit");
    EXPECT_EQ (reading.durationSeconds, 9.7);
    EXPECT_TRUE (reading.isExportReady);
    EXPECT_TRUE (reading.completeStructure);
    ASSERT_EQ (reading.regions.size(), 1u);
    EXPECT_EQ (reading.regions[0].name, "Slower Complete Fit");
    EXPECT_EQ (reading.regions[0].bars, 6);
    EXPECT_EQ (reading.regions[0].bpm, 111.5);
    EXPECT_EQ (reading.regions[0].meterNumerator, 3);
    EXPECT_EQ (reading.regions[0].durationSeconds, 9.7);
}

// Seconds times BPM over 60, so 10 seconds at 120 BPM give 20. A zero tempo, a negative length or
// NaN gives 0.
TEST (PreferredMusicalInterpretation, TotalQuarterNotes)
{
    EXPECT_EQ (getTotalQuarterNotes (10.0, 120.0), 20.0);
    EXPECT_EQ (getTotalQuarterNotes (10.0, 0.0), 0.0);
    EXPECT_EQ (getTotalQuarterNotes (-1.0, 120.0), 0.0);
    EXPECT_EQ (getTotalQuarterNotes (std::numeric_limits<double>::quiet_NaN(), 120.0), 0.0);
}
