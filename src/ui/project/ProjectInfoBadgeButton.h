#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel
{

// The round badge beside DRAG TO DAW; it exists for its tooltip.
class ProjectInfoBadgeButton : public juce::TextButton
{
public:
    ProjectInfoBadgeButton() : juce::TextButton ("i") {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProjectInfoBadgeButton)
};

} // namespace quorvel
