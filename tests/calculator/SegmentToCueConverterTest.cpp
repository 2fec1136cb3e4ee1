/*
 * Checks how SegmentToCueConverter turns one calculator segment, or a list of them, into a single
 * project cue. The cue takes its id from the first segment, its musical structure from the
 * readings or strategy regions of the segments, and a serialized session from which the segment
 * can be restored. The tests start from default segments with their effective times set, then
 * follow numbering, timecodes, fallbacks and trimming through the result. Bad input must give an
 * error and an untouched default cue, so callers check succeeded() before using the cue.
 */
#include <gtest/gtest.h>

#include <limits>

#include "calculator/AppState.h"
#include "calculator/CalculatorSessionSnapshot.h"
#include "calculator/SegmentExpectations.h"
#include "calculator/SegmentToCueConverter.h"

using namespace quorvel;

namespace
{
// Sets the effective timecodes and length, which are the ones the converter reads. The three
// values are independent, so a caller that wants a consistent segment must pass a length that
// matches the timecodes.
SegmentData timedSegment (int id, const char* start, const char* end, double seconds)
{
    auto segment = makeDefaultSegment (id);
    segment.effectiveStartTimecode = start;
    segment.effectiveEndTimecode = end;
    segment.effectiveDurationSeconds = seconds;
    return segment;
}

// Three regions of 2 bars at 120 BPM, each 8 beats or 4 seconds long, which add up to the total of
// 12. The second name is empty and the third holds only spaces, because the converter treats these
// two cases differently.
CalculationResult::OptimisedExportStrategy threeRegions()
{
    CalculationResult::OptimisedExportStrategy strategy;
    strategy.strategyName = "Transition Point";
    const char* names[] = { "Original Tempo", "", "  " };
    for (int i = 0; i < 3; ++i)
    {
        CalculationResult::OptimisedExportRegion region;
        region.regionName = names[i];
        region.bars = 2;
        region.bpm = 120.0;
        region.durationSeconds = 4.0;
        strategy.regions.push_back (region);
    }
    strategy.totalDurationSeconds = 12.0;
    return strategy;
}
} // namespace

TEST (SegmentToCueConverter, DefaultSegmentBecomesACueWithOneMusicalSegment)
{
    const auto segment = timedSegment (1, "00:00:00:00", "00:00:10:00", 10.0);
    const auto conversion = SegmentToCueConverter().convert (segment);
    ASSERT_TRUE (conversion.succeeded());

    const auto& cue = conversion.cue;
    EXPECT_EQ (cue.id.toString(), "cue-segment-1");
    EXPECT_EQ (cue.cueNumber, "");
    EXPECT_EQ (cue.cueName, "Segment 1");
    EXPECT_EQ (cue.reelNumber, 1);
    EXPECT_EQ (cue.timecodeIn, "00:00:00:00");
    EXPECT_EQ (cue.timecodeOut, "00:00:10:00");
    EXPECT_EQ (cue.durationSeconds, 10.0);
    EXPECT_EQ (cue.difficulty, CueDifficulty::standard);
    EXPECT_EQ (cue.status, CueStatus::inProgress);
    EXPECT_EQ (cue.notes, "");

    // Fatal on failure, since the next line dereferences the optional.
    ASSERT_TRUE (cue.hasMusicalStructure());
    const auto& structure = *cue.musicalStructure;
    EXPECT_EQ (structure.timecodeIn, "00:00:00:00");
    EXPECT_EQ (structure.timecodeOut, "00:00:10:00");
    EXPECT_EQ (structure.durationSeconds, 10.0);
    ASSERT_EQ (structure.segments.size(), 1u);

    const auto& musical = structure.segments[0];
    EXPECT_EQ (musical.segmentIndex, 1);
    EXPECT_EQ (musical.segmentName, "Segment 1");
    EXPECT_EQ (musical.timecodeIn, "00:00:00:00");
    EXPECT_EQ (musical.timecodeOut, "00:00:10:00");
    EXPECT_EQ (musical.bpm, 120.0);
    EXPECT_EQ (musical.meterNumerator, 4);
    EXPECT_EQ (musical.meterDenominator, 4);
    EXPECT_EQ (musical.bars, 5);
    EXPECT_EQ (musical.beats, 0.0);
    // 10 seconds at 120 BPM are 20 beats, which fill 5 bars of 4 and leave 0 in the beats field.
    EXPECT_EQ (musical.totalBeats, 20.0);
    EXPECT_EQ (musical.durationSeconds, 10.0);

    ASSERT_TRUE (cue.calculatorSession.has_value());
    EXPECT_EQ (*cue.calculatorSession, serializeCalculatorSession ({ segment }).toStdString());
    std::vector<SegmentData> restored;
    // The cue holds the session as UTF-8 bytes in a std::string, so it has to go through fromUTF8
    // before it can be parsed. The round trip shows that the text is not just equal to the
    // serializer's output but also restores the same segment.
    ASSERT_TRUE (deserializeCalculatorSession (juce::String::fromUTF8 (cue.calculatorSession->c_str()), restored));
    ASSERT_EQ (restored.size(), 1u);
    quorvel::testing::expectSameSegment (restored[0], segment);
}

