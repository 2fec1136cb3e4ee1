#pragma once

#include "core/CalculationResult.h"
#include "core/FrameRateOption.h"
#include "core/SegmentData.h"
#include "core/TimeSignature.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace quorvel
{

// Quarter notes in one bar; parts below 1 count as 1 (6/8 gives 3, 0/0 gives 4).
double getQuarterNotesPerBar (int numerator, int denominator);

// Solves one calculator segment in its calculation mode. Stateless: every call computes the
// result anew from the segment's current values.
class CalculationEngine
{
public:
    CalculationResult calculate (const SegmentData& segment) const;

    // The stored effective length, not clamped, e.g. "-2.000 s".
    juce::String formatTimeDifference (const SegmentData& segment) const;

    // The clipboard text: one block per segment, each freshly calculated.
    juce::String buildClipboardSummary (const std::vector<SegmentData>& segments) const;

    // The length to solve: the effective length, with negative and not-a-number read as 0.
    double calculateDurationSeconds (const SegmentData& segment) const;

    CalculationResult solveBarsBeats (double durationSeconds, double tempo, TimeSignature meter) const;
    CalculationResult solveTempo (double durationSeconds, int bars, TimeSignature meter) const;
    CalculationResult solveDuration (int bars, double tempo, TimeSignature meter,
                                     const FrameRateOption& rate) const;

    // Whole-bar tempo options around the segment's tempo.
    CalculationResult solvePerfectFit (const SegmentData& segment, double durationSeconds,
                                       const FrameRateOption& rate) const;

    // Export-ready tempo maps that end on a barline within the segment's tempo tolerance.
    CalculationResult solveMidiOptimiser (const SegmentData& segment, double durationSeconds) const;

    // Rewrites a result in bars and note values (Bars / Beats headline, Perfect Fit ending bar).
    CalculationResult applyMusicalMode (const SegmentData& segment, double durationSeconds,
                                        CalculationResult result) const;
};

} // namespace quorvel
