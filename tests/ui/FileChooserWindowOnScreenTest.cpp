#include "ui/FileChooserWindow.h"

#include "ui/calculator/MainComponentOnScreenSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The application's file chooser window on a real X server, under a window manager. Runs under Xvfb
// through on_screen.sh, each window manager in a process of its own.
namespace quorvel
{
using namespace onscreen;

namespace
{
    // Shows a window of the application that JUCE does not make active as it shows it. JUCE brings
    // a window it shows to the front with the keyboard, and takes it for active at once when the
    // window manager has already mapped it, which a slow test process gives it time to do; the state
    // of a busy machine's first moments, a window on show that JUCE has not yet seen active, cannot
    // hang on that race. A window that takes no keys is not given the keyboard as it shows, and the
    // application's windows are told apart with no regard to keys.
    void showWithoutTakingTheKeyboard (juce::DocumentWindow& window, juce::Rectangle<int> bounds)
    {
        window.setUsingNativeTitleBar (true);
        window.addToDesktop (window.getDesktopWindowStyleFlags() | juce::ComponentPeer::windowIgnoresKeyPresses);
        window.setBounds (bounds);
        window.setVisible (true);
    }

    // The application's window on show, mapped but not yet given the keyboard: run in a process of
    // its own, JUCE cannot have seen it active, nor heard of the application having the keyboard at
    // all, until it handles the window manager's news.
    struct WindowNotYetActive
    {
        juce::DocumentWindow window { "Quorvel 2", juce::Colours::black, 0, true };

        WindowNotYetActive() { showWithoutTakingTheKeyboard (window, { 60, 80, 700, 500 }); }
    };

    // Where a chooser asked for now stands from the centre of the window given.
    juce::Point<int> chooserOffsetFrom (juce::Component& window)
    {
        FileChooserWindow chooser ("Save Quorvel Project", juce::File::getSpecialLocation (juce::File::tempDirectory), "*",
                                   juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles);
        chooser.launch ({});
        return chooser.getDialogBox().getBounds().getCentre() - window.getBounds().getCentre();
    }
} // namespace

// JUCE centres a chooser over the window it last saw active, which it learns a moment after the
// window gained the keyboard; a chooser asked for before then, as on a busy machine, stands over
// the application's window all the same, not in the middle of the screen.
TEST (ChooserCentringOnScreen, AChooserAskedForBeforeAnyWindowWasSeenActiveIsCentredOverTheApplicationsWindow)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    WindowNotYetActive shown;
    ASSERT_EQ (juce::TopLevelWindow::getActiveTopLevelWindow(), nullptr) << "a window was seen active already";

    const auto offset = chooserOffsetFrom (shown.window);
    EXPECT_LE (std::abs (offset.x), 1) << offset.toString();
    EXPECT_LE (std::abs (offset.y), 1) << offset.toString();
}

// A window the application has hidden stays on its desktop, in front of the window on show when it
// came later: it is nothing to stand over, for nobody sees it.
TEST (ChooserCentringOnScreen, AWindowTheApplicationHidIsPassedOverThoughItStandsInFront)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    WindowNotYetActive shown;
    juce::DocumentWindow hidden ("Preferences", juce::Colours::darkgrey, 0, true);
    showWithoutTakingTheKeyboard (hidden, { 900, 500, 300, 200 });
    hidden.setVisible (false);

    // The desktop lists its windows from the back to the front.
    const auto placeOnDesktop = [] (juce::Component& window)
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (desktop.getComponent (i) == &window)
                return i;

        return -1;
    };

    ASSERT_GT (placeOnDesktop (hidden), placeOnDesktop (shown.window)) << "the hidden window is not in front";
    ASSERT_EQ (juce::TopLevelWindow::getActiveTopLevelWindow(), nullptr) << "a window was seen active already";

    const auto offset = chooserOffsetFrom (shown.window);
    EXPECT_LE (std::abs (offset.x), 1) << offset.toString();
    EXPECT_LE (std::abs (offset.y), 1) << offset.toString();
}

} // namespace quorvel
