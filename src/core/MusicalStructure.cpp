/*
 * Defines when two tempo maps count as equal. Comparing structures compares their segment vectors,
 * which in turn uses the segment operator on pairs at the same position.
 */
#include "core/MusicalStructure.h"

#include "core/SameMusicalValue.h"

namespace quorvel
{

bool operator== (const MusicalSegment& a, const MusicalSegment& b)
{
    // A field added to MusicalSegment must be added here too, or segments that differ only in it
    // count as equal.
    return a.segmentIndex == b.segmentIndex
        && a.segmentName == b.segmentName
        && a.timecodeIn == b.timecodeIn
        && a.timecodeOut == b.timecodeOut
        && sameMusicalValue (a.bpm, b.bpm)
        && a.meterNumerator == b.meterNumerator
        && a.meterDenominator == b.meterDenominator
        && a.bars == b.bars
        && sameMusicalValue (a.beats, b.beats)
        && sameMusicalValue (a.totalBeats, b.totalBeats)
        && sameMusicalValue (a.durationSeconds, b.durationSeconds);
}

bool operator!= (const MusicalSegment& a, const MusicalSegment& b)
{
    return ! (a == b);
}

bool operator== (const MusicalStructure& a, const MusicalStructure& b)
{
    // Maps with different numbers of segments are unequal, as vector comparison checks the sizes
    // first.
    return a.timecodeIn == b.timecodeIn
        && a.timecodeOut == b.timecodeOut
        && sameMusicalValue (a.durationSeconds, b.durationSeconds)
        && a.segments == b.segments;
}

bool operator!= (const MusicalStructure& a, const MusicalStructure& b)
{
    return ! (a == b);
}

} // namespace quorvel
