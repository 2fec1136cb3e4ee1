#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace quorvel
{

// Leaves the keyboard focus where it is when a window that takes no keys is clicked, such as a popup
// menu.
//
// JUCE 7.0.5 on X11 brings any window of the application that a mouse button is pressed on to the
// front with the focus, and asks the X server for the input focus even for a window that ignores key
// presses (JUCE refuses that window the focus only when the window manager offers it). A click on an
// item of a field's menu therefore took the focus from the window the field is in: the field lost the
// keyboard focus before the item's command ran, and TEMPO, which tidies what it holds when it loses the
// focus, turned "1" into "1.000" before the menu's Paste added to it. Keys chosen with the arrows and
// Return never had this road.
//
// While one exists, the X input focus is never given to a window of the application that ignores key
// presses; every other call for the focus goes through as JUCE made it.
class KeylessWindowFocus final
{
public:
    KeylessWindowFocus();
    ~KeylessWindowFocus();

private:
    struct Wrap;

    std::unique_ptr<Wrap> wrap;

    JUCE_DECLARE_NON_COPYABLE (KeylessWindowFocus)
};

} // namespace quorvel
