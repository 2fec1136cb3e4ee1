#include "MainComponentOnScreenSupport.h"

#include "core/PrivateTemporaryFolder.h"
#include "ui/calculator/SegmentListComponent.h"
#include "ui/calculator/PanelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

// The drag out of the segment list through a real X server: JUCE's own X11 drag grabs the pointer,
// offers the file and ends at the release. There is no window manager and no drop target under
// Xvfb, so the drag ends without a drop; what counts is how many drags one gesture starts, and each
// start writes one file into the private drag folder. Runs under Xvfb through on_screen.sh.
namespace quorvel
{
using namespace onscreen;

namespace
{
    struct ShownSegmentList
    {
        ShownSegmentList()
        {
            // The engine's Keep Tempo option (10 s at 120 BPM in 4/4) makes the cue export-ready.
            state.updateActiveSegment ([] (SegmentData& s) { s.mode = CalcMode::perfectFit; });

            for (const auto& option : state.getActiveResult().perfectFitOptions)
                if (option.bars == 5 && std::abs (option.bpm - 120.0) < 1.0e-9)
                    state.selectActivePerfectFitOption (option);

            panel.refresh();
            panel.setBounds (200, 100, 360, 760);
            panel.addToDesktop (0);
            panel.setVisible (true);
            dragButton().addMouseListener (&releases, false);
        }

        ~ShownSegmentList()
        {
            dragButton().removeMouseListener (&releases);
            panel.removeFromDesktop();
        }

        juce::Button& dragButton() { return *testing::findButton (panel, "DRAG TO DAW"); }

        juce::String windowId()
        {
            auto* peer = panel.getPeer();
            return peer == nullptr ? juce::String()
                                   : juce::String (static_cast<juce::int64> (reinterpret_cast<juce::pointer_sized_int> (peer->getNativeHandle())));
        }

        // JUCE has the window before the X server maps it, and the pointer moved over an unmapped
        // window reaches nothing.
        bool waitUntilViewable()
        {
            return pumpUntil ([this]
                              {
                                  juce::ChildProcess probe;
                                  return probe.start (juce::StringArray { "xwininfo", "-id", windowId() })
                                      && probe.readAllProcessOutput().contains ("Map State: IsViewable");
                              },
                              20000);
        }

        // Counts the button's presses and releases: the release that ends a gesture comes after all
        // its moves.
        struct Releases : public juce::MouseListener
        {
            void mouseDown (const juce::MouseEvent&) override { ++presses; }
            void mouseUp (const juce::MouseEvent&) override { ++count; }
            int presses = 0;
            int count = 0;
        };

        // Presses on the DRAG TO DAW button, moves right in 5 px steps up to the distance and
        // releases there, all through the X server. Points are given relative to the X11 window.
        void dragBy (int distance)
        {
            auto* peer = panel.getPeer();
            ASSERT_NE (peer, nullptr);

            const auto start = panel.getLocalPoint (&dragButton(), juce::Point<int> (60, 15));
            const auto window = windowId();
            const auto releasesBefore = releases.count;
            const auto at = [&window, start] (int dx)
            {
                return juce::StringArray { "mousemove", "--window", window, juce::String (start.x + dx), juce::String (start.y),
                                           "sleep", "0.05" };
            };

            juce::StringArray command { "timeout", "20", "xdotool" };
            command.addArray (at (0));
            command.addArray ({ "mousedown", "1", "sleep", "0.1" });

            for (int dx = juce::jmin (5, distance); dx < distance; dx += 5)
                command.addArray (at (dx));

            command.addArray (at (distance));
            command.addArray ({ "mouseup", "1", "sleep", "0.1" });
            // Somewhere else, so the next press starts from a fresh pointer position.
            command.addArray (at (-40));

            // On a busy machine JUCE now and then takes no press at all on a window it has just
            // shown; a gesture whose press never reached the button started nothing, and is made
            // again. A press taken whose release never arrives fails.
            for (int attempt = 1;; ++attempt)
            {
                const auto pressesBefore = releases.presses;
                juce::ChildProcess process;
                ASSERT_TRUE (process.start (command));
                EXPECT_TRUE (pumpUntil ([&process] { return ! process.isRunning(); }, 45000));
                EXPECT_EQ (process.getExitCode(), 0u) << process.readAllProcessOutput();

                // The release reaches the button (and ends JUCE's drag) through the message loop,
                // after every move of the gesture: a drag the moves started has written its file by then.
                if (pumpUntil ([this, releasesBefore] { return releases.count > releasesBefore; }, 20000))
                    break;

                if (releases.presses > pressesBefore || attempt == 3)
                {
                    ADD_FAILURE() << "the release never reached the button (" << releases.presses - pressesBefore
                                  << " presses reached it)";
                    break;
                }

                std::fprintf (stderr, "attempt %d: the press never reached the button; again\n", attempt);
            }

            EXPECT_FALSE (dragButton().isDown());
        }

        static int filesInDragFolder()
        {
            return privateTemporaryFolder ("quorvel-drag").findChildFiles (juce::File::findFiles, false).size();
        }

        AppState state;
        SegmentListComponent panel { state, {} };
        Releases releases;
    };
} // namespace

TEST (SegmentListDragOnScreen, OneGestureStartsOneDragAndThreePixelsNone)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a real X server: runs under Xvfb through on_screen.sh";

    ShownSegmentList shown;
    ASSERT_TRUE (pumpUntil ([&shown] { return shown.panel.isShowing() && shown.panel.getPeer() != nullptr; }));
    ASSERT_TRUE (shown.dragButton().isEnabled()) << "the cue is not export-ready";
    ASSERT_TRUE (shown.waitUntilViewable()) << "the X server never mapped the window";

    shown.dragBy (3);
    EXPECT_EQ (ShownSegmentList::filesInDragFolder(), 0) << "a 3 px move starts no drag";

    // Many motion events in one gesture, each far past 4 px: one drag, one file.
    shown.dragBy (60);
    EXPECT_EQ (ShownSegmentList::filesInDragFolder(), 1);

    // The first drag has ended at its release: the next gesture starts a drag of its own.
    shown.dragBy (60);
    EXPECT_EQ (ShownSegmentList::filesInDragFolder(), 2);
}

} // namespace quorvel
