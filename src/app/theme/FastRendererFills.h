/*
 * Chooses a filler for the pixel formats or the gradient's shape and hands it to the iterator,
 * which calls it back with the pixels, runs and rectangles to cover. A filler must be given its
 * row through setEdgeTableYPos before a pixel or line callback, because those work from the row
 * pointer it stores; the rectangle callbacks do this themselves. Time is saved by blending whole
 * runs and, in image and radial fills, by reusing the last result while the same pair of source
 * and target pixels repeats. What the fillers do not cover is refused by blitImage with false or
 * passed on to JUCE by fillGradient.
 */
#pragma once

// The faster renderer's fills: the edge table callbacks that JUCE's software renderer fills a
// colour, a gradient or an image through, driving the pixel loops. They subclass and mirror JUCE
// 7's RenderingHelpers, so they build only against JUCE 7 (see FastSoftwareRenderer.h).

#include "app/theme/FastSoftwareRenderer.h"

#if QUORVEL_FAST_SOFTWARE_RENDERER

 #include "app/theme/FastRendererPixels.h"

 #include <cmath>

namespace quorvel::theme::fastrenderer
{
    namespace rendering = juce::RenderingHelpers;
    using BitmapData = juce::Image::BitmapData;

    // JUCE's solid blend (never the replacing one), pixel for pixel.
    template <class PixelType>
    class SolidBlend
    {
    public:
        // Only a reference to the target is kept, so the bitmap data must outlive the filler.
        SolidBlend (const BitmapData& target, PixelARGB colour) noexcept
            : destData (target), sourceColour (colour)
        {
        }

        void setEdgeTableYPos (int y) noexcept { linePixels = reinterpret_cast<PixelType*> (destData.getLinePointer (y)); }

        void handleEdgeTablePixel (int x, int alphaLevel) const noexcept
        {
            pixelAt (x)->blend (sourceColour, (juce::uint32) alphaLevel);
        }

        void handleEdgeTablePixelFull (int x) const noexcept { pixelAt (x)->blend (sourceColour); }

        void handleEdgeTableLine (int x, int width, int alphaLevel) const noexcept
        {
            auto colour = sourceColour;
            // Coverage is worked into the colour once for the whole run. The colour is
            // premultiplied, so all four channels scale together: an alpha of 200 at level 127
            // becomes 200 * 128 >> 8 = 100.
            colour.multiplyAlpha (alphaLevel);
            fillLine (pixelAt (x), colour, width);
        }

        void handleEdgeTableLineFull (int x, int width) const noexcept { fillLine (pixelAt (x), sourceColour, width); }

        void handleEdgeTableRectangle (int x, int y, int width, int height, int alphaLevel) noexcept
        {
            auto colour = sourceColour;
            colour.multiplyAlpha (alphaLevel);

            // The row has to be set before pixelAt is used. Later rows are reached by adding the
            // line stride, so the stored row pointer stays on the first one.
            setEdgeTableYPos (y);
            auto* dest = pixelAt (x);

            while (--height >= 0)
            {
                fillLine (dest, colour, width);
                dest = juce::addBytesToPointer (dest, destData.lineStride);
            }
        }

        void handleEdgeTableRectangleFull (int x, int y, int width, int height) noexcept
        {
            // Level 255 leaves the colour as it is, since multiplyAlpha adds one to the level
            // before dividing by 256.
            handleEdgeTableRectangle (x, y, width, height, 255);
        }

    private:
        const BitmapData& destData;
        PixelType* linePixels = nullptr;
        PixelARGB sourceColour;

        // The offset is in bytes and uses the bitmap's own stride, which need not equal the size
        // of PixelType.
        PixelType* pixelAt (int x) const noexcept { return juce::addBytesToPointer (linePixels, x * destData.pixelStride); }

        // JUCE replaces rather than blends where the colour is opaque; blending an opaque colour gives
        // the same pixel, and replacing is cheaper.
        void fillLine (PixelType* dest, PixelARGB colour, int width) const noexcept
        {
            if (colour.getAlpha() >= 0xff)
                replaceRun (dest, destData.pixelStride, colour, width);
            else
                blendRun (dest, destData.pixelStride, colour, width);
        }
    };

