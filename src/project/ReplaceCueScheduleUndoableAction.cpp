/*
 * Swaps one cue's blocks for a new list and back. Each successful perform records the indexes of
 * the replaced blocks, and undo hands them on with the earlier blocks, so undo relies on a perform
 * that has succeeded.
 */
#include "project/ReplaceCueScheduleUndoableAction.h"

namespace quorvel
{

ReplaceCueScheduleUndoableAction::ReplaceCueScheduleUndoableAction (TimelineDocument& documentToEdit, CueId cue,
                                                                    std::vector<ScheduleAssignment> previousBlocks,
                                                                    std::vector<ScheduleAssignment> nextBlocks)
    : document (documentToEdit),
      cueId (std::move (cue)),
      previous (std::move (previousBlocks)),
      next (std::move (nextBlocks))
{
}

bool ReplaceCueScheduleUndoableAction::perform()
{
    std::vector<std::uint64_t> indexes;
    const auto performed = document.noteReplayResult (
        document.replaceCueScheduleAssignmentsDirect (cueId, next, &indexes));

    // The indexes are collected in a local list first, so a failed perform leaves those of the
    // last successful one untouched.
    if (performed)
        replacedIndexes = std::move (indexes);

    return performed;
}

bool ReplaceCueScheduleUndoableAction::undo()
{
    return document.noteReplayResult (document.restoreCueScheduleAtDirect (cueId, previous, replacedIndexes));
}

} // namespace quorvel
