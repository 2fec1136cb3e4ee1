#pragma once

#include "core/Cue.h"

#include <string>
#include <utility>
#include <vector>

// A cue R2 1M1 "Opening" from 01:00:10:00 to 01:00:40:12 whose structure holds the given regions,
// shared by the clipboard-text tests at the domain level and through the calendar.
namespace quorvel::testing
{

inline MusicalSegment region (const std::string& name, double bpm = 120.0, int numerator = 4, int denominator = 4,
                              double seconds = 8.0)
{
    MusicalSegment segment;
    segment.segmentName = name;
    segment.timecodeIn = "01:00:00:00";
    segment.timecodeOut = "01:00:08:00";
    segment.bpm = bpm;
    segment.meterNumerator = numerator;
    segment.meterDenominator = denominator;
    segment.durationSeconds = seconds;
    segment.totalBeats = seconds * bpm / 60.0;
    return segment;
}

inline Cue structuredCue (std::vector<MusicalSegment> regions)
{
    Cue cue;
    cue.id = CueId::fromString ("a");
    cue.cueNumber = "1M1";
    cue.cueName = "Opening";
    cue.reelNumber = 2;
    cue.timecodeIn = "01:00:10:00";
    cue.timecodeOut = "01:00:40:12";
    cue.durationSeconds = 30.5;
    cue.musicalStructure = MusicalStructure {};
    cue.musicalStructure->timecodeIn = "01:00:10:00";
    cue.musicalStructure->timecodeOut = "01:00:40:12";
    cue.musicalStructure->durationSeconds = 30.5;
    cue.musicalStructure->segments = std::move (regions);
    return cue;
}

} // namespace quorvel::testing
