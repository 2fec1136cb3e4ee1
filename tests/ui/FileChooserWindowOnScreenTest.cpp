#include "ui/FileChooserWindow.h"

#include "ui/calculator/MainComponentOnScreenSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The application's file chooser window on a real X server, under a window manager. Runs under Xvfb
// through on_screen.sh, each window manager in a process of its own.
namespace quorvel
{
using namespace onscreen;

// JUCE centres a chooser over the window it last saw active, which it learns a moment after the
// window gained the keyboard; a chooser asked for before then, as on a busy machine, stands over
// the application's window all the same, not in the middle of the screen.
TEST (ChooserCentringOnScreen, AChooserAskedForBeforeAnyWindowWasSeenActiveIsCentredOverTheApplicationsWindow)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    juce::DocumentWindow window ("Quorvel 2", juce::Colours::black, 0, true);
    window.setUsingNativeTitleBar (true);
    window.setBounds (60, 80, 700, 500);
    window.setVisible (true);
    // Run in a process of its own under a window manager: the window is not yet mapped, so JUCE
    // cannot have given it the keyboard, nor heard of the application having any.
    ASSERT_EQ (juce::TopLevelWindow::getActiveTopLevelWindow(), nullptr) << "a window was seen active already";

    FileChooserWindow chooser ("Save Quorvel Project", juce::File::getSpecialLocation (juce::File::tempDirectory), "*",
                               juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles);
    chooser.launch ({});
    const auto offset = chooser.getDialogBox().getBounds().getCentre() - window.getBounds().getCentre();
    EXPECT_LE (std::abs (offset.x), 1) << chooser.getDialogBox().getBounds().toString();
    EXPECT_LE (std::abs (offset.y), 1) << chooser.getDialogBox().getBounds().toString();
}

} // namespace quorvel
