#pragma once

#include "core/MusicalSegment.h"

#include <string>
#include <vector>

namespace quorvel
{

// A cue's tempo map: its regions in time order.
struct MusicalStructure
{
    std::string timecodeIn = "00:00:00:00";
    std::string timecodeOut = "00:00:00:00";
    double durationSeconds = 0.0;
    std::vector<MusicalSegment> segments;
};

// Timecodes and segments in order; the duration within the musical tolerance.
bool operator== (const MusicalStructure& a, const MusicalStructure& b);
bool operator!= (const MusicalStructure& a, const MusicalStructure& b);

} // namespace quorvel
