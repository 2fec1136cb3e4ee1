/*
 * Applies a new block list for the whole project as one undo step. The first perform uses the list
 * as given; later performs and undo rebuild the wanted list from the current one and the recorded
 * difference. Both of those check the current list first and report a failure, leaving it as it
 * is, when it doesn't fit.
 */
#include "project/ReplaceProjectScheduleUndoableAction.h"

namespace quorvel
{

namespace
{
    ProjectDocumentResult changedOutsideHistory()
    {
        return ProjectDocumentResult::failure (
            ProjectDocumentErrorCode::invalidProjectData,
            "Project schedule could not be restored because it was changed outside the undo history.", {});
    }
} // namespace

// Members are initialised in the order the header declares them, so change reads next before
// firstNext moves it away. Declaring firstNext first would compare against a moved-from list.
ReplaceProjectScheduleUndoableAction::ReplaceProjectScheduleUndoableAction (TimelineDocument& documentToEdit,
                                                                            std::vector<ScheduleAssignment> previous,
                                                                            std::vector<ScheduleAssignment> next)
    : document (documentToEdit), change (previous, next), firstNext (std::move (next))
{
}

bool ReplaceProjectScheduleUndoableAction::perform()
{
    // The first time the caller's new list is applied as given: the project may differ from the
    // caller's previous list by an in-place drag that this step commits.
    if (firstNext.has_value())
    {
        const auto performed = document.noteReplayResult (document.replaceProjectScheduleAssignmentsDirect (*firstNext));

        // Released only on success, so a failed first perform can run again with the whole list.
        if (performed)
            firstNext.reset();

        return performed;
    }

    const auto& current = document.getProject().getScheduleAssignments();

    if (! change.matchesBefore (current))
        return document.noteReplayResult (changedOutsideHistory());

    return document.noteReplayResult (document.replaceProjectScheduleAssignmentsDirect (change.applyForwards (current)));
}

bool ReplaceProjectScheduleUndoableAction::undo()
{
    const auto& current = document.getProject().getScheduleAssignments();

    if (! change.matchesAfter (current))
        return document.noteReplayResult (changedOutsideHistory());

    return document.noteReplayResult (document.restoreProjectScheduleDirect (change.applyBackwards (current)));
}

} // namespace quorvel
