/*
 * Checks that a list of segments survives being written as a JSON session document and read back,
 * and that unsuitable documents are refused. The awkward builders supply values that are hard to
 * carry through text, and round-trip tests send them through serializeCalculatorSession and the
 * read helper before comparing fields. Other tests hand-write small documents with
 * documentWithSegments to pin how the reader treats wrong types, missing members and odd versions.
 * Reading is all or nothing at the document level but lenient inside a segment: a refused document
 * leaves the caller's list alone, while a missing member merely reads as zero, empty or false.
 */
#include <gtest/gtest.h>

#include <limits>

#include "calculator/AppState.h"
#include "calculator/CalculatorSessionSnapshot.h"
#include "calculator/ExternalReader.h"
#include "calculator/SegmentExpectations.h"

using namespace quorvel;
using quorvel::testing::expectSameSegment;

namespace
{
// The fractions here have no exact short decimal form: 0.1 + 0.2 is stored as 0.30000000000000004,
// and 1.0 / 3.0 never ends. A writer that rounded to fewer than 17 significant digits could bring
// back a different double. Both flags are true because a lost flag would read back as false.
SelectedPerfectFitOption awkwardOption()
{
    SelectedPerfectFitOption option;
    option.optionName = "Nearest Complete Fit";
    option.bars = 7;
    option.bpm = 15.053613107444038;
    option.meterNumerator = 7;
    option.meterDenominator = 8;
    option.durationSeconds = 0.1 + 0.2;
    option.sourceBpm = 1.0 / 3.0;
    option.sourceMeterNumerator = 5;
    option.sourceMeterDenominator = 16;
    option.isExportReady = true;
    option.completeWholeBars = true;
    return option;
}

// The two regions differ in each numeric field but the meter, so swapped or repeated regions show
// up in a comparison. Their figures agree with the strategy's: 3 + 4 bars make 7, and 7.414 +
// 14.828 seconds make the total of 22.243, with the transition a third of the way in.
CalculationResult::OptimisedExportStrategy awkwardStrategy()
{
    CalculationResult::OptimisedExportStrategy strategy;
    strategy.strategyName = "Transition Point";
    strategy.recommendationName = "Transition \"Point\"";
    for (int i = 0; i < 2; ++i)
    {
        CalculationResult::OptimisedExportRegion region;
        region.regionIndex = i + 1;
        region.regionName = i == 0 ? "Original Tempo" : "Engineered Tempo";
        region.bars = 3 + i;
        region.bpm = 97.123456789012345 + i;
        region.meterNumerator = 3;
        region.meterDenominator = 4;
        region.durationSeconds = 7.4142135623730951 * (i + 1);
        strategy.regions.push_back (region);
    }
    strategy.bars = 7;
    strategy.bpm = 97.123456789012345;
    strategy.meterNumerator = 3;
    strategy.meterDenominator = 4;
    strategy.totalDurationSeconds = 22.242640687119285;
    strategy.endTimeSeconds = 22.242640687119285;
    strategy.transitionPointSeconds = 7.4142135623730951;
    strategy.transitionPercent = 33.333333333333336;
    // A line feed, a tab and a backslash must each be escaped inside a JSON string.
    strategy.notes = "Line one\nline two\ttabbed \\ back";
    strategy.label = "\xe2\x99\xa9 = 97";
    strategy.sourceBpm = 100.0;
    strategy.sourceMeterNumerator = 3;
    strategy.sourceMeterDenominator = 4;
    strategy.isExportReady = true;
    strategy.completeMusicalStructure = true;
    return strategy;
}

// Sets fields to values that differ from those of a default segment, so that a member the writer
// or reader skips cannot pass unnoticed by matching a default. isMusicalMode, for one, is false
// here because a default segment has it true.
SegmentData awkwardSegment()
{
    auto segment = makeDefaultSegment (42);
    // Mixes non-ASCII text, quotes, a CR LF pair and a control character, which must come back
    // unchanged; unlike the CSV export, the session keeps the carriage return.
    segment.name = juce::String::fromUTF8 ("Th\xc3\xa8me \"A\", part 1\r\n\x01");
    segment.cueName = juce::String::fromUTF8 ("R\xc3\xa9veil");
    segment.cueNumber = "1M03";
    segment.sourceProjectCueId = "cue-0f8e";
    segment.reelNumber = 3;
    segment.hasReelNumber = true;
    segment.startTimecode = "01:00:00;02";
    segment.endTimecode = "01:00:59;28";
    segment.fpsLabel = "29.97 DF";
    segment.timeSignature = { 7, 8 };
    segment.tempo = 123.456789012345678;
    segment.bars = -3;
    segment.mode = CalcMode::cueOptimiser;
    segment.isDurationMode = true;
    segment.isTapTempoMode = true;
    segment.isMusicalMode = false;
    segment.isChained = true;
    segment.cueOptimiserToleranceBpm = 14.999999999999998;
    segment.cueOptimiserTransitionOriginalBars = 5;
    segment.cueOptimiserTransitionReversed = true;
    // Small enough that a writer may pick exponent form, and lost entirely if written with a fixed
    // six decimals.
    segment.durationSeconds = 1.0e-7;
    segment.effectiveStartTimecode = "01:00:00;02";
    segment.effectiveEndTimecode = "01:00:59;28";
    segment.effectiveDurationSeconds = -2.5;
    segment.selectedPerfectFitOption = awkwardOption();
    segment.selectedCueOptimiserStrategy = awkwardStrategy();
    return segment;
}

// Reads into a fresh list and checks the outcome against expectedSuccess. The check does not stop
// the test, so callers assert the size before they index the result.
std::vector<SegmentData> read (const juce::String& text, bool expectedSuccess = true)
{
    std::vector<SegmentData> segments;
    EXPECT_EQ (deserializeCalculatorSession (text, segments), expectedSuccess) << text;
    return segments;
}

// Both arguments are pasted in as raw JSON, so a test can give the version as a fraction or a
// quoted string, and the segments as something other than an array.
juce::String documentWithSegments (const juce::String& segmentsJson, const juce::String& version = "1")
{
    return "{\"format\":\"com.ostrell.quorvel.calculatorSession\",\"formatVersion\":" + version
           + ",\"segments\":" + segmentsJson + "}";
}
} // namespace

