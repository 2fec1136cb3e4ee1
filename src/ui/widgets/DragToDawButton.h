#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quorvel
{

// The "DRAG TO DAW" button: dragging it 4 px or more starts an external file drag through
// onDragStart. A press and release without moving does nothing.
class DragToDawButton : public juce::TextButton
{
public:
    DragToDawButton();
    ~DragToDawButton() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    // Starts the drag; true when it began.
    std::function<bool()> onDragStart;

    // Attempts one gesture may make: the first and one retry after a refusal.
    static constexpr int attemptsPerGesture = 2;

private:
    bool dragStartedInGesture = false;
    int attemptsInGesture = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DragToDawButton)
};

} // namespace quorvel
