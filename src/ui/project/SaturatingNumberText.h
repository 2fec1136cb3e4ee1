#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace quorvel
{

// Numbers typed into the Project view or read from a project file may be digit runs of any length;
// these readers stop at their type's limit instead of overflowing.

// Leading blanks, an optional sign, then digits up to the first other character, the way
// juce::String::getIntValue reads; no digits give 0.
int readSaturatingInt (const juce::String& text);

// Every digit 0-9 of the text, wherever it stands, read as one number (1M3 reads 13); no digits
// give 0. Never negative.
std::int64_t readAllDigitsSaturating (const juce::String& text);

} // namespace quorvel
