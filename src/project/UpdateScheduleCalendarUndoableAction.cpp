/*
 * Reduces a calendar edit to a small difference and replays it in either direction. The
 * constructor keeps both pairs of dates and the days that each calendar has and the other lacks.
 * Both perform and undo read the document's current calendar, and changed() takes one list of days
 * out of it, puts the other in and builds a complete new calendar.
 */
#include "project/UpdateScheduleCalendarUndoableAction.h"

#include <algorithm>
#include <iterator>

namespace quorvel
{

namespace
{
    using Days = std::vector<LocalDate>;

    // Both lists are kept sorted and free of duplicates by the calendar.
    Days difference (const Days& from, const Days& without)
    {
        // The result can never be longer than the first list, so one reservation is enough. From
        // {3, 5, 9} without {5, 7} it leaves {3, 9}, still ascending.
        Days result;
        result.reserve (from.size());
        std::set_difference (from.begin(), from.end(), without.begin(), without.end(), std::back_inserter (result));
        return result;
    }

    ScheduleCalendar changed (const ScheduleCalendar& current, LocalDate start, LocalDate deadline,
                              const Days& taken, const Days& given)
    {
        // Days are taken out before the others are merged in, and set_union writes a day found in
        // both lists once, so the result stays sorted and unique. With {3, 5, 9} current, {5}
        // taken and {7, 9} given, the days become {3, 7, 9}.
        const auto kept = difference (current.getNonWorkingDays(), taken);
        Days days;
        days.reserve (kept.size() + given.size());
        std::set_union (kept.begin(), kept.end(), given.begin(), given.end(), std::back_inserter (days));

        ScheduleCalendar calendar;
        calendar.setStartDate (start);
        calendar.setDeadline (deadline);
        calendar.setNonWorkingDays (std::move (days));
        return calendar;
    }
} // namespace

UpdateScheduleCalendarUndoableAction::UpdateScheduleCalendarUndoableAction (TimelineDocument& documentToEdit,
                                                                            const ScheduleCalendar& previous,
                                                                            const ScheduleCalendar& next,
                                                                            LocalDate infoStart,
                                                                            LocalDate infoDeadline)
    : document (documentToEdit),
      previousStart (previous.getStartDate()),
      previousDeadline (previous.getDeadline()),
      nextStart (next.getStartDate()),
      nextDeadline (next.getDeadline()),
      daysAdded (difference (next.getNonWorkingDays(), previous.getNonWorkingDays())),
      daysRemoved (difference (previous.getNonWorkingDays(), next.getNonWorkingDays())),
      previousInfoStart (infoStart),
      previousInfoDeadline (infoDeadline)
{
}

bool UpdateScheduleCalendarUndoableAction::perform()
{
    const auto& current = document.getProject().calendar;
    return document.noteReplayResult (
        document.updateScheduleCalendarDirect (changed (current, nextStart, nextDeadline, daysRemoved, daysAdded)));
}

bool UpdateScheduleCalendarUndoableAction::undo()
{
    // The two lists swap roles here: the days the edit added are taken out and those it removed
    // come back.
    const auto& current = document.getProject().calendar;
    return document.noteReplayResult (
        document.restoreScheduleCalendarDirect (changed (current, previousStart, previousDeadline, daysAdded, daysRemoved),
                                                previousInfoStart, previousInfoDeadline));
}

} // namespace quorvel
