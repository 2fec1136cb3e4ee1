/*
 * Drives a MainComponent without a window and checks what its fields, steppers, buttons and
 * dialogs leave in the AppState and show in the widgets. A test sets up the active segment, acts
 * through a field or a click handler, then pumps messages so that posted changes, commits and
 * refreshes arrive before it reads the result. The clipboard and the dialogs go to a recording
 * desktop, where the test itself gives the user's answers. Where two steps follow each other
 * without a pump, that order is often the very thing being checked.
 */
#include "MainComponentTestAccess.h"

#include "support/TestSupport.h"
#include "ui/RecordingDesktopServices.h"
#include "ui/calculator/CueOptimiserTransition.h"

#include <gtest/gtest.h>

namespace quorvel
{
namespace
{
    using Desktop = testing::RecordingDesktopServices;

    struct Editing : public ::testing::Test
    {
        // Declaration order matters: members are built from the top and destroyed from the bottom,
        // so the recording desktop is in place before the screen is made and while it is torn
        // down. With screen above scopedDesktop, the screen would be built before the recording
        // services are in place.
        Desktop desktop;
        ScopedDesktopServices scopedDesktop { desktop };
        MainComponent screen;
        MainComponentTestAccess access { screen };

        // Delivers what has been posted. JUCE posts a text editor's change, Return and focus loss
        // instead of calling back at once, so a test has to pump before it asserts on their
        // effect.
        static void pump() { Desktop::pumpMessages(); }

        AppState& state() { return access.state(); }
        // Follows the active index at the time of the call. Tests that switch segments read the
        // one they left through getSegments() instead.
        const SegmentData& active() { return access.state().getActiveSegment(); }

        // Edits the active segment directly, past the fields and their commits, then pumps so that
        // the widgets show the new values before the test goes on.
        void update (const AppState::SegmentEdit& edit)
        {
            state().updateActiveSegment (edit);
            pump();
        }

        // Types into a field as a user does: the field takes the focus, the text replaces what it
        // held (through the field's character filter) and the posted change arrives.
        void type (juce::TextEditor& editor, const juce::String& text)
        {
            // A field already in edit gets no second focusGained. The test that types 3, switches
            // the active segment and types 31 relies on this: the edit stays with the segment it
            // began in.
            if (access.fieldInEdit() != &editor)
                access.focusGained (editor);

            // With everything selected the insertion replaces the old text, so typing an empty
            // string empties the field.
            editor.selectAll();
            editor.insertTextAtCaret (text);
            pump();
        }

        // Reports the focus loss by hand, since no window is there to move the focus, and pumps so
        // that the commit and the refresh after it are done on return.
        void leaveByClick (juce::TextEditor& editor)
        {
            access.focusLost (editor);
            pump();
        }

        // Sends the key straight to the field. JUCE posts the Return, so the commit, the refresh
        // and the leaving of the field all happen in the pump.
        void pressReturn (juce::TextEditor& editor)
        {
            editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            pump();
        }

        // A Perfect Fit segment whose result offers option cards.
        void choosePerfectFitCard (int index)
        {
            // The index is looked up in the list of the segment's current mode, so in Cue
            // Optimiser mode this chooses a strategy, not a Perfect Fit option.
            access.reportCard (index);
            pump();
        }

        // Looks at both kinds of choice, so a test can ask whether an edit cleared the card
        // without caring which mode made it.
        bool hasChosenCard() { return active().selectedPerfectFitOption.has_value() || active().selectedCueOptimiserStrategy.has_value(); }
    };

    // ---- Typing and committing -------------------------------------------------------------

    TEST_F (Editing, TimecodeCommitsTidyTheTextAtTheSegmentsFrameRate)
    {
        struct Case
        {
            const char* fps;
            const char* typed;
            const char* committed;
        };

        // Colon groups fill from the hours, so 1:30 is an hour and a half, and an empty group
        // counts as zero. Bare digits pair up from the right: 130 is 1 second and 30 frames, 54
        // frames in all, or 00:00:02:06 at 24. Frames past the rate carry, so 59:24 becomes one
        // minute, but hours do not wrap at 24. Thirty frames fill a second at 29.97, and drop
        // frame puts a semicolon before the frames. Of "ab-1 2" the digits 12 remain.
        const Case cases[] = {
            { "24", "1:30", "01:30:00:00" },         { "24", "1::5", "01:00:05:00" },
            { "24", "130", "00:00:02:06" },          { "24", "00:00:59:24", "00:01:00:00" },
            { "24", "25:00:00:00", "25:00:00:00" },  { "24", "", "00:00:00:00" },
            { "24", "00:00:00:30", "00:00:01:06" },  { "29.97", "00:00:00:30", "00:00:01:00" },
            { "29.97 DF", "00:00:00:30", "00:00:01;00" }, { "25", "ab-1 2", "00:00:00:12" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.fps) + " / " + c.typed);
            // The rate goes in before the text because the commit carries frames at the segment's
            // own rate. The cases share one screen, so without this a case would be tidied at the
            // rate of the one before.
            update ([&c] (SegmentData& s) { s.fpsLabel = c.fps; });

            type (access.endEditor(), c.typed);
            leaveByClick (access.endEditor());

            EXPECT_EQ (active().endTimecode, juce::String (c.committed));
            EXPECT_EQ (access.endEditor().getText(), juce::String (c.committed));
        }
    }

