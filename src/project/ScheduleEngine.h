#pragma once

#include "core/CueId.h"
#include "core/LocalDate.h"
#include "core/Project.h"
#include "core/ScheduleAssignment.h"
#include "project/ScheduleResult.h"
#include "project/ScheduleStats.h"

#include <vector>

namespace quorvel
{

// The rules a schedule block must keep, and the civil-day arithmetic of the schedule, which
// LocalDate's day numbers and ScheduleCalendar's count carry out: day numbers count from 1970-01-01
// (day 0) in the proleptic Gregorian calendar, and results beyond an int are clamped.
// Checks and counts go through the sorted non-working list, never day by day, so a calendar or a
// block that spans thousands of years costs no more than a short one.
class ScheduleEngine
{
public:
    ScheduleResult validateAssignment (const Project& project, const ScheduleAssignment& block) const;
    ScheduleResult validateProjectSchedule (const Project& project) const;
    // The same rules as validateAssignment for a caller that has already found the block's cue in
    // the project, so that checking every block of a large project needs no search per block.
    ScheduleResult validateAssignmentOfExistingCue (const Project& project, const ScheduleAssignment& block) const;

    // Every date of a valid calendar range; a view walking it should limit what it lays out.
    std::vector<LocalDate> getProjectDates (const Project& project) const;

    // -1 when either date is invalid or date is before start.
    int getDayIndex (LocalDate start, LocalDate date) const;

    static std::vector<LocalDate> enumerateDates (LocalDate start, LocalDate end);
    static LocalDate addDays (LocalDate date, int days);
    static int daysFromCivil (int year, unsigned month, unsigned day);
    static LocalDate civilFromDays (int dayNumber);

    static bool containsCue (const Project& project, const CueId& cueId);
    static bool hasScheduleAssignment (const Project& project, const CueId& cueId);
    static int countWorkingDays (const Project& project, LocalDate start, LocalDate end);
    static int countScheduledWorkingDays (const Project& project);

    ScheduleResult assignCueToDate (Project& project, const CueId& cueId, LocalDate date) const;
    ScheduleResult assignCueToRange (Project& project, const CueId& cueId, LocalDate start, LocalDate end) const;
    ScheduleResult moveCueSchedule (Project& project, const CueId& cueId, LocalDate start, LocalDate end) const;
    ScheduleResult resizeCueSchedule (Project& project, const CueId& cueId, LocalDate start, LocalDate end) const;
    ScheduleResult removeCueSchedule (Project& project, const CueId& cueId) const;

    ScheduleStats calculateStats (const Project& project) const;
};

} // namespace quorvel
