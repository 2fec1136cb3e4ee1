/*
 * Drives block drags on the calendar's timeline with made-up mouse events and checks the document
 * after them. A press selects a block and its x decides between moving and resizing; each drag
 * step then writes the new dates straight into the document, without an undo step. The release
 * settles it: it commits one named step, asks before replacing or merging blocks of the same cue,
 * or puts the block back. The later tests disturb this path with undos in mid-drag, with blocks
 * that cannot be seen or committed, and with a calendar of almost ten thousand years.
 */
#include "ui/project/CalendarTestSupport.h"

#include <optional>

namespace quorvel::testing
{
namespace
{
    using Kind = RecordingDesktopServices::Kind;

    // Cue "a" on row 0 with a block over days 5 to 7 (6 to 8 July): at Week zoom it spans x 243 to
    // 381, so its start zone is x 243..250, its end zone 374..380 and it moves in between.
    constexpr float blockLeft = 5 * 48 + 3;
    // The right edge is exclusive: day 8 starts at 384, less the 3 px gap gives 381, which already
    // lies outside the block.
    constexpr float blockRight = 8 * 48 - 3;
    // The header takes 42 px and the block starts 4 px into its row, so y 61 is 15 px down inside
    // the block of the first row.
    constexpr float rowY = 42 + 4 + 15;

    Project dragProject (std::vector<ScheduleAssignment> extraBlocks = {}, std::vector<LocalDate> nonWorking = {})
    {
        // The block to be dragged goes in first, so the tests can rely on it being at the front of
        // the list whatever extra blocks follow.
        std::vector<ScheduleAssignment> blocks { block ("a", date (2026, 7, 6), date (2026, 7, 8)) };
        blocks.insert (blocks.end(), extraBlocks.begin(), extraBlocks.end());
        return makeProject ({ makeCue ("a", "1", "Alpha"), makeCue ("b", "2", "Beta") }, blocks, nonWorking);
    }

    // The middle of a day's column, with day 0 being 1 July in these projects: day 6 gives x 312,
    // which is 7 July.
    juce::Point<float> dayPoint (int day) { return { static_cast<float> (day) * 48.0f + 24.0f, rowY }; }

    // Keeps the order of the document's list, which a commit may change; callers that expect date
    // order sort the result themselves.
    std::vector<std::pair<LocalDate, LocalDate>> datesOf (const std::vector<ScheduleAssignment>& blocks, const std::string& cue)
    {
        std::vector<std::pair<LocalDate, LocalDate>> dates;

        for (const auto& b : blocks)
            if (b.cueId.toString() == cue)
                dates.emplace_back (b.startDate, b.endDate);

        return dates;
    }

    using Dates = std::vector<std::pair<LocalDate, LocalDate>>;

    // Hands a key from the focused component up to the top, as a window does after the key
    // listeners (which the calendar's drag guard is the latest of, so it runs before the screen's).
    bool sendKeyThroughTree (juce::Component& focused, const juce::KeyPress& key)
    {
        // The first component to take the key ends the walk. A calendar that swallowed Ctrl+Z
        // would thus keep the screen above it from undoing.
        for (auto* target = &focused; target != nullptr; target = target->getParentComponent())
            if (target->keyPressed (key))
                return true;

        return false;
    }

    // Stands in for the calculator screen, which undoes on Ctrl+Z wherever the focus is.
    struct UndoingScreen : public juce::Component
    {
        explicit UndoingScreen (TimelineDocument& doc) : document (doc) {}

        bool keyPressed (const juce::KeyPress& key) override
        {
            if (key != juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0))
                return false;

            // Counted before the undo is tried, so the number tells how often the key arrived,
            // whether or not there was anything to undo.
            ++undos;
            return document.undo();
        }

        TimelineDocument& document;
        int undos = 0;
    };

