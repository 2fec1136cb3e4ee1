#include "MainComponentOnScreenSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Checks that need a real window: keyboard focus and tooltips exist only for components on a
// display. They run under Xvfb through on_screen.sh, which sets QUORVEL_ON_SCREEN_TESTS.
namespace quorvel
{
using namespace onscreen;

TEST (MainComponentOnScreen, ScreenHasTheKeyboardFocusAfterStartUp)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    OnScreen s;
    ASSERT_TRUE (s.waitUntilShowing());
    EXPECT_TRUE (pumpUntil ([&s] { return s.screen.hasKeyboardFocus (false); }))
        << "focused: " << (juce::Component::getCurrentlyFocusedComponent() != nullptr
                               ? juce::Component::getCurrentlyFocusedComponent()->getName()
                               : juce::String ("nothing"));
    // The content keeps the size rules; the window adds its menu bar above it.
    EXPECT_EQ (s.screen.getBounds(), juce::Rectangle<int> (0, 24, 1280, 920));
    EXPECT_EQ (s.window.getHeight(), 944);
}

// The window shows without waiting for pictures of the screen, the list of MIDI inputs or the
// hidden Project view's layout and contents. It has the pictures made and the inputs listed right
// after its first paint, so that later repaints only copy the pictures and the MIDI menu is there;
// the Project view is filled when it first shows.
TEST (MainComponentOnScreen, TheWindowMakesWhatItsFirstPaintWentWithoutRightAfterIt)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    OnScreen s;
    EXPECT_FALSE (s.access.holdsBackgroundPicture());
    EXPECT_FALSE (s.access.midiInputsListed());
    EXPECT_TRUE (s.access.project().isWaitingForFirstShow());
    ASSERT_TRUE (s.waitUntilShowing());
    EXPECT_TRUE (pumpUntil ([&s] { return s.access.holdsBackgroundPicture(); }));
    EXPECT_TRUE (s.access.midiInputsListed());
    EXPECT_TRUE (s.access.project().isWaitingForFirstShow());

    s.access.setViewMode (MainComponent::AppViewMode::project);
    EXPECT_FALSE (s.access.project().isWaitingForFirstShow());
    EXPECT_TRUE (s.access.project().isShowing());
}

TEST (MainComponentOnScreen, RefreshLeavesTheFocusedFieldAlone)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    OnScreen s;
    ASSERT_TRUE (s.waitUntilShowing());
    auto& tempo = s.access.tempoEditor();
    tempo.grabKeyboardFocus();
    ASSERT_TRUE (pumpUntil ([&tempo] { return tempo.hasKeyboardFocus (true); }));

    tempo.setText ("98.7", false);
    s.access.state().updateActiveSegment ([] (SegmentData& segment)
                                          {
                                              segment.bars = 12;
                                              segment.durationSeconds = 42.0;
                                          });
    ASSERT_TRUE (pumpUntil ([&s] { return s.access.barsEditor().getText() == "12"; }));
    EXPECT_EQ (s.access.durationEditor().getText(), "42.000");
    EXPECT_EQ (tempo.getText(), "98.7");

    // Once the field lets go of the focus (which commits its text), the next refresh writes it again.
    s.screen.grabKeyboardFocus();
    EXPECT_DOUBLE_EQ (s.access.state().getActiveSegment().tempo, 98.7);
    s.access.state().updateActiveSegment ([] (SegmentData& segment)
                                          {
                                              segment.bars = 16;
                                              segment.tempo = 133.0;
                                          });
    ASSERT_TRUE (pumpUntil ([&s] { return s.access.barsEditor().getText() == "16"; }));
    EXPECT_EQ (tempo.getText(), "133.000");
}

TEST (MainComponentOnScreen, InfoButtonTooltipAfterSevenHundredMilliseconds)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    OnScreen s;
    ASSERT_TRUE (s.waitUntilShowing());
    ASSERT_TRUE (pumpUntil ([&s] { return s.screen.hasKeyboardFocus (true); }));

    auto& tooltip = s.access.tooltipWindow();
    auto& info = s.access.toleranceInfo();
    // The pointer comes to rest over the button, as the window system reports it.
    auto* peer = s.window.getPeer();
    ASSERT_NE (peer, nullptr);
    const auto over = peer->getComponent().getLocalPoint (&info, info.getLocalBounds().getCentre()).toFloat();
    juce::Desktop::setMousePosition (info.getScreenBounds().getCentre());
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, over, {}, 0.0f, 0.0f,
                            juce::Time::currentTimeMillis());
    ASSERT_TRUE (info.isMouseOver());

    // Only the lower bound is the tip's delay: how late the tip comes after it is due depends on how
    // busy the machine is, and a parallel test run can keep the message loop waiting for seconds.
    const auto start = juce::Time::getMillisecondCounter();
    ASSERT_TRUE (pumpUntil ([&tooltip] { return tooltip.isVisible(); }, 15000));
    const auto elapsed = juce::Time::getMillisecondCounter() - start;

    EXPECT_GE (elapsed, 600u);
    // The tip appears just below the pointer, beside the button.
    EXPECT_LT (tooltip.getScreenBounds().getCentre().getDistanceFrom (info.getScreenBounds().getCentre()), 400);
}

} // namespace quorvel
