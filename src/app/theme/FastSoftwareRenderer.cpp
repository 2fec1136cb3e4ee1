#include "app/theme/FastSoftwareRenderer.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

namespace quorvel::theme
{
namespace
{
    namespace rendering = juce::RenderingHelpers;
    using juce::PixelARGB;
    using juce::PixelRGB;
    using BitmapData = juce::Image::BitmapData;

    inline bool samePixel (const PixelARGB& a, const PixelARGB& b) noexcept
    {
        return a.getNativeARGB() == b.getNativeARGB();
    }

    inline bool samePixel (const PixelRGB& a, const PixelRGB& b) noexcept
    {
        return a.getRed() == b.getRed() && a.getGreen() == b.getGreen() && a.getBlue() == b.getBlue();
    }

    inline juce::uint32 load32 (const juce::uint8* p) noexcept
    {
        juce::uint32 v;
        std::memcpy (&v, p, sizeof (v));
        return v;
    }

    inline void store32 (juce::uint8* p, juce::uint32 v) noexcept { std::memcpy (p, &v, sizeof (v)); }

    inline PixelARGB asPixel (juce::uint32 native) noexcept
    {
        PixelARGB pixel;
        std::memcpy (static_cast<void*> (&pixel), &native, sizeof (native));
        return pixel;
    }

    // JUCE's blend of one premultiplied source pixel over ARGB pixels packed one after another, as in
    // every image JUCE makes. Per channel JUCE works out source + (target * (256 - source alpha) >> 8)
    // and keeps it to 255; the 16-bit lanes below do the same four pixels at a time, the saturating
    // pack keeping each channel to 255. Four pixels that all equal the last one blended get its result.
    inline void blendSourcePackedRun (juce::uint8* p, int width, juce::uint32 source) noexcept
    {
        const auto blendOne = [source] (juce::uint32 native) {
            auto pixel = asPixel (native);
            pixel.blend (asPixel (source));
            return pixel.getNativeARGB();
        };

        auto before = load32 (p);
        auto after = blendOne (before);
        store32 (p, after);
        int i = 1;

       #if defined(__SSE2__)
        // x86 is little-endian and JUCE keeps alpha in a pixel's last byte: the top one of its word.
        const auto zero = _mm_setzero_si128();
        const auto sourceLanes = _mm_unpacklo_epi8 (_mm_set1_epi32 ((int) source), zero);
        const auto keep = _mm_set1_epi16 ((short) (0x100 - (source >> 24)));
        auto beforeBlock = _mm_set1_epi32 ((int) before);
        auto afterBlock = _mm_set1_epi32 ((int) after);

        while (i + 4 <= width)
        {
            auto* block = reinterpret_cast<__m128i*> (p + 4 * i);
            const auto pixels = _mm_loadu_si128 (block);

            if (_mm_movemask_epi8 (_mm_cmpeq_epi32 (pixels, beforeBlock)) == 0xffff)
            {
                _mm_storeu_si128 (block, afterBlock);
            }
            else
            {
                const auto low = _mm_add_epi16 (_mm_srli_epi16 (_mm_mullo_epi16 (_mm_unpacklo_epi8 (pixels, zero), keep), 8),
                                                sourceLanes);
                const auto high = _mm_add_epi16 (_mm_srli_epi16 (_mm_mullo_epi16 (_mm_unpackhi_epi8 (pixels, zero), keep), 8),
                                                 sourceLanes);
                const auto results = _mm_packus_epi16 (low, high);
                _mm_storeu_si128 (block, results);

                // The last of the four is what the next four are compared with.
                beforeBlock = _mm_shuffle_epi32 (pixels, _MM_SHUFFLE (3, 3, 3, 3));
                afterBlock = _mm_shuffle_epi32 (results, _MM_SHUFFLE (3, 3, 3, 3));
            }

            i += 4;
        }

        before = (juce::uint32) _mm_cvtsi128_si32 (beforeBlock);
        after = (juce::uint32) _mm_cvtsi128_si32 (afterBlock);
       #endif

        for (; i < width; ++i)
        {
            const auto pixel = load32 (p + 4 * i);

            if (pixel != before)
            {
                before = pixel;
                after = blendOne (pixel);
            }

            store32 (p + 4 * i, after);
        }
    }

