#pragma once

#include "project/TimelineDocument.h"

namespace quorvel
{

// Changing the working days also moves the project information's dates, so undo keeps the
// information's own earlier dates as well. Of the non-working days only those added and those
// taken away are kept: a long calendar edited many times costs memory by the days changed.
class UpdateScheduleCalendarUndoableAction : public juce::UndoableAction
{
public:
    UpdateScheduleCalendarUndoableAction (TimelineDocument& document, const ScheduleCalendar& previous,
                                          const ScheduleCalendar& next, LocalDate previousInfoStart,
                                          LocalDate previousInfoDeadline);
    ~UpdateScheduleCalendarUndoableAction() override = default;

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 1; }

private:
    TimelineDocument& document;
    LocalDate previousStart, previousDeadline;
    LocalDate nextStart, nextDeadline;
    std::vector<LocalDate> daysAdded;    // non-working in the next calendar only, ascending
    std::vector<LocalDate> daysRemoved;  // non-working in the previous calendar only, ascending
    LocalDate previousInfoStart;
    LocalDate previousInfoDeadline;
};

} // namespace quorvel
