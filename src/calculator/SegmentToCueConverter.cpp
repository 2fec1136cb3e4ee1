/*
 * Builds a project cue from a calculator cue's segments in two passes: the input is checked first,
 * then the cue is filled in, so a failure returns before any cue field is set. The cue's identity,
 * number and reel come from the first segment, and its end from the last. The musical structure is
 * built from each segment's preferred interpretation, while the stored session is serialised from
 * the segments themselves. Segments are taken in the order given and are not sorted, so the caller
 * has to supply them in timeline order.
 */
#include "calculator/SegmentToCueConverter.h"

#include <cmath>

#include "calculator/CalculatorSessionSnapshot.h"
#include "calculator/PreferredMusicalInterpretation.h"
#include "core/CalculationEngine.h"
#include "core/FrameRateOption.h"
#include "core/Timecode.h"

namespace quorvel
{

namespace
{
SegmentToCueConversionResult conversionFailure (std::string message)
{
    SegmentToCueConversionResult conversion;
    conversion.result = ProjectDocumentResult::failure (ProjectDocumentErrorCode::invalidProjectData,
                                                        std::move (message), {});
    return conversion;
}

// A cue name of spaces alone counts as blank and gives way to the segment's name. The result can
// still be empty, which convert rejects.
juce::String getCueName (const SegmentData& segment)
{
    const auto cueName = segment.cueName.trim();
    return cueName.isNotEmpty() ? cueName : segment.name.trim();
}

std::string toStdString (const juce::String& text)
{
    return text.trim().toStdString();
}

// Splits a region's length into bars and leftover quarter notes. For 15 s at 120 BPM in 4/4 with 7
// bars, totalBeats is 30 and beats is 30 - 7 * 4 = 2.
MusicalSegment makeMusicalSegment (const PreferredMusicalRegion& region, int index, const juce::String& name,
                                   const juce::String& timecodeIn, const juce::String& timecodeOut)
{
    const auto length = juce::jmax (0.0, region.durationSeconds);
    const auto tempo = juce::jmax (0.0, region.bpm);
    const auto numerator = juce::jmax (1, region.meterNumerator);
    const auto denominator = juce::jmax (1, region.meterDenominator);
    const auto totalBeats = getTotalQuarterNotes (length, tempo);
    const auto bars = juce::jmax (0, region.bars);

    MusicalSegment segment;
    segment.segmentIndex = index;
    segment.segmentName = toStdString (name);
    segment.timecodeIn = toStdString (timecodeIn);
    segment.timecodeOut = toStdString (timecodeOut);
    segment.bpm = tempo;
    segment.meterNumerator = numerator;
    segment.meterDenominator = denominator;
    segment.bars = bars;
    // A bar count larger than the length holds would go negative, as 8 bars against 30 quarter
    // notes gives -2, so it is floored at 0.
    segment.beats = juce::jmax (0.0, totalBeats - bars * getQuarterNotesPerBar (numerator, denominator));
    segment.totalBeats = totalBeats;
    segment.durationSeconds = length;
    return segment;
}

MusicalStructure makeMusicalStructure (const std::vector<SegmentData>& segments)
{
    MusicalStructure structure;

    if (segments.empty())
        return structure;

    // The end set here is provisional: each region added below replaces it, so it survives only
    // when no segment yields a region.
    structure.timecodeIn = toStdString (segments.front().effectiveStartTimecode);
    structure.timecodeOut = toStdString (segments.back().effectiveEndTimecode);

    auto index = 1;

    for (const auto& calculatorSegment : segments)
    {
        const auto& rate = findFrameRate (calculatorSegment.fpsLabel);
        const auto reading = getPreferredInterpretation (calculatorSegment);

        // Each calculator segment's regions run from its own effective start, so gaps and
        // overlaps between segments stay where the timeline put them.
        auto cursor = Timecode::toSeconds (calculatorSegment.effectiveStartTimecode, rate);

        for (const auto& region : reading.regions)
        {
            // The cursor stays in unrounded seconds and timecodes are only formatted from it, so
            // frame rounding does not build up. Regions of 4 s and 6 s from 10 s run 10 to 14 and
            // 14 to 20.
            const auto end = cursor + juce::jmax (0.0, region.durationSeconds);
            const auto name = region.name.isNotEmpty() ? region.name : calculatorSegment.name;

            // The index starts at 1 and runs on across calculator segments, so it numbers regions
            // within the whole cue.
            auto musicalSegment = makeMusicalSegment (region, index++, name, Timecode::fromSeconds (cursor, rate),
                                                      Timecode::fromSeconds (end, rate));
            // This sums region lengths and leaves out gaps. It can differ from the cue's own
            // duration, which sums the segments' effective lengths.
            structure.durationSeconds += musicalSegment.durationSeconds;
            structure.timecodeOut = musicalSegment.timecodeOut;
            structure.segments.push_back (std::move (musicalSegment));

            cursor = end;
        }
    }

    return structure;
}
} // namespace

// The id depends on the segment's id alone, so converting the same segment again yields the same
// cue id even after its name or timing has changed.
CueId SegmentToCueConverter::makeCueId (const SegmentData& segment)
{
    return CueId::fromString ("cue-segment-" + std::to_string (segment.id));
}

SegmentToCueConversionResult SegmentToCueConverter::convert (const SegmentData& segment) const
{
    return convert (std::vector<SegmentData> { segment });
}

SegmentToCueConversionResult SegmentToCueConverter::convert (const std::vector<SegmentData>& segments) const
{
    if (segments.empty())
        return conversionFailure ("Select a calculator cue before sending it to Project.");

    const auto& first = segments.front();
    const auto cueName = getCueName (first);

    if (cueName.isEmpty())
        return conversionFailure ("Calculator segment must have a cue name before it can be added to a project.");

    auto totalSeconds = 0.0;

    for (const auto& segment : segments)
    {
        // The finite test is needed as well as the sign test, because not-a-number is not less
        // than 0 and would spoil the total.
        if (! std::isfinite (segment.effectiveDurationSeconds) || segment.effectiveDurationSeconds < 0.0)
            return conversionFailure ("Calculator segment duration must be a valid non-negative value.");

        totalSeconds += segment.effectiveDurationSeconds;
    }

    SegmentToCueConversionResult conversion;
    auto& cue = conversion.cue;
    cue.id = makeCueId (first);
    cue.cueNumber = toStdString (first.cueNumber);
    cue.cueName = cueName.toStdString();
    // A segment without a reel number goes to reel 1, and a stored number below 1 is raised to 1.
    cue.reelNumber = first.hasReelNumber ? juce::jmax (1, first.reelNumber) : 1;
    cue.timecodeIn = toStdString (first.effectiveStartTimecode);
    cue.timecodeOut = toStdString (segments.back().effectiveEndTimecode);
    cue.durationSeconds = totalSeconds;
    cue.difficulty = CueDifficulty::standard;
    cue.status = CueStatus::inProgress;
    cue.notes = {};
    cue.musicalStructure = makeMusicalStructure (segments);
    cue.calculatorSession = serializeCalculatorSession (segments).toStdString();
    conversion.result = ProjectDocumentResult::success();
    return conversion;
}

} // namespace quorvel
