#pragma once

#include "core/MusicalSegment.h"

#include <cstdint>
#include <vector>

namespace quorvel
{

// What the cue list and the cue sheet say about a cue's tempo map: whether every segment has the
// first segment's meter and (within the musical tolerance) its tempo, and the total of whole bars.
struct MusicalStructureSummary
{
    bool sameMeter = true;
    bool sameTempo = true;
    std::int64_t totalBars = 0;   // 64 bits: a damaged file can hold bar counts that overflow an int sum
};

// Each segment is compared with the first, never with its neighbour. The first is not compared
// with itself, so a lone tempo that is not a number reads as missing rather than as "Multiple".
MusicalStructureSummary summariseMusicalStructure (const std::vector<MusicalSegment>& segments);

} // namespace quorvel