   #if defined(__SSE2__)
    // JUCE's blend of two source pixels over two target pixels, their channels widened to 16 bits:
    // source + (target * (256 - source alpha) >> 8), each pixel by its own alpha.
    inline __m128i blendTwoWide (__m128i targets, __m128i sources) noexcept
    {
        const auto alphas = _mm_shufflehi_epi16 (_mm_shufflelo_epi16 (sources, _MM_SHUFFLE (3, 3, 3, 3)),
                                                 _MM_SHUFFLE (3, 3, 3, 3));
        const auto keep = _mm_sub_epi16 (_mm_set1_epi16 (0x100), alphas);
        return _mm_add_epi16 (_mm_srli_epi16 (_mm_mullo_epi16 (targets, keep), 8), sources);
    }

    // JUCE's blend of four packed source pixels over four packed target pixels; the saturating pack
    // keeps each channel to 255 as JUCE does.
    inline __m128i blendFour (__m128i targets, __m128i sources) noexcept
    {
        const auto zero = _mm_setzero_si128();

        return _mm_packus_epi16 (blendTwoWide (_mm_unpacklo_epi8 (targets, zero), _mm_unpacklo_epi8 (sources, zero)),
                                 blendTwoWide (_mm_unpackhi_epi8 (targets, zero), _mm_unpackhi_epi8 (sources, zero)));
    }

    // As blendFour, the sources first scaled by an extra alpha of at most 256 as JUCE scales them.
    inline __m128i blendFour (__m128i targets, __m128i sources, __m128i extraAlpha) noexcept
    {
        const auto zero = _mm_setzero_si128();
        const auto scale = [extraAlpha] (__m128i wide) { return _mm_srli_epi16 (_mm_mullo_epi16 (wide, extraAlpha), 8); };

        return _mm_packus_epi16 (blendTwoWide (_mm_unpacklo_epi8 (targets, zero), scale (_mm_unpacklo_epi8 (sources, zero))),
                                 blendTwoWide (_mm_unpackhi_epi8 (targets, zero), scale (_mm_unpackhi_epi8 (sources, zero))));
    }
   #endif

    // The source pixel that JUCE's blend of a colour at an extra opacity blends with full opacity:
    // each channel scaled by the extra alpha, as JUCE scales it.
    inline juce::uint32 scaledSource (PixelARGB colour, juce::uint32 extraAlpha) noexcept
    {
        const auto evenBytes = ((extraAlpha * colour.getEvenBytes()) >> 8) & 0x00ff00ffu;
        const auto oddBytes = ((extraAlpha * colour.getOddBytes()) >> 8) & 0x00ff00ffu;
        return evenBytes | (oddBytes << 8);
    }

    inline void fillPacked (juce::uint8* p, int width, juce::uint32 native) noexcept
    {
       #if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
        // A long run goes through the processor's string store, which writes whole cache lines
        // without reading them first: a window-wide opaque fill takes about half the time that
        // vector stores take.
        if (width >= 64)
        {
            auto* target = p;
            auto count = (size_t) width;
            __asm__ volatile ("rep stosl" : "+D"(target), "+c"(count) : "a"(native) : "memory");
            return;
        }
       #endif

        store32 (p, native);
        int i = 1;

       #if defined(__SSE2__)
        const auto block = _mm_set1_epi32 ((int) native);

        for (; i + 4 <= width; i += 4)
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (p + 4 * i), block);
       #endif

        for (; i < width; ++i)
            store32 (p + 4 * i, native);
    }

    // Every loop below handles its first pixel before it looks at the width, as JUCE's do, so that
    // even a call JUCE would never make leaves the same bytes.

