/*
 * Adds the held cue on perform and removes it again by id on undo, passing each outcome through
 * the document's noteReplayResult.
 */
#include "project/AddCueUndoableAction.h"

namespace quorvel
{

AddCueUndoableAction::AddCueUndoableAction (TimelineDocument& documentToEdit, Cue cueToAdd)
    : document (documentToEdit), cue (std::move (cueToAdd))
{
}

bool AddCueUndoableAction::perform()
{
    return document.noteReplayResult (document.addCueDirect (cue));
}

bool AddCueUndoableAction::undo()
{
    return document.noteReplayResult (document.removeCueDirect (cue.id, nullptr));
}

} // namespace quorvel
