/*
 * Builds the whole calculator screen over a recording desktop and pins down how it is put
 * together: child order, visibility, starting size, what its widgets accept, and when it rewrites
 * its fields. The test access object reaches the screen's inner widgets and state. State changes
 * arrive through the message loop, so a test has to pump messages before it reads a refreshed
 * field. The tap tempo key is saved beyond a single screen, so a test that changes it must put it
 * back.
 */
#include "MainComponentTestAccess.h"

#include "ui/RecordingDesktopServices.h"
#include "ui/calculator/GuideOverlayComponent.h"

#include <gtest/gtest.h>

namespace quorvel
{
namespace
{
    struct Screen
    {
        // The recorder and its scope come before the screen, so they are in place while it is
        // built and still there when it is destroyed.
        testing::RecordingDesktopServices desktop;
        ScopedDesktopServices scopedDesktop { desktop };
        MainComponent screen;
        MainComponentTestAccess access { screen };
    };
} // namespace

// JUCE paints children from the lowest index up, so the order checked here decides what covers
// what. The 60 are the 59 of the test's name plus the tooltip window.
TEST (MainComponentStructure, FiftyNineChildrenInOrderBelowTheTooltipWindow)
{
    Screen s;
    const auto expected = s.access.childrenInOrder();

    // Both counts are asserted first, because the loop below indexes the two lists up to 59.
    ASSERT_EQ (expected.size(), 60u);
    ASSERT_EQ (s.screen.getNumChildComponents(), 60);

    for (int i = 0; i < 60; ++i)
        EXPECT_EQ (s.screen.getChildComponent (i), expected[(size_t) i]) << "child " << i;

    // The result box is the viewport's, not the screen's.
    EXPECT_EQ (s.access.resultViewport().getViewedComponent(), &s.access.resultBox());
    EXPECT_EQ (s.screen.getWidth(), 1280);
    EXPECT_EQ (s.screen.getHeight(), 860);
}

TEST (MainComponentStructure, HiddenChildrenAfterConstruction)
{
    Screen s;
    auto& a = s.access;
    const std::vector<juce::Component*> hidden = { &a.title(), &a.titleSuperscript(), &a.subtitle(), &a.guideOverlay(),
                                                   &a.saveToast(), &a.projectView(), &a.midiIn(), &a.midiCombo(),
                                                   &a.learnButton(), &a.midiTrigger(), &a.tooltipWindow() };

    // Goes through all children, not just the hidden ones, so a new widget that starts hidden
    // fails here until it is added to the list.
    for (auto* child : a.childrenInOrder())
    {
        const auto shouldShow = std::find (hidden.begin(), hidden.end(), child) == hidden.end();
        EXPECT_EQ (child->isVisible(), shouldShow) << child->getName() << " " << child->getBounds().toString();
    }

    // The title labels stay hidden in both views; they only carry the painted title's font and place.
    a.showView (MainComponent::AppViewMode::project);
    // Refreshes after the switch, so neither of the two may bring the labels back.
    a.refresh();
    EXPECT_FALSE (a.title().isVisible());
    EXPECT_FALSE (a.titleSuperscript().isVisible());
    EXPECT_FALSE (a.subtitle().isVisible());
    EXPECT_TRUE (a.projectView().isVisible());
}

TEST (MainComponentStructure, RefreshesForItsOwnStateOnly)
{
    Screen s;
    auto& tempo = s.access.tempoEditor();

    // The text is set without a notification, so the state does not learn of it. "999" thus serves
    // as a marker that the next refresh overwrites.
    tempo.setText ("999", false);
    juce::ChangeBroadcaster other;
    other.addChangeListener (&s.screen);
    // Calls the screen's listener at once with a foreign source. The marker surviving shows that
    // the screen looks at who sent the message.
    other.sendSynchronousChangeMessage();
    other.removeChangeListener (&s.screen);
    EXPECT_EQ (tempo.getText(), "999");

    // Several changes before the message loop runs arrive as one message, rewriting every field.
    s.access.state().updateActiveSegment ([] (SegmentData& segment) { segment.bars = 12; });
    s.access.state().updateActiveSegment ([] (SegmentData& segment) { segment.bars = 16; });
    EXPECT_EQ (tempo.getText(), "999");
    testing::RecordingDesktopServices::pumpMessages();
    // The refresh rewrites the tempo from the state, which still holds 120, although just the bars
    // were changed. Of the two bar counts the later one, 16, is shown.
    EXPECT_EQ (tempo.getText(), "120.000");
    EXPECT_EQ (s.access.barsEditor().getText(), "16");
    EXPECT_FALSE (s.access.refreshing());
}

TEST (MainComponentStructure, WidgetSetUp)
{
    Screen s;
    auto& a = s.access;

    EXPECT_EQ (a.fpsCombo().getNumItems(), 11);
    EXPECT_EQ (a.fpsCombo().getItemText (0), "23.976");
    // Item identifiers are the index plus one, because JUCE keeps 0 for no selection.
    EXPECT_EQ (a.fpsCombo().getItemId (10), 11);
    EXPECT_EQ (a.fpsCombo().getItemText (10), "60");

    const char* denominators[] = { "1", "2", "4", "8", "16", "32" };

    ASSERT_EQ (a.denominatorCombo().getNumItems(), 6);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (a.denominatorCombo().getItemText (i), denominators[i]);
        EXPECT_EQ (a.denominatorCombo().getItemId (i), i + 1);
    }

