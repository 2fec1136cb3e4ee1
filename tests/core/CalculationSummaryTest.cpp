/*
 * Checks the text that buildClipboardSummary makes from a list of segments. Each segment becomes a
 * block with its name, its result headline and its detail lines; blocks of the two recommendation
 * modes also carry a context line, the choices stored in the segment and the cards. A plain block
 * ends without a line end and a recommendation block ends with one, so the space between blocks
 * depends on the kind of the first. Some expectations are full literal texts, others are put
 * together from a fresh calculate call on the same segment.
 */
#include "core/CalculationEngine.h"

#include <gtest/gtest.h>

namespace quorvel
{
namespace
{
    // Turns musical mode off so the headline stays a quarter-note count. The mode is left at its
    // default, which is bars and beats.
    SegmentData plainSegment (const char* name)
    {
        SegmentData s;
        s.name = name;
        s.isMusicalMode = false;
        return s;
    }

    // Leaves recommendationName empty, so the summary falls back to strategyName, and leaves the
    // meter at its default, which prints as 4/4.
    CalculationResult::OptimisedExportStrategy storedStrategy (int bars, double bpm, const char* label)
    {
        CalculationResult::OptimisedExportStrategy strategy;
        strategy.strategyName = "One Tempo for Entire Cue";
        strategy.label = label;
        strategy.bars = bars;
        strategy.bpm = bpm;
        return strategy;
    }

