/*
 * Turns pointer days into new start and end dates for one schedule block and settles the result
 * when the drag finishes. The position in the project's block list identifies the block
 * throughout, and a copy of the dates last written shows whether that position still holds it.
 * Drag steps reach the write through placement or range checks. Finishing compares the result with
 * the block list from before the drag, then either records the edit or restores the block and
 * asks. The answer leads to a merge for a resize and to a replacement for a move.
 */
#include "ui/project/CalendarScheduleComponent.h"

#include "project/ScheduleRules.h"
#include "ui/DesktopServices.h"
#include "ui/project/CalendarScheduleDetail.h"
#include "ui/project/CalendarTimelineCanvas.h"

#include <algorithm>
#include <limits>

// Dragging a block: each step writes the block into the project, the release records one undoable
// edit or asks how to settle a conflict, and a cancel puts the block back.
namespace quorvel
{

namespace
{
    using calendar_detail::dayNumberOf;
    using calendar_detail::fromModel;

    LocalDate addDays (LocalDate date, int days)
    {
        // An invalid date gives the empty date instead of being shifted.
        return date.isValid() ? date.plusDays (days) : LocalDate {};
    }

    // Compares the range only; callers that care about the cue compare its id themselves.
    bool sameDates (const ScheduleAssignment& a, const ScheduleAssignment& b)
    {
        return a.startDate == b.startDate && a.endDate == b.endDate;
    }