    auto& slider = a.toleranceSlider();
    EXPECT_EQ (slider.getMinimum(), 0.0);
    EXPECT_EQ (slider.getMaximum(), 15.0);
    EXPECT_EQ (slider.getTextFromValue (0.0), "0 BPM");
    EXPECT_EQ (slider.getTextFromValue (15.0), "15 BPM");
    // The slider shows whole numbers and rounds a half up, so 2.5 reads "3 BPM".
    EXPECT_EQ (slider.getTextFromValue (2.5), "3 BPM");

    // The editors refuse what their field cannot hold.
    struct Typing
    {
        juce::TextEditor& editor;
        juce::String typed;
        juce::String kept;
    };
    // Characters a field does not take are dropped and the rest closes up. The start field loses
    // x, blank and dash, turning "01:02;x 3-4" into "01:02;34". Duration and tempo keep digits and
    // the point, while numerator and bars keep digits alone, so "7/8" becomes "78".
    const Typing typing[] = {
        { a.startEditor(), "01:02;x 3-4", "01:02;34" },
        { a.durationEditor(), "12.5s -1", "12.51" },
        { a.tempoEditor(), "1 2 0.5", "120.5" },
        { a.numeratorEditor(), "7/8", "78" },
        { a.barsEditor(), "-16.", "16" },
    };

    for (const auto& t : typing)
    {
        t.editor.setText ({}, false);
        // insertTextAtCaret passes the text through the editor's input filter, as typing does.
        t.editor.insertTextAtCaret (t.typed);
        EXPECT_EQ (t.editor.getText(), t.kept);
    }

    EXPECT_EQ (a.tempoInfo().getTooltip(),
               "Quarter-note BPM\n\nQuorvel" + juce::String::charToString ((juce::juce_wchar) 0x00B2)
                   + " uses quarter-note BPM regardless of the selected meter.");
    EXPECT_TRUE (a.tapTempoInfo().getTooltip().contains ("Press M while tapping"));
    EXPECT_TRUE (a.tempoUp().getTriggeredOnMouseDown());
    // Without keyboard focus, a click on these buttons does not take the focus away from the field
    // being edited.
    EXPECT_FALSE (a.tempoUp().getWantsKeyboardFocus());
    EXPECT_FALSE (a.timecodeButton().getWantsKeyboardFocus());
}

TEST (MainComponentStructure, TapTempoHelpNamesTheMarkerKey)
{
    Screen s;
    auto& guide = static_cast<GuideOverlayComponent&> (s.access.guideOverlay());
    EXPECT_TRUE (s.access.tapTempoInfo().getTooltip().contains ("Press M while tapping"));
    // The step is found by position, the fourth of the fifth workflow, so reordering the guide
    // means changing these indexes too.
    EXPECT_EQ (guide.getWorkflows()[4].steps[3].title, "Press M While Tapping");

    // One call has to change both the tooltip and the guide. The key is given in lower case and
    // shown as a capital.
    s.screen.setTapTempoMarkerKey (juce::KeyPress ('f'));
    EXPECT_TRUE (s.access.tapTempoInfo().getTooltip().contains ("Press F while tapping"));
    EXPECT_EQ (guide.getWorkflows()[4].steps[3].title, "Press F While Tapping");

    // The key is saved: a new screen starts with it.
    Screen again;
    EXPECT_TRUE (again.access.tapTempoInfo().getTooltip().contains ("Press F while tapping"));
    // Puts M back, since the saved key would otherwise reach later screens, and other checks here
    // expect "Press M".
    again.screen.setTapTempoMarkerKey (juce::KeyPress ('m'));
}

TEST (MainComponentStructure, HeaderLookAndFeelIsReleasedWithTheScreen)
{
    // Kept past the life of the first screen, but just compared as an address and not read
    // through.
    juce::LookAndFeel* headerLookAndFeel = nullptr;
    {
        Screen s;
        headerLookAndFeel = &s.access.guideButton().getLookAndFeel();
        EXPECT_NE (headerLookAndFeel, &s.screen.getLookAndFeel());
        // The header buttons share one look-and-feel, which differs from the one the screen itself
        // uses.
        EXPECT_EQ (&s.access.calculatorViewButton().getLookAndFeel(), headerLookAndFeel);
    }

    // The shared header look-and-feel outlives the screen; a second screen takes the same one.
    Screen again;
    EXPECT_EQ (&again.access.projectViewButton().getLookAndFeel(), headerLookAndFeel);
}

} // namespace quorvel
