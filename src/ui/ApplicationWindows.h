#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel
{

// A window of the application's own on show: on the desktop and showing, and no popup menu or
// tooltip (JUCE's temporary windows, which belong above everything and close by themselves).
bool isApplicationWindowOnShow (const juce::Component& window);

// The application's window in front, not counting popup menus, tooltips and windows not yet shown;
// nullptr when there is none.
juce::Component* frontApplicationWindow();

} // namespace quorvel
