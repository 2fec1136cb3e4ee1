#include "core/CalculationEngine.h"

namespace quorvel
{

// Placeholders until the recommendation solvers land: a recommendation view without cards.
CalculationResult CalculationEngine::solvePerfectFit (const SegmentData&, double, const FrameRateOption&) const
{
    CalculationResult result;
    result.headline = "Perfect Fit";
    result.recommendationView = true;
    return result;
}

CalculationResult CalculationEngine::solveMidiOptimiser (const SegmentData&, double) const
{
    CalculationResult result;
    result.headline = "Cue Optimiser";
    result.recommendationView = true;
    return result;
}

} // namespace quorvel
