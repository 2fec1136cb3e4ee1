/*
 * Drives the calendar's context menu from the right press to the resulting change in the document.
 * RecordingDesktopServices stands in for the desktop: it records each menu, dialog and message box
 * as a request, and the test supplies the user's choice through answer(). A chosen item therefore
 * runs during answer(), and the tests then check the blocks, cues, undo name, selection and any
 * message box. Several tests change the document or destroy the calendar between the request and
 * its answer, since a real answer can also come late.
 */
#include "ui/calculator/PanelTestSupport.h"
#include "ui/project/CalendarTestSupport.h"

namespace quorvel::testing
{
namespace
{
    using Kind = RecordingDesktopServices::Kind;

    // Row 0: cue "a" with blocks 3-6, 10-11 and 20-21 March 2026 and a musical structure; row 1: cue
    // "b" without blocks.
    Project menuProject (std::vector<ScheduleAssignment> blocksOfA = {},
                         std::vector<LocalDate> nonWorking = { date (2026, 3, 14) }, int year = 2026)
    {
        // The single empty segment matters: a structure with no segments counts as none and would
        // disable the MIDI export item.
        auto a = makeCue ("a", "1", "Main Title");
        a.musicalStructure = MusicalStructure {};
        a.musicalStructure->segments.push_back ({});
        auto b = makeCue ("b", "2", "Beta");
        // The calendar starts on 1 March, so day index n is n + 1 March: index 3 is 4 March and
        // index 9 is 10 March.
        return makeProject ({ a, b }, blocksOfA, nonWorking, date (year, 3, 1), date (year, 4, 30));
    }

    // Stored out of date order on purpose. The 3 March block is second in the list but first by
    // date, so a test can tell a block's place in the list from its place in time.
    std::vector<ScheduleAssignment> threeBlocks()
    {
        return { block ("a", date (2026, 3, 10), date (2026, 3, 11)), block ("a", date (2026, 3, 3), date (2026, 3, 6)),
                 block ("a", date (2026, 3, 20), date (2026, 3, 21)) };
    }

    struct Item
    {
        int id;  // 0 for a separator
        juce::String text;
        bool enabled;

        bool operator== (const Item& other) const { return id == other.id && text == other.text && enabled == other.enabled; }
    };

    // Lets a failed comparison print readable items.
    std::ostream& operator<< (std::ostream& out, const Item& item)
    {
        return out << item.id << " " << item.text << (item.enabled ? "" : " (disabled)");
    }

    std::vector<Item> itemsOf (const juce::PopupMenu& menu)
    {
        std::vector<Item> items;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            // Separators are reduced to id 0 and no text, so the expected lists need not depend on
            // what JUCE keeps in those fields. The enabled flag is copied for separators as well,
            // which is why the expected ones say true.
            items.push_back ({ item.isSeparator ? 0 : item.itemID, item.isSeparator ? juce::String() : item.text, item.isEnabled });
        }

        return items;
    }

    // Opens the menu with a right press on the cue column row or on the day of a block, and answers it.
    void chooseFromMenu (CalendarHarness& harness, bool onTimeline, int row, int dayIndex, int itemId)
    {
        // dayIndex counts for the timeline alone; in the cue column the row is enough. An itemId
        // of 0 stands for closing the menu without a choice.
        const auto rightButton = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);

        if (onTimeline)
            harness.press (harness.timeline(), harness.at (row, dayIndex), rightButton);
        else
            harness.press (harness.cueColumn(), { 60.0f, static_cast<float> (42 + row * 38 + 10) }, rightButton);