    // Blends one colour over a run of pixels. The result for a pixel is worked out only where the
    // pixel differs from its left neighbour; elsewhere the neighbour's result is copied.
    template <class PixelType>
    void blendRun (PixelType* dest, int pixelStride, PixelARGB colour, int width) noexcept
    {
        if constexpr (std::is_same_v<PixelType, PixelARGB>)
        {
            if (pixelStride == (int) sizeof (PixelARGB))
            {
                blendSourcePackedRun (reinterpret_cast<juce::uint8*> (dest), width, colour.getNativeARGB());
                return;
            }
        }

        auto before = *dest;
        auto after = before;
        after.blend (colour);
        *dest = after;

        while (--width > 0)
        {
            dest = juce::addBytesToPointer (dest, pixelStride);

            if (! samePixel (*dest, before))
            {
                before = *dest;
                after = before;
                after.blend (colour);
            }

            *dest = after;
        }
    }

    template <class PixelType>
    void blendRun (PixelType* dest, int pixelStride, PixelARGB colour, juce::uint32 extraAlpha, int width) noexcept
    {
        if constexpr (std::is_same_v<PixelType, PixelARGB>)
        {
            if (pixelStride == (int) sizeof (PixelARGB))
            {
                blendSourcePackedRun (reinterpret_cast<juce::uint8*> (dest), width, scaledSource (colour, extraAlpha));
                return;
            }
        }

        auto before = *dest;
        auto after = before;
        after.blend (colour, extraAlpha);
        *dest = after;

        while (--width > 0)
        {
            dest = juce::addBytesToPointer (dest, pixelStride);

            if (! samePixel (*dest, before))
            {
                before = *dest;
                after = before;
                after.blend (colour, extraAlpha);
            }

            *dest = after;
        }
    }

    template <class PixelType>
    void replaceRun (PixelType* dest, int pixelStride, PixelARGB colour, int width) noexcept
    {
        if constexpr (std::is_same_v<PixelType, PixelARGB>)
        {
            if (pixelStride == (int) sizeof (PixelARGB))
            {
                fillPacked (reinterpret_cast<juce::uint8*> (dest), width, colour.getNativeARGB());
                return;
            }
        }

        do
        {
            dest->set (colour);
            dest = juce::addBytesToPointer (dest, pixelStride);
        } while (--width > 0);
    }

    // JUCE's solid blend (never the replacing one), pixel for pixel.
    template <class PixelType>
    class SolidBlend
    {
    public:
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
            colour.multiplyAlpha (alphaLevel);
            fillLine (pixelAt (x), colour, width);
        }

        void handleEdgeTableLineFull (int x, int width) const noexcept { fillLine (pixelAt (x), sourceColour, width); }

        void handleEdgeTableRectangle (int x, int y, int width, int height, int alphaLevel) noexcept
        {
            auto colour = sourceColour;
            colour.multiplyAlpha (alphaLevel);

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
            handleEdgeTableRectangle (x, y, width, height, 255);
        }

    private:
        const BitmapData& destData;
        PixelType* linePixels = nullptr;
        PixelARGB sourceColour;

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
            auto& filler = static_cast<Filler&> (*this);

