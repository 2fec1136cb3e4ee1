#include "ui/project/CalendarTestSupport.h"

#include <array>

namespace quorvel::testing
{
namespace
{
    using Zoom = void (CalendarScheduleComponent::*)();

    struct ZoomCase
    {
        const char* name;
        Zoom zoom;
        float dayWidth;
    };

    const std::array<ZoomCase, 3> zooms { { { "Day", &CalendarScheduleComponent::zoomDay, 76.0f },
                                            { "Week", &CalendarScheduleComponent::zoomWeek, 48.0f },
                                            { "Month", &CalendarScheduleComponent::zoomMonth, 26.0f } } };

    juce::String dayMonthYear (LocalDate d)
    {
        return juce::String::formatted ("%02d-%02d-%04d", d.day, d.month, d.year);
    }

    float rowMiddle (int row) { return static_cast<float> (42 + row * 38 + 19); }

    // The canvas x of the left edge of the day `daysBeforeEnd` days before the calendar's last,
    // with the grid scrolled to its end: read off the view, not off the calendar's own numbers.
    float leftOfDayBeforeEnd (CalendarHarness& harness, int daysBeforeEnd)
    {
        const auto right = static_cast<float> (harness.timelineViewport().getViewArea().getRight());
        return right - static_cast<float> (daysBeforeEnd + 1) * harness.calendar->getDayWidth();
    }
} // namespace

TEST (CalendarRange, TheScrollBarRunsFromTheStartDateToTheDeadline)
{
    struct Case
    {
        const char* name;
        LocalDate start, deadline;
    };

    const Case cases[] = { { "years 1 to 9999", date (1, 1, 1), date (9999, 12, 31) },
                           { "a start date typed as year 26", date (26, 12, 1), date (2026, 12, 31) },
                           { "a century", date (2026, 1, 1), date (2125, 12, 31) } };

    for (const auto& c : cases)
    {
        for (const auto& z : zooms)
        {
            SCOPED_TRACE (juce::String (c.name) + ", " + z.name);
            CalendarHarness harness (makeProject ({ makeCue ("a", "1", "Alpha") }, {}, {}, c.start, c.deadline));
            (harness.calendar.get()->*z.zoom)();
            const auto days = c.deadline.toDayNumber() - c.start.toDayNumber() + 1;
            const auto* bar = harness.dayScrollBar();
            ASSERT_NE (bar, nullptr);
            EXPECT_TRUE (bar->isVisible());
            EXPECT_EQ (bar->getMaximumRangeLimit(), static_cast<double> (days) * z.dayWidth);

            harness.scrollDaysTo (0.0);
            EXPECT_TRUE (harness.calendar->getVisibleRangeText().startsWith (dayMonthYear (c.start) + " - "));

            harness.scrollDaysTo (1.0e12);
            EXPECT_EQ (bar->getCurrentRange().getEnd(), bar->getMaximumRangeLimit());
            EXPECT_TRUE (harness.calendar->getVisibleRangeText().endsWith (" - " + dayMonthYear (c.deadline)))
                << harness.calendar->getVisibleRangeText();

            // Small coordinates: the canvas is a window of days around the view.
            const auto view = harness.timelineViewport().getViewArea();
            EXPECT_LE (harness.timeline().getWidth(), CalendarScheduleComponent::maxWindowWidth);
            EXPECT_LE (view.getRight(), harness.timeline().getWidth());

            // The last header cell is the deadline.
            harness.press (harness.timeline(), { leftOfDayBeforeEnd (harness, 0) + 2.0f, static_cast<float> (view.getY() + 10) });
            EXPECT_EQ (harness.calendar->getSelectedDates(), (std::vector<LocalDate> { c.deadline }));
        }
    }
}

TEST (CalendarRange, ABlockInTheLastWeekIsPaintedHitAndDraggedThere)
{
    const auto cue = makeCue ("a", "1", "Alpha", 1, CueDifficulty::complex);
    const auto lastWeek = block ("a", date (9999, 12, 20), date (9999, 12, 24));

    for (const auto& z : zooms)
    {
        SCOPED_TRACE (z.name);
        CalendarHarness harness (makeProject ({ cue }, { lastWeek }, {}, date (1, 1, 1), date (9999, 12, 31)));
        // The same block in a calendar of December 9999 alone, where the day grid is short.
        CalendarHarness december (makeProject ({ cue }, { lastWeek }, {}, date (9999, 12, 1), date (9999, 12, 31)));

        for (auto* h : { &harness, &december })
        {
            (h->calendar.get()->*z.zoom)();
            h->scrollDaysTo (1.0e12);
        }

        EXPECT_EQ (harness.calendar->getVisibleRangeText().fromFirstOccurrenceOf (" - ", false, false), "31-12-9999");

        // The block spans the 12th to the 8th day before the last; both pictures end on 31 December.
        const auto w = z.dayWidth;
        const auto blockLeft = leftOfDayBeforeEnd (harness, 11) + 3.0f;
        const auto viewX = static_cast<float> (harness.timelineViewport().getViewPositionX());
        const auto image = harness.paintTimeline();
        const auto reference = december.paintTimeline();
        const auto y = juce::roundToInt (rowMiddle (0));

        // Its right part is in view at every zoom; the day after it shows the bare row.
        const auto blockRight = blockLeft + 5.0f * w - 6.0f;
        const auto bareRow = image.getPixelAt (juce::roundToInt (blockRight + 3.0f + w / 2.0f - viewX), y);

        for (const auto x : { blockRight - 6.0f, blockRight - w - 6.0f, blockRight - 2.0f * w - 6.0f })
        {
            const auto ix = juce::roundToInt (x - viewX);
            ASSERT_GE (ix, 0);
            EXPECT_LE (channelDistance (image.getPixelAt (ix, y), reference.getPixelAt (ix, y)), 1) << x;
            EXPECT_GT (channelDistance (image.getPixelAt (ix, y), bareRow), 20) << x;
        }

        // Hit: the block is selected; the day after it is an empty part of the row.
        const juce::Point<float> middle (blockLeft + 2.5f * w, rowMiddle (0));
        harness.press (harness.timeline(), middle);
        EXPECT_EQ (harness.calendar->getSelectedCueId().toString(), "a");
        harness.press (harness.timeline(), { blockLeft + 5.0f * w + 2.0f, rowMiddle (0) });
        EXPECT_EQ (harness.calendar->getSelectedCueId().toString(), "");
        harness.press (harness.timeline(), middle);
        ASSERT_EQ (harness.calendar->getSelectedCueId().toString(), "a");

        // A move three days on, then across the last day: the block stops on the deadline.
        harness.dragTo (middle.translated (3.0f * w, 0.0f));
        EXPECT_EQ (harness.blocks().front().startDate, date (9999, 12, 23));
        harness.dragTo (middle.translated (40.0f * w, 0.0f));
        harness.release (middle.translated (40.0f * w, 0.0f));
        EXPECT_EQ (harness.blocks().front().startDate, date (9999, 12, 27));
        EXPECT_EQ (harness.blocks().front().endDate, date (9999, 12, 31));
        EXPECT_EQ (harness.undoName(), "Move Schedule Block");

        // The block on 31 December, at the very end of the grid: its start edge resizes it.
        const juce::Point<float> startEdge (leftOfDayBeforeEnd (harness, 4) + 5.0f, rowMiddle (0));
        harness.press (harness.timeline(), startEdge);
        harness.dragTo (startEdge.translated (-2.0f * w, 0.0f));
        harness.release (startEdge.translated (-2.0f * w, 0.0f));
        EXPECT_EQ (harness.blocks().front().startDate, date (9999, 12, 25));
        EXPECT_EQ (harness.blocks().front().endDate, date (9999, 12, 31));
        EXPECT_EQ (harness.undoName(), "Resize Schedule Block");
    }
}

// The viewport scrolls the canvas by itself (wheel, keys, a drag to scroll); past the canvas' inner
// edges the window of days moves with it, and no day may jump under the view while it does.
TEST (CalendarRange, ScrollingThroughTheViewportMovesTheWindowWithoutAJump)
{
    CalendarHarness harness (makeProject ({ makeCue ("a", "1", "Alpha") }, {}, {}, date (1, 1, 1), date (9999, 12, 31)));
    const auto* bar = harness.dayScrollBar();
    ASSERT_NE (bar, nullptr);
    auto& viewport = harness.timelineViewport();
    const std::int64_t startX = 1000000LL * 48 + 7;
    harness.scrollDaysTo (static_cast<double> (startX));
    const auto firstWindow = harness.calendar->getWindowFirstDay();

    for (int step = 1; step <= 40; ++step)
    {
        viewport.setViewPosition (viewport.getViewPositionX() + 3000, viewport.getViewPositionY());
        const auto x = startX + 3000LL * step;
        ASSERT_EQ (bar->getCurrentRangeStart(), static_cast<double> (x)) << step;
        ASSERT_TRUE (harness.calendar->getVisibleRangeText().startsWith (dayMonthYear (date (1, 1, 1).plusDays (x / 48))))
            << step << " " << harness.calendar->getVisibleRangeText();
        ASSERT_LE (harness.timeline().getWidth(), CalendarScheduleComponent::maxWindowWidth);
    }

    EXPECT_NE (harness.calendar->getWindowFirstDay(), firstWindow);

    // A header press two pixels into the second visible day selects that day.
    const auto x = startX + 3000LL * 40;
    const auto secondDayLeft = static_cast<float> (viewport.getViewPositionX() + 48 - x % 48);
    harness.press (harness.timeline(), { secondDayLeft + 2.0f, static_cast<float> (viewport.getViewPositionY() + 10) });
    EXPECT_EQ (harness.calendar->getSelectedDates(), (std::vector<LocalDate> { date (1, 1, 1).plusDays (x / 48 + 1) }));

    // Zooming keeps the leftmost day, far from the start as near it.
    const auto leftDay = dayMonthYear (date (1, 1, 1).plusDays (x / 48));

    for (const auto& z : zooms)
    {
        (harness.calendar.get()->*z.zoom)();
        EXPECT_TRUE (harness.calendar->getVisibleRangeText().startsWith (leftDay + " - ")) << z.name;
        EXPECT_EQ (bar->getCurrentRangeStart(), static_cast<double> (x / 48) * z.dayWidth) << z.name;
    }
}

} // namespace quorvel::testing
