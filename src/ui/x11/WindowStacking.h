#pragma once

#include "ui/x11/DialogHints.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace quorvel
{

// Puts the application's open modal windows (a chooser and the question it asked, say) in front of
// every other window in the order they were opened, the last one on top.
//
// JUCE 7.0.5 restacks them in ModalComponentManager::bringModalComponentsToFront with a request that
// puts each window behind the one it should stand above: the chooser ends in front of the question
// that blocks it, and the question's keys go to a window nobody sees. Under a window manager the
// same request can send both behind the main window.
//
// Raises them one by one, the deepest first, in requests a window manager honours as well, and asks
// for the topmost to be brought forward; asks nothing when they already stand so (a raise that moves
// a window has JUCE restack them again). Without an X display it does nothing. Returns the topmost
// window.
juce::Component* stackModalWindowsInOrder();

// Puts the modal windows back in their order on top, the foremost holding the keyboard, each time
// JUCE may have stacked them wrongly or something else came forward: after a click on a window they
// block (JUCE's own chooser under its "File already exists" question, the main window), after the
// keyboard focus moved (a window manager activating a window they block), after JUCE brought one of
// them to the front (its own restack, for a raise of a window they block or a box that closed), and
// after any window on the screen was restacked (a raise by another program or by the window manager,
// which need not tell the application anything else).
//
// JUCE restacks within the handling of the event itself; bringForward runs once that has finished,
// so it has the last word. It is not run while the foremost modal component is no window (an open
// popup menu, which raising a window would hide), nor when the focus left the application.
//
// Every modal window also gets the dialog hints while the keeper lives, naming what it blocks. A
// window manager reads them, yet stacks a raised window's boxes as it sees fit: openbox raises a
// window's boxes with it, icewm has been seen to put a chooser over the question it asked. The
// restacking here has the last word under any of them, as on a bare X server, which reads no hints.
class ModalWindowKeeper final : private juce::MouseListener,
                                private juce::FocusChangeListener,
                                private juce::ComponentListener,
                                private juce::AsyncUpdater
{
public:
    // mainWindow is the window the deepest box blocks.
    ModalWindowKeeper (juce::Component& mainWindow, std::function<void()> bringForward);
    ~ModalWindowKeeper() override;

private:
    void mouseDown (const juce::MouseEvent& event) override;
    void globalFocusChanged (juce::Component* focusedComponent) override;
    void componentBroughtToFront (juce::Component& window) override;
    void handleAsyncUpdate() override;
    void watchModalWindows();

    struct RestackNews;

    ModalDialogHints dialogHints;
    std::unique_ptr<RestackNews> restackNews;
    std::function<void()> bringForward;
    std::vector<juce::Component::SafePointer<juce::Component>> watched;
    bool bringingForward = false;

    JUCE_DECLARE_NON_COPYABLE (ModalWindowKeeper)
};

} // namespace quorvel
