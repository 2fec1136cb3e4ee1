#pragma once

#include "core/SegmentData.h"

#include <utility>

namespace quorvel
{

// The whole bars a segment spans at its tempo and meter, at least 2. Timing that is not finite or
// not above 0, and spans beyond the recommendation searches' limit, give 2.
int getCueOptimiserTransitionTotalBars (const SegmentData& segment);

// The lowest and highest number of bars that may be kept at the original tempo while the rest of
// the segment, played at the tempo that fills it, stays within the segment's tolerance. Without
// such a count: 1 to the total less one.
std::pair<int, int> getCueOptimiserValidTransitionRange (const SegmentData& segment);

// The segment's transition point (its stored bar count, or half the total rounded up when it has
// none) inside its valid range.
int getCueOptimiserTransitionPoint (const SegmentData& segment);

// The tolerance as the whole BPM the transition controls work with: 0 to 15, a value that is not
// a number reading as the default 3.
int getCueOptimiserWholeToleranceBpm (const SegmentData& segment);

} // namespace quorvel
