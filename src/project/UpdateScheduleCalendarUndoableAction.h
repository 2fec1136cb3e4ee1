#pragma once

#include "project/TimelineDocument.h"

namespace quorvel
{

// Changing the working days also moves the project information's dates, so undo keeps the
// information's own earlier dates as well.
class UpdateScheduleCalendarUndoableAction : public juce::UndoableAction
{
public:
    UpdateScheduleCalendarUndoableAction (TimelineDocument& document, ScheduleCalendar previous,
                                          ScheduleCalendar next, LocalDate previousInfoStart,
                                          LocalDate previousInfoDeadline);
    ~UpdateScheduleCalendarUndoableAction() override = default;

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 1; }

private:
    TimelineDocument& document;
    ScheduleCalendar previous;
    ScheduleCalendar next;
    LocalDate previousInfoStart;
    LocalDate previousInfoDeadline;
};

} // namespace quorvel
