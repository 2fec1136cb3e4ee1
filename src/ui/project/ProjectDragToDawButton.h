#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quorvel
{

// The Project view's DRAG TO DAW button: the selected cue's tempo map leaves the application by a
// drag that starts on it.
class ProjectDragToDawButton : public juce::TextButton
{
public:
    ProjectDragToDawButton() : juce::TextButton ("DRAG TO DAW") {}

    // Starts the external drag; true when it began.
    std::function<bool()> onDragStart;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProjectDragToDawButton)
};

} // namespace quorvel
