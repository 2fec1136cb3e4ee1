#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quorvel
{

// What a box about to open does with the keyboard: a window (a message box, a dialog, a file
// chooser) takes it; a popup menu, or a program started in the background, leaves it where it is.
enum class OpeningBox
{
    takesTheKeyboard,
    leavesTheKeyboard
};

// Called as a box is about to open: notes the component that has the keyboard (or, when nothing has
// it, the one its window last had focused) and returns what hands the keyboard back to it once the
// box has closed. When the box takes the keyboard, the window it opens over is told first, as the
// window system would tell it, so that the window itself also gives the keyboard back to that
// component whenever it becomes active again.
std::function<void()> keepKeyboardForReturn (OpeningBox box);

} // namespace quorvel
