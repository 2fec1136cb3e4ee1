/*
 * Exercises the calculator's segment list: editing, chaining, numbering, the active selection and
 * change notification. A test builds its own AppState, edits it through the public methods and
 * reads the segments back, whose effective start, end and duration are already recalculated by
 * then. Where notification matters, a ChangeCounter is attached and its total compared. Several
 * expectations depend on which segment is active, and adding a segment makes the new one active.
 */
#include <gtest/gtest.h>

#include <limits>

#include "calculator/AppState.h"

using namespace quorvel;

namespace
{
// Counts change callbacks; the broadcaster delivers them only when the message loop (here:
// dispatchPendingMessages) runs, several changes arriving as one callback.
struct ChangeCounter : juce::ChangeListener
{
    // Must be declared after the state it watches, so that it is destroyed first and can still
    // remove itself. Changes made before it is attached are not counted: the append test adds two
    // segments first and still expects 0.
    explicit ChangeCounter (AppState& s) : state (s) { state.addChangeListener (this); }
    ~ChangeCounter() override { state.removeChangeListener (this); }

    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }

    // Returns the running total since construction, not the callbacks of this call, so successive
    // expectations in a test are cumulative.
    int delivered()
    {
        state.dispatchPendingMessages();
        return count;
    }

    AppState& state;
    int count = 0;
};

// Goes through updateSegment, so the whole timeline is recalculated after each call. Leaving out
// the last argument unchains the segment, whatever it was before.
void setTimecodes (AppState& state, int index, const char* start, const char* end, bool chained = false)
{
    state.updateSegment (index, [&] (SegmentData& s)
    {
        s.startTimecode = start;
        s.endTimecode = end;
        s.isChained = chained;
    });
}

// The tests only ask whether a strategy is stored, so its contents are arbitrary.
CalculationResult::OptimisedExportStrategy someStrategy()
{
    CalculationResult::OptimisedExportStrategy strategy;
    strategy.strategyName = "Clean Tail Bar";
    strategy.regions.resize (2);
    return strategy;
}

SelectedPerfectFitOption someOption()
{
    SelectedPerfectFitOption option;
    // The bars value is read back in one test to show that the option itself was stored and not
    // just a default one.
    option.optionName = "Nearest Complete Fit";
    option.bars = 5;
    return option;
}
} // namespace

TEST (AppState, FreshStateHoldsOneDefaultSegmentAndSendsNothing)
{
    AppState state;
    ChangeCounter changes (state);

    ASSERT_EQ (state.getSegments().size(), 1u);
    const auto& segment = state.getActiveSegment();
    EXPECT_EQ (segment.id, 1);
    EXPECT_EQ (segment.name, "Segment 1");
    EXPECT_EQ (segment.cueName, "Segment 1");
    EXPECT_EQ (segment.effectiveStartTimecode, "00:00:00:00");
    EXPECT_EQ (segment.effectiveEndTimecode, "00:00:10:00");
    EXPECT_DOUBLE_EQ (segment.effectiveDurationSeconds, 10.0);
    EXPECT_DOUBLE_EQ (state.getTotalTimelineSeconds(), 10.0);
    EXPECT_EQ (state.getTotalTimelineText(), "00:00:10:00");
    EXPECT_EQ (state.getActiveIndex(), 0);
    // Neither building the state nor the reads above may post a change.
    EXPECT_EQ (changes.delivered(), 0);

    state.addSegment();
    EXPECT_EQ (state.getActiveSegment().id, 2);
}

TEST (AppState, MakeDefaultSegmentNamesBothNamesAfterTheId)
{
    const auto segment = makeDefaultSegment (12);
    EXPECT_EQ (segment.id, 12);
    EXPECT_EQ (segment.name, "Segment 12");
    EXPECT_EQ (segment.cueName, "Segment 12");
    EXPECT_EQ (segment.endTimecode, "00:00:10:00");
    EXPECT_EQ (segment.bars, 8);
}

TEST (AppState, ChangesAreBroadcastAsynchronouslyAndCoalesced)
{
    AppState state;
    ChangeCounter changes (state);

    state.updateActiveSegment ([] (SegmentData& s) { s.tempo = 100.0; });
    state.addSegment();
    // Read directly, without running the message loop: both changes have been made, yet nothing
    // has arrived.
    EXPECT_EQ (changes.count, 0);
    EXPECT_EQ (changes.delivered(), 1);
}

