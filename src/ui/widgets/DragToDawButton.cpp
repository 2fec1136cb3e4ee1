#include "ui/widgets/DragToDawButton.h"

namespace quorvel
{

DragToDawButton::DragToDawButton()
    : juce::TextButton ("DRAG TO DAW")
{
}

DragToDawButton::~DragToDawButton() = default;

void DragToDawButton::mouseDown (const juce::MouseEvent& event)
{
    dragStartedInGesture = false;
    attemptsInGesture = 0;
    juce::TextButton::mouseDown (event);
}

void DragToDawButton::mouseDrag (const juce::MouseEvent& event)
{
    juce::TextButton::mouseDrag (event);

    if (dragStartedInGesture || ! isEnabled() || event.getDistanceFromDragStart() < 4)
        return;

    // A refused gesture is retried once: each try writes a file, so a target that keeps refusing
    // must not turn every mouse movement into another write.
    if (attemptsInGesture >= attemptsPerGesture)
        return;

    dragStartedInGesture = true;
    ++attemptsInGesture;

    if (onDragStart != nullptr && ! onDragStart())
        dragStartedInGesture = false;
}

void DragToDawButton::mouseUp (const juce::MouseEvent& event)
{
    juce::TextButton::mouseUp (event);
    dragStartedInGesture = false;
}

} // namespace quorvel
