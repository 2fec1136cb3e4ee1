#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quorvel
{

// The guide's two ambers, also worn by the calculator screen's Guide button. Namespace-scope
// constants have internal linkage, so each source file gets its own copy, built before any component.
const juce::Colour guideAmber { 0xFFD8A435 };
const juce::Colour guideAmberSoft { 0xFFF0C872 };

} // namespace quorvel
