/*
 * Builds small projects from cues and schedule blocks and runs a real calendar component on them,
 * with the desktop services faked. The builders produce plain values that end up in makeProject;
 * the harness loads the project into its own document, records what the calendar's callbacks
 * report and feeds the calendar hand-made mouse events. A gesture is press, then dragTo, then
 * release, tied together by the stored press position. Afterwards a test reads the document's
 * blocks, the recorded callbacks or a painted image.
 */
#pragma once

#include "ui/RecordingDesktopServices.h"
#include "ui/project/CalendarScheduleComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace quorvel::testing
{

inline LocalDate date (int year, int month, int day)
{
    return { year, month, day };
}

// Timecodes and notes are not set here and keep the defaults of Cue, so a test that depends on
// them has to fill them in itself.
inline Cue makeCue (const std::string& id, const std::string& number, const std::string& name, int reel = 1,
                    CueDifficulty difficulty = CueDifficulty::standard, CueStatus status = CueStatus::inProgress)
{
    Cue cue;
    cue.id = CueId::fromString (id);
    cue.cueNumber = number;
    cue.cueName = name;
    cue.reelNumber = reel;
    cue.difficulty = difficulty;
    cue.status = status;
    cue.durationSeconds = 30.0;
    return cue;
}

inline ScheduleAssignment block (const std::string& cueId, LocalDate start, LocalDate end)
{
    return { CueId::fromString (cueId), start, end };
}

// July to September 2026: 1 July is a Wednesday, so the 7-day lines do not fall on Sundays.
inline Project makeProject (std::vector<Cue> cues, std::vector<ScheduleAssignment> blocks = {},
                            std::vector<LocalDate> nonWorkingDays = {}, LocalDate start = date (2026, 7, 1),
                            LocalDate deadline = date (2026, 9, 30))
{
    Project project;
    project.info.projectName = "Calendar";
    // The start date and deadline are held twice, in the project info and in the calendar. Both
    // get the same values here; a test that needs them to differ has to change one afterwards.
    project.info.startDate = start;
    project.info.deadline = deadline;
    ScheduleCalendar calendar;
    calendar.setStartDate (start);
    calendar.setDeadline (deadline);
    calendar.setNonWorkingDays (std::move (nonWorkingDays));
    project.setCalendar (calendar);
    project.setCues (std::move (cues));
    project.setScheduleAssignments (std::move (blocks));
    return project;
}

// A calendar on its own document, with the desktop replaced by the recording fake and every
// callback recorded. Sized so that the timeline viewport is 723 x 468 px with the header shown.
struct CalendarHarness
{
    // The document is filled before the calendar is built on it, and the callbacks are set before
    // setBounds, so whatever the calendar reports during its first layout is recorded too. The
    // lambdas hold this, so the harness has to stay at one address.
    explicit CalendarHarness (Project project, int width = 1000, int height = 500)
    {
        document.newProject (std::move (project));
        calendar = std::make_unique<CalendarScheduleComponent> (document);
        calendar->onCueBlockSelected = [this] (const CueId& id, int index) { selections.emplace_back (id, index); };
        calendar->onOpenInCalculator = [this] (const CueId& id) { opened.push_back (id); };
        calendar->onVisibleRangeChanged = [this] (const juce::String& text) { ranges.add (text); };
        calendar->onScheduleChanged = [this] { ++scheduleChanges; };
        calendar->setBounds (0, 0, width, height);
    }

    // Looks at direct children only and keeps their order. The accessors below rely on that order:
    // the cue column's viewport first, the timeline's second.
    std::vector<juce::Viewport*> viewports() const
    {
        std::vector<juce::Viewport*> found;

        for (auto* child : calendar->getChildren())
            if (auto* viewport = dynamic_cast<juce::Viewport*> (child))
                found.push_back (viewport);

        return found;
    }

    // at() throws if the calendar has fewer viewports than expected, so a changed layout fails the
    // test instead of reading past the end.
    juce::Viewport& cueViewport() const { return *viewports().at (0); }
    juce::Viewport& timelineViewport() const { return *viewports().at (1); }
    juce::Component& cueColumn() const { return *cueViewport().getViewedComponent(); }
    juce::Component& timeline() const { return *timelineViewport().getViewedComponent(); }

    // The day grid's horizontal scroll bar, which spans the whole calendar. The viewport's own
    // horizontal bar under it spans only the canvas.
    juce::ScrollBar* dayScrollBar() const
    {
        auto& viewport = timelineViewport();

        // The viewport's own horizontal bar is told apart by its address, since both bars have the
        // same type and direction.
        for (auto* child : viewport.getChildren())
            if (auto* bar = dynamic_cast<juce::ScrollBar*> (child))
                if (! bar->isVertical() && bar != &viewport.getHorizontalScrollBar())
                    return bar;

        return nullptr;
    }

    // Where a drag of that bar's thumb would leave it: pixels from the calendar's start date.
    void scrollDaysTo (double x)
    {
        auto* bar = dayScrollBar();
        // A failed assertion leaves only this helper; the calling test runs on without having
        // scrolled.
        ASSERT_NE (bar, nullptr);
        // The synchronous notification lets the bar's listeners react before the call returns, so
        // a test can read the new position on its next line.
        bar->setCurrentRangeStart (x, juce::sendNotificationSync);
    }

    // Positions are in the target's own coordinates, because the target is both the event's
    // component and its originator. The press position is what the component measures a drag from,
    // and the last argument says whether the mouse has moved since the press.
    static juce::MouseEvent event (juce::Component& target, juce::Point<float> position, juce::Point<float> pressPosition,
                                   juce::ModifierKeys mods, bool dragged)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods, 1.0f, 0.0f, 0.0f,
                                 0.0f, 0.0f, &target, &target, now, pressPosition, now, 1, dragged);
    }

    void press (juce::Component& target, juce::Point<float> position,
                juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
    {
        // Kept for the dragTo and release that follow. The press can go to any component, but
        // those two go to the timeline.
        pressPosition = position;
        target.mouseDown (event (target, position, position, mods, false));
    }

    void dragTo (juce::Point<float> position)
    {
        timeline().mouseDrag (event (timeline(), position, pressPosition,
                                     juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), true));
    }

    void release (juce::Point<float> position)
    {
        // The event carries no held button and is marked as dragged, so this is the end of a drag
        // even if dragTo was not called.
        timeline().mouseUp (event (timeline(), position, pressPosition, juce::ModifierKeys(), true));
    }

    // The point of a day column on a display row: `offset` pixels from the column's left edge,
    // halfway down the block.
    juce::Point<float> at (int row, int dayIndex, float offset = 24.0f) const
    {
        // Rows are 38 px apart and row 0 is hit at y = 61. With days 50 px wide, row 2 and day 3
        // give x = 3 * 50 + 24 = 174 and y = 2 * 38 + 61 = 137.
        return { static_cast<float> (dayIndex) * calendar->getDayWidth() + offset, static_cast<float> (row * 38 + 61) };
    }

    const std::vector<ScheduleAssignment>& blocks() const { return document.getProject().getScheduleAssignments(); }

    juce::String undoName() { return document.getUndoManager().getUndoDescription(); }

    // The visible part of the timeline, painted as the viewport would show it.
    juce::Image paintTimeline (juce::Colour ground = juce::Colours::black)
    {
        auto& viewport = timelineViewport();
        const auto area = viewport.getViewArea();
        juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (ground);
        // Moves the visible area's top left corner to pixel (0, 0): with the view at (200, 38),
        // timeline point (210, 40) lands on pixel (10, 2). The clip region comes after this and is
        // therefore given in timeline coordinates.
        g.setOrigin (-area.getPosition());
        g.reduceClipRegion (area);
        timeline().paintEntireComponent (g, false);
        return image;
    }

    juce::Image paintCueColumn (juce::Colour ground = juce::Colours::black)
    {
        auto& column = cueColumn();
        // The height is capped so that a project with very many cues does not need a huge image;
        // rows below 2000 px are cut off.
        juce::Image image (juce::Image::ARGB, column.getWidth(), juce::jmin (column.getHeight(), 2000), true);
        juce::Graphics g (image);
        g.fillAll (ground);
        column.paintEntireComponent (g, false);
        return image;
    }

    // Members are destroyed in reverse order, so this order matters: the calendar goes before the
    // document it refers to, and the fake desktop outlives both.
    RecordingDesktopServices desktop;
    ScopedDesktopServices scopedDesktop { desktop };
    TimelineDocument document;
    std::unique_ptr<CalendarScheduleComponent> calendar;

    std::vector<std::pair<CueId, int>> selections;
    std::vector<CueId> opened;
    juce::StringArray ranges;
    int scheduleChanges = 0;
    juce::Point<float> pressPosition;
};

// The largest difference in red, green or blue, from 0 to 255; alpha is ignored. (10, 200, 30)
// against (14, 190, 30) gives 10.
inline int channelDistance (juce::Colour a, juce::Colour b)
{
    return std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()) });
}

} // namespace quorvel::testing