    bool isUndoOrRedoKey (const juce::KeyPress& key)
    {
        // Shift is not examined, so Z with the command modifier matches with or without it.
        const auto code = key.getKeyCode();
        return key.getModifiers().isCommandDown() && (code == 'Z' || code == 'z');
    }
} // namespace

bool CalendarScheduleComponent::validateScheduleBlockRange (const CueId& cueId, LocalDate start, LocalDate end) const
{
    return scheduleEngine.validateAssignment (document.getProject(), { cueId, start, end }).succeeded();
}

// The nearest placement of the same length that keeps the schedule rules, the later one on a tie,
// within the laid-out days.
bool CalendarScheduleComponent::findNearestValidMoveRange (const CueId& cueId, LocalDate wantedStart, int lengthInDays,
                                                           LocalDate& start, LocalDate& end) const
{
    const auto placement = findNearestValidPlacement (document.getProject(), cueId, wantedStart, lengthInDays,
                                                      projectDayCount);

    // Without a placement, start and end keep the values the caller passed in.
    if (! placement.has_value())
        return false;

    start = placement->start;
    end = placement->end;
    return true;
}

std::vector<int> CalendarScheduleComponent::findConflictingAssignmentIndexes (const std::vector<ScheduleAssignment>& blocks,
                                                                             const ScheduleAssignment& candidate,
                                                                             int ignoredPosition, bool touching)
{
    return findConflictingBlocks (blocks, candidate, ignoredPosition, touching);
}

bool CalendarScheduleComponent::isDraggedBlockStillInPlace() const
{
    const auto& blocks = document.getProject().getScheduleAssignments();

    if (dragAssignmentIndex < 0 || static_cast<std::size_t> (dragAssignmentIndex) >= blocks.size())
        return false;

    const auto& block = blocks[static_cast<std::size_t> (dragAssignmentIndex)];
    // The comparison is with the dates of the last step, not the original ones, because each step
    // has already changed the block in the project.
    return block.cueId == dragCueId && sameDates (block, dragCurrentAssignment);
}

// Something else changed the block list under the drag (an undo, a reload): the block at the
// drag's position may now be another one, so the drag ends without writing anything.
void CalendarScheduleComponent::endDragWithoutWriting()
{
    dragMode = InteractionMode::none;
    dragMoved = false;

    if (timelineCanvas != nullptr)
        timelineCanvas->repaint();
}

void CalendarScheduleComponent::dragOnTimeline (const juce::MouseEvent& event)
{
    // The day count must be above zero here, or the clamp below would get an upper limit of -1.
    if (dragMode == InteractionMode::none || dragAssignmentIndex < 0 || projectDayCount == 0)
        return;

    if (! isDraggedBlockStillInPlace())
    {
        endDragWithoutWriting();
        return;
    }

    // A pointer outside the calendar counts as its first or last day. The delta is taken from the
    // day where the drag began and applied to the original dates, so steps do not add up. With a
    // block on days 4 to 6 grabbed on day 5, a pointer on day 8 gives delta 3 and asks for days 7
    // to 9; back on day 5 the delta is 0 again.
    const auto day = juce::jlimit (0, projectDayCount - 1, getDayUnderX (event.position.x));
    const auto delta = day - dragStartDayIndex;
    const auto pressStart = dragOriginalAssignment.startDate;
    const auto pressEnd = dragOriginalAssignment.endDate;
    LocalDate start, end;

    if (dragMode == InteractionMode::move)
    {
        // Both ends count, so a block from day 4 to day 6 is 3 days long. The length is checked
        // against the int range before it is narrowed.
        const auto length = dayNumberOf (pressEnd) - dayNumberOf (pressStart) + 1;

        if (length > std::numeric_limits<int>::max()
            || ! findNearestValidMoveRange (dragCueId, addDays (pressStart, delta), static_cast<int> (length), start, end))
            return;
    }
    else
    {
        // Only the grabbed edge moves; the other keeps its original date.
        start = dragMode == InteractionMode::resizeStart ? addDays (pressStart, delta) : pressStart;
        end = dragMode == InteractionMode::resizeEnd ? addDays (pressEnd, delta) : pressEnd;

        // A step that would turn the block inside out or break the rules is dropped, and the block
        // keeps its last accepted dates. For days 4 to 6, pulling the start by 3 gives 7, which is
        // past the end.
        if (end < start || ! validateScheduleBlockRange (dragCueId, start, end))
            return;
    }

    updateDraggedScheduleBlock (start, end);
}

void CalendarScheduleComponent::updateDraggedScheduleBlock (LocalDate start, LocalDate end)
{
    auto& blocks = document.getProject().getScheduleAssignments();

    if (dragAssignmentIndex < 0 || static_cast<std::size_t> (dragAssignmentIndex) >= blocks.size())
        return;

    auto& block = blocks[static_cast<std::size_t> (dragAssignmentIndex)];

    // Pointer movement that leads to the same dates stops here, without marking the document dirty
    // or rebuilding the render model.
    if (block.startDate == start && block.endDate == end)
        return;

    block.startDate = start;
    block.endDate = end;
    // This copy must follow every write, or the next step would take the block for a foreign one
    // and end the drag.
    dragCurrentAssignment = block;
    dragMoved = true;
    document.markDirty();
    rebuildRenderModel();

    // The position in the project's list stays fixed during the drag, but the block's index within
    // its cue can change with its dates, so it is looked up after each write.
    const auto blockIndex = getBlockIndexOfVectorIndex (dragCueId, static_cast<std::size_t> (dragAssignmentIndex));

    if (blockIndex >= 0)
        dragBlockIndex = blockIndex;

    // If the lookup found nothing, the previous index stays, raised to 0 if it was negative.
    dragBlockIndex = selectedBlockIndex = juce::jmax (0, dragBlockIndex);

    if (timelineCanvas != nullptr)
        timelineCanvas->repaint();

    if (onCueBlockSelected)
        onCueBlockSelected (dragCueId, dragBlockIndex);
}

void CalendarScheduleComponent::finishScheduleBlockDrag()
{
    if (dragMode == InteractionMode::none)
        return;

    if (! isDraggedBlockStillInPlace())
    {
        endDragWithoutWriting();
        return;
    }

    // A block dragged away and then back to its original dates records no edit.
    if (! dragMoved || sameDates (dragCurrentAssignment, dragOriginalAssignment))
    {
        dragMode = InteractionMode::none;
        dragMoved = false;
        return;
    }

    const auto mode = dragMode;
    // Taken by value because cancelling resets dragCurrentAssignment to the original, while the
    // question still needs the dates the user dragged to.
    const auto candidate = dragCurrentAssignment;
    const auto isResize = mode == InteractionMode::resizeStart || mode == InteractionMode::resizeEnd;
    // The list from before the drag is searched, skipping the dragged block's own position.
    // Touching counts only for a resize: growing a block up to its neighbour raises the merge
    // question, while moving it there does not.
    const auto conflicts = findConflictingAssignmentIndexes (dragProjectAssignmentsBefore, candidate, dragAssignmentIndex, isResize);
    dragMode = InteractionMode::none;
    dragMoved = false;

    if (conflicts.empty())
    {
        const auto cueId = dragCueId;
        // The project already holds the new dates, so the list after the edit is read from it,
        // while the list before comes from the copy kept for the drag.
        const auto result = document.replaceCueScheduleAssignments (cueId, dragCueAssignmentsBefore,
                                                                    getWholeBlockListForCue (cueId),
                                                                    isResize ? "Resize Schedule Block" : "Move Schedule Block");

        if (! result.succeeded())
        {
            // Cancelling goes by the block's position and dates, not by dragMode, so it can still
            // restore the block although the mode is already none.
            cancelScheduleBlockDrag();
            showFailure ("Schedule Block", result, "Schedule block could not be updated.");
        }

        refresh();

        if (onScheduleChanged)
            onScheduleChanged();

        return;
    }

    // The original dates go back before the question appears, so declining needs no further work.
    // The position survives the cancel and is read just below.
    cancelScheduleBlockDrag();

    const auto vectorIndex = static_cast<std::size_t> (dragAssignmentIndex);
    // The answer may arrive after the component is gone, hence the safe pointer.
    const auto answer = [safe = juce::Component::SafePointer<CalendarScheduleComponent> (this), vectorIndex, candidate,
                         conflicts, isResize] (int result) {
        auto* self = safe.getComponent();

        if (self == nullptr || result != 1)
            return;

        if (isResize)
            self->mergeAfterQuestion (vectorIndex, candidate, conflicts);
        else
            self->replaceAfterQuestion (vectorIndex, candidate, conflicts);
    };

    if (isResize)
        desktopServices().askOkCancel (MessageIcon::question, "Merge schedule blocks?",
                                       "The resized schedule block touches or overlaps another schedule block.", "Yes",
                                       "Cancel", this, answer);
    else
        desktopServices().askOkCancel (MessageIcon::question, "Replace existing scheduled cue?",
                                       "The selected schedule block overlaps another scheduled block.", "Yes", "Cancel",
                                       this, answer);
}

void CalendarScheduleComponent::cancelScheduleBlockDrag()
{
    auto& blocks = document.getProject().getScheduleAssignments();
    bool wroteBack = false;

    // With a position outside the list nothing is written back, but the drag still ends and the
    // model is rebuilt.
    if (dragAssignmentIndex >= 0 && static_cast<std::size_t> (dragAssignmentIndex) < blocks.size())
    {
        if (! isDraggedBlockStillInPlace())
        {
            endDragWithoutWriting();
            return;
        }

        blocks[static_cast<std::size_t> (dragAssignmentIndex)] = dragOriginalAssignment;
        // Keeps the in-place check true after the write-back.
        dragCurrentAssignment = dragOriginalAssignment;
        document.markDirty();
        wroteBack = true;
    }

    dragMode = InteractionMode::none;
    rebuildRenderModel();

    if (wroteBack)
    {
        const auto blockIndex = getBlockIndexOfVectorIndex (dragCueId, static_cast<std::size_t> (dragAssignmentIndex));

        if (blockIndex >= 0)
            dragBlockIndex = selectedBlockIndex = blockIndex;
    }

    if (timelineCanvas != nullptr)
        timelineCanvas->repaint();

    if (onCueBlockSelected)
        onCueBlockSelected (dragCueId, dragBlockIndex);
}

// An undo or redo mid-drag would reorder the block list under the drag: the drag is cancelled
// first, and the key then goes on to whoever handles undo.
bool CalendarScheduleComponent::handleKeyDuringDrag (const juce::KeyPress& key)
{
    if (dragMode != InteractionMode::none && isUndoOrRedoKey (key))
        cancelScheduleBlockDrag();

    return false;
}

void CalendarScheduleComponent::mergeAfterQuestion (std::size_t vectorIndex, const ScheduleAssignment& candidate,
                                                    const std::vector<int>& conflicts)
{
    const auto& blocks = document.getProject().getScheduleAssignments();

    // The list may have become shorter while the question was open.
    if (vectorIndex >= blocks.size())
        return;

    const auto merged = mergeWithConflicts (blocks, candidate, conflicts);

    // The merged range can cover days that the resized block did not, so it is validated anew. On
    // refusal the block simply keeps the dates from before the drag.
    if (! validateScheduleBlockRange (candidate.cueId, merged.startDate, merged.endDate))
    {
        desktopServices().showMessage (MessageIcon::warning, "Merge schedule blocks",
                                       "The merged schedule block would include unavailable dates.");
        return;
    }

    const auto next = cueBlocksAfterMerge (blocks, vectorIndex, merged, conflicts);

    const auto cueId = candidate.cueId;
    const auto result = document.replaceCueScheduleAssignments (cueId, dragCueAssignmentsBefore, next, "Merge Schedule Blocks");

    if (! result.succeeded())
    {
        showFailure ("Merge schedule blocks", result, "Schedule blocks could not be merged.");
        return;
    }

    refresh();

    const auto dated = getScheduleAssignmentsForCue (cueId);
    // The merge can change the order and number of the cue's blocks, so the merged one is found
    // again by its dates, falling back to the first.
    const auto found = std::find_if (dated.begin(), dated.end(),
                                     [&merged] (const ScheduleAssignment& block) { return sameDates (block, merged); });
    selectedBlockIndex = found != dated.end() ? static_cast<int> (found - dated.begin()) : 0;

    if (onCueBlockSelected)
        onCueBlockSelected (cueId, selectedBlockIndex);

    if (onScheduleChanged)
        onScheduleChanged();
}

void CalendarScheduleComponent::replaceAfterQuestion (std::size_t vectorIndex, const ScheduleAssignment& candidate,
                                                      const std::vector<int>& conflicts)
{
    const auto& blocks = document.getProject().getScheduleAssignments();

    if (vectorIndex >= blocks.size())
        return;

    const auto next = blocksAfterReplace (blocks, vectorIndex, candidate, conflicts);

    // The overlapped block may belong to another cue, so the edit spans the whole project's block
    // list rather than one cue's.
    const auto result = document.replaceProjectScheduleAssignments (dragProjectAssignmentsBefore, next, "Move Schedule Block");

    if (! result.succeeded())
    {
        showFailure ("Replace existing scheduled cue", result, "Schedule block could not be moved.");
        return;
    }

    refresh();

    if (onScheduleChanged)
        onScheduleChanged();
}

void CalendarScheduleComponent::showFailure (const juce::String& title, const ProjectDocumentResult& result,
                                             const juce::String& fallback)
{
    // The document's own message takes precedence; the fallback appears only when that message is
    // empty.
    desktopServices().showMessage (MessageIcon::warning, title,
                                   result.message.empty() ? fallback : fromModel (result.message));
}

} // namespace quorvel
