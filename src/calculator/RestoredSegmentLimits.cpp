/*
 * Brings the numbers of a segment read from a file into range, field by field, on a copy that is
 * returned to the caller.
 */
#include "calculator/RestoredSegmentLimits.h"

#include "core/RecommendationSearch.h"

#include <algorithm>
#include <cmath>

namespace quorvel
{
namespace
{
    double finiteWithin (double value, double fallback, double lowest, double highest)
    {
        // The finite test has to come first: std::clamp would pass not-a-number through and turn
        // infinity into a limit instead of the default.
        return std::isfinite (value) ? std::clamp (value, lowest, highest) : fallback;
    }

    int barsWithin (int value)
    {
        return (int) std::clamp<long long> (value, 0, recommendation::maxSearchSteps);
    }
} // namespace

SegmentData limitRestoredSegment (SegmentData segment)
{
    const SegmentData defaults;

    segment.tempo = finiteWithin (segment.tempo, defaults.tempo, 0.0, maximumRestoredTempoBpm);
    segment.durationSeconds = finiteWithin (segment.durationSeconds, defaults.durationSeconds, 0.0,
                                            maximumRestoredSeconds);
    segment.bars = barsWithin (segment.bars);
    segment.cueOptimiserTransitionOriginalBars = barsWithin (segment.cueOptimiserTransitionOriginalBars);

    if (! std::isfinite (segment.cueOptimiserToleranceBpm))
        segment.cueOptimiserToleranceBpm = defaults.cueOptimiserToleranceBpm;

    // Only non-finite lengths are replaced. A negative one stays, and readers such as
    // CalculationEngine::calculateDurationSeconds floor it at 0.
    if (! std::isfinite (segment.effectiveDurationSeconds))
        segment.effectiveDurationSeconds = defaults.effectiveDurationSeconds;

    return segment;
}

} // namespace quorvel