        // A failed ASSERT leaves this helper but not the test that called it, so callers that go
        // on to use a request check it again.
        ASSERT_NE (harness.desktop.lastOf (Kind::popupMenu), nullptr);
        harness.desktop.answer (itemId);
    }

    // The add-block dialog as it should be, built from its table; its painting is the one place
    // where JUCE 7 shows an editor's on-screen label.
    std::unique_ptr<juce::AlertWindow> expectedAddBlockDialog (const juce::String& start, const juce::String& end,
                                                               const juce::String& startLabel = "New Schedule Start",
                                                               const juce::String& endLabel = "New Schedule End")
    {
        // The order of the editors and buttons matters, since the result is compared pixel by
        // pixel. The button values 1 and 0 are the results that the tests later pass to answer().
        auto window = std::make_unique<juce::AlertWindow> ("Add Schedule Block", juce::String(), juce::MessageBoxIconType::NoIcon);
        window->addTextEditor ("start", start, startLabel, false);
        window->addTextEditor ("end", end, endLabel, false);
        window->addButton ("Add Block", 1, juce::KeyPress (juce::KeyPress::returnKey));
        window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
        return window;
    }

    juce::Image snapshot (juce::Component& window)
    {
        return window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
    }

    // Opens the add-block dialog from the menu of the block under the day and returns its request.
    RecordingDesktopServices::Request* openAddBlockDialog (CalendarHarness& harness, int dayIndex)
    {
        // The monitor has to be in place before the menu's answer creates the dialog window.
        ensureHeadlessMonitor();
        // Item 7 is Add Schedule Block, which is offered on a block. The returned request is null
        // if no dialog was opened.
        chooseFromMenu (harness, true, 0, dayIndex, 7);
        return harness.desktop.lastOf (Kind::dialog);
    }
} // namespace

TEST (CalendarMenu, ItemsDependOnWhereTheMenuOpens)
{
    const std::vector<Item> fromColumn { { 1, "Open in Calculator", true }, { 0, "", true }, { 2, "Copy Timecodes", true },
                                         { 0, "", true }, { 3, "Copy Musical Structure", true },
                                         { 4, "Export MIDI Tempo Map...", true }, { 0, "", true }, { 5, "Duplicate Cue", true },
                                         { 6, "Delete Cue", true } };
    auto onBlock = fromColumn;
    // Position 4 is Copy Musical Structure, so the block items go in just before it and bring
    // their own separator.
    onBlock.insert (onBlock.begin() + 4, { { 7, "Add Schedule Block...", true }, { 8, "Delete Block", true }, { 0, "", true } });
    auto withoutStructure = fromColumn;
    // Index 5 is Export MIDI Tempo Map, counting separators. Copy Musical Structure, at index 4,
    // stays enabled even without a structure.
    withoutStructure[5].enabled = false;

    struct Case
    {
        const char* name;
        bool onTimeline;
        int row;
        std::vector<Item> expected;
    };

    const Case cases[] = {
        { "cue column", false, 0, fromColumn },
        { "block on the timeline", true, 0, onBlock },
        { "cue without a musical structure", false, 1, withoutStructure },
    };

    for (const auto& c : cases)
    {
        CalendarHarness harness (menuProject (threeBlocks()));
        // Day index 3 is 4 March, inside the block of 3 to 6 March. Answering 0 chooses nothing,
        // so the document must stay clean.
        chooseFromMenu (harness, c.onTimeline, c.row, 3, 0);
        const auto* menu = harness.desktop.lastOf (Kind::popupMenu);
        ASSERT_NE (menu, nullptr);
        EXPECT_EQ (itemsOf (menu->menu), c.expected) << c.name;
        // The menu is aimed at a spot one pixel wide, not at the bounds of the whole row or
        // canvas.
        EXPECT_EQ (menu->menuOptions.getTargetScreenArea().getWidth(), 1) << c.name;
        EXPECT_FALSE (harness.document.isDirty()) << c.name;
    }

    // A structure without segments counts as none.
    auto project = menuProject();
    project.cues[0].musicalStructure->segments.clear();
    CalendarHarness empty (project);
    chooseFromMenu (empty, false, 0, 0, 0);
    EXPECT_FALSE (itemsOf (empty.desktop.lastOf (Kind::popupMenu)->menu)[5].enabled);
}

