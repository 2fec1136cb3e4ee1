/*
 * Decides whether two project values are equal, field by field, with the larger comparisons built
 * on the smaller ones. Frame rate and duration, the floating-point fields, go through
 * sameMusicalValue, while the other fields use their own ==. The fields are listed by hand, so one
 * added to a struct goes unnoticed until it is added here too.
 */
#include "project/ProjectValueComparison.h"

#include "core/SameMusicalValue.h"

#include <algorithm>

namespace quorvel
{

bool sameFrameRate (const FrameRateSetting& a, const FrameRateSetting& b)
{
    return a.label == b.label && sameMusicalValue (a.framesPerSecond, b.framesPerSecond) && a.dropFrame == b.dropFrame;
}

bool sameProjectInfo (const ProjectInfo& a, const ProjectInfo& b)
{
    return a.projectName == b.projectName
        && a.projectType == b.projectType
        && a.director == b.director
        && a.composer == b.composer
        && sameFrameRate (a.fps, b.fps)
        && a.reels == b.reels
        && a.startDate == b.startDate
        && a.deadline == b.deadline;
}

bool sameCue (const Cue& a, const Cue& b)
{
    return a.id == b.id
        && a.cueNumber == b.cueNumber
        && a.cueName == b.cueName
        && a.reelNumber == b.reelNumber
        && a.timecodeIn == b.timecodeIn
        && a.timecodeOut == b.timecodeOut
        && sameMusicalValue (a.durationSeconds, b.durationSeconds)
        && a.difficulty == b.difficulty
        && a.status == b.status
        && a.notes == b.notes
        && a.musicalStructure == b.musicalStructure
        && a.calculatorSession == b.calculatorSession;
}

bool sameScheduleAssignment (const ScheduleAssignment& a, const ScheduleAssignment& b)
{
    return a.cueId == b.cueId && a.startDate == b.startDate && a.endDate == b.endDate;
}

// Passing both end iterators makes a difference in length count as unequal and keeps the walk
// inside the shorter list. Order matters: the same blocks in another sequence are not equal.
bool sameScheduleAssignments (const std::vector<ScheduleAssignment>& a, const std::vector<ScheduleAssignment>& b)
{
    return std::equal (a.begin(), a.end(), b.begin(), b.end(), sameScheduleAssignment);
}

bool sameScheduleCalendar (const ScheduleCalendar& a, const ScheduleCalendar& b)
{
    return a.getStartDate() == b.getStartDate()
        && a.getDeadline() == b.getDeadline()
        && a.getNonWorkingDays() == b.getNonWorkingDays();
}

} // namespace quorvel