TEST (AppState, ReversedSegmentStaysOutOfTotalAndChain)
{
    AppState state;
    state.addSegment();
    state.addSegment();
    state.addSegment();
    // Lengths are 4 s, -2 s, 3 s and 1 s. Segments 0, 1 and 3 are chained, while segment 2 stands
    // at its own time between them.
    setTimecodes (state, 0, "00:00:00:00", "00:00:04:00", true);
    setTimecodes (state, 1, "00:00:20:00", "00:00:18:00", true);
    setTimecodes (state, 2, "00:01:00:00", "00:01:03:00", false);
    setTimecodes (state, 3, "00:05:00:00", "00:05:01:00", true);

    const auto& segments = state.getSegments();
    EXPECT_DOUBLE_EQ (segments[1].effectiveDurationSeconds, -2.0);
    // The reversed segment is still placed at the chain's current end, 4 s, and so ends at 4 - 2 =
    // 2 s. It does not move that end, which is why segment 3 also starts at 4 s.
    EXPECT_EQ (segments[1].effectiveStartTimecode, "00:00:04:00");
    EXPECT_EQ (segments[1].effectiveEndTimecode, "00:00:02:00");
    EXPECT_EQ (segments[2].effectiveStartTimecode, "00:01:00:00");
    // Chained after a reversed and an unchained segment: starts where the last counted chain link ended.
    EXPECT_EQ (segments[3].effectiveStartTimecode, "00:00:04:00");
    EXPECT_EQ (segments[3].effectiveEndTimecode, "00:00:05:00");
    // The reversed segment counts for nothing: the sum is 8, where adding its -2 would give 6.
    EXPECT_DOUBLE_EQ (state.getTotalTimelineSeconds(), 4.0 + 3.0 + 1.0);
}

TEST (AppState, FirstChainedSegmentStartsAtItsOwnStart)
{
    AppState state;
    state.addSegment();
    setTimecodes (state, 0, "00:00:30:00", "00:00:32:00", true);
    setTimecodes (state, 1, "00:10:00:00", "00:10:05:00", true);

    EXPECT_EQ (state.getSegments()[0].effectiveStartTimecode, "00:00:30:00");
    // Within a chain only a segment's length counts. The second one's own start of ten minutes is
    // ignored, and it runs from 32 s for 5 s, to 37 s.
    EXPECT_EQ (state.getSegments()[1].effectiveStartTimecode, "00:00:32:00");
    EXPECT_EQ (state.getSegments()[1].effectiveEndTimecode, "00:00:37:00");
}

TEST (AppState, ChainCarriesSecondsAcrossFrameRates)
{
    AppState state;
    state.addSegment();
    // At the default rate, 24 frames a second, this is 1 + 12/24 = 1.5 s.
    setTimecodes (state, 0, "00:00:00:00", "00:00:01:12", true);
    state.updateSegment (1, [] (SegmentData& s)
    {
        s.fpsLabel = "30";
        s.isChained = true;
        s.isDurationMode = true;
        s.durationSeconds = 1.0;
    });

    // The chain hands over 1.5 s, not the frame number: half a second is 15 frames at 30 a second.
    // Copying the timecode text would give 00:00:01:12, which is 1.4 s at this rate. One more
    // second ends at 00:00:02:15.
    EXPECT_EQ (state.getSegments()[1].effectiveStartTimecode, "00:00:01:15");
    EXPECT_EQ (state.getSegments()[1].effectiveEndTimecode, "00:00:02:15");
}

TEST (AppState, DurationModeClampsNegativeAndNaNDurations)
{
    // NaN needs its own case because it compares false with every number, so a plain test for
    // values below zero lets it through and it would spoil the total.
    for (auto duration : { -3.0, std::numeric_limits<double>::quiet_NaN() })
    {
        AppState state;
        state.updateActiveSegment ([&] (SegmentData& s)
        {
            s.isDurationMode = true;
            s.durationSeconds = duration;
            s.startTimecode = "00:00:05:00";
        });

        const auto& segment = state.getActiveSegment();
        EXPECT_EQ (segment.effectiveDurationSeconds, 0.0);
        EXPECT_EQ (segment.effectiveStartTimecode, "00:00:05:00");
        EXPECT_EQ (segment.effectiveEndTimecode, "00:00:05:00");
        EXPECT_EQ (state.getTotalTimelineSeconds(), 0.0);
    }
}