    // Cue b's block stands before a's in the list; one edit of b moves it behind a's, so undoing
    // that edit puts b's block back at position 0, where the dragged block of a stood.
    std::unique_ptr<CalendarHarness> harnessWithAnEditThatUndoReorders()
    {
        auto harness = std::make_unique<CalendarHarness> (
            makeProject ({ makeCue ("a", "1", "Alpha"), makeCue ("b", "2", "Beta") },
                         { block ("b", date (2026, 7, 1), date (2026, 7, 2)), block ("a", date (2026, 7, 6), date (2026, 7, 8)) }));
        EXPECT_TRUE (harness->document.replaceCueScheduleAssignments (CueId::fromString ("b"),
                                                                      { block ("b", date (2026, 7, 1), date (2026, 7, 3)) },
                                                                      "Change B")
                         .succeeded());
        // The edit went to the document directly, so the calendar has to take up the new order
        // before a test presses on a block.
        harness->calendar->refresh();
        // The undo tests depend on this order: a drag that remembered only position 0 would write
        // into b's block once the undo has swapped them.
        EXPECT_EQ (harness->blocks().front().cueId.toString(), "a");
        return harness;
    }
} // namespace

TEST (CalendarDrag, PressZonesDecideTheCursorOfTheSelectedBlock)
{
    CalendarHarness harness (dragProject());
    // The drag cursors show on the selected block alone, so it has to be pressed before any of the
    // moves below.
    harness.press (harness.timeline(), dayPoint (6));
    ASSERT_EQ (harness.selections.back(), std::make_pair (CueId::fromString ("a"), 0));

    enum class Shown
    {
        normal,
        resize,
        hand
    };

    struct Case
    {
        float x, y;
        Shown cursor;
    };

    // Both sides of each border are tried. From the left, 243 + 7 = 250 still resizes and 251
    // shows the hand; from the right, 381 - 8 = 373 is still the hand and 374 resizes. The last
    // half pixel, 380.5, belongs to the block, but 381 does not.
    const Case cases[] = {
        { blockLeft, rowY, Shown::resize },
        { blockLeft + 7.0f, rowY, Shown::resize },
        { blockLeft + 8.0f, rowY, Shown::hand },
        { blockRight - 8.0f, rowY, Shown::hand },
        { blockRight - 7.0f, rowY, Shown::resize },
        { blockRight - 0.5f, rowY, Shown::resize },
        { blockRight, rowY, Shown::normal },
        { 300.0f, 42.0f + 3.0f, Shown::normal },  // the gap above the block
        { 300.0f, 42.0f + 34.0f, Shown::normal }, // and below it
    };

    // The hand is the calendar's own cursor, one and the same wherever it shows; never JUCE's
    // dragging hand, which is not even asked for here because making it would decode JUCE's GIF.
    std::optional<juce::MouseCursor> hand;

    for (const auto& c : cases)
    {
        harness.timeline().mouseMove (CalendarHarness::event (harness.timeline(), { c.x, c.y }, { c.x, c.y }, {}, false));
        const auto shown = harness.timeline().getMouseCursor();

        switch (c.cursor)
        {
            case Shown::normal: EXPECT_TRUE (shown == juce::MouseCursor::NormalCursor) << c.x << "," << c.y; break;
            case Shown::resize: EXPECT_TRUE (shown == juce::MouseCursor::LeftRightResizeCursor) << c.x << "," << c.y; break;
            case Shown::hand:
                EXPECT_FALSE (shown == juce::MouseCursor::NormalCursor || shown == juce::MouseCursor::LeftRightResizeCursor)
                    << c.x << "," << c.y;
                // The first hand seen is compared with itself and then kept; the second one has to
                // equal it.
                EXPECT_TRUE (shown == hand.value_or (shown)) << c.x << "," << c.y;
                hand = shown;
                break;
        }
    }

    // Another cue selected: no drag cursor anywhere on this block.
    harness.press (harness.cueColumn(), { 50.0f, 42.0f + 38.0f + 10.0f });
    // The press at y 90 fell in the second row, as rows are 38 px high below the 42 px header, so
    // b is now selected. At x 300 the hand would show if a were still selected.
    harness.timeline().mouseMove (CalendarHarness::event (harness.timeline(), { 300, rowY }, { 300, rowY }, {}, false));
    EXPECT_TRUE (harness.timeline().getMouseCursor() == juce::MouseCursor::NormalCursor);
}

