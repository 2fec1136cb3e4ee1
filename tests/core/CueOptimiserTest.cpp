/*
 * Checks the three Cue Optimiser cards, which offer ways to fill a cue's length with bars: one
 * tempo throughout, the original tempo plus a tail bar, or a split between original and engineered
 * tempo. A SegmentData with length, tempo, tolerance and meter goes into calculate, which returns
 * cards for display and strategies for export; an offered card points to its strategy by index, an
 * unavailable one holds -1. Cards are flattened to strings and compared whole. Further tests cover
 * stored choices, very large inputs and a comparison of One Tempo with a plain exhaustive search.
 */
#include "core/CalculationEngine.h"
#include "core/RecommendationSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace quorvel
{
namespace
{
    // Each rating is five characters of three UTF-8 bytes. They are kept as std::string because
    // describe returns UTF-8 through toStdString.
    const std::string fiveStars = "\xe2\x98\x85\xe2\x98\x85\xe2\x98\x85\xe2\x98\x85\xe2\x98\x85";
    const std::string fourStars = "\xe2\x98\x85\xe2\x98\x85\xe2\x98\x85\xe2\x98\x85\xe2\x98\x86";
    const std::string threeStars = "\xe2\x98\x85\xe2\x98\x85\xe2\x98\x85\xe2\x98\x86\xe2\x98\x86";

    // This and the next two are whole unavailable cards in the field order of describe. They
    // differ only in title and reason.
    const std::string noOneTempo = "One Tempo for Entire Cue|Unavailable with current Tempo Tolerance|" + threeStars
                                 + "|No single-tempo clean ending found within tolerance."
                                   "|Increase tolerance or choose another recommendation.";
    const std::string noCleanTail = "Clean Tail Bar|Unavailable with current Tempo Tolerance|" + threeStars
                                  + "|No musically valid tail bar found within tolerance."
                                    "|Increase tolerance or choose another recommendation.";
    const std::string noTransition = "Transition Point|Unavailable with current Tempo Tolerance|" + threeStars
                                   + "|Selected split falls outside Tempo Tolerance."
                                     "|Increase tolerance or choose another recommendation.";

    // The defaults match the usual case of the tests, a tolerance of 3 BPM in 4/4. The split
    // position and direction are not set here; tests that need them change the returned segment.
    SegmentData optimiserSegment (double seconds, double tempo, double tolerance = 3.0, int numerator = 4,
                                  int denominator = 4)
    {
        SegmentData segment;
        segment.mode = CalcMode::cueOptimiser;
        segment.effectiveDurationSeconds = seconds;
        segment.tempo = tempo;
        segment.cueOptimiserToleranceBpm = tolerance;
        segment.timeSignature = { numerator, denominator };
        return segment;
    }

    // A card as "title|value|rating|line 1|line 2|...", so a whole card compares in one line.
    std::string describe (const CalculationResult::Section& section)
    {
        // Leaves out description, selected, selectable and optionIndex, so tests that care about
        // those must check them separately.
        auto text = section.title + "|" + section.value + "|" + section.rating;
        for (const auto& line : section.lines)
            text += "|" + line;
        return text.toStdString();
    }

    std::vector<std::string> describeCards (const CalculationResult& result)
    {
        std::vector<std::string> cards;
        for (const auto& section : result.sections)
            cards.push_back (describe (section));
        return cards;
    }

    // Returns null when the strategy was not offered. The pointer refers into the result passed
    // in, so that result must outlive its use; a temporary would leave it dangling.
    const CalculationResult::OptimisedExportStrategy* findStrategy (const CalculationResult& result,
                                                                    const juce::String& name)
    {
        for (const auto& strategy : result.strategies)
            if (strategy.strategyName == name)
                return &strategy;
        return nullptr;
    }
} // namespace

TEST (CueOptimiserTest, CardsForTypicalAndDegenerateCues)
{
    struct Case
    {
        SegmentData segment;
        std::string context;
        std::vector<std::string> cards;
    };

    // Reversed puts the engineered region first, but the number still counts bars at the original
    // tempo. Of 5 bars, 4 stay original and come last, which reads as 1 / 4.
    auto splitFourReversed = optimiserSegment (10.0, 120.0);
    splitFourReversed.cueOptimiserTransitionOriginalBars = 4;
    splitFourReversed.cueOptimiserTransitionReversed = true;

    // Nine original bars do not fit into a cue of five. The split is held at 4 / 1, so at least
    // one bar is left for the engineered tempo.
    auto splitNine = optimiserSegment (10.0, 120.0);
    splitNine.cueOptimiserTransitionOriginalBars = 9;

    const std::string oneTempoFiveBars = "One Tempo for Entire Cue|5 Bars|" + fiveStars
                                       + "|120.000 BPM, 4/4|Tempo shift: +0.000 BPM|Result: Ends precisely on a complete barline.";

    // With no split set, the original region gets half the bars, rounded up: 5 gives 3 / 2 and 41
    // gives 21 / 20. The engineered tempo must fill the time that is left. For 7.3 s at 97 BPM, 2
    // bars take 4.948 s, so the third needs 4 * 60 / 2.352 = 102.060 BPM, a change of 5.060. For
    // 30 s in 3/4, 9 of 17 bars take 16.2 s and the other 8 would need 104.348 BPM, above the
    // limit of 103, so that card is unavailable.
    const Case cases[] = {
        { optimiserSegment (10.0, 120.0), "Tempo Tolerance 3 BPM  |  Source 120.000 BPM  |  4/4",
          { oneTempoFiveBars, noCleanTail,
            "Transition Point|3 / 2 bars|" + fourStars + "|Direction: Original Tempo -> Engineered Tempo"
            "|Original Tempo: 3 bars @ 120.000 BPM, 4/4|Engineered Tempo: 2 bars @ 120.000 BPM, 4/4"
            "|No unusual final bar.|Tempo Adjustment: +0.000 BPM" } },
        { splitFourReversed, "Tempo Tolerance 3 BPM  |  Source 120.000 BPM  |  4/4",
          { oneTempoFiveBars, noCleanTail,
            "Transition Point|1 / 4 bars|" + fourStars + "|Direction: Engineered Tempo -> Original Tempo"
            "|Engineered Tempo: 1 bar @ 120.000 BPM, 4/4|Original Tempo: 4 bars @ 120.000 BPM, 4/4"
            "|No unusual final bar.|Tempo Adjustment: +0.000 BPM" } },
        { splitNine, "Tempo Tolerance 3 BPM  |  Source 120.000 BPM  |  4/4",
          { oneTempoFiveBars, noCleanTail,
            "Transition Point|4 / 1 bars|" + fourStars + "|Direction: Original Tempo -> Engineered Tempo"
            "|Original Tempo: 4 bars @ 120.000 BPM, 4/4|Engineered Tempo: 1 bar @ 120.000 BPM, 4/4"
            "|No unusual final bar.|Tempo Adjustment: +0.000 BPM" } },
        // No whole-bar tempo lies in 117..123: the sixteenth grid finds 120 BPM, which holds 5 bars,
        // and the map uses the tempo at which 5 bars fill the cue, outside the tolerance.
        { optimiserSegment (10.5, 120.0), "Tempo Tolerance 3 BPM  |  Source 120.000 BPM  |  4/4",
          { "One Tempo for Entire Cue|5 Bars|" + fourStars
                + "|114.286 BPM, 4/4|Tempo shift: -5.714 BPM|Result: Ends precisely on a complete barline.",
            "Clean Tail Bar|Original tempo plus final tail bar|" + fiveStars
                + "|Main: 5 bars @ 120.000 BPM, 4/4|Tail: 1 bar @ 120.000 BPM, 1/4"
                  "|Keeps the primary writing tempo pristine.|Tail tempo shift: +0.000 BPM|Optimised for MIDI Tempo Map export",
            noTransition } },
        { optimiserSegment (30.0, 100.0, 3.0, 3, 4), "Tempo Tolerance 3 BPM  |  Source 100.000 BPM  |  3/4",
          { "One Tempo for Entire Cue|17 Bars|" + fourStars
                + "|102.000 BPM, 3/4|Tempo shift: +2.000 BPM|Result: Ends precisely on a complete barline.",
            "Clean Tail Bar|Original tempo plus final tail bar|" + fiveStars
                + "|Main: 16 bars @ 100.000 BPM, 3/4|Tail: 1 bar @ 100.000 BPM, 2/4"
                  "|Keeps the primary writing tempo pristine.|Tail tempo shift: +0.000 BPM|Optimised for MIDI Tempo Map export",
            noTransition } },
        // The tolerance is limited to 15; 15 sixteenths beat 4 quarter notes despite the penalty.
        { optimiserSegment (7.3, 97.0, 20.0), "Tempo Tolerance 15 BPM  |  Source 97.000 BPM  |  4/4",
          { "One Tempo for Entire Cue|3 Bars|" + fourStars
                + "|98.630 BPM, 4/4|Tempo shift: +1.630 BPM|Result: Ends precisely on a complete barline.",
            "Clean Tail Bar|Original tempo plus final tail bar|" + fourStars
                + "|Main: 2 bars @ 97.000 BPM, 4/4|Tail: 1 bar @ 95.682 BPM, 15/16"
                  "|Keeps the primary writing tempo pristine.|Tail tempo shift: -1.318 BPM|Optimised for MIDI Tempo Map export",
            "Transition Point|2 / 1 bars|" + fourStars + "|Direction: Original Tempo -> Engineered Tempo"
            "|Original Tempo: 2 bars @ 97.000 BPM, 4/4|Engineered Tempo: 1 bar @ 102.060 BPM, 4/4"
            "|No unusual final bar.|Tempo Adjustment: +5.060 BPM" } },
        // 5 and 6 bars (120 and 144 BPM) are equally far from 132: the first found wins.
        { optimiserSegment (10.0, 132.0, 12.0), "Tempo Tolerance 12 BPM  |  Source 132.000 BPM  |  4/4",
          { "One Tempo for Entire Cue|5 Bars|" + fourStars
                + "|120.000 BPM, 4/4|Tempo shift: -12.000 BPM|Result: Ends precisely on a complete barline.",
            "Clean Tail Bar|Original tempo plus final tail bar|" + fiveStars
                + "|Main: 5 bars @ 132.000 BPM, 4/4|Tail: 1 bar @ 132.000 BPM, 2/4"
                  "|Keeps the primary writing tempo pristine.|Tail tempo shift: +0.000 BPM|Optimised for MIDI Tempo Map export",
            noTransition } },
        { optimiserSegment (0.0, 120.0), "Tempo Tolerance 3 BPM  |  Source 120.000 BPM  |  4/4",
          { noOneTempo, noCleanTail, noTransition } },
        // Window 0.001..3 BPM: the grid finds 1.5 BPM, holding one bar, which fills 10 s at 24 BPM.
        { optimiserSegment (10.0, 0.0), "Tempo Tolerance 3 BPM  |  Source 0.000 BPM  |  4/4",
          { "One Tempo for Entire Cue|1 Bar|" + fourStars
                + "|24.000 BPM, 4/4|Tempo shift: +24.000 BPM|Result: Ends precisely on a complete barline.",
            noCleanTail, noTransition } },
        { optimiserSegment (10.0, -50.0, 2.5), "Tempo Tolerance 3 BPM  |  Source 0.000 BPM  |  4/4",
          { "One Tempo for Entire Cue|1 Bar|" + fourStars
                + "|24.000 BPM, 4/4|Tempo shift: +24.000 BPM|Result: Ends precisely on a complete barline.",
            noCleanTail, noTransition } },
        // No tail unit of 1/32 or shorter is allowed, whatever the tolerance.
        { optimiserSegment (10.3, 120.0, 15.0, 4, 32), "Tempo Tolerance 15 BPM  |  Source 120.000 BPM  |  4/32",
          { "One Tempo for Entire Cue|41 Bars|" + fourStars
                + "|119.417 BPM, 4/32|Tempo shift: -0.583 BPM|Result: Ends precisely on a complete barline.",
            noCleanTail,
            "Transition Point|21 / 20 bars|" + fourStars + "|Direction: Original Tempo -> Engineered Tempo"
            "|Original Tempo: 21 bars @ 120.000 BPM, 4/32|Engineered Tempo: 20 bars @ 118.812 BPM, 4/32"
            "|No unusual final bar.|Tempo Adjustment: -1.188 BPM" } },
        // A shift that rounds to zero keeps its sign.
        { optimiserSegment (10.0, 120.0004, 0.4), "Tempo Tolerance 0 BPM  |  Source 120.000 BPM  |  4/4",
          { "One Tempo for Entire Cue|5 Bars|" + fiveStars
                + "|120.000 BPM, 4/4|Tempo shift: -0.000 BPM|Result: Ends precisely on a complete barline.",
            noCleanTail,
            "Transition Point|3 / 2 bars|" + fourStars + "|Direction: Original Tempo -> Engineered Tempo"
            "|Original Tempo: 3 bars @ 120.000 BPM, 4/4|Engineered Tempo: 2 bars @ 119.999 BPM, 4/4"
            "|No unusual final bar.|Tempo Adjustment: -0.001 BPM" } },
    };

    const CalculationEngine engine;

    for (const auto& c : cases)
    {
        // The context line shows rounded figures, a tolerance of 2.5 as 3 and 0.4 as 0, while the
        // search works with the unrounded tolerance. A negative tempo is treated and shown as 0.
        const auto result = engine.calculate (c.segment);
        const auto where = c.context + " " + std::to_string (c.segment.effectiveDurationSeconds) + " s";

        EXPECT_EQ (result.headline, "Cue Optimiser");
        EXPECT_TRUE (result.recommendationView);
        EXPECT_EQ (result.heading, "CUE OPTIMISER RECOMMENDATIONS");
        EXPECT_EQ (result.contextLine.toStdString(), c.context);
        EXPECT_EQ (describeCards (result), c.cards) << where;
        EXPECT_TRUE (result.perfectFitOptions.empty());

        // Offered cards point at their strategies in order; unavailable ones offer nothing.
        auto offered = 0;
        // An unavailable card takes no index, so the next offered card continues the count. If the
        // tail card is missing, for example, One Tempo has index 0 and Transition Point index 1,
        // not 2.
        for (const auto& section : result.sections)
        {
            EXPECT_FALSE (section.selected) << where;

            if (section.value == "Unavailable with current Tempo Tolerance")
            {
                EXPECT_EQ (section.optionIndex, -1) << where;
                EXPECT_FALSE (section.selectable) << where;
                EXPECT_EQ (section.description, "Recommendation unavailable for this duration and tolerance.");
                continue;
            }

            ASSERT_EQ (section.optionIndex, offered) << where;
            EXPECT_TRUE (section.selectable) << where;
            EXPECT_EQ (result.strategies[(size_t) offered].strategyName, section.title) << where;
            ++offered;
        }
        // Together with the check on each index this proves that no strategy exists without a
        // card.
        EXPECT_EQ ((size_t) offered, result.strategies.size()) << where;
    }
}

TEST (CueOptimiserTest, OfferedStrategiesAreComplete)
{
    struct Case
    {
        SegmentData segment;
        juce::String name;
        juce::String description;
        std::vector<std::string> regions;   // "index name bars bpm num/den seconds"
        int bars;
        double transitionSeconds;
        double transitionPercent;
    };

    auto reversed = optimiserSegment (10.0, 120.0);
    reversed.cueOptimiserTransitionOriginalBars = 4;
    reversed.cueOptimiserTransitionReversed = true;

    // In the regular split, 3 bars at 120 BPM take 12 * 60 / 120 = 6 s, which is 60 percent of 10
    // s. Reversed, the first region is the single engineered bar, so the change comes at 2 s. The
    // tail case changes at 10 s of 10.5, about 95.238 percent. One Tempo has a single region and
    // reports 0 for both.
    const Case cases[] = {
        { optimiserSegment (10.0, 120.0), "One Tempo for Entire Cue",
          "The simplest possible one-tempo tempo map for the selected cue.", { "1 Entire Cue 5 120.000 4/4 10.000" }, 5, 0.0, 0.0 },
        { optimiserSegment (10.0, 120.0), "Transition Point",
          "Choose where the cue changes from tempo-loyal writing to the engineered tempo region.",
          { "1 Original Tempo 3 120.000 4/4 6.000", "2 Engineered Tempo 2 120.000 4/4 4.000" }, 5, 6.0, 60.0 },
        { reversed, "Transition Point",
          "Choose where the cue changes from tempo-loyal writing to the engineered tempo region.",
          { "1 Engineered Tempo 1 120.000 4/4 2.000", "2 Original Tempo 4 120.000 4/4 8.000" }, 5, 2.0, 20.0 },
        { optimiserSegment (10.5, 120.0), "Clean Tail Bar", "Main cue at original tempo, followed by one adjusted tail bar.",
          { "1 Main 5 120.000 4/4 10.000", "2 Tail 1 120.000 1/4 0.500" }, 6, 10.0, 100.0 * 10.0 / 10.5 },
    };

    const CalculationEngine engine;

    for (const auto& c : cases)
    {
        // Held in a local because strategy and section below refer into it.
        const auto result = engine.calculate (c.segment);
        const auto* strategy = findStrategy (result, c.name);
        ASSERT_NE (strategy, nullptr) << c.name;

        const auto& section = *std::find_if (result.sections.begin(), result.sections.end(),
                                             [&] (const auto& s) { return s.title == c.name; });
        const auto seconds = c.segment.effectiveDurationSeconds;

        // Region numbers start at 1. Tempo and length are rounded to three decimals for the text,
        // while the summary fields below are compared as doubles.
        std::vector<std::string> regions;
        for (const auto& r : strategy->regions)
            regions.push_back ((juce::String (r.regionIndex) + " " + r.regionName + " " + juce::String (r.bars) + " "
                                + juce::String (r.bpm, 3) + " " + juce::String (r.meterNumerator) + "/"
                                + juce::String (r.meterDenominator) + " " + juce::String (r.durationSeconds, 3)).toStdString());

        EXPECT_EQ (regions, c.regions) << c.name;
        EXPECT_EQ (strategy->recommendationName, c.name);
        EXPECT_EQ (strategy->label, section.value);
        EXPECT_EQ (strategy->notes, c.description);
        EXPECT_EQ (section.description, c.description);
        // The strategy's bars are the sum over its regions, so 5 main bars plus 1 tail bar give 6.
        // Its tempo and meter, in contrast, come from the first region alone.
        EXPECT_EQ (strategy->bars, c.bars) << c.name;
        EXPECT_DOUBLE_EQ (strategy->bpm, strategy->regions.front().bpm);
        EXPECT_EQ (strategy->meterNumerator, strategy->regions.front().meterNumerator);
        EXPECT_EQ (strategy->meterDenominator, strategy->regions.front().meterDenominator);
        EXPECT_DOUBLE_EQ (strategy->totalDurationSeconds, seconds);
        EXPECT_DOUBLE_EQ (strategy->startTimeSeconds, 0.0);
        EXPECT_DOUBLE_EQ (strategy->endTimeSeconds, seconds);
        // Compared with a small margin because the time and the percentage result from divisions
        // whose last bits may differ.
        EXPECT_NEAR (strategy->transitionPointSeconds, c.transitionSeconds, 1e-9) << c.name;
        EXPECT_NEAR (strategy->transitionPercent, c.transitionPercent, 1e-9) << c.name;
        EXPECT_DOUBLE_EQ (strategy->sourceBpm, 120.0);
        EXPECT_EQ (strategy->sourceMeterNumerator, 4);
        EXPECT_EQ (strategy->sourceMeterDenominator, 4);
        EXPECT_TRUE (strategy->isExportReady);
        EXPECT_TRUE (strategy->completeMusicalStructure);
    }
}

TEST (CueOptimiserTest, StoredStrategyMarksOnlyItsOwnCard)
{
    const CalculationEngine engine;
    // The wide tolerance is needed to have three strategies to choose from. The window is 105 to
    // 135 BPM, which admits 5 bars at 114.286 BPM and a Transition Point whose last 2 bars need 8
    // * 60 / 4.5 = 106.667 BPM. With 3 BPM only the tail card would be exact enough to stay within
    // the tolerance.
    auto segment = optimiserSegment (10.5, 120.0, 15.0);
    const auto fresh = engine.calculate (segment);
    ASSERT_EQ (fresh.strategies.size(), 3u);

    for (size_t chosen = 0; chosen < fresh.strategies.size(); ++chosen)
    {
        segment.selectedCueOptimiserStrategy = fresh.strategies[chosen];
        const auto marked = engine.calculate (segment);

        // Comparing the two conditions covers both directions: the chosen card is marked, and the
        // other two are not.
        for (const auto& section : marked.sections)
            EXPECT_EQ (section.selected, section.optionIndex == (int) chosen) << chosen;
    }

    // Moving the split changes the regions, so the stored Transition Point no longer matches.
    segment.cueOptimiserTransitionOriginalBars = 2;
    // The segment still stores the last strategy from the loop, the Transition Point with 3
    // original bars. With 2, the rest needs 12 * 60 / 6.5 = 110.769 BPM; that is still offered, so
    // the card is unmarked because its regions differ, not because it is unavailable.
    const auto moved = engine.calculate (segment);
    EXPECT_TRUE (std::none_of (moved.sections.begin(), moved.sections.end(), [] (const auto& s) { return s.selected; }));

    // A card that offers nothing is never marked, even when a stored strategy shares its name.
    auto empty = optimiserSegment (0.0, 120.0);
    // The first strategy is One Tempo for Entire Cue, the title that the first unavailable card
    // also has.
    empty.selectedCueOptimiserStrategy = fresh.strategies.front();
    const auto unavailable = engine.calculate (empty);
    EXPECT_TRUE (std::none_of (unavailable.sections.begin(), unavailable.sections.end(), [] (const auto& s) { return s.selected; }));
}

TEST (CueOptimiserTest, SearchLimitBoundsAbsurdCues)
{
    // At 240 BPM in 4/4 the sixteenth grid spans 16 steps a second plus 8.
    const auto lastSolvable = (double) (recommendation::maxSearchSteps - 8) / 16.0;

    struct Case
    {
        double seconds;
        double tempo;
        double tolerance;
        int numerator;
        int denominator;
        bool offersStrategies;
    };

    // The second row is one sixteenth longer than the first, 0.0625 s at 240 BPM, and so needs one
    // step more than the limit allows. The row with 1e300 s at tempo 0 has nothing to offer for
    // another reason: the few tempi on its short grid lie far below the window's lower end of
    // 0.001 BPM.
    const Case cases[] = {
        { lastSolvable, 240.0, 3.0, 4, 4, true },
        { lastSolvable + 0.0625, 240.0, 3.0, 4, 4, false },
        { 36000.0, 300.0, 3.0, 1, 16, true },
        { 36000.0, 300.0, 0.0, 1, 16, true },
        { 9999999999.0, 120.0, 3.0, 4, 4, false },
        { 10.0, 1.0e9, 3.0, 4, 4, false },
        { 1.0e300, 0.0, 3.0, 4, 4, false },
        { std::numeric_limits<double>::infinity(), 120.0, 3.0, 4, 4, false },
        { 10.0, std::numeric_limits<double>::infinity(), 3.0, 4, 4, false },
        // A tempo that is not a number is read as 0, which the grid still serves.
        { 10.0, std::numeric_limits<double>::quiet_NaN(), 3.0, 4, 4, true },
        { 10.0, 120.0, std::numeric_limits<double>::quiet_NaN(), 4, 4, true },
        // A huge bar leaves the grid to find the tempo, whose one bar then fills the cue far outside it.
        { 10.0, 120.0, 3.0, std::numeric_limits<int>::max(), 1, true },
        { 10.0, 120.0, 3.0, 1, std::numeric_limits<int>::max(), false },
    };

    const CalculationEngine engine;

    for (const auto& c : cases)
    {
        const auto result = engine.calculate (optimiserSegment (c.seconds, c.tempo, c.tolerance, c.numerator, c.denominator));
        const auto where = std::to_string (c.seconds) + " s at " + std::to_string (c.tempo);

        // The three cards must be there even when no strategy is, and the test stops here if they
        // are not.
        ASSERT_EQ (result.sections.size(), 3u) << where;
        EXPECT_EQ (! result.strategies.empty(), c.offersStrategies) << where;
    }

    // Ten hours at 300 BPM in 1/16 solve like any other cue.
    const auto tenHours = engine.calculate (optimiserSegment (36000.0, 300.0, 3.0, 1, 16));
    // 36000 s at 300 BPM is 180000 quarter notes, and a 1/16 bar holds a quarter of one, which
    // makes 720000 bars. Half of them is the split in the third card.
    EXPECT_EQ (tenHours.sections[0].value, "720000 Bars");
    EXPECT_EQ (tenHours.sections[2].value, "360000 / 360000 bars");

    const auto pastLimit = engine.calculate (optimiserSegment (9999999999.0, 120.0));
    // Past the limit the cards carry the same reasons as for a cue with no fitting tempo, so the
    // text does not tell the two situations apart.
    EXPECT_EQ (describeCards (pastLimit), (std::vector<std::string> { noOneTempo, noCleanTail, noTransition }));
    EXPECT_EQ (pastLimit.contextLine, "Tempo Tolerance 3 BPM  |  Source 120.000 BPM  |  4/4");
}

// One Tempo must pick exactly what walking every whole bar, and then every sixteenth of the grid,
// in rising order and keeping the first strictly closer tempo inside the window, would pick.
TEST (CueOptimiserTest, OneTempoMatchesTheFullWalk)
{
    // A result without a solution keeps 0 bars, so two such picks compare as equal. The bar count
    // is enough for the comparison, because with length and meter given it determines the exported
    // tempo.
    struct Pick
    {
        bool found = false;
        int bars = 0;

        bool operator== (const Pick& other) const { return found == other.found && bars == other.bars; }
    };

    // The reference search, kept simple on purpose: it visits the candidates one by one and has no
    // step limit. It must follow the same rules as the engine, so a change to the window, the
    // order or the tie rule there needs the same change here.
    const auto walk = [] (double seconds, double tempo, double tolerance, int numerator, int denominator)
    {
        const auto source = std::max (0.0, tempo);
        // The lower edge never reaches zero. For a source of 0 and a tolerance of 3 the window is
        // 0.001 to 3 BPM.
        const auto low = std::max (0.001, source - tolerance);
        const auto high = source + tolerance;
        const auto barLength = numerator * (4.0 / denominator);
        const auto beats = seconds * source / 60.0;
        const auto inside = [&] (double t) { return low <= t && t <= high; };

        Pick pick;
        auto bestDistance = std::numeric_limits<double>::max();
        // Two bars past the rounded-up count reach beyond the source tempo, so the nearest
        // candidate above it is visited as well as the one below. For a very short cue at least
        // one bar is tried.
        const auto lastBars = std::max (1, (int) std::ceil (beats / barLength) + 2);
        for (int b = 1; b <= lastBars; ++b)
        {
            const auto t = seconds > 0.0 ? b * barLength * 60.0 / seconds : 0.0;
            // Both edges of the window count as inside. The strict comparison keeps the earlier of
            // two equally close tempi, and since the tempo rises with the bar count, that is the
            // slower one.
            if (inside (t) && std::abs (t - source) < bestDistance)
            {
                bestDistance = std::abs (t - source);
                pick = { true, b };
            }
        }

        // A whole-bar tempo inside the window ends the search, even if the sixteenth grid holds a
        // closer one.
        if (pick.found)
            return pick;

        // Four steps per quarter note, plus 8 more to get past the source tempo.
        const auto lastStep = std::max (1, (int) std::ceil (4.0 * beats) + 8);
        for (int k = 1; k <= lastStep; ++k)
        {
            const auto g = k * 0.25;
            const auto t = seconds > 0.0 ? 60.0 * g / seconds : 0.0;
            if (inside (t) && std::abs (t - source) < bestDistance)
            {
                bestDistance = std::abs (t - source);
                // The small addend keeps a length that sits on a barline from dropping to the bar
                // before through rounding error. A step shorter than one bar still counts as one:
                // 0.25 quarter notes in 4/4 gives 1, not 0.
                pick = { true, std::max (1, (int) std::floor ((g + 0.000001) / barLength)) };
            }
        }
        return pick;
    };

    // The fixed seed repeats the same cases on each run with a given standard library. The
    // distributions are not specified bit for bit, so another library may draw different ones.
    std::mt19937 random (1214);
    std::uniform_real_distribution<double> lengths (0.1, 300.0);
    std::uniform_real_distribution<double> tempi (20.0, 300.0);
    // Stays within the engine's upper limit of 15. Larger values would be cut there but not in
    // walk, and the two would then disagree.
    std::uniform_real_distribution<double> tolerances (0.0, 15.0);
    std::uniform_int_distribution<int> numerators (1, 13);
    std::uniform_int_distribution<int> denominatorPowers (0, 5);
    std::uniform_int_distribution<int> shapes (0, 5);

    const CalculationEngine engine;

    for (int i = 0; i < 3000; ++i)
    {
        // Rounding gives values of the kind a user could enter, and the lower bound of 0.1 keeps
        // the divisions by seconds below valid.
        const auto seconds = std::round (lengths (random) * 100.0) / 100.0;
        const auto numerator = numerators (random);
        // Powers 0 to 5 give the denominators 1, 2, 4, 8, 16 and 32.
        const auto denominator = 1 << denominatorPowers (random);
        const auto barLength = numerator * (4.0 / denominator);
        auto tempo = std::round (tempi (random) * 1000.0) / 1000.0;
        auto tolerance = std::round (tolerances (random) * 4.0) / 4.0;

        // Put a whole-bar or grid tempo exactly on the source or on an edge of the window.
        const auto bars = std::max (1.0, std::round (seconds * tempo / 60.0 / barLength));
        // The tempo at which the nearest whole number of bars, at least one, fills the cue
        // exactly.
        const auto barTempo = bars * barLength * 60.0 / seconds;
        // seconds * tempo / 15 counts sixteenths, since a quarter note holds four: 10 s at 120 BPM
        // gives 80. Rounding picks the nearest grid point, which is then turned back into a tempo.
        const auto gridTempo = 60.0 * (std::round (seconds * tempo / 15.0) * 0.25) / seconds;

        // The shapes aim at places where one rounding error changes the answer. Shape 1 leaves a
        // window with no width around a whole-bar tempo, 2 puts that tempo on the lower edge, 3
        // puts a grid tempo on the upper edge, and 4 tests a source of zero. Shapes 0 and 5 keep
        // the random values.
        switch (shapes (random))
        {
            case 1: tempo = barTempo; tolerance = 0.0; break;
            case 2: tempo = barTempo + tolerance; break;
            case 3: tempo = gridTempo - tolerance; break;
            case 4: tempo = 0.0; break;
            default: break;
        }

        // Both sides must get the same unrounded doubles, because a tempo on the edge of the
        // window is decided by its last bits.
        const auto result = engine.calculate (optimiserSegment (seconds, tempo, tolerance, numerator, denominator));
        const auto* strategy = findStrategy (result, "One Tempo for Entire Cue");

        Pick actual;
        // No strategy means nothing was found, which leaves the pick at its default. One Tempo has
        // a single region, so the first one holds the full bar count.
        if (strategy != nullptr)
            actual = { true, strategy->regions.front().bars };

        // The inputs are printed on a mismatch, because the index of the random case alone would
        // not let anyone rebuild it.
        EXPECT_TRUE (actual == walk (seconds, tempo, tolerance, numerator, denominator))
            << seconds << " s at " << tempo << " +/- " << tolerance << " in " << numerator << "/" << denominator;
    }
}

} // namespace quorvel