    TEST_F (Editing, EightDigitsAreStoredAsATimecodeWhileTheFieldKeepsThem)
    {
        // The segment receives the parsed timecode while the user is still typing, but the field
        // keeps the bare digits: putting colons in under the caret would get in the way of the
        // next key. The tidy text appears at the commit.
        type (access.startEditor(), "01000000");

        EXPECT_EQ (active().startTimecode, "01:00:00:00");
        EXPECT_EQ (access.startEditor().getText(), "01000000");

        leaveByClick (access.startEditor());
        EXPECT_EQ (access.startEditor().getText(), "01:00:00:00");
    }

    TEST_F (Editing, NumberFieldsStoreWhileTypingAndShowTheTidiedValueOnCommit)
    {
        enum class Field { tempo, duration, bars, numerator };

        struct Case
        {
            Field field;
            const char* typed;
            double whileTyping; // the stored value before the commit
            double committed;   // the stored value after it
            const char* shown;  // the field after the commit and the refresh
        };

        // Empty text stores 0 at once for tempo, duration and bars, but 1 for the numerator. A
        // second point ends the number, so 1.2.3 reads as 1.2, and the sign and the letter in -7x
        // are dropped. Neither 99999 BPM nor 10000 bars is cut down.
        const Case cases[] = {
            { Field::tempo, "", 0.0, 0.0, "0.000" },
            { Field::tempo, ".", 97.0, 0.0, "0.000" }, // a lone point leaves the segment alone until the commit
            { Field::tempo, "12.", 12.0, 12.0, "12.000" },
            { Field::tempo, "1.2.3", 1.2, 1.2, "1.200" },
            { Field::tempo, "99999", 99999.0, 99999.0, "99999.000" },
            { Field::duration, "", 0.0, 0.0, "0.000" },
            { Field::duration, ".5", 0.5, 0.5, "0.500" },
            { Field::bars, "007", 7.0, 7.0, "7" },
            { Field::bars, "", 0.0, 0.0, "0" },
            { Field::bars, "10000", 10000.0, 10000.0, "10000" },
            { Field::numerator, "", 1.0, 1.0, "1" },
            { Field::numerator, "-7x", 7.0, 7.0, "7" },
            // Beyond int's range a whole-number field holds its largest value instead of wrapping.
            { Field::bars, "99999999999", 2147483647.0, 2147483647.0, "2147483647" },
            { Field::bars, "3000000000", 2147483647.0, 2147483647.0, "2147483647" },
            { Field::numerator, "12345678901234567890", 2147483647.0, 2147483647.0, "2147483647" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (static_cast<int> (c.field)) + " / " + c.typed);
            // No case types 97, so finding it after a lone point proves that the segment was left
            // alone. Duration input is switched on because the duration field takes no input
            // without it.
            update ([] (SegmentData& s)
                    {
                        s.tempo = 97.0;
                        s.isDurationMode = true;
                    });

            juce::TextEditor* editor = nullptr;
            // A getter instead of a value, because the segment is read both before and after the
            // commit. Whole numbers are widened to double, which holds 2147483647 exactly, so one
            // comparison serves all four fields.
            std::function<double()> stored;

            switch (c.field)
            {
                case Field::tempo:     editor = &access.tempoEditor();     stored = [this] { return active().tempo; }; break;
                case Field::duration:  editor = &access.durationEditor();  stored = [this] { return active().durationSeconds; }; break;
                case Field::bars:      editor = &access.barsEditor();      stored = [this] { return (double) active().bars; }; break;
                case Field::numerator: editor = &access.numeratorEditor(); stored = [this] { return (double) active().timeSignature.numerator; }; break;
            }

            type (*editor, c.typed);
            EXPECT_DOUBLE_EQ (stored(), c.whileTyping);

            leaveByClick (*editor);
            EXPECT_DOUBLE_EQ (stored(), c.committed);
            EXPECT_EQ (editor->getText(), juce::String (c.shown));
        }
    }

    TEST_F (Editing, LeavingByClickKeepsTheTypedTempoWhileReturnStoresTheShownOne)
    {
        // Leaving by click commits from the typed text, so the segment keeps all five decimals
        // while the field shows three.
        type (access.tempoEditor(), "120.12345");
        EXPECT_DOUBLE_EQ (active().tempo, 120.12345);
        leaveByClick (access.tempoEditor());
        EXPECT_DOUBLE_EQ (active().tempo, 120.12345);
        EXPECT_EQ (access.tempoEditor().getText(), "120.123");

        // Return commits the typed text, the refresh writes 120.123 into the field, and the focus
        // loss that follows commits again from that shorter text. The second commit is what rounds
        // the stored tempo.
        type (access.tempoEditor(), "120.12345");
        pressReturn (access.tempoEditor());
        EXPECT_DOUBLE_EQ (active().tempo, 120.123);
        EXPECT_EQ (access.tempoEditor().getText(), "120.123");
        EXPECT_EQ (access.fieldInEdit(), nullptr);
    }

