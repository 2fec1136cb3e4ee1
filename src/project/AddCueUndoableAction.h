/*
 * Holds a cue and a reference to the document it edits as one undoable step; the document must
 * outlive the action.
 */
#pragma once

#include "project/TimelineDocument.h"

namespace quorvel
{

class AddCueUndoableAction : public juce::UndoableAction
{
public:
    AddCueUndoableAction (TimelineDocument& document, Cue cue);
    ~AddCueUndoableAction() override = default;

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 1; }

private:
    TimelineDocument& document;
    Cue cue;
};

} // namespace quorvel
