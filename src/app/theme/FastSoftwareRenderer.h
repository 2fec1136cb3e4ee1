#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

// The faster renderer subclasses JUCE 7's software renderer state and mirrors its fills through
// juce::RenderingHelpers, which JUCE keeps for itself and changes between major versions: it is
// built against JUCE 7 only. Elsewhere the functions below hand out JUCE's own software renderer.
#if JUCE_MAJOR_VERSION == 7
 #define QUORVEL_FAST_SOFTWARE_RENDERER 1
#else
 #define QUORVEL_FAST_SOFTWARE_RENDERER 0
#endif

namespace quorvel::theme
{

// JUCE's software renderer with faster pixel loops and a few of its steps done differently. JUCE's
// renderer state is reused for clipping, transforms, edge table construction and gradient lookup
// tables. Done here instead: the loops that blend a colour, a vertical linear or an untransformed
// radial gradient, or an untransformed image into the target; a path's edge table, which spans the
// path's bounds rather than the whole clip; a glyph cache of its own, by font as JUCE's; and the
// blend of a finished transparency layer, through the same image loops. Each loop does JUCE's own
// per-pixel arithmetic, so the bytes it leaves are the bytes JUCE's renderer leaves. What makes
// the loops faster is that a screen is mostly flat colour, so a pixel equal to its left neighbour
// gets the result already worked out for that neighbour, that opaque and empty image pixels are
// copied or skipped, and that the rest are blended four at a time with SSE2, fully transparent
// colours not at all.
std::unique_ptr<juce::LowLevelGraphicsContext> createFastSoftwareRenderer (const juce::Image& target);

// As JUCE's renderer for a clipped part of an image: what a window's look-and-feel hands its peer.
std::unique_ptr<juce::LowLevelGraphicsContext> createFastSoftwareRenderer (const juce::Image& target,
                                                                          juce::Point<int> origin,
                                                                          const juce::RectangleList<int>& initialClip);

// The faster renderer keeps its own cache of glyph shapes, by font as JUCE's does. Call this wherever
// JUCE's typeface cache is cleared, so that a font whose typeface changed is drawn in the new one.
void clearFastRendererGlyphCache();

} // namespace quorvel::theme
