#include "project/UpdateScheduleCalendarUndoableAction.h"

namespace quorvel
{

UpdateScheduleCalendarUndoableAction::UpdateScheduleCalendarUndoableAction (TimelineDocument& documentToEdit,
                                                                            ScheduleCalendar previousCalendar,
                                                                            ScheduleCalendar nextCalendar,
                                                                            LocalDate infoStart,
                                                                            LocalDate infoDeadline)
    : document (documentToEdit),
      previous (std::move (previousCalendar)),
      next (std::move (nextCalendar)),
      previousInfoStart (infoStart),
      previousInfoDeadline (infoDeadline)
{
}

bool UpdateScheduleCalendarUndoableAction::perform()
{
    return document.noteReplayResult (document.updateScheduleCalendarDirect (next));
}

bool UpdateScheduleCalendarUndoableAction::undo()
{
    return document.noteReplayResult (
        document.restoreScheduleCalendarDirect (previous, previousInfoStart, previousInfoDeadline));
}

} // namespace quorvel
