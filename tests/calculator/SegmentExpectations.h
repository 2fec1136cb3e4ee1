/*
 * Compares segments field by field for tests that need a faithful copy, reporting each difference
 * through GoogleTest instead of returning a bool. expectSameSegment is the entry point and hands
 * the two optional selections to the helpers above it. Doubles are compared with plain equality,
 * so a rounding difference fails, and so does a NaN on both sides because NaN never equals itself.
 * A new segment field goes unnoticed until a line for it is added here.
 */
#pragma once

#include <gtest/gtest.h>

#include "core/SegmentData.h"

namespace quorvel::testing
{

// Uses only EXPECT checks, so one call lists all the differing fields instead of stopping at the
// first.
inline void expectSameOption (const SelectedPerfectFitOption& a, const SelectedPerfectFitOption& b)
{
    EXPECT_EQ (a.optionName, b.optionName);
    EXPECT_EQ (a.bars, b.bars);
    EXPECT_EQ (a.bpm, b.bpm);
    EXPECT_EQ (a.meterNumerator, b.meterNumerator);
    EXPECT_EQ (a.meterDenominator, b.meterDenominator);
    EXPECT_EQ (a.durationSeconds, b.durationSeconds);
    EXPECT_EQ (a.sourceBpm, b.sourceBpm);
    EXPECT_EQ (a.sourceMeterNumerator, b.sourceMeterNumerator);
    EXPECT_EQ (a.sourceMeterDenominator, b.sourceMeterDenominator);
    EXPECT_EQ (a.isExportReady, b.isExportReady);
    EXPECT_EQ (a.completeWholeBars, b.completeWholeBars);
}

// Must return void because ASSERT_EQ leaves the function with a plain return. The order of the
// regions counts: the same regions in another order are reported as different.
inline void expectSameStrategy (const CalculationResult::OptimisedExportStrategy& a,
                                const CalculationResult::OptimisedExportStrategy& b)
{
    EXPECT_EQ (a.strategyName, b.strategyName);
    EXPECT_EQ (a.recommendationName, b.recommendationName);
    // With unequal sizes the loop could read past the end of b, so the comparison stops here and
    // the fields after the loop are not checked either.
    ASSERT_EQ (a.regions.size(), b.regions.size());
    for (std::size_t i = 0; i < a.regions.size(); ++i)
    {
        EXPECT_EQ (a.regions[i].regionIndex, b.regions[i].regionIndex) << i;
        EXPECT_EQ (a.regions[i].regionName, b.regions[i].regionName) << i;
        EXPECT_EQ (a.regions[i].bars, b.regions[i].bars) << i;
        EXPECT_EQ (a.regions[i].bpm, b.regions[i].bpm) << i;
        EXPECT_EQ (a.regions[i].meterNumerator, b.regions[i].meterNumerator) << i;
        EXPECT_EQ (a.regions[i].meterDenominator, b.regions[i].meterDenominator) << i;
        EXPECT_EQ (a.regions[i].durationSeconds, b.regions[i].durationSeconds) << i;
    }
    EXPECT_EQ (a.bars, b.bars);
    EXPECT_EQ (a.bpm, b.bpm);
    EXPECT_EQ (a.meterNumerator, b.meterNumerator);
    EXPECT_EQ (a.meterDenominator, b.meterDenominator);
    EXPECT_EQ (a.totalDurationSeconds, b.totalDurationSeconds);
    EXPECT_EQ (a.startTimeSeconds, b.startTimeSeconds);
    EXPECT_EQ (a.endTimeSeconds, b.endTimeSeconds);
    EXPECT_EQ (a.transitionPointSeconds, b.transitionPointSeconds);
    EXPECT_EQ (a.transitionPercent, b.transitionPercent);
    EXPECT_EQ (a.notes, b.notes);
    EXPECT_EQ (a.label, b.label);
    EXPECT_EQ (a.sourceBpm, b.sourceBpm);
    EXPECT_EQ (a.sourceMeterNumerator, b.sourceMeterNumerator);
    EXPECT_EQ (a.sourceMeterDenominator, b.sourceMeterDenominator);
    EXPECT_EQ (a.isExportReady, b.isExportReady);
    EXPECT_EQ (a.completeMusicalStructure, b.completeMusicalStructure);
}

// Every field, compared exactly: a session document must give back the very same segment.
inline void expectSameSegment (const SegmentData& a, const SegmentData& b)
{
    EXPECT_EQ (a.id, b.id);
    EXPECT_EQ (a.name, b.name);
    EXPECT_EQ (a.cueName, b.cueName);
    EXPECT_EQ (a.cueNumber, b.cueNumber);
    EXPECT_EQ (a.sourceProjectCueId, b.sourceProjectCueId);
    EXPECT_EQ (a.reelNumber, b.reelNumber);
    EXPECT_EQ (a.hasReelNumber, b.hasReelNumber);
    EXPECT_EQ (a.startTimecode, b.startTimecode);
    EXPECT_EQ (a.endTimecode, b.endTimecode);
    EXPECT_EQ (a.fpsLabel, b.fpsLabel);
    EXPECT_EQ (a.timeSignature.numerator, b.timeSignature.numerator);
    EXPECT_EQ (a.timeSignature.denominator, b.timeSignature.denominator);
    EXPECT_EQ (a.tempo, b.tempo);
    EXPECT_EQ (a.bars, b.bars);
    EXPECT_EQ (a.mode, b.mode);
    EXPECT_EQ (a.isDurationMode, b.isDurationMode);
    EXPECT_EQ (a.isTapTempoMode, b.isTapTempoMode);
    EXPECT_EQ (a.isMusicalMode, b.isMusicalMode);
    EXPECT_EQ (a.isChained, b.isChained);
    EXPECT_EQ (a.cueOptimiserToleranceBpm, b.cueOptimiserToleranceBpm);
    EXPECT_EQ (a.cueOptimiserTransitionOriginalBars, b.cueOptimiserTransitionOriginalBars);
    EXPECT_EQ (a.cueOptimiserTransitionReversed, b.cueOptimiserTransitionReversed);
    EXPECT_EQ (a.durationSeconds, b.durationSeconds);
    EXPECT_EQ (a.effectiveStartTimecode, b.effectiveStartTimecode);
    EXPECT_EQ (a.effectiveEndTimecode, b.effectiveEndTimecode);
    EXPECT_EQ (a.effectiveDurationSeconds, b.effectiveDurationSeconds);

    // Both sides must agree on having an option before either is dereferenced. After this check,
    // testing a alone is enough, and two empty optionals count as equal.
    ASSERT_EQ (a.selectedPerfectFitOption.has_value(), b.selectedPerfectFitOption.has_value());
    if (a.selectedPerfectFitOption.has_value())
        expectSameOption (*a.selectedPerfectFitOption, *b.selectedPerfectFitOption);

    // Reached only if the option check above agreed on presence, so a mismatch there hides any
    // difference in the strategies.
    ASSERT_EQ (a.selectedCueOptimiserStrategy.has_value(), b.selectedCueOptimiserStrategy.has_value());
    if (a.selectedCueOptimiserStrategy.has_value())
        expectSameStrategy (*a.selectedCueOptimiserStrategy, *b.selectedCueOptimiserStrategy);
}

} // namespace quorvel::testing
