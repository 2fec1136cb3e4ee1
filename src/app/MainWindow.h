#pragma once

#include "ui/x11/HeldModifierKeys.h"
#include "ui/x11/KeylessWindowFocus.h"
#include "ui/x11/MinimisedModalWindows.h"
#include "ui/x11/UnmovedWindowNews.h"
#include "ui/x11/WindowStacking.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace quorvel
{

// The one document window; its owned content is the calculator screen.
class MainWindow : public juce::DocumentWindow,
                   private juce::FocusChangeListener
{
public:
    static constexpr int minimumWidth = 1100;
    static constexpr int minimumHeight = 860;
    static constexpr int maximumWidth = 1800;
    static constexpr int maximumHeight = 1600;

    struct FirstSize
    {
        int width = 0;
        int height = 0;
        int minimumWidth = MainWindow::minimumWidth;
        int minimumHeight = MainWindow::minimumHeight;
    };

    // The content's first size and minimum on a display with the given usable area (the screen
    // less menu bar and dock), or its present size when the window lies on no display. The window
    // adds frameHeight above the content (its own menu bar on Linux), and the whole window keeps
    // the margin from the area's edges.
    static FirstSize firstSizeFor (std::optional<juce::Rectangle<int>> displayUserArea, int presentWidth,
                                   int presentHeight, int frameHeight = 0);

    // On Linux, where there is no application menu, the menu model becomes the window's menu bar.
    explicit MainWindow (juce::String name, juce::MenuBarModel* linuxMenuBarModel = nullptr);
    ~MainWindow() override;

    void closeButtonPressed() override;
    void broughtToFront() override;
    void focusGained (FocusChangeType cause) override;
    void paintOverChildren (juce::Graphics& g) override;
    // Ctrl+Q, heard here when no control below took the key: the road of the close button.
    bool keyPressed (const juce::KeyPress& key) override;

private:
    friend struct MainWindowTestAccess;

    void globalFocusChanged (juce::Component* focusedComponent) override;

    // The screen takes the keyboard focus once, as soon as the window can give it.
    void focusContentOnce();

    bool contentFocusedOnce = false;
    // Set from QUORVEL_EXIT_AFTER_FIRST_PAINT, which the start-up benchmark uses.
    bool exitAfterFirstPaint = false;
    bool preparationsRequested = false;
    // Every modal window of the application blocks this one: while it is open, the boxes stay on top.
    ModalWindowKeeper modalWindowKeeper;
    // Every window of the application, dialogs included, hears Escape and its shortcuts as typed
    // after Alt+Tab.
    HeldModifierKeys heldModifierKeys;
    // The boxes minimised with this window are there when it comes back, unanswered.
    MinimisedModalWindows minimisedModalWindows;
    // A click on a menu item leaves the keyboard with the field the menu was opened from.
    KeylessWindowFocus keylessWindowFocus;
    // A list or menu opened after a few quiet seconds stays open through the window manager's
    // answer to JUCE setting this window's bounds again, unchanged.
    UnmovedWindowNews unmovedWindowNews;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};

} // namespace quorvel