    // A rectangle of an edge table, filled as JUCE's gradient and image fillers fill it: row by row.
    template <class Filler>
    struct RowByRowRectangles
    {
        void handleEdgeTableRectangle (int x, int y, int width, int height, int alphaLevel) noexcept
        {
            // The cast is valid only if Filler derives from RowByRowRectangles<Filler>. It lets
            // the row calls be resolved at compile time, without virtual functions.
            auto& filler = static_cast<Filler&> (*this);

            while (--height >= 0)
            {
                // Each row must be announced, not just stepped to: a gradient filler works out its
                // colour or distance for the row in this call. A height of zero draws nothing.
                filler.setEdgeTableYPos (y++);
                filler.handleEdgeTableLine (x, width, alphaLevel);
            }
        }

        void handleEdgeTableRectangleFull (int x, int y, int width, int height) noexcept
        {
            auto& filler = static_cast<Filler&> (*this);

            while (--height >= 0)
            {
                filler.setEdgeTableYPos (y++);
                filler.handleEdgeTableLineFull (x, width);
            }
        }
    };

    // JUCE's linear gradient fill where the gradient runs straight down: each row is one colour, which
    // JUCE's own iterator picks for the row.
    template <class PixelType>
    class VerticalGradientBlend : public rendering::GradientPixelIterators::Linear,
                                  public RowByRowRectangles<VerticalGradientBlend<PixelType>>
    {
    public:
        // JUCE's iterator wants the index of the last colour rather than the count, so a table of
        // 256 colours is passed as 255.
        VerticalGradientBlend (const BitmapData& target, const juce::ColourGradient& gradient,
                               const juce::AffineTransform& transform, const PixelARGB* colours, int numColours) noexcept
            : Linear (gradient, transform, colours, numColours - 1), destData (target)
        {
        }

        // Has to be true before this filler is used, because every callback paints the row in the
        // single colour linePix.
        bool runsStraightDown() const noexcept { return vertical; }

        void setEdgeTableYPos (int y) noexcept
        {
            linePixels = reinterpret_cast<PixelType*> (destData.getLinePointer (y));
            // Updates linePix in the base class. Without it the row would be painted in the colour
            // of an earlier one.
            setY (y);
        }

        void handleEdgeTablePixel (int x, int alphaLevel) const noexcept
        {
            pixelAt (x)->blend (linePix, (juce::uint32) alphaLevel);
        }

        void handleEdgeTablePixelFull (int x) const noexcept { pixelAt (x)->blend (linePix); }

        void handleEdgeTableLine (int x, int width, int alphaLevel) const noexcept
        {
            // Full coverage takes the unscaled blend. The scaled one multiplies by the level and
            // divides by 256, so level 255 would turn a channel of 255 into 254.
            if (alphaLevel < 0xff)
                blendRun (pixelAt (x), destData.pixelStride, linePix, (juce::uint32) alphaLevel, width);
            else
                blendRun (pixelAt (x), destData.pixelStride, linePix, width);
        }

        void handleEdgeTableLineFull (int x, int width) const noexcept
        {
            blendRun (pixelAt (x), destData.pixelStride, linePix, width);
        }

    private:
        const BitmapData& destData;
        PixelType* linePixels = nullptr;

        PixelType* pixelAt (int x) const noexcept { return juce::addBytesToPointer (linePixels, x * destData.pixelStride); }
    };

    // JUCE's untiled, untransformed image fill, pixel for pixel.
    template <class DestPixelType, class SrcPixelType>
    class ImageBlit : public RowByRowRectangles<ImageBlit<DestPixelType, SrcPixelType>>
    {
    public:
        // One is added to the alpha so that an opaque 255 becomes 256 and the shift by 8 then
        // changes nothing. The offsets are where the image's top left corner lies in the target.
        ImageBlit (const BitmapData& target, const BitmapData& source, int alpha, int x, int y) noexcept
            : destData (target), srcData (source), extraAlpha (alpha + 1), xOffset (x), yOffset (y)
        {
        }

        void setEdgeTableYPos (int y) noexcept
        {
            linePixels = reinterpret_cast<DestPixelType*> (destData.getLinePointer (y));
            // No row or column is checked against the source's size, so the iterator must already
            // be clipped to the area the image covers.
            sourceLineStart = reinterpret_cast<const SrcPixelType*> (srcData.getLinePointer (y - yOffset));
        }

