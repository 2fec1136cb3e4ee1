#pragma once

#include "project/TimelineDocument.h"

namespace quorvel
{

// Replacing a cue's blocks appends the new ones at the end of the block list; undo puts the earlier
// blocks back at the places the replaced ones held, so the list comes back in its old order.
class ReplaceCueScheduleUndoableAction : public juce::UndoableAction
{
public:
    ReplaceCueScheduleUndoableAction (TimelineDocument& document, CueId cueId,
                                      std::vector<ScheduleAssignment> previous,
                                      std::vector<ScheduleAssignment> next);
    ~ReplaceCueScheduleUndoableAction() override = default;

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 1; }

private:
    TimelineDocument& document;
    CueId cueId;
    std::vector<ScheduleAssignment> previous;
    std::vector<ScheduleAssignment> next;
    std::vector<std::uint64_t> replacedIndexes;  // taken at each perform
};

} // namespace quorvel
