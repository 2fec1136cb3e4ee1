/*
 * Compares the text built from a cue, character for character, with strings put together by the
 * helpers here. A test makes a cue, in most cases through structuredCue, may store a serialised
 * calculator session in it, and expects cueHeader, structureHeader and then a run of section() and
 * details() pieces. When the session holds segments, they share out the cue's regions in order.
 * Otherwise the region names decide how sections are numbered and grouped.
 */
#include "calculator/CalculatorSessionSnapshot.h"
#include "calculator/CueClipboardText.h"
#include "calculator/StructuredCueFixture.h"
#include "core/MusicalDurationFormatter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace quorvel
{
namespace
{
    using testing::region;
    using testing::structuredCue;

    // Sets 30.0 seconds as a placeholder length and leaves both timecodes alone, so a caller that
    // checks the text has to fill in all three itself.
    Cue makeCue (const std::string& id, const std::string& number, const std::string& name, int reel)
    {
        Cue cue;
        cue.id = CueId::fromString (id);
        cue.cueNumber = number;
        cue.cueName = name;
        cue.reelNumber = reel;
        cue.durationSeconds = 30.0;
        return cue;
    }


    // The expected texts are written out here from the format, independently of the builders.
    std::string details (const MusicalSegment& r, double fps = 24.0)
    {
        char numbers[200];
        std::snprintf (numbers, sizeof (numbers), "Duration: %.3f s\n", r.durationSeconds);
        std::string text = "Timecode In: " + r.timecodeIn + "\nTimecode Out: " + r.timecodeOut + "\n" + numbers;
        // The length line is produced by the real formatter, with the same frame rate the builder
        // is given. A change in how musical lengths are worded therefore moves both sides
        // together, while the labels, the rules and the other numbers are pinned here.
        text += "\nMusical\n--------\nLength: "
                + formatMusicalDuration (r.durationSeconds, r.bpm, r.meterNumerator, r.meterDenominator, fps).text.toStdString()
                + "\n";
        std::snprintf (numbers, sizeof (numbers), "Tempo: %.3f BPM\nMeter: %d/%d\n", r.bpm, r.meterNumerator, r.meterDenominator);
        text += numbers;
        std::snprintf (numbers, sizeof (numbers), "\nTechnical\n---------\nTotal Quarter Notes: %.2f\n", r.totalBeats);
        return text + numbers;
    }

    // Both headers repeat the timecodes and the duration of the cue that structuredCue supplies:
    // 30.5 seconds prints as "30.500 s" and the number 1M1 gets a "C" in front. If the fixture's
    // cue changes, these two strings have to change with it.
    const std::string cueHeader = "Cue: R2 C1M1 - Opening\nTimecode In: 01:00:10:00\nTimecode Out: 01:00:40:12\nDuration: 30.500 s\n";
    const std::string structureHeader = "\nMusical Structure:\nTimecode In: 01:00:10:00\nTimecode Out: 01:00:40:12\nDuration: 30.500 s\n";

    std::string copiedStructure (const Cue& cue, double fps = 24.0)
    {
        return cueMusicalStructureText (cue, fps).toStdString();
    }

    // Carries no chosen strategy or option, which is what the text reports as "Raw Calculator".
    SegmentData rawSegment()
    {
        SegmentData segment;
        segment.name = "Segment 1";
        return segment;
    }

    // The region count is what matters to the builder: it says how many of the cue's regions this
    // segment claims. The tempo and meter pushed below do not show up in the expected text, which
    // takes its figures from the cue's own regions. An empty recommendation makes the strategy
    // name appear in its place.
    SegmentData optimisedSegment (int regions, const juce::String& recommendation = "Clean Tail")
    {
        SegmentData segment;
        segment.id = 2;
        segment.name = "Segment 2";
        CalculationResult::OptimisedExportStrategy strategy;
        strategy.strategyName = "Clean Tail Bar";
        strategy.recommendationName = recommendation;

        for (int i = 0; i < regions; ++i)
            strategy.regions.push_back ({ i, "Part", 4, 120.0, 4, 4, 8.0 });

        segment.selectedCueOptimiserStrategy = strategy;
        return segment;
    }

    // Opens with a line break because the text before it ends with just one, which leaves a blank
    // line above the title. section (2, true) gives "--- Segment 2 - Optimised Parts ---".
    std::string section (int number, bool parts) { return "\n--- Segment " + std::to_string (number) + (parts ? " - Optimised Parts ---\n\n" : " ---\n\n"); }
} // namespace

TEST (CueClipboardText, TimecodesAndTheHeaderOfACueWithoutStructure)
{
    struct Case
    {
        const char* name;
        int reel;
        const char* number;
        double seconds;
        const char* timecodes;
        const char* structure;
    };

    // Reels 0 and -3 both print as R1, a blank number prints as a dash, and " 2 " loses its spaces
    // to give C2. The timecodes stay the same while the duration goes from 30.5 to 0, so the
    // duration comes from its own field and is not worked out from them. An empty name leaves the
    // separator and its trailing space in place.
    const Case cases[] = {
        { "Opening", 2, "1M1", 30.5, "Timecode In: 01:00:10:00\nTimecode Out: 01:00:40:12\nDuration: 30.500 s",
          "Cue: R2 C1M1 - Opening\nTimecode In: 01:00:10:00\nTimecode Out: 01:00:40:12\nDuration: 30.500 s\n\nNo musical structure." },
        { "Nameless", 0, "   ", 0.0, "Timecode In: 01:00:10:00\nTimecode Out: 01:00:40:12\nDuration: 0.000 s",
          "Cue: R1 C- - Nameless\nTimecode In: 01:00:10:00\nTimecode Out: 01:00:40:12\nDuration: 0.000 s\n\nNo musical structure." },
        { "", -3, " 2 ", 1.25, "Timecode In: 01:00:10:00\nTimecode Out: 01:00:40:12\nDuration: 1.250 s",
          "Cue: R1 C2 - \nTimecode In: 01:00:10:00\nTimecode Out: 01:00:40:12\nDuration: 1.250 s\n\nNo musical structure." },
    };

    for (const auto& c : cases)
    {
        auto cue = makeCue ("a", c.number, c.name, c.reel);
        cue.timecodeIn = "01:00:10:00";
        cue.timecodeOut = "01:00:40:12";
        cue.durationSeconds = c.seconds;
        EXPECT_EQ (cueTimecodesText (cue), c.timecodes) << c.name;
        EXPECT_EQ (cueMusicalStructureText (cue, 24.0), c.structure) << c.name;
    }
}

// Session segments take regions from the front: one without a strategy takes one, one with a
// strategy takes as many as the strategy has, provided that many are left.
TEST (CueClipboardText, SessionSegmentsGroupTheRegions)
{
    const std::vector<MusicalSegment> three { region ("Segment 1"), region ("Part A", 96.5, 3, 4, 5.25), region ("Tail", 140.0, 7, 8, 2.0) };

    struct Case
    {
        const char* name;
        std::vector<SegmentData> session;
        std::vector<MusicalSegment> regions;
        std::string expectedBody;
    };

    auto perfectFit = rawSegment();
    // The option has to exist before its name can be set through the arrow on the next line; on an
    // empty optional that access is undefined.
    perfectFit.selectedPerfectFitOption = SelectedPerfectFitOption {};
    perfectFit.selectedPerfectFitOption->optionName = "8 Bars";

    // In the first case segment 1 takes region 0 and segment 2 takes regions 1 and 2 as Part A and
    // Part B. In the second just one region is left for a strategy of two, so the title drops
    // "Optimised Parts" and no part heading is printed.
    const std::vector<Case> cases {
        { "raw segment, then a strategy of two regions over regions two and three",
          { rawSegment(), optimisedSegment (2) }, three,
          section (1, false) + "Selected Interpretation:\nRaw Calculator\n\n" + details (three[0]) + section (2, true)
              + "Selected Interpretation:\nCue Optimiser - Clean Tail\n\nPart A\n------\n" + details (three[1])
              + "\nPart B\n------\n" + details (three[2]) },
        { "fewer regions than the strategy: one plain part that still names the strategy",
          { rawSegment(), optimisedSegment (2, "") }, { three[0], three[1] },
          section (1, false) + "Selected Interpretation:\nRaw Calculator\n\n" + details (three[0]) + section (2, false)
              + "Selected Interpretation:\nCue Optimiser - Clean Tail Bar\n\n" + details (three[1]) },
        { "a Perfect Fit choice; regions left after the last segment are not listed",
          { perfectFit }, three, section (1, false) + "Selected Interpretation:\nPerfect Fit - 8 Bars\n\n" + details (three[0]) },
    };

    for (const auto& c : cases)
    {
        auto cue = structuredCue (c.regions);
        cue.calculatorSession = serializeCalculatorSession (c.session).toStdString();
        EXPECT_EQ (copiedStructure (cue), cueHeader + structureHeader + c.expectedBody) << c.name;
    }

    // Not a session document, or one without segments: the segment names decide.
    for (const auto& session : { std::string ("{\"format\":\"something else\"}"), serializeCalculatorSession ({}).toStdString() })
    {
        // "Entire Cue" holds no number, and a lone region of that kind becomes plain section 1
        // with no interpretation line.
        auto cue = structuredCue ({ region ("Entire Cue") });
        cue.calculatorSession = session;
        EXPECT_EQ (copiedStructure (cue), cueHeader + structureHeader + section (1, false) + details (region ("Entire Cue")));
    }
}

// Without a session the interpretation stands on the same line as its label, and its wording is
// derived from the names in the run: a "Tail" gives Clean Tail Bar, names that say nothing give
// Cue Optimiser.
TEST (CueClipboardText, SegmentNamesNumberTheSectionsWhenThereIsNoSession)
{
    const auto main = region ("Main"), tail = region ("Tail", 90.0);
    std::vector<MusicalSegment> many;
    std::string manyParts;

    for (int i = 0; i < 27; ++i)
        many.push_back (region ("Engineered Tempo " + std::to_string (i)));

    struct Case
    {
        const char* name;
        std::vector<MusicalSegment> regions;
        std::string expectedBody;
    };

    // A numbered name sets the counter, so after Segment 4 the unnumbered run becomes section 5,
    // and a later Segment 2 still prints as 2. " segment 3 - End " shows that outer spaces, letter
    // case and trailing words do not stop the number from being read.
    const std::vector<Case> cases {
        { "numbered, an unnumbered run, numbered", { region ("Segment 1"), main, tail, region (" segment 3 - End ") },
          section (1, false) + details (region ("Segment 1")) + section (2, true)
              + "Selected Interpretation: Cue Optimiser - Clean Tail Bar\n\nPart A\n------\n" + details (main)
              + "\nPart B\n------\n" + details (tail) + section (3, false) + details (region (" segment 3 - End ")) },
        { "numbers taken as stored", { region ("Segment 2"), region ("Segment 5") },
          section (2, false) + details (region ("Segment 2")) + section (5, false) + details (region ("Segment 5")) },
        { "a run before a smaller number takes the next expected one; Segment 0 and Segment A are unnumbered",
          { region ("Segment 4"), region ("Segment 0"), region ("Segment A"), region ("Segment 2") },
          section (4, false) + details (region ("Segment 4")) + section (5, true)
              + "Selected Interpretation: Cue Optimiser - Cue Optimiser\n\nPart A\n------\n" + details (region ("Segment 0"))
              + "\nPart B\n------\n" + details (region ("Segment A")) + section (2, false) + details (region ("Segment 2")) },
        { "a digit run beyond an int stops at its maximum", { region ("Segment 99999999999") },
          section (2147483647, false) + details (region ("Segment 99999999999")) },
    };

    for (const auto& c : cases)
        EXPECT_EQ (copiedStructure (structuredCue (c.regions)), cueHeader + structureHeader + c.expectedBody) << c.name;

    // 27 parts: A to Z, then 27; original and engineered tempi name a transition point.
    many.front() = region ("Original Tempo");
    manyParts.clear();

    // Index 25 gives Part Z and index 26 gives Part 27, the position counted from one. The blank
    // line goes between parts, so the first has none before it.
    for (int i = 0; i < 27; ++i)
        manyParts += (i > 0 ? "\n" : "") + std::string (i < 26 ? "Part " + std::string (1, static_cast<char> ('A' + i)) : "Part 27")
                     + "\n------\n" + details (many[static_cast<std::size_t> (i)]);

    EXPECT_EQ (copiedStructure (structuredCue (many)),
               cueHeader + structureHeader + section (1, true)
                   + "Selected Interpretation: Cue Optimiser - Transition Point\n\n" + manyParts);

    // The length line reads the given frame rate.
    const auto odd = region ("Segment 1", 120.0, 4, 4, 2.018);
    // Guards the check below: if both frame rates printed the same length, that check would pass
    // even with the rate ignored.
    ASSERT_NE (details (odd, 30.0), details (odd, 24.0));
    EXPECT_EQ (copiedStructure (structuredCue ({ odd }), 30.0),
               cueHeader + structureHeader + section (1, false) + details (odd, 30.0));
}

} // namespace quorvel