TEST (CalendarDrag, StepsFindTheNearestValidPlaceOrRefuse)
{
    struct Case
    {
        const char* name;
        // Chooses the kind of drag by its zone: 300 is in the middle and moves, blockRight - 3
        // takes the end edge, blockLeft + 2 the start edge.
        float pressX;
        std::vector<LocalDate> nonWorking;
        std::vector<int> pointerDays;
        LocalDate start, end;
    };

    // A move shifts by the days between press and pointer, and x 300 lies in day 6. Pointer day 13
    // thus means seven days on, 13 to 15 July. With the 14th and 15th taken, 11 to 13 is two days
    // away and 16 to 18 three, so the earlier range wins; with only the 14th taken, 11 to 13 and
    // 15 to 17 are both two away. A resize does not look for another place: a size that covers 11
    // July is refused, and the end stays on the 9th.
    const std::vector<Case> cases {
        { "move two days later", 300, {}, { 8 }, date (2026, 7, 8), date (2026, 7, 10) },
        { "move onto non-working days lands on the nearest free range, earlier here", 300,
          { date (2026, 7, 14), date (2026, 7, 15) }, { 13 }, date (2026, 7, 11), date (2026, 7, 13) },
        { "equally near ranges: the later wins", 300, { date (2026, 7, 14) }, { 13 }, date (2026, 7, 15), date (2026, 7, 17) },
        { "move before the calendar start keeps inside it", 300, {}, { 0 }, date (2026, 7, 1), date (2026, 7, 3) },
        { "each step starts again from the press", 300, {}, { 9, 20, 7 }, date (2026, 7, 7), date (2026, 7, 9) },
        { "resize the end", blockRight - 3, {}, { 9 }, date (2026, 7, 6), date (2026, 7, 10) },
        { "resize over a non-working day keeps the last accepted size", blockRight - 3, { date (2026, 7, 11) },
          { 8, 10, 20 }, date (2026, 7, 6), date (2026, 7, 9) },
        { "start edge onto the end date gives one day; past it is refused", blockLeft + 2, {}, { 7, 9 },
          date (2026, 7, 8), date (2026, 7, 8) },
        { "pointer far right is held to the last day", blockRight - 3, {}, { 400 }, date (2026, 7, 6), date (2026, 9, 30) },
    };

    for (const auto& c : cases)
    {
        CalendarHarness harness (dragProject ({}, c.nonWorking));
        harness.press (harness.timeline(), { c.pressX, rowY });

        // Day 400 stands for a pointer far beyond the calendar's right end rather than for a real
        // column.
        for (const auto day : c.pointerDays)
            harness.dragTo (day == 400 ? juce::Point<float> (100000.0f, rowY) : dayPoint (day));

        EXPECT_EQ (datesOf (harness.blocks(), "a"), (Dates { { c.start, c.end } })) << c.name;
        // The button is still down here, so both the new dates and the dirty mark come from the
        // drag steps themselves.
        EXPECT_TRUE (harness.document.isDirty()) << c.name;
        EXPECT_EQ (harness.undoName(), "") << c.name;  // no step before the release
        EXPECT_EQ (harness.selections.back(), std::make_pair (CueId::fromString ("a"), 0)) << c.name;
    }
}

TEST (CalendarDrag, ReleasesWithoutAChangeCommitNothing)
{
    CalendarHarness click (dragProject());
    click.press (click.timeline(), dayPoint (6));
    click.release (dayPoint (6));
    // A click without a move writes nothing, so unlike the drag below it leaves the document
    // unmarked.
    EXPECT_FALSE (click.document.isDirty());
    EXPECT_EQ (click.scheduleChanges, 0);
    EXPECT_EQ (click.selections, (std::vector<std::pair<CueId, int>> { { CueId::fromString ("a"), 0 } }));

    CalendarHarness awayAndBack (dragProject());
    awayAndBack.press (awayAndBack.timeline(), dayPoint (6));
    awayAndBack.dragTo (dayPoint (9));
    awayAndBack.dragTo (dayPoint (6));
    awayAndBack.release (dayPoint (6));
    EXPECT_EQ (datesOf (awayAndBack.blocks(), "a"), (Dates { { date (2026, 7, 6), date (2026, 7, 8) } }));
    EXPECT_EQ (awayAndBack.undoName(), "");
    // The steps wrote to the document on the way, and coming back to the old dates does not take
    // the dirty mark away. There is still nothing to undo and no change to report.
    EXPECT_TRUE (awayAndBack.document.isDirty());
    EXPECT_EQ (awayAndBack.scheduleChanges, 0);
}

