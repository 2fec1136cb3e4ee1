/*
 * Draws the cue column and the day grid, limiting rows and days to those the clip touches, apart
 * from a few extra header columns. paintTimeline collects the day width, scroll position, day
 * window and today's index in one TimelinePaintContext and passes it to five layers, each painted
 * over the ones before. Block positions come from renderedAssignments, which must be up to date
 * before painting, since the paint methods are const and only read the component. Rows are placed
 * by headerHeight and rowHeight while the grid also uses the literal heights 42 and 38, so a
 * change to one set has to be carried to the other.
 */
#include "ui/project/CalendarScheduleComponent.h"

#include "app/theme/Theme.h"
#include "export/ExportText.h"
#include "calculator/CueClipboardText.h"
#include "ui/DesktopServices.h"
#include "ui/project/CalendarScheduleDetail.h"
#include "ui/project/ProjectPalette.h"

#include <algorithm>

// Painting: the cue column, the day grid in its layers, and the texts and colours they show.
namespace quorvel
{

namespace
{
    using calendar_detail::dayNumberOf;
    using calendar_detail::formatDisplayDate;
    using calendar_detail::fromModel;
    using calendar_detail::headerHeight;
    using calendar_detail::rowHeight;
    using calendar_detail::rowsInClip;

    // Both are opaque as declared. paintDayColumns gives them their transparency, 0.09 for the
    // fill and 0.22 for the line.
    const juce::Colour nonWorkingFrost { 0xFFE4ECF2 };
    const juce::Colour nonWorkingFrostLine { 0xFFF4F8FB };

    // blockTextForCue puts this character into the text and drawFittedTextWithNoteMark looks for
    // it, so both have to use the same constant.
    constexpr juce::juce_wchar eighthNote = 0x266A;

    juce::String fixed (double value, int decimals)
    {
        return formatFixedDecimals (value, decimals);
    }

    juce::String formatDurationForCueColumn (double seconds)
    {
        // One decimal is always shown, so 90 seconds reads "90.0s".
        return fixed (seconds, 1) + "s";
    }

    // Neither embedded face has U+266A: the text is laid out with a stand-in of similar width,
    // which is then replaced by the drawn symbol.
    void drawFittedTextWithNoteMark (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                                     const juce::Font& font)
    {
        const auto markIndex = text.indexOfChar (eighthNote);

        // Without a mark the plain JUCE call is enough. The layout below uses the same
        // justification and the same single line, so blocks with and without the mark line up.
        if (markIndex < 0)
        {
            g.setFont (font);
            g.drawFittedText (text, area, juce::Justification::centredLeft, 1);
            return;
        }

        constexpr juce::juce_wchar standIn = '#';
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (font, text.replaceCharacter (eighthNote, standIn), static_cast<float> (area.getX()),
                              static_cast<float> (area.getY()), static_cast<float> (area.getWidth()),
                              static_cast<float> (area.getHeight()), juce::Justification::centredLeft, 1);

        if (markIndex < glyphs.getNumGlyphs() && glyphs.getGlyph (markIndex).getCharacter() == standIn)
        {
            const auto markArea = glyphs.getGlyph (markIndex).getBounds();
            glyphs.removeRangeOfGlyphs (markIndex, 1);
            theme::drawEighthNoteSymbol (g, markArea.withY (static_cast<float> (area.getY()))
                                                .withHeight (static_cast<float> (area.getHeight())),
                                         font);
        }

        // The text takes the colour the caller has set in g.
        glyphs.draw (g);
    }

    void vline (juce::Graphics& g, float x, float top, float bottom)
    {
        // The line covers x to x + 1, so a line along the right edge of a column has to start one
        // pixel before that edge.
        g.fillRect (juce::Rectangle<float> (x, top, 1.0f, bottom - top));
    }
} // namespace

// What the day grid's layers share. Columns are days of the calendar; x is measured from the
// canvas' first day.
struct CalendarScheduleComponent::TimelinePaintContext
{
    // A reference into the project, valid for the single paint call in which the context lives.
    const ScheduleCalendar& calendar;
    float dayWidth = 0.0f;
    float canvasHeight = 0.0f;
    float canvasWidth = 0.0f;
    juce::Rectangle<int> clip;
    int firstColumn = 0;  // the days in the clip, within the canvas' window
    int lastColumn = 0;
    int windowFirstDay = 0;
    juce::Rectangle<float> header;  // at the top of the visible area
    int todayIndex = -1;            // -1 when today is outside the window

