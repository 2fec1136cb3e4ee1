/*
 * Checks the Perfect Fit mode of CalculationEngine, which offers tempi at which a cue lasts a
 * whole number of bars. A segment goes in, and the result holds a Keep Tempo card followed by one
 * card per option, in the same order as the list of options. There are at most three, a slower, a
 * nearest and a faster one, and a bar count that fills two of these roles appears once. The tests
 * cover the cards, the marking of a stored choice, the limits of the search and near ties, and end
 * with a comparison against a plain full listing.
 */
#include "core/CalculationEngine.h"
#include "core/MusicalDurationFormatter.h"
#include "core/RecommendationSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace quorvel
{
namespace
{
    // Sets just what these tests share and leaves the other fields at their defaults. A test that
    // needs musical mode or a stored option sets it on the returned segment.
    SegmentData perfectFitSegment (double seconds, double tempo, int numerator = 4, int denominator = 4)
    {
        SegmentData segment;
        segment.mode = CalcMode::perfectFit;
        segment.effectiveDurationSeconds = seconds;
        segment.tempo = tempo;
        segment.timeSignature = { numerator, denominator };
        return segment;
    }

    // A card as "title|value|line 1|line 2|...", so a whole card compares in one line.
    std::string describe (const CalculationResult::Section& section)
    {
        // Covers title, value and lines only. Description, rating, option index and the selection
        // flags are left out, so tests that care about those check them directly.
        auto text = section.title + "|" + section.value;
        for (const auto& line : section.lines)
            text += "|" + line;
        return text.toStdString();
    }

    std::vector<std::string> describeOptionCards (const CalculationResult& result)
    {
        std::vector<std::string> cards;
        // Starts at 1 because the first section is the Keep Tempo card, which belongs to no
        // option.
        for (size_t i = 1; i < result.sections.size(); ++i)
            cards.push_back (describe (result.sections[i]));
        return cards;
    }

    // Keeps the order of the options, so comparing the list also checks that slower comes before
    // nearest and nearest before faster.
    std::vector<int> offeredBars (const CalculationResult& result)
    {
        std::vector<int> bars;
        for (const auto& option : result.perfectFitOptions)
            bars.push_back (option.bars);
        return bars;
    }

    // Takes the expected wording from the formatter itself, so a change of wording there doesn't
    // break the tests here. The lengths passed in come out as whole quarter notes, so no frame
    // count depends on the rate of 24.
    juce::String musicalText (double seconds, double tempo, int numerator, int denominator)
    {
        return formatMusicalDuration (seconds, tempo, TimeSignature { numerator, denominator }, findFrameRate ("24")).text;
    }
} // namespace

TEST (PerfectFitTest, OptionCardsFollowTheDistanceOrder)
{
    struct Case
    {
        double seconds;
        double tempo;
        int numerator;
        int denominator;
        std::vector<std::string> cards;
    };

    // The tempo for a number of bars is bars x quarter notes per bar x 60 / seconds. In 10 s of
    // 4/4 each bar adds 24 BPM, so 4, 5 and 6 bars need 96, 120 and 144. In 6/8 a bar has 3
    // quarter notes and adds 18 BPM. A cue of 0 s has no such tempo and gets no option cards.
    const Case cases[] = {
        { 10.0, 120.0, 4, 4,
          { "Slower Complete Fit|4 Bars|96.000 BPM, 4/4|Tempo distance: 24.000 BPM|Complete whole-bar solution",
            "Nearest Complete Fit|5 Bars|120.000 BPM, 4/4|Tempo distance: 0.000 BPM|Complete whole-bar solution",
            "Faster Complete Fit|6 Bars|144.000 BPM, 4/4|Tempo distance: 24.000 BPM|Complete whole-bar solution" } },
        // The nearest fit is also the slower one, so there is no Nearest card.
        { 10.5, 120.0, 4, 4,
          { "Slower Complete Fit|5 Bars|114.286 BPM, 4/4|Tempo distance: 5.714 BPM|Complete whole-bar solution",
            "Faster Complete Fit|6 Bars|137.143 BPM, 4/4|Tempo distance: 17.143 BPM|Complete whole-bar solution" } },
        // The nearest fit is also the faster one, so there is no Faster card.
        { 9.8, 120.0, 4, 4,
          { "Slower Complete Fit|4 Bars|97.959 BPM, 4/4|Tempo distance: 22.041 BPM|Complete whole-bar solution",
            "Nearest Complete Fit|5 Bars|122.449 BPM, 4/4|Tempo distance: 2.449 BPM|Complete whole-bar solution" } },
        // 5 and 6 bars are equally far away: the fewer bars count as nearest.
        { 10.0, 132.0, 4, 4,
          { "Slower Complete Fit|5 Bars|120.000 BPM, 4/4|Tempo distance: 12.000 BPM|Complete whole-bar solution",
            "Faster Complete Fit|6 Bars|144.000 BPM, 4/4|Tempo distance: 12.000 BPM|Complete whole-bar solution" } },
        // Distances within 0.000001 of each other tie too, even when the larger count is closer.
        { 10.0, 132.0000004, 4, 4,
          { "Slower Complete Fit|5 Bars|120.000 BPM, 4/4|Tempo distance: 12.000 BPM|Complete whole-bar solution",
            "Faster Complete Fit|6 Bars|144.000 BPM, 4/4|Tempo distance: 12.000 BPM|Complete whole-bar solution" } },
        { 10.0, 120.0, 6, 8,
          { "Slower Complete Fit|6 Bars|108.000 BPM, 6/8|Tempo distance: 12.000 BPM|Complete whole-bar solution",
            "Nearest Complete Fit|7 Bars|126.000 BPM, 6/8|Tempo distance: 6.000 BPM|Complete whole-bar solution" } },
        // No slower tempo exists below 0 BPM: one bar is both nearest and faster.
        { 10.0, 0.0, 4, 4,
          { "Nearest Complete Fit|1 Bar|24.000 BPM, 4/4|Tempo distance: 24.000 BPM|Complete whole-bar solution" } },
        { 0.0, 120.0, 4, 4, {} },
        { 10.0, 120.0, 0, 4,
          { "Slower Complete Fit|19 Bars|114.000 BPM, 1/4|Tempo distance: 6.000 BPM|Complete whole-bar solution",
            "Nearest Complete Fit|20 Bars|120.000 BPM, 1/4|Tempo distance: 0.000 BPM|Complete whole-bar solution",
            "Faster Complete Fit|21 Bars|126.000 BPM, 1/4|Tempo distance: 6.000 BPM|Complete whole-bar solution" } },
    };

    const CalculationEngine engine;

    for (const auto& c : cases)
    {
        const auto result = engine.calculate (perfectFitSegment (c.seconds, c.tempo, c.numerator, c.denominator));
        const auto where = std::to_string (c.seconds) + " s at " + std::to_string (c.tempo);

        EXPECT_EQ (result.headline, "Perfect Fit") << where;
        EXPECT_TRUE (result.recommendationView) << where;
        EXPECT_TRUE (result.strategies.empty()) << where;
        EXPECT_EQ (describeOptionCards (result), c.cards) << where;
        // Has to stop the test on a mismatch, because the loop below uses the section index to
        // reach into the options.
        ASSERT_EQ (result.perfectFitOptions.size() + 1, result.sections.size()) << where;

        for (size_t i = 1; i < result.sections.size(); ++i)
        {
            // The option index counts from 0 in perfectFitOptions, while the cards start at
            // section 1, so the two are always one apart.
            EXPECT_EQ (result.sections[i].optionIndex, (int) i - 1) << where;
            EXPECT_TRUE (result.sections[i].selectable) << where;
            EXPECT_FALSE (result.sections[i].selected) << where;
            EXPECT_EQ (result.perfectFitOptions[i - 1].optionName, result.sections[i].title) << where;
        }
    }
}

TEST (PerfectFitTest, KeepTempoCardReadsTheCueAtTheCurrentTempo)
{
    struct Case
    {
        double seconds;
        double tempo;
        int numerator;
        int denominator;
        juce::String context;
        juce::String value;
        juce::String firstLine;
    };

    // 10 s at 120 BPM is 20 quarter notes, exactly five 4/4 bars. 10.5 s leaves half a second
    // over, which becomes the ending bar. 1 s is shorter than one bar, so the whole cue is the
    // ending bar. A tempo of 0 gives no bars and no remainder to report.
    const Case cases[] = {
        { 10.0, 120.0, 4, 4, "Target 10.000 s  |  Current Tempo 120.000 BPM  |  4/4",
          "5 full bars at the current tempo", "No ending bar adjustment needed" },
        { 10.5, 120.0, 4, 4, "Target 10.500 s  |  Current Tempo 120.000 BPM  |  4/4",
          musicalText (10.5, 120.0, 4, 4), "Ending bar: " + musicalText (0.5, 120.0, 4, 4) },
        { 0.0, 120.0, 4, 4, "Target 0.000 s  |  Current Tempo 120.000 BPM  |  4/4",
          "0 full bars at the current tempo", "No ending bar adjustment needed" },
        { 10.0, 0.0, 4, 4, "Target 10.000 s  |  Current Tempo 0.000 BPM  |  4/4",
          "0 full bars at the current tempo", "No ending bar adjustment needed" },
        // The context shows the meter as solved, the musical texts the meter as typed.
        { 10.0, 120.0, 0, 4, "Target 10.000 s  |  Current Tempo 120.000 BPM  |  1/4",
          "20 full bars at the current tempo", "No ending bar adjustment needed" },
        { 1.0, 120.0, 4, 4, "Target 1.000 s  |  Current Tempo 120.000 BPM  |  4/4",
          musicalText (1.0, 120.0, 4, 4), "Ending bar: " + musicalText (1.0, 120.0, 4, 4) },
    };

    const CalculationEngine engine;

    for (const auto& c : cases)
    {
        // The card must read the same with musical mode off and on, so each case runs both ways
        // against one set of expectations.
        for (const auto musical : { false, true })
        {
            auto segment = perfectFitSegment (c.seconds, c.tempo, c.numerator, c.denominator);
            segment.isMusicalMode = musical;
            const auto result = engine.calculate (segment);

            EXPECT_EQ (result.contextLine, c.context);
            ASSERT_FALSE (result.sections.empty());
            const auto& card = result.sections.front();
            EXPECT_EQ (card.title, "Keep Tempo");
            EXPECT_EQ (card.value, c.value) << c.context;
            EXPECT_EQ (card.lines, juce::StringArray (c.firstLine, "Reference Only")) << c.context;
            EXPECT_EQ (card.description, "Reference-only view of the cue at the current tempo. Complete-bar options are shown separately.");
            // -1 means that the card stands for no entry of perfectFitOptions.
            EXPECT_EQ (card.optionIndex, -1);
            EXPECT_FALSE (card.selectable);
            EXPECT_FALSE (card.selected);
            EXPECT_TRUE (card.rating.isEmpty());
        }
    }
}

TEST (PerfectFitTest, OptionCarriesEverythingAnExportNeeds)
{
    // A numerator of 0 is solved as 1, so a bar is one quarter note and adds 6 BPM over 10 s. 22
    // bars hit 132 BPM exactly, with 21 and 23 as the slower and faster fits, which puts the
    // nearest one at index 1.
    const auto result = CalculationEngine().calculate (perfectFitSegment (10.0, 132.0, 0, 4));
    ASSERT_EQ (result.perfectFitOptions.size(), 3u);

    const auto& option = result.perfectFitOptions[1];
    EXPECT_EQ (option.optionName, "Nearest Complete Fit");
    EXPECT_EQ (option.bars, 22);
    EXPECT_DOUBLE_EQ (option.bpm, 132.0);
    // The option and its source fields carry the meter as solved, 1/4, not the 0/4 that went in.
    EXPECT_EQ (option.meterNumerator, 1);
    EXPECT_EQ (option.meterDenominator, 4);
    EXPECT_DOUBLE_EQ (option.durationSeconds, 10.0);
    EXPECT_DOUBLE_EQ (option.sourceBpm, 132.0);
    EXPECT_EQ (option.sourceMeterNumerator, 1);
    EXPECT_EQ (option.sourceMeterDenominator, 4);
    EXPECT_TRUE (option.isExportReady);
    EXPECT_TRUE (option.completeWholeBars);
    // Section 2 is the card of option 1, as the Keep Tempo card comes first.
    EXPECT_TRUE (result.sections[2].rating.isEmpty());
    EXPECT_TRUE (result.sections[2].description.isEmpty());
}

TEST (PerfectFitTest, ALongCueOffersTheBarsAroundItsLength)
{
    const CalculationEngine engine;
    // 600 s at 120 BPM is 1200 quarter notes, or 300 bars of 4/4, with one bar fewer and one more
    // on either side.
    EXPECT_EQ (offeredBars (engine.calculate (perfectFitSegment (600.0, 120.0))), (std::vector<int> { 299, 300, 301 }));

    // Ten hours at 300 BPM in 1/16 is far beyond any real cue and must still solve.
    const auto tenHours = engine.calculate (perfectFitSegment (36000.0, 300.0, 1, 16));
    // 36000 s at 300 BPM is 180000 quarter notes, and a 1/16 bar is a quarter of one, which gives
    // 720000 bars.
    EXPECT_EQ (offeredBars (tenHours), (std::vector<int> { 719999, 720000, 720001 }));
    EXPECT_EQ (tenHours.sections.front().value, "720000 full bars at the current tempo");
}

TEST (PerfectFitTest, StoredOptionMarksOnlyItsOwnCard)
{
    const CalculationEngine engine;
    auto segment = perfectFitSegment (10.0, 120.0);
    const auto fresh = engine.calculate (segment);
    ASSERT_EQ (fresh.perfectFitOptions.size(), 3u);

    for (size_t chosen = 0; chosen < 3; ++chosen)
    {
        // The choice travels inside the segment: the next calculation builds its options afresh
        // and marks the card that matches the stored one.
        segment.selectedPerfectFitOption = fresh.perfectFitOptions[chosen];
        const auto marked = engine.calculate (segment);

        for (size_t i = 1; i < marked.sections.size(); ++i)
            EXPECT_EQ (marked.sections[i].selected, i - 1 == chosen) << chosen;
    }

    struct Drift
    {
        // Length and tempo both have to be compared, as the option's own tempo gives too little
        // away. 301 bars in 600 s need 120.4 BPM, and at 600.002 s that moves by only about
        // 0.0004. A new segment tempo of 120.002 doesn't move it at all.
        double seconds;
        double tempo;
        bool stillMarked;
    };

    // Stored for 600 s at 120 BPM, the faster fit (301 bars) survives drifts of the length or the
    // tempo up to 0.001 (its own tempo moves far less), and no more.
    const Drift drifts[] = { { 600.0, 120.0, true }, { 600.0005, 120.0, true }, { 600.002, 120.0, false },
                             { 600.0, 120.0005, true }, { 600.0, 120.002, false } };

    segment = perfectFitSegment (600.0, 120.0);
    // The last option is the faster one, here 301 bars.
    segment.selectedPerfectFitOption = engine.calculate (segment).perfectFitOptions.back();

    for (const auto& drift : drifts)
    {
        // The copy keeps the option stored for 600 s at 120 BPM while its length and tempo are
        // replaced, so the engine sees a choice made for slightly different input.
        auto moved = segment;
        moved.effectiveDurationSeconds = drift.seconds;
        moved.tempo = drift.tempo;
        const auto result = engine.calculate (moved);
        // Looks at all sections, the Keep Tempo card included, so after too large a drift no card
        // at all may stay marked.
        const auto anyMarked = std::any_of (result.sections.begin(), result.sections.end(),
                                            [] (const auto& section) { return section.selected; });
        EXPECT_EQ (anyMarked, drift.stillMarked) << drift.seconds << " s at " << drift.tempo;
    }
}

TEST (PerfectFitTest, AbsurdInputsOfferNoOptions)
{
    using recommendation::maxSearchSteps;

    // At 240 BPM in 4/4 one bar lasts a second, and the search spans the bars plus 16.
    const auto lastSolvable = (double) maxSearchSteps - 16.0;

    struct Case
    {
        double seconds;
        double tempo;
        bool offersOptions;
    };

    // What counts is the number of bars, not the length or the tempo alone. 10 s at 1.0e9 BPM is
    // more than 41 million bars and too many, while 1.0e300 s at 0 BPM is none and still solves. A
    // negative tempo puts the bar count below zero, which also keeps the search short.
    const Case cases[] = {
        { lastSolvable, 240.0, true },
        { lastSolvable + 1.0, 240.0, false },
        { 9999999999.0, 120.0, false },
        { 10.0, 1.0e9, false },
        { 1.0e300, 120.0, false },
        { 10.0, -1.0e300, true },
        { 1.0e300, 0.0, true },
        { std::numeric_limits<double>::infinity(), 120.0, false },
        { 10.0, std::numeric_limits<double>::infinity(), false },
        { 10.0, std::numeric_limits<double>::quiet_NaN(), false },
    };

    const CalculationEngine engine;

    for (const auto& c : cases)
    {
        for (const auto musical : { false, true })
        {
            auto segment = perfectFitSegment (c.seconds, c.tempo);
            segment.isMusicalMode = musical;
            const auto result = engine.calculate (segment);

            ASSERT_FALSE (result.sections.empty());
            EXPECT_EQ (result.sections.front().title, "Keep Tempo");
            EXPECT_EQ (! result.perfectFitOptions.empty(), c.offersOptions) << c.seconds << " s at " << c.tempo;
            // Holds with and without options: where the search is refused, the Keep Tempo card is
            // the only section.
            EXPECT_EQ (result.sections.size(), result.perfectFitOptions.size() + 1);
        }
    }

    const auto limit = engine.calculate (perfectFitSegment (lastSolvable, 240.0));
    // The longest cue that solves still gets its faster neighbour, one bar above its own length,
    // because the 16 extra bars of the search leave room for it.
    EXPECT_EQ (offeredBars (limit), (std::vector<int> { 9999983, 9999984, 9999985 }));
}

// When whole-bar tempi lie closer together than the tie tolerance, near-equal distances chain
// and a plain distance sort has no defined order. Each card then takes the fewest bars among the
// candidates of its kind whose distance is within the tolerance of the smallest one.
TEST (PerfectFitTest, ChainedNearTiesPickTheFewestBars)
{
    // Whole-bar tempi 0.00000024 BPM apart around 0.00001 BPM.
    const auto result = CalculationEngine().calculate (perfectFitSegment (1.0e9, 0.00001));
    // The nearest tempo, at 42 bars, is 0.00000008 BPM away, so distances up to 0.00000108 tie
    // with it and 38 is the fewest bars among them. Slower needs more than 0.000001 below the
    // tempo: 37 bars come closest at 0.00000112, and the tie reaches down to 33. Faster starts at
    // 46, which is already the fewest.
    EXPECT_EQ (offeredBars (result), (std::vector<int> { 33, 38, 46 }));
}

// The options must be exactly those that listing every whole-bar tempo from 1 to
// max(64, bars + 16), sorting them by distance (near-equal distances by fewer bars) and picking
// the first slower, the first and the first faster one would give.
TEST (PerfectFitTest, MatchesTheFullySortedCandidateList)
{
    struct Candidate
    {
        int bars;
        double bpm;
        double distance;
    };

    // The reference solution: it lists every candidate and sorts the whole list, which is slow but
    // simple enough to check by reading. It shares no code with the engine, so an error in the
    // engine's search can't hide in both.
    const auto expectedBars = [] (double seconds, double tempo, int numerator, int denominator)
    {
        // Quarter notes per bar, with a 0 in the meter counted as 1: 6/8 gives 6 x 0.5 = 3.
        const auto barLength = std::max (1, numerator) * (4.0 / std::max (1, denominator));
        const auto barsExact = seconds * tempo / 60.0 / barLength;
        // 10.5 s at 120 BPM in 4/4 is 5.25 bars, which rounds up to 6 and gives 22 with the
        // margin, so the minimum of 64 applies.
        const auto maxBars = std::max (64, (int) std::ceil (barsExact) + 16);

        std::vector<Candidate> candidates;
        for (int b = 1; b <= maxBars; ++b)
        {
            const auto bpm = b * barLength * 60.0 / seconds;
            candidates.push_back ({ b, bpm, std::abs (bpm - tempo) });
        }

        std::sort (candidates.begin(), candidates.end(), [] (const auto& a, const auto& b)
                   {
                       // A tolerance in a sort order is only consistent if near ties don't chain.
                       // Here they can't: the closest whole-bar tempi, for 1/32 over 400 s, are
                       // 0.01875 BPM apart, so at most one slower and one faster candidate tie.
                       if (std::abs (a.distance - b.distance) > 0.000001)
                           return a.distance < b.distance;
                       return a.bars < b.bars;
                   });

        const Candidate* slower = nullptr;
        const Candidate* faster = nullptr;
        for (const auto& c : candidates)
        {
            // A tempo within 0.000001 of the wanted one is neither slower nor faster, so an exact
            // fit can only become the nearest.
            if (slower == nullptr && c.bpm < tempo - 0.000001)
                slower = &c;
            if (faster == nullptr && c.bpm > tempo + 0.000001)
                faster = &c;
        }

        // There are at least 64 candidates, so a front element exists. The pointers stay valid
        // because the list doesn't change after the sort.
        const Candidate* nearest = &candidates.front();
        std::vector<int> bars;
        // A bar count already taken is skipped, and the order decides which role keeps it. For
        // 10.5 s at 120 BPM the picks 5, 5 and 6 become 5 and 6, with the nearest merged into the
        // slower one.
        for (const auto* c : { slower, nearest, faster })
            if (c != nullptr && std::find (bars.begin(), bars.end(), c->bars) == bars.end())
                bars.push_back (c->bars);
        return bars;
    };

    // The fixed seed makes a run repeatable with the same standard library, so a failing case
    // comes up again.
    std::mt19937 random (20261214);
    std::uniform_real_distribution<double> lengths (0.2, 400.0);
    std::uniform_real_distribution<double> tempi (20.0, 300.0);
    std::uniform_int_distribution<int> numerators (1, 13);
    std::uniform_int_distribution<int> denominatorPowers (0, 5);
    std::uniform_int_distribution<int> barOffsets (-3, 3);
    std::uniform_int_distribution<int> shapes (0, 2);

    const CalculationEngine engine;

    for (int i = 0; i < 3000; ++i)
    {
        const auto seconds = std::round (lengths (random) * 1000.0) / 1000.0;
        const auto numerator = numerators (random);
        // Powers from 0 to 5 give the denominators 1, 2, 4, 8, 16 and 32.
        const auto denominator = 1 << denominatorPowers (random);
        const auto barLength = numerator * (4.0 / denominator);
        auto tempo = std::round (tempi (random) * 1000.0) / 1000.0;

        // Also land exactly on a whole-bar tempo, or halfway between two, where ties decide.
        const auto nearBars = std::max (2.0, std::round (seconds * tempo / 60.0 / barLength) + barOffsets (random));
        const auto shape = shapes (random);
        // Shape 0 keeps the random tempo, 1 takes a whole-bar tempo and 2 the midpoint between
        // two. With 5 bars of 4/4 in 10 s the midpoint is 5.5 x 4 x 60 / 10 = 132, equally far
        // from 120 and 144. The minimum of 2 bars keeps these tempi above zero even when the
        // offset is negative.
        if (shape == 1)
            tempo = nearBars * barLength * 60.0 / seconds;
        else if (shape == 2)
            tempo = (nearBars + 0.5) * barLength * 60.0 / seconds;

        const auto segment = perfectFitSegment (seconds, tempo, numerator, denominator);
        EXPECT_EQ (offeredBars (engine.calculate (segment)), expectedBars (seconds, tempo, numerator, denominator))
            << seconds << " s at " << tempo << " in " << numerator << "/" << denominator;
    }
}

} // namespace quorvel
