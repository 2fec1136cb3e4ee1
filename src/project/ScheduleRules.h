#pragma once

#include "core/CueId.h"
#include "core/LocalDate.h"
#include "core/Project.h"
#include "core/ScheduleAssignment.h"
#include "core/ScheduleCalendar.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace quorvel
{

// The rules the calendar applies when blocks are dragged, merged and replaced, and when days or
// the weekends are toggled between working and non-working. Plain functions over the project's
// values: they change nothing.

struct ScheduleDateRange
{
    LocalDate start;
    LocalDate end;
};

// The nearest placement of lengthInDays days for the cue's block, wanted from wantedStart, that
// keeps the schedule rules; the later one on a tie. Offsets from the wanted start up to
// searchDayCount - 1 days are tried in each direction. None when nothing fits.
std::optional<ScheduleDateRange> findNearestValidPlacement (const Project& project, const CueId& cueId,
                                                            LocalDate wantedStart, int lengthInDays,
                                                            int searchDayCount);

// The positions in blocks of the candidate cue's dated blocks that overlap the candidate, or
// also touch it (the next or previous day) when touching is set. The block at ignoredPosition is
// the candidate's own and is skipped.
std::vector<int> findConflictingBlocks (const std::vector<ScheduleAssignment>& blocks, const ScheduleAssignment& candidate,
                                        int ignoredPosition, bool touching);

// The candidate grown over the blocks at the conflicting positions.
ScheduleAssignment mergeWithConflicts (const std::vector<ScheduleAssignment>& blocks, const ScheduleAssignment& candidate,
                                       const std::vector<int>& conflicts);

// The merged block's cue's block list after a merge: the merged block at replacedPosition, the
// cue's other blocks kept in order, the conflicting ones gone.
std::vector<ScheduleAssignment> cueBlocksAfterMerge (const std::vector<ScheduleAssignment>& blocks,
                                                     std::size_t replacedPosition, const ScheduleAssignment& merged,
                                                     const std::vector<int>& conflicts);

// The whole block list after a replace: the candidate at replacedPosition, every other block kept
// in order except the conflicting ones.
std::vector<ScheduleAssignment> blocksAfterReplace (const std::vector<ScheduleAssignment>& blocks,
                                                    std::size_t replacedPosition, const ScheduleAssignment& candidate,
                                                    const std::vector<int>& conflicts);

// True when a day of any block, whatever its cue, is one of the dates, which are sorted. A block
// with an invalid or reversed range has no day.
bool scheduledCueTouchesAnyDate (const Project& project, const std::vector<LocalDate>& sorted);

// The calendar with the sorted dates added to (makeNonWorking) or taken from its non-working list,
// stored once. Dates outside the calendar's range are added or taken like any other.
ScheduleCalendar withNonWorkingDays (const ScheduleCalendar& calendar, const std::vector<LocalDate>& sortedDates,
                                     bool makeNonWorking);

// True when every one of the sorted dates is listed as non-working; true for no dates.
bool allListedAsNonWorking (const ScheduleCalendar& calendar, const std::vector<LocalDate>& sortedDates);

// The Saturdays and Sundays from start to end, both included, ascending; empty when either date
// is invalid or end is before start.
std::vector<LocalDate> weekendDatesBetween (LocalDate start, LocalDate end);

} // namespace quorvel
