#pragma once

#include "project/TimelineDocument.h"

namespace quorvel
{

// Changing the project information also moves the calendar's dates, so undo keeps the calendar's
// own earlier dates as well: they may have differed from the information's.
class UpdateProjectInfoUndoableAction : public juce::UndoableAction
{
public:
    UpdateProjectInfoUndoableAction (TimelineDocument& document, ProjectInfo previous, ProjectInfo next,
                                     LocalDate previousCalendarStart, LocalDate previousCalendarDeadline);
    ~UpdateProjectInfoUndoableAction() override = default;

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 1; }

private:
    TimelineDocument& document;
    ProjectInfo previous;
    ProjectInfo next;
    LocalDate previousCalendarStart;
    LocalDate previousCalendarDeadline;
};

} // namespace quorvel
