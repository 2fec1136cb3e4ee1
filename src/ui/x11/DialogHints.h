#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace quorvel
{

// While one lives, every modal window of the application tells the window manager what it is, as
// every dialog on a Linux desktop does: WM_TRANSIENT_FOR names the window it blocks (the modal window
// below it in the modal order, the chooser for its question; for the deepest one, the main window),
// its _NET_WM_WINDOW_TYPE is _NET_WM_WINDOW_TYPE_DIALOG and its _NET_WM_STATE holds
// _NET_WM_STATE_MODAL. A window manager then keeps each box in front of the window it blocks, whatever
// raises that window, and hands the box the focus meant for it; how it stacks a box's own boxes when
// it raises their window differs from one window manager to the next, which ModalWindowKeeper
// answers.
//
// JUCE 7.0.5 marks every window _NET_WM_WINDOW_TYPE_NORMAL and names no WM_TRANSIENT_FOR. A window
// manager reads these hints as it takes a window on, when the window is mapped; JUCE maps it right
// after it entered the modal state, within one call that opens it, and offers no moment of its own in
// between for the windows it makes itself (its file chooser and the chooser's "File already exists"
// question). So the hints are written in JUCE's own call that maps a window, for every window that is
// modal by then, whatever opened it. Without an X display nothing is done.
//
// A window manager also frames a new box with the frame's corner where JUCE placed the box, since
// JUCE tells it the frame's size only later: each box is put back where JUCE placed it (centred over
// the window it blocks) as soon as its frame is known.
class ModalDialogHints final
{
public:
    // mainWindow is what the deepest box blocks: a window that stays while boxes come and go.
    explicit ModalDialogHints (juce::Component& mainWindow);
    ~ModalDialogHints();

private:
    struct Wrap;

    juce::Component::SafePointer<juce::Component> mainWindow;
    std::unique_ptr<Wrap> wrap;

    JUCE_DECLARE_NON_COPYABLE (ModalDialogHints)
};

} // namespace quorvel
