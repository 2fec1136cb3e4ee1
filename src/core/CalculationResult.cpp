/*
 * Decides whether two export strategies describe the same tempo map, comparing their regions
 * pairwise, so the same regions in another order do not match.
 */
#include "core/CalculationResult.h"

#include <cmath>

namespace quorvel
{

namespace
{
    bool withinMatchTolerance (double a, double b)
    {
        // Against 120 BPM, 120.0004 matches and 120.002 does not. Not-a-number matches nothing,
        // not even itself.
        return std::abs (a - b) <= 0.001;
    }

    bool sameRegion (const CalculationResult::OptimisedExportRegion& a,
                     const CalculationResult::OptimisedExportRegion& b)
    {
        return a.regionName == b.regionName
            && a.bars == b.bars
            && withinMatchTolerance (a.bpm, b.bpm)
            && a.meterNumerator == b.meterNumerator
            && a.meterDenominator == b.meterDenominator
            && withinMatchTolerance (a.durationSeconds, b.durationSeconds);
    }
} // namespace

bool sameStrategy (const CalculationResult::OptimisedExportStrategy& a,
                   const CalculationResult::OptimisedExportStrategy& b)
{
    // The size check has to precede the loop, which indexes b by a's count.
    if (a.strategyName != b.strategyName || a.regions.size() != b.regions.size())
        return false;

    for (size_t i = 0; i < a.regions.size(); ++i)
        if (! sameRegion (a.regions[i], b.regions[i]))
            return false;

    return true;
}

} // namespace quorvel
