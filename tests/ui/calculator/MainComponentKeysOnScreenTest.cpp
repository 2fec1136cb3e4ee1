#include "MainComponentOnScreenSupport.h"

#include "ui/RecordingDesktopServices.h"

#include <gtest/gtest.h>

// Keys that travel through a real window: JUCE hands a key press to the focused component and then
// up through its parents, asking each one's key listeners first. Runs under Xvfb through
// on_screen.sh; the desktop fake holds the clock and the keys held down.
namespace quorvel
{
using namespace onscreen;

namespace
{
    juce::TopLevelWindow* findWindowNamed (const juce::String& name)
    {
        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (auto* window = juce::TopLevelWindow::getTopLevelWindow (i); window != nullptr && window->getName() == name)
                return window;

        return nullptr;
    }

    struct KeysOnScreen
    {
        testing::RecordingDesktopServices desktop;
        ScopedDesktopServices scopedDesktop { desktop };
        OneMenu menu;
        MainWindow window { "Quorvel 2", &menu };
        MainComponent& screen = *dynamic_cast<MainComponent*> (window.getContentComponent());
        MainComponentTestAccess access { screen };

        bool show()
        {
            screen.setTapTempoMarkerKey (juce::KeyPress ('m'));
            return pumpUntil ([this] { return screen.isShowing() && window.getPeer() != nullptr; })
                   && pumpUntil ([this] { return screen.hasKeyboardFocus (true); });
        }

        void enterTapTempo()
        {
            access.state().updateActiveSegment ([] (SegmentData& segment)
                                                { segment.isDurationMode = segment.isTapTempoMode = true; });
            pumpUntil ([this] { return access.tapReadout().getText().isNotEmpty(); });
        }

        bool focus (juce::Component& component)
        {
            component.grabKeyboardFocus();
            return pumpUntil ([&component] { return component.hasKeyboardFocus (false); }, 2000);
        }

        // A key press as the window system delivers it; true when some component used it.
        bool press (const juce::KeyPress& key) { return window.getPeer()->handleKeyPress (key); }

        bool pressAfter (double ms, const juce::KeyPress& key)
        {
            desktop.advanceMilliseconds (ms);
            return press (key);
        }
    };

    const juce::KeyPress space { juce::KeyPress::spaceKey, juce::ModifierKeys(), ' ' };
    const juce::KeyPress marker { 'm', juce::ModifierKeys(), 'm' };
} // namespace

TEST (MainComponentOnScreen, SpaceTapsAndTheMarkerKeyClosesSegmentsThroughTheWindow)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    KeysOnScreen s;
    ASSERT_TRUE (s.show());
    s.enterTapTempo();

    EXPECT_TRUE (s.pressAfter (0.0, space));
    EXPECT_TRUE (s.pressAfter (500.0, space));
    EXPECT_TRUE (s.pressAfter (100.0, marker));
    EXPECT_EQ (s.access.tapReadout().getText(), "Segment recorded");
    EXPECT_TRUE (s.pressAfter (400.0, space));

    const auto& segments = s.access.state().getSegments();
    ASSERT_EQ (segments.size(), 2u);
    EXPECT_NEAR (segments[0].durationSeconds, 0.5, 1.0e-9);
    EXPECT_EQ (s.access.state().getActiveIndex(), 1);
    EXPECT_EQ (s.access.tapReadout().getText(), "First tap recorded");
}

TEST (MainComponentOnScreen, MarkerKeyReachesTheScreenFromEveryChildThatTakesTheFocus)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    KeysOnScreen s;
    ASSERT_TRUE (s.show());
    s.enterTapTempo();
    int focused = 0;

    for (auto* child : s.access.childrenInOrder())
    {
        if (! child->isShowing() || ! child->isEnabled() || ! child->getWantsKeyboardFocus()
            || child == &s.access.projectView())
            continue;

        SCOPED_TRACE (juce::String (typeid (*child).name()) + " " + child->getName());

        // A tap long after the last one starts a session (and takes the focus out of a field, so it
        // comes first); 600 ms later the marker waits for a tap.
        s.desktop.advanceMilliseconds (5000.0);
        s.access.tap();
        ASSERT_FALSE (s.access.markerPending());

        // Some children hand the focus on to one of their own.
        if (! s.focus (*child) && ! child->hasKeyboardFocus (true))
            continue;

        ++focused;
        EXPECT_TRUE (s.pressAfter (600.0, marker));
        EXPECT_TRUE (s.access.markerPending());

        if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
        {
            EXPECT_FALSE (editor->getText().containsChar ('m'));
        }
    }

    EXPECT_GE (focused, 4);
}

TEST (MainComponentOnScreen, FocusedFieldKeepsSpaceAndTheKeysItWouldType)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    KeysOnScreen s;
    ASSERT_TRUE (s.show());
    s.enterTapTempo();
    auto& tempo = s.access.tempoEditor();
    ASSERT_TRUE (tempo.isEnabled());
    ASSERT_TRUE (s.focus (tempo));

    // Space in a field is no tap.
    s.pressAfter (0.0, space);
    EXPECT_FALSE (s.access.tapSession().hasTaps());

    // The default M is consumed there: the field cannot use it and the tap keeps working. A tap
    // commits the field and takes its focus, so the field is focused again after it.
    s.access.tap();
    ASSERT_TRUE (s.focus (tempo));
    const auto before = tempo.getText();
    EXPECT_TRUE (s.pressAfter (600.0, marker));
    EXPECT_TRUE (s.access.markerPending());
    EXPECT_EQ (tempo.getText(), before);

    // A marker key the field accepts is typed, not taken as a marker.
    s.screen.setTapTempoMarkerKey (juce::KeyPress ('5'));
    s.desktop.advanceMilliseconds (5000.0);
    s.access.tap();
    ASSERT_TRUE (s.focus (tempo));
    tempo.setText ("12", false);
    tempo.moveCaretToEnd();
    s.pressAfter (600.0, juce::KeyPress ('5', juce::ModifierKeys(), '5'));
    EXPECT_FALSE (s.access.markerPending());
    EXPECT_EQ (tempo.getText(), "125");

    // So is an editing key chosen as the marker.
    s.screen.setTapTempoMarkerKey (juce::KeyPress (juce::KeyPress::backspaceKey));
    s.pressAfter (10.0, juce::KeyPress (juce::KeyPress::backspaceKey));
    EXPECT_FALSE (s.access.markerPending());
    EXPECT_EQ (tempo.getText(), "12");

    s.screen.setTapTempoMarkerKey (juce::KeyPress ('m'));
}

TEST (MainComponentOnScreen, CommandCommaOpensPreferencesFromEitherView)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    KeysOnScreen s;
    ASSERT_TRUE (s.show());

    for (const auto view : { MainComponent::AppViewMode::calculator, MainComponent::AppViewMode::project })
    {
        s.access.showView (view);
        ASSERT_TRUE (s.focus (s.screen));
        EXPECT_TRUE (s.press (juce::KeyPress (',', juce::ModifierKeys::commandModifier, 0)));

        juce::TopLevelWindow* preferences = nullptr;
        ASSERT_TRUE (pumpUntil ([&preferences] { return (preferences = findWindowNamed ("Preferences")) != nullptr; }));
        ASSERT_TRUE (pumpUntil ([preferences] { return preferences->isShowing(); }));

        if (auto* dialog = dynamic_cast<juce::DialogWindow*> (preferences))
            dialog->exitModalState (0);

        preferences->setVisible (false);
        ASSERT_TRUE (pumpUntil ([] { return findWindowNamed ("Preferences") == nullptr; }));
    }
}

} // namespace quorvel
