/*
 * Runs a complete Project view on its own document and opens its inner widgets and operations to
 * tests. The harness owns the fake desktop, the document and the view; the access object it hands
 * out only refers to the view. Tests change the view through that access object and read the
 * outcome from the widgets, or from the harness's shortcuts to cues, undo names and message boxes.
 * An index written through the access object shows in the panel only after a refresh, which
 * selectCue includes.
 */
#pragma once

#include "ui/calculator/PanelTestSupport.h"
#include "ui/project/CalendarTestSupport.h"
#include "ui/project/ProjectModeComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace quorvel
{

// Reaches the cue-details panel, the schedule controls and the working-days operations of the
// Project view, to drive them the way the user and the calendar do.
struct ProjectCueDetailsTestAccess
{
    // Borrowed, so an access object must not be used once its view is destroyed. The accessors
    // return the live widgets, not copies, and name the view's members directly, so a rename there
    // has to be followed here.
    ProjectModeComponent& view;

    juce::TextEditor& cueName() { return view.cueNameEditor; }
    juce::TextEditor& cueNumber() { return view.cueNumberEditor; }
    juce::TextEditor& reel() { return view.reelEditor; }
    juce::TextEditor& timecodeIn() { return view.timecodeInEditor; }
    juce::TextEditor& timecodeOut() { return view.timecodeOutEditor; }
    juce::TextEditor& duration() { return view.durationEditor; }
    LongTextEditor& notes() { return view.notesEditor; }
    juce::Label& identity() { return view.cueIdentityLabel; }
    juce::ComboBox& difficulty() { return view.difficultyBox; }
    juce::ComboBox& status() { return view.statusBox; }
    juce::ComboBox& blockBox() { return view.scheduleBlockBox; }
    juce::TextEditor& scheduleStart() { return view.scheduleStartEditor; }
    juce::TextEditor& scheduleEnd() { return view.scheduleEndEditor; }
    juce::TextButton& assignButton() { return view.assignScheduleButton; }
    juce::TextButton& removeButton() { return view.removeScheduleButton; }
    juce::TextButton& workingDaysButton() { return view.workingDaysButton; }
    juce::TextButton& newShellCueButton() { return view.newShellCueButton; }
    juce::Label& completedCues() { return view.completedCuesValue; }
    CalendarScheduleComponent& calendar() { return view.calendar; }
    juce::ListBox& cueList() { return view.cueListBox; }
    // Returned by reference so that a test can also set the index, even to a value the user could
    // not reach. Writing it does not update any widget.
    int& selectedCueIndex() { return view.selectedCueIndex; }
    int& selectedBlockIndex() { return view.selectedScheduleBlockIndex; }

    void commit() { view.commitCueDetails(); }
    void refreshCueDetails() { view.refreshCueDetails(); }
    // Enters where the dialog hands over its texts, so the checks on name, number and duration run
    // without a window.
    void createShellCue (const juce::String& name, int reelNumber, const juce::String& number, const juce::String& duration)
    {
        view.createEmptyCueFromDialog (name, reelNumber, number, duration);
    }
    void toggleSelectedDays() { view.toggleSelectedWorkingDays(); }
    void toggleWeekends() { view.toggleWeekendWorkingDays(); }
    void clearNonWorkingDays() { view.clearNonWorkingDays(); }
    void assign() { view.assignSelectedCueSchedule(); }
    void removeSchedule() { view.removeSelectedCueSchedule(); }
};

namespace testing
{
    // One Project view, laid out, on its own document, with the recording desktop in force and
    // "today" fixed at 15-01-2026 (the fake's clock).
    struct ProjectViewHarness
    {
        explicit ProjectViewHarness (const Project& project)
        {
            // The New Shell Cue dialog centres itself on a display.
            ensureHeadlessMonitor();
            // The view is built on a document that already holds the project, and setSize then
            // lays it out, so the widgets have their places before a test uses them.
            document.newProject (project);
            view = std::make_unique<ProjectModeComponent> (document);
            view->setSize (1272, 700);
        }

        ~ProjectViewHarness()
        {
            // The view goes first, then the messages still in the queue are delivered while the
            // document and the fake desktop exist. Left to the members' own destruction, such
            // messages could reach a later test.
            view.reset();
            RecordingDesktopServices::pumpMessages (5);
        }

        ProjectCueDetailsTestAccess access() { return { *view }; }

        void selectCue (int index)
        {
            auto a = access();
            // Sets the index directly instead of going through the list or the calendar; the
            // refresh then fills the panel. -1 selects no cue.
            a.selectedCueIndex() = index;
            view->refresh();
        }

        // A negative index turns into a huge unsigned one, so at() throws for it just as for one
        // past the end.
        const Cue& cue (int index) const { return document.getProject().getCues().at (static_cast<std::size_t> (index)); }
        const ScheduleCalendar& workingCalendar() const { return document.getProject().getCalendar(); }
        juce::String undoName() { return document.getUndoManager().getUndoDescription(); }
        // Names of the undo steps, oldest first.
        juce::StringArray undoNames() { return document.getUndoManager().getUndoDescriptions(); }

        // Every box shown so far, as "title: message".
        juce::StringArray messages() const
        {
            juce::StringArray texts;

            // Dialogs are recorded as another kind and do not appear here, so an empty list means
            // that no message box was shown.
            for (auto* request : desktop.requestsOf (RecordingDesktopServices::Kind::message))
                texts.add (request->title + ": " + request->message);

            return texts;
        }

        // Clicks the calendar's date header on the first day column and shift-clicks the last one,
        // as the user selects a run of days.
        void selectCalendarDays (int firstDayIndex, int lastDayIndex)
        {
            auto& calendar = access().calendar();
            juce::Viewport* timelineViewport = nullptr;
            int viewports = 0;

            // Counts only the viewports among the children and takes the second, the same order
            // CalendarHarness relies on.
            for (auto* child : calendar.getChildren())
                if (auto* viewport = dynamic_cast<juce::Viewport*> (child))
                    if (++viewports == 2)
                        timelineViewport = viewport;

            ASSERT_NE (timelineViewport, nullptr);
            auto& timeline = *timelineViewport->getViewedComponent();
            // The scroll position is added so that the click lands 4 px below the visible top
            // edge, where the date header is, however far the rows are scrolled.
            const auto y = static_cast<float> (timelineViewport->getViewPositionY()) + 4.0f;
            // The middle of the day column: with days 40 px wide, day 3 gives 3.5 * 40 = 140.
            // Clicking there keeps clear of the edges between days.
            const auto x = [&calendar] (int dayIndex) { return (static_cast<float> (dayIndex) + 0.5f) * calendar.getDayWidth(); };

            const auto press = [&timeline] (juce::Point<float> position, juce::ModifierKeys mods)
            {
                // The same event serves for press and release, at one position and not marked as
                // dragged, so the timeline sees a plain click.
                const auto e = CalendarHarness::event (timeline, position, position, mods, false);
                timeline.mouseDown (e);
                timeline.mouseUp (e);
            };

            press ({ x (firstDayIndex), y }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));

            // For a single day the first click is enough. For a run, shift on the second click
            // extends the selection from the first day.
            if (lastDayIndex != firstDayIndex)
                press ({ x (lastDayIndex), y },
                       juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier));
        }

        // The order is needed for destruction, which runs backwards: the document goes before the
        // scoped replacement ends, and the fake itself goes last.
        RecordingDesktopServices desktop;
        ScopedDesktopServices scopedDesktop { desktop };
        TimelineDocument document;
        std::unique_ptr<ProjectModeComponent> view;

    };
} // namespace testing

} // namespace quorvel
