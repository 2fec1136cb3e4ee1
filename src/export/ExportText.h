#pragma once

#include "core/Cue.h"
#include "core/LocalDate.h"

#include <juce_core/juce_core.h>

#include <string>

// Value texts that the cue list and the cue sheet write alike; each exporter passes its own
// missing value (an em dash in the cue list, an empty cell in the cue sheet).
namespace quorvel
{

// The model's UTF-8 text as a juce::String for the exports. A project file can carry bytes that
// are not well-formed UTF-8 (a lone surrogate from a JSON escape, a cut sequence); each such
// byte becomes U+FFFD and NUL bytes are dropped, so every export writes valid UTF-8.
juce::String fromModelText (const std::string& text);

// "DD-MM-YYYY" (year padded to at least four digits), or the missing value for an invalid date.
juce::String dayMonthYearText (const LocalDate& date, const juce::String& missing);

// Whole seconds, rounded half away from zero and at least 0, as "M:SS" or "H:MM:SS". A duration
// that is not a finite number (a damaged file) gives the missing value, never "nan" or "inf".
juce::String minutesSecondsText (double seconds, const juce::String& missing);

// "120 BPM" within 0.0005 of a whole tempo, else three decimals ("120.250 BPM"); the missing
// value for a tempo that is not positive or not finite.
juce::String bpmText (double bpm, const juce::String& missing);

// The meter as "7/8", or the missing value when either part is 0 or negative.
juce::String meterText (int numerator, int denominator, const juce::String& missing);

// "R", the reel (at least 1), " C" and the trimmed cue number, or "-" when it is empty.
juce::String cueIdentityText (const Cue& cue);

} // namespace quorvel
