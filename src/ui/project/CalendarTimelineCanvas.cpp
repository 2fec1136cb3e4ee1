#include "ui/project/CalendarTimelineCanvas.h"

namespace quorvel
{

CalendarScheduleComponent::TimelineCanvas::TimelineCanvas (CalendarScheduleComponent& ownerToUse) : owner (ownerToUse)
{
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
    setMouseCursor (owner.cursorForPosition (position));
}

} // namespace quorvel
