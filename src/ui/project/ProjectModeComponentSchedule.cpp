/*
 * Changes which calendar days count as working, and assigns, replaces or removes the date blocks
 * of the selected cue. Calendar edits are prepared on a separate ScheduleCalendar and reach the
 * document through applyWorkingDaysChange. Block edits go through the document as well, and the
 * view is refreshed in full once a change succeeds, while a failure is shown as a message. The
 * block selector and the replacement share selectedScheduleBlockIndex, a position in the sorted
 * list from getScheduleAssignmentsForCue, so both depend on that one order.
 */
#include "ui/project/ProjectModeComponent.h"

#include "project/ScheduleEngine.h"
#include "project/ScheduleRules.h"
#include "ui/DesktopServices.h"

#include <algorithm>
#include <cstdint>

// Working days and the schedule-block controls of the cue details.
//
// A calendar may span years 1 to 9999 and list a million non-working days: every date set here is
// built once, kept sorted and merged with the calendar's sorted list, and blocks are tested by
// their range against the sorted dates, never day by day.
namespace quorvel
{

namespace
{
    const juce::String scheduledCuesTitle ("Scheduled Cues on Selected Days");
    const juce::String scheduledCuesMessage ("One or more cues are already scheduled on days you are marking as "
                                             "non-working.\n\nPlease move or remove those schedules before changing "
                                             "these days to non-working.");

    ProjectDocumentResult formFailure (const char* message)
    {
        return ProjectDocumentResult::failure (ProjectDocumentErrorCode::invalidProjectData, message, {});
    }