    // day counts from the project start, not from the window. With a day width of 40 and a window
    // that begins at day 30, day 32 lies at x = 80.
    float columnX (int day) const { return static_cast<float> (day - windowFirstDay) * dayWidth; }
    // The result has no meaning while todayIndex is -1, so both layers that use it test the index
    // before they draw.
    float todayX() const { return columnX (todayIndex) + dayWidth / 2.0f; }
};

juce::Colour CalendarScheduleComponent::colourForCue (const Cue& cue)
{
    // Completion comes before difficulty: a finished complex cue is green, not red.
    if (cue.status == CueStatus::completed)
        return juce::Colour (0xFF3F9B5F);

    switch (cue.difficulty)
    {
        case CueDifficulty::standard:  return juce::Colour (0xFFD8C047);
        case CueDifficulty::difficult: return juce::Colour (0xFFD78732);
        case CueDifficulty::complex:   return juce::Colour (0xFFC5443F);
    }

    // Reached only by a value outside the three named ones, which gets the colour of standard. The
    // switch has no default case, so a compiler can warn when a difficulty is added.
    return juce::Colour (0xFFD8C047);
}

juce::String CalendarScheduleComponent::formatDateLabel (LocalDate date)
{
    // Only the day number, because the header writes the month and year where a month begins.
    return juce::String (date.day);
}

juce::String CalendarScheduleComponent::formatWeekdayLabel (LocalDate date)
{
    static const char* const names[] = { "Mon.", "Tue.", "Wed.", "Thu.", "Fri.", "Sat.", "Sun." };
    // The table starts with Monday, so weekday() has to give 0 for Monday up to 6 for Sunday.
    return names[static_cast<int> (date.weekday())];
}

juce::String CalendarScheduleComponent::blockTextForCue (const Cue& cue, int widthInPixels)
{
    // The parts depend on the room in the block. At 120 pixels only identity and name are given,
    // at 140 the note mark joins them if the cue has musical structure, and from 150 the duration
    // as well.
    juce::StringArray parts;
    parts.add (cueIdentityText (cue));

    if (cue.hasMusicalStructure() && widthInPixels >= 130)
        parts.add (juce::String::charToString (eighthNote));

    parts.add (fromModel (cue.cueName));

    if (widthInPixels >= 150)
        parts.add (fixed (cue.durationSeconds, 1) + "s");

    return parts.joinIntoString ("  ");
}

juce::String CalendarScheduleComponent::formatRangeLabel (LocalDate first, LocalDate last)
{
    return formatDisplayDate (first) + " - " + formatDisplayDate (last);
}

void CalendarScheduleComponent::paintCueColumn (juce::Graphics& g, const juce::Component& canvas) const
{
    const auto width = canvas.getWidth();
    g.fillAll (projectBlueDeep.withAlpha (0.34f));

    const auto band = juce::Rectangle<int> (0, 0, width, headerHeight);
    g.setColour (projectBlueDeep.withAlpha (0.88f));
    g.fillRect (band);
    g.setColour (projectBorder.withAlpha (0.58f));
    g.fillRect (0, band.getBottom() - 1, width, 1);
    g.setColour (projectBlueGlow.withAlpha (0.8f));
    g.setFont (theme::captionFont (9.6f));
    g.drawText ("CUES", band.reduced (9, 0), juce::Justification::centredLeft, true);

    const auto shown = rowsInClip (g.getClipBounds(), static_cast<int> (displayOrder.size()));

    for (int r = shown.first; r <= shown.last; ++r)
    {
        const auto* cue = getCueForDisplayRow (r);

        // A row without a cue is left as plain background, and the rows after it keep their
        // places.
        if (cue == nullptr)
            continue;

        const auto row = juce::Rectangle<int> (0, r * rowHeight + headerHeight, width, rowHeight);
        const auto selected = cue->id == selectedCueId;

        g.setColour (selected ? projectBlueStrong.withAlpha (0.42f) : theme::input.withAlpha (0.2f));
        g.fillRect (row);
        g.setColour (selected ? projectBlueGlow.withAlpha (0.66f) : projectBorder.withAlpha (0.28f));
        g.fillRect (row.getX(), row.getBottom() - 1, row.getWidth(), 1);

        // The row is cut up from its edges, and the title gets what remains. In a column 300
        // pixels wide the margins leave 282, the dot 267, the duration 211 and the note 191.
        auto inner = row.reduced (9, 4);
        g.setColour (colourForCue (*cue));
        g.fillEllipse (static_cast<float> (inner.getX()), static_cast<float> (inner.getCentreY() - 4), 8.0f, 8.0f);

        inner.removeFromLeft (15);
        const auto durationArea = inner.removeFromRight (56);
        // This strip is set aside even when the cue has no musical structure, so titles end at the
        // same x in every row.
        const auto musicArea = inner.removeFromRight (20);

        g.setColour (theme::textMuted);
        g.setFont (theme::timecodeFont (10.0f, juce::Font::plain));
        g.drawText (formatDurationForCueColumn (cue->durationSeconds), durationArea, juce::Justification::centredRight, true);

        if (cue->hasMusicalStructure())
        {
            g.setColour (selected ? projectBlueGlow.withAlpha (0.86f) : theme::textDim.withAlpha (0.68f));
            theme::drawEighthNoteSymbol (g, musicArea.toFloat(), theme::uiFont (13.0f, juce::Font::plain));
        }

        // Taking 17 pixels off the top leaves the rest of inner for the status text drawn last.
        const auto titleArea = inner.removeFromTop (17);
        g.setColour (selected ? theme::text : theme::textMuted);
        g.setFont (theme::timelineFont (12.1f, selected ? juce::Font::bold : juce::Font::plain));
        g.drawText (cueIdentityText (*cue) + "  " + fromModel (cue->cueName), titleArea, juce::Justification::centredLeft,
                    true);

        g.setColour (theme::textDim.brighter (0.08f));
        g.setFont (theme::uiFont (9.4f, juce::Font::plain));
        // Any status other than completed reads "In Progress".
        g.drawText (cue->status == CueStatus::completed ? "Completed" : "In Progress", inner,
                    juce::Justification::centredLeft, true);
    }
}

void CalendarScheduleComponent::paintTimeline (juce::Graphics& g, const juce::Component& canvas) const
{
    const auto& project = document.getProject();
    const auto& calendar = project.getCalendar();
    const auto w = getDayWidth();
    const auto n = projectDayCount;
    const auto H = static_cast<float> (canvas.getHeight());
    const auto W = static_cast<float> (canvas.getWidth());

    g.fillAll (projectBlueDeep.withAlpha (0.18f));

    // Without project days there are no columns to place, so the hint takes the place of all
    // layers.
    if (n == 0)
    {
        g.setColour (theme::textMuted);
        g.setFont (theme::uiFont (13.0f, juce::Font::plain));
        g.drawText ("Set a valid project start date and deadline to display the schedule.", canvas.getLocalBounds(),
                    juce::Justification::centred, true);
        return;
    }

    const auto clip = g.getClipBounds();
    const auto lastWindowColumn = windowDayCount - 1;
    // Pixels become days by dividing by the day width and dropping the fraction. With a width of
    // 40, a window from day 30 and a clip from x = 90 to 250, the columns are 2 and 6, that is
    // days 32 and 36, both included. The clamp keeps a clip that reaches past the last column
    // inside the window.
    const auto firstColumn = windowFirstDay + juce::jlimit (0, lastWindowColumn, static_cast<int> (static_cast<float> (clip.getX()) / w));
    const auto lastColumn = windowFirstDay + juce::jlimit (0, lastWindowColumn, static_cast<int> (static_cast<float> (clip.getRight()) / w));

    // The date header stays at the top of the visible area while rows scroll under it.
    const auto v = static_cast<float> (getTimelineViewPositionY());
    const auto header = juce::Rectangle<float> (0.0f, v, W, 42.0f);
    const auto todayDay = getDayIndexOf (todayLocalDate());
    // The end of the window is exclusive: with a first day of 30 and 60 days, today counts from 30
    // to 89 and is -1 otherwise.
    const auto todayIndex = todayDay >= windowFirstDay && todayDay < windowFirstDay + windowDayCount ? todayDay : -1;
    // The values are matched to the members by position. Height comes before width, and swapping
    // the two would still compile.
    const TimelinePaintContext context { calendar, w, H, W, clip, firstColumn, lastColumn, windowFirstDay, header, todayIndex };

    // The header has to follow the rows, or blocks scrolled beneath it would cover the dates.
    // Today's line comes after the rows so that it crosses the blocks.
    paintDayColumns (g, context);
    paintCueRows (g, context);
    paintTodayLine (g, context);
    paintDateHeader (g, context);
    paintTodayMarker (g, context);
}

void CalendarScheduleComponent::paintDayColumns (juce::Graphics& g, const TimelinePaintContext& context) const
{
    const auto& calendar = context.calendar;
    const auto w = context.dayWidth;
    const auto H = context.canvasHeight;

    // Day columns of the body.
    for (int i = context.firstColumn; i <= context.lastColumn; ++i)
    {
        const auto d = getProjectDate (i);
        const auto x = context.columnX (i);
        // The first project day counts as a month change, which also keeps the look back from
        // asking for day -1.
        const auto monthChange = i == 0 || getProjectDate (i - 1).month != d.month;
        const auto nonWorking = calendar.isNonWorkingDay (d);

        if (monthChange)
        {
            g.setColour (projectBorder.withAlpha (0.72f));
            vline (g, x, 0.0f, H);
        }
        else if (i % 7 == 0)
        {
            // Every seventh day counted from the project start, so these lines fall on the weekday
            // the project began on, not on a fixed one.
            g.setColour (projectBorder.withAlpha (0.3f));
            vline (g, x, 18.0f, H);
        }

        // The fill is translucent and goes over the separator just drawn, toning it down from 18
        // pixels on.
        const auto body = juce::Rectangle<float> (x, 18.0f, w, H - 18.0f);
        g.setColour (projectBlueDeep.withAlpha (0.24f));
        g.fillRect (body);

        if (nonWorking)
        {
            g.setColour (nonWorkingFrost.withAlpha (0.09f));
            g.fillRect (body);
        }

        if (isDateSelected (d))
        {
            g.setColour (projectBlueGlow.withAlpha (0.18f));
            // The highlight starts at 42, where the rows begin. The header draws its own highlight
            // for the same date.
            g.fillRect (juce::Rectangle<float> (x, 42.0f, w, H - 42.0f));
            g.setColour (projectBlueGlow.withAlpha (0.42f));
            vline (g, x, 42.0f, H);
            vline (g, x + w - 1.0f, 42.0f, H);
        }

        // Drawn in every column, also on top of a month or week line at the same x, so those
        // places end up stronger than an ordinary day border.
        g.setColour (nonWorking ? nonWorkingFrostLine.withAlpha (0.22f) : projectBorder.withAlpha (0.3f));
        vline (g, x, 18.0f, H);
    }
}

void CalendarScheduleComponent::paintCueRows (juce::Graphics& g, const TimelinePaintContext& context) const
{
    const auto& clip = context.clip;
    const auto W = context.canvasWidth;

    // Cue rows, only those in the clip.
    const auto shown = rowsInClip (clip, static_cast<int> (displayOrder.size()));

    for (int r = shown.first; r <= shown.last; ++r)
    {
        const auto* cue = getCueForDisplayRow (r);

        if (cue == nullptr)
            continue;

        const auto top = static_cast<float> (r * rowHeight + headerHeight);
        const auto selected = cue->id == selectedCueId;

        g.setColour (selected ? projectBlueStrong.withAlpha (0.22f) : theme::backgroundLift.withAlpha (0.11f));
        g.fillRect (juce::Rectangle<float> (0.0f, top, W, 38.0f));
        g.setColour (selected ? projectBlueGlow.withAlpha (0.64f) : projectBorder.withAlpha (0.26f));
        // The separator is the last of the row's 38 pixels, so it does not run into the next row.
        g.fillRect (juce::Rectangle<float> (0.0f, top + 37.0f, W, 1.0f));

        // Blocks live on the first row of their cue id, as the hit test finds them.
        if (getCueIndex (cue->id) == r)
            paintCueBlocks (g, context, *cue, top, selected);
    }
}

void CalendarScheduleComponent::paintCueBlocks (juce::Graphics& g, const TimelinePaintContext& context, const Cue& cue,
                                                float top, bool selected) const
{
    const auto n = projectDayCount;
    const auto clipLeftDay = context.firstColumn;
    const auto clipRightDay = context.lastColumn;
    // The group holds indices into renderedAssignments, not blocks. It is null when nothing is
    // rendered for this cue.
    const auto* group = findRenderedBlocks (cue.id);

    if (group == nullptr)
        return;

    const auto base = colourForCue (cue);

    for (std::size_t j = 0; j < group->size(); ++j)
    {
        const auto& block = renderedAssignments[static_cast<std::size_t> ((*group)[j])].block;
        const auto start = getDayIndexOf (block.startDate);
        // The end is counted straight from the project start, so it may lie beyond the last
        // project day and still be a usable number.
        const auto end = dayNumberOf (block.endDate) - projectStartDay;

        // A block is dropped if its start is before the project, its dates are reversed or it
        // misses the clip. With days 32 to 36 in the clip, a block from 20 to 31 is skipped and
        // one from 30 to 32 is drawn.
        if (start < 0 || end < start || end < clipLeftDay || start > clipRightDay)
            continue;

        // A block that outlasts the project is cut at its last day: in a project of 60 days, one
        // from day 55 to 64 is drawn from 55 to 59.
        const auto bounds = getDaySpanBounds (start, std::min<std::int64_t> (end, n - 1), top);
        // The first block of the group is drawn at full strength and the later ones fainter. The
        // factor scales the alpha of both fills and the border, but not that of the text.
        const auto f = j == 0 ? 1.0f : 0.58f;

        theme::drawPanel (g, bounds, base.brighter (0.08f).withAlpha (0.92f * f), base.darker (0.2f).withAlpha (0.88f * f),
                          selected ? projectBlueGlow.withAlpha (0.95f * f) : base.brighter (0.3f).withAlpha (0.74f * f),
                          1.8f, 0.75f);

        g.setColour (theme::background.withAlpha (0.74f));
        // The text is chosen by the full block width, before the padding is taken off, so the
        // limits of 130 and 150 pixels apply to the block itself.
        drawFittedTextWithNoteMark (g, blockTextForCue (cue, static_cast<int> (bounds.getWidth())),
                                    bounds.reduced (9.0f, 4.0f).toNearestInt(),
                                    theme::timelineFont (11.5f, juce::Font::bold));
    }
}

// A line down the middle of today's column, below the date header.
void CalendarScheduleComponent::paintTodayLine (juce::Graphics& g, const TimelinePaintContext& context) const
{
    const auto todayX = context.todayX();

    if (context.todayIndex >= 0)
    {
        g.setColour (theme::accentGlow.withAlpha (0.58f));
        // The header moves with the scroll position, so the line starts at its bottom edge and not
        // at a fixed y.
        g.drawLine (todayX, context.header.getBottom(), todayX, context.canvasHeight, 1.2f);
    }
}

void CalendarScheduleComponent::paintDateHeader (juce::Graphics& g, const TimelinePaintContext& context) const
{
    const auto& calendar = context.calendar;
    const auto w = context.dayWidth;
    const auto W = context.canvasWidth;
    const auto& header = context.header;
    const auto v = header.getY();

    g.setColour (projectBlueDeep.withAlpha (0.94f));
    g.fillRect (header);
    g.setColour (projectBorder.withAlpha (0.64f));
    g.fillRect (juce::Rectangle<float> (0.0f, header.getBottom() - 1.0f, W, 1.0f));

    // From four columns left of the clip, so a month caption that runs into it is drawn.
    for (int k = juce::jmax (0, context.firstColumn - 4); k <= context.lastColumn; ++k)
    {
        const auto d = getProjectDate (k);
        // Columns left of the window get a negative x. They are still visited because their month
        // caption may reach into view.
        const auto cell = juce::Rectangle<float> (context.columnX (k), v, w, 42.0f);
        // The same test as in paintDayColumns, so the month lines of header and body meet at the
        // same x.
        const auto monthChange = k == 0 || getProjectDate (k - 1).month != d.month;
        const auto nonWorking = calendar.isNonWorkingDay (d);

        if (isDateSelected (d))
        {
            g.setColour (projectBlueGlow.withAlpha (0.2f));
            g.fillRect (cell.reduced (1.0f));
            g.setColour (projectBlueGlow.withAlpha (0.52f));
            g.drawRect (cell.reduced (0.5f), 1.0f);
        }

        if (monthChange)
        {
            g.setColour (projectBorder.withAlpha (0.72f));
            vline (g, cell.getX(), v, header.getBottom());
            g.setColour (projectBlueGlow.withAlpha (0.8f));
            g.setFont (theme::captionFont (9.6f));
            // March 2024 is written "03-2024".
            const auto caption = juce::String (d.month).paddedLeft ('0', 2) + "-" + juce::String (d.year);
            // The caption is allowed four columns, which matches the loop's early start, and at
            // least 72 pixels so that it stays readable when days are narrow.
            g.drawText (caption,
                        juce::Rectangle<float> (cell.getX(), v, juce::jmax (4.0f * w, 72.0f), 15.0f).reduced (4.0f, 0.0f)
                            .toNearestInt(),
                        juce::Justification::centredLeft, true);
        }
        else if (k % 7 == 0)
        {
            g.setColour (projectBorder.withAlpha (0.3f));
            // Week lines begin 18 pixels down, below the 15 pixels of the caption band, so they do
            // not cut through a month caption that spans several columns.
            vline (g, cell.getX(), v + 18.0f, header.getBottom());
        }

        // The labels take 15 to 40 of the 42 pixels: the weekday gets the first 10 and the day
        // number the remaining 15.
        auto labels = cell.withTrimmedTop (15.0f).withHeight (25.0f).reduced (3.0f, 0.0f);
        const auto weekdayArea = labels.removeFromTop (10.0f).toNearestInt();
        g.setColour (nonWorking ? theme::textMuted.brighter (0.14f) : theme::textMuted);
        g.setFont (theme::uiFont (9.0f, juce::Font::plain));
        g.drawFittedText (formatWeekdayLabel (d), weekdayArea, juce::Justification::centred, 1);

        g.setColour (nonWorking ? theme::text.brighter (0.08f) : theme::text);
        g.setFont (theme::timecodeFont (13.2f, juce::Font::bold));
        g.drawFittedText (formatDateLabel (d), labels.toNearestInt(), juce::Justification::centred, 1);
    }
}

// The mark under today's date, over the top of its line.
void CalendarScheduleComponent::paintTodayMarker (juce::Graphics& g, const TimelinePaintContext& context) const
{
    const auto todayX = context.todayX();

    if (context.todayIndex >= 0)
    {
        const auto bottom = context.header.getBottom();
        juce::Path triangle;
        // The flat side is 9 pixels wide and lies one pixel under the header, with the tip 4
        // pixels lower on today's line. Measuring from the header's bottom keeps the mark in place
        // while the rows scroll.
        triangle.addTriangle (todayX - 4.5f, bottom + 1.0f, todayX + 4.5f, bottom + 1.0f, todayX, bottom + 5.0f);
        g.setColour (theme::accentGlow.withAlpha (0.78f));
        g.fillPath (triangle);
        g.setColour (theme::background.withAlpha (0.5f));
        g.strokePath (triangle, juce::PathStrokeType (0.7f));
    }
}

} // namespace quorvel