            while (--height >= 0)
            {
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
        VerticalGradientBlend (const BitmapData& target, const juce::ColourGradient& gradient,
                               const juce::AffineTransform& transform, const PixelARGB* colours, int numColours) noexcept
            : Linear (gradient, transform, colours, numColours - 1), destData (target)
        {
        }

        bool runsStraightDown() const noexcept { return vertical; }

        void setEdgeTableYPos (int y) noexcept
        {
            linePixels = reinterpret_cast<PixelType*> (destData.getLinePointer (y));
            setY (y);
        }

        void handleEdgeTablePixel (int x, int alphaLevel) const noexcept
        {
            pixelAt (x)->blend (linePix, (juce::uint32) alphaLevel);
        }

        void handleEdgeTablePixelFull (int x) const noexcept { pixelAt (x)->blend (linePix); }

        void handleEdgeTableLine (int x, int width, int alphaLevel) const noexcept
        {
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
        ImageBlit (const BitmapData& target, const BitmapData& source, int alpha, int x, int y) noexcept
            : destData (target), srcData (source), extraAlpha (alpha + 1), xOffset (x), yOffset (y)
        {
        }

        void setEdgeTableYPos (int y) noexcept
        {
            linePixels = reinterpret_cast<DestPixelType*> (destData.getLinePointer (y));
            sourceLineStart = reinterpret_cast<const SrcPixelType*> (srcData.getLinePointer (y - yOffset));
        }

        void handleEdgeTablePixel (int x, int alphaLevel) const noexcept
        {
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

            if (alphaLevel < 0xfe)
                blendRow (dest, sourceAt (x - xOffset), (juce::uint32) alphaLevel, width);
            else
                copyRow (dest, sourceAt (x - xOffset), width);
        }

        void handleEdgeTableLineFull (int x, int width) const noexcept
        {
            auto* dest = destAt (x);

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

        const SrcPixelType* sourceAt (int x) const noexcept
        {
            return juce::addBytesToPointer (sourceLineStart, x * srcData.pixelStride);
        }

        void blendRow (DestPixelType* dest, const SrcPixelType* src, juce::uint32 alpha, int width) const noexcept
        {
           #if defined(__SSE2__)
            if constexpr (std::is_same_v<DestPixelType, PixelARGB> && std::is_same_v<SrcPixelType, PixelARGB>)
            {
                if (width >= 4 && destData.pixelStride == (int) sizeof (PixelARGB)
                    && srcData.pixelStride == (int) sizeof (PixelARGB))
                {
                    const auto wideAlpha = _mm_set1_epi16 ((short) alpha);
                    auto* target = reinterpret_cast<juce::uint8*> (dest);
                    const auto* source = reinterpret_cast<const juce::uint8*> (src);
                    int i = 0;

                    for (; i + 4 <= width; i += 4)
                    {
                        auto* block = reinterpret_cast<__m128i*> (target + 4 * i);
                        _mm_storeu_si128 (block, blendFour (_mm_loadu_si128 (block),
                                                            _mm_loadu_si128 (reinterpret_cast<const __m128i*> (source + 4 * i)),
                                                            wideAlpha));
                    }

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

        void copyRow (DestPixelType* dest, const SrcPixelType* src, int width) const noexcept
        {
            if constexpr (std::is_same_v<DestPixelType, PixelRGB> && std::is_same_v<SrcPixelType, PixelRGB>)
            {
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
            juce::uint32 lastSource = 0, lastBelow = 0, lastResult = 0;
            auto haveLast = false;

            const auto onePixel = [&] (int i) {
                const auto source = load32 (src + 4 * i);

                if (asPixel (source).getAlpha() == 0xff)
                {
                    store32 (dest + 4 * i, source);
                }
                else if (source != 0)
                {
                    const auto below = load32 (dest + 4 * i);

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

                    if (! haveLastBlock
                        || _mm_movemask_epi8 (_mm_and_si128 (_mm_cmpeq_epi32 (sources, lastSources),
                                                             _mm_cmpeq_epi32 (targets, lastTargets))) != 0xffff)
                    {
                        lastSources = sources;
                        lastTargets = targets;
                        lastResults = blendFour (targets, sources);
                        haveLastBlock = true;
                    }

                    _mm_storeu_si128 (block, lastResults);
                }

                i += 4;
            }
           #endif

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
                        lastBelow = *dest;
                        dest->blend (source);
                        lastResult = *dest;
                        haveLast = true;
                    }
                }

                dest = juce::addBytesToPointer (dest, destData.pixelStride);
                src = juce::addBytesToPointer (src, srcData.pixelStride);
            } while (--width > 0);
        }
    };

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
            setY (y);
        }

        void handleEdgeTablePixel (int x, int alphaLevel) const noexcept
        {
            pixelAt (x)->blend (getPixel (x), (juce::uint32) alphaLevel);
        }

        void handleEdgeTablePixelFull (int x) const noexcept { pixelAt (x)->blend (getPixel (x)); }

        void handleEdgeTableLine (int x, int width, int alphaLevel) const noexcept
        {
            if (alphaLevel < 0xff)
                blendSpan (x, width, (juce::uint32) alphaLevel);
            else
                blendSpan (x, width, fullAlpha);
        }

        void handleEdgeTableLineFull (int x, int width) const noexcept { blendSpan (x, width, fullAlpha); }

    private:
        static constexpr juce::uint32 fullAlpha = 0x100;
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
                auto d = _mm_sub_pd (_mm_set_pd ((double) (x + i + 1), (double) (x + i)), centre);
                d = _mm_add_pd (_mm_mul_pd (d, d), rowPart);
                const auto rounded = _mm_cvtpd_epi32 (_mm_mul_pd (_mm_sqrt_pd (d), scale));
                const auto outside = _mm_castpd_si128 (_mm_cmpge_pd (d, limit));
                // The comparison gives 64-bit lanes; the indices are the low two 32-bit lanes.
                const auto outsideLow = _mm_shuffle_epi32 (outside, _MM_SHUFFLE (3, 3, 2, 0));
                const auto chosen = _mm_or_si128 (_mm_and_si128 (outsideLow, last), _mm_andnot_si128 (outsideLow, rounded));
                _mm_storel_epi64 (reinterpret_cast<__m128i*> (indices + i), chosen);
            }
           #endif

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
            auto remaining = juce::jmax (1, width);
            int indices[chunk];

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
                            const auto colours = _mm_set_epi32 ((int) lookupTable[indices[i + 3]].getNativeARGB(),
                                                                (int) lookupTable[indices[i + 2]].getNativeARGB(),
                                                                (int) lookupTable[indices[i + 1]].getNativeARGB(),
                                                                (int) lookupTable[indices[i]].getNativeARGB());
                            auto* block = reinterpret_cast<__m128i*> (target);
                            const auto below = _mm_loadu_si128 (block);
                            _mm_storeu_si128 (block, alpha == fullAlpha ? blendFour (below, colours)
                                                                        : blendFour (below, colours, wideAlpha));
                        }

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

