/*
 * Keeps the selected date range, cue and block, and turns pointer positions into selections, menus
 * and drags. A block index counts a cue's dated blocks in block order, hidden ones included,
 * whereas a vector index is a place in the project's whole list; hit testing goes from drawn block
 * to vector index to block index. A press on the grid selects first, and only then opens the menu
 * or records the state a drag starts from. That order matters because selecting runs a callback,
 * so the cue and the block are looked up again afterwards.
 */
#include "ui/project/CalendarScheduleComponent.h"

#include "ui/project/CalendarScheduleDetail.h"
#include "ui/project/CalendarScheduleViewport.h"
#include "ui/project/CalendarTimelineCanvas.h"

#include <algorithm>
#include <cmath>

// Selection: the header's date range, the selected cue and block, hit testing and the presses
// that select, open the cue menu or arm a drag.
namespace quorvel
{

namespace
{
    using calendar_detail::comesBeforeInBlockOrder;
    using calendar_detail::dayNumberOf;
    using calendar_detail::headerHeight;
    using calendar_detail::rowHeight;

    // The reach of a resize edge. A point must also lie within the block, so only the inner side
    // of the edge counts.
    constexpr int edgeZone = 7;
} // namespace

void CalendarScheduleComponent::clearSelectedDateRange()
{
    // Without an anchor, the next extending click starts a new range instead of stretching the old
    // one.
    dateSelectionAnchor = {};
    selectedRangeStart = {};
    selectedRangeEnd = {};

    if (timelineCanvas != nullptr)
        timelineCanvas->repaint();
}

std::vector<LocalDate> CalendarScheduleComponent::getSelectedDates() const
{
    std::vector<LocalDate> dates;

    if (! selectedRangeStart.isValid() || ! selectedRangeEnd.isValid() || projectDayCount == 0)
        return dates;

    // Clips the range to the calendar. With 10 days, a selection from day -2 to 3 gives days 0 to
    // 3; one from 12 to 14 gives first 12 and last 9, so the loop adds nothing.
    const auto first = std::max<std::int64_t> (0, dayNumberOf (selectedRangeStart) - projectStartDay);
    const auto last = std::min<std::int64_t> (projectDayCount - 1,
                                              dayNumberOf (selectedRangeEnd) - projectStartDay);

    for (auto i = first; i <= last; ++i)
        dates.push_back (getProjectDate (static_cast<int> (i)));

    return dates;
}

void CalendarScheduleComponent::selectCue (const CueId& cueId)
{
    // An invalid id changes nothing here; deselecting goes through clearAllSelections.
    if (! cueId.isValid())
        return;

    setSelectedCueId (cueId);

    if (onCueBlockSelected)
        onCueBlockSelected (cueId, 0);
}

void CalendarScheduleComponent::selectScheduleBlock (const CueId& cueId, int blockIndex)
{
    selectedBlockIndex = juce::jmax (0, blockIndex);
    setSelectedCueId (cueId);

    if (onCueBlockSelected)
        onCueBlockSelected (cueId, selectedBlockIndex);
}

void CalendarScheduleComponent::clearAllSelections()
{
    clearSelectedDateRange();
    // An empty id stands for "no cue", and the callback below receives the same.
    setSelectedCueId ({});

    if (onCueBlockSelected)
        onCueBlockSelected ({}, 0);
}

void CalendarScheduleComponent::selectDateAtIndex (int dayIndex, bool extend)
{
    // Pointer positions can map to days outside the calendar, and these leave the selection as it
    // was. Without a calendar the count is 0, so every index is refused.
    if (dayIndex < 0 || dayIndex >= projectDayCount)
        return;

    const auto d = getProjectDate (dayIndex);

    // The anchor stays put while a range is extended: a click on day 5 and a shift-click on day 8
    // select 5 to 8, and a further shift-click on day 2 selects 2 to 5. The start is thus never
    // after the end.
    if (! extend || ! dateSelectionAnchor.isValid())
    {
        dateSelectionAnchor = selectedRangeStart = selectedRangeEnd = d;
    }
    else if (d < dateSelectionAnchor)
    {
        selectedRangeStart = d;
        selectedRangeEnd = dateSelectionAnchor;
    }
    else
    {
        selectedRangeStart = dateSelectionAnchor;
        selectedRangeEnd = d;
    }

    if (timelineCanvas != nullptr)
        timelineCanvas->repaint();
}

// Defines the numbering behind every block index. It reads the document rather than the drawn
// blocks, so a hidden block keeps its number and the blocks after it do not shift.
std::vector<std::size_t> CalendarScheduleComponent::getDatedVectorIndexes (const CueId& cueId) const
{
    const auto& blocks = document.getProject().getScheduleAssignments();
    std::vector<std::size_t> indexes;

    for (std::size_t k = 0; k < blocks.size(); ++k)
        if (blocks[k].cueId == cueId && blocks[k].hasValidDateRange())
            indexes.push_back (k);

    std::stable_sort (indexes.begin(), indexes.end(),
                      [&blocks] (std::size_t a, std::size_t b) { return comesBeforeInBlockOrder (blocks[a], blocks[b]); });
    return indexes;
}

int CalendarScheduleComponent::getBlockIndexOfVectorIndex (const CueId& cueId, std::size_t vectorIndex) const
{
    const auto indexes = getDatedVectorIndexes (cueId);
    const auto found = std::find (indexes.begin(), indexes.end(), vectorIndex);
    // If the cue's dated blocks sit at 7 and 2 in the project's list, vector index 2 is block 1. A
    // block that is undated or belongs to another cue gives -1.
    return found != indexes.end() ? static_cast<int> (found - indexes.begin()) : -1;
}

std::vector<ScheduleAssignment> CalendarScheduleComponent::getScheduleAssignmentsForCue (const CueId& cueId) const
{
    const auto& blocks = document.getProject().getScheduleAssignments();
    std::vector<ScheduleAssignment> result;

    for (const auto index : getDatedVectorIndexes (cueId))
        result.push_back (blocks[index]);

    return result;
}

// A cue's whole block list as the document takes it: the dated blocks in block order, then any
// block without a real date range. The document replaces every block of the cue, so leaving a
// block out would delete it; handed over, it makes the document refuse with its reason instead.
std::vector<ScheduleAssignment> CalendarScheduleComponent::getWholeBlockListForCue (const CueId& cueId) const
{
    auto result = getScheduleAssignmentsForCue (cueId);

    for (const auto& block : document.getProject().getScheduleAssignments())
        if (block.cueId == cueId && ! block.hasValidDateRange())
            result.push_back (block);

    return result;
}

int CalendarScheduleComponent::getCueBlockIndexAtPosition (const Cue& cue, juce::Point<float> position) const
{
    if (projectDayCount == 0 || getCueIndex (cue.id) < 0)
        return -1;

    const auto* group = findRenderedBlocks (cue.id);

    if (group == nullptr)
        return -1;

    // The group is in block order, so where blocks overlap the earlier one takes the hit.
    for (const auto index : *group)
    {
        const auto& rendered = renderedAssignments[static_cast<std::size_t> (index)];

        // The place in the group will not do as a block index, since hidden blocks are missing
        // from it: if the first dated block is hidden, the first drawn one is still block 1.
        if (getCueBlockBounds (cue, rendered.block).contains (position))
            return getBlockIndexOfVectorIndex (cue.id, rendered.vectorIndex);
    }

    return -1;
}

CalendarScheduleComponent::InteractionMode
CalendarScheduleComponent::getInteractionModeAtPosition (const Cue& cue, int blockIndex, juce::Point<float> position) const
{
    const auto dated = getDatedVectorIndexes (cue.id);

    if (blockIndex < 0 || static_cast<std::size_t> (blockIndex) >= dated.size())
        return InteractionMode::none;

    // Goes through the vector index because block indexes count hidden blocks and the group does
    // not. A hidden block finds no match below and gives none.
    const auto vectorIndex = dated[static_cast<std::size_t> (blockIndex)];
    const auto* group = findRenderedBlocks (cue.id);

    if (group == nullptr)
        return InteractionMode::none;

    for (const auto index : *group)
    {
        const auto& rendered = renderedAssignments[static_cast<std::size_t> (index)];

        if (rendered.vectorIndex != vectorIndex)
            continue;

        const auto bounds = getCueBlockBounds (cue, rendered.block);

        if (! bounds.contains (position))
            return InteractionMode::none;

        // The start edge is tested first and wins on narrow blocks: in one 10 pixels wide, a point
        // 6 from the left and 4 from the right resizes the start.
        if (std::abs (position.x - bounds.getX()) <= static_cast<float> (edgeZone))
            return InteractionMode::resizeStart;

        if (std::abs (position.x - bounds.getRight()) <= static_cast<float> (edgeZone))
            return InteractionMode::resizeEnd;

        return InteractionMode::move;
    }

    return InteractionMode::none;
}

int CalendarScheduleComponent::getAssignmentVectorIndexForBlock (const CueId& cueId, int blockIndex) const
{
    const auto dated = getDatedVectorIndexes (cueId);

    if (blockIndex < 0 || static_cast<std::size_t> (blockIndex) >= dated.size())
        return -1;

    return static_cast<int> (dated[static_cast<std::size_t> (blockIndex)]);
}

void CalendarScheduleComponent::pressOnTimeline (const juce::MouseEvent& event)
{
    const auto position = event.position;
    const auto viewY = static_cast<float> (getTimelineViewPositionY());

    // The header sits at the top of the visible part, over whatever row has scrolled beneath it,
    // so it is tested before the rows and covers their blocks.
    if (position.y >= viewY && position.y < viewY + static_cast<float> (headerHeight))
    {
        selectDateAtIndex (getDayUnderX (position.x), event.mods.isShiftDown());
        return;
    }

    // A block lies inside its own row, so only the row under the pointer can hold it.
    const auto row = position.y >= static_cast<float> (headerHeight)
                         ? static_cast<int> ((position.y - static_cast<float> (headerHeight)) / static_cast<float> (rowHeight))
                         : -1;
    const auto* cue = getCueForDisplayRow (row);
    const auto blockIndex = cue != nullptr ? getCueBlockIndexAtPosition (*cue, position) : -1;

    if (blockIndex < 0)
    {
        // A press on empty grid drops the date range along with the cue and block.
        clearAllSelections();
        return;
    }

    // A copy, because the selection callback may change the document and leave the cue pointer
    // dangling.
    const auto cueId = cue->id;
    selectScheduleBlock (cueId, blockIndex);

    if (event.mods.isPopupMenu())
    {
        showCueContextMenu (cueId, event.getScreenPosition(), true, blockIndex);
        return;
    }

    // Fetched anew after the callback; if the cue or block is gone by now, no drag is armed.
    cue = findCue (cueId);
    const auto vectorIndex = getAssignmentVectorIndexForBlock (cueId, blockIndex);
    const auto mode = cue != nullptr ? getInteractionModeAtPosition (*cue, blockIndex, position) : InteractionMode::none;

    if (vectorIndex < 0 || mode == InteractionMode::none)
        return;

    // Read only after selecting, so the copies below show the project as it stands when the drag
    // begins. Nothing has moved yet, hence dragMoved is false and the current block equals the
    // original.
    const auto& blocks = document.getProject().getScheduleAssignments();
    dragMode = mode;
    dragMoved = false;
    dragCueId = cueId;
    dragBlockIndex = blockIndex;
    dragAssignmentIndex = vectorIndex;
    dragStartDayIndex = getDayUnderX (position.x);
    dragOriginalAssignment = blocks[static_cast<std::size_t> (vectorIndex)];
    dragCurrentAssignment = dragOriginalAssignment;
    dragCueAssignmentsBefore = getWholeBlockListForCue (cueId);
    dragProjectAssignmentsBefore = blocks;

    // The grid takes the keyboard for the drag, and the guard is re-added so that it is the last
    // listener: an undo key pressed mid-drag reaches the calendar before it reaches the screen.
    if (timelineViewport != nullptr)
    {
        timelineViewport->removeKeyListener (dragKeyGuard.get());
        timelineViewport->addKeyListener (dragKeyGuard.get());
        timelineViewport->setWantsKeyboardFocus (true);

        if (timelineViewport->isShowing())
            timelineViewport->grabKeyboardFocus();
    }
}

void CalendarScheduleComponent::pressOnCueColumn (const juce::MouseEvent& event)
{
    const auto y = event.getPosition().y;

    // Needed before the division, which rounds toward zero: one pixel above the first row would
    // otherwise count as row 0.
    if (y < headerHeight)
        return;

    const auto* cue = getCueForDisplayRow ((y - headerHeight) / rowHeight);

    if (cue == nullptr)
        return;

    const auto cueId = cue->id;
    selectCue (cueId);

    if (event.mods.isPopupMenu())
        showCueContextMenu (cueId, event.getScreenPosition(), false, 0);
}

CalendarScheduleComponent::InteractionMode
CalendarScheduleComponent::selectedBlockInteractionAt (juce::Point<float> position) const
{
    // With no cue selected the row is -1 and the cue null, which gives none. Only the selected
    // block answers with a mode, so hovering over other blocks does not offer a drag.
    const auto* cue = getCueForDisplayRow (getCueIndex (selectedCueId));

    if (cue == nullptr || getCueBlockIndexAtPosition (*cue, position) != selectedBlockIndex)
        return InteractionMode::none;

    return getInteractionModeAtPosition (*cue, selectedBlockIndex, position);
}

} // namespace quorvel