    // The block's lines before its cards: header, result, context line and the stored choices.
    juce::String recommendationHead (const SegmentData& s)
    {
        const auto summary = CalculationEngine().buildClipboardSummary ({ s });
        // Calculated again only to learn the title of the first card. The search text includes the
        // colon and line end because a stored strategy can print the same name, One Tempo for
        // Entire Cue, above the cards but without a colon; cutting at the bare name would lose
        // those lines.
        const auto result = CalculationEngine().calculate (s);

        if (result.sections.empty())
            return summary;

        return summary.upToFirstOccurrenceOf (result.sections.front().title + ":\n", false, false);
    }
} // namespace

TEST (CalculationSummary, EmptyListGivesEmptyText)
{
    EXPECT_TRUE (CalculationEngine().buildClipboardSummary ({}).isEmpty());
}

TEST (CalculationSummary, PlainBlockHasNoTrailingLineEnd)
{
    EXPECT_EQ (CalculationEngine().buildClipboardSummary ({ plainSegment ("Segment 1") }),
               "--- Segment 1 ---\n"
               "Result: 20.00 Quarter Notes\n"
               "Total Quarter Notes: 20.00\n"
               "Duration: 10.000 s\n"
               "Time Signature: 4/4");
}

TEST (CalculationSummary, PlainBlocksAreSeparatedByOneEmptyLine)
{
    auto second = plainSegment ("Bridge");
    second.mode = CalcMode::tempo;

    // Neither block brings a line end of its own, so the two line ends placed between them leave
    // one empty line.
    EXPECT_EQ (CalculationEngine().buildClipboardSummary ({ plainSegment ("Intro"), second }),
               "--- Intro ---\nResult: 20.00 Quarter Notes\nTotal Quarter Notes: 20.00\nDuration: 10.000 s\n"
               "Time Signature: 4/4\n\n"
               "--- Bridge ---\nResult: 192.000 BPM\nExact BPM: 192.0000\nRounded: 192 BPM\nTotal Quarter Notes: 32.00");
}

TEST (CalculationSummary, PlainBlockIgnoresStoredChoices)
{
    auto s = plainSegment ("Segment 1");
    // Both choices are set on a segment in the default plain mode, and neither may show up in its
    // text.
    s.selectedPerfectFitOption = SelectedPerfectFitOption {};
    s.selectedCueOptimiserStrategy = storedStrategy (5, 120.0, "5 Bars");

    EXPECT_FALSE (CalculationEngine().buildClipboardSummary ({ s }).contains ("Selected"));
}

TEST (CalculationSummary, StoredChoicesInARecommendationBlock)
{
    SelectedPerfectFitOption option;
    option.bars = 5;
    option.bpm = 120.0;

    struct Case
    {
        const char* what;
        std::optional<SelectedPerfectFitOption> option;
        std::optional<CalculationResult::OptimisedExportStrategy> strategy;
        const char* choiceLines;
    };

    // Copied before the change so that the table can use both the 5-bar and the 1-bar option; one
    // bar must print as "1 Bar", without the plural.
    auto oneBar = option;
    oneBar.bars = 1;
    auto namedStrategy = storedStrategy (5, 120.0, "5 Bars");
    namedStrategy.recommendationName = "Shown Name";

    // The tempo line of a strategy needs both bars and tempo: with 0 bars or 0 BPM it is left out.
    // An empty label drops the dash after the name. When both choices are stored, the Perfect Fit
    // one comes first.
    const Case cases[] = {
        { "none", std::nullopt, std::nullopt, "" },
        { "option", option, std::nullopt, "Selected Perfect Fit:\n5 Bars @ 120.000 BPM, 4/4\n" },
        { "one-bar option", oneBar, std::nullopt, "Selected Perfect Fit:\n1 Bar @ 120.000 BPM, 4/4\n" },
        { "strategy", std::nullopt, storedStrategy (5, 120.0, "5 Bars"),
          "Selected Cue Optimiser:\nOne Tempo for Entire Cue \xe2\x80\x94 5 Bars\n5 Bars @ 120.000 BPM, 4/4\n" },
        { "recommendation name wins", std::nullopt, namedStrategy,
          "Selected Cue Optimiser:\nShown Name \xe2\x80\x94 5 Bars\n5 Bars @ 120.000 BPM, 4/4\n" },
        { "strategy without bars", std::nullopt, storedStrategy (0, 120.0, "5 Bars"),
          "Selected Cue Optimiser:\nOne Tempo for Entire Cue \xe2\x80\x94 5 Bars\n" },
        { "strategy without tempo or label", std::nullopt, storedStrategy (5, 0.0, ""),
          "Selected Cue Optimiser:\nOne Tempo for Entire Cue\n" },
        { "both, option first", option, storedStrategy (1, 96.5, ""),
          "Selected Perfect Fit:\n5 Bars @ 120.000 BPM, 4/4\n"
          "Selected Cue Optimiser:\nOne Tempo for Entire Cue\n1 Bar @ 96.500 BPM, 4/4\n" },
    };

    // Both modes print both kinds of choice, so an option stored for one mode still appears while
    // the segment is set to the other.
    for (const auto mode : { CalcMode::perfectFit, CalcMode::cueOptimiser })
    {
        for (const auto& c : cases)
        {
            SegmentData s;
            s.name = "Cue";
            s.mode = mode;
            s.selectedPerfectFitOption = c.option;
            s.selectedCueOptimiserStrategy = c.strategy;

            const auto result = CalculationEngine().calculate (s);
            // The choice text contains UTF-8 bytes, so it has to go through fromUTF8; the plain
            // char constructor of juce::String is meant for ASCII. With no choice stored, the head
            // ends right after the context line.
            EXPECT_EQ (recommendationHead (s),
                       "--- Cue ---\nResult: " + result.headline + "\n" + result.contextLine + "\n"
                           + juce::String::fromUTF8 (c.choiceLines))
                << c.what;
        }
    }
}

TEST (CalculationSummary, RecommendationBlockEndsWithALineEnd)
{
    SegmentData first;
    first.name = "A";
    first.mode = CalcMode::perfectFit;

    const auto summary = CalculationEngine().buildClipboardSummary ({ first, plainSegment ("B") });
    const auto firstBlock = CalculationEngine().buildClipboardSummary ({ first });

    EXPECT_TRUE (firstBlock.endsWith ("\n"));
    // The separator is the same "\n\n" that stands between plain blocks. Added to the line end
    // that closes the first block it makes three in a row.
    EXPECT_EQ (summary, firstBlock + "\n\n" + CalculationEngine().buildClipboardSummary ({ plainSegment ("B") }));
}

} // namespace quorvel