TEST (CalendarMenu, OpenInCalculatorReportsTheCueAndALateAnswerDoesNothing)
{
    CalendarHarness harness (menuProject (threeBlocks()));
    chooseFromMenu (harness, false, 1, 0, 1);
    // The press is on row 1, so the report must name b, whatever was selected before.
    EXPECT_EQ (harness.opened, std::vector<CueId> { CueId::fromString ("b") });

    // y 52 is row 0: 42 + 10. The calendar is destroyed while its menu is still open, and the
    // answer that follows is Delete Cue. Both cues must survive it.
    harness.press (harness.cueColumn(), { 60.0f, 52.0f }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    harness.calendar.reset();
    harness.desktop.answer (6);
    EXPECT_EQ (harness.document.getProject().getCues().size(), 2u);
}

TEST (CalendarMenu, DeleteBlockRemovesTheBlockPressed)
{
    CalendarHarness harness (menuProject (threeBlocks()));
    chooseFromMenu (harness, true, 0, 9, 8);  // 10 March: the second block in date order

    const auto& blocks = harness.blocks();
    ASSERT_EQ (blocks.size(), 2u);
    // What is left runs from 3 March to 20 March; the pressed block was the first one in the
    // stored list.
    EXPECT_EQ (blocks[0].startDate, date (2026, 3, 3));
    EXPECT_EQ (blocks[1].startDate, date (2026, 3, 20));
    EXPECT_EQ (harness.undoName(), "Delete Schedule Block");
    EXPECT_EQ (harness.calendar->getSelectedCueId(), CueId::fromString ("a"));
    // The pressed block had index 1 by date. With it gone, the selection stays on the cue and goes
    // to its first block.
    EXPECT_EQ (harness.calendar->getSelectedBlockIndex(), 0);
    // One edit must give one notice of change.
    EXPECT_EQ (harness.scheduleChanges, 1);

    ASSERT_TRUE (harness.document.undo());
    EXPECT_EQ (harness.blocks().size(), 3u);

    // Deleting a cue's last block is allowed and leaves an empty list.
    CalendarHarness only (menuProject ({ block ("a", date (2026, 3, 3), date (2026, 3, 6)) }));
    chooseFromMenu (only, true, 0, 3, 8);
    EXPECT_TRUE (only.blocks().empty());
}

TEST (CalendarMenu, EditsKeepBlocksTheyDoNotChangeAndShowTheDocumentsRefusal)
{
    struct Case
    {
        const char* name;
        ScheduleAssignment kept;
        const char* message;
    };

    // Either block makes the cue's list unacceptable to the document: 4 May lies past the 30 April
    // deadline, and the other has no end date.
    const Case cases[] = {
        { "outside the project dates", block ("a", date (2026, 5, 4), date (2026, 5, 5)),
          "Schedule assignment is outside the project date range." },
        { "without a date range", block ("a", date (2026, 3, 25), LocalDate {}),
          "Schedule assignment must have a valid start and end date." },
    };

    for (const auto& c : cases)
    {
        // The pressed block is valid and the kept one is not. The edit is refused because of the
        // block it would leave in place, and the user sees the document's own message rather than
        // a silent repair.
        CalendarHarness deleting (menuProject ({ block ("a", date (2026, 3, 3), date (2026, 3, 6)), c.kept }));
        chooseFromMenu (deleting, true, 0, 3, 8);
        ASSERT_NE (deleting.desktop.lastOf (Kind::message), nullptr) << c.name;
        EXPECT_EQ (deleting.desktop.lastOf (Kind::message)->title, "Delete Block") << c.name;
        EXPECT_EQ (deleting.desktop.lastOf (Kind::message)->message, c.message) << c.name;
        EXPECT_EQ (deleting.blocks().size(), 2u) << c.name;
        EXPECT_EQ (deleting.scheduleChanges, 0) << c.name;

        // 9 March would be fine by itself, so the refusal again comes from the kept block. Called
        // directly, the method returns the message in its result.
        CalendarHarness adding (menuProject ({ block ("a", date (2026, 3, 3), date (2026, 3, 6)), c.kept }));
        EXPECT_EQ (adding.calendar->addSplitScheduleBlock (CueId::fromString ("a"), date (2026, 3, 9), date (2026, 3, 9)).message,
                   c.message)
            << c.name;
        EXPECT_EQ (adding.blocks().size(), 2u) << c.name;
    }
}

TEST (CalendarMenu, AddScheduleBlockReadsItsDateTexts)
{
    struct Case
    {
        const char* start;
        const char* end;
        const char* failure;  // nullptr: added
    };

    // The existing block covers 3 to 6 March with both ends included, so a start on the 6th
    // overlaps and one on the 7th is accepted. The day 4294967299 is 2 to the power 32 plus 3: cut
    // to 32 bits it would be 3 March and give the overlap message, so the expected message shows
    // that the number does not wrap.
    const Case cases[] = {
        { " 9-3-2026 ", "9-3-2026", nullptr },
        { "09/03/2026", "10-03-2026", "Schedule assignment must have a valid start and end date." },
        { "2026-03-09", "10-03-2026", "Schedule assignment must have a valid start and end date." },
        { "31-02-2026", "10-03-2026", "Schedule assignment must have a valid start and end date." },
        { "", "10-03-2026", "Schedule assignment must have a valid start and end date." },
        { "9--3-2026", "10-03-2026", "Schedule assignment must have a valid start and end date." },
        { "10-03-2026", "09-03-2026", "Schedule assignment must have a valid start and end date." },
        { "06-03-2026", "08-03-2026", "Schedule blocks for the same cue cannot overlap." },
        { "07-03-2026", "08-03-2026", nullptr },
        { "+7-3x-2026y", "8-03-2026", nullptr },
        { "14-03-2026", "14-03-2026", "Schedule assignment includes non-working day 2026-03-14." },
        { "30-04-2026", "01-05-2026", "Schedule assignment is outside the project date range." },
        { "4294967299-3-2026", "10-03-2026", "Schedule assignment must have a valid start and end date." },
    };

    for (const auto& c : cases)
    {
        CalendarHarness run (menuProject ({ block ("a", date (2026, 3, 3), date (2026, 3, 6)) }));
        const auto result = run.calendar->addSplitScheduleBlock (CueId::fromString ("a"),
                                                                 CalendarScheduleComponent::parseDialogDate (c.start),
                                                                 CalendarScheduleComponent::parseDialogDate (c.end));

        // A null failure marks the cases where the block has to be added.
        if (c.failure == nullptr)
        {
            EXPECT_TRUE (result.succeeded()) << c.start << ": " << result.message;
            EXPECT_EQ (run.blocks().size(), 2u) << c.start;
            EXPECT_EQ (run.undoName(), "Add Schedule Block") << c.start;
        }
        else
        {
            EXPECT_EQ (result.message, c.failure) << c.start;
            EXPECT_EQ (run.blocks().size(), 1u) << c.start;
            // A refused block must not leave a step to undo.
            EXPECT_EQ (run.undoName(), "") << c.start;
        }
    }

    EXPECT_EQ (CalendarScheduleComponent::parseDialogDate (" 9-3-2026 "), date (2026, 3, 9));
    // Fields are read strictly as day, month, year. This text therefore parses into day 2026 of
    // year 9, which is no valid date, and it is the later check that turns it down. Slashes, by
    // contrast, give an empty date at once.
    EXPECT_EQ (CalendarScheduleComponent::parseDialogDate ("2026-03-09"), date (9, 3, 2026));
    EXPECT_EQ (CalendarScheduleComponent::parseDialogDate ("09/03/2026"), LocalDate {});
}

TEST (CalendarMenu, AddScheduleBlockDialogStartsFromThePressedBlock)
{
    struct Case
    {
        const char* name;
        int year;
        int dayIndex;
        const char* start;
        const char* end;
    };

    // Index 3 is 4 March and index 20 is 21 March, so both presses land on a day other than the
    // block's first, and the dialog must still offer the whole block. The year 987 has to be
    // padded to four digits.
    const Case cases[] = {
        { "first block", 2026, 3, "03-03-2026", "06-03-2026" },
        { "later block", 2026, 20, "20-03-2026", "21-03-2026" },
        { "a year below 1000", 987, 3, "03-03-0987", "06-03-0987" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The 10 March block is stored first, so filling the dialog from the start of the list
        // would give the wrong dates.
        CalendarHarness harness (menuProject ({ block ("a", date (c.year, 3, 10), date (c.year, 3, 11)),
                                                block ("a", date (c.year, 3, 3), date (c.year, 3, 6)),
                                                block ("a", date (c.year, 3, 20), date (c.year, 3, 21)) },
                                              {}, c.year));
        auto* request = openAddBlockDialog (harness, c.dayIndex);
        ASSERT_NE (request, nullptr);
        auto& window = *request->window;

        EXPECT_EQ (request->title, "Add Schedule Block");
        EXPECT_EQ (window.getAlertType(), juce::MessageBoxIconType::NoIcon);
        EXPECT_EQ (findDescendants (window, [] (juce::Component& child) { return dynamic_cast<juce::TextEditor*> (&child) != nullptr; }).size(), 2u);
        EXPECT_EQ (window.getTextEditorContents ("start"), c.start);
        EXPECT_EQ (window.getTextEditorContents ("end"), c.end);
        // A password character of 0 means that the typed text is shown as it is.
        EXPECT_EQ (window.getTextEditor ("start")->getPasswordCharacter(), 0);
        EXPECT_EQ (window.getTextEditor ("end")->getPasswordCharacter(), 0);
        EXPECT_EQ (window.getNumButtons(), 2);
        EXPECT_TRUE (findButton (window, "Add Block")->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::returnKey)));
        EXPECT_TRUE (findButton (window, "Cancel")->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::escapeKey)));

        // Labels, message and order as the table has them: the same pixels, and the comparison can tell labels apart.
        const auto shown = snapshot (window);
        EXPECT_TRUE (samePixels (shown, snapshot (*expectedAddBlockDialog (c.start, c.end))));
        // The same window with its two labels exchanged has to look different. Without this check
        // the match above would prove nothing about the labels, should they not be painted at all.
        EXPECT_FALSE (samePixels (shown, snapshot (*expectedAddBlockDialog (c.start, c.end, "New Schedule End", "New Schedule Start"))));

        // Opening it changes nothing.
        EXPECT_FALSE (harness.document.isDirty());
        // The right press itself selects the cue, which is no change to the document.
        EXPECT_EQ (harness.calendar->getSelectedCueId(), CueId::fromString ("a"));
    }
}

