/*
 * Keeps a removed cue's snapshot as one undo step; the document is held by reference, so it must
 * outlive the step.
 */
#pragma once

#include "project/TimelineDocument.h"

namespace quorvel
{

class RemoveCueUndoableAction : public juce::UndoableAction
{
public:
    RemoveCueUndoableAction (TimelineDocument& document, TimelineDocument::RemovedCueSnapshot snapshot);
    ~RemoveCueUndoableAction() override = default;

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 1; }

private:
    TimelineDocument& document;
    TimelineDocument::RemovedCueSnapshot snapshot;
};

} // namespace quorvel
