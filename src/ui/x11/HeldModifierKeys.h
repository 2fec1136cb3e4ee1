#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel
{

// Keeps the modifier keys JUCE believes held in line with the keyboard whenever a window of the
// application gains the keyboard focus.
//
// JUCE 7.0.5 on X11 learns which of Shift, Ctrl and Alt are held only from the presses and releases
// that reach its own windows, and from the mouse's events. A release that goes elsewhere is never
// heard: after Alt+Tab the window manager takes Alt's release, JUCE still holds Alt, and the next
// Escape arrives as Alt+Escape, which a dialog window does not take for Escape; Ctrl+Z arrives as
// Ctrl+Alt+Z and undoes nothing. That lasts until the mouse moves over a window or Alt is pressed
// again.
//
// While it exists, each key's event sets them from the modifier state the event carries, before
// JUCE handles the key; and it listens to the keyboard focus of every window of the application
// (dialogs and the main window alike) and, each time JUCE reports the focus arriving somewhere, asks
// the X server which modifier keys are down. JUCE reports a window's focus lost and regained in one go when both
// were handled together, so a move inside one window counts too. Without an X display it does
// nothing.
class HeldModifierKeys final : private juce::FocusChangeListener
{
public:
    HeldModifierKeys();
    ~HeldModifierKeys() override;

    // Sets JUCE's Shift, Ctrl and Alt to what the keyboard holds now; the mouse buttons stay as JUCE
    // has them. False without an X display.
    static bool followKeyboard();

private:
    void globalFocusChanged (juce::Component* focusedComponent) override;

    bool followingKeyEvents = false;

    JUCE_DECLARE_NON_COPYABLE (HeldModifierKeys)
};

} // namespace quorvel
