/*
 * Plain record of one cue with its place in the reel, times, state and optional calculator data,
 * plus small tests on that state.
 */
#pragma once

#include "core/CueDifficulty.h"
#include "core/CueId.h"
#include "core/CueStatus.h"
#include "core/MusicalStructure.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quorvel
{

// One piece of music in a project.
struct Cue
{
    CueId id;
    std::string cueNumber;
    std::string cueName;
    std::int32_t reelNumber = 1;
    std::string timecodeIn = "00:00:00:00";
    std::string timecodeOut = "00:00:00:00";
    // Stored apart from the two timecodes; nothing in this struct derives one from the other.
    double durationSeconds = 0.0;
    CueDifficulty difficulty = CueDifficulty::standard;
    CueStatus status = CueStatus::inProgress;
    std::string notes;
    std::optional<MusicalStructure> musicalStructure;
    std::optional<std::string> calculatorSession;  // session document text, to reopen the cue in the calculator

    bool isCompleted() const { return status == CueStatus::completed; }
    // A structure that is present but has no segments counts as none.
    bool hasMusicalStructure() const { return musicalStructure.has_value() && ! musicalStructure->segments.empty(); }
    bool hasCalculatorSession() const { return calculatorSession.has_value() && ! calculatorSession->empty(); }
};

} // namespace quorvel
