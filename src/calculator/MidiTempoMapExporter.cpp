/*
 * Writes a cue's musical structure as a Standard MIDI File with a single track of tempo, time
 * signature and marker events. writeTempoMap validates first, because naming the markers and
 * encoding the events both rely on a structure being present with usable tempos and meters. It
 * then makes one marker name per region and encodes the events into a separate body, since the
 * track header has to state the body's length. Headers and body are joined in memory and handed to
 * the file writer in one piece.
 */
#include "calculator/MidiTempoMapExporter.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "calculator/CalculatorSessionSnapshot.h"
#include "calculator/PreferredMusicalInterpretation.h"
#include "core/SafeFileWriter.h"

namespace quorvel
{

namespace
{
using Bytes = std::vector<std::uint8_t>;

// Used both for the header's division field and for turning quarter notes into ticks; the two must
// agree or every position in the file is scaled wrongly.
constexpr int ticksPerQuarterNote = 480;

// Standard MIDI Files allow variable-length quantities of at most four bytes.
constexpr std::uint32_t maxVariableLengthQuantity = 0x0FFFFFFF;

// The tempo field holds microseconds per quarter note in three bytes.
constexpr double maxMicrosecondsPerQuarterNote = 16777215.0;

juce::String fromUtf8 (const std::string& text)
{
    return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
}

// For faults in the cue itself; writeFailure below is for faults with the destination.
ProjectDocumentResult invalidCue (std::string message)
{
    return ProjectDocumentResult::failure (ProjectDocumentErrorCode::invalidProjectData, std::move (message), {});
}

ProjectDocumentResult writeFailure (std::string message)
{
    return ProjectDocumentResult::failure (ProjectDocumentErrorCode::writeFailed, std::move (message), {});
}

// Halves until an odd number is left: 8 goes to 4, 2, 1 and gives 3, while 6 stops at 3 and gives
// -1. Zero and negative values count as 1 and give 0, so callers have to test the sign themselves.
int denominatorPowerOfTwo (int denominator)
{
    auto value = juce::jmax (1, denominator);
    auto exponent = 0;

    while (value > 1 && value % 2 == 0)
    {
        value /= 2;
        ++exponent;
    }

    return value == 1 ? exponent : -1;
}

// 120 BPM gives 500000. The floor of 0.001 keeps a zero or negative tempo from dividing by zero or
// changing sign.
double microsecondsPerQuarterNote (double bpm)
{
    // std::round rounds halves away from zero.
    return std::round (60000000.0 / juce::jmax (0.001, bpm));
}

// Tests the rounded value that would be stored. 4 BPM gives 15000000 and fits; 3.5 BPM gives about
// 17142857, which is more than three bytes hold.
bool tempoFitsMidiFile (double bpm)
{
    const auto microseconds = microsecondsPerQuarterNote (bpm);
    return microseconds >= 1.0 && microseconds <= maxMicrosecondsPerQuarterNote;
}

// The negated test also sends NaN to 0. The upper limit is applied before the cast, since
// converting a double that is out of range for the integer type is undefined.
std::uint32_t clampTicks (double ticks)
{
    if (! (ticks > 0.0))
        return 0;

    return ticks >= static_cast<double> (maxVariableLengthQuantity) ? maxVariableLengthQuantity
                                                                     : static_cast<std::uint32_t> (ticks);
}

// Adds in 64 bits so the sum cannot wrap, then holds it at the largest delta the file can carry.
std::uint32_t addTicks (std::uint32_t a, std::uint32_t b)
{
    const auto sum = static_cast<std::uint64_t> (a) + b;
    return sum >= maxVariableLengthQuantity ? maxVariableLengthQuantity : static_cast<std::uint32_t> (sum);
}

// The stored quarter-note total is preferred, and duration times tempo stands in when it is
// missing or not finite. 16 quarter notes give 7680 ticks; without a total, 2 s at 90 BPM is 3
// quarter notes, or 1440 ticks. With neither, the segment has no length.
std::uint32_t ticksForSegment (const MusicalSegment& segment)
{
    auto quarterNotes = 0.0;

    if (std::isfinite (segment.totalBeats) && segment.totalBeats > 0.0)
        quarterNotes = segment.totalBeats;
    else if (segment.durationSeconds > 0.0 && segment.bpm > 0.0)
        quarterNotes = segment.durationSeconds * segment.bpm / 60.0;

    return clampTicks (std::round (quarterNotes * ticksPerQuarterNote));
}

// Keeps only the low eight bits, so callers can pass a wider value shifted down without masking
// it.
void appendByte (Bytes& bytes, int value)
{
    bytes.push_back (static_cast<std::uint8_t> (value & 0xFF));
}

void appendAscii (Bytes& bytes, const char* text)
{
    for (; *text != 0; ++text)
        appendByte (bytes, *text);
}

// MIDI files store the high byte first on every platform: 480 becomes 01 E0.
void appendUInt16BE (Bytes& bytes, std::uint16_t value)
{
    appendByte (bytes, value >> 8);
    appendByte (bytes, value);
}

void appendUInt32BE (Bytes& bytes, std::uint32_t value)
{
    appendByte (bytes, static_cast<int> (value >> 24));
    appendByte (bytes, static_cast<int> (value >> 16));
    appendByte (bytes, static_cast<int> (value >> 8));
    appendByte (bytes, static_cast<int> (value));
}

// Splits the value into groups of seven bits, lowest first, then writes them highest first with
// the top bit set on all but the last. 480 gives 83 60. The do loop makes 0 come out as one zero
// byte, and the limit above keeps the result to four bytes.
void appendVariableLengthQuantity (Bytes& bytes, std::uint32_t value)
{
    value = juce::jmin (value, maxVariableLengthQuantity);

    std::uint8_t groups[5] {};
    auto count = 0;

    do
    {
        groups[count++] = static_cast<std::uint8_t> (value & 0x7F);
        value >>= 7;
    } while (value > 0 && count < 5);

    while (count > 1)
        appendByte (bytes, groups[--count] | 0x80);

    appendByte (bytes, groups[0]);
}

// The length written in front counts UTF-8 bytes, not characters, so it has to be taken after the
// conversion.
void appendTextBytes (Bytes& bytes, const juce::String& text)
{
    const auto utf8 = text.toStdString();
    const auto length = juce::jmin (utf8.size(), static_cast<std::size_t> (maxVariableLengthQuantity));

    appendVariableLengthQuantity (bytes, static_cast<std::uint32_t> (length));
    bytes.insert (bytes.end(), utf8.begin(), utf8.begin() + static_cast<std::ptrdiff_t> (length));
}

// Tempo meta event: three data bytes, high byte first. 120 BPM is stored as 07 A1 20. The limit is
// applied before the cast, so the value always fits those bytes.
void appendTempoEvent (Bytes& bytes, std::uint32_t delta, double bpm)
{
    const auto microseconds = static_cast<std::int32_t> (
        juce::jlimit (1.0, maxMicrosecondsPerQuarterNote, microsecondsPerQuarterNote (bpm)));

    appendVariableLengthQuantity (bytes, delta);
    appendByte (bytes, 0xFF);
    appendByte (bytes, 0x51);
    appendByte (bytes, 0x03);
    appendByte (bytes, microseconds >> 16);
    appendByte (bytes, microseconds >> 8);
    appendByte (bytes, microseconds);
}

// The denominator is stored as a power of two, so 6/8 is written as 06 03. It must already have
// passed validate, because a -1 from the helper would be masked to FF. The numerator has one byte
// and is held at 255.
void appendTimeSignatureEvent (Bytes& bytes, std::uint32_t delta, int numerator, int denominator)
{
    appendVariableLengthQuantity (bytes, delta);
    appendByte (bytes, 0xFF);
    appendByte (bytes, 0x58);
    appendByte (bytes, 0x04);
    appendByte (bytes, juce::jlimit (1, 255, numerator));
    appendByte (bytes, denominatorPowerOfTwo (denominator));
    appendByte (bytes, 24); // MIDI clocks per metronome click
    appendByte (bytes, 8);  // thirty-second notes per quarter note
}

// A blank name is replaced, so no marker is written with empty text.
void appendMarkerEvent (Bytes& bytes, std::uint32_t delta, const juce::String& name)
{
    const auto text = name.trim();

    appendVariableLengthQuantity (bytes, delta);
    appendByte (bytes, 0xFF);
    appendByte (bytes, 0x06);
    appendTextBytes (bytes, text.isEmpty() ? juce::String ("Cue Marker") : text);
}

// The delta carries the time left after the last written event, which makes the track last until
// the end of the final segment.
void appendEndOfTrack (Bytes& bytes, std::uint32_t delta)
{
    appendVariableLengthQuantity (bytes, delta);
    appendByte (bytes, 0xFF);
    appendByte (bytes, 0x2F);
    appendByte (bytes, 0x00);
}

// One chained segment is enough to make the whole session linked, but a lone segment never is.
bool isLinkedMultiSegmentCue (const std::vector<SegmentData>& segments)
{
    if (segments.size() < 2)
        return false;

    for (const auto& segment : segments)
        if (segment.isChained)
            return true;

    return false;
}

// True for "Segment 12" but not for "Segment 12b", which counts as a name of its own.
bool isDefaultSegmentName (const juce::String& text)
{
    const auto trimmed = text.trim();

    if (! trimmed.startsWithIgnoreCase ("Segment "))
        return false;

    const auto number = trimmed.fromFirstOccurrenceOf (" ", false, false).trimStart();
    return number.isNotEmpty() && number.containsOnly ("0123456789");
}

// Unlinked segments prefer the cue's name. Linked ones would then all look alike, so a distinct
// segment name comes first, and otherwise the cue name gets a one-based number: index 1 of "Chase"
// gives "Chase - Segment 2".
juce::String calculatorSegmentName (const Cue& cue, const SegmentData& segment, int index, bool linked)
{
    const auto cueName = fromUtf8 (cue.cueName).trim();
    const auto segmentCueName = segment.cueName.trim();
    const auto name = segment.name.trim();
    const auto number = juce::String (index + 1);

    if (linked)
    {
        if (name.isNotEmpty() && ! name.equalsIgnoreCase (segmentCueName) && ! name.equalsIgnoreCase (cueName)
            && ! isDefaultSegmentName (name))
            return name;
        if (cueName.isNotEmpty())
            return cueName + " - Segment " + number;
        if (segmentCueName.isNotEmpty())
            return segmentCueName + " - Segment " + number;
        // Reached only when both cue names are blank, so a name still present here is a default
        // one such as "Segment 3" and is kept as it stands.
        if (name.isNotEmpty())
            return name;
        return "Segment " + number;
    }

    if (cueName.isNotEmpty())
        return cueName;
    if (segmentCueName.isNotEmpty())
        return segmentCueName;
    if (name.isNotEmpty())
        return name;
    return "Segment";
}

// At least 1, so every session segment that is visited adds a marker name.
int expectedMusicalRegionCount (const SegmentData& segment)
{
    return juce::jmax (1, static_cast<int> (getPreferredInterpretation (segment).regions.size()));
}

juce::String partSuffix (int part)
{
    if (part >= 0 && part < 26)
        return juce::String::charToString (static_cast<juce::juce_wchar> ('A' + part));

    return juce::String (part + 1);
}

// The suffix is added only when a segment is split into parts: "Chase" becomes "Chase - A", "Chase
// - B" and so on.
juce::String markerNameForPart (const juce::String& base, int part, bool hasParts)
{
    return hasParts ? base + " - " + partSuffix (part) : base;
}

juce::String markerFallbackName (const Cue& cue, const MusicalSegment& segment)
{
    const auto segmentName = fromUtf8 (segment.segmentName).trim();
    if (segmentName.isNotEmpty())
        return segmentName;

    const auto cueName = fromUtf8 (cue.cueName).trim();
    if (cueName.isNotEmpty())
        return cueName;

    return "Cue Marker";
}

// Returns exactly one name per structure region, in the same order, so writeTempoMap can index
// both lists together. The structure must be present.
std::vector<juce::String> makeMarkerNames (const Cue& cue)
{
    const auto& musicalSegments = cue.musicalStructure->segments;
    std::vector<juce::String> names;

    std::vector<SegmentData> calculatorSegments;
    if (cue.hasCalculatorSession() && deserializeCalculatorSession (fromUtf8 (*cue.calculatorSession), calculatorSegments))
    {
        const auto linked = isLinkedMultiSegmentCue (calculatorSegments);

        for (std::size_t i = 0; i < calculatorSegments.size() && names.size() < musicalSegments.size(); ++i)
        {
            const auto& segment = calculatorSegments[i];
            const auto base = calculatorSegmentName (cue, segment, static_cast<int> (i), linked);
            const auto count = expectedMusicalRegionCount (segment);
            const auto hasParts = segment.selectedCueOptimiserStrategy.has_value() && count > 1;

            // May run past the number of regions, because only the outer loop checks it; the
            // resize at the end drops the surplus.
            for (int part = 0; part < count; ++part)
                names.push_back (markerNameForPart (base, part, hasParts));
        }
    }

    // Covers a missing or unreadable session as well as one that is too short. With four regions
    // and session counts of 1 and 2, the fourth name comes from the region itself.
    while (names.size() < musicalSegments.size())
        names.push_back (markerFallbackName (cue, musicalSegments[names.size()]));

    names.resize (musicalSegments.size());
    return names;
}

ProjectDocumentResult writeBytesToFile (const juce::File& file, const Bytes& bytes)
{
    if (file == juce::File())
        return writeFailure ("No destination file was selected.");

    if (file.isDirectory())
        return writeFailure ("The MIDI file could not be created.");

    // Noted before writing, because it decides which message a failed replacement gets and the
    // attempt itself could change the answer.
    const auto existed = file.existsAsFile();

    switch (SafeFileWriter::writeBytes (file, bytes.data(), bytes.size()).failedStep)
    {
        case SafeFileWriter::Step::none:
            break;

        case SafeFileWriter::Step::createTemporary:
            return writeFailure ("The MIDI file could not be created.");

        case SafeFileWriter::Step::writeContent:
        case SafeFileWriter::Step::finishWriting:
        case SafeFileWriter::Step::checkWritten:
            return writeFailure ("The MIDI file could not be written.");

        case SafeFileWriter::Step::replaceTarget:
            return writeFailure (existed ? "The existing MIDI file could not be replaced."
                                         : "The MIDI file could not be created.");
    }

    return ProjectDocumentResult::success();
}
} // namespace

// Stops at the first problem and reports only that one. It writes nothing, so it can be called
// ahead of an export to see whether the cue qualifies.
ProjectDocumentResult MidiTempoMapExporter::validate (const Cue& cue) const
{
    if (! cue.hasMusicalStructure())
        return invalidCue ("This cue does not contain Calculator-generated musical structure.");

    for (const auto& segment : cue.musicalStructure->segments)
    {
        if (! std::isfinite (segment.bpm) || ! (segment.bpm > 0.0))
            return invalidCue ("A musical segment contains an invalid BPM value.");

        if (! tempoFitsMidiFile (segment.bpm))
            return invalidCue ("A musical segment contains a BPM value that a MIDI file cannot hold.");

        if (! (segment.meterNumerator > 0))
            return invalidCue ("A musical segment contains an invalid meter numerator.");

        // The sign test has to stay beside the power-of-two test, which on its own would accept 0
        // as if it were 1.
        if (! (segment.meterDenominator > 0) || denominatorPowerOfTwo (segment.meterDenominator) < 0)
            return invalidCue ("A musical segment contains an invalid meter denominator.");
    }

    return ProjectDocumentResult::success();
}

// Returns the validation failure unchanged, before the destination is touched.
ProjectDocumentResult MidiTempoMapExporter::writeTempoMap (const Cue& cue, const juce::File& destination,
                                                           const MidiExportOptions& options) const
{
    auto validation = validate (cue);
    if (! validation.succeeded())
        return validation;

    const auto markerNames = makeMarkerNames (cue);
    const auto& segments = cue.musicalStructure->segments;

    Bytes body;
    body.reserve (segments.size() * 32 + 4);

    // Every event of a segment sits at its start: the first one carries the ticks since the
    // last event written, the rest of that segment's events carry 0.
    std::uint32_t pending = 0;

    for (std::size_t i = 0; i < segments.size(); ++i)
    {
        const auto& segment = segments[i];
        auto delta = pending;
        auto wroteEvent = false;

        if (options.exportTempoMap)
        {
            appendTempoEvent (body, delta, segment.bpm);
            delta = 0;
            wroteEvent = true;
        }

        if (options.exportMeterMap)
        {
            appendTimeSignatureEvent (body, delta, segment.meterNumerator, segment.meterDenominator);
            delta = 0;
            wroteEvent = true;
        }

        if (options.exportMarkers)
        {
            appendMarkerEvent (body, delta, markerNames[i]);
            wroteEvent = true;
        }

        // Which events are written depends on the options alone, so either every segment writes or
        // none does. Segments of 7680 and 1440 ticks leave 1440 for the end of track; with every
        // switch off the lengths add up to 9120, and the file keeps its full duration without any
        // events.
        pending = wroteEvent ? ticksForSegment (segment) : addTicks (pending, ticksForSegment (segment));
    }

    appendEndOfTrack (body, pending);

    // The extra 22 bytes are the 14-byte file header and the 8-byte track header. The header
    // fields are a length of 6, format 0, one track and the ticks per quarter note.
    Bytes file;
    file.reserve (body.size() + 22);
    appendAscii (file, "MThd");
    appendUInt32BE (file, 6);
    appendUInt16BE (file, 0);
    appendUInt16BE (file, 1);
    appendUInt16BE (file, ticksPerQuarterNote);
    appendAscii (file, "MTrk");
    // Has to wait until the end-of-track event is in the body, because that event counts towards
    // the track length.
    appendUInt32BE (file, static_cast<std::uint32_t> (body.size()));
    file.insert (file.end(), body.begin(), body.end());

    return writeBytesToFile (destination, file);
}

// Tempo and meter without markers, the same choice as the defaults of MidiExportOptions.
ProjectDocumentResult MidiTempoMapExporter::writeTempoMap (const Cue& cue, const juce::File& destination) const
{
    return writeTempoMap (cue, destination, MidiExportOptions { true, true, false });
}

} // namespace quorvel
