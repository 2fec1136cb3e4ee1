/*
 * Removes a cue by the ID in its snapshot and brings it back from that same snapshot; both
 * directions return what noteReplayResult makes of the document's result.
 */
#include "project/RemoveCueUndoableAction.h"

namespace quorvel
{

RemoveCueUndoableAction::RemoveCueUndoableAction (TimelineDocument& documentToEdit,
                                                  TimelineDocument::RemovedCueSnapshot removed)
    : document (documentToEdit), snapshot (std::move (removed))
{
}

bool RemoveCueUndoableAction::perform()
{
    return document.noteReplayResult (document.removeCueDirect (snapshot.cue.id, nullptr));
}

bool RemoveCueUndoableAction::undo()
{
    return document.noteReplayResult (document.restoreRemovedCueDirect (snapshot));
}

} // namespace quorvel
