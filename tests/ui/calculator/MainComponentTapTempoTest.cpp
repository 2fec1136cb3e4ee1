/*
 * Drives a calculator screen with taps, marker keys and timer callbacks at chosen instants, then
 * checks the tap session, the tapped segment, the readout and the flash. The fixture's helpers set
 * the fake clock first and call the screen second, so the screen reads the intended time. A tap
 * extends or starts a session, a marker key closes the tapped segment or waits for the next tap to
 * do so, and a timer tick retires whatever has run out. Tests whose cases would disturb each other
 * build a desktop and a screen of their own for each case.
 */
#include "MainComponentTestAccess.h"

#include "app/theme/Theme.h"
#include "ui/RecordingDesktopServices.h"

#include <gtest/gtest.h>

#include <vector>

// Tapping a tempo on the calculator screen. The desktop fake holds the clock and the keys held down,
// so every timing is exact and no test waits.
namespace quorvel
{
namespace
{
    // The flash colour expected once a segment has been closed; an ordinary tap flashes in
    // theme::accentGlow instead.
    const juce::Colour recordedSegmentViolet { 180, 120, 255 };

    // The order of the members matters: the fake desktop is in place before the screen is built,
    // and the screen is destroyed before the fake goes.
    struct TapTempo : public ::testing::Test
    {
        testing::RecordingDesktopServices desktop;
        ScopedDesktopServices scopedDesktop { desktop };
        MainComponent screen;
        MainComponentTestAccess access { screen };
        // Times in the tests are offsets from this reading, so an absolute time held by the screen
        // is compared with start plus the offset.
        const double start = desktop.milliseconds;

        TapTempo()
        {
            // The settings file is shared by every screen of the process.
            screen.setTapTempoMarkerKey (juce::KeyPress ('m'));
            access.state().updateActiveSegment ([] (SegmentData& segment)
                                                {
                                                    segment.isDurationMode = true;
                                                    segment.isTapTempoMode = true;
                                                    // A tempo that no tapping in these tests produces,
                                                    // so a test can tell that a tap left it alone.
                                                    segment.tempo = 97.0;
                                                });
            // The screen follows a state change through the message loop, so it has to be pumped
            // before a test looks at the controls.
            pump();
        }

        static void pump() { testing::RecordingDesktopServices::pumpMessages (5); }

        // Sets the clock to an offset rather than advancing it, so several calls may share one
        // instant.
        void at (double ms) { desktop.milliseconds = start + ms; }

        void tapAt (double ms)
        {
            at (ms);
            access.tap();
        }

        // The marker key as the screen hears it from a focused child; true when it was consumed.
        bool markerAt (double ms, const juce::KeyPress& key = juce::KeyPress ('m'))
        {
            at (ms);
            return screen.keyPressed (key, &screen);
        }

        // Calls the callback directly, so a tick can be given whether or not the screen's timer is
        // running.
        void tickAt (double ms)
        {
            at (ms);
            screen.timerCallback();
        }

        const SegmentData& segment (int index)
        {
            return access.state().getSegments()[static_cast<size_t> (index)];
        }

        const SegmentData& active() { return access.state().getActiveSegment(); }
        int segmentCount() { return static_cast<int> (access.state().getSegments().size()); }
        juce::String readout() { return access.tapReadout().getText(); }
    };
} // namespace

TEST_F (TapTempo, EvenTapsGiveTheirTempoAndLengthInTheReadout)
{
    // The length spans the gaps, not the taps: 4 taps 500 ms apart make 3 gaps, hence 1.5 s, and
    // 60 / 0.5 gives 120 BPM.
    struct Case
    {
        double intervalMs;
        int taps;
        double tempo;
        double seconds;
        // The readout rounds while the segment does not: 60 / 0.7 is 85.714..., shown as 85.7 but
        // compared with the stored tempo to within 1.0e-9.
        const char* readout;
    };

    const Case cases[] = {
        { 500.0, 4, 120.0, 1.5, "Taps 4  |  120.0 BPM  |  1.500 s" },
        { 400.0, 3, 150.0, 0.8, "Taps 3  |  150.0 BPM  |  0.800 s" },
        { 700.0, 2, 60.0 / 0.7, 0.7, "Taps 2  |  85.7 BPM  |  0.700 s" },
    };

    double offset = 0.0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.readout);
        // Far enough after the previous case to start a fresh session.
        offset += 10000.0;

        for (int i = 0; i < c.taps; ++i)
            tapAt (offset + i * c.intervalMs);

