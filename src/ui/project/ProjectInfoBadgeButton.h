#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel
{

// The round badge beside DRAG TO DAW; it exists for its tooltip. It never takes the keyboard focus
// and a click does nothing.
class ProjectInfoBadgeButton : public juce::TextButton
{
public:
    ProjectInfoBadgeButton();
    ~ProjectInfoBadgeButton() override;

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProjectInfoBadgeButton)
};

} // namespace quorvel
