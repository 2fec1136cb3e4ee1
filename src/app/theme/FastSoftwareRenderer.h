#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace quorvel::theme
{

// JUCE's software renderer with faster pixel loops behind it. Clipping, paths, edge tables, glyphs,
// gradient tables and transparency layers are JUCE's own code; only the loops that blend a colour, a
// gradient or an image into the target differ, and each does JUCE's own per-pixel arithmetic, so the
// bytes it leaves are the bytes JUCE's renderer leaves. What makes the loops faster is that a screen
// is mostly flat colour, so a pixel equal to its left neighbour gets the result already worked out
// for that neighbour, that opaque and empty image pixels are copied or skipped, and that the rest
// are blended four at a time with SSE2, fully transparent colours not at all.
std::unique_ptr<juce::LowLevelGraphicsContext> createFastSoftwareRenderer (const juce::Image& target);

// As JUCE's renderer for a clipped part of an image: what a window's look-and-feel hands its peer.
std::unique_ptr<juce::LowLevelGraphicsContext> createFastSoftwareRenderer (const juce::Image& target,
                                                                          juce::Point<int> origin,
                                                                          const juce::RectangleList<int>& initialClip);

// The faster renderer keeps its own cache of glyph shapes, by font as JUCE's does. Call this wherever
// JUCE's typeface cache is cleared, so that a font whose typeface changed is drawn in the new one.
void clearFastRendererGlyphCache();

} // namespace quorvel::theme