        EXPECT_EQ (access.tapSession().getTapCount(), c.taps);
        EXPECT_NEAR (active().durationSeconds, c.seconds, 1.0e-9);
        EXPECT_NEAR (active().tempo, c.tempo, 1.0e-9);
        EXPECT_TRUE (active().isDurationMode && active().isTapTempoMode);
        EXPECT_EQ (readout(), c.readout);
        // The bullets are spelled as UTF-8 bytes and need fromUTF8, because the plain juce::String
        // constructor expects ASCII.
        EXPECT_EQ (access.tapStatus().getText(), juce::String::fromUTF8 ("Space \xe2\x80\xa2 Mouse \xe2\x80\xa2 MIDI"));
        // After the first case the offset is 10000 + 4 * 500 = 12000, so the second starts at
        // 22000, 10.5 s after the last tap at 11500.
        offset += c.taps * c.intervalMs;
    }
}

TEST_F (TapTempo, OneTapKeepsTheTempoAndTheSessionEndsAfterTwoAndAHalfSecondsIdle)
{
    EXPECT_EQ (readout(), "Tap button or press Space");

    tapAt (0.0);
    // One tap has no gap to measure, so the length is zero and the 97 BPM set by the fixture
    // survives.
    EXPECT_EQ (active().durationSeconds, 0.0);
    EXPECT_EQ (active().tempo, 97.0);
    EXPECT_EQ (readout(), "First tap recorded");
    // A tap's flash lasts 160 ms from the tap.
    EXPECT_EQ (access.tapFlashUntil(), start + 160.0);
    EXPECT_EQ (access.tapFlashColour(), theme::accentGlow);
    EXPECT_TRUE (screen.isTimerRunning());

    // One tick covers two limits: the flash ended long ago and is reset to 0, while the session
    // has 1 ms left and keeps the timer running.
    tickAt (2499.0);
    EXPECT_TRUE (access.tapSession().isRecording());
    EXPECT_EQ (access.tapFlashUntil(), 0.0);
    EXPECT_TRUE (screen.isTimerRunning());

    // The idle limit is inclusive: at exactly 2500 ms after the last tap the session is over.
    tickAt (2500.0);
    EXPECT_TRUE (access.tapSession().hasEnded());
    EXPECT_EQ (readout(), "Tap recording ended");
    // With neither a flash nor a session left to time out, the timer stops.
    EXPECT_FALSE (screen.isTimerRunning());

    // The next tap starts over on the same segment.
    tapAt (2600.0);
    EXPECT_EQ (segmentCount(), 1);
    EXPECT_EQ (access.tapSession().getTapCount(), 1);
    EXPECT_EQ (readout(), "First tap recorded");
}

