/*
 * Turns a segment's length, tempo, bars and meter into display text. calculate clamps the length,
 * hands it to the solver for the segment's mode, and lets applyMusicalMode reword the outcome if
 * the segment asks for it. Tempo math is done in quarter notes throughout, with
 * getQuarterNotesPerBar as the bridge from bars. The clipboard summary goes through calculate
 * again for each segment, so it does not depend on a result held elsewhere.
 */
#include "core/CalculationEngine.h"

#include "core/EngineText.h"
#include "core/MusicalDurationFormatter.h"
#include "core/Timecode.h"

#include <cmath>
#include <cstdint>

namespace quorvel
{

using namespace engine;

namespace
{
    juce::String barsAtTempoLine (int bars, double bpm, int numerator, int denominator)
    {
        return juce::String (bars) + (bars == 1 ? " Bar @ " : " Bars @ ") + withDecimals (bpm, 3)
             + " BPM, " + meterText (numerator, denominator);
    }

    // Plain results need just a headline and lines. A recommendation view also lists the user's
    // stored selections, read from the segment and not from the result, before the cards.
    juce::String summaryBlock (const SegmentData& segment, const CalculationResult& result)
    {
        juce::String block;
        block << "--- " << segment.name << " ---\n";

        if (! result.recommendationView)
        {
            block << "Result: " << result.headline << "\n" << result.lines.joinIntoString ("\n");
            return block;
        }

        block << "Result: " << (result.headline.isEmpty() ? juce::String ("Recommendations") : result.headline) << "\n";
        block << result.contextLine << "\n";

        if (const auto& option = segment.selectedPerfectFitOption)
        {
            block << "Selected Perfect Fit:\n"
                  << barsAtTempoLine (option->bars, option->bpm, option->meterNumerator, option->meterDenominator)
                  << "\n";
        }

        if (const auto& strategy = segment.selectedCueOptimiserStrategy)
        {
            block << "Selected Cue Optimiser:\n"
                  << (strategy->recommendationName.isEmpty() ? strategy->strategyName : strategy->recommendationName);

            // The separator is not ASCII, so it has to go through fromUTF8; JUCE's plain char
            // constructor expects ASCII.
            if (strategy->label.isNotEmpty())
                block << juce::String::fromUTF8 (" \xe2\x80\x94 ") << strategy->label;

            // The overall bars and tempo are printed only when both are positive, which avoids a
            // line of zeros.
            if (strategy->bars > 0 && strategy->bpm > 0.0)
                block << "\n" << barsAtTempoLine (strategy->bars, strategy->bpm, strategy->meterNumerator, strategy->meterDenominator);

            block << "\n";
        }

        for (const auto& section : result.sections)
        {
            block << section.title << ":\n";

            if (section.value.isNotEmpty())
                block << section.value << "\n";

            block << section.lines.joinIntoString ("\n") << "\n";
        }

        return block;
    }
} // namespace

// The 4.0 keeps the division in floating point: 7/8 gives 7 * 0.5 = 3.5, where integer division
// would give 0. The result is always positive, so callers can divide by it.
double getQuarterNotesPerBar (int numerator, int denominator)
{
    return juce::jmax (1, numerator) * (4.0 / juce::jmax (1, denominator));
}

CalculationResult CalculationEngine::calculate (const SegmentData& segment) const
{
    const auto durationSeconds = calculateDurationSeconds (segment);
    const auto rate = findFrameRate (segment.fpsLabel);

    CalculationResult result;

    switch (segment.mode)
    {
        case CalcMode::barsBeats:
            result = solveBarsBeats (durationSeconds, segment.tempo, segment.timeSignature);
            break;
        case CalcMode::tempo:
            result = solveTempo (durationSeconds, segment.bars, segment.timeSignature);
            break;
        case CalcMode::duration:
            result = solveDuration (segment.bars, segment.tempo, segment.timeSignature, rate);
            break;
        case CalcMode::perfectFit:
            result = solvePerfectFit (segment, durationSeconds, rate);
            break;
        case CalcMode::cueOptimiser:
            result = solveMidiOptimiser (segment, durationSeconds);
            break;
        // A mode value outside the enum leaves the result empty.
        default:
            break;
    }

    // This has to follow the solver, because it edits the solver's headline and lines instead of
    // computing a result from nothing.
    if (segment.isMusicalMode)
        result = applyMusicalMode (segment, durationSeconds, std::move (result));

    return result;
}

juce::String CalculationEngine::formatTimeDifference (const SegmentData& segment) const
{
    return formatSeconds (segment.effectiveDurationSeconds, 3);
}

juce::String CalculationEngine::buildClipboardSummary (const std::vector<SegmentData>& segments) const
{
    juce::StringArray blocks;

    for (const auto& segment : segments)
        blocks.add (summaryBlock (segment, calculate (segment)));

    return blocks.joinIntoString ("\n\n");
}

double CalculationEngine::calculateDurationSeconds (const SegmentData& segment) const
{
    // jmax keeps its first argument when the comparison fails, so not-a-number also reads as 0.
    return juce::jmax (0.0, segment.effectiveDurationSeconds);
}

// The meter is only printed here: the count is in quarter notes, so 4/4 and 6/8 give the same
// number for the same length and tempo.
CalculationResult CalculationEngine::solveBarsBeats (double durationSeconds, double tempo, TimeSignature meter) const
{
    const auto quarterNotes = secondsToBeats (durationSeconds, tempo);

    CalculationResult result;
    result.headline = withDecimals (quarterNotes, 2) + " Quarter Notes";
    result.lines.add ("Total Quarter Notes: " + withDecimals (quarterNotes, 2));
    result.lines.add ("Duration: " + formatSeconds (durationSeconds, 3));
    result.lines.add ("Time Signature: " + meterText (meter.numerator, meter.denominator));
    return result;
}

CalculationResult CalculationEngine::solveTempo (double durationSeconds, int bars, TimeSignature meter) const
{
    CalculationResult result;

    // Written as a negated comparison so that not-a-number is caught too, before the division
    // below.
    if (! (durationSeconds > 0.0))
    {
        result.headline = "0 BPM";
        result.lines.add ("Duration is zero");
        return result;
    }

    // Negative bars count as 0. For 8 bars of 4/4 in 15 s, 32 quarter notes give 32 * 60 / 15 =
    // 128 BPM.
    const auto quarterNotes = juce::jmax (0, bars) * getQuarterNotesPerBar (meter.numerator, meter.denominator);
    const auto bpm = quarterNotes * 60.0 / durationSeconds;

    result.headline = withDecimals (bpm, 3) + " BPM";
    result.lines.add ("Exact BPM: " + withDecimals (bpm, 4));
    result.lines.add ("Rounded: " + juce::String (roundToIntSaturating (bpm)) + " BPM");
    result.lines.add ("Total Quarter Notes: " + withDecimals (quarterNotes, 2));
    return result;
}

CalculationResult CalculationEngine::solveDuration (int bars, double tempo, TimeSignature meter,
                                                    const FrameRateOption& rate) const
{
    // The reverse of solveTempo: bars and tempo are given and the length follows, so the segment's
    // own duration plays no part. 8 bars of 4/4 at 120 BPM are 32 quarter notes, or 16 s.
    const auto quarterNotes = juce::jmax (0, bars) * getQuarterNotesPerBar (meter.numerator, meter.denominator);
    const auto seconds = beatsToSeconds (quarterNotes, tempo);

    CalculationResult result;
    result.headline = Timecode::fromSeconds (seconds, rate);
    result.lines.add ("Seconds: " + formatSeconds (seconds, 3));
    result.lines.add ("Total Quarter Notes: " + withDecimals (quarterNotes, 2));
    result.lines.add ("At " + rate.label + " FPS");
    return result;
}

// Takes the result by value and returns it edited. Tempo and duration results pass through
// unchanged, as does a Perfect Fit result whose first card lacks the expected line.
CalculationResult CalculationEngine::applyMusicalMode (const SegmentData& segment, double durationSeconds,
                                                       CalculationResult result) const
{
    const auto& rate = findFrameRate (segment.fpsLabel);
    const auto meter = segment.timeSignature;

    if (segment.mode == CalcMode::barsBeats)
    {
        const auto musical = formatMusicalDuration (durationSeconds, segment.tempo, meter, rate);
        result.headline = musical.text;
        // The solver's lines are dropped and rebuilt, so the quarter-note total comes from the
        // same formatting call as the headline.
        result.lines.clear();
        result.lines.add ("Total Quarter Notes: " + withDecimals (musical.totalQuarterNotes, 2));
        result.lines.add ("Duration: " + formatSeconds (durationSeconds, 3));
        result.lines.add ("Time Signature: " + meterText (meter.numerator, meter.denominator));
        return result;
    }

    // The order of the tests matters: front() and lines[0] are read only once the card and its
    // first line are known to exist. The line is recognised by its text, so changing the "Ending
    // bar:" prefix where it is produced would silently turn this rewrite off.
    if (segment.mode == CalcMode::perfectFit && result.recommendationView && ! result.sections.empty()
        && ! result.sections.front().lines.isEmpty()
        && result.sections.front().lines[0].startsWith ("Ending bar:"))
    {
        const auto beats = secondsToBeats (durationSeconds, segment.tempo);
        const auto quarterNotesPerBar = getQuarterNotesPerBar (meter.numerator, meter.denominator);
        // The small margin stops rounding from losing a bar: 27.9999999 beats in 4/4 count as 7
        // bars, not as 6 and almost a full one. The remainder can then fall just below 0, hence
        // the floor on the next line. With 30 beats, 7 bars leave 2, which is 1 s at 120 BPM.
        const auto wholeBars = std::floor ((beats + 0.000001) / quarterNotesPerBar);
        const auto rest = juce::jmax (0.0, beats - wholeBars * quarterNotesPerBar);
        const auto restSeconds = beatsToSeconds (rest, segment.tempo);

        result.sections.front().lines.set (0, "Ending bar: " + formatMusicalDuration (restSeconds, segment.tempo, meter, rate).text);
    }

    return result;
}

} // namespace quorvel
