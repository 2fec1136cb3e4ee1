#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

// The typeface below is a juce::CustomTypeface, which JUCE 8 removes: against JUCE 7 only. Other
// versions load the data through JUCE's own typeface loading.
#if JUCE_MAJOR_VERSION == 7
 #define QUORVEL_MEMORY_TYPEFACE 1
#else
 #define QUORVEL_MEMORY_TYPEFACE 0
#endif

namespace quorvel::theme
{

// A typeface read by FreeType straight from font data that lives as long as the program (the
// embedded resources), with the glyph outlines, advances and kerning that JUCE's own FreeType
// typeface gives. JUCE's builds its list of every installed font before it reads the first one, a
// scan of the whole system that the embedded faces do not need. Empty when the data is no font.
juce::Typeface::Ptr makeMemoryTypeface (const void* data, size_t size);

} // namespace quorvel::theme
