#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quorvel
{

// The blues of the Project view and its schedule calendar. Both screens paint with them, so they
// are kept here once instead of as a copy in each source file.
const juce::Colour projectBlue { 0xFF1F6FA8 };
const juce::Colour projectBlueStrong { 0xFF2D8FD3 };
const juce::Colour projectBlueGlow { 0xFF68B7F0 };
const juce::Colour projectBlueDeep { 0xFF0D1D2A };
const juce::Colour projectBorder { 0xFF20313D };

} // namespace quorvel