TEST (AppState, SetActiveIndexLimitsAndIgnoresTheCurrentIndex)
{
    AppState state;
    state.addSegment();
    state.addSegment();
    ChangeCounter changes (state);

    struct Case { int requested; int active; int deliveredAfter; };
    // Three segments, the last one active at first. Requests are limited to 0 to 2, so 99 selects
    // index 2. Asking for 2 again changes nothing and the cumulative count stays at 2.
    const Case cases[] = { { -5, 0, 1 }, { 99, 2, 2 }, { 2, 2, 2 }, { 1, 1, 3 } };

    for (const auto& c : cases)
    {
        state.setActiveIndex (c.requested);
        EXPECT_EQ (state.getActiveIndex(), c.active) << c.requested;
        EXPECT_EQ (changes.delivered(), c.deliveredAfter) << c.requested;
    }
}

TEST (AppState, RemoveActiveSegment)
{
    AppState state;
    ChangeCounter changes (state);
    // The only segment cannot be removed, so the list is never left empty by this call, and no
    // change is sent.
    state.removeActiveSegment();
    EXPECT_EQ (state.getSegments().size(), 1u);
    EXPECT_EQ (changes.delivered(), 0);

    state.addSegment();
    state.addSegment();
    // The active segment is the last one here, so the selection falls back to the new last index,
    // 1.
    state.removeActiveSegment();
    ASSERT_EQ (state.getSegments().size(), 2u);
    EXPECT_EQ (state.getActiveIndex(), 1);
    EXPECT_EQ (state.getActiveSegment().id, 2);

    state.setActiveIndex (0);
    // Removing from the front keeps index 0, which now refers to the segment that moved up, id 2.
    state.removeActiveSegment();
    EXPECT_EQ (state.getActiveIndex(), 0);
    EXPECT_EQ (state.getActiveSegment().id, 2);
}

TEST (AppState, AddSegmentCopiesTheLastSegmentNotTheActiveOne)
{
    AppState state;
    state.addSegment();
    state.updateSegment (1, [] (SegmentData& s)
    {
        s.endTimecode = "00:00:42:00";
        s.tempo = 77.0;
        s.cueNumber = "1M02";
        s.reelNumber = -4;
        s.hasReelNumber = true;
        s.isChained = true;
        s.isTapTempoMode = true;
        s.sourceProjectCueId = "cue-x";
        s.selectedPerfectFitOption = someOption();
    });
    // Makes the active segment differ from the last one, so that copying the wrong one would show.
    state.setActiveIndex (0);

    state.addSegment();
    ASSERT_EQ (state.getSegments().size(), 3u);
    EXPECT_EQ (state.getActiveIndex(), 2);

    const auto& added = state.getActiveSegment();
    EXPECT_EQ (added.id, 3);
    EXPECT_EQ (added.name, "Segment 3");
    EXPECT_EQ (added.cueName, "Segment 3");
    // Fields that identify one particular cue are cleared, while settings such as the tempo carry
    // over.
    EXPECT_TRUE (added.cueNumber.isEmpty());
    EXPECT_TRUE (added.sourceProjectCueId.isEmpty());
    // The new segment begins where the copied one ended and has no length yet, as its end is the
    // same timecode.
    EXPECT_EQ (added.startTimecode, "00:00:42:00");
    EXPECT_EQ (added.endTimecode, "00:00:42:00");
    EXPECT_EQ (added.tempo, 77.0);
    // The -4 is not taken over but becomes 1, the same lowest value that the reel text "-3" gives
    // in the metadata test. The flag is still copied.
    EXPECT_EQ (added.reelNumber, 1);
    EXPECT_TRUE (added.hasReelNumber);
    EXPECT_FALSE (added.isChained);
    EXPECT_FALSE (added.isTapTempoMode);
    EXPECT_FALSE (added.selectedPerfectFitOption.has_value());
}