TEST (SegmentToCueConverter, BarsBeatsAndTempoModeReadings)
{
    struct Case { const char* label; CalcMode mode; double seconds; int bars; double bpm; int wholeBars; double beats; double total; };
    // Beats are what remains after the whole bars: 9 seconds at 120 BPM are 18 beats, so 4 bars
    // take 16 and 2 are left. In tempo mode the typed 6 bars are 24 beats, which over 10 seconds
    // give 144 BPM and no remainder. A zero length is accepted and gives zero bars and beats.
    const Case cases[] = {
        { "nine seconds", CalcMode::barsBeats, 9.0, 8, 120.0, 4, 2.0, 18.0 },
        { "tempo mode", CalcMode::tempo, 10.0, 6, 144.0, 6, 0.0, 24.0 },
        { "zero length", CalcMode::barsBeats, 0.0, 8, 120.0, 0, 0.0, 0.0 },
    };

    for (const auto& c : cases)
    {
        auto segment = timedSegment (1, "00:00:00:00", "00:00:00:00", c.seconds);
        segment.mode = c.mode;
        segment.bars = c.bars;

        const auto conversion = SegmentToCueConverter().convert (segment);
        ASSERT_TRUE (conversion.succeeded()) << c.label;
        const auto& musical = conversion.cue.musicalStructure->segments.at (0);
        EXPECT_DOUBLE_EQ (musical.bpm, c.bpm) << c.label;
        EXPECT_EQ (musical.bars, c.wholeBars) << c.label;
        EXPECT_DOUBLE_EQ (musical.beats, c.beats) << c.label;
        EXPECT_DOUBLE_EQ (musical.totalBeats, c.total) << c.label;
        EXPECT_EQ (musical.durationSeconds, c.seconds) << c.label;
    }
}

TEST (SegmentToCueConverter, StrategyRegionsFollowEachOtherAndNumberingContinues)
{
    auto first = timedSegment (1, "00:00:00:00", "00:00:12:00", 12.0);
    first.selectedCueOptimiserStrategy = threeRegions();
    first.name = "Opening";
    auto second = timedSegment (2, "00:00:20:00", "00:00:25:00", 5.0);

    // Naming the vector type picks the list overload explicitly.
    const auto conversion = SegmentToCueConverter().convert (std::vector<SegmentData> { first, second });
    ASSERT_TRUE (conversion.succeeded());
    const auto& structure = *conversion.cue.musicalStructure;
    ASSERT_EQ (structure.segments.size(), 4u);

    // Regions are laid end to end from the start of their own segment, 4 seconds apart. The second
    // segment begins at its own timecode, so the gap from 12 to 20 seconds stays open.
    const char* expectedIn[] = { "00:00:00:00", "00:00:04:00", "00:00:08:00", "00:00:20:00" };
    const char* expectedOut[] = { "00:00:04:00", "00:00:08:00", "00:00:12:00", "00:00:25:00" };
    // An empty region name falls back to the segment name, here Opening, while a name of spaces is
    // trimmed to an empty string and gets no fallback.
    const char* expectedNames[] = { "Original Tempo", "Opening", "", "Segment 2" };
    for (std::size_t i = 0; i < 4; ++i)
    {
        // Numbering starts at 1 and runs on across segments, so the second segment's only entry is
        // number 4.
        EXPECT_EQ (structure.segments[i].segmentIndex, static_cast<int> (i) + 1);
        EXPECT_EQ (structure.segments[i].timecodeIn, expectedIn[i]) << i;
        EXPECT_EQ (structure.segments[i].timecodeOut, expectedOut[i]) << i;
        EXPECT_EQ (structure.segments[i].segmentName, expectedNames[i]) << i;
    }

    EXPECT_EQ (structure.timecodeIn, "00:00:00:00");
    EXPECT_EQ (structure.timecodeOut, "00:00:25:00");
    // The length is the sum of the segment lengths, 12 plus 5, and not the 25 seconds between the
    // outer timecodes.
    EXPECT_EQ (structure.durationSeconds, 17.0);
    EXPECT_EQ (conversion.cue.durationSeconds, 17.0);
    EXPECT_EQ (conversion.cue.id.toString(), "cue-segment-1");
}

// The structure still exists and carries the timecodes, yet hasMusicalStructure() is false because
// it holds no segments. Code that needs segments must ask that method and not just test the
// optional.
TEST (SegmentToCueConverter, StrategyWithoutRegionsLeavesNoMusicalStructure)
{
    auto segment = timedSegment (1, "00:00:01:00", "00:00:03:00", 2.0);
    segment.selectedCueOptimiserStrategy = CalculationResult::OptimisedExportStrategy {};

    const auto conversion = SegmentToCueConverter().convert (segment);
    ASSERT_TRUE (conversion.succeeded());
    EXPECT_TRUE (conversion.cue.musicalStructure.has_value());
    EXPECT_FALSE (conversion.cue.hasMusicalStructure());
    EXPECT_EQ (conversion.cue.musicalStructure->timecodeOut, "00:00:03:00");
}

