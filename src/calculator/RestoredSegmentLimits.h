#pragma once

#include "core/SegmentData.h"

namespace quorvel
{

// The largest values a segment read from a file keeps: beyond them no calculation means anything,
// and the screen could not show or walk them.
constexpr double maximumRestoredTempoBpm = 10'000.0;
constexpr double maximumRestoredSeconds = 1'000.0 * 60.0 * 60.0;

// A segment read from a file (a project cue's stored session) made safe to show and solve: a number
// that is not finite takes its field's default, tempo and length are held to 0 to 10,000 BPM and
// 0 to 1,000 hours, and bar counts to 0 to the recommendation searches' limit. Values within the
// limits stay exactly as stored; the derived timing is left to the calculator state's rebuild.
SegmentData limitRestoredSegment (SegmentData segment);

} // namespace quorvel
