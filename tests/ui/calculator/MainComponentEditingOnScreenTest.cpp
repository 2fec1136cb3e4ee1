#include "MainComponentOnScreenSupport.h"

#include <gtest/gtest.h>

// Editing checks that need a real window: the focus really moves, JUCE posts the field's Return
// and focus loss as it does for a user, and the clipboard is the X11 one. They run under Xvfb
// through on_screen.sh.
namespace quorvel
{
using namespace onscreen;

namespace
{
    // Runs a tool while the message loop keeps going: the window must answer the X11 requests the
    // tool makes (a clipboard read is one).
    juce::String runWhilePumping (const juce::StringArray& command, const std::function<void()>& nudge = {})
    {
        juce::ChildProcess process;

        if (! process.start (command))
            return "<could not start " + command[0] + ">";

        auto lastNudge = juce::Time::getMillisecondCounter();
        pumpUntil ([&]
                   {
                       if (nudge != nullptr && juce::Time::getMillisecondCounter() - lastNudge > 100)
                       {
                           nudge();
                           lastNudge = juce::Time::getMillisecondCounter();
                       }

                       return ! process.isRunning();
                   },
                   45000);
        return process.readAllProcessOutput();
    }

    // A real click through the X server, so the focus moves before the button acts. The point is
    // given relative to the X11 window itself: on a slow run the window can still be on its way to
    // the place JUCE reports, and a click at JUCE's screen position would then miss.
    void clickOnScreen (juce::Component& component)
    {
        auto* peer = component.getPeer();

        if (peer == nullptr)
            return;

        const auto centre = peer->getComponent().getLocalPoint (&component, component.getLocalBounds().getCentre());
        const auto window = juce::String (static_cast<juce::int64> (reinterpret_cast<juce::pointer_sized_int> (peer->getNativeHandle())));
        runWhilePumping ({ "timeout", "10", "xdotool", "mousemove", "--window", window, juce::String (centre.x),
                           juce::String (centre.y), "click", "1" });
    }

    struct Editing : public OnScreen
    {
        bool focus (juce::TextEditor& editor)
        {
            editor.grabKeyboardFocus();
            return pumpUntil ([&editor] { return editor.hasKeyboardFocus (true); });
        }

        // What typing does: the text changes and the change arrives posted. True once it has arrived,
        // which the caller tells by what the segment then holds.
        template <typename Arrived>
        bool type (juce::TextEditor& editor, const juce::String& text, Arrived arrived)
        {
            editor.selectAll();
            editor.insertTextAtCaret (text);
            return pumpUntil (arrived);
        }

        // True once the focus has left the field and what the commit and the focus loss posted has
        // been handled: a second commit would have happened by then.
        bool pressReturn (juce::TextEditor& editor)
        {
            editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            return pumpUntil ([&editor] { return ! editor.hasKeyboardFocus (true); }) && pumpPosted();
        }

        const SegmentData& active() { return access.state().getActiveSegment(); }
    };
} // namespace

TEST (MainComponentEditingOnScreen, ReturnCommitsANumberTwiceAndATimecodeOnce)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    Editing s;
    ASSERT_TRUE (s.waitUntilShowing());

    ASSERT_TRUE (s.focus (s.access.tempoEditor()));
    ASSERT_TRUE (s.type (s.access.tempoEditor(), "120.12345", [&s] { return s.active().tempo == 120.12345; }));
    EXPECT_DOUBLE_EQ (s.active().tempo, 120.12345);
    ASSERT_TRUE (s.pressReturn (s.access.tempoEditor()));
    EXPECT_DOUBLE_EQ (s.active().tempo, 120.123);
    EXPECT_TRUE (pumpUntil ([&s] { return s.access.tempoEditor().getText() == "120.123"; }))
        << s.access.tempoEditor().getText();

    // A chained segment's start field shows its timeline start after each refresh.
    s.access.state().addSegment();
    s.access.state().updateActiveSegment ([] (SegmentData& segment)
                                          {
                                              segment.isChained = true;
                                              segment.startTimecode = "00:00:30:00";
                                              segment.endTimecode = "00:01:00:00";
                                          });
    ASSERT_TRUE (pumpUntil ([&s] { return s.access.startEditor().getText() == s.active().effectiveStartTimecode; }))
        << s.access.startEditor().getText() << " shown, " << s.active().effectiveStartTimecode << " expected";

    ASSERT_TRUE (s.focus (s.access.startEditor()));
    ASSERT_TRUE (s.type (s.access.startEditor(), "00:00:45:00", [&s] { return s.active().startTimecode == "00:00:45:00"; }));
    ASSERT_TRUE (s.pressReturn (s.access.startEditor()));
    EXPECT_EQ (s.active().startTimecode, "00:00:45:00");
    EXPECT_EQ (s.active().endTimecode, "00:01:00:00");
}

TEST (MainComponentEditingOnScreen, AClickElsewhereComesAfterTheFieldsCommit)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    Editing s;
    ASSERT_TRUE (s.waitUntilShowing());

    // The stepper's press moves the focus to the screen; its step must outlast the field's commit.
    ASSERT_TRUE (s.focus (s.access.tempoEditor()));
    ASSERT_TRUE (s.type (s.access.tempoEditor(), "100", [&s] { return s.active().tempo == 100.0; }));
    clickOnScreen (s.access.tempoUp());
    ASSERT_TRUE (pumpUntil ([&s] { return s.access.tempoEditor().getText() == "101.000"; }))
        << s.access.tempoEditor().getText();
    EXPECT_DOUBLE_EQ (s.active().tempo, 101.0);

    // The Musical Mode switch, clicked while a field holds typed text.
    const auto musical = s.active().isMusicalMode;
    ASSERT_TRUE (s.focus (s.access.numeratorEditor()));
    ASSERT_TRUE (s.type (s.access.numeratorEditor(), "007", [&s] { return s.active().timeSignature.numerator == 7; }));
    clickOnScreen (s.access.musicalMode());
    ASSERT_TRUE (pumpUntil ([&s, musical] { return s.active().isMusicalMode != musical; }));
    EXPECT_TRUE (pumpUntil ([&s] { return s.access.numeratorEditor().getText() == "7"; }))
        << s.access.numeratorEditor().getText();
    EXPECT_EQ (s.active().timeSignature.numerator, 7);
}
} // namespace quorvel