TEST (AppState, TapTempoSegmentStartsAtTheActiveSegmentsEffectiveEnd)
{
    AppState state;
    state.addSegment();
    state.addSegment();
    state.updateSegment (0, [] (SegmentData& s)
    {
        s.mode = CalcMode::duration;
        s.endTimecode = "00:00:07:12";
        s.selectedCueOptimiserStrategy = someStrategy();
    });
    // Segment 0 ends at 00:00:07:12 and the last segment at a different time, so the start checked
    // below can only come from the active one.
    state.setActiveIndex (0);

    state.addTapTempoSegmentAfterActive();
    ASSERT_EQ (state.getSegments().size(), 4u);
    // The new segment goes to the end of the list. Only its start time follows the active segment,
    // not its position.
    EXPECT_EQ (state.getActiveIndex(), 3);

    const auto& tap = state.getActiveSegment();
    EXPECT_EQ (tap.id, 4);
    EXPECT_EQ (tap.name, "Segment 4");
    EXPECT_EQ (tap.startTimecode, "00:00:07:12");
    EXPECT_EQ (tap.endTimecode, "00:00:07:12");
    EXPECT_EQ (tap.effectiveStartTimecode, "00:00:07:12");
    EXPECT_EQ (tap.effectiveEndTimecode, "00:00:07:12");
    EXPECT_EQ (tap.durationSeconds, 0.0);
    EXPECT_EQ (tap.effectiveDurationSeconds, 0.0);
    // Duration mode with zero seconds keeps start and end together until a length is entered.
    EXPECT_TRUE (tap.isDurationMode);
    EXPECT_TRUE (tap.isTapTempoMode);
    EXPECT_FALSE (tap.isChained);
    // Duration as calculation mode is not carried over but replaced by bars and beats. The tempo
    // mode, tried below, is kept.
    EXPECT_EQ (tap.mode, CalcMode::barsBeats);
    EXPECT_FALSE (tap.selectedCueOptimiserStrategy.has_value());

    state.updateActiveSegment ([] (SegmentData& s) { s.mode = CalcMode::tempo; });
    state.addTapTempoSegmentAfterActive();
    EXPECT_EQ (state.getActiveSegment().mode, CalcMode::tempo);
}

TEST (AppState, ClearAllKeepsCountingIds)
{
    AppState state;
    state.addSegment();
    state.addSegment();
    state.addSegment();
    ChangeCounter changes (state);

    state.clearAll();
    ASSERT_EQ (state.getSegments().size(), 1u);
    const auto& segment = state.getActiveSegment();
    // Ids 1 to 4 have been used, so the replacement gets 5: clearing does not restart the
    // numbering.
    EXPECT_EQ (segment.id, 5);
    EXPECT_EQ (segment.name, "Segment 5");
    EXPECT_EQ (segment.cueName, "Segment 5");
    // The cleared segment is not the usual default: it has no length and 4 bars, where
    // makeDefaultSegment gives 10 s and 8 bars.
    EXPECT_EQ (segment.endTimecode, "00:00:00:00");
    EXPECT_EQ (segment.bars, 4);
    EXPECT_EQ (segment.durationSeconds, 0.0);
    EXPECT_EQ (segment.effectiveDurationSeconds, 0.0);
    EXPECT_EQ (state.getActiveIndex(), 0);
    EXPECT_EQ (state.getTotalTimelineSeconds(), 0.0);
    EXPECT_EQ (changes.delivered(), 1);
}

TEST (AppState, AppendSegmentsRenumbersAndNamesBlankSegments)
{
    AppState state;
    state.addSegment();
    state.addSegment();
    ChangeCounter changes (state);

    // An empty list is ignored without a notification.
    state.appendSegments ({});
    EXPECT_EQ (changes.delivered(), 0);

    // The ids 70 and 71 must not survive, as appended segments take the next ids of the list, here
    // 4 and 5.
    auto blank = makeDefaultSegment (70);
    blank.name = "";
    blank.cueName = "Kept";
    auto spaces = makeDefaultSegment (71);
    spaces.name = "  ";
    spaces.isChained = true;
    spaces.selectedPerfectFitOption = someOption();

    state.appendSegments ({ blank, spaces });
    const auto& segments = state.getSegments();
    ASSERT_EQ (segments.size(), 5u);
    // The first appended segment becomes active, not the last.
    EXPECT_EQ (state.getActiveIndex(), 3);
    EXPECT_EQ (segments[3].id, 4);
    EXPECT_EQ (segments[3].name, "Segment 4");
    // Only an empty or all-space name is replaced. The cue name is judged separately and kept.
    EXPECT_EQ (segments[3].cueName, "Kept");
    EXPECT_EQ (segments[4].id, 5);
    EXPECT_EQ (segments[4].name, "Segment 5");
    // Unlike addSegment, appending keeps the chain flag and the stored choice the segments bring
    // with them.
    EXPECT_TRUE (segments[4].isChained);
    EXPECT_TRUE (segments[4].selectedPerfectFitOption.has_value());
    EXPECT_EQ (changes.delivered(), 1);
}