TEST (CalculatorSessionSnapshot, DefaultSegmentRoundTripsFieldByField)
{
    const std::vector<SegmentData> segments { makeDefaultSegment (1) };
    const auto restored = read (serializeCalculatorSession (segments));
    ASSERT_EQ (restored.size(), 1u);
    expectSameSegment (restored[0], segments[0]);
}

// The second segment has no choices, although its mode is perfectFit. It must come back without
// any, so nothing may carry over from the segment before it or be made up from the mode.
TEST (CalculatorSessionSnapshot, AwkwardValuesAndBothChoicesComeBackExactly)
{
    auto plain = makeDefaultSegment (2);
    plain.mode = CalcMode::perfectFit;
    const std::vector<SegmentData> segments { awkwardSegment(), plain };

    const auto restored = read (serializeCalculatorSession (segments));
    ASSERT_EQ (restored.size(), 2u);
    expectSameSegment (restored[0], segments[0]);
    expectSameSegment (restored[1], segments[1]);
}

TEST (CalculatorSessionSnapshot, EveryModeRoundTrips)
{
    for (auto mode : { CalcMode::barsBeats, CalcMode::tempo, CalcMode::duration, CalcMode::perfectFit,
                       CalcMode::cueOptimiser })
    {
        auto segment = makeDefaultSegment (1);
        segment.mode = mode;
        const auto restored = read (serializeCalculatorSession ({ segment }));
        ASSERT_EQ (restored.size(), 1u);
        EXPECT_EQ (restored[0].mode, mode) << static_cast<int> (mode);
    }
}

