// Before Xlib's macros (None, Bool), which its own names clash with.
#include <gtest/gtest.h>

// Xlib's declarations, which JUCE keeps out of its module header unless asked.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "ui/calculator/MainComponentOnScreenSupport.h"
#include "ui/x11/WindowStacking.h"
#include "ui/x11/WindowStackingSupport.h"
#include "ui/x11/X11SymbolWrap.h"

// The modal windows' stacking on a real X server. Runs under Xvfb through on_screen.sh, with and
// without a window manager.
namespace quorvel
{
using namespace onscreen;

namespace
{
    // Each raise the application asks of the X server, while a counter lives.
    int raisesAsked = 0;

    void mapRaisedCounting (::Display* display, ::Window window);
    using RaiseCounter = X11SymbolWrap<&juce::X11Symbols::xMapRaised, &mapRaisedCounting>;

    void mapRaisedCounting (::Display* display, ::Window window)
    {
        if (RaiseCounter::isInstalled())
            ++raisesAsked;

        RaiseCounter::callThrough (display, window);
    }
} // namespace

// A window the application keeps on its desktop unshown still stands among the X server's windows,
// above the box when it was made after it. Nobody sees it: a box already in front of every window on
// show stands in order, and is not raised again (each raise that moves it has JUCE restack the boxes
// once more, and under a window manager takes the keyboard).
TEST (WindowStackingOnScreen, AWindowTheApplicationKeepsUnshownDoesNotCountAgainstTheBoxesOrder)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    juce::DocumentWindow main ("Quorvel 2", juce::Colours::black, 0, true);
    main.setUsingNativeTitleBar (true);
    main.setBounds (60, 80, 700, 500);
    main.setVisible (true);
    // Without a window manager nothing hands the window the keyboard; the box takes it itself.
    ASSERT_TRUE (pumpUntil ([&main] { return ! underWindowManager() || main.getPeer()->isFocused(); }))
        << "the main window did not take the keyboard";

    juce::DialogWindow box ("Box", juce::Colours::darkgrey, true, false);
    box.setUsingNativeTitleBar (true);
    box.setContentOwned (new juce::Component(), false);
    box.setBounds (200, 200, 320, 180);
    box.addToDesktop();
    box.enterModalState (true);
    ASSERT_TRUE (pumpUntil ([&] { return box.getPeer()->isFocused()
                                         && testing::stackingPositionOf (box) > testing::stackingPositionOf (main); }))
        << "the box did not come in front with the keyboard";

    // On the desktop, and on the X server above the box, whose frame was made before it.
    juce::DocumentWindow unshown ("Preferences", juce::Colours::darkgrey, 0, true);
    unshown.setBounds (300, 250, 300, 200);
    unshown.setVisible (false);
    ASSERT_TRUE (unshown.isOnDesktop());
    ASSERT_GT (testing::stackingPositionOf (unshown), testing::stackingPositionOf (box)) << "the unshown window is not above the box";

    raisesAsked = 0;

    {
        const RaiseCounter counter;
        EXPECT_EQ (stackModalWindowsInOrder(), &box);
    }

    EXPECT_EQ (raisesAsked, 0) << "a box standing in front of every window on show was raised again";
    box.exitModalState (0);
}

} // namespace quorvel