TEST (SegmentToCueConverter, FailuresLeaveTheDefaultCue)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();

    // Both names have to be blank for this failure, since a blank cue name alone falls back to the
    // segment name.
    auto unnamed = timedSegment (1, "00:00:00:00", "00:00:01:00", 1.0);
    unnamed.cueName = " ";
    unnamed.name = "\t";
    auto named = timedSegment (2, "00:00:00:00", "00:00:01:00", 1.0);

    struct Case { const char* label; std::vector<SegmentData> segments; std::string message; };
    // One bad segment rejects the whole list, whether it comes first, as in the unnamed row, or
    // after a valid one, as in the negative length row.
    const Case cases[] = {
        { "empty list", {}, "Select a calculator cue before sending it to Project." },
        { "no cue name", { unnamed, named }, "Calculator segment must have a cue name before it can be added to a project." },
        { "negative length", { named, timedSegment (3, "00:00:00:00", "00:00:00:00", -0.5) },
          "Calculator segment duration must be a valid non-negative value." },
        { "NaN length", { timedSegment (4, "00:00:00:00", "00:00:00:00", nan) },
          "Calculator segment duration must be a valid non-negative value." },
        { "infinite length", { timedSegment (5, "00:00:00:00", "00:00:00:00", std::numeric_limits<double>::infinity()) },
          "Calculator segment duration must be a valid non-negative value." },
    };

    for (const auto& c : cases)
    {
        const auto conversion = SegmentToCueConverter().convert (c.segments);
        EXPECT_FALSE (conversion.succeeded()) << c.label;
        EXPECT_EQ (conversion.result.code, ProjectDocumentErrorCode::invalidProjectData) << c.label;
        EXPECT_EQ (conversion.result.message, c.message) << c.label;
        EXPECT_TRUE (conversion.result.details.empty()) << c.label;
        EXPECT_FALSE (conversion.cue.id.isValid()) << c.label;
        EXPECT_FALSE (conversion.cue.musicalStructure.has_value()) << c.label;
        EXPECT_FALSE (conversion.cue.calculatorSession.has_value()) << c.label;
    }
}

TEST (SegmentToCueConverter, ReelNumberTable)
{
    struct Case { bool hasReel; int reel; int expected; };
    // The reel number counts only when its flag is set and it is at least 1. Otherwise the cue
    // gets reel 1, so an unflagged 6 is ignored.
    const Case cases[] = { { false, 6, 1 }, { true, 6, 6 }, { true, 0, 1 }, { true, -2, 1 } };

    for (const auto& c : cases)
    {
        auto segment = timedSegment (1, "00:00:00:00", "00:00:01:00", 1.0);
        segment.hasReelNumber = c.hasReel;
        segment.reelNumber = c.reel;
        EXPECT_EQ (SegmentToCueConverter().convert (segment).cue.reelNumber, c.expected) << c.reel;
    }
}

TEST (SegmentToCueConverter, TextsAreTrimmedAndBlankCueNamesFallBackToTheSegmentName)
{
    auto segment = timedSegment (-7, " 00:00:01:00 ", "00:00:02:00\t", 1.0);
    segment.cueName = "   ";
    // The accented letter is written as its two UTF-8 bytes, and fromUTF8 is needed because a
    // plain char pointer is expected to hold ASCII. The m that follows is not a hex digit, so it
    // ends the escape.
    segment.name = juce::String::fromUTF8 ("  Th\xc3\xa8me ");
    segment.cueNumber = " 1M04 ";

    const auto cue = SegmentToCueConverter().convert (segment).cue;
    // The segment id is appended with its sign, which explains the double hyphen for -7.
    EXPECT_EQ (cue.id.toString(), "cue-segment--7");
    EXPECT_EQ (cue.cueName, "Th\xc3\xa8me");
    EXPECT_EQ (cue.cueNumber, "1M04");
    EXPECT_EQ (cue.timecodeIn, "00:00:01:00");
    EXPECT_EQ (cue.timecodeOut, "00:00:02:00");
}

// Equal ids and session texts show that the conversion adds nothing that varies between runs, such
// as a random id, and that a list of one matches the single overload. Callers can therefore find a
// segment's cue again through makeCueId without converting it.
TEST (SegmentToCueConverter, ConvertingTwiceOrAsAListGivesTheSameCue)
{
    const auto segment = timedSegment (3, "00:00:00:00", "00:00:10:00", 10.0);
    const auto single = SegmentToCueConverter().convert (segment).cue;
    const auto list = SegmentToCueConverter().convert (std::vector<SegmentData> { segment }).cue;

    EXPECT_EQ (single.id, list.id);
    EXPECT_EQ (single.calculatorSession, list.calculatorSession);
    EXPECT_EQ (SegmentToCueConverter::makeCueId (segment), single.id);
}
