/*
 * Decides whether two Perfect Fit options count as the same choice, comparing every field and
 * allowing only the doubles to drift.
 */
#include "core/SelectedPerfectFitOption.h"

#include <cmath>

namespace quorvel
{

namespace
{
    // Inclusive, so a difference of exactly 0.001 still matches.
    bool withinMatchTolerance (double a, double b)
    {
        // Not-a-number on either side makes this false, so such an option does not even match
        // itself.
        return std::abs (a - b) <= 0.001;
    }
} // namespace

bool samePerfectFitOption (const SelectedPerfectFitOption& a, const SelectedPerfectFitOption& b)
{
    // Matching does not chain: 120.0000 matches 120.0008 and that matches 120.0016, yet the outer
    // two differ.
    return a.optionName == b.optionName
        && a.bars == b.bars
        && withinMatchTolerance (a.bpm, b.bpm)
        && a.meterNumerator == b.meterNumerator && a.meterDenominator == b.meterDenominator
        && withinMatchTolerance (a.durationSeconds, b.durationSeconds)
        && withinMatchTolerance (a.sourceBpm, b.sourceBpm)
        && a.sourceMeterNumerator == b.sourceMeterNumerator
        && a.sourceMeterDenominator == b.sourceMeterDenominator
        && a.isExportReady == b.isExportReady && a.completeWholeBars == b.completeWholeBars;
}

} // namespace quorvel