TEST (CalculatorSessionSnapshot, DocumentLayoutAndMemberOrder)
{
    auto withBoth = makeDefaultSegment (1);
    withBoth.selectedCueOptimiserStrategy = awkwardStrategy();
    withBoth.selectedPerfectFitOption = awkwardOption();

    // The plain segment comes first and has id 7, so cutting at the first "id": 1 leaves the
    // document's head and that segment alone, without the choices of the second.
    const auto text = serializeCalculatorSession ({ makeDefaultSegment (7), withBoth });
    const auto plainPart = text.upToFirstOccurrenceOf ("\"id\": 1", false, false);

    EXPECT_TRUE (text.startsWith ("{"));
    EXPECT_LT (text.indexOf ("\"format\": \"com.ostrell.quorvel.calculatorSession\""), text.indexOf ("\"formatVersion\": 1"));
    EXPECT_LT (text.indexOf ("\"formatVersion\": 1"), text.indexOf ("\"segments\""));
    EXPECT_FALSE (plainPart.contains ("selectedPerfectFitOption"));
    EXPECT_FALSE (plainPart.contains ("selectedCueOptimiserStrategy"));

    // The last occurrence belongs to the second segment, the only one with choices, so all three
    // positions lie in the same object.
    const auto effective = text.lastIndexOf ("\"effectiveDurationSeconds\"");
    const auto option = text.indexOf ("\"selectedPerfectFitOption\"");
    const auto strategy = text.indexOf ("\"selectedCueOptimiserStrategy\"");
    EXPECT_LT (effective, option);
    EXPECT_LT (option, strategy);
    // Nothing but the effectiveDurationSeconds member lies between it and the option.
    const auto between = text.substring (effective, option);
    // Counts the quote characters by removing them. Two are the pair around the
    // effectiveDurationSeconds key, whose value is a number; a further member in between would add
    // at least two more.
    EXPECT_EQ (between.length() - between.removeCharacters ("\"").length(), 2) << between;

    const auto segmentKeys = juce::StringArray { "\"id\"", "\"name\"", "\"cueName\"", "\"cueNumber\"", "\"sourceProjectCueId\"",
                                                 "\"reelNumber\"", "\"hasReelNumber\"", "\"startTimecode\"", "\"endTimecode\"",
                                                 "\"fpsLabel\"", "\"meterNumerator\"", "\"meterDenominator\"", "\"tempo\"",
                                                 "\"bars\"", "\"mode\"", "\"isDurationMode\"", "\"isTapTempoMode\"",
                                                 "\"isMusicalMode\"", "\"isChained\"", "\"cueOptimiserToleranceBpm\"",
                                                 "\"cueOptimiserTransitionOriginalBars\"", "\"cueOptimiserTransitionReversed\"",
                                                 "\"durationSeconds\"", "\"effectiveStartTimecode\"", "\"effectiveEndTimecode\"",
                                                 "\"effectiveDurationSeconds\"" };
    auto position = 0;
    for (const auto& key : segmentKeys)
    {
        // Each search starts where the previous key was found, so a key written too early is
        // missed and gives -1, which fails the check below. The added colon keeps a text value
        // from passing for a key.
        const auto found = plainPart.indexOf (position, key + ":");
        EXPECT_GT (found, position - 1) << key;
        position = found;
    }

    // A whole-number double keeps its decimal part, while an integer has none; the comma after 8
    // rules out both 8.0 and 80.
    EXPECT_TRUE (plainPart.contains ("\"tempo\": 120.0"));
    EXPECT_TRUE (plainPart.contains ("\"bars\": 8,"));
    EXPECT_TRUE (plainPart.contains ("\"isMusicalMode\": true"));
    EXPECT_TRUE (plainPart.contains ("\"mode\": \"barsBeats\""));
}

// Uses jq as a second JSON parser, so an error shared by the writer and the reader cannot hide.
// The test needs jq to be installed and fails if it cannot be started.
TEST (CalculatorSessionSnapshot, WrittenDocumentIsValidJsonForAnIndependentReader)
{
    quorvel::testing::ScratchFolder scratch;
    const auto file = scratch.file ("session.json");
    auto segment = awkwardSegment();
    // JSON has no way to write NaN, so the document must hold null in its place to stay valid.
    segment.tempo = std::numeric_limits<double>::quiet_NaN();
    ASSERT_TRUE (file.replaceWithText (serializeCalculatorSession ({ segment })));

    juce::ChildProcess jq;
    ASSERT_TRUE (jq.start (juce::StringArray { "jq", "-r", ".segments[0].name, .segments[0].tempo, "
                                                            ".segments[0].selectedPerfectFitOption.bpm",
                                               file.getFullPathName() }));
    // Reading runs until the process closes its output, so it comes before the wait; a child
    // blocked on a full pipe would otherwise never finish. The exit code is asked for once it has
    // ended.
    const auto output = jq.readAllProcessOutput();
    jq.waitForProcessToFinish (10000);
    EXPECT_EQ (jq.getExitCode(), 0u) << output;
    EXPECT_TRUE (output.contains ("part 1")) << output;
    EXPECT_TRUE (output.contains ("null")) << output;
    EXPECT_TRUE (output.contains ("15.053613107444038")) << output;

    // A value JSON cannot hold reads back as a missing number would.
    const auto restored = read (file.loadFileAsString());
    ASSERT_EQ (restored.size(), 1u);
    EXPECT_EQ (restored[0].tempo, 0.0);
}

