/*
 * Passes the day grid's mouse and paint events to the owning component and sets the cursor from
 * what a press at that point would do to the selected block. A press may arm a drag in the owner,
 * movement continues it and the release ends it.
 */
#include "ui/project/CalendarTimelineCanvas.h"

#include "app/theme/HandCursor.h"

namespace quorvel
{

CalendarScheduleComponent::TimelineCanvas::TimelineCanvas (CalendarScheduleComponent& ownerToUse) : owner (ownerToUse)
{
    // JUCE then draws what lies behind the canvas first, so painting need not cover every pixel.
    setOpaque (false);
}

void CalendarScheduleComponent::TimelineCanvas::mouseMove (const juce::MouseEvent& event)
{
    updateMouseCursorForPosition (event.position);
}

void CalendarScheduleComponent::TimelineCanvas::mouseDown (const juce::MouseEvent& event)
{
    owner.pressOnTimeline (event);
}

void CalendarScheduleComponent::TimelineCanvas::mouseDrag (const juce::MouseEvent& event)
{
    owner.dragOnTimeline (event);
}

void CalendarScheduleComponent::TimelineCanvas::mouseUp (const juce::MouseEvent&)
{
    owner.finishScheduleBlockDrag();
}

void CalendarScheduleComponent::TimelineCanvas::paint (juce::Graphics& g)
{
    owner.paintTimeline (g, *this);
}

void CalendarScheduleComponent::TimelineCanvas::updateMouseCursorForPosition (juce::Point<float> position)
{
    switch (owner.selectedBlockInteractionAt (position))
    {
        case InteractionMode::resizeStart:
        case InteractionMode::resizeEnd: setMouseCursor (juce::MouseCursor::LeftRightResizeCursor); return;
        case InteractionMode::move:      setMouseCursor (handCursor()); return;
        case InteractionMode::none:      break;
    }

    setMouseCursor (juce::MouseCursor::NormalCursor);
}

const juce::MouseCursor& CalendarScheduleComponent::TimelineCanvas::handCursor()
{
    // Made on first use and kept, since mouse movement asks for it repeatedly.
    if (! hand.has_value())
        hand = theme::makeHandCursor();

    return *hand;
}

} // namespace quorvel
