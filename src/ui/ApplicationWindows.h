#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel
{

// The application's window in front, not counting popup menus, tooltips and windows not yet shown;
// nullptr when there is none.
juce::Component* frontApplicationWindow();

} // namespace quorvel
