#include "MainComponentOnScreenSupport.h"

#include "app/HeapSettings.h"
#include "support/WindowCosts.h"

#include <gtest/gtest.h>

#include <cstdio>

// A resize makes the window's kept pictures afresh at the new size. Made in fresh memory, each
// 4 KB of a window-sized picture is a page fault of its own, some two thousand a resize; in memory
// the last pictures freed, a resize costs a few dozen. Runs under Xvfb through on_screen.sh.
namespace quorvel
{
using namespace onscreen;

namespace
{
    void showLongNote (OnScreen& s)
    {
        s.access.document().newProject (testing::projectWithLongNote());
        s.access.showView (MainComponent::AppViewMode::project);
        testing::selectFirstCue (s.access.project());
        s.access.project().refresh();
    }

    // Resizes the window and has the window system's news of it handled and the window painted.
    void resizeAndPaint (OnScreen& s, juce::Rectangle<int> size)
    {
        s.window.setSize (size.getWidth(), size.getHeight());
        juce::MessageManager::getInstance()->runDispatchLoopUntil (60);

        if (auto* peer = s.window.getPeer())
            peer->performAnyPendingRepaintsNow();
    }
} // namespace

TEST (WindowResizeOnScreen, AResizeCostsAFewHundredPageFaultsAtMost)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    useApplicationHeapSettings();
    const testing::ApplicationLookAndFeel lookAndFeel;

    for (const auto longNote : { false, true })
    {
        const auto* what = longNote ? "the Project view with a 1 MB note" : "the calculator screen";
        OnScreen s;
        ASSERT_TRUE (s.waitUntilShowing()) << what;
        ASSERT_TRUE (pumpUntil ([&s] { return s.access.holdsBackgroundPicture(); })) << what;

        if (longNote)
            showLongNote (s);

        const auto small = s.window.getLocalBounds();
        const auto large = small.withSizeKeepingCentre (small.getWidth() + 24, small.getHeight() + 24);

        // The first resize may grow the heap to what the pictures of both sizes take.
        resizeAndPaint (s, large);
        resizeAndPaint (s, small);

        const auto before = testing::minorPageFaults();

        for (int step = 0; step < 10; ++step)
            resizeAndPaint (s, step % 2 == 0 ? large : small);

        const auto perResize = (testing::minorPageFaults() - before) / 10;
        std::printf ("%s: %ld minor page faults a resize\n", what, perResize);
        EXPECT_LE (perResize, 300) << what;
        EXPECT_EQ (s.screen.getWidth(), small.getWidth()) << what;
    }
}

} // namespace quorvel