TEST (AppState, ReplaceSegmentsContinuesAfterTheLargestId)
{
    AppState state;
    ChangeCounter changes (state);
    // Ignored when empty, which would otherwise leave no segment to be active.
    state.replaceSegments ({});
    EXPECT_EQ (changes.delivered(), 0);

    state.replaceSegments ({ makeDefaultSegment (9), makeDefaultSegment (3) });
    EXPECT_EQ (state.getActiveIndex(), 0);
    EXPECT_DOUBLE_EQ (state.getTotalTimelineSeconds(), 20.0);
    state.addSegment();
    // Replaced segments keep their ids, and counting goes on from the largest one wherever it
    // stands in the list: 9 comes first here, so the next is 10.
    EXPECT_EQ (state.getActiveSegment().id, 10);

    state.replaceSegments ({ makeDefaultSegment (-4) });
    state.addSegment();
    // Continuing after -4 would give -3, but new ids never start below 1.
    EXPECT_EQ (state.getActiveSegment().id, 1);
}

TEST (AppState, CueMetadataReachesTheWholeChainAndParsesTheReel)
{
    struct Case { const char* reel; bool hasReel; int reelNumber; };
    // Text that gives no number of at least 1 becomes reel 1, and one too large for 32 bits is
    // held at 2147483647 instead of wrapping round. Empty text means no reel: the flag is cleared
    // and the previous number, 4, stays.
    const Case cases[] = { { "0", true, 1 }, { "-3", true, 1 }, { "abc", true, 1 }, { "7", true, 7 }, { "", false, 4 },
                           { "3000000000", true, 2147483647 }, { "99999999999", true, 2147483647 } };

    for (const auto& c : cases)
    {
        AppState state;
        state.addSegment();
        state.addSegment();
        for (int i : { 0, 2 })
            state.updateSegment (i, [] (SegmentData& s)
            {
                s.isChained = true;
                s.reelNumber = 4;
                s.selectedPerfectFitOption = someOption();
            });
        state.setActiveIndex (2);

        state.updateActiveCueMetadata ("Main Title", "1M01", c.reel);
        for (int i : { 0, 2 })
        {
            const auto& s = state.getSegments()[static_cast<std::size_t> (i)];
            EXPECT_EQ (s.cueName, "Main Title") << c.reel;
            EXPECT_EQ (s.cueNumber, "1M01") << c.reel;
            EXPECT_EQ (s.hasReelNumber, c.hasReel) << c.reel;
            EXPECT_EQ (s.reelNumber, c.reelNumber) << c.reel;
            // Setting the cue's metadata leaves stored choices alone, unlike an edit through
            // updateActiveSegment.
            EXPECT_TRUE (s.selectedPerfectFitOption.has_value()) << c.reel;
        }
        // Lies between the two chained segments but is not chained itself, so the cue's new name
        // passes it by.
        EXPECT_EQ (state.getSegments()[1].cueName, "Segment 2") << c.reel;
    }
}

TEST (AppState, EditingTheActiveSegmentDropsItsStoredChoices)
{
    AppState state;
    // The option is set inside the edit and still is gone afterwards, so the choices are dropped
    // after the edit function has run, not before.
    state.updateActiveSegment ([] (SegmentData& s) { s.selectedPerfectFitOption = someOption(); });
    EXPECT_FALSE (state.getActiveSegment().selectedPerfectFitOption.has_value());

    // The same segment edited by index keeps its choice, even though the tempo changes too. Which
    // of the two methods is called decides this, not whether the segment is active.
    state.updateSegment (0, [] (SegmentData& s)
    {
        s.selectedPerfectFitOption = someOption();
        s.tempo = 90.0;
    });
    EXPECT_TRUE (state.getActiveSegment().selectedPerfectFitOption.has_value());

    ChangeCounter changes (state);
    // An index past the end is ignored and sends no change.
    state.updateSegment (5, [] (SegmentData& s) { s.tempo = 1.0; });
    EXPECT_EQ (changes.delivered(), 0);
}

