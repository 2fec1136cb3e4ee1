#pragma once

#include "ui/project/CalendarScheduleComponent.h"

namespace quorvel
{

// The horizontal scroll bar of the day grid: its range is the whole calendar in pixels, which a
// double holds exactly, and moving it moves the canvas' window of days with the view.
class CalendarScheduleComponent::DayScrollBar : public juce::ScrollBar, private juce::ScrollBar::Listener
{
public:
    explicit DayScrollBar (CalendarScheduleComponent& ownerToUse);
    ~DayScrollBar() override;

private:
    void scrollBarMoved (juce::ScrollBar*, double newRangeStart) override;

    CalendarScheduleComponent& owner;
};

// One of the two viewports, the cue column's or the day grid's; they scroll together vertically.
class CalendarScheduleComponent::ScheduleViewport : public juce::Viewport
{
public:
    ScheduleViewport (CalendarScheduleComponent& ownerToUse, bool holdsTimelineCanvas);

    void resized() override;
    void visibleAreaChanged (const juce::Rectangle<int>& area) override;
    // Reached when no listener took the key first; the drag guard covers the listener road.
    bool keyPressed (const juce::KeyPress& key) override;

    bool isTimelineViewport() const { return holdsTimeline; }

protected:
    // The viewport owns what this returns.
    juce::ScrollBar* createScrollBarComponent (bool isVertical) override;

private:
    CalendarScheduleComponent& owner;
    bool holdsTimeline;
};

// Registered on the timeline viewport when a drag is armed, so that it is the last listener added
// and hears Ctrl+Z before the screen's own shortcut handling does.
class CalendarScheduleComponent::DragKeyGuard : public juce::KeyListener
{
public:
    explicit DragKeyGuard (CalendarScheduleComponent& ownerToUse) : owner (ownerToUse) {}

    bool keyPressed (const juce::KeyPress& key, juce::Component*) override { return owner.handleKeyDuringDrag (key); }

private:
    CalendarScheduleComponent& owner;
};

} // namespace quorvel
