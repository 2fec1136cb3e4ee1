#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace quorvel::testing
{

// The X server's top-level window that holds the window: the window itself without a window manager,
// the frame a window manager put it in otherwise. 0 when it is not on a display.
unsigned long screenLevelWindowOf (juce::Component& window);

// Where a window stands among the X server's top-level windows, bottom first (see
// screenLevelWindowOf). -1 when it is not on a display.
int stackingPositionOf (juce::Component& window);

// Where a top-level window of the X server (a frame, say) stands on the screen, its border included;
// none when it is gone or there is no display.
std::optional<juce::Rectangle<int>> screenGeometryOf (unsigned long screenLevelWindow);

} // namespace quorvel::testing