        void handleEdgeTablePixel (int x, int alphaLevel) const noexcept
        {
            // Joins coverage and image opacity into one level: coverage 200 with an alpha of 127
            // gives 200 * 128 >> 8 = 100.
            alphaLevel = (alphaLevel * extraAlpha) >> 8;
            destAt (x)->blend (*sourceAt (x - xOffset), (juce::uint32) alphaLevel);
        }

        void handleEdgeTablePixelFull (int x) const noexcept
        {
            destAt (x)->blend (*sourceAt (x - xOffset), (juce::uint32) extraAlpha);
        }

        void handleEdgeTableLine (int x, int width, int alphaLevel) const noexcept
        {
            auto* dest = destAt (x);
            alphaLevel = (alphaLevel * extraAlpha) >> 8;

            // Levels 254 and 255 count as full and go to copyRow, which takes no level. At full
            // coverage an image alpha of 254 gives 255 * 255 >> 8 = 254 and is copied, while 253
            // gives 253 and is blended.
            if (alphaLevel < 0xfe)
                blendRow (dest, sourceAt (x - xOffset), (juce::uint32) alphaLevel, width);
            else
                copyRow (dest, sourceAt (x - xOffset), width);
        }

        void handleEdgeTableLineFull (int x, int width) const noexcept
        {
            auto* dest = destAt (x);

            // extraAlpha is one more than the image's alpha, so alphas from 253 up are copied
            // here.
            if (extraAlpha < 0xfe)
                blendRow (dest, sourceAt (x - xOffset), (juce::uint32) extraAlpha, width);
            else
                copyRow (dest, sourceAt (x - xOffset), width);
        }

    private:
        const BitmapData& destData;
        const BitmapData& srcData;
        const int extraAlpha, xOffset, yOffset;
        DestPixelType* linePixels = nullptr;
        const SrcPixelType* sourceLineStart = nullptr;

        DestPixelType* destAt (int x) const noexcept { return juce::addBytesToPointer (linePixels, x * destData.pixelStride); }

        // Takes a column of the source, so callers subtract xOffset first.
        const SrcPixelType* sourceAt (int x) const noexcept
        {
            return juce::addBytesToPointer (sourceLineStart, x * srcData.pixelStride);
        }

        // Blends a run at one level for all its pixels. Width must be at least one, because the
        // plain loop at the end tests it only after the first pixel.
        void blendRow (DestPixelType* dest, const SrcPixelType* src, juce::uint32 alpha, int width) const noexcept
        {
           #if defined(__SSE2__)
            if constexpr (std::is_same_v<DestPixelType, PixelARGB> && std::is_same_v<SrcPixelType, PixelARGB>)
            {
                // Four pixels can be loaded as one block only if they lie side by side in both
                // bitmaps. Shorter runs and other strides use the plain loop.
                if (width >= 4 && destData.pixelStride == (int) sizeof (PixelARGB)
                    && srcData.pixelStride == (int) sizeof (PixelARGB))
                {
                    // The level fills eight 16-bit lanes, one for each channel of two widened
                    // pixels.
                    const auto wideAlpha = _mm_set1_epi16 ((short) alpha);
                    auto* target = reinterpret_cast<juce::uint8*> (dest);
                    const auto* source = reinterpret_cast<const juce::uint8*> (src);
                    int i = 0;

                    // The unaligned loads and stores let a run start at any pixel. A width of 10
                    // gives the blocks 0 to 3 and 4 to 7.
                    for (; i + 4 <= width; i += 4)
                    {
                        auto* block = reinterpret_cast<__m128i*> (target + 4 * i);
                        _mm_storeu_si128 (block, blendFour (_mm_loadu_si128 (block),
                                                            _mm_loadu_si128 (reinterpret_cast<const __m128i*> (source + 4 * i)),
                                                            wideAlpha));
                    }

                    // The one to three pixels left over are blended singly at the same level.
                    for (; i < width; ++i)
                    {
                        auto pixel = asPixel (load32 (target + 4 * i));
                        pixel.blend (asPixel (load32 (source + 4 * i)), alpha);
                        store32 (target + 4 * i, pixel.getNativeARGB());
                    }

                    return;
                }
            }
           #endif

            do
            {
                dest->blend (*src, alpha);
                dest = juce::addBytesToPointer (dest, destData.pixelStride);
                src = juce::addBytesToPointer (src, srcData.pixelStride);
            } while (--width > 0);
        }