            if (filler.runsStraightDown())
            {
                iter.iterate (filler);
                return;
            }
        }

        else if (isIdentity)
        {
            RadialGradientBlend<DestPixelType> filler (destData, gradient, transform, lookupTable, numLookupEntries);
            iter.iterate (filler);
            return;
        }

        rendering::EdgeTableFillers::renderGradient (iter, destData, gradient, transform, lookupTable, numLookupEntries,
                                                     isIdentity, static_cast<DestPixelType*> (nullptr));
    }

    // JUCE's software renderer state, with the pixel loops above in place of JUCE's where they apply.
    class FastSavedState : public rendering::SavedStateBase<FastSavedState>
    {
        using BaseClass = rendering::SavedStateBase<FastSavedState>;

    public:
        FastSavedState (const juce::Image& target, juce::Rectangle<int> clipBounds)
            : BaseClass (clipBounds), image (target)
        {
        }

        FastSavedState (const juce::Image& target, const juce::RectangleList<int>& clipList, juce::Point<int> origin)
            : BaseClass (clipList, origin), image (target)
        {
        }

        FastSavedState (const FastSavedState&) = default;
        FastSavedState& operator= (const FastSavedState&) = delete;

        FastSavedState* beginTransparencyLayer (float opacity)
        {
            auto* layer = new FastSavedState (*this);

            if (clip != nullptr)
            {
                auto layerBounds = clip->getClipBounds();

                layer->image = juce::Image (juce::Image::ARGB, layerBounds.getWidth(), layerBounds.getHeight(), true);
                layer->transparencyLayerAlpha = opacity;
                layer->transform.moveOriginInDeviceSpace (-layerBounds.getPosition());
                layer->cloneClipIfMultiplyReferenced();
                layer->clip->translate (-layerBounds.getPosition());
            }

            return layer;
        }

        void endTransparencyLayer (FastSavedState& finishedLayer)
        {
            if (clip != nullptr)
            {
                auto layerBounds = clip->getClipBounds();

                // What JUCE does through the target's own context, which for a window or a layer is
                // JUCE's renderer, done through this one's image loops: a translucent component's
                // layer is as large as the component.
                FastSavedState target (image, image.getBounds());
                target.fillType.setOpacity (finishedLayer.transparencyLayerAlpha);
                target.drawImage (finishedLayer.image, juce::AffineTransform::translation (layerBounds.getPosition()));
            }
        }

        // JUCE's fillPath, with the path's edge table only as large as the path where the clip is
        // larger. JUCE makes it as large as the clip, so a panel painted across a window builds,
        // clears, sorts and walks a row of table for every row of the window, and a wide shape with
        // many edges on a row makes every row that wide. Within a margin of the path's bounds no edge
        // is moved by the table's limits, so every pixel is covered exactly as JUCE covers it.
        void fillPath (const juce::Path& path, const juce::AffineTransform& t)
        {
            if (clip == nullptr)
                return;

            const auto trans = transform.getTransformWith (t);
            const auto clipRect = clip->getClipBounds();
            const auto pathBounds = path.getBoundsTransformed (trans).getSmallestIntegerContainer();

            if (pathBounds.intersects (clipRect))
                fillShape (*new EdgeTableRegionType (clipRect.getIntersection (pathBounds.expanded (2)), path, trans), false);
        }

        using GlyphCacheType = rendering::GlyphCache<rendering::CachedGlyphEdgeTable<FastSavedState>, FastSavedState>;

        void drawGlyph (int glyphNumber, const juce::AffineTransform& trans)
        {
            if (clip == nullptr)
                return;

            if (trans.isOnlyTranslation() && ! transform.isRotated)
            {
                auto& cache = GlyphCacheType::getInstance();
                juce::Point<float> pos (trans.getTranslationX(), trans.getTranslationY());

                if (transform.isOnlyTranslated)
                {
                    cache.drawGlyph (*this, font, glyphNumber, pos + transform.offset.toFloat());
                }
                else
                {
                    pos = transform.transformed (pos);

                    juce::Font scaledFont (font);
                    scaledFont.setHeight (font.getHeight() * transform.complexTransform.mat11);

                    auto xScale = transform.complexTransform.mat00 / transform.complexTransform.mat11;

                    if (std::abs (xScale - 1.0f) > 0.01f)
                        scaledFont.setHorizontalScale (xScale);

                    cache.drawGlyph (*this, scaledFont, glyphNumber, pos);
                }
            }
            else
            {
                auto fontHeight = font.getHeight();

                auto t = transform.getTransformWith (
                    juce::AffineTransform::scale (fontHeight * font.getHorizontalScale(), fontHeight).followedBy (trans));

                std::unique_ptr<juce::EdgeTable> et (font.getTypefacePtr()->getEdgeTableForGlyph (glyphNumber, t, fontHeight));

                if (et != nullptr)
                    fillShape (*new EdgeTableRegionType (*et), false);
            }
        }

        juce::Rectangle<int> getMaximumBounds() const { return image.getBounds(); }

        template <typename IteratorType>
        void renderImageTransformed (IteratorType& iter, const juce::Image& src, int alpha, const juce::AffineTransform& trans,
                                     juce::Graphics::ResamplingQuality quality, bool tiledFill) const
        {
            BitmapData destData (image, BitmapData::readWrite);
            const BitmapData srcData (src, BitmapData::readOnly);
            rendering::EdgeTableFillers::renderImageTransformed (iter, destData, srcData, alpha, trans, quality, tiledFill);
        }

        template <typename IteratorType>
        void renderImageUntransformed (IteratorType& iter, const juce::Image& src, int alpha, int x, int y, bool tiledFill) const
        {
            BitmapData destData (image, BitmapData::readWrite);
            const BitmapData srcData (src, BitmapData::readOnly);

            if (! tiledFill)
            {
                if (destData.pixelFormat == juce::Image::ARGB
                    && blitImage (iter, destData, srcData, alpha, x, y, static_cast<PixelARGB*> (nullptr)))
                    return;

                if (destData.pixelFormat == juce::Image::RGB
                    && blitImage (iter, destData, srcData, alpha, x, y, static_cast<PixelRGB*> (nullptr)))
                    return;
            }

            rendering::EdgeTableFillers::renderImageUntransformed (iter, destData, srcData, alpha, x, y, tiledFill);
        }

        template <typename IteratorType>
        void fillWithSolidColour (IteratorType& iter, PixelARGB colour, bool replaceContents) const
        {
            // JUCE's blend of a fully transparent colour leaves every pixel as it was, at any coverage:
            // the outlines JUCE's widgets draw in a transparent colour by default cost nothing.
            if (! replaceContents && colour.getNativeARGB() == 0)
                return;

            BitmapData destData (image, BitmapData::readWrite);

            if (! replaceContents && destData.pixelFormat == juce::Image::ARGB)
            {
                SolidBlend<PixelARGB> filler (destData, colour);
                iter.iterate (filler);
                return;
            }

            if (! replaceContents && destData.pixelFormat == juce::Image::RGB)
            {
                SolidBlend<PixelRGB> filler (destData, colour);
                iter.iterate (filler);
                return;
            }

            switch (destData.pixelFormat)
            {
                case juce::Image::ARGB:
                    rendering::EdgeTableFillers::renderSolidFill (iter, destData, colour, replaceContents, static_cast<PixelARGB*> (nullptr));
                    break;
                case juce::Image::RGB:
                    rendering::EdgeTableFillers::renderSolidFill (iter, destData, colour, replaceContents, static_cast<PixelRGB*> (nullptr));
                    break;
                case juce::Image::SingleChannel:
                case juce::Image::UnknownFormat:
                default:
                    rendering::EdgeTableFillers::renderSolidFill (iter, destData, colour, replaceContents,
                                                                  static_cast<juce::PixelAlpha*> (nullptr));
                    break;
            }
        }

        template <typename IteratorType>
        void fillWithGradient (IteratorType& iter, juce::ColourGradient& gradient, const juce::AffineTransform& trans,
                               bool isIdentity) const
        {
            juce::HeapBlock<PixelARGB> lookupTable;
            auto numLookupEntries = gradient.createLookupTable (trans, lookupTable);
            jassert (numLookupEntries > 0);

            BitmapData destData (image, BitmapData::readWrite);

            switch (destData.pixelFormat)
            {
                case juce::Image::ARGB:
                    fillGradient (iter, destData, gradient, trans, lookupTable, numLookupEntries, isIdentity,
                                  static_cast<PixelARGB*> (nullptr));
                    break;
                case juce::Image::RGB:
                    fillGradient (iter, destData, gradient, trans, lookupTable, numLookupEntries, isIdentity,
                                  static_cast<PixelRGB*> (nullptr));
                    break;
                case juce::Image::SingleChannel:
                case juce::Image::UnknownFormat:
                default:
                    rendering::EdgeTableFillers::renderGradient (iter, destData, gradient, trans, lookupTable, numLookupEntries,
                                                                 isIdentity, static_cast<juce::PixelAlpha*> (nullptr));
                    break;
            }
        }

        juce::Image image;
        juce::Font font;
    };

    class FastRenderer : public rendering::StackBasedLowLevelGraphicsContext<FastSavedState>
    {
    public:
        explicit FastRenderer (const juce::Image& target)
            : StackBasedLowLevelGraphicsContext (new FastSavedState (target, target.getBounds()))
        {
        }

        FastRenderer (const juce::Image& target, juce::Point<int> origin, const juce::RectangleList<int>& initialClip)
            : StackBasedLowLevelGraphicsContext (new FastSavedState (target, initialClip, origin))
        {
        }
    };
} // namespace

void clearFastRendererGlyphCache()
{
    FastSavedState::GlyphCacheType::getInstance().reset();
}

std::unique_ptr<juce::LowLevelGraphicsContext> createFastSoftwareRenderer (const juce::Image& target)
{
    return std::make_unique<FastRenderer> (target);
}

std::unique_ptr<juce::LowLevelGraphicsContext> createFastSoftwareRenderer (const juce::Image& target,
                                                                          juce::Point<int> origin,
                                                                          const juce::RectangleList<int>& initialClip)
{
    return std::make_unique<FastRenderer> (target, origin, initialClip);
}

} // namespace quorvel::theme
