/*
 * Checks what the schedule calendar shows for a given project: row order, hidden blocks, zoom,
 * visible range, coupled scrolling and header layout. Each test builds a project with makeProject,
 * hands it to a CalendarHarness and reads the outcome from the harness's viewports, canvases,
 * recorded selections and recorded range reports. The expected figures share one geometry: rows of
 * 38 px start 42 px down, and a day is 26, 48 or 76 px wide at month, week and day zoom. The last
 * test keeps one calendar through a series of edits and compares it with a new one after each
 * step.
 */
#include "ui/project/CalendarTestSupport.h"
#include "ui/calculator/PanelTestSupport.h"

#include <functional>

namespace quorvel::testing
{
namespace
{
    // Which cue each row shows, read the way a user finds out: by clicking each row of the cue column.
    std::vector<std::string> rowIds (CalendarHarness& harness)
    {
        // The presses change the calendar's selection, so a comparison of painted pixels has to
        // come before this call.
        std::vector<std::string> ids;
        const auto rows = static_cast<int> (harness.document.getProject().getCues().size());

        for (int row = 0; row < rows; ++row)
        {
            harness.selections.clear();
            harness.press (harness.cueColumn(), { 100.0f, static_cast<float> (42 + row * 38 + 19) });
            ids.push_back (harness.selections.empty() ? std::string ("<none>") : harness.selections.back().first.toString());
        }

        return ids;
    }

