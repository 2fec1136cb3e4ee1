#include "ui/project/CalendarTestSupport.h"

namespace quorvel::testing
{
namespace
{
    using Kind = RecordingDesktopServices::Kind;

    // Row 0: cue "a" with blocks 3-6, 10-11 and 20-21 March 2026 and a musical structure; row 1: cue
    // "b" without blocks.
    Project menuProject (std::vector<ScheduleAssignment> blocksOfA = {},
                         std::vector<LocalDate> nonWorking = { date (2026, 3, 14) })
    {
        auto a = makeCue ("a", "1", "Main Title");
        a.musicalStructure = MusicalStructure {};
        a.musicalStructure->segments.push_back ({});
        auto b = makeCue ("b", "2", "Beta");
        return makeProject ({ a, b }, blocksOfA, nonWorking, date (2026, 3, 1), date (2026, 4, 30));
    }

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
            items.push_back ({ item.isSeparator ? 0 : item.itemID, item.isSeparator ? juce::String() : item.text, item.isEnabled });
        }

        return items;
    }

    // Opens the menu with a right press on the cue column row or on the day of a block, and answers it.
    void chooseFromMenu (CalendarHarness& harness, bool onTimeline, int row, int dayIndex, int itemId)
    {
        const auto rightButton = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);

        if (onTimeline)
            harness.press (harness.timeline(), harness.at (row, dayIndex), rightButton);
        else
            harness.press (harness.cueColumn(), { 60.0f, static_cast<float> (42 + row * 38 + 10) }, rightButton);

        ASSERT_NE (harness.desktop.lastOf (Kind::popupMenu), nullptr);
        harness.desktop.answer (itemId);
    }
} // namespace

TEST (CalendarMenu, ItemsDependOnWhereTheMenuOpens)
{
    const std::vector<Item> fromColumn { { 1, "Open in Calculator", true }, { 0, "", true }, { 2, "Copy Timecodes", true },
                                         { 0, "", true }, { 3, "Copy Musical Structure", true },
                                         { 4, "Export MIDI Tempo Map...", true }, { 0, "", true }, { 5, "Duplicate Cue", true },
                                         { 6, "Delete Cue", true } };
    auto onBlock = fromColumn;
    onBlock.insert (onBlock.begin() + 4, { { 7, "Add Schedule Block...", true }, { 8, "Delete Block", true }, { 0, "", true } });
    auto withoutStructure = fromColumn;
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
        chooseFromMenu (harness, c.onTimeline, c.row, 3, 0);
        const auto* menu = harness.desktop.lastOf (Kind::popupMenu);
        ASSERT_NE (menu, nullptr);
        EXPECT_EQ (itemsOf (menu->menu), c.expected) << c.name;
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
    EXPECT_EQ (harness.opened, std::vector<CueId> { CueId::fromString ("b") });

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
    EXPECT_EQ (blocks[0].startDate, date (2026, 3, 3));
    EXPECT_EQ (blocks[1].startDate, date (2026, 3, 20));
    EXPECT_EQ (harness.undoName(), "Delete Schedule Block");
    EXPECT_EQ (harness.calendar->getSelectedCueId(), CueId::fromString ("a"));
    EXPECT_EQ (harness.calendar->getSelectedBlockIndex(), 0);
    EXPECT_EQ (harness.scheduleChanges, 1);

    ASSERT_TRUE (harness.document.undo());
    EXPECT_EQ (harness.blocks().size(), 3u);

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

    const Case cases[] = {
        { "outside the project dates", block ("a", date (2026, 5, 4), date (2026, 5, 5)),
          "Schedule assignment is outside the project date range." },
        { "without a date range", block ("a", date (2026, 3, 25), LocalDate {}),
          "Schedule assignment must have a valid start and end date." },
    };

    for (const auto& c : cases)
    {
        CalendarHarness deleting (menuProject ({ block ("a", date (2026, 3, 3), date (2026, 3, 6)), c.kept }));
        chooseFromMenu (deleting, true, 0, 3, 8);
        ASSERT_NE (deleting.desktop.lastOf (Kind::message), nullptr) << c.name;
        EXPECT_EQ (deleting.desktop.lastOf (Kind::message)->title, "Delete Block") << c.name;
        EXPECT_EQ (deleting.desktop.lastOf (Kind::message)->message, c.message) << c.name;
        EXPECT_EQ (deleting.blocks().size(), 2u) << c.name;
        EXPECT_EQ (deleting.scheduleChanges, 0) << c.name;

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
            EXPECT_EQ (run.undoName(), "") << c.start;
        }
    }

    EXPECT_EQ (CalendarScheduleComponent::parseDialogDate (" 9-3-2026 "), date (2026, 3, 9));
    EXPECT_EQ (CalendarScheduleComponent::parseDialogDate ("2026-03-09"), date (9, 3, 2026));
    EXPECT_EQ (CalendarScheduleComponent::parseDialogDate ("09/03/2026"), LocalDate {});
}

TEST (CalendarMenu, DuplicateAndDeleteCue)
{
    auto project = menuProject ({ block ("a", date (2026, 3, 3), date (2026, 3, 6)) });
    project.cues[1].cueName.clear();
    CalendarHarness harness (project);

    chooseFromMenu (harness, false, 0, 0, 5);
    chooseFromMenu (harness, false, 2, 0, 5);  // b, below the copy of a in cue order
    const auto& cues = harness.document.getProject().getCues();
    ASSERT_EQ (cues.size(), 4u);
    EXPECT_EQ (cues[2].cueName, "Main Title Copy");
    EXPECT_EQ (cues[2].cueNumber, "1");
    EXPECT_TRUE (cues[2].hasMusicalStructure());
    EXPECT_EQ (cues[3].cueName, "Copy");
    EXPECT_EQ (harness.undoName(), "Add Cue");

    for (const auto index : { 2, 3 })
    {
        const auto& id = cues[static_cast<std::size_t> (index)].id.toString();
        EXPECT_EQ (id.rfind ("cue-", 0), 0u);
        EXPECT_EQ (id.size(), 36u);
        EXPECT_EQ (id.find_first_not_of ("0123456789abcdef", 4), std::string::npos) << id;
    }

    EXPECT_EQ (harness.blocks().size(), 1u);  // copies start unscheduled
    EXPECT_NE (cues[2].id, cues[3].id);

    harness.selections.clear();
    chooseFromMenu (harness, true, 0, 3, 6);
    EXPECT_EQ (harness.document.getProject().getCues().size(), 3u);
    EXPECT_TRUE (harness.blocks().empty());
    EXPECT_EQ (harness.selections.back(), std::make_pair (CueId(), 0));
    EXPECT_FALSE (harness.calendar->getSelectedCueId().isValid());
    EXPECT_EQ (harness.undoName(), "Delete Cue");
    EXPECT_TRUE (harness.desktop.lastOf (Kind::message) == nullptr);

    ASSERT_TRUE (harness.document.undo());
    EXPECT_EQ (harness.document.getProject().getCues().front().id, CueId::fromString ("a"));
    EXPECT_EQ (harness.blocks().size(), 1u);
}

} // namespace quorvel::testing
