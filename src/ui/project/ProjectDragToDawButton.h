#pragma once

#include "ui/widgets/DragToDawButton.h"

namespace quorvel
{

// The Project view's DRAG TO DAW button: the selected cue's tempo map leaves the application by a
// drag that starts on it. The gesture is the calculator's: 4 px of movement fire onDragStart once per
// press, a refused start is retried once at the next movement, and a plain click does nothing.
class ProjectDragToDawButton : public DragToDawButton
{
public:
    ProjectDragToDawButton();
    ~ProjectDragToDawButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProjectDragToDawButton)
};

} // namespace quorvel
