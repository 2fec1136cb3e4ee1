#include "core/MusicalDurationFormatter.h"

#include "core/EngineText.h"

#include <cmath>
#include <cstdint>

namespace quorvel
{

namespace
{
    // Added before every whole-number division, and the size below which a remainder is nothing,
    // so lengths that are whole bars in decimal do not lose a bar to binary rounding.
    constexpr double tolerance = 0.000001;

    // Leftovers at or below a millisecond are not worth a frame count.
    constexpr double frameThresholdSeconds = 0.001;

    // Counts stay below 2^53, where every integer is exact as a double.
    constexpr double maxCount = 9.0e15;

    struct NoteValue
    {
        int denominator;
        double quarterNotes;
    };

    constexpr NoteValue noteValues[] = { { 2, 2.0 }, { 4, 1.0 }, { 8, 0.5 }, { 16, 0.25 }, { 32, 0.125 } };

    // floor() as a whole count; absurd lengths saturate instead of overflowing.
    std::int64_t floorCount (double value)
    {
        if (std::isnan (value))
            return 0;

        return (std::int64_t) std::floor (juce::jlimit (-maxCount, maxCount, value));
    }

    juce::String noteUnitName (int denominator, std::int64_t count)
    {
        juce::String name;

        switch (denominator)
        {
            case 1:  name = "Whole Note"; break;
            case 2:  name = "Half Note"; break;
            case 4:  name = "Quarter Note"; break;
            case 8:  name = "Eighth Note"; break;
            case 16: name = "Sixteenth Note"; break;
            case 32: name = "Thirty-second Note"; break;
            default: name = juce::String (denominator) + "th Note"; break;
        }

        return count == 1 ? name : name + "s";
    }

    juce::String formatBarCount (std::int64_t bars)
    {
        return juce::String (bars) + (bars == 1 ? " Bar" : " Bars");
    }

    void appendNoteUnit (juce::String& text, std::int64_t count, int denominator)
    {
        if (count >= 1)
            text << " + " << juce::String (count) << " " << noteUnitName (denominator, count);
    }
} // namespace

MusicalDurationFormatResult formatMusicalDuration (double seconds, double bpm, int numerator,
                                                  int denominator, double framesPerSecond)
{
    const auto n = juce::jmax (1, numerator);
    const auto d = juce::jmax (1, denominator);

    MusicalDurationFormatResult result;
    result.totalQuarterNotes = engine::secondsToBeats (seconds, bpm);

    const auto q = std::isnan (result.totalQuarterNotes) ? 0.0 : result.totalQuarterNotes;
    const auto barLength = n * (4.0 / d);
    const auto beatLength = 4.0 / d;

    auto bars = floorCount ((q + tolerance) / barLength);
    const auto remainder = juce::jmax (0.0, q - (double) bars * barLength);
    auto beats = floorCount ((remainder + tolerance) / beatLength);
    auto rest = juce::jmax (0.0, remainder - (double) beats * beatLength);

    // Rounding can leave a full bar of beats; fold whole bars back in at once rather than one
    // at a time, which would spin for ages on absurd lengths.
    if (beats >= n)
    {
        bars = juce::jmin ((std::int64_t) maxCount, bars + beats / n);
        beats %= n;
    }

    if (rest < tolerance)
        rest = 0.0;

    result.text = formatBarCount (bars);
    appendNoteUnit (result.text, beats, d);

    for (const auto& note : noteValues)
    {
        if (note.quarterNotes >= beatLength || note.quarterNotes > rest + tolerance)
            continue;

        const auto count = floorCount ((rest + tolerance) / note.quarterNotes);
        appendNoteUnit (result.text, count, note.denominator);
        rest = juce::jmax (0.0, rest - (double) count * note.quarterNotes);

        if (rest < tolerance)
        {
            rest = 0.0;
            break;
        }
    }

    const auto leftoverSeconds = engine::beatsToSeconds (rest, bpm);
    if (leftoverSeconds > frameThresholdSeconds)
    {
        const auto frames = engine::roundToIntSaturating (leftoverSeconds * framesPerSecond);
        if (frames > 0)
            result.text << " + approx. " << juce::String (frames) << (frames == 1 ? " frame" : " frames");
    }

    return result;
}

MusicalDurationFormatResult formatMusicalDuration (double seconds, double bpm, TimeSignature meter,
                                                  const FrameRateOption& rate)
{
    return formatMusicalDuration (seconds, bpm, meter.numerator, meter.denominator, rate.framesPerSecond);
}

} // namespace quorvel