TEST (CalendarDrag, ReleaseRoads)
{
    struct Case
    {
        const char* name;
        std::vector<ScheduleAssignment> extra;
        float pressX;
        int toDay;
        std::optional<int> answer;       // to the question, when one is asked
        const char* question;            // expected title, or ""
        Dates expectedA;
        const char* undoName;
        Dates afterUndoA;
    };

    const auto d = [] (int day) { return date (2026, 7, day); };
    const Dates original { { d (6), d (8) } };

    // Touching counts differently for the two kinds of drag. A move to 17 to 19 July beside a
    // block that starts on the 20th commits as it is, and only an overlap such as 12 to 14 over 12
    // to 13 asks about replacing. A resize to pointer day 10 ends on 11 July, which touches the
    // block of the 12th, so it asks about merging the two into 6 to 13.
    const std::vector<Case> cases {
        { "move commits one step", {}, 300, 8, {}, "", { { d (8), d (10) } }, "Move Schedule Block", original },
        { "resize commits one step", {}, blockRight - 3, 9, {}, "", { { d (6), d (10) } }, "Resize Schedule Block", original },
        { "move to the day after another block of the cue commits without a question",
          { block ("a", d (20), d (21)) }, 300, 17, {}, "", { { d (17), d (19) }, { d (20), d (21) } }, "Move Schedule Block",
          { { d (6), d (8) }, { d (20), d (21) } } },
        { "move over a block of another cue commits without a question",
          { block ("b", d (9), d (10)) }, 300, 9, {}, "", { { d (9), d (11) } }, "Move Schedule Block", original },
        { "move onto another block of the cue, Yes replaces it",
          { block ("a", d (12), d (13)) }, 300, 12, 1, "Replace existing scheduled cue?", { { d (12), d (14) } },
          "Move Schedule Block", { { d (6), d (8) }, { d (12), d (13) } } },
        { "move onto another block of the cue, Cancel keeps both",
          { block ("a", d (12), d (13)) }, 300, 12, 0, "Replace existing scheduled cue?",
          { { d (6), d (8) }, { d (12), d (13) } }, "", { { d (6), d (8) }, { d (12), d (13) } } },
        { "resize to touch another block, Yes merges them",
          { block ("a", d (12), d (13)) }, blockRight - 3, 10, 1, "Merge schedule blocks?", { { d (6), d (13) } },
          "Merge Schedule Blocks", { { d (6), d (8) }, { d (12), d (13) } } },
        { "resize to touch another block, Cancel keeps both",
          { block ("a", d (12), d (13)) }, blockRight - 3, 10, 0, "Merge schedule blocks?",
          { { d (6), d (8) }, { d (12), d (13) } }, "", { { d (6), d (8) }, { d (12), d (13) } } },
    };

    for (const auto& c : cases)
    {
        CalendarHarness harness (dragProject (c.extra));
        harness.press (harness.timeline(), { c.pressX, rowY });
        harness.dragTo (dayPoint (c.toDay));
        harness.release (dayPoint (c.toDay));

        if (*c.question != 0)
        {
            auto* question = harness.desktop.lastOf (Kind::okCancel);
            ASSERT_NE (question, nullptr) << c.name;
            EXPECT_EQ (question->title, c.question) << c.name;
            EXPECT_EQ (question->buttons, juce::StringArray ({ "Yes", "Cancel" })) << c.name;
            EXPECT_EQ (question->icon, MessageIcon::question) << c.name;
            // While the question is open the block is back where it was.
            EXPECT_EQ (datesOf (harness.blocks(), "a").front(), original.front()) << c.name;
            // Answer 1 is Yes and 0 is Cancel, as the cases use them.
            harness.desktop.answer (*c.answer);
        }
        else
        {
            EXPECT_TRUE (harness.desktop.requests.empty()) << c.name;
        }

        // A commit may reorder the list, while the expected dates are written in date order.
        auto after = datesOf (harness.blocks(), "a");
        std::sort (after.begin(), after.end(), [] (auto& x, auto& y) { return x.first < y.first; });
        EXPECT_EQ (after, c.expectedA) << c.name;
        EXPECT_EQ (harness.undoName(), c.undoName) << c.name;
        // Listeners hear of a drag once, at its commit; the steps before it and a cancelled
        // question report nothing.
        EXPECT_EQ (harness.scheduleChanges, *c.undoName != 0 ? 1 : 0) << c.name;

        if (*c.undoName != 0)
        {
            // A single undo must bring back the dragged block and also any block that was replaced
            // or merged away, which shows that the commit was one step.
            ASSERT_TRUE (harness.document.undo()) << c.name;
            auto undone = datesOf (harness.blocks(), "a");
            std::sort (undone.begin(), undone.end(), [] (auto& x, auto& y) { return x.first < y.first; });
            EXPECT_EQ (undone, c.afterUndoA) << c.name;
            // Compared with a freshly built project, so a block of b that the drag passed over
            // must have come through both the commit and the undo unchanged.
            EXPECT_EQ (datesOf (harness.blocks(), "b"), datesOf (dragProject (c.extra).scheduleAssignments, "b")) << c.name;
        }
    }
}

