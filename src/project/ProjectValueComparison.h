#pragma once

#include "core/Cue.h"
#include "core/FrameRateSetting.h"
#include "core/ProjectInfo.h"
#include "core/ScheduleAssignment.h"
#include "core/ScheduleCalendar.h"

#include <vector>

namespace quorvel
{

// The equality tests that decide whether an edit changes anything. Frame rates, durations and
// tempo maps compare within a small tolerance, because the views and the calculator hand back
// values that went through text or solving and rarely match bit for bit.
bool sameFrameRate (const FrameRateSetting& a, const FrameRateSetting& b);
bool sameProjectInfo (const ProjectInfo& a, const ProjectInfo& b);
bool sameCue (const Cue& a, const Cue& b);

// Order matters: the block list is stored and shown in this order.
bool sameScheduleAssignments (const std::vector<ScheduleAssignment>& a, const std::vector<ScheduleAssignment>& b);
bool sameScheduleAssignment (const ScheduleAssignment& a, const ScheduleAssignment& b);
bool sameScheduleCalendar (const ScheduleCalendar& a, const ScheduleCalendar& b);

} // namespace quorvel
