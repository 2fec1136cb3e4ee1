#pragma once

#include "project/ScheduleAssignmentListChange.h"
#include "project/TimelineDocument.h"

namespace quorvel
{

// A project-wide block edit touches a few blocks of a list that may hold thousands. The step keeps
// only the difference between the two lists, so a long history of such edits stays small; the new
// list is held whole only until it has been applied once.
class ReplaceProjectScheduleUndoableAction : public juce::UndoableAction
{
public:
    ReplaceProjectScheduleUndoableAction (TimelineDocument& document, std::vector<ScheduleAssignment> previous,
                                          std::vector<ScheduleAssignment> next);
    ~ReplaceProjectScheduleUndoableAction() override = default;

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 1; }

private:
    TimelineDocument& document;
    ScheduleAssignmentListChange change;
    std::optional<std::vector<ScheduleAssignment>> firstNext;
};

} // namespace quorvel
