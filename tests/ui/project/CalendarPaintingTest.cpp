/*
 * Paints the schedule calendar into images and compares single pixels with colours worked out
 * separately, and checks the label and block text helpers against fixed strings. The painting
 * tests for the calendar build a project, wrap it in a harness and paint over an opaque black
 * ground, so each expected colour can be built up by blending layers in paint order. An image is a
 * snapshot, so a test has to paint again after it changes the selection or today's date. The
 * geometry is written out as numbers: a 42 px header, 38 px rows and 48 px days, with column 0 on
 * 1 July 2026 in the tests that look at single days.
 */
#include "app/theme/Theme.h"
#include "ui/project/CalendarTestSupport.h"

namespace quorvel::testing
{
namespace
{
    const auto ground = juce::Colours::black;

    // The fill the panel painter gives a block at row y, over the pixels the row had without it.
    juce::Colour expectedBlockFill (juce::Colour under, juce::Colour base, float fade, float top, float y)
    {
        // The fade scales the alpha of both gradient ends but not the shadow's. With a fade of
        // 0.58 the top alpha is 0.92 * 0.58 = 0.53, while the shadow stays at 0.4. The gradient
        // position runs from 0 to 1 over the 30 px block height, so 15 px down reads it at 0.5.
        const auto gradient = theme::verticalGradient ({ 0.0f, top, 10.0f, 30.0f }, base.brighter (0.08f).withAlpha (0.92f * fade),
                                                       base.darker (0.2f).withAlpha (0.88f * fade));
        // The panel's shadow lies under the whole block, 4 px lower.
        return under.overlaidWith (theme::shadow.withAlpha (0.4f)).overlaidWith (gradient.getColourAtPosition ((y - top) / 30.0));
    }

