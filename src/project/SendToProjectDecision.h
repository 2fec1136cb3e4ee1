#pragma once

#include "core/Cue.h"
#include "core/Project.h"
#include "core/ScheduleAssignment.h"
#include "core/SegmentData.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// What becomes of the open project when the calculator's segments are sent to it, decided without
// asking or showing anything: the calculator screen asks the user and shows the outcome.
namespace quorvel
{
enum class SendToProjectRoad
{
    updateSourceCue,        // the project cue the segments were opened from
    cueOrReelNumberMissing, // a new cue needs both
    reelOutsideProject,     // a new cue on a reel the project doesn't have
    confirmIdentityUpdate,  // a project cue with the same reel and cue number, updated once confirmed
    addNewCue
};

struct SendToProjectDecision
{
    SendToProjectRoad road = SendToProjectRoad::addNewCue;
    std::optional<Cue> projectCue;    // the cue to update: the source cue or the identity match
    std::vector<Cue> otherSourceCues; // further cues the segments came from, which the update leaves alone
};

// The cue number, trimmed.
juce::String cueNumberText (const Cue& cue);

// Same reel and the same non-empty cue number, letter case ignored.
bool hasSameVisibleCueIdentity (const Cue& a, const Cue& b);

// calculatorCue is what the segment-to-cue converter made of the same segments.
SendToProjectDecision decideSendToProject (const Project& project, const std::vector<SegmentData>& segments,
                                           const Cue& calculatorCue);

// The project's reel count, at least 1.
int reelCountForImport (const Project& project);
bool isReelInProject (const Project& project, int reelNumber);

// The calculator's timing, structure and session under the project cue's identity and project fields.
Cue prepareCueUpdate (Cue calculatorCue, const Cue& projectCue);

// The cue's blocks with a valid date range, in the project's order.
std::vector<ScheduleAssignment> validScheduleBlocksOf (const Project& project, const CueId& cueId);
bool hasSplitSchedule (const Project& project, const CueId& cueId);

// The valid block that starts first (ends first among equal starts); none when the cue has no valid block.
std::optional<ScheduleAssignment> originalScheduleBlock (const Project& project, const CueId& cueId);
} // namespace quorvel