// Matching is case-sensitive: "tempo" is a mode, but "Tempo" is not. Text that matches nothing,
// including the empty string, falls back to barsBeats and does not refuse the document. The reader
// also takes "midiOptimiser" as a second spelling of cueOptimiser.
TEST (CalculatorSessionSnapshot, ModeTextsAreReadExactly)
{
    struct Case { const char* text; CalcMode mode; };
    const Case cases[] = { { "midiOptimiser", CalcMode::cueOptimiser }, { "cueOptimiser", CalcMode::cueOptimiser },
                           { "Tempo", CalcMode::barsBeats }, { "tempo", CalcMode::tempo },
                           { "duration", CalcMode::duration }, { "perfectFit", CalcMode::perfectFit },
                           { "", CalcMode::barsBeats }, { "perfect fit", CalcMode::barsBeats } };

    for (const auto& c : cases)
    {
        const auto restored = read (documentWithSegments ("[{\"mode\":\"" + juce::String (c.text) + "\"}]"));
        ASSERT_EQ (restored.size(), 1u) << c.text;
        EXPECT_EQ (restored[0].mode, c.mode) << c.text;
    }
}

TEST (CalculatorSessionSnapshot, RefusedDocumentsLeaveTheListUntouched)
{
    // Joined as a std::string and converted with an explicit byte count, so the 38 raw bytes stand
    // where the number for bars would be.
    const auto notUtf8Bytes = "{\"format\":\"com.ostrell.quorvel.calculatorSession\",\"formatVersion\":1,"
                              "\"segments\":[{\"id\": 7, \"bars\": " + std::string (38, '\xb1') + "}]}";
    const auto notUtf8 = juce::String::fromUTF8 (notUtf8Bytes.data(), static_cast<int> (notUtf8Bytes.size()));

    // The document needs an object at the top, the exact format text, a version that converts to
    // 1, and a segments array with at least one object in it. The entries break these one by one:
    // 0.5 converts to 0 and 2 is too high, while [1, 2, 3] is an array but yields no segment.
    const juce::String refused[] = {
        "",
        "not json",
        "[1, 2]",
        "{\"formatVersion\":1,\"segments\":[{}]}",
        "{\"format\":\"com.ostrell.quorvel.project\",\"formatVersion\":1,\"segments\":[{}]}",
        documentWithSegments ("[{}]", "2"),
        documentWithSegments ("[{}]", "0.5"),
        documentWithSegments ("[]"),
        documentWithSegments ("\"segments\""),
        documentWithSegments ("[1, 2, 3]"),
        "{\"format\":\"com.ostrell.quorvel.calculatorSession\",\"formatVersion\":1}",
        // Bytes that are not UTF-8, which JUCE's parser would read as a 38-digit number.
        notUtf8,
        // Nesting deep enough to exhaust the stack of a recursive parser.
        documentWithSegments ("[{\"name\":" + juce::String::repeatedString ("[", 100000) + "}]"),
    };

    for (const auto& text : refused)
    {
        // The list starts with a known segment, so the size shows whether it was cleared or added
        // to and the id shows whether it was replaced.
        std::vector<SegmentData> segments { makeDefaultSegment (9) };
        // The message is cut to 120 characters because the nested case is over 100,000 long.
        EXPECT_FALSE (deserializeCalculatorSession (text, segments)) << text.substring (0, 120);
        ASSERT_EQ (segments.size(), 1u);
        EXPECT_EQ (segments[0].id, 9);
    }
}

// The fraction is dropped, so 1.9 counts as version 1, and a quoted "1" is converted as well. By
// the same rule 0.5 becomes 0 and is refused.
TEST (CalculatorSessionSnapshot, FormatVersionConvertsLikeAnInteger)
{
    EXPECT_EQ (read (documentWithSegments ("[{}]", "1.9")).size(), 1u);
    EXPECT_EQ (read (documentWithSegments ("[{}]", "\"1\"")).size(), 1u);
}

// Other elements are skipped without failing the document, and the order of the rest is kept. The
// object with id 4 sits inside a nested array, which is not searched.
TEST (CalculatorSessionSnapshot, OnlyObjectElementsBecomeSegments)
{
    const auto restored = read (documentWithSegments ("[3, {\"id\": 5}, \"x\", null, [{\"id\": 4}], {\"id\": 6}]"));
    ASSERT_EQ (restored.size(), 2u);
    EXPECT_EQ (restored[0].id, 5);
    EXPECT_EQ (restored[1].id, 6);
}