namespace quorvel
{

TEST (CalculationSummary, PerfectFitBlockWithStoredOption)
{
    SegmentData s;
    s.mode = CalcMode::perfectFit;

    // optionName, durationSeconds and the flags are filled in too, but the text uses only bars,
    // tempo and meter for the stored option.
    SelectedPerfectFitOption stored;
    stored.optionName = "Nearest Complete Fit";
    stored.bars = 5;
    stored.bpm = 120.0;
    stored.durationSeconds = 10.0;
    stored.sourceBpm = 120.0;
    stored.isExportReady = true;
    stored.completeWholeBars = true;
    s.selectedPerfectFitOption = stored;

    // 10 s at 120 BPM is 20 quarter notes, so 5 bars fit exactly and no ending bar is needed. One
    // bar fewer needs 16 * 60 / 10 = 96 BPM and one more needs 24 * 60 / 10 = 144 BPM, each 24 BPM
    // away. The name was not set, so the default "Segment 1" heads the block.
    EXPECT_EQ (CalculationEngine().buildClipboardSummary ({ s }),
               "--- Segment 1 ---\n"
               "Result: Perfect Fit\n"
               "Target 10.000 s  |  Current Tempo 120.000 BPM  |  4/4\n"
               "Selected Perfect Fit:\n"
               "5 Bars @ 120.000 BPM, 4/4\n"
               "Keep Tempo:\n"
               "5 full bars at the current tempo\n"
               "No ending bar adjustment needed\n"
               "Reference Only\n"
               "Slower Complete Fit:\n"
               "4 Bars\n"
               "96.000 BPM, 4/4\n"
               "Tempo distance: 24.000 BPM\n"
               "Complete whole-bar solution\n"
               "Nearest Complete Fit:\n"
               "5 Bars\n"
               "120.000 BPM, 4/4\n"
               "Tempo distance: 0.000 BPM\n"
               "Complete whole-bar solution\n"
               "Faster Complete Fit:\n"
               "6 Bars\n"
               "144.000 BPM, 4/4\n"
               "Tempo distance: 24.000 BPM\n"
               "Complete whole-bar solution\n");
}

TEST (CalculationSummary, UnavailableCueOptimiserCardsAreWrittenLikeAnyOther)
{
    SegmentData s;
    s.name = "Zero";
    s.mode = CalcMode::cueOptimiser;
    s.effectiveDurationSeconds = 0.0;

    // Builds the four lines of an unavailable card: title, value, reason and advice. The rating
    // that the card also carries is not written to the text.
    const auto unavailable = [] (const char* title, const char* reason)
    {
        return juce::String (title) + ":\nUnavailable with current Tempo Tolerance\n" + reason
             + "\nIncrease tolerance or choose another recommendation.\n";
    };

    // A length of zero still gives the full block: the context line shows the default tolerance
    // and tempo, and the three cards follow in their usual order.
    EXPECT_EQ (CalculationEngine().buildClipboardSummary ({ s }),
               "--- Zero ---\n"
               "Result: Cue Optimiser\n"
               "Tempo Tolerance 3 BPM  |  Source 120.000 BPM  |  4/4\n"
                   + unavailable ("One Tempo for Entire Cue", "No single-tempo clean ending found within tolerance.")
                   + unavailable ("Clean Tail Bar", "No musically valid tail bar found within tolerance.")
                   + unavailable ("Transition Point", "Selected split falls outside Tempo Tolerance."));
}

// After a recommendation block, which ends with its own line end, two empty lines separate blocks.
TEST (CalculationSummary, TwoEmptyLinesAfterARecommendationBlock)
{
    SegmentData first;
    first.name = "A";
    first.mode = CalcMode::cueOptimiser;

    const auto summary = CalculationEngine().buildClipboardSummary ({ first, plainSegment ("B") });
    // Uses literal text where RecommendationBlockEndsWithALineEnd compares the engine with itself.
    // The first line is the end of the Transition Point card, the last card of the block for the
    // default 10 s at 120 BPM.
    EXPECT_TRUE (summary.contains ("Tempo Adjustment: +0.000 BPM\n\n\n--- B ---\nResult: 20.00 Quarter Notes\n"));
}

} // namespace quorvel
