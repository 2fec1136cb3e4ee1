#pragma once

#include "core/Cue.h"
#include "core/ProjectInfo.h"
#include "core/ProjectStats.h"
#include "core/ScheduleAssignment.h"
#include "core/ScheduleCalendar.h"

#include <vector>

namespace quorvel
{

// One production. Rules that span several values (unique ids, blocks that fit the calendar)
// are kept by the document, the schedule rules and the validators, not here.
struct Project
{
    ProjectInfo info;
    std::vector<Cue> cues;  // project order, kept by the file
    ScheduleCalendar calendar;
    std::vector<ScheduleAssignment> scheduleAssignments;

    const ProjectInfo& getInfo() const { return info; }
    ProjectInfo& getInfo() { return info; }
    const ScheduleCalendar& getCalendar() const { return calendar; }
    ScheduleCalendar& getCalendar() { return calendar; }
    const std::vector<Cue>& getCues() const { return cues; }
    std::vector<Cue>& getCues() { return cues; }
    const std::vector<ScheduleAssignment>& getScheduleAssignments() const { return scheduleAssignments; }
    std::vector<ScheduleAssignment>& getScheduleAssignments() { return scheduleAssignments; }

    void setInfo (ProjectInfo newInfo) { info = std::move (newInfo); }
    void setCalendar (ScheduleCalendar newCalendar) { calendar = std::move (newCalendar); }
    void setCues (std::vector<Cue> newCues) { cues = std::move (newCues); }
    void setScheduleAssignments (std::vector<ScheduleAssignment> blocks) { scheduleAssignments = std::move (blocks); }

    void addCue (Cue cue) { cues.push_back (std::move (cue)); }
    void addScheduleAssignment (ScheduleAssignment block) { scheduleAssignments.push_back (std::move (block)); }

    // The caller counts working days by its own rule.
    ProjectStats calculateStats (int workingDaysLeft) const;
    // With the calendar's working days left from today, held to the int range the figures keep.
    ProjectStats calculateStatsFrom (LocalDate today) const;
};

} // namespace quorvel