TEST (CalendarMenu, AddScheduleBlockDialogOfACueWhoseBlocksWentStartsEmpty)
{
    CalendarHarness harness (menuProject (threeBlocks()));
    ensureHeadlessMonitor();
    harness.press (harness.timeline(), harness.at (0, 3), juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    // The blocks go while the menu is open, so the dates must be looked up when the answer
    // arrives. With no block to start from, both fields stay empty and the dialog still opens.
    ASSERT_TRUE (harness.document.replaceCueScheduleAssignments (CueId::fromString ("a"), {}, "Clear").succeeded());
    harness.desktop.answer (7);

    auto* request = harness.desktop.lastOf (Kind::dialog);
    ASSERT_NE (request, nullptr);
    EXPECT_EQ (request->window->getTextEditorContents ("start"), "");
    EXPECT_EQ (request->window->getTextEditorContents ("end"), "");
}

TEST (CalendarMenu, AddScheduleBlockDialogAddsOnlyThroughAddBlockAndShowsRefusals)
{
    struct Case
    {
        const char* name;
        int result;
        const char* start;  // nullptr: left as the dialog filled it
        const char* end;
        std::size_t blocksAfter;
        const char* refusal;  // nullptr: no box
    };

    // Cancel comes with dates that would be accepted, so nothing but the button can keep the block
    // out. In the second case the fields stay at 3 to 6 March, which overlaps the very block they
    // came from.
    const Case cases[] = {
        { "Cancel", 0, "07-03-2026", "08-03-2026", 1, nullptr },
        { "Add Block on the pressed block's own dates", 1, nullptr, nullptr, 1, "Schedule blocks for the same cue cannot overlap." },
        { "Add Block beside the block", 1, " 7-3-2026 ", "08-03-2026", 2, nullptr },
        { "Add Block with slashes", 1, "09/03/2026", "10-03-2026", 1, "Schedule assignment must have a valid start and end date." },
        { "Add Block on a non-working day", 1, "14-03-2026", "14-03-2026", 1,
          "Schedule assignment includes non-working day 2026-03-14." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CalendarHarness harness (menuProject ({ block ("a", date (2026, 3, 3), date (2026, 3, 6)) }));
        auto* request = openAddBlockDialog (harness, 3);
        ASSERT_NE (request, nullptr);

        // start decides for both fields: a case gives either two texts or none.
        if (c.start != nullptr)
        {
            request->window->getTextEditor ("start")->setText (c.start);
            request->window->getTextEditor ("end")->setText (c.end);
        }

        harness.desktop.answer (c.result);
        EXPECT_EQ (harness.blocks().size(), c.blocksAfter);
        const auto* box = harness.desktop.lastOf (Kind::message);

        if (c.refusal == nullptr)
        {
            EXPECT_EQ (box, nullptr);
        }
        else
        {
            ASSERT_NE (box, nullptr);
            EXPECT_EQ (box->title, "Add Schedule Block");
            EXPECT_EQ (box->message, c.refusal);
            EXPECT_EQ (box->icon, MessageIcon::warning);
        }

        // Each case begins with one block, so two afterwards mean that the new one was added.
        const bool added = c.blocksAfter == 2;
        EXPECT_EQ (harness.undoName(), added ? "Add Schedule Block" : "");
        EXPECT_EQ (harness.scheduleChanges, added ? 1 : 0);

        if (added)
        {
            // The calendar shows the new block at once: a press on 8 March selects it.
            harness.press (harness.timeline(), harness.at (0, 7));
            // The new block, 7 to 8 March, comes after that of 3 to 6 March and so has index 1.
            EXPECT_EQ (harness.calendar->getSelectedBlockIndex(), 1);
        }
    }

    // A late answer after the calendar is gone does nothing.
    CalendarHarness late (menuProject ({ block ("a", date (2026, 3, 3), date (2026, 3, 6)) }));
    // The dates typed below are valid, so if the block is not added it is because the calendar is
    // gone. No message box may appear either.
    auto* request = openAddBlockDialog (late, 3);
    ASSERT_NE (request, nullptr);
    request->window->getTextEditor ("start")->setText ("07-03-2026");
    request->window->getTextEditor ("end")->setText ("08-03-2026");
    late.calendar.reset();
    late.desktop.answer (1);
    EXPECT_EQ (late.blocks().size(), 1u);
    EXPECT_EQ (late.desktop.lastOf (Kind::message), nullptr);
}

TEST (CalendarMenu, DuplicateAndDeleteCue)
{
    auto project = menuProject ({ block ("a", date (2026, 3, 3), date (2026, 3, 6)) });
    // An empty name shows whether the copy gets a stray space before "Copy".
    project.cues[1].cueName.clear();
    CalendarHarness harness (project);

    // The copy of a keeps number 1 and sorts just below a by name, which moves b from row 1 to row
    // 2 for the next press.
    chooseFromMenu (harness, false, 0, 0, 5);
    chooseFromMenu (harness, false, 2, 0, 5);  // b, below the copy of a in cue order
    const auto& cues = harness.document.getProject().getCues();
    ASSERT_EQ (cues.size(), 4u);
    // In project order copies are appended, so they stand at 2 and 3 although the calendar shows
    // the first of them in row 1.
    EXPECT_EQ (cues[2].cueName, "Main Title Copy");
    EXPECT_EQ (cues[2].cueNumber, "1");
    EXPECT_TRUE (cues[2].hasMusicalStructure());
    EXPECT_EQ (cues[3].cueName, "Copy");
    EXPECT_EQ (harness.undoName(), "Add Cue");

    for (const auto index : { 2, 3 })
    {
        const auto& id = cues[static_cast<std::size_t> (index)].id.toString();
        EXPECT_EQ (id.rfind ("cue-", 0), 0u);
        // The prefix "cue-" takes 4 characters and is followed by 32 lowercase hexadecimal digits,
        // 36 in all.
        EXPECT_EQ (id.size(), 36u);
        EXPECT_EQ (id.find_first_not_of ("0123456789abcdef", 4), std::string::npos) << id;
    }

    EXPECT_EQ (harness.blocks().size(), 1u);  // copies start unscheduled
    EXPECT_NE (cues[2].id, cues[3].id);

    harness.selections.clear();
    // Delete Cue chosen on the timeline, from a's block on 4 March. The cue takes its blocks with
    // it.
    chooseFromMenu (harness, true, 0, 3, 6);
    EXPECT_EQ (harness.document.getProject().getCues().size(), 3u);
    EXPECT_TRUE (harness.blocks().empty());
    // The deletion is also reported as a selection: an empty id with block 0, so that listeners
    // let go of the deleted cue.
    EXPECT_EQ (harness.selections.back(), std::make_pair (CueId(), 0));
    EXPECT_FALSE (harness.calendar->getSelectedCueId().isValid());
    EXPECT_EQ (harness.undoName(), "Delete Cue");
    EXPECT_TRUE (harness.desktop.lastOf (Kind::message) == nullptr);

    // A single undo has to bring back both the cue, in its old first place, and its block.
    ASSERT_TRUE (harness.document.undo());
    EXPECT_EQ (harness.document.getProject().getCues().front().id, CueId::fromString ("a"));
    EXPECT_EQ (harness.blocks().size(), 1u);
}

} // namespace quorvel::testing