TEST_F (TapTempo, MarkerKeyClosesTheTappedSegment)
{
    struct Case
    {
        const char* name;
        double idleTickAt; // 0: no timer tick before the marker
        double markerAt;
        double tapAfterMarkerAt; // 0: none
        bool closed;
        double closedSeconds;
        int closedTaps; // taps the closed segment's tempo came from
    };

    // Two taps at 0 and 500 ms precede every case.
    const Case cases[] = {
        { "marker 100 ms after the last tap closes at that tap", 0.0, 600.0, 0.0, true, 0.5, 2 },
        { "marker 200 ms after the last tap adds a closing tap", 0.0, 700.0, 0.0, true, 0.7, 3 },
        { "marker 600 ms after waits for the next tap, which closes", 0.0, 1100.0, 1500.0, true, 1.5, 3 },
        { "a pending marker is dropped after 1400 ms", 0.0, 1100.0, 2600.0, false, 2.6, 3 },
        { "after an idle end the closing tap starts a new session", 3000.0, 3100.0, 3500.0, true, 0.0, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh desktop and screen for each case, because a closed segment or a pending marker
        // would otherwise carry over into the next one.
        testing::RecordingDesktopServices caseDesktop;
        ScopedDesktopServices scopedCase { caseDesktop };
        // This screen is not told its marker key; it relies on the 'm' the fixture put into the
        // shared settings.
        MainComponent caseScreen;
        MainComponentTestAccess caseAccess { caseScreen };
        caseAccess.state().updateActiveSegment ([] (SegmentData& s) { s.isDurationMode = s.isTapTempoMode = true; });
        pump();

        const auto origin = caseDesktop.milliseconds;
        const auto at = [&] (double ms) { caseDesktop.milliseconds = origin + ms; };

        for (const auto ms : { 0.0, 500.0 })
        {
            at (ms);
            caseAccess.tap();
        }

        // The tick at 3000 falls exactly 2500 ms after the second tap, so the session has ended
        // before the marker arrives at 3100.
        if (c.idleTickAt > 0.0)
        {
            at (c.idleTickAt);
            caseScreen.timerCallback();
        }

        at (c.markerAt);
        EXPECT_TRUE (caseScreen.keyPressed (juce::KeyPress ('m'), &caseScreen));

        auto last = c.markerAt;

        // In the dropped case the tap at 2600 comes 1500 ms after the marker, past its 1400 ms,
        // but only 2100 ms after the previous tap. The session therefore goes on: 3 taps over 2.6
        // s, with nothing closed.
        if (c.tapAfterMarkerAt > 0.0)
        {
            at (c.tapAfterMarkerAt);
            caseAccess.tap();
            last = c.tapAfterMarkerAt;
        }

        const auto& first = caseAccess.state().getSegments().front();
        // Closing only notes that a new segment is due; the segment itself is added by the next
        // tap, as the end of this loop checks.
        EXPECT_EQ (caseAccess.newSegmentPending(), c.closed);
        EXPECT_NEAR (first.durationSeconds, c.closedSeconds, 1.0e-9);

        // The case with a single closing tap has a length of zero, which cannot be divided by.
        if (c.closedSeconds > 0.0)
        {
            // Three taps over 0.7 s have two gaps, so the expected tempo is 2 * 60 / 0.7, about
            // 171.4 BPM.
            EXPECT_NEAR (first.tempo, (c.closedTaps - 1) * 60.0 / c.closedSeconds, 1.0e-9);
        }

        if (c.closed)
        {
            // A closed segment takes its session with it, so the next tap counts from one again.
            EXPECT_FALSE (caseAccess.tapSession().hasTaps());
            EXPECT_EQ (caseAccess.tapReadout().getText(), "Segment recorded");
        }
        else
        {
            EXPECT_EQ (caseAccess.tapSession().getTapCount(), c.closedTaps);
        }

        // The following tap records into a new segment only when one was closed.
        at (last + 300.0);
        caseAccess.tap();
        const auto& segments = caseAccess.state().getSegments();
        // Has to stop the test on failure, because segments[1] is read below.
        ASSERT_EQ (segments.size(), c.closed ? 2u : 1u);

        if (c.closed)
        {
            EXPECT_EQ (caseAccess.state().getActiveIndex(), 1);
            EXPECT_EQ (segments[1].name, "Segment 2");
            EXPECT_TRUE (segments[1].isTapTempoMode);
            EXPECT_EQ (segments[1].durationSeconds, 0.0);
            // A tap inside the message's 1100 ms removes it at once.
            EXPECT_EQ (caseAccess.tapReadout().getText(), "First tap recorded");
            EXPECT_FALSE (caseAccess.newSegmentPending());
        }
    }
}

TEST_F (TapTempo, RecordedSegmentFlashesVioletAndSaysSoForElevenHundredMilliseconds)
{
    tapAt (0.0);
    tapAt (500.0);
    ASSERT_TRUE (markerAt (600.0));

    EXPECT_EQ (access.tapFlashColour(), recordedSegmentViolet);
    // The flash for a recorded segment runs 220 ms from the marker at 600, longer than the 160 ms
    // of a tap.
    EXPECT_EQ (access.tapFlashUntil(), start + 820.0);
    EXPECT_EQ (readout(), "Segment recorded");

    // The end of the flash is inclusive, but the timer has to go on for the message, which lasts
    // until 600 + 1100 = 1700.
    tickAt (820.0);
    EXPECT_EQ (access.tapFlashUntil(), 0.0);
    tickAt (1699.0);
    EXPECT_EQ (readout(), "Segment recorded");
    EXPECT_TRUE (screen.isTimerRunning());

    tickAt (1700.0);
    EXPECT_EQ (readout(), "Tap button or press Space");
    EXPECT_FALSE (screen.isTimerRunning());
    // The colour stays for the next flash to replace.
    EXPECT_EQ (access.tapFlashColour(), recordedSegmentViolet);
}

TEST_F (TapTempo, PendingMarkerKeepsTheTimerAliveUntilItLapses)
{
    tapAt (0.0);
    tapAt (500.0);
    // Ends the session, 2500 ms after the tap at 500, so that only the marker can restart the
    // timer below.
    tickAt (3000.0);
    ASSERT_FALSE (screen.isTimerRunning());

    ASSERT_TRUE (markerAt (3100.0));
    EXPECT_TRUE (access.markerPending());
    EXPECT_TRUE (screen.isTimerRunning());

    // A marker set at 3100 is still valid at exactly 1400 ms and lapses 1 ms later. This limit is
    // exclusive, unlike those of the session, the flash and the message.
    tickAt (4500.0);
    EXPECT_TRUE (access.markerPending());
    tickAt (4501.0);
    EXPECT_FALSE (access.markerPending());
    EXPECT_FALSE (screen.isTimerRunning());
}

TEST_F (TapTempo, HoldingTheMarkerKeyClosesASegmentAtEveryTap)
{
    // The desktop may report the held key as either letter case, and both have to match the
    // marker.
    for (const int held : { (int) 'm', (int) 'M' })
    {
        SCOPED_TRACE (held);
        testing::RecordingDesktopServices caseDesktop;
        ScopedDesktopServices scopedCase { caseDesktop };
        MainComponent caseScreen;
        MainComponentTestAccess caseAccess { caseScreen };
        caseAccess.state().updateActiveSegment ([] (SegmentData& s) { s.isDurationMode = s.isTapTempoMode = true; });
        pump();
        // No key press is sent to the screen here; the tap itself finds the key among those held
        // down.
        caseDesktop.keysDown = { held };

        for (int i = 0; i < 3; ++i)
        {
            caseDesktop.advanceMilliseconds (400.0);
            caseAccess.tap (TapSession::Source::mouse);
        }

        const auto& segments = caseAccess.state().getSegments();
        // The first tap uses the segment already there, and the second and third each add one
        // before closing it, which makes three. Each holds a single tap and so has no length.
        ASSERT_EQ (segments.size(), 3u);

        for (const auto& s : segments)
            EXPECT_EQ (s.durationSeconds, 0.0);

        // The third segment is closed as well, but its successor waits for a fourth tap and is not
        // in the count.
        EXPECT_TRUE (caseAccess.newSegmentPending());
        EXPECT_FALSE (caseAccess.tapSession().hasTaps());
    }

    // A tap with no marker key held is an ordinary one.
    tapAt (0.0);
    tapAt (400.0);
    EXPECT_EQ (segmentCount(), 1);
    EXPECT_EQ (access.tapSession().getTapCount(), 2);
}

TEST_F (TapTempo, OnlyTheMarkerKeyWithoutCommandCtrlOrAltIsConsumed)
{
    struct Case
    {
        juce::KeyPress key;
        bool consumed;
    };

    // JUCE's command modifier is the ctrl modifier on every platform but Apple's, so those two
    // rows differ only there.
    const Case cases[] = {
        { juce::KeyPress ('m'), true },
        { juce::KeyPress ('M', juce::ModifierKeys::shiftModifier, 'M'), true },
        { juce::KeyPress ('m', juce::ModifierKeys::ctrlModifier, 0), false },
        { juce::KeyPress ('m', juce::ModifierKeys::commandModifier, 0), false },
        { juce::KeyPress ('m', juce::ModifierKeys::altModifier, 0), false },
        { juce::KeyPress ('n'), false },
    };

    double base = 0.0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key.getTextDescription());
        // Each case starts its own session; 600 ms after its tap a marker key waits for the next tap.
        tapAt (base);
        EXPECT_EQ (markerAt (base + 600.0, c.key), c.consumed);
        EXPECT_EQ (access.markerPending(), c.consumed);
        // Pressing again through the overload without a source component gives the same answer,
        // and a marker that is already waiting stays waiting.
        EXPECT_EQ (screen.keyPressed (c.key), c.consumed);
        EXPECT_EQ (access.markerPending(), c.consumed);
        // A tap after the pending marker lapsed drops it.
        tapAt (base + 5000.0);
        ASSERT_FALSE (access.markerPending());
        base += 10000.0;
    }

    EXPECT_EQ (segmentCount(), 1);
}

