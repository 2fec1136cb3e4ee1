/*
 * Turns the document's calendar, cues and schedule blocks into the tables that drawing, hit
 * testing and selection read. A rebuild sets the day range, refreshes the cue lookups, checks and
 * groups the blocks, and orders the rows last, because the later steps read what the earlier ones
 * stored. Blocks are tied to cues by position in the project's cue list, and a display row is a
 * place in displayOrder that holds such a position. Block checks, cue keys and the row order are
 * kept between rebuilds and redone only when their inputs differ. Since the document can change
 * before the next rebuild, getCueIndex and findCue confirm a stored position before they trust it.
 */
#include "ui/project/CalendarScheduleComponent.h"

#include "core/CueOrder.h"
#include "project/ProjectValueComparison.h"
#include "ui/project/CalendarScheduleDetail.h"

#include <algorithm>
#include <cmath>
#include <numeric>

// The render model: the blocks that are drawn, the rows' display order and the lookups into them.
// It is rebuilt whole from the document, never patched.
namespace quorvel
{

namespace
{
    using calendar_detail::comesBeforeInBlockOrder;
    using calendar_detail::dayNumberOf;
    using calendar_detail::headerHeight;
    using calendar_detail::rowHeight;
} // namespace

void CalendarScheduleComponent::rebuildRenderModel()
{
    const auto& project = document.getProject();
    const auto& calendar = project.getCalendar();
    const auto& cues = project.getCues();
    const auto& blocks = project.getScheduleAssignments();

    // Both stay 0 when the calendar has no valid range. A day count of 0 is the mark for "no
    // calendar" that getDayIndexOf, getCueBlockBounds and the selection code test.
    projectStartDay = 0;
    projectDayCount = 0;

    if (calendar.hasValidDateRange())
    {
        projectStartDay = dayNumberOf (calendar.getStartDate());
        // Both ends count: a start on day 100 and a deadline on day 109 give 10 days, and equal
        // dates give 1. The cap is taken as a 64-bit minimum, before the narrowing to int.
        const auto days = dayNumberOf (calendar.getDeadline()) - projectStartDay + 1;
        projectDayCount = static_cast<int> (std::min<std::int64_t> (days, maxDayCount));
    }

    // Has to run before the block loop, which reads cueIndexById. The answer matters too: a kept
    // check holds a position in the cue list, and that position is stale once the ids have moved.
    const auto cueIdsChanged = updateCueLookups (cues);

    // A block's check reads only its own cue and dates and the calendar, so a block unchanged
    // since the last rebuild keeps its answer; a drag step then checks one block, not all of them.
    if (cueIdsChanged || ! sameCalendar (calendar, checkedCalendar))
    {
        checkedCalendar = calendar;
        blockChecks.clear();
    }

    // Checks are matched to blocks by position. After a block is removed from the middle, the
    // entries behind it face other blocks, and sameBlock makes those that differ run again.
    blockChecks.resize (blocks.size());
    renderedAssignments.clear();
    renderedAssignments.reserve (blocks.size());
    renderedBlocksByCue.resize (cues.size());

    // Only the inner lists are emptied, so their storage is reused by the next rebuild.
    for (auto& group : renderedBlocksByCue)
        group.clear();

    invalidAssignmentCount = 0;

    for (std::size_t k = 0; k < blocks.size(); ++k)
    {
        const auto& block = blocks[k];
        auto& check = blockChecks[k];

        if (! check.known || ! sameBlock (check.block, block))
        {
            const auto cue = cueIndexById.find (block.cueId.toString());
            check.block = block;
            check.known = true;
            check.cueIndex = cue != cueIndexById.end() ? cue->second : noCue;
            // The cue test comes first, so the engine is asked only about blocks whose cue was
            // found.
            check.shown = check.cueIndex != noCue
                          && scheduleEngine.validateAssignmentOfExistingCue (project, block).succeeded();
        }

        if (check.shown)
        {
            // The size before the push is the index the block is about to get, so these two lines
            // must keep their order. The stored k leads back from the drawn block to its place in
            // the project's list, past any hidden blocks.
            renderedBlocksByCue[check.cueIndex].push_back (static_cast<int> (renderedAssignments.size()));
            renderedAssignments.push_back ({ block, k });
        }
        else
        {
            // Counts blocks whose cue is unknown as well as those the engine rejects; neither kind
            // is drawn.
            ++invalidAssignmentCount;
        }
    }

    // Stable, so blocks with identical dates keep their project order.
    for (auto& group : renderedBlocksByCue)
        if (group.size() > 1)
            std::stable_sort (group.begin(), group.end(), [this] (int a, int b) {
                return comesBeforeInBlockOrder (renderedAssignments[static_cast<std::size_t> (a)].block,
                                                renderedAssignments[static_cast<std::size_t> (b)].block);
            });

    // Comes last because it reads the cue index in each block check as well as the ranks and
    // first-cue table from updateCueLookups.
    rebuildDisplayOrder();
}

// Compares the cues, position by position, with the keys kept from the last call and rebuilds only
// the tables that depend on what changed. The result reports id changes alone: renaming a cue
// renews the ranks but returns false, so the block checks survive.
bool CalendarScheduleComponent::updateCueLookups (const std::vector<Cue>& cues)
{
    auto idsChanged = cueKeys.size() != cues.size();
    // A new cue count forces both rebuilds, because the rank and first-cue tables have one entry
    // per cue.
    auto orderChanged = idsChanged;
    cueKeys.resize (cues.size());

    for (std::size_t i = 0; i < cues.size(); ++i)
    {
        const auto& cue = cues[i];
        auto& key = cueKeys[i];

        if (key.id != cue.id.toString())
        {
            key.id = cue.id.toString();
            idsChanged = true;
        }

        // The ranks are renewed only when one of these fields differs, so a cue order that read
        // another field would need that field kept in the key as well.
        if (key.reelNumber != cue.reelNumber || key.cueNumber != cue.cueNumber || key.cueName != cue.cueName)
        {
            key.reelNumber = cue.reelNumber;
            key.cueNumber = cue.cueNumber;
            key.cueName = cue.cueName;
            orderChanged = true;
        }
    }

    if (idsChanged)
    {
        // The first cue of an id answers for it, as a search from the front would.
        cueIndexById.clear();
        cueIndexById.reserve (cues.size());

        for (std::size_t i = 0; i < cues.size(); ++i)
            cueIndexById.emplace (cues[i].id.toString(), i);

        // Maps each cue to the first one sharing its id: ids A, B, A give 0, 1, 0. Duplicates can
        // then share one entry in tables filled per id.
        firstCueWithSameId.resize (cues.size());

        for (std::size_t i = 0; i < cues.size(); ++i)
            firstCueWithSameId[i] = cueIndexById.find (cues[i].id.toString())->second;
    }

    if (orderChanged)
    {
        // Ties in cue order fall to the project order, so every cue has one place; sorting by that
        // place later gives what sorting by the cue order itself would.
        std::vector<std::size_t> inCueOrder (cues.size());
        std::iota (inCueOrder.begin(), inCueOrder.end(), std::size_t { 0 });
        std::sort (inCueOrder.begin(), inCueOrder.end(), [&cues] (std::size_t a, std::size_t b) {
            if (cueComesBeforeInCueOrder (cues[a], cues[b]))
                return true;

            if (cueComesBeforeInCueOrder (cues[b], cues[a]))
                return false;

            return a < b;
        });

        cueOrderRank.resize (cues.size());

        // Inverts the sorted list: if the cues sort as 2, 0, 1, then cue 2 gets rank 0, cue 0 rank
        // 1 and cue 1 rank 2.
        for (std::size_t place = 0; place < inCueOrder.size(); ++place)
            cueOrderRank[inCueOrder[place]] = place;
    }

    // Tells rebuildDisplayOrder that its kept order was made from older lookups.
    if (idsChanged || orderChanged)
        ++cueLookupGeneration;

    return idsChanged;
}

bool CalendarScheduleComponent::sameCalendar (const ScheduleCalendar& a, const ScheduleCalendar& b)
{
    return sameScheduleCalendar (a, b);
}

bool CalendarScheduleComponent::sameBlock (const ScheduleAssignment& a, const ScheduleAssignment& b)
{
    return sameScheduleAssignment (a, b);
}

// Needs the block checks of the rebuild that calls it.
void CalendarScheduleComponent::rebuildDisplayOrder()
{
    const auto& project = document.getProject();
    const auto& cues = project.getCues();
    const auto& blocks = project.getScheduleAssignments();

    // Earliest dated block per cue id, hidden blocks included; found once, not per comparison.
    std::vector<LocalDate> earliestStart;

    // In any other view mode earliestStart stays empty, which the comparison below takes as "cue
    // order alone".
    if (viewMode == ViewMode::schedule)
    {
        std::vector<LocalDate> earliestOfId (cues.size());

        for (std::size_t k = 0; k < blocks.size() && k < blockChecks.size(); ++k)
        {
            const auto& block = blocks[k];
            // This is the position of the first cue with the id, so dates collect there and are
            // handed to the duplicates afterwards.
            const auto cue = blockChecks[k].cueIndex;

            if (cue == noCue || ! block.hasValidDateRange())
                continue;

            // An entry that is not yet valid means no dated block has been seen, so the first one
            // is taken as it is.
            if (! earliestOfId[cue].isValid() || block.startDate < earliestOfId[cue])
                earliestOfId[cue] = block.startDate;
        }

        earliestStart.resize (cues.size());

        for (std::size_t i = 0; i < cues.size(); ++i)
            earliestStart[i] = earliestOfId[firstCueWithSameId[i]];
    }

    // The order depends on nothing but these inputs. Dragging a cue's second block, for example,
    // leaves its earliest start alone, so the rows and firstDisplayRowOfId are kept without a
    // sort.
    if (displayOrderGeneration == cueLookupGeneration && displayOrderViewMode == viewMode
        && displayOrder.size() == cues.size() && displayOrderEarliestStarts == earliestStart)
        return;

    displayOrderGeneration = cueLookupGeneration;
    displayOrderViewMode = viewMode;
    displayOrderEarliestStarts = earliestStart;

    displayOrder.resize (cues.size());
    std::iota (displayOrder.begin(), displayOrder.end(), std::size_t { 0 });

    // Dated cues come before undated ones, then the earlier start wins, then the cue rank. Ranks
    // are unique, so no two rows tie and an unstable sort still gives one fixed order.
    std::sort (displayOrder.begin(), displayOrder.end(), [&] (std::size_t a, std::size_t b) {
        if (! earliestStart.empty())
        {
            const auto aDated = earliestStart[a].isValid();
            const auto bDated = earliestStart[b].isValid();

            if (aDated != bDated)
                return aDated;

            if (aDated && earliestStart[a] != earliestStart[b])
                return earliestStart[a] < earliestStart[b];
        }

        return cueOrderRank[a] < cueOrderRank[b];
    });

    // Indexed by cue position, not by row. Only the entry of the first cue of an id is filled; a
    // later duplicate's entry stays -1.
    firstDisplayRowOfId.assign (cues.size(), -1);

    for (std::size_t row = 0; row < displayOrder.size(); ++row)
    {
        auto& first = firstDisplayRowOfId[firstCueWithSameId[displayOrder[row]]];

        // Rows are visited from the top, so the first write is the topmost row and later
        // duplicates leave it alone.
        if (first < 0)
            first = static_cast<int> (row);
    }
}

//==================================================================================================
// Lookups

LocalDate CalendarScheduleComponent::getProjectDate (int dayIndex) const
{
    // The index is not checked against the day count; index 0 is the calendar's start date.
    return LocalDate::fromDayNumber (projectStartDay + dayIndex);
}

int CalendarScheduleComponent::getDayIndexOf (LocalDate date) const
{
    if (projectDayCount == 0 || ! date.isValid())
        return -1;

    // With a start on day 100 and 10 days, day 109 gives 9, while days 99 and 110 give -1.
    const auto index = dayNumberOf (date) - projectStartDay;
    return index >= 0 && index < projectDayCount ? static_cast<int> (index) : -1;
}

// Counted from the canvas' first day; floor, so that a point left of the canvas is a day before it.
int CalendarScheduleComponent::getDayUnderX (float x) const
{
    // Far beyond any screen, and small enough that the sum cannot overflow.
    constexpr float limit = 16777216.0f;
    // At a day width of 20, x = 45 is two days after the window's first, and x = -1 is the day
    // before it, where plain truncation would say day 0. The result can lie outside the calendar,
    // so callers have to check its range.
    return windowFirstDay + static_cast<int> (juce::jlimit (-limit, limit, std::floor (x / getDayWidth())));
}

const Cue* CalendarScheduleComponent::getCueForDisplayRow (int row) const
{
    const auto& cues = document.getProject().getCues();

    if (row < 0 || static_cast<std::size_t> (row) >= displayOrder.size())
        return nullptr;

    const auto index = displayOrder[static_cast<std::size_t> (row)];
    // The row order may be older than the cue list, so the position is checked again. The pointer
    // leads into the document's own list and must not be kept across a change to it.
    return index < cues.size() ? &cues[index] : nullptr;
}

// Gives the display row of the cue, not its place in the project's list; duplicates of an id
// answer with their topmost row, and an unknown id with -1.
int CalendarScheduleComponent::getCueIndex (const CueId& cueId) const
{
    const auto& cues = document.getProject().getCues();
    const auto found = cueIndexById.find (cueId.toString());

    if (found != cueIndexById.end() && found->second < firstDisplayRowOfId.size())
    {
        const auto row = firstDisplayRowOfId[found->second];

        if (row >= 0 && static_cast<std::size_t> (row) < displayOrder.size())
        {
            const auto index = displayOrder[static_cast<std::size_t> (row)];

            if (index < cues.size() && cues[index].id == cueId)
                return row;
        }
    }

    // The project changed since the last rebuild: look the slow way.
    for (std::size_t row = 0; row < displayOrder.size(); ++row)
        if (displayOrder[row] < cues.size() && cues[displayOrder[row]].id == cueId)
            return static_cast<int> (row);

    return -1;
}

// Answers from the current document, with the stored position only as a hint. A match still has to
// be the first with its id, so the cues before it are searched too; if the hint fails, the whole
// list is.
const Cue* CalendarScheduleComponent::findCue (const CueId& cueId) const
{
    const auto& cues = document.getProject().getCues();
    const auto found = cueIndexById.find (cueId.toString());

    if (found != cueIndexById.end() && found->second < cues.size() && cues[found->second].id == cueId)
    {
        // A cue with the same id earlier in the list would come first.
        const auto earlier = std::find_if (cues.begin(), cues.begin() + static_cast<std::ptrdiff_t> (found->second),
                                           [&cueId] (const Cue& cue) { return cue.id == cueId; });

        if (earlier == cues.begin() + static_cast<std::ptrdiff_t> (found->second))
            return &cues[found->second];
    }

    const auto it = std::find_if (cues.begin(), cues.end(), [&cueId] (const Cue& cue) { return cue.id == cueId; });
    return it != cues.end() ? &*it : nullptr;
}

// Reads only what the last rebuild stored. An unknown id gives null, while a known cue without
// drawn blocks gives an empty list. The values are indexes into renderedAssignments, and the
// pointer must not outlive the next rebuild.
const std::vector<int>* CalendarScheduleComponent::findRenderedBlocks (const CueId& cueId) const
{
    const auto found = cueIndexById.find (cueId.toString());

    if (found == cueIndexById.end() || found->second >= renderedBlocksByCue.size())
        return nullptr;

    return &renderedBlocksByCue[found->second];
}

// The pointers lead into renderedAssignments, which the next rebuild clears, so they are for
// immediate use.
std::vector<const ScheduleAssignment*> CalendarScheduleComponent::findAssignments (const CueId& cueId) const
{
    std::vector<const ScheduleAssignment*> result;

    if (const auto* group = findRenderedBlocks (cueId))
        for (const auto index : *group)
            result.push_back (&renderedAssignments[static_cast<std::size_t> (index)].block);

    return result;
}

const ScheduleAssignment* CalendarScheduleComponent::findAssignment (const CueId& cueId) const
{
    const auto* group = findRenderedBlocks (cueId);

    if (group == nullptr || group->empty())
        return nullptr;

    // The group is in block order, so the front is the first of the cue's drawn blocks.
    return &renderedAssignments[static_cast<std::size_t> (group->front())].block;
}

bool CalendarScheduleComponent::isDateSelected (LocalDate date) const
{
    return selectedRangeStart.isValid() && selectedRangeEnd.isValid() && selectedRangeStart <= date
           && date <= selectedRangeEnd;
}

juce::Rectangle<float> CalendarScheduleComponent::getCueBlockBounds (const Cue& cue, const ScheduleAssignment& block) const
{
    if (projectDayCount == 0)
        return {};

    const auto first = getProjectDate (0);
    const auto start = scheduleEngine.getDayIndex (first, block.startDate);
    const auto end = scheduleEngine.getDayIndex (first, block.endDate);
    const auto row = getCueIndex (cue.id);

    // A block has to start inside the calendar, but its end may run past it. With 10 days, a block
    // on days 8 to 12 is drawn on 8 to 9, and one starting on day 10 gets an empty rectangle.
    if (row < 0 || start < 0 || end < start || start >= projectDayCount)
        return {};

    return getDaySpanBounds (start, juce::jmin (end, projectDayCount - 1), static_cast<float> (row * rowHeight + headerHeight));
}

} // namespace quorvel
