#pragma once

#include "core/FrameRateOption.h"
#include "core/TimeSignature.h"

#include <juce_core/juce_core.h>

namespace quorvel
{

struct MusicalDurationFormatResult
{
    juce::String text;               // e.g. "4 Bars + 2 Quarter Notes + approx. 3 frames"
    double totalQuarterNotes = 0.0;  // seconds x tempo / 60
};

// Reads a length as whole bars, leftover beats, shorter note values and a last leftover in frames.
MusicalDurationFormatResult formatMusicalDuration (double seconds, double bpm, int numerator,
                                                  int denominator, double framesPerSecond);

MusicalDurationFormatResult formatMusicalDuration (double seconds, double bpm, TimeSignature meter,
                                                  const FrameRateOption& rate);

} // namespace quorvel