TEST (CalendarDrag, MergeSelectsTheMergedBlock)
{
    CalendarHarness harness (dragProject ({ block ("a", date (2026, 7, 1), date (2026, 7, 2)),
                                            block ("a", date (2026, 7, 12), date (2026, 7, 13)) }));
    // The end goes to 11 July and touches the block of the 12th, so Yes makes one block of 6 to 13
    // July. The cue is left with two blocks, the other being 1 to 2 July, and the selection has to
    // follow the merged one to index 1.
    harness.press (harness.timeline(), { blockRight - 3, rowY });
    harness.dragTo (dayPoint (10));
    harness.release (dayPoint (10));
    harness.desktop.answer (1);

    EXPECT_EQ (harness.selections.back(), std::make_pair (CueId::fromString ("a"), 1));
    EXPECT_EQ (harness.calendar->getSelectedBlockIndex(), 1);
}

TEST (CalendarDrag, HiddenBlocksOfTheCueMakeTheDocumentRefuseAndTheBlockGoesBack)
{
    struct Case
    {
        const char* name;
        ScheduleAssignment hidden;
        float pressX;
        int toDay;
        const char* title;
        const char* message;
    };

    // In the first two cases the drag itself finds a free place, and the commit fails over the
    // cue's other block, which the drag did not touch. In the third the end goes to 9 July and
    // touches the block of 10 to 11; the merged 6 to 11 would include the non-working 11th.
    const Case cases[] = {
        { "a block outside the calendar refuses the commit", block ("a", date (2026, 6, 1), date (2026, 6, 2)), 300, 9,
          "Schedule Block", "Schedule assignment is outside the project date range." },
        { "a block without dates refuses the commit and stays", block ("a", LocalDate {}, date (2026, 7, 20)), 300, 9,
          "Schedule Block", "Schedule assignment must have a valid start and end date." },
        { "a merge reaching a block over a non-working day", block ("a", date (2026, 7, 10), date (2026, 7, 11)),
          blockRight - 3, 8, "Merge schedule blocks", "The merged schedule block would include unavailable dates." },
    };

    for (const auto& c : cases)
    {
        CalendarHarness harness (dragProject ({ c.hidden }, { date (2026, 7, 11) }));
        // Taken before the press, since the drag steps change the document's list while the button
        // is down.
        const auto before = harness.blocks();
        harness.press (harness.timeline(), { c.pressX, rowY });
        harness.dragTo (dayPoint (c.toDay));
        harness.release (dayPoint (c.toDay));

        // A merge asks first. Yes is the answer that leads on to the refusal; a Cancel would put
        // the block back without any warning.
        if (harness.desktop.lastOf (Kind::okCancel) != nullptr)
            harness.desktop.answer (1);

        auto* warning = harness.desktop.lastOf (Kind::message);
        ASSERT_NE (warning, nullptr) << c.name;
        EXPECT_EQ (warning->title, c.title) << c.name;
        EXPECT_EQ (warning->message, c.message) << c.name;
        EXPECT_EQ (warning->icon, MessageIcon::warning) << c.name;
        EXPECT_EQ (harness.blocks().size(), before.size()) << c.name;
        // Covers both blocks: the dragged one is back on its old dates, and the one that caused
        // the refusal has not been dropped or altered.
        EXPECT_EQ (datesOf (harness.blocks(), "a"), datesOf (before, "a")) << c.name;
        EXPECT_EQ (harness.undoName(), "") << c.name;
    }
}