        // Picks the cheapest way to draw a row at full strength. Full strength does not mean
        // opaque: ARGB pixels still carry their own alpha and may need blending.
        void copyRow (DestPixelType* dest, const SrcPixelType* src, int width) const noexcept
        {
            if constexpr (std::is_same_v<DestPixelType, PixelRGB> && std::is_same_v<SrcPixelType, PixelRGB>)
            {
                // With equal strides the run is one stretch of memory, and RGB has no alpha to
                // blend. The length counts stride bytes, so any padding between pixels is copied
                // too.
                if (destData.pixelStride == srcData.pixelStride)
                {
                    std::memcpy (static_cast<void*> (dest), src, (size_t) (width * srcData.pixelStride));
                    return;
                }
            }

            if constexpr (std::is_same_v<DestPixelType, PixelARGB> && std::is_same_v<SrcPixelType, PixelARGB>)
            {
                if (destData.pixelStride == (int) sizeof (PixelARGB) && srcData.pixelStride == (int) sizeof (PixelARGB))
                {
                    copyPackedRow (reinterpret_cast<juce::uint8*> (dest), reinterpret_cast<const juce::uint8*> (src), width);
                    return;
                }
            }

            if constexpr (std::is_same_v<SrcPixelType, PixelARGB>)
            {
                copyTranslucentRow (dest, src, width);
            }
            else
            {
                // An opaque source: JUCE's blend of it is a plain copy.
                do
                {
                    dest->blend (*src);
                    dest = juce::addBytesToPointer (dest, destData.pixelStride);
                    src = juce::addBytesToPointer (src, srcData.pixelStride);
                } while (--width > 0);
            }
        }

        // As copyTranslucentRow, for packed pixels, four at a time: copied where all four are opaque,
        // left where all four are zero, and otherwise blended together in JUCE's arithmetic.
        static void copyPackedRow (juce::uint8* dest, const juce::uint8* src, int width) noexcept
        {
            // Hold the last blended pair and its result as whole words, shared by the single
            // pixels before and after the blocks.
            juce::uint32 lastSource = 0, lastBelow = 0, lastResult = 0;
            auto haveLast = false;

            const auto onePixel = [&] (int i) {
                const auto source = load32 (src + 4 * i);

                // Opaque pixels are stored without reading the target and leave the remembered
                // pair untouched.
                if (asPixel (source).getAlpha() == 0xff)
                {
                    store32 (dest + 4 * i, source);
                }
                else if (source != 0)
                {
                    const auto below = load32 (dest + 4 * i);

                    // Both words must match, since the result depends on the pixel below as much
                    // as on the source.
                    if (! haveLast || source != lastSource || below != lastBelow)
                    {
                        auto pixel = asPixel (below);
                        pixel.blend (asPixel (source));
                        lastSource = source;
                        lastBelow = below;
                        lastResult = pixel.getNativeARGB();
                        haveLast = true;
                    }

                    store32 (dest + 4 * i, lastResult);
                }
            };

            // The first pixel is done alone, so width must be at least one. A width of 10 then
            // runs as pixel 0, blocks 1 to 4 and 5 to 8, and pixel 9.
            onePixel (0);
            int i = 1;

           #if defined(__SSE2__)
            // x86 is little-endian and JUCE keeps alpha in a pixel's last byte: the top one of its word.
            const auto alphaMask = _mm_set1_epi32 ((int) 0xff000000u);
            const auto zero = _mm_setzero_si128();

            // A translucent picture over a plain backdrop repeats the same four pairs of pixels along
            // most of a row: their blend is worked out once and stored again.
            auto lastSources = zero, lastTargets = zero, lastResults = zero;
            auto haveLastBlock = false;

            while (i + 4 <= width)
            {
                const auto sources = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (src + 4 * i));

                // The comparison sets every bit of a lane that passes, and movemask gathers one
                // bit from each of the 16 bytes, so 0xffff means that all four pixels passed.
                if (_mm_movemask_epi8 (_mm_cmpeq_epi32 (_mm_and_si128 (sources, alphaMask), alphaMask)) == 0xffff)
                {
                    _mm_storeu_si128 (reinterpret_cast<__m128i*> (dest + 4 * i), sources);
                }
                else if (_mm_movemask_epi8 (_mm_cmpeq_epi32 (sources, zero)) == 0xffff)
                {
                }
                else
                {
                    auto* block = reinterpret_cast<__m128i*> (dest + 4 * i);
                    const auto targets = _mm_loadu_si128 (block);

                    // A single differing pixel among the four sources or four targets is enough to
                    // work the block out again.
                    if (! haveLastBlock
                        || _mm_movemask_epi8 (_mm_and_si128 (_mm_cmpeq_epi32 (sources, lastSources),
                                                             _mm_cmpeq_epi32 (targets, lastTargets))) != 0xffff)
                    {
                        lastSources = sources;
                        // Kept as loaded, before the store below overwrites the block: the next
                        // comparison needs the backdrop, not the blended result.
                        lastTargets = targets;
                        lastResults = blendFour (targets, sources);
                        haveLastBlock = true;
                    }

                    _mm_storeu_si128 (block, lastResults);
                }

                i += 4;
            }
           #endif

