#pragma once

#include <cstdint>
#include <string>

namespace quorvel
{

// One region of constant tempo and meter in a cue's tempo map. Tempo is in quarter notes per minute.
struct MusicalSegment
{
    std::int32_t segmentIndex = 0;
    std::string segmentName;
    std::string timecodeIn = "00:00:00:00";
    std::string timecodeOut = "00:00:00:00";
    double bpm = 0.0;
    std::int32_t meterNumerator = 4;
    std::int32_t meterDenominator = 4;
    std::int32_t bars = 0;
    double beats = 0.0;       // beyond the whole bars, in quarter notes
    double totalBeats = 0.0;  // in quarter notes
    double durationSeconds = 0.0;
};

// Equal when every field matches, tempo, beats and duration within the musical tolerance, so that
// a tempo map read back or solved again counts as unchanged.
bool operator== (const MusicalSegment& a, const MusicalSegment& b);
bool operator!= (const MusicalSegment& a, const MusicalSegment& b);

} // namespace quorvel