TEST (CalendarDrag, PressesOutsideBlocksAndPopupPresses)
{
    CalendarHarness harness (dragProject());
    harness.press (harness.timeline(), { 300.0f, 42.0f + 2.0f });  // the gap above the block
    // A press beside the block clears the selection, which is reported as an empty cue id with
    // index 0.
    EXPECT_EQ (harness.selections.back(), std::make_pair (CueId(), 0));

    harness.press (harness.timeline(), dayPoint (6), juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (harness.selections.back(), std::make_pair (CueId::fromString ("a"), 0));
    ASSERT_NE (harness.desktop.lastOf (Kind::popupMenu), nullptr);
    // The right press selected the block and opened the menu but started no drag, so this move and
    // release must not shift it.
    harness.dragTo (dayPoint (9));
    harness.release (dayPoint (9));
    EXPECT_EQ (datesOf (harness.blocks(), "a"), (Dates { { date (2026, 7, 6), date (2026, 7, 8) } }));
    EXPECT_FALSE (harness.document.isDirty());

    // Header: beyond the last date nothing changes; Shift without an anchor acts as a plain press.
    harness.press (harness.timeline(), { 100000.0f, 10.0f });
    EXPECT_TRUE (harness.calendar->getSelectedDates().empty());
    // x 149 lies in the fourth column, 144 to 191, which is 4 July. The press beyond the last date
    // left no anchor, so there is no range to extend.
    harness.press (harness.timeline(), { 48.0f * 3 + 5, 10.0f },
                   juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier));
    EXPECT_EQ (harness.calendar->getSelectedDates(), (std::vector<LocalDate> { date (2026, 7, 4) }));

    // The cue column's own header selects nothing.
    const auto count = harness.selections.size();
    harness.press (harness.cueColumn(), { 50.0f, 20.0f });
    EXPECT_EQ (harness.selections.size(), count);
}

