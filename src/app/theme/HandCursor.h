#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel::theme
{

// The open hand shown where a press would pick something up and move it. It is drawn here, the same
// hand on every platform, instead of asked of JUCE: JUCE 7.0.5 on Linux makes its dragging hand (and
// its copying arrow) by decoding a built-in GIF with a loader that reads before its own buffer.
constexpr int handCursorSize = 24;

// The hand, black outline on white, in a transparent square of handCursorSize pixels.
juce::Image makeHandCursorImage();

// A cursor made from makeHandCursorImage(), its hot spot in the middle of the palm. Each call makes a
// new native cursor, so a component keeps the one it asked for.
juce::MouseCursor makeHandCursor();

} // namespace quorvel::theme
