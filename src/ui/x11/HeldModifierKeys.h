#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace quorvel
{

// Keeps the modifier keys JUCE believes held in line with the keyboard for every key the application
// hears.
//
// JUCE 7.0.5 on X11 learns which of Shift, Ctrl and Alt are held only from the presses and releases
// that reach its own windows, and from the mouse's events. A release that goes elsewhere is never
// heard: after Alt+Tab the window manager takes Alt's release, JUCE still holds Alt, and the next
// Escape arrives as Alt+Escape, which a dialog window does not take for Escape; Ctrl+Z arrives as
// Ctrl+Alt+Z and undoes nothing. That lasts until the mouse moves over a window or Alt is pressed
// again. (The mouse's own events carry the keys held, and JUCE takes them from there.)
//
// While one exists, each key's event sets them from the modifier state the event carries, before
// JUCE handles the key. Alt is read from the modifier bit that the left Alt key is mapped to, as JUCE
// reads it, and found again whenever the keyboard's mapping changes.
class HeldModifierKeys final
{
public:
    HeldModifierKeys();
    ~HeldModifierKeys();

private:
    struct Wrap;

    std::unique_ptr<Wrap> wrap;

    JUCE_DECLARE_NON_COPYABLE (HeldModifierKeys)
};

} // namespace quorvel
