/*
 * Declares an undo step for one cue that keeps its own before and after copies but only a
 * reference to the document, which must outlive it.
 */
#pragma once

#include "project/TimelineDocument.h"

namespace quorvel
{

class UpdateCueUndoableAction : public juce::UndoableAction
{
public:
    UpdateCueUndoableAction (TimelineDocument& document, Cue previous, Cue next);
    ~UpdateCueUndoableAction() override = default;

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 1; }

private:
    TimelineDocument& document;
    Cue previous;
    Cue next;
};

} // namespace quorvel
