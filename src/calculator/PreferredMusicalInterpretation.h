/*
 * Reduces a calculator segment to a list of constant-tempo regions, so code that builds cues need
 * not know whether a strategy, an option or typed values supplied them. getPreferredInterpretation
 * returns at the first source it finds: a chosen strategy hides a chosen Perfect Fit option, and
 * either hides the typed values. Regions from a selection are copied as stored, while the typed
 * values are clamped and, depending on the mode, solved for tempo or bars first.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include <juce_core/juce_core.h>

#include "core/CalculationEngine.h"
#include "core/SegmentData.h"

namespace quorvel
{

// One stretch of constant tempo and meter.
struct PreferredMusicalRegion
{
    juce::String name;
    int bars;
    double bpm;
    int meterNumerator;
    int meterDenominator;
    double durationSeconds;
};

// A segment read as music: through its chosen strategy, its chosen Perfect Fit option, or its
// raw calculator values, in that order of precedence.
struct PreferredMusicalInterpretation
{
    enum class Kind : std::int32_t
    {
        rawCalculator = 0,
        perfectFit = 1,
        cueOptimiser = 2
    };

    Kind kind = Kind::rawCalculator;
    juce::String name;
    std::vector<PreferredMusicalRegion> regions;
    double durationSeconds = 0.0;
    bool isExportReady = false;
    bool completeStructure = false;
};

// A zero, negative or not-a-number input gives 0. Otherwise 15 s at 120 BPM gives 15 * 120 / 60 =
// 30, whatever the meter.
inline double getTotalQuarterNotes (double durationSeconds, double bpm)
{
    return (durationSeconds > 0.0 && bpm > 0.0) ? durationSeconds * bpm / 60.0 : 0.0;
}

inline PreferredMusicalInterpretation getPreferredInterpretation (const SegmentData& segment)
{
    PreferredMusicalInterpretation reading;

    if (segment.selectedCueOptimiserStrategy.has_value())
    {
        const auto& strategy = *segment.selectedCueOptimiserStrategy;
        reading.kind = PreferredMusicalInterpretation::Kind::cueOptimiser;
        reading.name = strategy.recommendationName.isNotEmpty() ? strategy.recommendationName : strategy.strategyName;
        // A strategy without a positive total takes the segment's own length; its regions are not
        // rescaled to match.
        reading.durationSeconds = strategy.totalDurationSeconds > 0.0
                                      ? strategy.totalDurationSeconds
                                      : juce::jmax (0.0, segment.effectiveDurationSeconds);
        reading.isExportReady = strategy.isExportReady;
        reading.completeStructure = strategy.completeMusicalStructure;

        for (const auto& region : strategy.regions)
            reading.regions.push_back ({ region.regionName, region.bars, region.bpm, region.meterNumerator,
                                         region.meterDenominator, region.durationSeconds });
        return reading;
    }

    if (segment.selectedPerfectFitOption.has_value())
    {
        const auto& option = *segment.selectedPerfectFitOption;
        reading.kind = PreferredMusicalInterpretation::Kind::perfectFit;
        reading.name = option.optionName;
        reading.durationSeconds = option.durationSeconds;
        reading.isExportReady = option.isExportReady;
        reading.completeStructure = option.completeWholeBars;
        reading.regions.push_back ({ option.optionName, option.bars, option.bpm, option.meterNumerator,
                                     option.meterDenominator, option.durationSeconds });
        return reading;
    }

    const auto duration = juce::jmax (0.0, segment.effectiveDurationSeconds);
    const auto numerator = juce::jmax (1, segment.timeSignature.numerator);
    const auto denominator = juce::jmax (1, segment.timeSignature.denominator);
    const auto quarterNotesPerBar = getQuarterNotesPerBar (numerator, denominator);
    const auto typedBars = juce::jmax (0, segment.bars);

    // In tempo mode the stored tempo is ignored and solved from the typed bars: 8 bars of 4/4 over
    // 16 s give 60 * 32 / 16 = 120 BPM.
    auto tempo = juce::jmax (0.0, segment.tempo);
    if (segment.mode == CalcMode::tempo)
        tempo = duration > 0.0 ? 60.0 * (typedBars * quarterNotesPerBar) / duration : 0.0;

    const auto quarterNotes = getTotalQuarterNotes (duration, tempo);
    // Limited before the cast: an absurd tempo must not overflow the bar count.
    const auto wholeBars = juce::jlimit (0.0, 2147483647.0, std::floor (quarterNotes / quarterNotesPerBar));
    // Where bars are the typed input they are kept, since flooring a rounded quotient could lose
    // one. Elsewhere only whole bars count: 30 quarter notes in 4/4 give 7, and the 2 left over
    // are not stored here.
    const auto bars = (segment.mode == CalcMode::tempo || segment.mode == CalcMode::duration)
                          ? typedBars
                          : static_cast<int> (wholeBars);

    reading.kind = PreferredMusicalInterpretation::Kind::rawCalculator;
    reading.name = "Raw Calculator";
    reading.durationSeconds = duration;
    reading.isExportReady = tempo > 0.0 && duration > 0.0;
    // Nothing here checks that the length ends on a barline, so typed values are not reported as a
    // complete structure.
    reading.completeStructure = false;
    reading.regions.push_back ({ segment.name, bars, tempo, numerator, denominator, duration });
    return reading;
}

} // namespace quorvel