TEST (AppState, StoringOneKindOfChoiceClearsTheOther)
{
    AppState state;
    state.selectActivePerfectFitOption (someOption());
    state.selectActiveMidiOptimiserStrategy (someStrategy());
    EXPECT_TRUE (state.getActiveSegment().selectedCueOptimiserStrategy.has_value());
    EXPECT_FALSE (state.getActiveSegment().selectedPerfectFitOption.has_value());

    state.selectActivePerfectFitOption (someOption());
    EXPECT_FALSE (state.getActiveSegment().selectedCueOptimiserStrategy.has_value());
    ASSERT_TRUE (state.getActiveSegment().selectedPerfectFitOption.has_value());
    EXPECT_EQ (state.getActiveSegment().selectedPerfectFitOption->bars, 5);

    // An empty value clears only its own kind.
    state.selectActiveMidiOptimiserStrategy (std::nullopt);
    EXPECT_TRUE (state.getActiveSegment().selectedPerfectFitOption.has_value());
    state.selectActivePerfectFitOption (std::nullopt);
    EXPECT_FALSE (state.getActiveSegment().selectedPerfectFitOption.has_value());
}

TEST (AppState, TotalTimelineTextUsesTheActiveSegmentsFrameRate)
{
    AppState state;
    state.addSegment();
    state.updateSegment (1, [] (SegmentData& s)
    {
        s.fpsLabel = "30";
        s.startTimecode = "00:00:00:00";
        s.endTimecode = "00:00:00:15";
    });

    // 10 s from the default segment plus 15/30 s from the second.
    EXPECT_DOUBLE_EQ (state.getTotalTimelineSeconds(), 10.5);
    EXPECT_EQ (state.getTotalTimelineText(), "00:00:10:15");
    state.setActiveIndex (0);
    // The same 10.5 s shown at the first segment's 24 frames a second: the half second is now 12
    // frames instead of 15.
    EXPECT_EQ (state.getTotalTimelineText(), "00:00:10:12");
}

TEST (AppState, ActiveCueIsEveryChainedSegmentOrTheActiveOneAlone)
{
    AppState state;
    state.addSegment();
    state.addSegment();
    state.addSegment();
    for (int i : { 0, 3 })
        state.updateSegment (i, [] (SegmentData& s) { s.isChained = true; });

    state.setActiveIndex (3);
    // Chained segments form one cue even when they are not neighbours: ids 1 and 4 belong together
    // with two unchained ones between them.
    const auto chained = state.getActiveCueSegments();
    ASSERT_EQ (chained.size(), 2u);
    EXPECT_EQ (chained[0].id, 1);
    EXPECT_EQ (chained[1].id, 4);
    EXPECT_TRUE (state.isSegmentInActiveCueSelection (0));
    EXPECT_FALSE (state.isSegmentInActiveCueSelection (1));
    // With four segments, index 4 is one past the end. It and -1 give false instead of being
    // limited to a valid index.
    EXPECT_FALSE (state.isSegmentInActiveCueSelection (4));
    EXPECT_FALSE (state.isSegmentInActiveCueSelection (-1));

    // An unchained active segment is a cue of its own, and the chained ones are then outside the
    // selection.
    state.setActiveIndex (1);
    const auto alone = state.getActiveCueSegments();
    ASSERT_EQ (alone.size(), 1u);
    EXPECT_EQ (alone[0].id, 2);
    EXPECT_TRUE (state.isSegmentInActiveCueSelection (1));
    EXPECT_FALSE (state.isSegmentInActiveCueSelection (0));
}

TEST (AppState, ResultAndTextsComeFromTheEngineForTheActiveSegment)
{
    AppState state;
    state.addSegment();
    state.updateSegment (1, [] (SegmentData& s)
    {
        s.isMusicalMode = false;
        s.startTimecode = "00:00:12:00";
        s.endTimecode = "00:00:10:00";
    });

    // The segment ends 2 s before it starts. The note count stops at zero, while the time
    // difference below keeps its sign.
    EXPECT_EQ (state.getActiveResult().headline, "0.00 Quarter Notes");
    EXPECT_EQ (state.getTimeDifferenceText(), "-2.000 s");
    state.setActiveIndex (0);
    // The default 10 s come out as 5 bars, 2 s each. This is a calculated result and not the
    // segment's bars field, which makeDefaultSegment sets to 8.
    EXPECT_EQ (state.getActiveResult().headline, "5 Bars");
    // The summary covers the whole list, not just the active segment, and matches what a newly
    // built engine makes of the same segments.
    EXPECT_EQ (state.buildClipboardSummary(), CalculationEngine().buildClipboardSummary (state.getSegments()));
}
