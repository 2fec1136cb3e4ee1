#pragma once

#include <vector>

#include "calculator/SegmentToCueConversionResult.h"
#include "core/CueId.h"
#include "core/SegmentData.h"

namespace quorvel
{

// Turns the segments of one calculator cue into one project cue carrying a musical structure
// and the calculator session it came from.
class SegmentToCueConverter
{
public:
    SegmentToCueConversionResult convert (const std::vector<SegmentData>& segments) const;
    SegmentToCueConversionResult convert (const SegmentData& segment) const;

    static CueId makeCueId (const SegmentData& segment);
};

} // namespace quorvel