    TEST_F (Editing, ReturnInATimecodeFieldOfAChainedSegmentKeepsTheTypedStart)
    {
        // Gives the first segment a known end, since the chained segment added next takes its
        // place on the timeline from the one before it.
        update ([] (SegmentData& s) { s.endTimecode = "00:00:10:00"; });
        state().addSegment();
        pump();
        update ([] (SegmentData& s)
                {
                    s.isChained = true;
                    s.startTimecode = "00:00:30:00";
                    s.endTimecode = "00:01:00:00";
                });
        // Keeps the test meaningful: if the timeline start equalled the text typed below, a second
        // commit would store the same string and go unnoticed.
        ASSERT_NE (active().effectiveStartTimecode, "00:00:40:00");

        type (access.startEditor(), "00:00:40:00");
        pressReturn (access.startEditor());

        // A second commit would read the timeline start that the refresh shows and store it.
        EXPECT_EQ (active().startTimecode, "00:00:40:00");
        EXPECT_EQ (active().endTimecode, "00:01:00:00");
    }

    TEST_F (Editing, TypingIntoTheSecondSegmentUsesItsOwnFrameRate)
    {
        // A new segment becomes the active one, so the rate and the typing below go to the second.
        // At 29.97 DF 30 frames make 00:00:01;00; at the first segment's 24 fps they would make
        // 00:00:01:06.
        state().addSegment();
        pump();
        update ([] (SegmentData& s) { s.fpsLabel = "29.97 DF"; });

        type (access.endEditor(), "00:00:00:30");
        leaveByClick (access.endEditor());

        EXPECT_EQ (state().getSegments()[1].endTimecode, "00:00:01;00");
        EXPECT_EQ (state().getSegments()[0].endTimecode, "00:00:10:00");
    }

    TEST_F (Editing, NothingIsWrittenWhileTheRefreshWritesTheWidgets)
    {
        // Puts the field in edit first, so that the focus loss further down has something to
        // commit if the refreshing flag fails to hold it back.
        access.focusGained (access.tempoEditor());
        const auto before = active().tempo;

        access.setRefreshing (true);
        // Passing true posts a change message, and the pump delivers it while the flag is still
        // up, as when a refresh writes a widget. Pumped after the flag is lowered, 55 would be
        // taken for typing.
        access.tempoEditor().setText ("55", true);
        pump();
        access.tempoUp().onClick();
        access.barsDown().onClick();
        access.focusLost (access.tempoEditor());
        access.setRefreshing (false);
        // Pumping once more with the flag down brings out a write that was merely delayed and not
        // dropped.
        pump();

        EXPECT_DOUBLE_EQ (active().tempo, before);
        EXPECT_EQ (active().bars, 8);
    }

    // ---- Steppers ---------------------------------------------------------------------------