// An empty object still counts as a segment, but the reader does not fill it from
// makeDefaultSegment: tempo is 0 and not 120, bars is 0 and not 8, and isMusicalMode is false and
// not true. Code that takes restored segments must therefore cope with a 0/0 meter and an empty
// frame rate label.
TEST (CalculatorSessionSnapshot, MissingMembersReadAsZeroEmptyAndFalse)
{
    const auto restored = read (documentWithSegments ("[{}]"));
    ASSERT_EQ (restored.size(), 1u);
    const auto& s = restored[0];

    EXPECT_EQ (s.id, 0);
    EXPECT_TRUE (s.name.isEmpty());
    EXPECT_TRUE (s.cueName.isEmpty());
    EXPECT_TRUE (s.startTimecode.isEmpty());
    EXPECT_TRUE (s.endTimecode.isEmpty());
    EXPECT_TRUE (s.fpsLabel.isEmpty());
    EXPECT_EQ (s.timeSignature.numerator, 0);
    EXPECT_EQ (s.timeSignature.denominator, 0);
    EXPECT_EQ (s.tempo, 0.0);
    EXPECT_EQ (s.bars, 0);
    EXPECT_EQ (s.reelNumber, 0);
    EXPECT_EQ (s.mode, CalcMode::barsBeats);
    EXPECT_FALSE (s.isMusicalMode);
    EXPECT_FALSE (s.isDurationMode);
    EXPECT_FALSE (s.hasReelNumber);
    EXPECT_EQ (s.cueOptimiserToleranceBpm, 0.0);
    EXPECT_EQ (s.durationSeconds, 0.0);
    EXPECT_EQ (s.effectiveDurationSeconds, 0.0);
    EXPECT_FALSE (s.selectedPerfectFitOption.has_value());
    EXPECT_FALSE (s.selectedCueOptimiserStrategy.has_value());
}

// An empty object is enough to make a choice present, with its members at zero and false, whereas
// a number or an array leaves it unset. The regions array follows the segment rule: of 1, {}, [{}]
// and "x", only the {} becomes a region.
TEST (CalculatorSessionSnapshot, ChoicesReadFromObjectsOnly)
{
    const auto restored = read (documentWithSegments (
        "[{\"selectedPerfectFitOption\": {}, \"selectedCueOptimiserStrategy\": {\"regions\": [1, {}, [{}], \"x\"]}},"
        " {\"selectedPerfectFitOption\": 3, \"selectedCueOptimiserStrategy\": [] }]"));
    ASSERT_EQ (restored.size(), 2u);

    ASSERT_TRUE (restored[0].selectedPerfectFitOption.has_value());
    EXPECT_EQ (restored[0].selectedPerfectFitOption->meterNumerator, 0);
    EXPECT_FALSE (restored[0].selectedPerfectFitOption->isExportReady);
    ASSERT_TRUE (restored[0].selectedCueOptimiserStrategy.has_value());
    ASSERT_EQ (restored[0].selectedCueOptimiserStrategy->regions.size(), 1u);
    EXPECT_EQ (restored[0].selectedCueOptimiserStrategy->regions[0].meterDenominator, 0);

    EXPECT_FALSE (restored[1].selectedPerfectFitOption.has_value());
    EXPECT_FALSE (restored[1].selectedCueOptimiserStrategy.has_value());
}

// Three segments go in and one comes out, so a successful read neither appends nor overwrites in
// place.
TEST (CalculatorSessionSnapshot, SuccessfulReadReplacesTheWholeList)
{
    std::vector<SegmentData> segments { makeDefaultSegment (1), makeDefaultSegment (2), makeDefaultSegment (3) };
    ASSERT_TRUE (deserializeCalculatorSession (serializeCalculatorSession ({ makeDefaultSegment (8) }), segments));
    ASSERT_EQ (segments.size(), 1u);
    EXPECT_EQ (segments[0].id, 8);
}

// The writer accepts an empty list, yet the reader refuses the result because it demands at least
// one segment. A caller that saves an empty session cannot load it again.
TEST (CalculatorSessionSnapshot, EmptyListWritesAnEmptyArrayThatDoesNotRead)
{
    const auto text = serializeCalculatorSession ({});
    EXPECT_TRUE (juce::JSON::parse (text)["segments"].isArray());
    EXPECT_EQ (juce::JSON::parse (text)["segments"].size(), 0);
    read (text, false);
}