    // Looks at direct children and stops at the first match. An empty result means that no such
    // label exists, so callers can compare it with juce::String() when nothing should be
    // announced.
    juce::String labelTextContaining (juce::Component& parent, const juce::String& part)
    {
        for (auto* child : parent.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                if (label->getText().contains (part))
                    return label->getText();

        return {};
    }
} // namespace

TEST (CalendarLayout, RowsFollowCueOrderOrScheduleWithProjectOrderBreakingTies)
{
    using V = CalendarScheduleComponent::ViewMode;

    struct Case
    {
        const char* name;
        std::vector<Cue> cues;
        std::vector<ScheduleAssignment> blocks;
        V view;
        std::vector<std::string> expected;
    };

    // In the first case "a" has to come before "B" although its character code is higher, so names
    // compare without regard to case, and 2 comes before 10 because numbers compare by value. In
    // the second, "late" is dated by its 20 July block, not by the 1 August one listed first. In
    // the third, x1 ends a week after y1 and still precedes it: the end date plays no part in the
    // order.
    const std::vector<Case> cases {
        { "reel, natural number, name; equal keys keep project order",
          { makeCue ("r2", "1M1", "A", 2), makeCue ("b10", "10", "A"), makeCue ("b2", "2", "B"), makeCue ("b2a", "2", "a"),
            makeCue ("same1", "3", "Same"), makeCue ("same2", "3", "Same") },
          {},
          V::cueOrder,
          { "b2a", "b2", "same1", "same2", "b10", "r2" } },
        { "schedule: dated cues by earliest start, hidden blocks included, then the undated in cue order",
          { makeCue ("u1", "1", "A"), makeCue ("late", "2", "A"), makeCue ("early", "3", "A"), makeCue ("hidden", "4", "A"),
            makeCue ("u0", "0", "A") },
          { block ("late", date (2026, 8, 1), date (2026, 8, 2)), block ("late", date (2026, 7, 20), date (2026, 7, 21)),
            block ("early", date (2026, 7, 10), date (2026, 7, 10)),
            block ("hidden", date (2026, 6, 1), date (2026, 6, 2)),  // before the calendar: hidden, still dated
            block ("u1", date (2026, 7, 5), date (2026, 7, 1)) },    // reversed range: not dated
          V::schedule,
          { "hidden", "early", "late", "u0", "u1" } },
        { "schedule: same earliest day falls back to cue order, then project order",
          { makeCue ("x3", "3", "A"), makeCue ("x1", "1", "A"), makeCue ("y1", "1", "A") },
          { block ("x3", date (2026, 7, 2), date (2026, 7, 3)), block ("x1", date (2026, 7, 2), date (2026, 7, 9)),
            block ("y1", date (2026, 7, 2), date (2026, 7, 2)) },
          V::schedule,
          { "x1", "y1", "x3" } },
    };

    for (const auto& c : cases)
    {
        CalendarHarness harness (makeProject (c.cues, c.blocks));

        // A new calendar starts in cue order, so the schedule cases alone have to switch.
        if (c.view == V::schedule)
            harness.calendar->showScheduleView();

        EXPECT_EQ (rowIds (harness), c.expected) << c.name;
    }
}

TEST (CalendarLayout, HiddenBlocksAreCountedInTheHeaderAndNeverChangeTheProject)
{
    struct Case
    {
        const char* name;
        LocalDate start, deadline;
        std::vector<ScheduleAssignment> blocks;
        int hidden;
    };

    const auto a = date (2026, 7, 6);
    // The second case has six blocks and hides five. 13 to 15 July spans the non-working 14 July,
    // 29 September to 2 October runs past the deadline, 9 to 8 July is reversed, and two blocks
    // have no matching cue. The single day 6 July is the one left on show.
    const std::vector<Case> cases {
        { "all shown", date (2026, 7, 1), date (2026, 9, 30), { block ("c1", a, date (2026, 7, 8)) }, 0 },
        { "non-working day, past the deadline, reversed, unknown cue, no cue id",
          date (2026, 7, 1), date (2026, 9, 30),
          { block ("c1", date (2026, 7, 13), date (2026, 7, 15)), block ("c1", date (2026, 9, 29), date (2026, 10, 2)),
            block ("c1", date (2026, 7, 9), date (2026, 7, 8)), block ("nobody", a, a), block ("", a, a),
            block ("c1", a, a) },
          5 },
        { "calendar start after its deadline hides everything", date (2026, 9, 30), date (2026, 7, 1),
          { block ("c1", a, a), block ("c1", date (2026, 8, 1), date (2026, 8, 1)) }, 2 },
    };

    for (const auto& c : cases)
    {
        const auto project = makeProject ({ makeCue ("c1", "1", "One") }, c.blocks, { date (2026, 7, 14) }, c.start, c.deadline);
        CalendarHarness harness (project);

        // With nothing hidden the search has to come back empty: the label must not read "0
        // invalid assignment(s) hidden".
        EXPECT_EQ (labelTextContaining (*harness.calendar, "hidden"),
                   c.hidden > 0 ? juce::String (c.hidden) + " invalid assignment(s) hidden" : juce::String())
            << c.name;
        // Hiding is a matter of display: the project keeps its invalid blocks, and showing them
        // must not mark the document as changed.
        EXPECT_EQ (harness.blocks().size(), c.blocks.size()) << c.name;
        EXPECT_FALSE (harness.document.isDirty()) << c.name;
    }

    CalendarHarness reversed (makeProject ({ makeCue ("c1", "1", "One") }, {}, {}, date (2026, 9, 30), date (2026, 7, 1)));
    EXPECT_EQ (reversed.calendar->getVisibleRangeText(), "No schedule range");
    // Without a range there are no days to give the canvas a width, so it fills its viewport.
    EXPECT_EQ (reversed.timeline().getWidth(), reversed.timelineViewport().getWidth());
}

TEST (CalendarLayout, ZoomKeepsTheLeftmostDayAndAnUnchangedZoomDoesNothing)
{
    CalendarHarness harness (makeProject ({ makeCue ("c1", "1", "One") }));
    auto& viewport = harness.timelineViewport();

    // At 48 px a day, 480 is the exact left edge of day 10 and 500 lies 20 px inside it. Both must
    // land on 10 * 26 = 260 at month zoom: the day is kept, not the offset within it.
    for (const auto startX : { 480, 500 })
    {
        harness.calendar->zoomWeek();
        viewport.setViewPosition (startX, 0);
        harness.calendar->zoomMonth();
        EXPECT_EQ (viewport.getViewPositionX(), 260) << startX;
        // 1 July to 30 September is 31 + 31 + 30 = 92 days.
        EXPECT_EQ (harness.timeline().getWidth(), 92 * 26);
        // Day indexes count from 0 at 1 July, so index 10 is 11 July.
        EXPECT_TRUE (harness.calendar->getVisibleRangeText().startsWith ("11-07-2026 - ")) << startX;
    }

    // The number of range reports stands in for the work done: asking for the zoom already set
    // must add none.
    const auto reports = harness.ranges.size();
    harness.calendar->zoomMonth();
    EXPECT_EQ (harness.ranges.size(), reports);

    harness.calendar->zoomDay();
    EXPECT_EQ (viewport.getViewPositionX(), 10 * 76);
    EXPECT_EQ (harness.calendar->getZoomLevel(), CalendarScheduleComponent::ZoomLevel::day);
}

TEST (CalendarLayout, RangeTextCoversEveryDayTheViewTouches)
{
    // 480 px of timeline: 1000-wide calendar less 6 px of margin, the 270-px column and its gap.
    CalendarHarness harness (makeProject ({ makeCue ("c1", "1", "One") }), 480 + 6 + 271, 400);
    // The grid is as high as its viewport, so under the horizontal bar a vertical one appears too.
    harness.calendar->setSize (480 + 6 + 271 + 480 - harness.timelineViewport().getViewWidth(), 400);
    // The second setSize widens the calendar by what the vertical bar took. The dates below hold
    // only for a view of exactly 480 px, hence the stop here if it is not.
    ASSERT_EQ (harness.timelineViewport().getViewWidth(), 480);

    // 480 px hold ten whole days, 1 to 10 July, but the right edge itself lies on x 480, where 11
    // July begins, and that day counts as touched.
    EXPECT_EQ (harness.calendar->getVisibleRangeText(), "01-07-2026 - 11-07-2026");
    EXPECT_EQ (harness.ranges.strings.getLast(), "01-07-2026 - 11-07-2026");

    harness.timelineViewport().setViewPosition (92 * 48, 0);  // as far right as it goes
    // The viewport limits the position to 92 * 48 - 480 = 3936, which is day 82, 21 September. The
    // right edge then lies past the last day, and the text stops at the deadline.
    EXPECT_EQ (harness.calendar->getVisibleRangeText(), "21-09-2026 - 30-09-2026");
}

TEST (CalendarLayout, BothColumnsAlwaysShowTheSameRows)
{
    std::vector<Cue> cues;

    for (int i = 0; i < 40; ++i)
        cues.push_back (makeCue ("c" + std::to_string (i), std::to_string (i + 1), "Cue"));

    CalendarHarness harness (makeProject (cues));
    auto& timeline = harness.timelineViewport();
    auto& column = harness.cueViewport();
    // The furthest the cue column can scroll. The day grid could go further, because its
    // horizontal bar makes its view shorter.
    const auto columnLimit = harness.cueColumn().getHeight() - column.getViewHeight();
    ASSERT_GT (harness.timeline().getHeight() - timeline.getViewHeight(), columnLimit);  // the scroll bar's own room

    // 114 px is three rows. Scrolling the grid down moves the column along and leaves the grid's
    // horizontal position alone.
    timeline.setViewPosition (100, 114);
    EXPECT_EQ (column.getViewPositionY(), 114);
    EXPECT_EQ (timeline.getViewPositionX(), 100);

    // A position far past the end must stop both at the column's limit. If the grid went on to its
    // own limit, its rows would no longer line up with the column's.
    timeline.setViewPosition (100, 100000);
    EXPECT_EQ (timeline.getViewPositionY(), columnLimit);
    EXPECT_EQ (column.getViewPositionY(), columnLimit);

    // The coupling works in the other direction too.
    column.setViewPosition (0, 38);
    EXPECT_EQ (timeline.getViewPositionY(), 38);
}

TEST (CalendarLayout, HiddenHeaderTakesNoRoomButTheRangeIsStillReported)
{
    CalendarHarness harness (makeProject ({}));
    const auto topWithHeader = harness.timelineViewport().getY();
    // A margin of 2, a header of 24 and a gap of 4.
    EXPECT_EQ (topWithHeader, 2 + 24 + 4);

    // Earlier reports are dropped, so whatever is recorded below comes from hiding the header.
    harness.ranges.clear();
    harness.calendar->setHeaderVisible (false);

    EXPECT_EQ (harness.timelineViewport().getY(), 2);
    // The column now reaches from the top margin to the bottom one: 2 + 496 + 2 = 500.
    EXPECT_EQ (harness.cueViewport().getBounds(), juce::Rectangle<int> (3, 2, 270, 496));
    EXPECT_EQ (harness.timelineViewport().getX(), 3 + 270 + 1);
    EXPECT_FALSE (harness.ranges.isEmpty());

    for (auto* child : harness.calendar->getChildren())
    {
        // The two viewports are the content; the other direct children belong to the header and
        // must go with it.
        if (dynamic_cast<juce::Viewport*> (child) == nullptr)
        {
            EXPECT_FALSE (child->isVisible());
        }
    }

    // No cues: both canvases are as high as the day grid's viewport.
    EXPECT_EQ (harness.timeline().getHeight(), harness.timelineViewport().getHeight());
    EXPECT_EQ (harness.cueColumn().getHeight(), harness.timelineViewport().getHeight());
}

TEST (CalendarLayout, SwitchingToTheOrderAlreadyShownDoesNotRefresh)
{
    CalendarHarness harness (makeProject ({ makeCue ("c1", "1", "One") }));
    harness.calendar->showScheduleView();
    // Counted after the first switch, which is a real change. Range reports again serve as the
    // sign of a refresh.
    const auto reports = harness.ranges.size();

    harness.calendar->showScheduleView();
    EXPECT_EQ (harness.ranges.size(), reports);

    harness.calendar->showCueOrderView();
    EXPECT_GT (harness.ranges.size(), reports);
}

namespace
{
    // c4 and c5 agree in reel, number and name, so project order separates them until a step
    // renames c5. c3 has two blocks and c5 none, which gives the steps both kinds to work on.
    Project projectForEdits()
    {
        return makeProject ({ makeCue ("c1", "1", "One"), makeCue ("c2", "2", "Two"), makeCue ("c3", "3", "Three"),
                              makeCue ("c4", "4", "Four", 2), makeCue ("c5", "4", "Four", 2) },
                            { block ("c1", date (2026, 7, 20), date (2026, 7, 22)), block ("c2", date (2026, 7, 6), date (2026, 7, 8)),
                              block ("c3", date (2026, 7, 2), date (2026, 7, 3)), block ("c3", date (2026, 8, 3), date (2026, 8, 4)),
                              block ("c4", date (2026, 8, 10), date (2026, 8, 12)) },
                            { date (2026, 7, 14) });
    }
} // namespace

// Between refreshes the calendar keeps what it worked out from the project. Whatever changed in
// the project behind its back, a refresh must then show exactly what a new calendar shows.
TEST (CalendarLayout, ARefreshAfterAnyChangeShowsWhatANewCalendarShows)
{
    using V = CalendarScheduleComponent::ViewMode;

    struct Step
    {
        const char* name;
        std::function<void (Project&)> change;
    };

    // The steps add up: each one works on the project as the steps before left it, so their order
    // matters and the indexes refer to that moment. After the swap, for instance, the first cue is
    // c3, and when it is removed its twin still carries the id that c3's blocks name.
    const std::vector<Step> steps {
        { "nothing", [] (Project&) {} },
        { "a cue number that moves its cue", [] (Project& p) { p.getCues()[0].cueNumber = "9"; } },
        { "a reel", [] (Project& p) { p.getCues()[3].reelNumber = 0; } },
        { "a name that settles a tie", [] (Project& p) { p.getCues()[4].cueName = "Another"; } },
        { "a block moved onto a non-working day", [] (Project& p) { p.getScheduleAssignments()[1].startDate = date (2026, 7, 13); } },
        { "the day made a working day", [] (Project& p) { p.getCalendar().removeNonWorkingDay (date (2026, 7, 14)); } },
        { "a non-working day under another block", [] (Project& p) { p.getCalendar().addNonWorkingDay (date (2026, 7, 21)); } },
        { "a block moved before every other", [] (Project& p) { p.getScheduleAssignments()[4].startDate = date (2026, 7, 1); } },
        { "two cues swapped", [] (Project& p) { std::swap (p.getCues()[0], p.getCues()[2]); } },
        { "a cue's id changed under its blocks", [] (Project& p) { p.getCues()[1].id = CueId::fromString ("renamed"); } },
        { "a second cue with an id in use", [] (Project& p) { p.getCues().push_back (makeCue ("c3", "0", "Twin")); } },
        { "a block of an unknown cue given to a known one", [] (Project& p) { p.getScheduleAssignments()[1].cueId = CueId::fromString ("renamed"); } },
        { "the deadline brought in before a block", [] (Project& p) { p.getCalendar().setDeadline (date (2026, 8, 11)); } },
        { "a block added", [] (Project& p) { p.getScheduleAssignments().push_back (block ("c5", date (2026, 7, 27), date (2026, 7, 28))); } },
        { "the first cue removed", [] (Project& p) { p.getCues().erase (p.getCues().begin()); } },
        { "every block removed", [] (Project& p) { p.getScheduleAssignments().clear(); } },
    };

    for (const auto view : { V::cueOrder, V::schedule })
    {
        // One calendar per view lives through the whole series, so anything stale it keeps from an
        // earlier step shows up in a later comparison.
        CalendarHarness kept (projectForEdits());

        if (view == V::schedule)
            kept.calendar->showScheduleView();

        for (const auto& step : steps)
        {
            SCOPED_TRACE (juce::String (step.name) + (view == V::schedule ? " (schedule)" : " (cue order)"));
            step.change (kept.document.getProject());
            kept.calendar->refresh();

            // Built from the project as it stands after the step, with nothing remembered from
            // before.
            CalendarHarness fresh (kept.document.getProject());

            if (view == V::schedule)
                fresh.calendar->showScheduleView();

            EXPECT_EQ (labelTextContaining (*kept.calendar, "hidden"), labelTextContaining (*fresh.calendar, "hidden"));
            // The pixels are compared before rowIds, whose presses select rows.
            EXPECT_TRUE (samePixels (kept.paintTimeline(), fresh.paintTimeline()));
            EXPECT_TRUE (samePixels (kept.paintCueColumn(), fresh.paintCueColumn()));
            EXPECT_EQ (rowIds (kept), rowIds (fresh));
            // Takes back the selection rowIds made, because the next new calendar starts without
            // one and the painted images have to be comparable.
            kept.calendar->setSelectedCueId ({});
        }
    }
}

} // namespace quorvel::testing
