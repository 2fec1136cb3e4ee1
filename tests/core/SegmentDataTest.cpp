/*
 * Pins the default values of the segment and calculation types and the rules of the two comparison
 * helpers, samePerfectFitOption and sameStrategy. The comparison tests share one pattern: build a
 * filled-in base, apply one change to a fresh copy through a table row, then compare copy and base
 * in both argument orders. A new field with a bearing on equality needs a row in the matching
 * table, because nothing here detects a field that a helper ignores.
 */
#include "core/SegmentData.h"

#include <gtest/gtest.h>

namespace quorvel
{

TEST (SegmentData, Defaults)
{
    const SegmentData s;
    EXPECT_EQ (s.id, 1);
    EXPECT_EQ (s.name, "Segment 1");
    EXPECT_EQ (s.cueName, "Segment 1");
    EXPECT_TRUE (s.cueNumber.isEmpty());
    EXPECT_TRUE (s.sourceProjectCueId.isEmpty());
    EXPECT_EQ (s.reelNumber, 1);
    EXPECT_FALSE (s.hasReelNumber);
    EXPECT_EQ (s.startTimecode, "00:00:00:00");
    EXPECT_EQ (s.endTimecode, "00:00:10:00");
    EXPECT_EQ (s.fpsLabel, "24");
    EXPECT_EQ (s.timeSignature.numerator, 4);
    EXPECT_EQ (s.timeSignature.denominator, 4);
    // Exact comparison of doubles works here because defaults such as 120.0, 3.0 and 10.0 have
    // exact binary forms.
    EXPECT_EQ (s.tempo, 120.0);
    EXPECT_EQ (s.bars, 8);
    EXPECT_EQ (s.mode, CalcMode::barsBeats);
    EXPECT_FALSE (s.isDurationMode);
    EXPECT_FALSE (s.isTapTempoMode);
    EXPECT_TRUE (s.isMusicalMode);
    EXPECT_FALSE (s.isChained);
    EXPECT_EQ (s.cueOptimiserToleranceBpm, 3.0);
    EXPECT_EQ (s.cueOptimiserTransitionOriginalBars, 0);
    EXPECT_FALSE (s.cueOptimiserTransitionReversed);
    EXPECT_FALSE (s.selectedCueOptimiserStrategy.has_value());
    EXPECT_FALSE (s.selectedPerfectFitOption.has_value());
    // The duration agrees with the default timecodes, 00:00:00:00 to 00:00:10:00. It does not
    // follow from tempo and bars: 8 bars of 4/4 at 120 BPM would last 32 beats of 0.5 s, or 16 s.
    EXPECT_EQ (s.durationSeconds, 10.0);
    EXPECT_EQ (s.effectiveStartTimecode, "00:00:00:00");
    EXPECT_EQ (s.effectiveEndTimecode, "00:00:10:00");
    EXPECT_EQ (s.effectiveDurationSeconds, 10.0);

    // Fixes the numeric values of two enumerators, so reordering the enum or inserting an entry
    // ahead of them fails here.
    EXPECT_EQ ((int) CalcMode::barsBeats, 0);
    EXPECT_EQ ((int) CalcMode::cueOptimiser, 4);
}

// Edits a copy at three depths (a field of a region, the length of the region list and the name)
// and expects the original to keep all three. A strategy shared between the copies would fail.
TEST (SegmentData, CopyHoldsAnIndependentStrategy)
{
    SegmentData original;
    CalculationResult::OptimisedExportStrategy strategy;
    strategy.strategyName = "Clean Tail Bar";
    // The durations fit the other numbers: 5 bars of 4/4 at 120 BPM are 20 beats of 0.5 s, or 10
    // s, and the single 1/4 bar is one beat, or 0.5 s.
    strategy.regions.push_back ({ 1, "Main", 5, 120.0, 4, 4, 10.0 });
    strategy.regions.push_back ({ 2, "Tail", 1, 120.0, 1, 4, 0.5 });
    original.selectedCueOptimiserStrategy = strategy;

    auto copy = original;
    // This edit has to come before pop_back, which removes the region it changes.
    copy.selectedCueOptimiserStrategy->regions[1].bpm = 99.0;
    copy.selectedCueOptimiserStrategy->regions.pop_back();
    copy.selectedCueOptimiserStrategy->strategyName = "changed";

    // A fatal assertion, since the next line indexes regions[1] and would read past the end of a
    // shorter list.
    ASSERT_EQ (original.selectedCueOptimiserStrategy->regions.size(), 2u);
    EXPECT_EQ (original.selectedCueOptimiserStrategy->regions[1].bpm, 120.0);
    EXPECT_EQ (original.selectedCueOptimiserStrategy->strategyName, "Clean Tail Bar");
}

TEST (SelectedPerfectFitOption, Defaults)
{
    const SelectedPerfectFitOption o;
    EXPECT_TRUE (o.optionName.isEmpty());
    EXPECT_EQ (o.bars, 0);
    EXPECT_EQ (o.bpm, 0.0);
    // Both meters start at 4/4 while the other numbers start at zero, so neither denominator is
    // zero in an untouched option.
    EXPECT_EQ (o.meterNumerator, 4);
    EXPECT_EQ (o.meterDenominator, 4);
    EXPECT_EQ (o.durationSeconds, 0.0);
    EXPECT_EQ (o.sourceBpm, 0.0);
    EXPECT_EQ (o.sourceMeterNumerator, 4);
    EXPECT_EQ (o.sourceMeterDenominator, 4);
    EXPECT_FALSE (o.isExportReady);
    EXPECT_FALSE (o.completeWholeBars);
}

TEST (SelectedPerfectFitOption, SameOption)
{
    SelectedPerfectFitOption base;
    base.optionName = "Nearest Complete Fit";
    base.bars = 5;
    base.bpm = 120.0;
    base.durationSeconds = 10.0;
    base.sourceBpm = 120.0;
    base.isExportReady = true;
    base.completeWholeBars = true;

    // Each change is a lambda without captures, which converts to this plain function pointer. A
    // row that needs a captured value would not compile.
    struct Case { const char* what; void (*change) (SelectedPerfectFitOption&); bool same; };
    const Case cases[] = {
        { "identical", [] (SelectedPerfectFitOption&) {}, true },
        { "bpm +0.0005", [] (SelectedPerfectFitOption& o) { o.bpm += 0.0005; }, true },
        { "bpm +0.002", [] (SelectedPerfectFitOption& o) { o.bpm += 0.002; }, false },
        { "name case", [] (SelectedPerfectFitOption& o) { o.optionName = "nearest complete fit"; }, false },
        { "bars", [] (SelectedPerfectFitOption& o) { o.bars = 6; }, false },
        { "meter", [] (SelectedPerfectFitOption& o) { o.meterDenominator = 8; }, false },
        { "duration +0.0009", [] (SelectedPerfectFitOption& o) { o.durationSeconds += 0.0009; }, true },
        { "duration +0.0011", [] (SelectedPerfectFitOption& o) { o.durationSeconds += 0.0011; }, false },
        { "source bpm -0.002", [] (SelectedPerfectFitOption& o) { o.sourceBpm -= 0.002; }, false },
        { "source meter", [] (SelectedPerfectFitOption& o) { o.sourceMeterNumerator = 3; }, false },
        { "export flag", [] (SelectedPerfectFitOption& o) { o.isExportReady = false; }, false },
        { "whole bars flag", [] (SelectedPerfectFitOption& o) { o.completeWholeBars = false; }, false },
    };

    for (const auto& c : cases)
    {
        // A fresh copy for each row keeps changes from adding up, so a failing row points at its
        // own field.
        auto other = base;
        c.change (other);
        EXPECT_EQ (samePerfectFitOption (base, other), c.same) << c.what;
        EXPECT_EQ (samePerfectFitOption (other, base), c.same) << c.what;
    }

    // The tolerance includes its bound: values exactly 0.001 apart in binary still match.
    auto a = base;
    auto b = base;
    a.bpm = 0.5;
    b.bpm = 0.501;
    // 0.501 has no exact binary form, so rounding decides on which side of 0.001 the difference
    // falls. The expected result is therefore computed with the same arithmetic instead of being
    // written as a literal.
    EXPECT_EQ (samePerfectFitOption (a, b), std::abs (a.bpm - b.bpm) <= 0.001);
}

TEST (CalculationResult, Defaults)
{
    const CalculationResult::Section section;
    // -1 cannot be a position in a list, whereas 0 would name the first entry.
    EXPECT_EQ (section.optionIndex, -1);
    EXPECT_FALSE (section.selectable);
    EXPECT_FALSE (section.selected);

    const CalculationResult result;
    EXPECT_FALSE (result.recommendationView);
    EXPECT_TRUE (result.sections.empty() && result.strategies.empty() && result.perfectFitOptions.empty());

    const CalculationResult::OptimisedExportStrategy strategy;
    EXPECT_EQ (strategy.meterNumerator, 4);
    EXPECT_EQ (strategy.sourceMeterDenominator, 4);
    EXPECT_FALSE (strategy.isExportReady);
    EXPECT_FALSE (strategy.completeMusicalStructure);

    const CalculationResult::OptimisedExportRegion region;
    EXPECT_EQ (region.regionIndex, 0);
    EXPECT_EQ (region.meterDenominator, 4);
}

// Two strategies are the same when their names match and their regions match pairwise by position
// in name, bars, meter, tempo and length. The strategy's own totals and labels do not count, and
// neither does regionIndex. Unlike in samePerfectFitOption, isExportReady makes no difference.
TEST (CalculationResult, SameStrategy)
{
    using Strategy = CalculationResult::OptimisedExportStrategy;

    Strategy base;
    base.strategyName = "Transition Point";
    base.regions.push_back ({ 1, "Original Tempo", 3, 120.0, 4, 4, 6.0 });
    base.regions.push_back ({ 2, "Engineered Tempo", 2, 120.0, 4, 4, 4.0 });

    struct Case { const char* what; void (*change) (Strategy&); bool same; };
    const Case cases[] = {
        { "identical", [] (Strategy&) {}, true },
        { "presentation only", [] (Strategy& s)
          {
              s.recommendationName = "x"; s.label = "3 / 2 bars"; s.notes = "n"; s.transitionPercent = 60.0;
              s.bars = 99; s.bpm = 1.0; s.sourceBpm = 7.0; s.isExportReady = true; s.totalDurationSeconds = 3.0;
              s.regions[0].regionIndex = 7; s.regions[1].regionIndex = 0;
          }, true },
        { "region bpm within 0.001", [] (Strategy& s) { s.regions[1].bpm += 0.0009; }, true },
        { "region bpm off by 0.002", [] (Strategy& s) { s.regions[1].bpm += 0.002; }, false },
        { "region length off by 0.002", [] (Strategy& s) { s.regions[0].durationSeconds += 0.002; }, false },
        { "region order", [] (Strategy& s) { std::swap (s.regions[0], s.regions[1]); }, false },
        { "region count", [] (Strategy& s) { s.regions.pop_back(); }, false },
        { "region name", [] (Strategy& s) { s.regions[0].regionName = "original tempo"; }, false },
        { "region bars", [] (Strategy& s) { s.regions[0].bars = 4; }, false },
        { "region meter", [] (Strategy& s) { s.regions[1].meterNumerator = 3; }, false },
        { "name", [] (Strategy& s) { s.strategyName = "Clean Tail Bar"; }, false },
    };

    for (const auto& c : cases)
    {
        auto other = base;
        c.change (other);
        // In the region count row the shorter list comes second here and first in the next check,
        // so a comparison that walked only one of the lists would go wrong in one of the orders.
        EXPECT_EQ (sameStrategy (base, other), c.same) << c.what;
        EXPECT_EQ (sameStrategy (other, base), c.same) << c.what;
    }
}

} // namespace quorvel
