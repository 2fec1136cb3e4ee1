#include "ui/project/CalendarScheduleViewport.h"

#include <cmath>

namespace quorvel
{

namespace
{
    // Keeps the room and the show-when-needed rule of the viewport's own horizontal bar, which can
    // only span the canvas' window of days; the day scroll bar, spanning the whole calendar, lies
    // over it and takes every click.
    class PlaceHolderScrollBar : public juce::ScrollBar
    {
    public:
        PlaceHolderScrollBar() : juce::ScrollBar (false) { setInterceptsMouseClicks (false, false); }

        void paint (juce::Graphics&) override {}
    };

    bool isUpDownKey (const juce::KeyPress& key)
    {
        return key == juce::KeyPress::upKey || key == juce::KeyPress::downKey || key == juce::KeyPress::pageUpKey
               || key == juce::KeyPress::pageDownKey || key == juce::KeyPress::homeKey || key == juce::KeyPress::endKey;
    }
} // namespace

CalendarScheduleComponent::DayScrollBar::DayScrollBar (CalendarScheduleComponent& ownerToUse)
    : juce::ScrollBar (false), owner (ownerToUse)
{
    setAutoHide (false);
    addListener (this);
}

CalendarScheduleComponent::DayScrollBar::~DayScrollBar()
{
    removeListener (this);
}

void CalendarScheduleComponent::DayScrollBar::scrollBarMoved (juce::ScrollBar*, double newRangeStart)
{
    owner.placeTimelineView (static_cast<std::int64_t> (std::llround (newRangeStart)));
}

CalendarScheduleComponent::ScheduleViewport::ScheduleViewport (CalendarScheduleComponent& ownerToUse,
                                                               bool holdsTimelineCanvas)
    : juce::Viewport (juce::String()), owner (ownerToUse), holdsTimeline (holdsTimelineCanvas)
{
    // The base constructor made its bars before this class existed.
    if (holdsTimeline)
        recreateScrollbars();
}

void CalendarScheduleComponent::ScheduleViewport::resized()
{
    juce::Viewport::resized();

    if (holdsTimeline)
        owner.updateDayScrollBar();
}

void CalendarScheduleComponent::ScheduleViewport::visibleAreaChanged (const juce::Rectangle<int>& area)
{
    juce::Viewport::visibleAreaChanged (area);
    owner.syncVerticalScrollFrom (*this);

    if (holdsTimeline)
    {
        owner.followTimelineView();
        owner.updateVisibleRangeLabel();
    }
}

bool CalendarScheduleComponent::ScheduleViewport::keyPressed (const juce::KeyPress& key)
{
    if (holdsTimeline)
    {
        owner.handleKeyDuringDrag (key);

        // The keys the viewport would give its own horizontal bar move through the whole calendar.
        const auto& bar = owner.dayScrollBar;
        const auto leftRight = key == juce::KeyPress::leftKey || key == juce::KeyPress::rightKey;

        if (bar != nullptr && bar->isVisible()
            && (leftRight || (isUpDownKey (key) && ! getVerticalScrollBar().isVisible())))
            return bar->keyPressed (key);
    }

    return juce::Viewport::keyPressed (key);
}

juce::ScrollBar* CalendarScheduleComponent::ScheduleViewport::createScrollBarComponent (bool isVertical)
{
    if (holdsTimeline && ! isVertical)
        return new PlaceHolderScrollBar();

    return juce::Viewport::createScrollBarComponent (isVertical);
}

} // namespace quorvel
