/*
 * Replays one cue edit from two stored values: forwards through the checked update, backwards
 * through the restore that skips new-value checks.
 */
#include "project/UpdateCueUndoableAction.h"

namespace quorvel
{

// Both cues are held by value, so later project edits cannot change what gets replayed.
UpdateCueUndoableAction::UpdateCueUndoableAction (TimelineDocument& documentToEdit, Cue previousCue, Cue nextCue)
    : document (documentToEdit), previous (std::move (previousCue)), next (std::move (nextCue))
{
}

bool UpdateCueUndoableAction::perform()
{
    return document.noteReplayResult (document.updateCueDirect (next));
}

bool UpdateCueUndoableAction::undo()
{
    return document.noteReplayResult (document.restoreCueDirect (previous));
}

} // namespace quorvel
