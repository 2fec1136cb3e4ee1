#pragma once

#include <vector>

#include <juce_core/juce_core.h>

#include "core/SegmentData.h"

namespace quorvel
{

// The calculator session document: every segment with its stored choices, as JSON text, so a
// project cue can carry the exact calculator work it came from.
juce::String serializeCalculatorSession (const std::vector<SegmentData>& segments);

// Replaces `segments` and returns true only when the text is a session document holding at
// least one segment; otherwise `segments` is left untouched.
bool deserializeCalculatorSession (const juce::String& text, std::vector<SegmentData>& segments);

} // namespace quorvel
