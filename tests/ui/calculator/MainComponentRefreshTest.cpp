/*
 * Checks that the calculator's controls follow the active segment and that the cue optimiser's
 * transition arithmetic holds. The screen tests edit the segment through the app state, let the
 * queued refresh run and then read texts, colours, alpha and enabled flags from the controls. The
 * transition tests call the free functions directly with hand-worked cases, random segments
 * compared with a plain walk over every bar count, and values such as infinity or NaN. The last
 * test brings the two together by showing such values on the screen.
 */
#include "MainComponentTestAccess.h"

#include "app/theme/Theme.h"
#include "ui/RecordingDesktopServices.h"
#include "ui/calculator/CueOptimiserTransition.h"
#include "ui/project/ProjectPalette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace quorvel
{
namespace
{
    // The recorder and its scope are declared before the screen, so they are in place when it is
    // built and still there when it is destroyed.
    struct MainComponentRefresh : public ::testing::Test
    {
        testing::RecordingDesktopServices desktop;
        ScopedDesktopServices scopedDesktop { desktop };
        MainComponent screen;
        MainComponentTestAccess access { screen };

        // Edits the active segment and then pumps the message queue, so the screen has caught up
        // before the caller reads a control.
        void update (const AppState::SegmentEdit& edit)
        {
            access.state().updateActiveSegment (edit);
            testing::RecordingDesktopServices::pumpMessages();
        }
    };

    // A component keeps its alpha in steps of 1/255.
    constexpr float alphaStep = 0.5f / 255.0f;

    // An empty text fails too, so a field left blank does not count as showing a finite value.
    bool isFiniteText (const juce::String& text)
    {
        return text.isNotEmpty() && ! text.containsIgnoreCase ("inf") && ! text.containsIgnoreCase ("nan");
    }

    // Sets only length, tempo and time signature. Tolerance and stored transition keep their
    // defaults unless a test sets them.
    SegmentData timedSegment (double seconds, double tempo, int numerator, int denominator)
    {
        SegmentData segment;
        segment.effectiveDurationSeconds = seconds;
        segment.tempo = tempo;
        segment.timeSignature = { numerator, denominator };
        return segment;
    }

    // The walk the fast search replaces: every count from 1 to the total less one. A required tempo
    // a billionth beyond a limit still counts, so that rounding cannot scatter a whole-bar segment's
    // counts, which all need exactly its tempo.
    std::pair<int, int> walkedRange (const SegmentData& segment)
    {
        // Keeping the first k bars at the segment's tempo leaves total - k bars to fill the
        // remaining time, which fixes the tempo they need. For 16 s of 4/4 at 120 there are 8
        // bars; k = 4 keeps 8 s and leaves 4 bars for 8 s, which again needs 120.
        const auto total = getCueOptimiserTransitionTotalBars (segment);
        // Beats are quarter notes: 6/8 gives 6 x 4/8 = 3 a bar. A zero in either place counts as
        // 1, so 3/0 gives 12 beats and nothing is divided by zero.
        const auto beats = std::max (1, segment.timeSignature.numerator) * (4.0 / std::max (1, segment.timeSignature.denominator));
        const auto tolerance = std::clamp ((int) std::round (segment.cueOptimiserToleranceBpm), 0, 15);
        // At 120 with a tolerance of 3 the limits are 117 and 123. The floor of 0.001 keeps the
        // lower limit above zero, so a required tempo of 0 can never count as a fit.
        const auto slowest = std::max (0.001, segment.tempo - tolerance) * (1.0 - 1.0e-9);
        const auto fastest = (segment.tempo + tolerance) * (1.0 + 1.0e-9);
        int first = 0;
        int last = 0;

        // Stops one short of the total, so at least one bar is left on each side of the
        // transition.
        for (int k = 1; k <= total - 1; ++k)
        {
            const auto kept = segment.tempo > 0.0 ? 60.0 * k * beats / segment.tempo : 0.0;
            const auto remaining = segment.effectiveDurationSeconds - kept;
            // When the kept bars already use up the whole length, no tempo can fit the rest. The 0
            // given here lies below the lower limit and rules the count out.
            const auto required = remaining > 0.0 ? 60.0 * (total - k) * beats / remaining : 0.0;

            if (slowest <= required && required <= fastest)
            {
                // Counts start at 1, so 0 can stand for "none found yet". Only the first and the
                // last fitting count are kept.
                if (first == 0)
                    first = k;

                last = k;
            }
        }

        // With no fitting count every split is allowed, from 1 to total - 1. The inner maximum
        // keeps the upper end at 1 or more.
        if (first == 0)
            return { 1, std::max (1, total - 1) };

        return { first, last };
    }
} // namespace

TEST_F (MainComponentRefresh, FreshScreenShowsTheDefaultSegment)
{
    // No update runs first, so building the screen must by itself have filled the controls from
    // the default segment.
    EXPECT_EQ (access.startEditor().getText(), "00:00:00:00");
    EXPECT_EQ (access.endEditor().getText(), "00:00:10:00");
    EXPECT_EQ (access.durationEditor().getText(), "10.000");
    EXPECT_EQ (access.tempoEditor().getText(), "120.000");
    EXPECT_EQ (access.numeratorEditor().getText(), "4");
    EXPECT_EQ (access.fpsCombo().getText(), "24");
    EXPECT_EQ (access.denominatorCombo().getText(), "4");
    EXPECT_EQ (access.toleranceSlider().getTextFromValue (access.toleranceSlider().getValue()), "3 BPM");
    EXPECT_EQ (access.musicalMode().getButtonText(), "Musical Mode: ON");
    EXPECT_EQ (access.targetValue().getText(), "10.000 s");
    EXPECT_EQ (access.targetValue().findColour (juce::Label::textColourId), theme::text);
    EXPECT_EQ (access.guideButton().getButtonText(), "Guide");
    EXPECT_EQ (access.timecodeButton().findColour (juce::TextButton::buttonColourId), theme::accentStrong);
    EXPECT_EQ (access.durationButton().findColour (juce::TextButton::buttonColourId), theme::card);
    EXPECT_EQ (access.durationButton().findColour (juce::TextButton::textColourOffId), theme::textDim);
}

TEST_F (MainComponentRefresh, InputsEnabledByInputModeAndCalculationMode)
{
    // One row gives the segment's input flags and calculation mode, then whether each group of
    // inputs should accept edits. In these rows the value being solved for is closed to input, and
    // bars are open only when duration or tempo is solved for.
    struct Case
    {
        const char* what;
        bool durationInput, tapTempoInput;
        CalcMode mode;
        bool timecodes, duration, tempo, bars, tolerance;
    };

    const Case cases[] = {
        { "timecode, bars", false, false, CalcMode::barsBeats, true, false, true, false, false },
        { "timecode, solving duration", false, false, CalcMode::duration, false, false, true, true, false },
        { "timecode, solving tempo", false, false, CalcMode::tempo, true, false, false, true, false },
        { "duration, perfect fit", true, false, CalcMode::perfectFit, false, true, true, false, false },
        { "tap tempo, cue optimiser", true, true, CalcMode::cueOptimiser, false, false, true, false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The same segment is edited for every row. Each row sets all three fields, so nothing is
        // carried over from the row before.
        update ([&c] (SegmentData& s)
                {
                    s.isDurationMode = c.durationInput;
                    s.isTapTempoMode = c.tapTempoInput;
                    s.mode = c.mode;
                });

        const auto editorLooks = [] (juce::TextEditor& e, bool on)
        {
            EXPECT_EQ (e.isEnabled(), on);
            // The tolerance is half a step, enough for rounding to the nearest one: 0.45 is kept
            // as 115/255, about 0.451.
            EXPECT_NEAR (e.getAlpha(), on ? 1.0f : 0.45f, alphaStep);
        };
        const auto buttonLooks = [] (juce::Button& b, bool on)
        {
            EXPECT_EQ (b.isEnabled(), on);
            EXPECT_NEAR (b.getAlpha(), on ? 0.95f : 0.35f, alphaStep);
        };
        const auto captionLooks = [] (juce::Label& l, bool on)
        {
            // A caption stays enabled even when its input is off; only its colour and alpha show
            // the state.
            EXPECT_TRUE (l.isEnabled());
            EXPECT_EQ (l.findColour (juce::Label::textColourId), on ? theme::text : theme::inactiveLabelColour());
            EXPECT_NEAR (l.getAlpha(), on ? 1.0f : 0.92f, alphaStep);
        };

        editorLooks (access.startEditor(), c.timecodes);
        editorLooks (access.endEditor(), c.timecodes);
        captionLooks (access.startLabel(), c.timecodes);
        editorLooks (access.durationEditor(), c.duration);
        captionLooks (access.durationLabel(), c.duration);
        editorLooks (access.tempoEditor(), c.tempo);
        buttonLooks (access.tempoUp(), c.tempo);
        captionLooks (access.tempoLabel(), c.tempo);
        editorLooks (access.barsEditor(), c.bars);
        buttonLooks (access.barsDown(), c.bars);
        captionLooks (access.barsLabel(), c.bars);
        EXPECT_EQ (access.toleranceSlider().isEnabled(), c.tolerance);
        EXPECT_NEAR (access.toleranceSlider().getAlpha(), c.tolerance ? 1.0f : 0.42f, alphaStep);
        captionLooks (access.toleranceScale(), c.tolerance);
        // The frame rate stays open in every row, whatever the input mode or calculation mode.
        captionLooks (access.frameRateLabel(), true);
        EXPECT_TRUE (access.fpsCombo().isEnabled());

        // The MIDI block shows only for Tap Tempo input; without an open device Learn stays off.
        EXPECT_EQ (access.midiCombo().isVisible(), c.tapTempoInput);
        EXPECT_EQ (access.midiCombo().isEnabled(), c.tapTempoInput);
        buttonLooks (access.learnButton(), false);
        captionLooks (access.tapReadout(), c.tapTempoInput);

        // Exactly one input-mode button is lit.
        const auto lit = [] (juce::Button& b) { return b.findColour (juce::TextButton::buttonColourId) == theme::accentStrong; };
        EXPECT_EQ (lit (access.timecodeButton()), ! c.durationInput);
        // Tap Tempo input has the duration flag set as well, so the Duration button may light only
        // when the tap tempo flag is off.
        EXPECT_EQ (lit (access.durationButton()), c.durationInput && ! c.tapTempoInput);
        EXPECT_EQ (lit (access.tapTempoButton()), c.tapTempoInput);
    }
}

TEST_F (MainComponentRefresh, ReversedSpanShowsTheTargetDurationAsAWarning)
{
    // The end lies 10 s before the start, so the span is 10 - 20 = -10 s. It is shown with its
    // sign and not cut off at zero.
    update ([] (SegmentData& s)
            {
                s.startTimecode = "00:00:20:00";
                s.endTimecode = "00:00:10:00";
            });
    EXPECT_EQ (access.targetValue().findColour (juce::Label::textColourId), theme::warning);
    EXPECT_EQ (access.targetValue().getText(), "-10.000 s");

    // The reversed timecodes are still stored, but Duration input does not use them, so the
    // warning colour must go.
    update ([] (SegmentData& s) { s.isDurationMode = true; });
    EXPECT_EQ (access.targetValue().findColour (juce::Label::textColourId), theme::text);

    update ([] (SegmentData& s) { s.isMusicalMode = false; });
    EXPECT_EQ (access.musicalMode().getButtonText(), "Musical Mode");
    EXPECT_EQ (access.musicalMode().findColour (juce::TextButton::buttonColourId), theme::cardElevated);
}

TEST_F (MainComponentRefresh, ProjectViewDimsTheCalculatorHeader)
{
    access.showView (MainComponent::AppViewMode::project);

    // The target readout stays visible in the Project view and is only dimmed, while the
    // calculator's own fields, list and results are hidden.
    EXPECT_EQ (access.targetCaption().findColour (juce::Label::textColourId), theme::textDim.withAlpha (0.58f));
    EXPECT_NEAR (access.targetValue().getAlpha(), 0.48f, alphaStep);
    EXPECT_EQ (access.projectViewButton().findColour (juce::TextButton::buttonColourId), projectBlueStrong.withAlpha (0.88f));
    EXPECT_EQ (access.calculatorViewButton().findColour (juce::TextButton::buttonColourId), theme::input.withAlpha (0.96f));
    EXPECT_EQ (access.titleSuperscript().findColour (juce::Label::textColourId), projectBlueGlow.withAlpha (0.78f));
    EXPECT_FALSE (access.segmentList().isVisible());
    EXPECT_FALSE (access.resultViewport().isVisible());
    EXPECT_FALSE (access.barsEditor().isVisible());
    EXPECT_TRUE (access.projectView().isVisible());
    EXPECT_TRUE (access.targetValue().isVisible());
    EXPECT_TRUE (access.guideButton().isVisible());

    // A refresh in the Project view brings the hidden fields up to date but shows none of them.
    update ([] (SegmentData& s) { s.bars = 12; });
    EXPECT_EQ (access.barsEditor().getText(), "12");
    EXPECT_FALSE (access.barsEditor().isVisible());

    // The overlay is shown directly, without pressing the guide button, so the button's text and
    // colour must follow from the overlay being visible.
    access.guideOverlay().setVisible (true);
    access.showView (MainComponent::AppViewMode::calculator);
    EXPECT_EQ (access.guideButton().getButtonText(), "Guide: ON");
    EXPECT_EQ (access.guideButton().findColour (juce::TextButton::buttonColourId), juce::Colour (216, 164, 53).withAlpha (0.30f));
    EXPECT_EQ (access.calculatorViewButton().findColour (juce::TextButton::buttonColourId), theme::accentStrong.withAlpha (0.88f));
    EXPECT_EQ (access.titleSuperscript().findColour (juce::Label::textColourId), theme::accentGlow.withAlpha (0.78f));
}

TEST (CueOptimiserTransition, RangesAndPoints)
{
    struct Case
    {
        const char* what;
        SegmentData segment;
        int lowest, highest, point, total;
    };

    // 16 s at 120 is 32 beats, or 8 bars of 4/4, so the last possible transition is after bar 7.
    // The stored 12 must be pulled back to that.
    auto stored = timedSegment (16.0, 120.0, 4, 4);
    stored.cueOptimiserTransitionOriginalBars = 12;
    auto strict = timedSegment (16.0, 120.0, 4, 4);
    strict.cueOptimiserToleranceBpm = 0.0;
    // 15 s at 120 is 30 beats, or 7.5 bars, which rounds to 8. Eight bars do not fit 15 s at 120,
    // so with no tolerance every count fails and the full range of 1 to 7 comes back.
    auto offGrid = timedSegment (15.0, 120.0, 4, 4);
    offGrid.cueOptimiserToleranceBpm = 0.0;
    // 32 bars of 12/32 at an odd tempo: rounding makes some counts need a hair more or less than it.
    auto oddWholeBars = timedSegment (32.0 * 1.5 * 60.0 / 206.31234278128983, 206.31234278128983, 12, 32);
    oddWholeBars.cueOptimiserToleranceBpm = 0.0;

    // Without a stored count the expected point is the middle of the range: 1 to 7 gives 4, and 1
    // to 31 gives 16. Timing that cannot be used gives 2 bars with the one split after bar 1.
    const Case cases[] = {
        { "16 s in 4/4 at 120", timedSegment (16.0, 120.0, 4, 4), 1, 7, 4, 8 },
        { "no tolerance, every count at 120", strict, 1, 7, 4, 8 },
        { "stored 12 clamped", stored, 1, 7, 7, 8 },
        { "tempo 0", timedSegment (16.0, 0.0, 4, 4), 1, 1, 1, 2 },
        { "no length", timedSegment (0.0, 120.0, 4, 4), 1, 1, 1, 2 },
        { "negative length", timedSegment (-5.0, 120.0, 4, 4), 1, 1, 1, 2 },
        { "6/8 has 3 beats a bar", timedSegment (12.0, 120.0, 6, 8), 1, 7, 4, 8 },
        { "3/0 counts as 3/1", timedSegment (24.0, 120.0, 3, 0), 1, 3, 2, 4 },
        { "0/4 counts as 1/4", timedSegment (4.0, 120.0, 0, 4), 1, 7, 4, 8 },
        { "7.5 bars round to 8, none within no tolerance", offGrid, 1, 7, 4, 8 },
        { "whole bars at an odd tempo, no tolerance", oddWholeBars, 1, 31, 16, 32 },
    };

    for (const auto& c : cases)
    {
        const auto [lowest, highest] = getCueOptimiserValidTransitionRange (c.segment);
        EXPECT_EQ (lowest, c.lowest) << c.what;
        EXPECT_EQ (highest, c.highest) << c.what;
        EXPECT_EQ (getCueOptimiserTransitionPoint (c.segment), c.point) << c.what;
        EXPECT_EQ (getCueOptimiserTransitionTotalBars (c.segment), c.total) << c.what;
    }
}

// The range is found without walking the bars; for cues short enough to walk, it is the walk's.
TEST (CueOptimiserTransition, SameRangeAsWalkingEveryCount)
{
    // The fixed seed makes repeated runs of one build draw the same segments, so a mismatch can be
    // reproduced.
    std::mt19937 random (20261214);
    std::uniform_real_distribution<double> seconds (0.5, 600.0);
    std::uniform_real_distribution<double> tempo (30.0, 300.0);
    std::uniform_int_distribution<int> numerator (1, 13);
    // Used as a shift, the powers 0 to 5 give the denominators 1, 2, 4, 8, 16 and 32.
    std::uniform_int_distribution<int> denominatorPower (0, 5);
    std::uniform_int_distribution<int> tolerance (0, 15);
    int withRealRange = 0;

    for (int i = 0; i < 4000; ++i)
    {
        auto segment = timedSegment (seconds (random), tempo (random), numerator (random), 1 << denominatorPower (random));
        segment.cueOptimiserToleranceBpm = tolerance (random);

        // Whole-bar lengths make the required tempo the same for every count, the hardest case.
        if (i % 4 == 0)
            segment.effectiveDurationSeconds = (double) (i % 50 + 2) * 60.0 * 4.0 / segment.tempo;

        const auto walked = walkedRange (segment);
        // A mismatch prints the segment's length, tempo, time signature and tolerance, enough to
        // rebuild it as a case of its own.
        EXPECT_EQ (getCueOptimiserValidTransitionRange (segment), walked)
            << segment.effectiveDurationSeconds << " s at " << segment.tempo << " in " << segment.timeSignature.numerator
            << "/" << segment.timeSignature.denominator << ", tolerance " << segment.cueOptimiserToleranceBpm;

        // Counts the segments whose range is narrower than 1 to total - 1, which is also what the
        // walk returns when nothing fits.
        if (walked.first > 1 || walked.second < getCueOptimiserTransitionTotalBars (segment) - 1)
            ++withRealRange;
    }

    // Makes sure the comparison was worth something: if nearly every segment gave the full range,
    // a search that always returned it would pass too.
    EXPECT_GT (withRealRange, 100);
}

TEST (CueOptimiserTransition, AbsurdTimingGivesTheDegenerateTransition)
{
    // This would be 5 x 10^11 bars, far more than an int can hold, so the count has to be rejected
    // before it is converted.
    const auto huge = timedSegment (1.0e12, 120.0, 4, 4);
    const auto infiniteTempo = timedSegment (16.0, std::numeric_limits<double>::infinity(), 4, 4);
    const auto notANumber = timedSegment (std::nan (""), 120.0, 4, 4);
    // 36,000 s at 300 BPM is 180,000 beats. A bar of 7/32 has 0.875 beats, which gives 205,714.3
    // bars, rounded to 205,714.
    auto justInside = timedSegment (10.0 * 3600.0, 300.0, 7, 32);

    for (const auto& segment : { huge, infiniteTempo, notANumber })
    {
        EXPECT_EQ (getCueOptimiserTransitionTotalBars (segment), 2);
        EXPECT_EQ (getCueOptimiserValidTransitionRange (segment), std::make_pair (1, 1));
    }

    // Ten hours at 300 BPM in 7/32 is a real cue: 205,714 bars.
    EXPECT_EQ (getCueOptimiserTransitionTotalBars (justInside), 205714);
    // Only the outer limits are checked here: at least one bar before the transition and at least
    // one after it, out of 205,714.
    const auto [lowest, highest] = getCueOptimiserValidTransitionRange (justInside);
    EXPECT_GE (lowest, 1);
    EXPECT_LE (highest, 205713);

    // C++ does not define the conversion of NaN or 1e300 to int, so both must be dealt with first.
    // NaN gives 3, the tolerance a fresh screen shows, and 1e300 gives the upper limit of 15.
    auto tolerance = timedSegment (16.0, 120.0, 4, 4);
    tolerance.cueOptimiserToleranceBpm = std::nan ("");
    EXPECT_EQ (getCueOptimiserWholeToleranceBpm (tolerance), 3);
    tolerance.cueOptimiserToleranceBpm = 1.0e300;
    EXPECT_EQ (getCueOptimiserWholeToleranceBpm (tolerance), 15);
}

TEST_F (MainComponentRefresh, AbsurdValuesShowFiniteTexts)
{
    struct Case
    {
        const char* what;
        std::function<void (SegmentData&)> edit;
    };

    const Case cases[] = {
        { "a 1e12-second duration",
          [] (SegmentData& s)
          {
              s.isDurationMode = true;
              s.durationSeconds = 1.0e12;
          } },
        { "an infinite tempo", [] (SegmentData& s) { s.tempo = std::numeric_limits<double>::infinity(); } },
        { "INT_MAX bars", [] (SegmentData& s) { s.bars = std::numeric_limits<int>::max(); } },
        { "an infinite duration",
          [] (SegmentData& s)
          {
              s.isDurationMode = true;
              s.durationSeconds = std::numeric_limits<double>::infinity();
          } },
        { "a tolerance that is not a number", [] (SegmentData& s) { s.cueOptimiserToleranceBpm = std::nan (""); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Starts each case from a cleared state, so one extreme value cannot mix with the next or
        // hide its effect.
        access.state().clearAll();
        update (c.edit);

        // All six fields are read in each case, not just the edited one, because a bad tempo or
        // length can spread to values derived from it.
        for (auto* editor : { &access.startEditor(), &access.endEditor(), &access.durationEditor(),
                              &access.tempoEditor(), &access.barsEditor(), &access.numeratorEditor() })
            EXPECT_TRUE (isFiniteText (editor->getText())) << editor->getText();

        EXPECT_TRUE (isFiniteText (access.targetValue().getText())) << access.targetValue().getText();
        // The slider is checked by its number as well, since a NaN tolerance would reach it as a
        // value and not as text.
        EXPECT_TRUE (std::isfinite (access.toleranceSlider().getValue()));
    }

    access.state().clearAll();
    update ([] (SegmentData& s) { s.bars = std::numeric_limits<int>::max(); });
    // The largest int is shown in full, without being shortened or clamped.
    EXPECT_EQ (access.barsEditor().getText(), "2147483647");
    // Bars stay at the largest int here, so the two extremes are shown together. The infinite
    // tempo appears as a finite 10000.000.
    update ([] (SegmentData& s) { s.tempo = std::numeric_limits<double>::infinity(); });
    EXPECT_EQ (access.tempoEditor().getText(), "10000.000");
}

} // namespace quorvel