    TEST_F (Editing, SteppersStepFromTheFieldAndKeepTheirLowerBounds)
    {
        struct Case
        {
            bool tempo;
            const char* fieldText;
            // What the segment holds before the step. Where it differs from the field's text, the
            // result shows which of the two the step started from.
            double segmentValue;
            bool up;
            double expected;
        };

        // The step starts from the field, or from the segment when the field is empty: 130 over a
        // stored 90 goes down to 129, while an empty field over 90 goes up to 91. A lone point
        // reads as 0, so up gives 1. Tempo stops at 1, so 1.5 goes down to 1.0, and bars stop at
        // 0. Bars beyond int's range are first held at 2147483647: up stays there, down gives
        // 2147483646.
        const Case cases[] = {
            { true, "1.000", 1.0, false, 1.0 },   { true, "120.5", 120.5, true, 121.5 },
            { true, "1.5", 1.5, false, 1.0 },     { true, ".", 90.0, true, 1.0 },
            { true, "", 90.0, true, 91.0 },       { true, "130", 90.0, false, 129.0 },
            { false, "0", 0.0, false, 0.0 },      { false, "", 5.0, true, 6.0 },
            { false, "12", 3.0, true, 13.0 },
            { false, "2147483647", 3.0, true, 2147483647.0 }, { false, "99999999999", 3.0, false, 2147483646.0 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.tempo ? "tempo " : "bars ") + c.fieldText);
            update ([&c] (SegmentData& s)
                    {
                        if (c.tempo)
                            s.tempo = c.segmentValue;
                        else
                            s.bars = (int) c.segmentValue;
                    });
            // A default option is enough here, since its presence is all that is checked; the step
            // has to clear it.
            state().updateSegment (state().getActiveIndex(), [] (SegmentData& s) { s.selectedPerfectFitOption = SelectedPerfectFitOption {}; });
            ASSERT_TRUE (hasChosenCard());

            auto& editor = c.tempo ? access.tempoEditor() : access.barsEditor();
            // Passing false sends no change message, so the segment keeps its own value and the
            // two can differ. The click follows without a pump, which leaves no turn of the loop
            // for a refresh to overwrite this text.
            editor.setText (c.fieldText, false);

            auto& button = c.tempo ? (c.up ? access.tempoUp() : access.tempoDown())
                                   : (c.up ? access.barsUp() : access.barsDown());
            button.onClick();

            EXPECT_DOUBLE_EQ (c.tempo ? active().tempo : (double) active().bars, c.expected);
            EXPECT_FALSE (hasChosenCard()) << "a step is an edit";
            pump();
        }
    }

    // ---- A field's commit comes before every other road -----------------------------------

    TEST_F (Editing, AStepperPressedWhileItsFieldIsFocusedKeepsTheStep)
    {
        // Committing 100 after the step would undo it. The typed value therefore has to be settled
        // before the step is taken, and the focus loss that arrives in the pump must not store it
        // again.
        type (access.tempoEditor(), "100");
        access.focusLost (access.tempoEditor()); // the press moves the focus to the screen first
        access.tempoUp().onClick();
        pump();                                  // the posted focus loss arrives

        EXPECT_DOUBLE_EQ (active().tempo, 101.0);

        type (access.barsEditor(), "6");
        access.barsDown().onClick();             // a road that moved no focus commits the field itself
        pump();
        EXPECT_EQ (active().bars, 5);
    }

    TEST_F (Editing, ACardChosenAfterTypingStaysChosen)
    {
        update ([] (SegmentData& s) { s.mode = CalcMode::perfectFit; });

        // Both orders are tried because a commit is an edit and clears a chosen card. The field
        // has to be committed before the card is stored; a commit arriving afterwards would wipe
        // the choice.
        for (const bool focusMovesFirst : { true, false })
        {
            SCOPED_TRACE (focusMovesFirst ? "click moves the focus" : "no focus change");
            type (access.tempoEditor(), "118");

            if (focusMovesFirst)
                access.focusLost (access.tempoEditor());

            choosePerfectFitCard (0);

            EXPECT_TRUE (active().selectedPerfectFitOption.has_value());
            EXPECT_DOUBLE_EQ (active().tempo, 118.0);
            EXPECT_EQ (access.fieldInEdit(), nullptr);
        }
    }

    TEST_F (Editing, LeavingAFieldWithoutTypingStillCommitsOnce)
    {
        // Visiting a field without typing changes no value, so the cleared card is what shows that
        // a commit took place.
        update ([] (SegmentData& s) { s.mode = CalcMode::perfectFit; });
        choosePerfectFitCard (0);
        ASSERT_TRUE (active().selectedPerfectFitOption.has_value());

        access.focusGained (access.barsEditor());
        leaveByClick (access.barsEditor());
        EXPECT_FALSE (active().selectedPerfectFitOption.has_value());

        // Re-choosing the active mode clears the choice too.
        choosePerfectFitCard (0);
        // The mode is Perfect Fit already, so the report changes nothing but the choice.
        access.reportMode (CalcMode::perfectFit);
        pump();
        EXPECT_FALSE (active().selectedPerfectFitOption.has_value());
    }

    TEST_F (Editing, TextTypedForOneSegmentNeverLandsInAnother)
    {
        state().addSegment();
        pump();
        state().setActiveIndex (0);
        pump();

        // A click on another row: the focus leaves the field before the row changes the active segment.
        type (access.tempoEditor(), "77");
        // No pump comes between the focus loss and the new active index. The loop next runs with
        // segment 1 active, and 77 must still end up in segment 0.
        access.focusLost (access.tempoEditor());
        state().setActiveIndex (1);
        pump();
        EXPECT_DOUBLE_EQ (state().getSegments()[0].tempo, 77.0);
        EXPECT_DOUBLE_EQ (state().getSegments()[1].tempo, 120.0);

        // A road that changes the active segment without moving the focus (a MIDI tap making a new
        // segment): the field's later change and commit still belong to the segment it was typed for.
        type (access.barsEditor(), "3");
        // The bars field is still in edit, so type() reports no new focus, and 31 goes to segment
        // 1 although segment 0 is active by now. Segment 0 keeps its 8 bars.
        state().setActiveIndex (0);
        type (access.barsEditor(), "31");
        EXPECT_EQ (state().getSegments()[1].bars, 31);
        leaveByClick (access.barsEditor());
        EXPECT_EQ (state().getSegments()[1].bars, 31);
        EXPECT_EQ (state().getSegments()[0].bars, 8);
    }

    TEST_F (Editing, EveryOtherRoadCommitsTheFocusedFieldFirst)
    {
        struct Road
        {
            const char* name;
            // Calls a handler or sends a report without moving the focus, so the road itself has
            // to commit the field.
            std::function<void (MainComponentTestAccess&)> use;
        };

        const Road roads[] = {
            { "Musical Mode", [] (MainComponentTestAccess& a) { a.musicalMode().onClick(); } },
            { "Duration", [] (MainComponentTestAccess& a) { a.durationButton().onClick(); } },
            { "Timecode", [] (MainComponentTestAccess& a) { a.timecodeButton().onClick(); } },
            { "Tap Tempo", [] (MainComponentTestAccess& a) { a.tapTempoButton().onClick(); } },
            { "mode", [] (MainComponentTestAccess& a) { a.reportMode (CalcMode::tempo); } },
            { "transition", [] (MainComponentTestAccess& a) { a.reportTransitionToggle(); } },
            { "tolerance", [] (MainComponentTestAccess& a) { a.toleranceSlider().setValue (7.0, juce::sendNotificationSync); } },
            { "fps", [] (MainComponentTestAccess& a) { a.fpsCombo().setSelectedId (3, juce::sendNotificationSync); } },
            { "denominator", [] (MainComponentTestAccess& a) { a.denominatorCombo().setSelectedId (4, juce::sendNotificationSync); } },
            { "others", [] (MainComponentTestAccess& a) { a.commitFocusedInputField(); } },
        };

        for (const auto& road : roads)
        {
            SCOPED_TRACE (road.name);
            // Starts from a fresh segment, so that a mode or switch set by one road cannot affect
            // the next.
            update ([] (SegmentData& s) { s = SegmentData {}; });

            // Five decimals tell the two steps apart: the segment keeps 88.88888 from the typing,
            // while the field changes to 88.889 once it has been committed and the refresh may
            // rewrite it.
            type (access.tempoEditor(), "88.88888");
            road.use (access);
            pump();

            EXPECT_DOUBLE_EQ (active().tempo, 88.88888);
            EXPECT_EQ (access.tempoEditor().getText(), "88.889") << "committed, then refreshed";
            EXPECT_EQ (access.fieldInEdit(), nullptr);
        }
    }

    // ---- Input modes and options ----------------------------------------------------------

    TEST_F (Editing, InputModeSwitchesTakeTheEffectivePosition)
    {
        struct Case
        {
            const char* name;
            bool startsInDuration;
            const char* start;
            const char* end;
            double duration;
            int button; // 0 Timecode, 1 Duration, 2 Tap Tempo
            const char* expectedStart;
            const char* expectedEnd;
            double expectedDuration;
        };

        // At 24 fps 10.5 s ends at 00:00:10:12. 10.123 s is 242.95 frames, which snaps to 243:
        // 00:00:10:03, or 10.125 s. An end before its start keeps both timecodes but has length 0.
        // In timecode input the stored 0.0 gives way to 3.5 s, the distance from 1 s to 4 s and 12
        // frames. Tap Tempo gives up the length: the end moves to the start and the duration
        // becomes 0.
        const Case cases[] = {
            { "duration to timecode", true, "00:00:00:00", "00:00:00:00", 10.5, 0, "00:00:00:00", "00:00:10:12", 10.5 },
            { "duration snapped", true, "00:00:00:00", "00:00:00:00", 10.123, 1, "00:00:00:00", "00:00:10:03", 10.125 },
            { "reversed to duration", false, "00:00:05:00", "00:00:03:00", 1.0, 1, "00:00:05:00", "00:00:03:00", 0.0 },
            { "timecode stays", false, "00:00:01:00", "00:00:04:12", 0.0, 0, "00:00:01:00", "00:00:04:12", 3.5 },
            { "to tap tempo", false, "00:00:02:00", "00:00:09:00", 7.0, 2, "00:00:02:00", "00:00:02:00", 0.0 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            update ([&c] (SegmentData& s)
                    {
                        s = SegmentData {};
                        s.isDurationMode = c.startsInDuration;
                        s.startTimecode = c.start;
                        s.endTimecode = c.end;
                        s.durationSeconds = c.duration;
                        // Starting from this mode shows the fallback: the Timecode button leaves
                        // it alone, while Duration and Tap Tempo change it to barsBeats.
                        s.mode = CalcMode::duration;
                    });

            juce::Button* buttons[] = { &access.timecodeButton(), &access.durationButton(), &access.tapTempoButton() };
            buttons[c.button]->onClick();
            pump();

            EXPECT_EQ (active().startTimecode, juce::String (c.expectedStart));
            EXPECT_EQ (active().endTimecode, juce::String (c.expectedEnd));
            EXPECT_NEAR (active().durationSeconds, c.expectedDuration, 1.0e-9);
            // Tap Tempo sets the Duration input flag as well as its own, so both are true for
            // button 2.
            EXPECT_EQ (active().isDurationMode, c.button != 0);
            EXPECT_EQ (active().isTapTempoMode, c.button == 2);
            EXPECT_EQ (active().mode, c.button == 0 ? CalcMode::duration : CalcMode::barsBeats);
        }
    }

    TEST_F (Editing, TimeLengthIsRefusedInDurationInputButStillClearsTheChoice)
    {
        // With Duration input the mode stays at Perfect Fit; with Timecode input the request goes
        // through. The choice is cleared in both cases, so the clearing must not depend on the
        // mode having changed.
        for (const bool durationInput : { true, false })
        {
            SCOPED_TRACE (durationInput ? "Duration input" : "Timecode input");
            update ([durationInput] (SegmentData& s)
                    {
                        s.mode = CalcMode::perfectFit;
                        s.isDurationMode = durationInput;
                    });
            choosePerfectFitCard (0);
            ASSERT_TRUE (hasChosenCard());

            access.reportMode (CalcMode::duration);
            pump();

            EXPECT_EQ (active().mode, durationInput ? CalcMode::perfectFit : CalcMode::duration);
            EXPECT_FALSE (hasChosenCard());
        }
    }

    TEST_F (Editing, AToleranceChangePinsTheAutomaticTransitionPoint)
    {
        update ([] (SegmentData& s)
                {
                    s.mode = CalcMode::cueOptimiser;
                    s.bars = 8;
                    s.tempo = 120.0;
                    s.endTimecode = "00:00:16:00";
                    // 0 means that no transition point is stored and the automatic one applies.
                    s.cueOptimiserTransitionOriginalBars = 0;
                });
        ASSERT_EQ (getCueOptimiserTransitionTotalBars (active()), 8);

        // The synchronous notification runs the slider's handler before setValue returns, so the
        // range can be read on the next line without a pump.
        access.toleranceSlider().setValue (6.0, juce::sendNotificationSync);
        const auto [lowest, highest] = getCueOptimiserValidTransitionRange (active());
        ASSERT_EQ (lowest, 1);
        ASSERT_EQ (highest, 7);

        EXPECT_DOUBLE_EQ (active().cueOptimiserToleranceBpm, 6.0);
        // The stored 0 has become a fixed 4, the middle of the valid range from 1 to 7.
        EXPECT_EQ (active().cueOptimiserTransitionOriginalBars, 4);
    }

    TEST_F (Editing, AFrameRateChangeRereadsTheTypedTimecodes)
    {
        update ([] (SegmentData& s) { s.endTimecode = "00:00:10:12"; });
        EXPECT_DOUBLE_EQ (active().effectiveDurationSeconds, 10.5);

        // Id 3 is the 25 fps entry. The text stays as typed and its meaning changes: 12 frames
        // were 0.5 s at 24 and are 0.48 s at 25, so the length goes from 10.5 to 10.48 s.
        access.fpsCombo().setSelectedId (3, juce::sendNotificationSync);
        pump();

        EXPECT_EQ (active().fpsLabel, "25");
        EXPECT_NEAR (active().effectiveDurationSeconds, 10.48, 1.0e-9);
        EXPECT_EQ (active().endTimecode, "00:00:10:12");
    }

    TEST_F (Editing, ClearAllLeavesOneFreshSegmentWithTheNextNumber)
    {
        // Leaves the field in edit when Clear All is clicked, which gives its commit a chance to
        // reach the new segment by mistake.
        type (access.tempoEditor(), "90");
        access.clearAll().onClick();
        pump();

        ASSERT_EQ (state().getSegments().size(), 1u);
        // Numbering goes on after the removed segment and does not return to 1. The new segment
        // also has 4 bars and no length, unlike the screen's first one, which starts with 8 bars
        // and ends at 10 s.
        EXPECT_EQ (active().name, "Segment 2");
        EXPECT_EQ (active().startTimecode, "00:00:00:00");
        EXPECT_EQ (active().endTimecode, "00:00:00:00");
        EXPECT_DOUBLE_EQ (active().durationSeconds, 0.0);
        EXPECT_EQ (active().bars, 4);
        EXPECT_DOUBLE_EQ (active().tempo, 120.0) << "the typed tempo went with the old segment";
    }

    // ---- Results ------------------------------------------------------------------------------

    TEST_F (Editing, ACardChoosesFromTheModesOwnList)
    {
        update ([] (SegmentData& s)
                {
                    s.mode = CalcMode::cueOptimiser;
                    s.bars = 8;
                    s.endTimecode = "00:00:16:12";
                });
        // const auto takes a copy of the list, so it stays usable after the mode change below
        // gives the segment another result.
        const auto strategies = state().getActiveResult().strategies;
        ASSERT_GE (strategies.size(), 1u);

        update ([] (SegmentData& s) { s.mode = CalcMode::perfectFit; });
        const auto options = state().getActiveResult().perfectFitOptions;
        ASSERT_GE (options.size(), 2u);

        choosePerfectFitCard (1);
        ASSERT_TRUE (active().selectedPerfectFitOption.has_value());
        EXPECT_TRUE (samePerfectFitOption (*active().selectedPerfectFitOption, options[1]));

        // Choosing a strategy clears the option, and the other way round.
        state().updateActiveSegment ([] (SegmentData& s) { s.mode = CalcMode::cueOptimiser; });
        // Sets an option while the mode is already Cue Optimiser, so that choosing card 0, now a
        // strategy, has something of the other kind to clear.
        state().selectActivePerfectFitOption (options[0]);
        choosePerfectFitCard (0);
        EXPECT_TRUE (active().selectedCueOptimiserStrategy.has_value());
        EXPECT_FALSE (active().selectedPerfectFitOption.has_value());

        // One before the list, the first index past its end, and one far beyond it.
        for (const int bad : { -1, static_cast<int> (strategies.size()), 1000 })
        {
            SCOPED_TRACE (bad);
            // Empties the choice left by the step before. Otherwise hasChosenCard() would find the
            // old one and the bad index would seem to have been accepted.
            state().selectActiveMidiOptimiserStrategy ({});
            choosePerfectFitCard (bad);
            EXPECT_FALSE (hasChosenCard());
        }

        state().updateActiveSegment ([] (SegmentData& s) { s.mode = CalcMode::perfectFit; });
        // The same upper bound for the other list: with 2 options the last valid index is 1, so 2
        // must choose nothing.
        choosePerfectFitCard (static_cast<int> (options.size()));
        EXPECT_FALSE (hasChosenCard());
    }

    TEST_F (Editing, NoStrategyIsChosenWhereTheResultOffersNone)
    {
        // This mode's result has no strategies, so even index 0 lies past the end of the list.
        update ([] (SegmentData& s) { s.mode = CalcMode::barsBeats; });
        ASSERT_TRUE (state().getActiveResult().strategies.empty());

        choosePerfectFitCard (0);
        EXPECT_FALSE (hasChosenCard());
    }

    TEST_F (Editing, MovingOrFlippingTheTransitionClearsTheChosenStrategy)
    {
        update ([] (SegmentData& s)
                {
                    s.mode = CalcMode::cueOptimiser;
                    s.bars = 8;
                    s.endTimecode = "00:00:16:12";
                });
        ASSERT_FALSE (state().getActiveResult().strategies.empty());

        choosePerfectFitCard (0);
        ASSERT_TRUE (hasChosenCard());
        access.reportTransitionPoint (3);
        pump();
        EXPECT_EQ (active().cueOptimiserTransitionOriginalBars, 3);
        EXPECT_FALSE (hasChosenCard());

        // The move has cleared the card, so it is chosen again to give the flip a choice of its
        // own to clear.
        choosePerfectFitCard (0);
        ASSERT_TRUE (hasChosenCard());
        access.reportTransitionToggle();
        pump();
        EXPECT_TRUE (active().cueOptimiserTransitionReversed);
        EXPECT_FALSE (hasChosenCard());
    }

    TEST_F (Editing, CopyResultPutsTheSummaryOnTheClipboard)
    {
        // The field is not left before the click, so the summary has to include a tempo still
        // being typed: 10 s at 133 BPM is 10 * 133 / 60, or 22.17 quarter notes.
        type (access.tempoEditor(), "133");
        access.copyResult().onClick();

        EXPECT_EQ (desktop.clipboard, state().buildClipboardSummary());
        EXPECT_TRUE (desktop.clipboard.contains ("Total Quarter Notes: 22.17")) << "10 s at the typed 133 BPM";
    }

    // ---- CSV export ----------------------------------------------------------------------------

    juce::MemoryBlock readBytes (const juce::File& file)
    {
        // Reads raw bytes, because loading the file as a string would drop a byte order mark,
        // which the export test has to be able to see. A file that cannot be read gives an empty
        // block, caught there by the size check.
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }

    TEST_F (Editing, ExportCsvAsksForAFileInDocuments)
    {
        access.exportCsv().onClick();

        const auto* request = desktop.lastOf (Desktop::Kind::saveDialog);
        ASSERT_NE (request, nullptr);
        EXPECT_EQ (request->fileRequest.title, "Export CSV");
        EXPECT_EQ (request->fileRequest.patterns, "*.csv");
        EXPECT_TRUE (request->fileRequest.warnAboutOverwriting);
        EXPECT_EQ (request->fileRequest.initialFileOrFolder, defaultDialogFolder().getChildFile ("quorvel_export.csv"));

        // Cancelled: nothing written, nothing shown.
        desktop.chooseFile ({});
        pump();
        // The one request is the save dialog itself; a message box after the cancel would make it
        // two.
        EXPECT_EQ (desktop.requests.size(), 1u);
    }

    TEST_F (Editing, ExportCsvForcesTheExtensionAndWritesCrLfWithoutBom)
    {
        testing::ScratchFolder scratch;
        state().addSegment();
        // The line feed inside a name checks that breaks within a cell become CR LF too, not just
        // the ends of rows.
        state().updateActiveSegment ([] (SegmentData& s) { s.name = "Two\nlines"; });
        pump();

        struct Case
        {
            const char* chosen;
            const char* written;
        };

        // A missing extension is added and a foreign one replaced, while .CSV already counts as
        // right and keeps its capitals.
        const Case cases[] = { { "cues", "cues.csv" }, { "cues.txt", "cues.csv" }, { "cues.CSV", "cues.CSV" } };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.chosen);
            // A folder for each case keeps the count of one file exact and stops cues.csv and
            // cues.CSV from meeting on a file system that ignores case.
            const auto folder = scratch.file (juce::String ("run-") + c.chosen);
            ASSERT_TRUE (folder.createDirectory());

            access.exportCsv().onClick();
            desktop.chooseFile (folder.getChildFile (c.chosen));
            pump();

            const auto files = folder.findChildFiles (juce::File::findFiles, false);
            ASSERT_EQ (files.size(), 1);
            EXPECT_EQ (files[0].getFileName(), juce::String (c.written));

            const auto bytes = readBytes (files[0]);
            const auto text = bytes.toString();
            // Pairs are reduced to a bare line feed first; otherwise a CR LF already in the text
            // would grow into CR CR LF.
            const auto expected = state().buildCsvExport().replace ("\r\n", "\n").replace ("\n", "\r\n");
            EXPECT_EQ (text, expected);
            EXPECT_FALSE (text.startsWithChar ((juce::juce_wchar) 0xFEFF));
            ASSERT_GT (bytes.getSize(), 3u);
            EXPECT_NE (static_cast<unsigned char> (bytes[0]), 0xEF);
            // With the CR LF pairs taken out, a line feed or carriage return that remains must
            // have stood alone.
            EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\n'), -1) << "every line ends in CR LF";
            EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\r'), -1);
        }

        // A successful export says nothing, so a message here would mean that one of the writes
        // was reported as failed.
        EXPECT_TRUE (desktop.requestsOf (Desktop::Kind::message).empty());
    }

    TEST_F (Editing, AnExistingFileNamedByTheAddedExtensionIsOnlyReplacedWhenConfirmed)
    {
        testing::ScratchFolder scratch;
        const auto existing = scratch.file ("cues.csv");
        ASSERT_TRUE (existing.replaceWithText ("keep me"));

        // Cancel comes first because it needs the original content still in place; Replace then
        // overwrites it.
        for (const int answer : { 0, 1 })
        {
            SCOPED_TRACE (answer == 1 ? "Replace" : "Cancel");
            // The chosen name "cues" does not exist, so the dialog had nothing to warn about.
            // Adding the extension leads to the existing cues.csv, and the screen has to ask for
            // itself.
            access.exportCsvToChosenFile (scratch.file ("cues"));

            const auto* question = desktop.lastOf (Desktop::Kind::okCancel);
            ASSERT_NE (question, nullptr);
            EXPECT_EQ (question->title, "File Already Exists");
            EXPECT_EQ (question->buttons, juce::StringArray ({ "Replace", "Cancel" }));

            desktop.answer (answer);
            pump();
            // One comparison covers both answers: after 0 the old content must still be there,
            // after 1 it must be gone.
            EXPECT_EQ (existing.loadFileAsString() == "keep me", answer == 0);
            EXPECT_FALSE (scratch.file ("cues").exists());
        }

        // A file the dialog itself returned was asked about there.
        const auto questions = desktop.requestsOf (Desktop::Kind::okCancel).size();
        // This name needs no extension, so it is the file the user picked. The dialog is opened
        // with its own overwrite warning, and a second question would repeat it.
        access.exportCsvToChosenFile (existing);
        pump();
        EXPECT_EQ (desktop.requestsOf (Desktop::Kind::okCancel).size(), questions);
    }

    TEST_F (Editing, AFailedCsvWriteShowsTheFailureBox)
    {
        testing::ScratchFolder scratch;
        // A folder that bears the file's name makes the write fail even though the place exists.
        ASSERT_TRUE (scratch.file ("taken.csv").createDirectory());

        for (const auto& target : { scratch.file ("missing/cues.csv"), scratch.file ("taken.csv") })
        {
            SCOPED_TRACE (target.getFullPathName());
            // Clears the record so that the count of one message belongs to this target alone.
            desktop.requests.clear();
            access.exportCsvToChosenFile (target);
            pump();

            const auto messages = desktop.requestsOf (Desktop::Kind::message);
            ASSERT_EQ (messages.size(), 1u);
            EXPECT_EQ (messages[0]->icon, MessageIcon::warning);
            EXPECT_EQ (messages[0]->title, "Export CSV");
            EXPECT_EQ (messages[0]->message, "The CSV file could not be saved to the selected location.");
            EXPECT_EQ (messages[0]->buttons, juce::StringArray ({ "OK" }));
        }

        // The failed write must not have removed the folder that stood in its way.
        EXPECT_TRUE (scratch.file ("taken.csv").isDirectory());
    }

    TEST_F (Editing, TheDialogsAnswerIsIgnoredOnceTheScreenIsGone)
    {
        testing::ScratchFolder scratch;
        {
            // Lives just for this block: the dialog is opened and its screen destroyed before an
            // answer comes, while the desktop still holds the request.
            MainComponent other;
            MainComponentTestAccess (other).exportCsv().onClick();
        }

        // Answers the dialog of the destroyed screen. Its callback has to notice that the screen
        // is gone, so neither a file nor a call into the dead object may follow.
        desktop.chooseFile (scratch.file ("late.csv"));
        pump();
        EXPECT_FALSE (scratch.file ("late.csv").exists());
    }
} // namespace
} // namespace quorvel
