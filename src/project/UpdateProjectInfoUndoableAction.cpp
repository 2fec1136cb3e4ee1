/*
 * Applies or reverts a change of project information on the document and passes each outcome
 * through the document's noteReplayResult. A redo needs only the new information, while undo also
 * hands back the two calendar dates taken at construction, because the old information alone does
 * not determine them.
 */
#include "project/UpdateProjectInfoUndoableAction.h"

namespace quorvel
{

UpdateProjectInfoUndoableAction::UpdateProjectInfoUndoableAction (TimelineDocument& documentToEdit,
                                                                  ProjectInfo previousInfo, ProjectInfo nextInfo,
                                                                  LocalDate calendarStart, LocalDate calendarDeadline)
    : document (documentToEdit),
      previous (std::move (previousInfo)),
      next (std::move (nextInfo)),
      previousCalendarStart (calendarStart),
      previousCalendarDeadline (calendarDeadline)
{
}

bool UpdateProjectInfoUndoableAction::perform()
{
    return document.noteReplayResult (document.updateProjectInfoDirect (next));
}

bool UpdateProjectInfoUndoableAction::undo()
{
    return document.noteReplayResult (
        document.restoreProjectInfoDirect (previous, previousCalendarStart, previousCalendarDeadline));
}

} // namespace quorvel