            // Finishes the last one to three pixels, or everything after the first where SSE2 is
            // absent.
            for (; i < width; ++i)
                onePixel (i);
        }

        // A source pixel that is opaque replaces the pixel below it and one that is all zero leaves it
        // as it was, exactly as JUCE's blend gives; the rest are blended, once for each stretch of
        // equal pairs of source and target pixels.
        void copyTranslucentRow (DestPixelType* dest, const PixelARGB* src, int width) const noexcept
        {
            PixelARGB lastSource {};
            DestPixelType lastBelow {};
            DestPixelType lastResult {};
            auto haveLast = false;

            do
            {
                const auto source = *src;

                if (source.getAlpha() == 0xff)
                {
                    // Uses set rather than an assignment because the target's pixel type may
                    // differ from the source's.
                    dest->set (source);
                }
                else if (source.getNativeARGB() != 0)
                {
                    if (haveLast && samePixel (source, lastSource) && samePixel (*dest, lastBelow))
                    {
                        *dest = lastResult;
                    }
                    else
                    {
                        lastSource = source;
                        // Must be read before the blend changes the target, or later pixels would
                        // be compared with a result instead of a backdrop.
                        lastBelow = *dest;
                        dest->blend (source);
                        lastResult = *dest;
                        haveLast = true;
                    }
                }

                // Both pointers move on for skipped pixels too, which keeps source and target
                // columns in step.
                dest = juce::addBytesToPointer (dest, destData.pixelStride);
                src = juce::addBytesToPointer (src, srcData.pixelStride);
            } while (--width > 0);
        }
    };

    // The last parameter is never read; its type alone tells the compiler the target's pixel
    // format. The filler lives only for the one iterate call, so the bitmap references it holds
    // need to last no longer.
    template <class Iterator, class DestPixelType>
    bool blitImage (Iterator& iter, const BitmapData& destData, const BitmapData& srcData, int alpha, int x, int y,
                    DestPixelType*)
    {
        switch (srcData.pixelFormat)
        {
            case juce::Image::ARGB:
            {
                ImageBlit<DestPixelType, PixelARGB> filler (destData, srcData, alpha, x, y);
                iter.iterate (filler);
                return true;
            }
            case juce::Image::RGB:
            {
                ImageBlit<DestPixelType, PixelRGB> filler (destData, srcData, alpha, x, y);
                iter.iterate (filler);
                return true;
            }
            // False means that nothing has been drawn, so the caller has to draw the image another
            // way.
            case juce::Image::SingleChannel:
            case juce::Image::UnknownFormat:
            default:
                return false;
        }
    }

    // JUCE's circular radial gradient fill (the untransformed one). The distance of each pixel from the
    // centre is worked out as JUCE works it out, in doubles, two pixels at a time where SSE2 is there;
    // a pixel whose colour and target equal the last pair's gets that pair's result.
    template <class PixelType>
    class RadialGradientBlend : public rendering::GradientPixelIterators::Radial,
                                public RowByRowRectangles<RadialGradientBlend<PixelType>>
    {
    public:
        RadialGradientBlend (const BitmapData& target, const juce::ColourGradient& gradient,
                             const juce::AffineTransform& transform, const PixelARGB* colours, int numColours) noexcept
            : Radial (gradient, transform, colours, numColours - 1), destData (target)
        {
        }

        void setEdgeTableYPos (int y) noexcept
        {
            linePixels = reinterpret_cast<PixelType*> (destData.getLinePointer (y));
            // Prepares dy, the squared vertical distance from the centre, which indicesFrom adds
            // for each pixel of the row.
            setY (y);
        }

        void handleEdgeTablePixel (int x, int alphaLevel) const noexcept
        {
            pixelAt (x)->blend (getPixel (x), (juce::uint32) alphaLevel);
        }

        void handleEdgeTablePixelFull (int x) const noexcept { pixelAt (x)->blend (getPixel (x)); }

        void handleEdgeTableLine (int x, int width, int alphaLevel) const noexcept
        {
            // Level 255 is turned into fullAlpha here, so blendSpan has just one value to test for
            // full coverage.
            if (alphaLevel < 0xff)
                blendSpan (x, width, (juce::uint32) alphaLevel);
            else
                blendSpan (x, width, fullAlpha);
        }

        void handleEdgeTableLineFull (int x, int width) const noexcept { blendSpan (x, width, fullAlpha); }

    private:
        // One above the highest 8-bit level, so it cannot be mistaken for partial coverage.
        static constexpr juce::uint32 fullAlpha = 0x100;
        // Limits the index buffer on the stack. A span of 150 pixels is done as 64, 64 and 22.
        static constexpr int chunk = 64;

        const BitmapData& destData;
        PixelType* linePixels = nullptr;

        PixelType* pixelAt (int x) const noexcept { return juce::addBytesToPointer (linePixels, x * destData.pixelStride); }

        // The lookup index of each pixel from x on, exactly as JUCE's getPixel picks it.
        void indicesFrom (int x, int count, int* indices) const noexcept
        {
            int i = 0;

           #if defined(__SSE2__)
            const auto centre = _mm_set1_pd (gx1);
            const auto rowPart = _mm_set1_pd (dy);
            const auto limit = _mm_set1_pd (maxDist);
            const auto scale = _mm_set1_pd (invScale);
            const auto last = _mm_set1_epi32 (numEntries);

            for (; i + 2 <= count; i += 2)
            {
                // _mm_set_pd takes the high lane first, so the pixel at x + i lands in the low
                // lane and is stored first.
                auto d = _mm_sub_pd (_mm_set_pd ((double) (x + i + 1), (double) (x + i)), centre);
                d = _mm_add_pd (_mm_mul_pd (d, d), rowPart);
                // Rounds to the nearest index as roundToInt does in the scalar loop. Truncating
                // would shift the colour bands.
                const auto rounded = _mm_cvtpd_epi32 (_mm_mul_pd (_mm_sqrt_pd (d), scale));
                // Compares squared distances, as maxDist is the squared radius. With a radius of
                // 10 and 256 colours, a pixel 4 from the centre gets 4 * 25.5 = 102, and one at 10
                // or beyond gets the last index, 255.
                const auto outside = _mm_castpd_si128 (_mm_cmpge_pd (d, limit));
                // The comparison gives 64-bit lanes; the indices are the low two 32-bit lanes.
                const auto outsideLow = _mm_shuffle_epi32 (outside, _MM_SHUFFLE (3, 3, 2, 0));
                // Selects without branching: the last index where the mask is set, the rounded one
                // elsewhere. This also keeps the index inside the table.
                const auto chosen = _mm_or_si128 (_mm_and_si128 (outsideLow, last), _mm_andnot_si128 (outsideLow, rounded));
                _mm_storel_epi64 (reinterpret_cast<__m128i*> (indices + i), chosen);
            }
           #endif

            // Takes the odd pixel left by the pairs, or all of them without SSE2.
            for (; i < count; ++i)
            {
                auto d = (x + i) - gx1;
                d *= d;
                d += dy;
                indices[i] = d >= maxDist ? numEntries : juce::roundToInt (std::sqrt (d) * invScale);
            }
        }

        void blendSpan (int x, int width, juce::uint32 alpha) const noexcept
        {
            auto* dest = pixelAt (x);
            // Even a width of zero draws one pixel, in line with the loops elsewhere that test the
            // width only after the first pixel.
            auto remaining = juce::jmax (1, width);
            int indices[chunk];

            // Declared outside the loop so that a repeated pair carries over from one chunk to the
            // next. The level need not be remembered, as it is the same for the whole span.
            PixelARGB lastColour {};
            PixelType lastBelow {};
            PixelType lastResult {};
            auto haveLast = false;

            while (remaining > 0)
            {
                const auto count = juce::jmin (remaining, chunk);
                indicesFrom (x, count, indices);
                int i = 0;

               #if defined(__SSE2__)
                // Packed ARGB targets take four pixels at a time, each with its own colour.
                if constexpr (std::is_same_v<PixelType, PixelARGB>)
                {
                    if (destData.pixelStride == (int) sizeof (PixelARGB))
                    {
                        const auto wideAlpha = _mm_set1_epi16 ((short) alpha);
                        auto* target = reinterpret_cast<juce::uint8*> (dest);

                        for (; i + 4 <= count; i += 4, target += 16)
                        {
                            // _mm_set_epi32 lists lanes from high to low, so index i comes last to
                            // end up first in memory.
                            const auto colours = _mm_set_epi32 ((int) lookupTable[indices[i + 3]].getNativeARGB(),
                                                                (int) lookupTable[indices[i + 2]].getNativeARGB(),
                                                                (int) lookupTable[indices[i + 1]].getNativeARGB(),
                                                                (int) lookupTable[indices[i]].getNativeARGB());
                            auto* block = reinterpret_cast<__m128i*> (target);
                            const auto below = _mm_loadu_si128 (block);
                            _mm_storeu_si128 (block, alpha == fullAlpha ? blendFour (below, colours)
                                                                        : blendFour (below, colours, wideAlpha));
                        }

                        // Moves dest past the blocks, so the loop below continues with the pixels
                        // left over; a chunk of 22 leaves two.
                        dest = reinterpret_cast<PixelType*> (target);
                    }
                }
               #endif

                for (; i < count; ++i)
                {
                    const auto colour = lookupTable[indices[i]];

                    if (! (haveLast && samePixel (colour, lastColour) && samePixel (*dest, lastBelow)))
                    {
                        lastColour = colour;
                        lastBelow = *dest;
                        // The blend is done on a copy and stored below, so new and reused results
                        // leave by the same line.
                        lastResult = lastBelow;

                        if (alpha == fullAlpha)
                            lastResult.blend (colour);
                        else
                            lastResult.blend (colour, alpha);

                        haveLast = true;
                    }

                    *dest = lastResult;
                    dest = juce::addBytesToPointer (dest, destData.pixelStride);
                }

                // Both move by the pixels just done, so the next chunk's distances are measured
                // from its own first column.
                x += count;
                remaining -= count;
            }
        }
    };

    template <class Iterator, class DestPixelType>
    void fillGradient (Iterator& iter, const BitmapData& destData, const juce::ColourGradient& gradient,
                       const juce::AffineTransform& transform, const PixelARGB* lookupTable, int numLookupEntries,
                       bool isIdentity, DestPixelType*)
    {
        if (! gradient.isRadial)
        {
            VerticalGradientBlend<DestPixelType> filler (destData, gradient, transform, lookupTable, numLookupEntries);

            // Only the constructed iterator knows the gradient's direction, so the filler is built
            // first and then asked. Horizontal and slanted gradients drop through to JUCE's fill
            // at the end.
            if (filler.runsStraightDown())
            {
                iter.iterate (filler);
                return;
            }
        }

        else if (isIdentity)
        {
            // Reached only when the transform is the identity, because indicesFrom measures plain
            // distances in target coordinates. A transformed radial gradient is left to JUCE.
            RadialGradientBlend<DestPixelType> filler (destData, gradient, transform, lookupTable, numLookupEntries);
            iter.iterate (filler);
            return;
        }

        // JUCE's function takes the full number of entries; the subtraction of one belongs to the
        // filler constructors.
        rendering::EdgeTableFillers::renderGradient (iter, destData, gradient, transform, lookupTable, numLookupEntries,
                                                     isIdentity, static_cast<DestPixelType*> (nullptr));
    }
} // namespace quorvel::theme::fastrenderer

#endif