TEST_F (TapTempo, MarkerKeyWithNoTapsIsConsumedAndDoesNothing)
{
    // The key is still swallowed, so it does not reach anything else, but with no session there is
    // nothing to close or wait for and the timer stays off.
    EXPECT_TRUE (markerAt (100.0));
    EXPECT_FALSE (access.markerPending());
    EXPECT_FALSE (access.newSegmentPending());
    EXPECT_FALSE (screen.isTimerRunning());
}

TEST_F (TapTempo, ChosenMarkerKeyIsFoldedToLowerCase)
{
    screen.setTapTempoMarkerKey (juce::KeyPress ('K'));
    tapAt (0.0);

    EXPECT_FALSE (markerAt (600.0, juce::KeyPress ('m')));
    EXPECT_TRUE (markerAt (600.0, juce::KeyPress ('K', juce::ModifierKeys::shiftModifier, 'K')));
    EXPECT_TRUE (access.markerPending());
    // Puts the shared setting back for later screens. The checks above are EXPECTs, so this line
    // is reached even when one of them fails.
    screen.setTapTempoMarkerKey (juce::KeyPress ('m'));
}

TEST_F (TapTempo, NothingTapsInTheProjectViewOrOutsideTapTempoInput)
{
    tapAt (0.0);
    tapAt (500.0);
    // A copy, so that it keeps the values from before the rejected taps.
    const auto before = active();

    access.showView (MainComponent::AppViewMode::project);
    tapAt (1000.0);
    access.tap (TapSession::Source::midi);
    EXPECT_FALSE (screen.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_FALSE (markerAt (1100.0));
    EXPECT_EQ (access.tapSession().getTapCount(), 2);
    EXPECT_EQ (active().durationSeconds, before.durationSeconds);

    // The view is switched back before the input mode is turned off, so that the second half
    // depends on the mode alone.
    access.showView (MainComponent::AppViewMode::calculator);
    access.state().updateActiveSegment ([] (SegmentData& s) { s.isTapTempoMode = false; });
    pump();
    tapAt (1200.0);
    EXPECT_FALSE (screen.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_FALSE (markerAt (1300.0));
    // The session is left as it was rather than cleared; only the readout and the status go blank.
    EXPECT_EQ (access.tapSession().getTapCount(), 2);
    EXPECT_EQ (readout(), "");
    EXPECT_EQ (access.tapStatus().getText(), "");
}

TEST_F (TapTempo, SpaceTapsWithAnyModifiersWhenNoFieldHasTheFocus)
{
    for (const auto modifiers : { 0, (int) juce::ModifierKeys::shiftModifier, (int) juce::ModifierKeys::ctrlModifier })
    {
        // Three taps 500 ms apart give 60 / 0.5 = 120 BPM.
        desktop.advanceMilliseconds (500.0);
        EXPECT_TRUE (screen.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey, juce::ModifierKeys (modifiers), ' ')));
    }

    EXPECT_EQ (access.tapSession().getTapCount(), 3);
    EXPECT_EQ (access.tapSession().getTapSource(), TapSession::Source::keyboard);
    EXPECT_NEAR (active().tempo, 120.0, 1.0e-9);
}

