#pragma once

#include "core/Cue.h"

#include <juce_core/juce_core.h>

namespace quorvel
{

// The texts a cue puts on the clipboard. The musical structure is read through the cue's stored
// calculator session when it has one, so that each segment's chosen interpretation is named;
// without a session the sections are rebuilt from the segment names.
juce::String cueTimecodesText (const Cue& cue);
juce::String cueMusicalStructureText (const Cue& cue, double framesPerSecond);

// What C's %.Nf writes, whatever the size of the number.
juce::String formatFixedDecimals (double value, int decimals);

} // namespace quorvel
