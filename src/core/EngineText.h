#pragma once

#include <juce_core/juce_core.h>

// Number texts and unit conversions shared by every calculation mode and the clipboard summary.
namespace quorvel::engine
{

// Fixed-point with exactly that many decimals, locale-independent, no digit grouping; a negative
// value that rounds to zero keeps its minus sign ("-0.000").
juce::String withDecimals (double value, int decimals);

// withDecimals followed by " s".
juce::String formatSeconds (double seconds, int decimals);

// A meter as every text of the program writes it: "7/8".
juce::String meterText (int numerator, int denominator);

// Quarter notes in a length at a tempo (tempi count quarter notes per minute).
double secondsToBeats (double seconds, double tempo);

// Seconds of a number of quarter notes; 0 at a tempo of exactly 0.
double beatsToSeconds (double quarterNotes, double tempo);

// Round to nearest with halves to the even neighbour, as juce::roundToInt does in range, but
// saturating at the int range and reading not-a-number as 0, so absurd inputs stay defined.
int roundToIntSaturating (double value);

// floor() into an int, saturating at the int range; not-a-number reads as 0.
int floorToIntSaturating (double value);

} // namespace quorvel::engine