TEST_F (TapTempo, SessionStaysWithTheSegmentItWasTappedOn)
{
    tapAt (0.0);
    tapAt (500.0);

    // Another Tap Tempo segment becomes active well within the session's 2.5 s.
    access.state().addTapTempoSegmentAfterActive();
    pump();
    ASSERT_EQ (access.state().getActiveIndex(), 1);
    EXPECT_EQ (readout(), "Tap button or press Space");

    // The marker key there closes nothing of the other segment's session.
    EXPECT_TRUE (markerAt (600.0));
    EXPECT_FALSE (access.newSegmentPending());
    EXPECT_FALSE (access.markerPending());

    // Only 400 ms after the last tap, so it is the change of segment and not the idle limit that
    // starts a new session.
    tapAt (900.0);
    EXPECT_EQ (access.tapSession().getTapCount(), 1);
    EXPECT_EQ (active().durationSeconds, 0.0);
    EXPECT_EQ (readout(), "First tap recorded");
    EXPECT_NEAR (segment (0).durationSeconds, 0.5, 1.0e-9);
    EXPECT_EQ (segmentCount(), 2);
}

TEST_F (TapTempo, ClearAllForgetsTheSessionAndWhatIsPending)
{
    tapAt (0.0);
    tapAt (500.0);
    // The marker leaves a due segment, a violet flash and a message behind, so that clearing has
    // something to undo.
    ASSERT_TRUE (markerAt (600.0));
    ASSERT_TRUE (access.newSegmentPending());

    // triggerClick posts the click to the message loop, so nothing happens until the pump.
    access.clearAll().triggerClick();
    pump();

    EXPECT_FALSE (access.newSegmentPending());
    EXPECT_FALSE (access.tapSession().hasTaps());
    EXPECT_EQ (access.tapFlashUntil(), 0.0);
    // Clearing resets the colour too, whereas a flash that merely runs out keeps its last one.
    EXPECT_EQ (access.tapFlashColour(), theme::accentGlow);
}

} // namespace quorvel
