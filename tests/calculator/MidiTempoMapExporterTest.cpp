/*
 * Writes cues out as Standard MIDI Files and checks them in two independent ways: byte for byte
 * against hand-built or golden data, and through a Python script whose JSON dump is compared with
 * the cue's segments. Helpers build the cues, work out expected ticks at 480 per quarter note and
 * walk the dumped events. Around these lie tests for marker naming, refused input and failing
 * writes, and a last one that runs from calculator state through conversion to the finished file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <limits>
#include <sys/resource.h>

#include "calculator/AppState.h"
#include "calculator/CalculatorSessionSnapshot.h"
#include "calculator/ExternalReader.h"
#include "calculator/MidiTempoMapExporter.h"
#include "calculator/SegmentToCueConverter.h"

using namespace quorvel;
using quorvel::testing::runReaderScript;
using quorvel::testing::ScratchFolder;

namespace
{
using Bytes = std::vector<std::uint8_t>;

// A length can be given in quarter notes or in seconds. To reach the seconds route a test passes 0
// or NaN beats together with a duration; with both at zero the segment has no length.
MusicalSegment musicalSegment (double bpm, int numerator, int denominator, double totalBeats,
                               std::string name = {}, double seconds = 0.0)
{
    MusicalSegment segment;
    segment.segmentName = std::move (name);
    segment.bpm = bpm;
    segment.meterNumerator = numerator;
    segment.meterDenominator = denominator;
    segment.totalBeats = totalBeats;
    segment.durationSeconds = seconds;
    return segment;
}

Cue cueWith (std::vector<MusicalSegment> segments, std::string name = "Cue")
{
    Cue cue;
    cue.cueName = std::move (name);
    // The structure is optional and has to be created before its segments can be assigned. The
    // calculator session stays unset, so marker names come from the fallbacks unless a test adds
    // one.
    cue.musicalStructure = MusicalStructure {};
    cue.musicalStructure->segments = std::move (segments);
    return cue;
}

// A file that cannot be read leaves the block empty and gives an empty vector, so a comparison
// fails with a plain mismatch.
Bytes readBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    const auto* data = static_cast<const std::uint8_t*> (block.getData());
    return Bytes (data, data + block.getSize());
}

// Puts the fixed 14-byte file header and the track tag before the given events: format 0, one
// track, and 0x01E0, which is 480 ticks per quarter note. The track's length follows as four
// bytes, highest first, so a body of 20 bytes gives 00 00 00 14.
Bytes headerFollowedBy (const Bytes& body)
{
    Bytes bytes { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k' };
    const auto size = static_cast<std::uint32_t> (body.size());
    for (int shift : { 24, 16, 8, 0 })
        bytes.push_back (static_cast<std::uint8_t> (size >> shift));
    bytes.insert (bytes.end(), body.begin(), body.end());
    return bytes;
}

void expectMatchesGolden (const juce::File& written, const juce::String& goldenName)
{
    const auto golden = juce::File (QUORVEL_TEST_DATA_DIR).getChildFile ("midi").getChildFile (goldenName);

    // With UPDATE_GOLDEN set, the written file replaces the stored one and the comparison below
    // then holds by construction. Such a run proves nothing about the bytes; the changed data file
    // has to be judged by itself.
    if (juce::SystemStats::getEnvironmentVariable ("UPDATE_GOLDEN", {}).isNotEmpty())
    {
        golden.getParentDirectory().createDirectory();
        ASSERT_TRUE (written.copyFileTo (golden));
    }

    ASSERT_TRUE (golden.existsAsFile()) << goldenName;
    EXPECT_EQ (readBytes (written), readBytes (golden)) << goldenName;
}

// Finite positive beats win; otherwise seconds and tempo give the length, and failing that it is
// zero. Ten seconds at 90 BPM are 15 quarter notes, or 7200 ticks. Nothing is clamped here, so the
// tests with lengths beyond four bytes check the end tick by other means.
std::uint32_t expectedTicks (const MusicalSegment& segment)
{
    auto quarterNotes = 0.0;
    if (std::isfinite (segment.totalBeats) && segment.totalBeats > 0.0)
        quarterNotes = segment.totalBeats;
    else if (segment.durationSeconds > 0.0 && segment.bpm > 0.0)
        quarterNotes = segment.durationSeconds * segment.bpm / 60.0;
    return static_cast<std::uint32_t> (std::llround (quarterNotes * 480.0));
}

// What a DAW must see: every switched-on event at its segment's start, the track ending where
// the last segment ends. mido reads the file; the expectation comes from the segments alone.
void expectMidoReadsTheTempoMap (const juce::File& file, const Cue& cue, const MidiExportOptions& options,
                                 const std::vector<juce::String>& markerNames = {})
{
    // The script's exit code is checked before its output is parsed, so a missing Python module
    // shows up with the script's output and not as a list of wrong events.
    const auto read = runReaderScript ("midi_dump.py", file);
    ASSERT_EQ (read.exitCode, 0) << read.output;

    const auto parsed = juce::JSON::parse (read.output);
    EXPECT_EQ (static_cast<int> (parsed["type"]), 0);
    EXPECT_EQ (static_cast<int> (parsed["ticks_per_beat"]), 480);
    EXPECT_EQ (static_cast<int> (parsed["tracks"]), 1);

    const auto* events = parsed["events"].getArray();
    ASSERT_NE (events, nullptr);

    int next = 0;
    // Hands out events one by one. Past the end it returns a void value, whose type reads as empty
    // text, so a file with too few events fails its expectations without an index out of range.
    auto nextEvent = [&]() -> juce::var { return next < events->size() ? events->getReference (next++) : juce::var(); };

    // Absolute tick at which the current segment begins; the dump is expected to give absolute
    // ticks too, not the deltas stored in the file.
    juce::int64 start = 0;
    const auto& segments = cue.musicalStructure->segments;

    for (std::size_t i = 0; i < segments.size(); ++i)
    {
        const auto& segment = segments[i];

        if (options.exportTempoMap)
        {
            const auto event = nextEvent();
            EXPECT_EQ (event["type"].toString(), "set_tempo") << i;
            EXPECT_EQ (static_cast<juce::int64> (event["tick"]), start) << i;
            // Microseconds per quarter note, rounded to the nearest: 120 BPM gives 500000 and
            // 133.25 BPM gives 450281.
            EXPECT_EQ (static_cast<juce::int64> (event["tempo"]), std::llround (60000000.0 / segment.bpm)) << i;
        }

        if (options.exportMeterMap)
        {
            const auto event = nextEvent();
            EXPECT_EQ (event["type"].toString(), "time_signature") << i;
            EXPECT_EQ (static_cast<juce::int64> (event["tick"]), start) << i;
            // The file has one byte for the numerator, so 300 is expected back as 255.
            EXPECT_EQ (static_cast<int> (event["numerator"]), juce::jlimit (1, 255, segment.meterNumerator)) << i;
            EXPECT_EQ (static_cast<int> (event["denominator"]), segment.meterDenominator) << i;
            EXPECT_EQ (static_cast<int> (event["clocks_per_click"]), 24) << i;
            EXPECT_EQ (static_cast<int> (event["notated_32nd_notes_per_beat"]), 8) << i;
        }

        if (options.exportMarkers)
        {
            const auto event = nextEvent();
            EXPECT_EQ (event["type"].toString(), "marker") << i;
            EXPECT_EQ (static_cast<juce::int64> (event["tick"]), start) << i;
            // Names may be left out or be fewer than the segments; beyond the list just the
            // marker's type and tick are checked.
            if (i < markerNames.size())
            {
                EXPECT_EQ (event["text"].toString(), markerNames[i]) << i;
            }
        }

        // Advances after the segment's events, so they sit at its start. A segment of no length
        // leaves the tick as it is, and the next one's events share it.
        start += expectedTicks (segment);
    }

    const auto end = nextEvent();
    EXPECT_EQ (end["type"].toString(), "end_of_track");
    EXPECT_EQ (static_cast<juce::int64> (end["tick"]), start);
    // Catches surplus events: after the end-of-track event has been taken, nothing may be left in
    // the list.
    EXPECT_EQ (next, events->size());
}

// The exit code is not looked at: a failed run yields no events and thus an empty list, which does
// not match the names a test expects.
std::vector<juce::String> markerTexts (const juce::File& file)
{
    const auto read = runReaderScript ("midi_dump.py", file);
    const auto parsed = juce::JSON::parse (read.output);
    std::vector<juce::String> texts;
    if (const auto* events = parsed["events"].getArray())
        for (const auto& event : *events)
            if (event["type"].toString() == "marker")
                texts.push_back (event["text"].toString());
    return texts;
}

// Returns -1, which no event can have as its tick, when the dump is unusable or its last event is
// not the end of the track.
juce::int64 endOfTrackTick (const juce::File& file)
{
    const auto read = runReaderScript ("midi_dump.py", file);
    const auto parsed = juce::JSON::parse (read.output);
    if (const auto* events = parsed["events"].getArray(); events != nullptr && ! events->isEmpty())
        if (events->getLast()["type"].toString() == "end_of_track")
            return static_cast<juce::int64> (events->getLast()["tick"]);
    return -1;
}

// The three values are tempo map, meter map and markers, in that order.
const MidiExportOptions markersOnly { false, false, true };
const MidiExportOptions everything { true, true, true };

// The number of regions is what the marker tests rely on: three regions lead to the suffixes A, B
// and C. The names "Region 1" to "Region 3" do not reach the file.
CalculationResult::OptimisedExportStrategy threeRegionStrategy()
{
    CalculationResult::OptimisedExportStrategy strategy;
    strategy.strategyName = "Transition Point";
    for (int i = 0; i < 3; ++i)
    {
        CalculationResult::OptimisedExportRegion region;
        region.regionIndex = i + 1;
        region.regionName = "Region " + juce::String (i + 1);
        region.bars = 2;
        region.bpm = 120.0;
        region.durationSeconds = 4.0;
        strategy.regions.push_back (region);
    }
    strategy.isExportReady = true;
    strategy.completeMusicalStructure = true;
    return strategy;
}
} // namespace

TEST (MidiTempoMapExporter, SingleSegmentGivesTheFortyTwoByteFile)
{
    ScratchFolder scratch;
    const auto file = scratch.file ("single.mid");
    const auto cue = cueWith ({ musicalSegment (120.0, 4, 4, 16.0) });

    ASSERT_TRUE (MidiTempoMapExporter().writeTempoMap (cue, file).succeeded());

    // The 42 bytes are 14 of file header, 8 of track header and 20 of events. 07 A1 20 is 500000
    // microseconds; the meter stores its denominator as a power of two, so 4 becomes 02. The end
    // comes after 16 quarter notes, 7680 ticks, which is 60 times 128 and so is written BC 00.
    const Bytes expected { 0x4D, 0x54, 0x68, 0x64, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x01, 0x01, 0xE0,
                           0x4D, 0x54, 0x72, 0x6B, 0x00, 0x00, 0x00, 0x14,
                           0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,
                           0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08,
                           0xBC, 0x00, 0xFF, 0x2F, 0x00 };
    EXPECT_EQ (readBytes (file), expected);
    expectMatchesGolden (file, "single-segment-120bpm.mid");
    expectMidoReadsTheTempoMap (file, cue, { true, true, false });
}

TEST (MidiTempoMapExporter, EverySwitchCombinationPlacesEventsAtSegmentStarts)
{
    ScratchFolder scratch;
    // One segment for each way to get a length: beats, seconds, neither, and beats that are not
    // whole. The starts are ticks 0, 7680, 14880 and 14880 again, because "Hold" has no length,
    // and the track ends at 25320.
    const auto cue = cueWith ({ musicalSegment (120.0, 4, 4, 16.0, "Intro"),
                                musicalSegment (90.0, 6, 8, 0.0, "Drift", 10.0),
                                musicalSegment (60.0, 3, 4, 0.0, "Hold"),
                                musicalSegment (133.25, 7, 16, 21.75, "  ") });
    // The last segment's name is blank, so its marker takes the cue name.
    const std::vector<juce::String> names { "Intro", "Drift", "Hold", "Cue" };

    for (int mask = 0; mask < 8; ++mask)
    {
        // Each bit of the mask is one switch: 5 is binary 101 and turns on the tempo map and
        // markers without the meter map. Mask 0 leaves a track with nothing but its end.
        const MidiExportOptions options { (mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0 };
        const auto file = scratch.file ("switches-" + juce::String (mask) + ".mid");

        SCOPED_TRACE (mask);
        ASSERT_TRUE (MidiTempoMapExporter().writeTempoMap (cue, file, options).succeeded());
        expectMidoReadsTheTempoMap (file, cue, options, names);
    }
}

TEST (MidiTempoMapExporter, SecondSegmentTempoCarriesFirstSegmentTicks)
{
    ScratchFolder scratch;
    const auto file = scratch.file ("two.mid");
    const auto cue = cueWith ({ musicalSegment (120.0, 4, 4, 16.0), musicalSegment (60.0, 3, 4, 3.0) });
    ASSERT_TRUE (MidiTempoMapExporter().writeTempoMap (cue, file).succeeded());

    // The first segment's 7680 ticks stand before the second tempo, and that segment's meter
    // follows with delta 0. With markers and meter both behind the tempo, the delta belongs to
    // whichever event comes first. 60 BPM is 1000000 microseconds, 0F 42 40, and 3 quarter notes
    // are 1440 ticks, 11 times 128 plus 32, so 8B 20.
    const Bytes body { 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,
                       0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08,
                       0xBC, 0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40,
                       0x00, 0xFF, 0x58, 0x04, 0x03, 0x02, 0x18, 0x08,
                       0x8B, 0x20, 0xFF, 0x2F, 0x00 };
    EXPECT_EQ (readBytes (file), headerFollowedBy (body));
    expectMidoReadsTheTempoMap (file, cue, { true, true, false });
}

// In a linked cue a segment with its default name is told apart by the cue name plus a number,
// while one with a name of its own, such as "Bridge", keeps that name alone.
TEST (MidiTempoMapExporter, LinkedCueMarkersGolden)
{
    ScratchFolder scratch;
    const auto file = scratch.file ("linked.mid");

    auto first = makeDefaultSegment (1);
    first.isChained = true;
    auto bridge = makeDefaultSegment (2);
    bridge.name = "Bridge";
    bridge.isChained = true;

    auto cue = cueWith ({ musicalSegment (120.0, 4, 4, 20.0, "Segment 1"), musicalSegment (96.0, 3, 4, 12.0, "Bridge") },
                        "Main Title");
    cue.calculatorSession = serializeCalculatorSession ({ first, bridge }).toStdString();

    ASSERT_TRUE (MidiTempoMapExporter().writeTempoMap (cue, file, everything).succeeded());
    expectMatchesGolden (file, "linked-cue-all-switches.mid");
    expectMidoReadsTheTempoMap (file, cue, everything, { "Main Title - Segment 1", "Bridge" });
}

// Names derived from the session are matched to musical segments by position. The cue name is
// stored with outer spaces here, and the expected markers show them trimmed.
TEST (MidiTempoMapExporter, MarkerNamesFollowTheCalculatorSession)
{
    ScratchFolder scratch;
    const auto exporter = MidiTempoMapExporter();

    struct Case
    {
        const char* label;
        std::vector<SegmentData> calculatorSegments;
        std::size_t musicalSegmentCount;
        std::vector<juce::String> expected;
    };

    auto withStrategy = makeDefaultSegment (3);
    withStrategy.selectedCueOptimiserStrategy = threeRegionStrategy();

    auto plainA = makeDefaultSegment (1);
    plainA.name = "Opening";
    auto plainB = makeDefaultSegment (2);
    plainB.name = "Closing";

    auto chainedDefault = makeDefaultSegment (4);
    chainedDefault.isChained = true;
    // Differs from the cue name in letter case alone and still counts as the same name, so it gets
    // a number too. The numbers 1 and 2 come from the position in the session, not from the 4 and
    // 5 these segments were made with.
    auto chainedNamedLikeCue = makeDefaultSegment (5);
    chainedNamedLikeCue.name = "main title";
    chainedNamedLikeCue.isChained = true;

    // In the fourth case the session names one segment out of three. The second then uses its own
    // trimmed name, and the third, whose name is empty, falls back to the cue name. In the fifth
    // the surplus name C is dropped.
    const Case cases[] = {
        { "strategy of three regions", { withStrategy }, 3, { "Main Title - A", "Main Title - B", "Main Title - C" } },
        { "unchained segments take the cue name", { plainA, plainB }, 2, { "Main Title", "Main Title" } },
        { "linked default and cue-named segments get numbers", { chainedDefault, chainedNamedLikeCue }, 2,
          { "Main Title - Segment 1", "Main Title - Segment 2" } },
        { "more musical segments than names fall back", { plainA }, 3, { "Main Title", "Second", "Main Title" } },
        { "more names than musical segments are cut", { withStrategy }, 2, { "Main Title - A", "Main Title - B" } },
    };

    for (const auto& c : cases)
    {
        std::vector<MusicalSegment> segments;
        for (std::size_t i = 0; i < c.musicalSegmentCount; ++i)
            segments.push_back (musicalSegment (120.0, 4, 4, 8.0, i == 1 ? " Second " : ""));

        auto cue = cueWith (segments, "  Main Title ");
        cue.calculatorSession = serializeCalculatorSession (c.calculatorSegments).toStdString();

        // The same path is used for each case, so a later write has to replace the earlier file
        // completely.
        const auto file = scratch.file ("markers.mid");
        ASSERT_TRUE (exporter.writeTempoMap (cue, file, markersOnly).succeeded()) << c.label;
        EXPECT_EQ (markerTexts (file), c.expected) << c.label;
    }
}

TEST (MidiTempoMapExporter, MarkersWithoutSessionFallBackToSegmentCueAndDefaultNames)
{
    ScratchFolder scratch;
    const auto file = scratch.file ("fallback.mid");

    auto cue = cueWith ({ musicalSegment (120.0, 4, 4, 4.0, "  Hit  "), musicalSegment (120.0, 4, 4, 4.0, "   ") },
                        " Chase ");
    // Text that is no session document must not make the export fail; it is treated as if there
    // were no session. The names then come from the segment, from the cue, and at last from the
    // fixed "Cue Marker", with blank text counting as absent at each step.
    cue.calculatorSession = "not a session";
    ASSERT_TRUE (MidiTempoMapExporter().writeTempoMap (cue, file, markersOnly).succeeded());
    EXPECT_EQ (markerTexts (file), (std::vector<juce::String> { "Hit", "Chase" }));

    cue.cueName = "  ";
    ASSERT_TRUE (MidiTempoMapExporter().writeTempoMap (cue, file, markersOnly).succeeded());
    EXPECT_EQ (markerTexts (file), (std::vector<juce::String> { "Hit", "Cue Marker" }));
}

TEST (MidiTempoMapExporter, UnicodeMarkerIsWrittenAsUtf8WithItsByteLength)
{
    ScratchFolder scratch;
    const auto file = scratch.file ("unicode.mid");
    // A hex escape runs on for as long as hex digits follow, so the character after each sequence
    // matters: "m", a space and "v" end them here. Changing the text could silently merge a letter
    // into an escape.
    const std::string name = "Th\xc3\xa8me \xe2\x80\x94 R\xc3\xa9veil";
    const auto cue = cueWith ({ musicalSegment (120.0, 4, 4, 4.0, name) });

    ASSERT_TRUE (MidiTempoMapExporter().writeTempoMap (cue, file, markersOnly).succeeded());
    EXPECT_EQ (markerTexts (file), (std::vector<juce::String> { juce::String::fromUTF8 (name.c_str()) }));

    // The length counts bytes, not characters: this name has 14 characters but 18 bytes. Putting
    // it in one byte works because it is below 128; a longer name would need a length of several
    // bytes.
    Bytes body { 0x00, 0xFF, 0x06, static_cast<std::uint8_t> (name.size()) };
    body.insert (body.end(), name.begin(), name.end());
    for (auto b : { 0x8F, 0x00, 0xFF, 0x2F, 0x00 })
        body.push_back (static_cast<std::uint8_t> (b));
    EXPECT_EQ (readBytes (file), headerFollowedBy (body));
    expectMidoReadsTheTempoMap (file, cue, markersOnly, { juce::String::fromUTF8 (name.c_str()) });
}

TEST (MidiTempoMapExporter, SegmentLengthsBecomeVariableLengthQuantities)
{
    struct Case { double totalBeats; Bytes delta; juce::int64 endTick; };
    // Each byte carries seven bits, and its top bit says that another follows: 127 fits in 7F, 128
    // becomes 81 00. Four bytes end at 268435455, which is 2 to the 28th minus one. Infinite beats
    // are not usable and there are no seconds to fall back on, so that length is zero.
    const Case cases[] = {
        { 0.0, { 0x00 }, 0 },
        { 127.0 / 480.0, { 0x7F }, 127 },
        { 128.0 / 480.0, { 0x81, 0x00 }, 128 },
        { 16.0, { 0xBC, 0x00 }, 7680 },
        { 268435455.0 / 480.0, { 0xFF, 0xFF, 0xFF, 0x7F }, 268435455 },
        // Beyond what four bytes hold the length is clamped rather than wrapped.
        { 1.0e12, { 0xFF, 0xFF, 0xFF, 0x7F }, 268435455 },
        { std::numeric_limits<double>::infinity(), { 0x00 }, 0 },
    };

    ScratchFolder scratch;
    const auto file = scratch.file ("vlq.mid");

    for (const auto& c : cases)
    {
        const auto cue = cueWith ({ musicalSegment (120.0, 4, 4, c.totalBeats) });
        // With the three switches off the track holds just its end event, so the bytes before FF
        // 2F 00 are the segment's length and nothing else.
        ASSERT_TRUE (MidiTempoMapExporter().writeTempoMap (cue, file, { false, false, false }).succeeded());

        auto body = c.delta;
        body.insert (body.end(), { 0xFF, 0x2F, 0x00 });
        EXPECT_EQ (readBytes (file), headerFollowedBy (body)) << c.totalBeats;
        EXPECT_EQ (endOfTrackTick (file), c.endTick) << c.totalBeats;
    }

    // Pending sums across many long segments stay within four bytes too.
    const auto cue = cueWith ({ musicalSegment (120.0, 4, 4, 400000.0), musicalSegment (120.0, 4, 4, 400000.0) });
    // 400000 quarter notes are 192000000 ticks, which fits by itself, but the two together reach
    // 384000000. With no event in between to use up the first length, the limit has to hold for
    // the sum and not just for each segment.
    ASSERT_TRUE (MidiTempoMapExporter().writeTempoMap (cue, file, { false, false, false }).succeeded());
    EXPECT_EQ (readBytes (file), headerFollowedBy ({ 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x2F, 0x00 }));
    EXPECT_EQ (endOfTrackTick (file), 268435455);
}

TEST (MidiTempoMapExporter, LengthFallsBackToSecondsAtTempo)
{
    ScratchFolder scratch;
    const auto file = scratch.file ("fallback-length.mid");

    // NaN beats send the first segment to its 10 seconds at 90 BPM. The second has neither beats
    // nor seconds, and the third uses its beats directly.
    const auto cue = cueWith ({ musicalSegment (90.0, 4, 4, std::nan (""), {}, 10.0),
                                musicalSegment (120.0, 4, 4, 0.0),
                                musicalSegment (120.0, 5, 4, 4.0) });
    // With only the meter map on, a segment contributes one event, so its delta shows exactly the
    // length of the segment before it.
    ASSERT_TRUE (MidiTempoMapExporter().writeTempoMap (cue, file, { false, true, false }).succeeded());

    // 15 quarter notes (7200 ticks), then a segment of no length sharing its tick with the next.
    const Bytes body { 0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08,
                       0xB8, 0x20, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08,
                       0x00, 0xFF, 0x58, 0x04, 0x05, 0x02, 0x18, 0x08,
                       0x8F, 0x00, 0xFF, 0x2F, 0x00 };
    EXPECT_EQ (readBytes (file), headerFollowedBy (body));
    expectMidoReadsTheTempoMap (file, cue, { false, true, false });
}

TEST (MidiTempoMapExporter, NumeratorAboveByteRangeIsWrittenAs255)
{
    ScratchFolder scratch;
    const auto file = scratch.file ("wide.mid");
    const auto cue = cueWith ({ musicalSegment (120.0, 300, 16, 4.0) });

    ASSERT_TRUE (MidiTempoMapExporter().writeTempoMap (cue, file).succeeded());
    const auto bytes = readBytes (file);
    // The meter event's data ends at byte 36, so 37 bytes are needed before the indexing below.
    // The two headers take 22 bytes, the tempo event 7, and the delta, FF 58 and 04 another 4,
    // which puts the numerator at 33. The denominator 16 follows as 04, since 2 to the 4th is 16.
    ASSERT_GE (bytes.size(), 37u);
    EXPECT_EQ (bytes[33], 0xFF);
    EXPECT_EQ (bytes[34], 0x04);
    expectMidoReadsTheTempoMap (file, cue, { true, true, false });
}

TEST (MidiTempoMapExporter, ValidationRefusesWhatAMidiFileCannotCarry)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto bpmSentence = "A musical segment contains an invalid BPM value.";
    const auto slowSentence = "A musical segment contains a BPM value that a MIDI file cannot hold.";
    const auto numeratorSentence = "A musical segment contains an invalid meter numerator.";
    const auto denominatorSentence = "A musical segment contains an invalid meter denominator.";

    struct Case { const char* label; std::vector<MusicalSegment> segments; std::string message; };
    // A tempo has three bytes, at most 16777215 microseconds. 3.5 BPM would need 17142857, while
    // 2.0e8 BPM comes to 0.3 and rounds to zero. Denominators must be powers of two, which rules
    // out 6 and 12. Segments are checked in order, so the zero tempo in the first is reported
    // ahead of the bad meter in the second.
    const Case cases[] = {
        { "no segments", {}, "This cue does not contain Calculator-generated musical structure." },
        { "zero tempo", { musicalSegment (0.0, 4, 4, 4.0) }, bpmSentence },
        { "NaN tempo", { musicalSegment (nan, 4, 4, 4.0) }, bpmSentence },
        { "negative tempo", { musicalSegment (-10.0, 4, 4, 4.0) }, bpmSentence },
        { "tempo needing four bytes", { musicalSegment (3.5, 4, 4, 4.0) }, slowSentence },
        { "tempo rounding to no microseconds", { musicalSegment (2.0e8, 4, 4, 4.0) }, slowSentence },
        { "zero numerator", { musicalSegment (120.0, 0, 4, 4.0) }, numeratorSentence },
        { "zero denominator", { musicalSegment (120.0, 4, 0, 4.0) }, denominatorSentence },
        { "denominator of six", { musicalSegment (120.0, 4, 6, 4.0) }, denominatorSentence },
        { "first failure wins", { musicalSegment (0.0, 4, 4, 4.0), musicalSegment (120.0, 4, 6, 4.0) }, bpmSentence },
        { "later segment checked", { musicalSegment (120.0, 4, 4, 4.0), musicalSegment (120.0, 4, 12, 4.0) },
          denominatorSentence },
    };

    ScratchFolder scratch;
    const auto file = scratch.file ("invalid.mid");

    for (const auto& c : cases)
    {
        // Checks come before the file is touched. The path is shared by the cases, so a file
        // created by one refused cue would also be seen by the next.
        const auto result = MidiTempoMapExporter().writeTempoMap (cueWith (c.segments), file);
        EXPECT_EQ (result.code, ProjectDocumentErrorCode::invalidProjectData) << c.label;
        EXPECT_EQ (result.message, c.message) << c.label;
        EXPECT_TRUE (result.details.empty()) << c.label;
        EXPECT_FALSE (file.exists()) << c.label;
    }

    // A cue without the optional structure has to give the same sentence as one whose structure
    // holds no segments, so the missing optional must be tested before it is read.
    Cue withoutStructure;
    EXPECT_EQ (MidiTempoMapExporter().validate (withoutStructure).message,
               "This cue does not contain Calculator-generated musical structure.");

    // The slowest tempo whose microseconds still fit three bytes is accepted.
    EXPECT_TRUE (MidiTempoMapExporter().validate (cueWith ({ musicalSegment (3.5763, 4, 4, 4.0) })).succeeded());
    // One is 2 to the power 0 and is therefore a valid denominator, which the file stores as 0.
    EXPECT_TRUE (MidiTempoMapExporter().validate (cueWith ({ musicalSegment (120.0, 4, 1, 4.0) })).succeeded());
}

TEST (MidiTempoMapExporter, WritingReplacesAnExistingFileAndLeavesNoTemporaryBehind)
{
    ScratchFolder scratch;
    const auto file = scratch.file ("cue.mid");
    // The old content is 300 bytes, longer than the 42 the export produces, so the size check
    // below would reveal a tail left from it.
    ASSERT_TRUE (file.replaceWithText (juce::String::repeatedString ("old", 100)));

    const auto cue = cueWith ({ musicalSegment (120.0, 4, 4, 16.0) });
    ASSERT_TRUE (MidiTempoMapExporter().writeTempoMap (cue, file).succeeded());
    EXPECT_EQ (file.getSize(), 42);
    // Counts whatever is in the folder, files and directories alike: just the destination may be
    // left once the write is over.
    EXPECT_EQ (scratch.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    expectMidoReadsTheTempoMap (file, cue, { true, true, false });
}

// The cue itself is valid, so the failures come from the destination. An empty File gets its own
// sentence, while a path that cannot be opened for writing gets a shared one.
TEST (MidiTempoMapExporter, FileFailuresReportCodeSeven)
{
    ScratchFolder scratch;
    const auto cue = cueWith ({ musicalSegment (120.0, 4, 4, 16.0) });

    const auto noFile = MidiTempoMapExporter().writeTempoMap (cue, juce::File());
    EXPECT_EQ (noFile.code, ProjectDocumentErrorCode::writeFailed);
    EXPECT_EQ (noFile.message, "No destination file was selected.");

    // The parent folder does not exist, and the exporter reports this instead of creating it.
    const auto missingFolder = MidiTempoMapExporter().writeTempoMap (cue, scratch.file ("absent/cue.mid"));
    EXPECT_EQ (missingFolder.code, ProjectDocumentErrorCode::writeFailed);
    EXPECT_EQ (missingFolder.message, "The MIDI file could not be created.");

    const auto folder = scratch.file ("a folder.mid");
    ASSERT_TRUE (folder.createDirectory());
    const auto onFolder = MidiTempoMapExporter().writeTempoMap (cue, folder);
    EXPECT_EQ (onFolder.code, ProjectDocumentErrorCode::writeFailed);
    EXPECT_EQ (onFolder.message, "The MIDI file could not be created.");
    // A write that replaces its target must not remove a folder of that name on the way to
    // failing.
    EXPECT_TRUE (folder.isDirectory());
}

TEST (MidiTempoMapExporter, FailedWriteLeavesTheExistingFileAsItWas)
{
    ScratchFolder scratch;
    const auto file = scratch.file ("keep.mid");
    const auto cue = cueWith ({ musicalSegment (120.0, 4, 4, 16.0) });
    ASSERT_TRUE (MidiTempoMapExporter().writeTempoMap (cue, file, everything).succeeded());
    const auto before = readBytes (file);

    // A file-size limit of zero makes every write fail, as a full disk would.
    rlimit original {};
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &original), 0);
    // Going over the file-size limit raises SIGXFSZ, which ends the process by default. Ignored,
    // the signal leaves the write to return an error that the exporter can report.
    const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit none = original;
    // Lowers the soft limit alone. The hard limit keeps its value, since an unprivileged process
    // could not raise it again and later tests could then write nothing.
    none.rlim_cur = 0;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &none), 0);

    const auto result = MidiTempoMapExporter().writeTempoMap (cue, file);

    // Restored right after the call and before the first check: the limit holds for the whole
    // process and is inherited by the Python reader started below. No fatal assertion may stand
    // between setting it and this line, or it would stay in force.
    setrlimit (RLIMIT_FSIZE, &original);
    std::signal (SIGXFSZ, previousHandler);

    EXPECT_EQ (result.code, ProjectDocumentErrorCode::writeFailed);
    EXPECT_EQ (result.message, "The MIDI file could not be written.");
    // The earlier export had markers and the failed one did not, so even a complete replacement
    // would differ from these bytes. Together with the child count this shows that neither the
    // target nor a leftover was affected.
    EXPECT_EQ (readBytes (file), before);
    EXPECT_EQ (scratch.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    expectMidoReadsTheTempoMap (file, cue, everything, { "Cue" });
}

// The whole drag-to-DAW road: a cue in the calculator, every segment with a chosen Cue Optimiser
// strategy or Perfect Fit option, converted and written. Each region's events must land on the
// barline the previous regions' whole bars reach, and the track must end on the cue's last barline.
TEST (MidiTempoMapExporter, CalculatorChoicesLandOnBarlinesInTheWrittenFile)
{
    // Edits go to the active segment, so the first is filled in before another is added; the added
    // one then becomes the target of the next edit.
    AppState state;
    state.updateActiveSegment ([] (SegmentData& s)
    {
        s.name = "Chase";
        s.isChained = true;
        s.mode = CalcMode::cueOptimiser;
        s.tempo = 97.0;
        s.timeSignature = { 7, 8 };
        s.endTimecode = "00:00:31:07";
    });
    state.addSegment();
    state.updateActiveSegment ([] (SegmentData& s)
    {
        s.name = "Landing";
        s.isChained = true;
        s.mode = CalcMode::perfectFit;
        s.tempo = 132.0;
        s.timeSignature = { 3, 4 };
        // Starts at the timecode where the first segment ends, so the two form one unbroken cue.
        s.startTimecode = "00:00:31:07";
        s.endTimecode = "00:00:44:19";
    });

    // Segment 0 has to be active before its result is read. The lambda returns the list by value,
    // so it stays intact while the loop below changes the state it came from.
    const auto strategies = [&] { state.setActiveIndex (0); return state.getActiveResult().strategies; }();
    ASSERT_FALSE (strategies.empty());

    for (const auto& strategy : strategies)
    {
        SCOPED_TRACE (strategy.strategyName.toStdString());
        // Selections apply to the active segment, which is why the index is set before each one.
        // The Perfect Fit options are read after the strategy has been chosen and are copied, so
        // the list outlives the selection made from it.
        state.setActiveIndex (0);
        state.selectActiveMidiOptimiserStrategy (strategy);
        state.setActiveIndex (1);
        const auto options = state.getActiveResult().perfectFitOptions;
        ASSERT_FALSE (options.empty());
        state.selectActivePerfectFitOption (options.front());

        const auto conversion = SegmentToCueConverter().convert (state.getActiveCueSegments());
        ASSERT_TRUE (conversion.succeeded()) << conversion.result.message;

        ScratchFolder scratch;
        const auto file = scratch.file ("cue.mid");
        ASSERT_TRUE (MidiTempoMapExporter().writeTempoMap (conversion.cue, file, everything).succeeded());

        const auto read = runReaderScript ("midi_dump.py", file);
        ASSERT_EQ (read.exitCode, 0) << read.output;
        const auto parsed = juce::JSON::parse (read.output);
        const auto* events = parsed["events"].getArray();
        ASSERT_NE (events, nullptr);

        std::vector<std::pair<juce::int64, double>> regionStarts; // tick, tempo
        // Running position in quarter notes, kept as a double and rounded to ticks separately at
        // each barline, so rounding does not build up. Four bars of 7/8 are 14 quarter notes,
        // which puts the next region at tick 6720.
        double barlineQuarterNotes = 0.0;
        for (const auto& region : strategy.regions)
        {
            regionStarts.emplace_back (std::llround (barlineQuarterNotes * 480.0), region.bpm);
            barlineQuarterNotes += region.bars * getQuarterNotesPerBar (region.meterNumerator, region.meterDenominator);
        }
        const auto& option = options.front();
        // The Perfect Fit segment counts as one more region: it begins on the barline where the
        // strategy's last region ends and adds its own whole bars.
        regionStarts.emplace_back (std::llround (barlineQuarterNotes * 480.0), option.bpm);
        barlineQuarterNotes += option.bars * getQuarterNotesPerBar (option.meterNumerator, option.meterDenominator);

        std::vector<std::pair<juce::int64, juce::int64>> tempoEvents;
        for (const auto& event : *events)
            if (event["type"].toString() == "set_tempo")
                tempoEvents.emplace_back (static_cast<juce::int64> (event["tick"]), static_cast<juce::int64> (event["tempo"]));

        // Fatal on purpose: the loop below indexes both lists with one counter, and a differing
        // count would run past the shorter one.
        ASSERT_EQ (tempoEvents.size(), regionStarts.size());
        for (std::size_t i = 0; i < regionStarts.size(); ++i)
        {
            EXPECT_EQ (tempoEvents[i].first, regionStarts[i].first) << i;
            EXPECT_EQ (tempoEvents[i].second, std::llround (60000000.0 / regionStarts[i].second)) << i;
        }

        EXPECT_EQ (events->getLast()["type"].toString(), "end_of_track");
        // The end is worked out from whole bars, not from the timecodes, so a length rounded from
        // seconds would be noticed when it misses the barline by a tick.
        EXPECT_EQ (static_cast<juce::int64> (events->getLast()["tick"]), std::llround (barlineQuarterNotes * 480.0));

        // Both segments are linked, so their own names stand without the cue name. A strategy of
        // several regions adds letters, "Chase - A", "Chase - B" and so on; with a single region
        // the name stays plain. "Landing" is one region and gets no letter.
        std::vector<juce::String> expectedMarkers;
        for (std::size_t i = 0; i < strategy.regions.size(); ++i)
            expectedMarkers.push_back (strategy.regions.size() > 1 ? "Chase - " + juce::String::charToString (static_cast<juce::juce_wchar> ('A' + i))
                                                                    : juce::String ("Chase"));
        expectedMarkers.push_back ("Landing");
        EXPECT_EQ (markerTexts (file), expectedMarkers);
    }
}
