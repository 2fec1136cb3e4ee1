#pragma once

#include "core/FrameRateOption.h"
#include "core/TimecodeValue.h"

#include <juce_core/juce_core.h>

namespace quorvel
{

// Timecode text: "HH:MM:SS:FF", with ";" before the frames at drop-frame rates. Hours are not
// wrapped at 24. Nothing here fails: text without digits reads as the zero timecode.
struct Timecode
{
    // Keeps digits, ":" and ";"; eight bare digits become HH:MM:SS:FF.
    static juce::String sanitizeInput (const juce::String& text);

    // Parts separated by ":" or ";" are taken from the left; bare digits from the right in pairs.
    // A part too long for an int saturates at its maximum.
    static TimecodeValue parse (const juce::String& text);

    // Carries overflowing parts at the rate's nominal base and writes the result.
    static juce::String normalizeInput (const juce::String& text, const FrameRateOption& rate);

    static juce::String format (const TimecodeValue& value, bool dropFrame);

    static double toSeconds (const juce::String& text, const FrameRateOption& rate);
    static juce::String fromSeconds (double seconds, const FrameRateOption& rate);
};

} // namespace quorvel
