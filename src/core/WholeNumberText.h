#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace quorvel
{

// A whole number typed into a field or read from a file may be a digit run of any length. It is
// held at the limit it passed, never wrapped: juce::String::getIntValue reads 3000000000 as a
// negative number.
struct WholeNumberReading
{
    int value = 0;           // held to int's range; 0 when there are no digits
    bool hasDigits = false;  // at least one digit followed the blanks and the sign
    bool outOfRange = false; // the digits name a number beyond int's range; value is the limit passed
};

// Leading blanks, an optional sign, then decimal digits up to the first other character, the way
// getIntValue reads: 3x reads 3, 007 reads 7, and text without leading digits reads 0. A field that
// refuses out-of-range text checks outOfRange; the others take the held value.
WholeNumberReading readWholeNumber (const juce::String& text);

// Every digit 0-9 of the text, wherever it stands, read as one number (1M3 reads 13); no digits
// give 0. Never negative; held at the largest std::int64_t.
std::int64_t readAllDigitsAsNumber (const juce::String& text);

} // namespace quorvel