    juce::Colour pixel (const juce::Image& image, juce::Point<float> point)
    {
        return image.getPixelAt (juce::roundToInt (point.x), juce::roundToInt (point.y));
    }
} // namespace

TEST (CalendarPainting, TextHelpers)
{
    // 1 January 1970 was a Thursday.
    EXPECT_EQ (CalendarScheduleComponent::formatWeekdayLabel (date (1970, 1, 1)), "Thu.");
    EXPECT_EQ (CalendarScheduleComponent::formatWeekdayLabel (date (2024, 2, 29)), "Thu.");
    // Four days before that Thursday, so a weekday taken as a remainder from 1970 has to cope with
    // negative day counts.
    EXPECT_EQ (CalendarScheduleComponent::formatWeekdayLabel (date (1969, 12, 28)), "Sun.");
    EXPECT_EQ (CalendarScheduleComponent::formatWeekdayLabel (date (1, 1, 1)), "Mon.");
    EXPECT_EQ (CalendarScheduleComponent::formatDateLabel (date (2024, 2, 29)), "29");
    EXPECT_EQ (CalendarScheduleComponent::formatDateLabel (date (2026, 7, 7)), "7");
    // The range label pads days and months to two digits and years to four, unlike the date
    // label's bare "7". It also accepts an end before its start and prints both as given.
    EXPECT_EQ (CalendarScheduleComponent::formatRangeLabel (date (2026, 7, 1), date (987, 12, 31)), "01-07-2026 - 31-12-0987");

    struct Case
    {
        CueDifficulty difficulty;
        CueStatus status;
        juce::uint32 argb;
    };

    // Completed wins over difficulty: the complex cue turns from red to green. The cast value 7
    // matches none of the difficulties above and has to fall back to the standard yellow.
    for (const auto& c : { Case { CueDifficulty::standard, CueStatus::inProgress, 0xFFD8C047 },
                           Case { CueDifficulty::difficult, CueStatus::inProgress, 0xFFD78732 },
                           Case { CueDifficulty::complex, CueStatus::inProgress, 0xFFC5443F },
                           Case { CueDifficulty::complex, CueStatus::completed, 0xFF3F9B5F },
                           Case { static_cast<CueDifficulty> (7), CueStatus::inProgress, 0xFFD8C047 } })
        EXPECT_EQ (CalendarScheduleComponent::colourForCue (makeCue ("c", "1", "n", 1, c.difficulty, c.status)).getARGB(), c.argb);
}

TEST (CalendarPainting, BlockTextGrowsWithTheBlock)
{
    // The spaces around the number must be trimmed, as the expected texts hold "C3M2".
    auto cue = makeCue ("c", " 3M2 ", "Main Title");
    cue.durationSeconds = 95.0;
    auto withStructure = cue;
    withStructure.musicalStructure = MusicalStructure {};
    withStructure.musicalStructure->segments.push_back ({});
    const juce::String note = juce::String::charToString (0x266A);

    struct Case
    {
        const Cue& cue;
        int width;
        juce::String expected;
    };

    // The widths sit on both sides of each threshold: the note sign appears from 130 px and the
    // duration from 150 px. The cue without a structure never gets the note, so at 150 px it gains
    // only "95.0s".
    const Case cases[] = {
        { withStructure, 129, "R1 C3M2  Main Title" },
        { withStructure, 130, "R1 C3M2  " + note + "  Main Title" },
        { cue, 149, "R1 C3M2  Main Title" },
        { cue, 150, "R1 C3M2  Main Title  95.0s" },
        { withStructure, 200, "R1 C3M2  " + note + "  Main Title  95.0s" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (CalendarScheduleComponent::blockTextForCue (c.cue, c.width), c.expected) << c.width;

    // Reel 0 is shown as 1 and a blank number as a dash. Even at 10 px the basic text is returned
    // whole, not shortened.
    auto reelZero = makeCue ("c", "  ", "X", 0);
    EXPECT_EQ (CalendarScheduleComponent::blockTextForCue (reelZero, 10), "R1 C-  X");
}

TEST (CalendarPainting, BlocksTakeTheCueColourAndLaterBlocksFade)
{
    // The fade must follow the dates, not the list order: the red block of 2 July is painted at
    // full strength and the one of 9 July at 0.58, though the later one is listed first.
    auto project = makeProject ({ makeCue ("red", "1", "R", 1, CueDifficulty::complex),
                                  makeCue ("green", "2", "G", 1, CueDifficulty::complex, CueStatus::completed) },
                                { block ("red", date (2026, 7, 9), date (2026, 7, 10)),  // later block first in the list
                                  block ("red", date (2026, 7, 2), date (2026, 7, 4)),
                                  block ("green", date (2026, 7, 2), date (2026, 7, 2)) });
    CalendarHarness harness (project);
    const auto image = harness.paintTimeline (ground);

    struct Case
    {
        int row, day;
        juce::Colour base;
        float fade;
    };

    // 5 px into the block: inside the fill, left of the text's 9-px inset.
    for (const auto& c : { Case { 0, 1, juce::Colour (0xFFC5443F), 1.0f }, Case { 0, 8, juce::Colour (0xFFC5443F), 0.58f },
                           Case { 1, 1, juce::Colour (0xFF3F9B5F), 1.0f } })
    {
        // Header, rows above and the block's inset: row 1 starts its block at 42 + 38 + 4 = 84,
        // and the sample at 99 is halfway down the fill.
        const auto top = static_cast<float> (42 + c.row * 38 + 4);
        const auto inside = juce::Point<float> (static_cast<float> (c.day) * 48.0f + 8.0f, top + 15.0f);
        const auto under = pixel (image, { inside.x, top - 2.0f });  // the row above the block's 4-px inset
        const auto expected = expectedBlockFill (under, c.base, c.fade, top, inside.y);
        // The small tolerance absorbs rounding when translucent layers are blended in 8-bit
        // channels.
        EXPECT_LE (channelDistance (pixel (image, inside), expected), 3)
            << c.row << "/" << c.day << " " << pixel (image, inside).toDisplayString (true) << " vs "
            << expected.toDisplayString (true);
    }
}

TEST (CalendarPainting, NonWorkingDaysSelectedDatesAndTodayTintTheirColumns)
{
    auto project = makeProject ({ makeCue ("c", "1", "One") }, {}, { date (2026, 7, 8) });
    CalendarHarness harness (project);
    const auto bodyY = 42.0f + 38.0f + 30.0f;  // below the only row
    // 30 px into a 48 px column keeps clear of its edges and of the today line at 24 px.
    const auto column = [] (int day) { return static_cast<float> (day) * 48.0f + 30.0f; };

    auto image = harness.paintTimeline (ground);
    const auto working = pixel (image, { column (6), bodyY });
    EXPECT_EQ (pixel (image, { column (5), bodyY }), working);
    EXPECT_LE (channelDistance (pixel (image, { column (7), bodyY }),
                                working.overlaidWith (juce::Colour (0xFFE4ECF2).withAlpha (0.09f))),
               3);

    // A header range from day 2 to day 4, chosen backwards with Shift.
    harness.press (harness.timeline(), { column (4), 20.0f });
    harness.press (harness.timeline(), { column (2), 20.0f },
                   juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier));
    image = harness.paintTimeline (ground);

    // Columns 3 and 4 are Saturday and Sunday, 4 and 5 July, yet their expected colour also starts
    // from the plain working column.
    for (const auto day : { 2, 3, 4 })
        EXPECT_LE (channelDistance (pixel (image, { column (day), bodyY }),
                                    working.overlaidWith (juce::Colour (0xFF68B7F0).withAlpha (0.18f))),
                   3)
            << day;

    EXPECT_EQ (pixel (image, { column (1), bodyY }), working);
    EXPECT_EQ (pixel (image, { column (5), bodyY }), working);
    EXPECT_EQ (harness.calendar->getSelectedDates(),
               (std::vector<LocalDate> { date (2026, 7, 3), date (2026, 7, 4), date (2026, 7, 5) }));

    // Today, 10 July, is column 9: a line down its middle, drawn only while today is in range.
    harness.calendar->clearSelectedDateRange();
    const auto todayX = 9.0f * 48.0f + 24.0f;
    harness.desktop.setToday (2026, 7, 10);
    const auto withToday = pixel (harness.paintTimeline (ground), { todayX, bodyY });
    harness.desktop.setToday (2026, 10, 1);
    const auto withoutToday = pixel (harness.paintTimeline (ground), { todayX, bodyY });

    EXPECT_EQ (withoutToday, working);
    // The channels are promoted to int, so a darker line would give a negative difference and
    // fail. Only a clear green lead is required, not an exact colour.
    EXPECT_GT (withToday.getGreen() - withoutToday.getGreen(), 20);
    EXPECT_GT (withToday.getGreen() - withToday.getRed(), 20);
}

TEST (CalendarPainting, InvalidRangeShowsOnlyTheWashInTheGridAndEveryCueInTheColumn)
{
    // The start, 1 September, lies after the deadline, 1 July, which makes the range invalid.
    auto project = makeProject ({ makeCue ("c1", "1", "One", 1, CueDifficulty::complex), makeCue ("c2", "2", "Two") },
                                { block ("c1", date (2026, 7, 2), date (2026, 7, 3)) }, {}, date (2026, 9, 1),
                                date (2026, 7, 1));
    CalendarHarness harness (project);
    const auto image = harness.paintTimeline (ground);
    const auto wash = ground.overlaidWith (juce::Colour (0xFF0D1D2A).withAlpha (0.18f));

    // The points fall in the header, where the block of 2 July would otherwise be in row 0, and in
    // the middle of row 1.
    for (const auto point : { juce::Point<float> (5, 5), juce::Point<float> (80, 61), juce::Point<float> (600, 99) })
        EXPECT_LE (channelDistance (pixel (image, point), wash), 1);

    // The status dots of both rows, in their cue colours.
    const auto column = harness.paintCueColumn (ground);
    EXPECT_LE (channelDistance (column.getPixelAt (13, 42 + 19), juce::Colour (0xFFC5443F)), 8);
    EXPECT_LE (channelDistance (column.getPixelAt (13, 42 + 38 + 19), juce::Colour (0xFFD8C047)), 8);
}

TEST (CalendarPainting, EighthNoteIsDrawnAsAShapeInItsArea)
{
    juce::Image image (juce::Image::ARGB, 40, 40, true);
    {
        // The inner scope destroys the graphics context before the pixels are read, so that
        // pending drawing has reached the image.
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        theme::drawEighthNoteSymbol (g, { 10.0f, 10.0f, 20.0f, 20.0f }, theme::uiFont (13.0f));
    }

    int inked = 0, outside = 0;

    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                (juce::Rectangle<int> (10, 10, 20, 20).contains (x, y) ? inked : outside)++;

    // A blank image would pass the outside check alone, so a minimum of inked pixels is needed
    // too.
    EXPECT_GT (inked, 15);
    EXPECT_EQ (outside, 0);
}

} // namespace quorvel::testing
