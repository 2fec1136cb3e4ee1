/*
 * Runs the working-day operations and the schedule form of the Project view against a document,
 * while menus and message boxes are recorded. An action goes in through the view's buttons or
 * handlers, and its effect is read back from the document's calendar or blocks, the recorded boxes
 * and the names of the undo steps. A change that goes through is expected to leave an undo step
 * and no box, a refused one a box and unchanged data. Table tests build a new harness for each
 * case, so nothing recorded in one counts in the next.
 */
#include "ui/project/ProjectCueDetailsTestSupport.h"

#include <gtest/gtest.h>

namespace quorvel
{

namespace
{
    using testing::block;
    using testing::date;
    using testing::makeCue;
    using testing::makeProject;
    using testing::ProjectViewHarness;
    using testing::RecordingDesktopServices;

    // The harness gives a box as its title, a colon and its text, and the tests compare the whole
    // string, so a change to the wording in the view has to be made here too. Toggling selected
    // days and toggling weekends share this box.
    const juce::String scheduledCuesBox ("Scheduled Cues on Selected Days: One or more cues are already scheduled on days "
                                         "you are marking as non-working.\n\nPlease move or remove those schedules "
                                         "before changing these days to non-working.");

    // Holds two cues so that a block can lie on the selected cue or on another one; cue a is at
    // index 0. The dates are not checked, and one test passes a start after the deadline on
    // purpose. makeProject takes the blocks before the non-working days, the reverse of the order
    // here.
    Project projectFrom (LocalDate start, LocalDate deadline, std::vector<LocalDate> nonWorking = {},
                         std::vector<ScheduleAssignment> blocks = {})
    {
        return makeProject ({ makeCue ("a", "1", "A"), makeCue ("b", "2", "B") }, std::move (blocks),
                            std::move (nonWorking), start, deadline);
    }
} // namespace

//==============================================================================
TEST (ProjectWorkingDaysMenu, OffersTheThreeOperationsAtTheButton)
{
    // 4 July 2026 is a Saturday, one of the four weekend days in this range, so toggling weekends
    // has three days left to add.
    ProjectViewHarness h (projectFrom (date (2026, 7, 1), date (2026, 7, 14), { date (2026, 7, 4) }));
    auto a = h.access();
    a.workingDaysButton().onClick();

    auto* request = h.desktop.lastOf (RecordingDesktopServices::Kind::popupMenu);
    ASSERT_NE (request, nullptr);
    EXPECT_EQ (request->menuOptions.getTargetComponent(), &a.workingDaysButton());

    juce::StringArray items;

    for (juce::PopupMenu::MenuItemIterator it (request->menu); it.next();)
    {
        const auto& item = it.getItem();
        items.add (item.isSeparator ? juce::String ("---") : juce::String (item.itemID) + " " + item.text);
        EXPECT_TRUE (item.isSeparator || item.isEnabled);
        EXPECT_FALSE (item.isTicked);
    }

    EXPECT_EQ (items, juce::StringArray ({ "1 Toggle Selected Day(s)", "2 Toggle Weekends", "---", "3 Clear Non-Working Days" }));

    // Dismissed: nothing. Item 2 toggles the weekends.
    h.desktop.answer (0);
    EXPECT_EQ (h.workingCalendar().getNonWorkingDays().size(), 1u);
    a.workingDaysButton().onClick();
    h.desktop.answer (2);
    EXPECT_EQ (h.workingCalendar().getNonWorkingDays(),
               (std::vector<LocalDate> { date (2026, 7, 4), date (2026, 7, 5), date (2026, 7, 11), date (2026, 7, 12) }));

    a.workingDaysButton().onClick();
    h.desktop.answer (3);
    EXPECT_TRUE (h.workingCalendar().getNonWorkingDays().empty());
    EXPECT_TRUE (h.messages().isEmpty());
}

// The view is made by hand instead of through the harness, so that it can be destroyed while the
// document and the recorded menu live on.
TEST (ProjectWorkingDaysMenu, AnAnswerAfterTheViewIsGoneDoesNothing)
{
    testing::ensureHeadlessMonitor();
    RecordingDesktopServices desktop;
    ScopedDesktopServices scoped (desktop);
    TimelineDocument document;
    document.newProject (projectFrom (date (2026, 7, 1), date (2026, 7, 14)));
    auto view = std::make_unique<ProjectModeComponent> (document);
    ProjectCueDetailsTestAccess { *view }.workingDaysButton().onClick();
    // The menu is still waiting for its answer here. Choice 2 would add four weekend days, so an
    // empty list afterwards shows that the late answer changed nothing.
    view.reset();
    desktop.answer (2);
    EXPECT_TRUE (document.getProject().getCalendar().getNonWorkingDays().empty());
}

//==============================================================================
// 1 July 2026 is a Wednesday and the first day column.
TEST (ProjectWorkingDays, ToggleSelectedDays)
{
    struct Case
    {
        const char* name;
        std::vector<LocalDate> nonWorking;
        std::vector<ScheduleAssignment> blocks;
        // Day columns counted from 0 at the project's start, both ends included: 0 to 2 selects 1,
        // 2 and 3 July.
        int firstDay;
        int lastDay;
        std::vector<LocalDate> expected;
        const char* box; // nullptr: changed without a box
    };

    const auto jul = [] (int day) { return date (2026, 7, day); };
    // One working day in the selection is enough to make the whole selection non-working; only a
    // selection that is non-working throughout turns back to working. Blocks matter only in the
    // first direction, and there a block on a selected day refuses the change even if that day is
    // already listed: selecting 1 and 2 July would alter only 2 July, yet the block on 1 July
    // stops it.
    const Case cases[] = {
        { "mixed become non-working", { jul (2) }, {}, 0, 2, { jul (1), jul (2), jul (3) }, nullptr },
        { "all non-working become working, blocks or not", { jul (1), jul (2), jul (3), jul (9) },
          { block ("a", jul (2), jul (2)) }, 0, 2, { jul (9) }, nullptr },
        { "a block on a selected working day", {}, { block ("b", jul (3), jul (6)) }, 0, 2, {}, "refused" },
        { "a block on a selected day that is already non-working", { jul (1) }, { block ("a", jul (1), jul (1)) }, 0, 1,
          { jul (1) }, "refused" },
        { "blocks elsewhere do not count", {}, { block ("a", jul (4), jul (8)) }, 0, 2, { jul (1), jul (2), jul (3) },
          nullptr },
        { "a reversed block has no day", {}, { block ("a", jul (3), jul (1)) }, 0, 2, { jul (1), jul (2), jul (3) },
          nullptr },
    };

    for (const auto& c : cases)
    {
        ProjectViewHarness h (projectFrom (jul (1), date (2026, 9, 30), c.nonWorking, c.blocks));
        h.selectCalendarDays (c.firstDay, c.lastDay);
        ASSERT_EQ (h.access().calendar().getSelectedDates().size(), static_cast<std::size_t> (c.lastDay - c.firstDay + 1))
            << c.name;

        h.access().toggleSelectedDays();

        // The word in box only marks a refusal; the text compared is the shared one.
        if (c.box != nullptr)
        {
            EXPECT_EQ (h.messages(), juce::StringArray (scheduledCuesBox)) << c.name;
            EXPECT_EQ (h.desktop.lastOf (RecordingDesktopServices::Kind::message)->icon, MessageIcon::warning);
            EXPECT_TRUE (h.undoNames().isEmpty()) << c.name;
        }
        else
        {
            EXPECT_TRUE (h.messages().isEmpty()) << c.name;
            EXPECT_EQ (h.undoNames(), juce::StringArray ("Update Working Days")) << c.name;
        }

        // Compared in both outcomes: for a refused case expected repeats the starting list, so a
        // partial change would show.
        EXPECT_EQ (h.workingCalendar().getNonWorkingDays(), c.expected) << c.name;
    }
}

TEST (ProjectWorkingDays, ToggleSelectedDaysWithoutASelectionOnlyExplains)
{
    ProjectViewHarness h (projectFrom (date (2026, 7, 1), date (2026, 9, 30)));
    h.access().toggleSelectedDays();

    EXPECT_EQ (h.messages(), juce::StringArray ("No Dates Selected: Select one or more days in the calendar before "
                                                "changing working-day status."));
    EXPECT_EQ (h.desktop.lastOf (RecordingDesktopServices::Kind::message)->icon, MessageIcon::information);
    EXPECT_TRUE (h.undoNames().isEmpty());
}

TEST (ProjectWorkingDays, ToggleWeekends)
{
    struct Case
    {
        const char* name;
        LocalDate start;
        LocalDate deadline;
        std::vector<LocalDate> nonWorking;
        std::vector<LocalDate> expected;
    };

    const auto jul = [] (int day) { return date (2026, 7, day); };
    // 1 to 14 July 2026 has four weekend days: 4, 5, 11 and 12. While one of them is missing from
    // the list the toggle adds what is missing; once all four are listed it removes them. 8 July,
    // a Wednesday, stays listed either way. The cases around 1970 and in year 1 cover dates before
    // the Unix epoch, where a weekday taken from a negative day count could come out wrong.
    const Case cases[] = {
        { "some weekend days listed: all become non-working", jul (1), jul (14), { jul (4), jul (8) },
          { jul (4), jul (5), jul (8), jul (11), jul (12) } },
        { "all weekend days listed: all become working", jul (1), jul (14), { jul (4), jul (5), jul (8), jul (11), jul (12) },
          { jul (8) } },
        { "Monday to Friday: nothing", jul (6), jul (10), { jul (7) }, { jul (7) } },
        { "invalid range: nothing", jul (10), jul (6), {}, {} },
        { "across 1970", date (1969, 12, 26), date (1970, 1, 5), {},
          { date (1969, 12, 27), date (1969, 12, 28), date (1970, 1, 3), date (1970, 1, 4) } },
        { "year 1 began on a Monday", date (1, 1, 1), date (1, 1, 14), {},
          { date (1, 1, 6), date (1, 1, 7), date (1, 1, 13), date (1, 1, 14) } },
        { "a range that starts on a Sunday", date (2026, 7, 5), date (2026, 7, 11), {}, { jul (5), jul (11) } },
    };

    for (const auto& c : cases)
    {
        ProjectViewHarness h (makeProject ({}, {}, c.nonWorking, c.start, c.deadline));
        h.access().toggleWeekends();

        EXPECT_EQ (h.workingCalendar().getNonWorkingDays(), c.expected) << c.name;
        EXPECT_TRUE (h.messages().isEmpty()) << c.name;
        // A toggle with nothing to change must not add an undo step. The invalid range counts as
        // such a case and stays silent, unlike clearing, which shows a message for it.
        EXPECT_EQ (h.undoNames().size(), c.expected == c.nonWorking ? 0 : 1) << c.name;
    }
}

TEST (ProjectWorkingDays, ToggleWeekendsIsRefusedWhenABlockLiesOnAWeekendDay)
{
    // Only the Sunday of the block counts: the other weekend days are already non-working.
    ProjectViewHarness h (projectFrom (date (2026, 7, 1), date (2026, 7, 14), { date (2026, 7, 4), date (2026, 7, 11) },
                                       { block ("b", date (2026, 7, 5), date (2026, 7, 6)) }));
    h.access().toggleWeekends();

    EXPECT_EQ (h.messages(), juce::StringArray (scheduledCuesBox));
    // The refusal is for the whole change: 12 July has no block, but it is not added either.
    EXPECT_EQ (h.workingCalendar().getNonWorkingDays(), (std::vector<LocalDate> { date (2026, 7, 4), date (2026, 7, 11) }));
    EXPECT_TRUE (h.undoNames().isEmpty());
}

// Year 1 to 9999: one list built once and merged; the block test works by range.
TEST (ProjectWorkingDays, ToggleWeekendsOverTheWholeCalendar)
{
    const auto tuesday = date (5000, 6, 3);
    // The block runs from Monday to Thursday, so it covers the listed Tuesday but no weekend day
    // and does not stop the first two toggles.
    ProjectViewHarness h (projectFrom (date (1, 1, 1), date (9999, 12, 31), { date (1, 1, 1), tuesday },
                                       { block ("a", date (5000, 6, 2), date (5000, 6, 5)) }));
    auto a = h.access();

    a.toggleWeekends();
    const auto& listed = h.workingCalendar().getNonWorkingDays();
    // The range has 3,652,059 days, which is 521,722 weeks and 5 days. It starts on a Monday, so
    // the 5 left over are Monday to Friday and the weekend days are 521,722 x 2 = 1,043,444. The
    // other 2 are the weekdays listed from the start.
    ASSERT_EQ (listed.size(), 1043444u + 2u);
    EXPECT_EQ (listed.front(), date (1, 1, 1));
    EXPECT_EQ (listed[1], date (1, 1, 6));
    EXPECT_EQ (listed.back(), date (9999, 12, 26));
    EXPECT_TRUE (h.workingCalendar().isNonWorkingDay (tuesday));
    EXPECT_TRUE (h.workingCalendar().isNonWorkingDay (date (5000, 6, 1)));  // a Sunday
    EXPECT_FALSE (h.workingCalendar().isNonWorkingDay (date (5000, 6, 2))); // a Monday

    a.toggleWeekends();
    EXPECT_EQ (h.workingCalendar().getNonWorkingDays(), (std::vector<LocalDate> { date (1, 1, 1), tuesday }));
    EXPECT_EQ (h.undoNames(), juce::StringArray ({ "Update Working Days", "Update Working Days" }));

    // A block over a weekend in year 5000 refuses the change.
    const auto blocks = std::vector<ScheduleAssignment> { block ("a", date (5000, 5, 30), date (5000, 6, 2)) };
    // The blocks are replaced directly in the document, past the form, by passing the current list
    // with the new one. The new block runs from Friday to Monday and so holds both weekend days.
    ASSERT_TRUE (h.document.replaceProjectScheduleAssignments (h.document.getProject().getScheduleAssignments(), blocks, {})
                     .succeeded());
    a.toggleWeekends();
    EXPECT_EQ (h.messages(), juce::StringArray (scheduledCuesBox));
    EXPECT_EQ (h.workingCalendar().getNonWorkingDays().size(), 2u);
}

TEST (ProjectWorkingDays, ClearKeepsOnlyTheDaysOutsideTheRange)
{
    const auto start = date (2026, 7, 1);
    const auto deadline = date (2026, 9, 30);
    // The start and the deadline count as inside the range and are cleared; the days just before
    // and just after it are kept.
    ProjectViewHarness h (projectFrom (start, deadline,
                                       { date (2026, 6, 30), start, date (2026, 7, 15), deadline, date (2026, 10, 1) }));
    auto a = h.access();

    a.clearNonWorkingDays();
    EXPECT_EQ (h.workingCalendar().getNonWorkingDays(), (std::vector<LocalDate> { date (2026, 6, 30), date (2026, 10, 1) }));
    EXPECT_EQ (h.undoNames(), juce::StringArray ("Update Working Days"));

    // Nothing left to clear: no second step.
    a.clearNonWorkingDays();
    EXPECT_EQ (h.undoNames().size(), 1);
    EXPECT_TRUE (h.messages().isEmpty());

    EXPECT_TRUE (h.document.undo());
    EXPECT_EQ (h.workingCalendar().getNonWorkingDays().size(), 5u);
}

TEST (ProjectWorkingDays, ClearOnAnInvalidRangeShowsTheDocumentsMessage)
{
    ProjectViewHarness h (projectFrom (date (2026, 9, 30), date (2026, 7, 1), { date (2026, 8, 1) }));
    h.access().clearNonWorkingDays();

    EXPECT_EQ (h.messages(),
               juce::StringArray ("Clear Non-Working Days: Project schedule calendar has an invalid date range."));
    EXPECT_EQ (h.workingCalendar().getNonWorkingDays().size(), 1u);
}

//==============================================================================
TEST (ProjectScheduleForm, NoCueMeansAMessageForAssignAndRemove)
{
    ProjectViewHarness h (projectFrom (date (2026, 7, 1), date (2026, 9, 30)));
    h.selectCue (-1);
    h.access().assign();
    h.access().removeSchedule();

    EXPECT_EQ (h.messages(), juce::StringArray ({ "Assign Schedule: Select a cue before assigning a schedule.",
                                                  "Remove Schedule: Select a cue before removing a schedule." }));
}

TEST (ProjectScheduleForm, DatesThatAreNotDayMonthYearAreRefusedAndPutBack)
{
    // Each pair has one good text and one bad one: no leading zeros, a day that February lacks, an
    // empty end, slashes for hyphens, and a short day with a trailing letter.
    const char* texts[][2] = { { "7-3-2026", "08-07-2026" },    { "31-02-2026", "08-07-2026" },
                               { "06-07-2026", "" },            { "06/07/2026", "08-07-2026" },
                               { "06-07-2026", "8-07-2026x" } };

    for (const auto& pair : texts)
    {
        ProjectViewHarness h (projectFrom (date (2026, 7, 1), date (2026, 9, 30), {},
                                           { block ("a", date (2026, 7, 20), date (2026, 7, 21)) }));
        auto a = h.access();
        h.selectCue (0);
        // With false, JUCE's TextEditor sends no change message, so the typed text waits in the
        // field until the button's handler reads it.
        a.scheduleStart().setText (pair[0], false);
        a.scheduleEnd().setText (pair[1], false);
        a.assignButton().onClick();

        EXPECT_EQ (h.messages(), juce::StringArray ("Assign Schedule: Schedule dates must use DD-MM-YYYY format."))
            << pair[0] << " " << pair[1];
        EXPECT_EQ (a.scheduleStart().getText(), "20-07-2026");
        EXPECT_EQ (a.scheduleEnd().getText(), "21-07-2026");
        EXPECT_TRUE (h.undoNames().isEmpty());
    }
}

TEST (ProjectScheduleForm, AssignCreatesTheFirstBlockThenChangesOnlyTheShownOne)
{
    ProjectViewHarness h (projectFrom (date (2026, 7, 1), date (2026, 9, 30)));
    auto a = h.access();
    h.selectCue (0);

    a.scheduleStart().setText (" 06-07-2026 ", false);
    a.scheduleEnd().setText ("08-07-2026", false);
    a.assignButton().onClick();

    EXPECT_EQ (h.document.getProject().getScheduleAssignments().size(), 1u);
    EXPECT_EQ (h.undoNames(), juce::StringArray ("Assign Cue Schedule"));
    EXPECT_TRUE (a.removeButton().isEnabled());

    // A second block, stored before the first: the form counts by date and writes the list in
    // that order.
    auto blocks = h.document.getProject().getScheduleAssignments();
    blocks.insert (blocks.begin(), block ("a", date (2026, 8, 3), date (2026, 8, 5)));
    blocks.push_back (block ("b", date (2026, 7, 9), date (2026, 7, 12)));
    ASSERT_TRUE (h.document.replaceProjectScheduleAssignments (h.document.getProject().getScheduleAssignments(), blocks, {})
                     .succeeded());
    // The document changed without the form, so the view is refreshed before its block box is
    // read. The box counts 2 of the 3 stored blocks, as one belongs to cue b.
    h.view->refresh();
    EXPECT_EQ (a.blockBox().getNumItems(), 2);

    // Another cue's block on the same days does not count.
    a.scheduleStart().setText ("07-07-2026", false);
    a.scheduleEnd().setText ("10-07-2026", false);
    a.assign();
    EXPECT_TRUE (h.messages().isEmpty()) << h.messages().joinIntoString ("|");

    std::vector<std::pair<LocalDate, LocalDate>> ofA;

    for (const auto& stored : h.document.getProject().getScheduleAssignments())
        if (stored.cueId.toString() == "a")
            ofA.emplace_back (stored.startDate, stored.endDate);

    // The first block by date, 6 to 8 July, was the shown one although the August block was stored
    // ahead of it. It becomes 7 to 10 July: it may overlap its own old days, and sharing 9 and 10
    // July with cue b's block does not matter.
    EXPECT_EQ (ofA, (std::vector<std::pair<LocalDate, LocalDate>> { { date (2026, 7, 7), date (2026, 7, 10) },
                                                                    { date (2026, 8, 3), date (2026, 8, 5) } }));
    // Two assignments and the direct replacement between them make three steps, so index 2 is the
    // form's second one.
    EXPECT_EQ (h.undoNames().size(), 3);
    EXPECT_EQ (h.undoNames()[2], "Assign Cue Schedule");
}

TEST (ProjectScheduleForm, AssignFailuresChooseTheirBox)
{
    const juce::String outside ("Assign Schedule: This schedule is outside the project date range.\n\nPlease adjust the "
                                "schedule or extend the project dates.");
    const juce::String nonWorking ("Non-Working Day: This schedule includes one or more non-working days.\n\nPlease choose "
                                   "working days or change the selected days back to working days.");
    const juce::String overlap ("Assign Schedule: Schedule blocks for the same cue cannot overlap.");

    struct Case
    {
        const char* start;
        const char* end;
        // Counted from 0 in date order: 0 is the block of 6 to 8 July, 1 that of 20 to 22 July.
        // The shown block is the one being edited, so the overlap in the last three cases is with
        // the other.
        int shownBlock;
        juce::String box;
    };

    // Blocks of cue a: 06-08 July and 20-22 July; 15 September is non-working.
    const Case cases[] = {
        { "28-09-2026", "02-10-2026", 0, outside },
        { "25-06-2026", "01-07-2026", 0, outside },
        { "10-09-2026", "16-09-2026", 0, nonWorking },
        { "15-09-2026", "03-10-2026", 0, outside }, // both: the range comes first
        { "18-07-2026", "20-07-2026", 0, overlap },  // shares the other block's first day
        { "22-07-2026", "25-07-2026", 0, overlap },  // and its last day
        { "01-07-2026", "06-07-2026", 1, overlap },
    };

    for (const auto& c : cases)
    {
        ProjectViewHarness h (projectFrom (date (2026, 7, 1), date (2026, 9, 30), { date (2026, 9, 15) },
                                           { block ("a", date (2026, 7, 6), date (2026, 7, 8)),
                                             block ("a", date (2026, 7, 20), date (2026, 7, 22)) }));
        auto a = h.access();
        h.selectCue (0);
        a.selectedBlockIndex() = c.shownBlock;
        // Shows the block chosen by the index; typing has to come after it, because the refresh
        // fills the date fields.
        a.refreshCueDetails();
        a.scheduleStart().setText (c.start, false);
        a.scheduleEnd().setText (c.end, false);
        a.assign();

        EXPECT_EQ (h.messages(), juce::StringArray (c.box)) << c.start << " " << c.end;
        EXPECT_EQ (h.desktop.lastOf (RecordingDesktopServices::Kind::message)->icon, MessageIcon::warning);
        EXPECT_TRUE (h.undoNames().isEmpty());
        EXPECT_EQ (a.scheduleStart().getText(), c.shownBlock == 0 ? "06-07-2026" : "20-07-2026") << c.start;
    }
}

TEST (ProjectScheduleForm, RemoveTakesEveryBlockOfTheCueInOneStep)
{
    ProjectViewHarness h (projectFrom (date (2026, 7, 1), date (2026, 9, 30), {},
                                       { block ("a", date (2026, 7, 6), date (2026, 7, 8)),
                                         block ("b", date (2026, 7, 6), date (2026, 7, 8)),
                                         block ("a", date (2026, 7, 20), date (2026, 7, 22)),
                                         block ("a", date (2026, 8, 3), date (2026, 8, 3)) }));
    auto a = h.access();
    h.selectCue (0);
    // The second block is shown, to prove that removal is not limited to the shown one: all three
    // blocks of cue a must go.
    a.selectedBlockIndex() = 1;
    a.refreshCueDetails();

    a.removeButton().onClick();
    ASSERT_EQ (h.document.getProject().getScheduleAssignments().size(), 1u);
    EXPECT_EQ (h.document.getProject().getScheduleAssignments()[0].cueId.toString(), "b");
    EXPECT_EQ (h.undoNames(), juce::StringArray ("Remove Cue Schedule"));
    EXPECT_FALSE (a.removeButton().isEnabled());
    // With no block left, the start field falls back to the project's start date.
    EXPECT_EQ (a.scheduleStart().getText(), "01-07-2026");

    EXPECT_TRUE (h.document.undo());
    EXPECT_EQ (h.document.getProject().getScheduleAssignments().size(), 4u);
}

} // namespace quorvel