    bool blocksOverlap (const ScheduleAssignment& a, const ScheduleAssignment& b)
    {
        // Both end dates belong to a block, so blocks that share a single day overlap: 1 to 3
        // March overlaps 3 to 5 March, but not 4 to 6 March.
        return ! (a.endDate < b.startDate || b.endDate < a.startDate);
    }
} // namespace

//==============================================================================
void ProjectModeComponent::showWorkingDaysMenu()
{
    juce::PopupMenu menu;
    menu.addItem (1, "Toggle Selected Day(s)");
    menu.addItem (2, "Toggle Weekends");
    menu.addSeparator();
    menu.addItem (3, "Clear Non-Working Days");

    // The choice arrives in a callback, when the view may already be gone; the SafePointer is then
    // null.
    desktopServices().showPopupMenu (menu, juce::PopupMenu::Options().withTargetComponent (&workingDaysButton),
                                     [safeThis = juce::Component::SafePointer<ProjectModeComponent> (this)] (int result)
                                     {
                                         auto* view = safeThis.getComponent();

                                         if (view == nullptr)
                                             return;

                                         // The cases must match the item ids given above. Closing
                                         // the menu without a choice gives 0 and falls to the
                                         // default.
                                         switch (result)
                                         {
                                             case 1: view->toggleSelectedWorkingDays(); break;
                                             case 2: view->toggleWeekendWorkingDays(); break;
                                             case 3: view->clearNonWorkingDays(); break;
                                             default: break;
                                         }
                                     });
}

void ProjectModeComponent::toggleSelectedWorkingDays()
{
    auto dates = calendar.getSelectedDates();

    if (dates.empty())
    {
        desktopServices().showMessage (MessageIcon::information, "No Dates Selected",
                                       "Select one or more days in the calendar before changing working-day status.",
                                       nullptr);
        return;
    }

    // std::unique drops only neighbouring duplicates, so the sort has to come first. The helpers
    // below also get their dates in sorted order this way.
    std::sort (dates.begin(), dates.end());
    dates.erase (std::unique (dates.begin(), dates.end()), dates.end());

    const auto& project = document.getProject();
    // The dates toggle as a group: they become working days only if all of them are listed as
    // non-working. With Monday listed and Tuesday not, the first toggle makes both non-working and
    // the next makes both working.
    const auto makeWorking = allListedAsNonWorking (project.getCalendar(), dates);

    // Every selected date counts, also one that is already non-working.
    if (! makeWorking && scheduledCueTouchesAnyDate (project, dates))
    {
        desktopServices().showMessage (MessageIcon::warning, scheduledCuesTitle, scheduledCuesMessage, nullptr);
        return;
    }

    applyWorkingDaysChange (withNonWorkingDays (project.getCalendar(), dates, ! makeWorking), "Toggle Day");
}

void ProjectModeComponent::toggleWeekendWorkingDays()
{
    const auto& project = document.getProject();
    const auto& schedule = project.getCalendar();
    const auto weekends = weekendDatesBetween (schedule.getStartDate(), schedule.getDeadline());

    // With no weekend inside the project range there is nothing to toggle, and no message is
    // shown.
    if (weekends.empty())
        return;

    const auto makeWorking = allListedAsNonWorking (schedule, weekends);

    // Scheduled cues can only stand in the way of marking days as non-working; turning weekends
    // back into working days skips this test.
    if (! makeWorking && scheduledCueTouchesAnyDate (project, weekends))
    {
        desktopServices().showMessage (MessageIcon::warning, scheduledCuesTitle, scheduledCuesMessage, nullptr);
        return;
    }

    applyWorkingDaysChange (withNonWorkingDays (schedule, weekends, ! makeWorking), "Toggle Weekends");
}

void ProjectModeComponent::clearNonWorkingDays()
{
    // This is a copy, so the document stays as it is until applyWorkingDaysChange hands the result
    // over.
    auto changed = document.getProject().getCalendar();
    const auto start = changed.getStartDate();
    const auto deadline = changed.getDeadline();

    std::vector<LocalDate> kept;

    // Only days inside the project range are cleared, both ends included. For a project from 1 to
    // 31 March, a non-working 28 February is kept while 1 and 31 March are dropped. The loop keeps
    // the list's order, so a sorted list stays sorted.
    for (const auto& day : changed.getNonWorkingDays())
        if (day < start || day > deadline)
            kept.push_back (day);

    changed.setNonWorkingDays (std::move (kept));
    applyWorkingDaysChange (changed, "Clear Non-Working Days");
}

// The last step of all three working-day commands; the title is used only when the document
// refuses the change.
void ProjectModeComponent::applyWorkingDaysChange (const ScheduleCalendar& changed, const juce::String& failureTitle)
{
    const auto result = document.updateScheduleCalendar (changed);

    if (result.succeeded())
        refresh();
    else
        showDocumentResult (failureTitle, result);
}

//==============================================================================
std::vector<const ScheduleAssignment*> ProjectModeComponent::getScheduleAssignmentsForCue (const CueId& cueId) const
{
    // The pointers lead into the project's own list, so they must not be used after the schedule
    // changes.
    std::vector<const ScheduleAssignment*> blocks;

    for (const auto& block : document.getProject().getScheduleAssignments())
        if (block.cueId == cueId && block.hasValidDateRange())
            blocks.push_back (&block);

    std::sort (blocks.begin(), blocks.end(), [] (const ScheduleAssignment* a, const ScheduleAssignment* b)
    {
        // Equal start dates are ordered by end date, which keeps the block numbers in the selector
        // steady for blocks that differ in either date.
        return a->startDate != b->startDate ? a->startDate < b->startDate : a->endDate < b->endDate;
    });

    return blocks;
}

LocalDate ProjectModeComponent::defaultScheduleDateForProject (const Project& project)
{
    const auto start = project.getCalendar().getStartDate();
    return start.isValid() ? start : todayLocalDate();
}

// Rebuilds the list without notifications, so filling it does not count as the user choosing a
// block.
void ProjectModeComponent::refreshScheduleBlockSelector (const Cue* cue)
{
    scheduleBlockBox.clear (juce::dontSendNotification);

    const auto blockCount = cue != nullptr ? static_cast<int> (getScheduleAssignmentsForCue (cue->id).size()) : 0;
    // With no cue, or a cue without blocks, the box still offers "Block 1", which
    // assignSelectedCueSchedule can then create.
    const auto itemCount = std::max (1, blockCount);
    // The remembered position is pulled back when blocks have gone: index 2 with two blocks left
    // becomes 1, shown as "Block 2".
    selectedScheduleBlockIndex = juce::jlimit (0, itemCount - 1, selectedScheduleBlockIndex);

    for (int position = 1; position <= itemCount; ++position)
        scheduleBlockBox.addItem ("Block " + juce::String (position), position);

    // Item ids are the index plus 1, as JUCE uses id 0 for no selection.
    scheduleBlockBox.setSelectedId (selectedScheduleBlockIndex + 1, juce::dontSendNotification);
}

void ProjectModeComponent::assignSelectedCueSchedule()
{
    const auto* cue = getSelectedCue();

    if (cue == nullptr)
    {
        showDocumentResult ("Assign Schedule", formFailure ("Select a cue before assigning a schedule."));
        return;
    }

    const auto start = parseDisplayDate (scheduleStartEditor.getText().trim());
    const auto end = parseDisplayDate (scheduleEndEditor.getText().trim());

    if (! start.isValid() || ! end.isValid())
    {
        showDocumentResult ("Assign Schedule", formFailure ("Schedule dates must use DD-MM-YYYY format."));
        refreshCueDetails();
        return;
    }

    const auto result = replaceSelectedScheduleBlock (cue->id, start, end);

    if (result.succeeded())
    {
        refresh();
        return;
    }

    const auto message = juce::String::fromUTF8 (result.message.c_str());

    // The kind of failure is told by its wording, so these search texts must stay in step with the
    // messages that the schedule checks produce. A message matching neither gets the general
    // display.
    if (message.contains ("outside the project date range"))
        desktopServices().showMessage (MessageIcon::warning, "Assign Schedule",
                                       "This schedule is outside the project date range.\n\nPlease adjust the schedule "
                                       "or extend the project dates.",
                                       nullptr);
    else if (message.contains ("non-working day"))
        desktopServices().showMessage (MessageIcon::warning, "Non-Working Day",
                                       "This schedule includes one or more non-working days.\n\nPlease choose working "
                                       "days or change the selected days back to working days.",
                                       nullptr);
    else
        showDocumentResult ("Assign Schedule", result);

    refreshCueDetails();
}

ProjectDocumentResult ProjectModeComponent::replaceSelectedScheduleBlock (const CueId& cueId, LocalDate start, LocalDate end)
{
    const ScheduleAssignment candidate { cueId, start, end };
    // The engine checks the new range against the project first, before any existing block of the
    // cue is looked at.
    const auto checked = ScheduleEngine().validateAssignment (document.getProject(), candidate);

    // Only the first error is passed on, and its wording is what assignSelectedCueSchedule
    // searches.
    if (! checked.succeeded())
        return ProjectDocumentResult::failure (ProjectDocumentErrorCode::invalidProjectData, checked.errors.front().message, {});

    const auto blocks = getScheduleAssignmentsForCue (cueId);

    // A cue without blocks has nothing to replace, so the range is simply assigned.
    if (blocks.empty())
        return document.assignCueToRange (cueId, start, end);

    const auto count = static_cast<int> (blocks.size());
    const auto shown = static_cast<std::size_t> (juce::jlimit (0, count - 1, selectedScheduleBlockIndex));

    // The shown block is skipped because the candidate takes its place; otherwise moving a block
    // by one day would clash with itself. With blocks 1 to 3 and 5 to 7 March, changing the first
    // to 2 to 4 passes, while 2 to 5 shares the 5th and is refused.
    for (std::size_t position = 0; position < blocks.size(); ++position)
        if (position != shown && blocksOverlap (candidate, *blocks[position]))
            return formFailure ("Schedule blocks for the same cue cannot overlap.");

    // The blocks are copied by value because the replacement changes the list that the pointers
    // lead into.
    std::vector<ScheduleAssignment> previous;
    previous.reserve (blocks.size());

    for (const auto* block : blocks)
        previous.push_back (*block);

    // The new list differs from the old one at a single position, so the cue's other blocks keep
    // their dates. It must be copied before previous is moved away below.
    auto next = previous;
    next[shown] = candidate;

    return document.replaceCueScheduleAssignments (cueId, std::move (previous), std::move (next), "Assign Cue Schedule");
}

void ProjectModeComponent::removeSelectedCueSchedule()
{
    const auto* cue = getSelectedCue();

    if (cue == nullptr)
    {
        showDocumentResult ("Remove Schedule", formFailure ("Select a cue before removing a schedule."));
        return;
    }

    // Only the cue's id is passed, so the block chosen in the selector plays no part in the
    // removal.
    const auto result = document.removeCueSchedule (cue->id);

    if (result.succeeded())
    {
        refresh();
        return;
    }

    showDocumentResult ("Remove Schedule", result);
    refreshCueDetails();
}

} // namespace quorvel
