/*
 * Forwards painting and mouse presses of the cue column to the owning schedule, so the canvas
 * itself keeps no rows, selection or scroll state.
 */
#include "ui/project/CalendarCueLabelCanvas.h"

namespace quorvel
{

CalendarScheduleComponent::CueLabelCanvas::CueLabelCanvas (CalendarScheduleComponent& ownerToUse) : owner (ownerToUse)
{
    setOpaque (false);
}

void CalendarScheduleComponent::CueLabelCanvas::mouseDown (const juce::MouseEvent& event)
{
    owner.pressOnCueColumn (event);
}

void CalendarScheduleComponent::CueLabelCanvas::paint (juce::Graphics& g)
{
    owner.paintCueColumn (g, *this);
}

} // namespace quorvel
