#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

namespace quorvel::theme
{

// A typeface read by FreeType straight from font data that lives as long as the program (the
// embedded resources), with the glyph outlines, advances and kerning that JUCE's own FreeType
// typeface gives. JUCE's builds its list of every installed font before it reads the first one, a
// scan of the whole system that the embedded faces do not need. Empty when the data is no font.
// Given the face's glyph outline table (GlyphOutlineTable), which like the font data must outlive
// the typeface, the glyphs come from the table and FreeType is not started at all; a table that
// is not whole is ignored.
juce::Typeface::Ptr makeMemoryTypeface (const void* data, size_t size, const void* outlineTable = nullptr,
                                        size_t outlineTableSize = 0);

} // namespace quorvel::theme
