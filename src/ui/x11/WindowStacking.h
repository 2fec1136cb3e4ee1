#pragma once

#include "ui/x11/DialogHints.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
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
// keyboard focus moved (a window manager activating a window they block), and after JUCE brought one
// of them to the front (its own restack, for a raise of a window they block or a box that closed).
//
// JUCE restacks within the handling of the event itself; bringForward runs once that has finished,
// so it has the last word. It is not run while the foremost modal component is no window (an open
// popup menu, which raising a window would hide), nor when the focus left the application.
//
// Under a window manager, a raise that gives no focus (another program's, say) is never told to the
// application: the dialog hints that every modal window gets while the keeper lives have the window
// manager itself keep the boxes in front of the windows they block. On a bare X server, which has no
// window manager to read them, the restacking here is all there is. A window manager that answers a
// restack request late, on a loaded machine after the order here was found right, still keeps each
// box above the window it blocks: nothing needs checking again afterwards.
class ModalWindowKeeper final : private juce::MouseListener,
                                private juce::FocusChangeListener,
                                private juce::ComponentListener,
                                private juce::AsyncUpdater
{
public:
    explicit ModalWindowKeeper (std::function<void()> bringForward);
    ~ModalWindowKeeper() override;

private:
    void mouseDown (const juce::MouseEvent& event) override;
    void globalFocusChanged (juce::Component* focusedComponent) override;
    void componentBroughtToFront (juce::Component& window) override;
    void handleAsyncUpdate() override;
    void watchModalWindows();

    ModalDialogHints dialogHints;
    std::function<void()> bringForward;
    std::vector<juce::Component::SafePointer<juce::Component>> watched;
    bool bringingForward = false;

    JUCE_DECLARE_NON_COPYABLE (ModalWindowKeeper)
};

} // namespace quorvel