TEST (CalendarDrag, UndoKeyMidDragCancelsTheDragAndThenUndoes)
{
    auto harness = harnessWithAnEditThatUndoReorders();
    UndoingScreen screen (harness->document);
    screen.setBounds (0, 0, 1000, 500);
    // As a child of the screen, the calendar passes on keys it does not take, so the walk from the
    // viewport can reach the screen's undo.
    screen.addAndMakeVisible (*harness->calendar);

    harness->press (harness->timeline(), dayPoint (6));
    harness->dragTo (dayPoint (9));
    ASSERT_EQ (datesOf (harness->blocks(), "a"), (Dates { { date (2026, 7, 9), date (2026, 7, 11) } }));

    // Two things must happen in this order: the calendar gives up its drag and restores the block,
    // then the screen undoes b's edit. The calendar must not keep the key for itself, or the undo
    // count would stay 0.
    EXPECT_TRUE (sendKeyThroughTree (harness->timelineViewport(), juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_EQ (screen.undos, 1);

    // Dragged block back at its press dates, b's edit undone; later moves and the release do nothing.
    const Dates aBefore { { date (2026, 7, 6), date (2026, 7, 8) } };
    const Dates bBefore { { date (2026, 7, 1), date (2026, 7, 2) } };
    EXPECT_EQ (datesOf (harness->blocks(), "a"), aBefore);
    EXPECT_EQ (datesOf (harness->blocks(), "b"), bBefore);

    // A drag still alive would now write 12 to 14 July, and by position it would hit b's block,
    // which the undo has put first.
    harness->dragTo (dayPoint (12));
    harness->release (dayPoint (12));
    EXPECT_EQ (datesOf (harness->blocks(), "a"), aBefore);
    EXPECT_EQ (datesOf (harness->blocks(), "b"), bBefore);
    // A new step would have cleared the redo history, so a redo still on offer shows that the
    // release committed nothing.
    EXPECT_TRUE (harness->document.getUndoManager().canRedo());
    EXPECT_EQ (harness->scheduleChanges, 0);
    EXPECT_TRUE (harness->desktop.requests.empty());
    // The harness owns the calendar, so it is taken out of the screen before either of them is
    // destroyed.
    harness->calendar->getParentComponent()->removeChildComponent (harness->calendar.get());
}

TEST (CalendarDrag, ADragWhoseBlockWasReplacedUnderItEndsWithoutWriting)
{
    auto harness = harnessWithAnEditThatUndoReorders();
    harness->press (harness->timeline(), dayPoint (6));
    harness->dragTo (dayPoint (9));

    // An undo that does not come through the calendar (a menu, another view).
    ASSERT_TRUE (harness->document.undo());
    // Position 0, where the drag began on a's block, now holds b's; the moves below must notice
    // this rather than write there.
    ASSERT_EQ (harness->blocks().front().cueId.toString(), "b");

    harness->dragTo (dayPoint (12));
    harness->release (dayPoint (12));

    EXPECT_EQ (datesOf (harness->blocks(), "b"), (Dates { { date (2026, 7, 1), date (2026, 7, 2) } }));
    // This undo gave the calendar no chance to cancel first, so a keeps the dates of the last step
    // before it, three days on from the press. The drag simply ends: it writes nothing more and
    // puts nothing back.
    EXPECT_EQ (datesOf (harness->blocks(), "a"), (Dates { { date (2026, 7, 9), date (2026, 7, 11) } }));
    EXPECT_TRUE (harness->document.getUndoManager().canRedo());
    EXPECT_EQ (harness->scheduleChanges, 0);
}

TEST (CalendarDrag, HostileCalendarIsLaidOutWholePaintedAndDragged)
{
    auto project = makeProject ({ makeCue ("a", "1", "Alpha") },
                                { block ("a", date (1, 1, 6), date (1, 1, 8)), block ("a", date (9999, 12, 1), date (9999, 12, 2)) },
                                { date (1, 1, 12), date (1, 1, 13) }, date (1, 1, 1), date (9999, 12, 31));
    CalendarHarness harness (project);
    // Every day from 1 January of year 1 to 31 December 9999: 9999 * 365 = 3649635, plus 2424 leap
    // days.
    constexpr int everyDay = 3652059;

    EXPECT_EQ (harness.calendar->getLaidOutDayCount(), everyDay);
    // At 48 px a day the whole range would be over 175 million pixels wide, so the component is
    // held to a limited width while the day count still covers everything.
    EXPECT_LE (harness.timeline().getWidth(), CalendarScheduleComponent::maxWindowWidth);
    EXPECT_TRUE (harness.calendar->getVisibleRangeText().startsWith ("01-01-0001 - "));

    // Far past the end on purpose: the scroll has to stop with the last day in view.
    harness.scrollDaysTo (1.0e12);
    EXPECT_TRUE (harness.calendar->getVisibleRangeText().endsWith (" - 31-12-9999")) << harness.calendar->getVisibleRangeText();
    const auto image = harness.paintTimeline();
    EXPECT_EQ (image.getWidth(), harness.timelineViewport().getViewWidth());

    // Header dates select from the first day to the last, whatever the range.
    harness.scrollDaysTo (0.0);
    harness.press (harness.timeline(), { 5.0f, 10.0f });
    harness.scrollDaysTo (1.0e12);
    // Five pixels inside the right edge of what is in view, which after the scroll lies in the
    // last day's column.
    const auto lastX = static_cast<float> (harness.timelineViewport().getViewArea().getRight() - 5);
    harness.press (harness.timeline(), { lastX, 10.0f },
                   juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier));
    const auto selected = harness.calendar->getSelectedDates();
    // Has to hold before front and back are read, since neither may be called on an empty list.
    ASSERT_EQ (selected.size(), static_cast<std::size_t> (everyDay));
    EXPECT_EQ (selected.front(), date (1, 1, 1));
    EXPECT_EQ (selected.back(), date (9999, 12, 31));

    // A move onto non-working days lands beside them, as in any calendar; the block in 9999 keeps
    // its dates through the commit.
    harness.scrollDaysTo (0.0);
    // The shift of six days asks for 12 to 14 January, but the 12th and 13th are non-working.
    // Starting on the 14th is two days away and ending on the 11th is three, so the block lands on
    // 14 to 16.
    harness.press (harness.timeline(), dayPoint (6));
    harness.dragTo (dayPoint (12));
    harness.release (dayPoint (12));
    EXPECT_EQ (datesOf (harness.blocks(), "a"),
               (Dates { { date (1, 1, 14), date (1, 1, 16) }, { date (9999, 12, 1), date (9999, 12, 2) } }));
    EXPECT_EQ (harness.undoName(), "Move Schedule Block");
}

} // namespace quorvel::testing
