#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel::testing
{

// Where a window stands among the X server's top-level windows, bottom first: the window itself
// without a window manager, the frame a window manager put it in otherwise. -1 when it is not on
// a display.
int stackingPositionOf (juce::Component& window);

} // namespace quorvel::testing
