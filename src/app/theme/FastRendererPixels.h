#pragma once

// The faster renderer's pixel loops: a colour or a row of pixels blended over a run of pixels, in
// JUCE's own per-pixel arithmetic, so that each leaves the bytes JUCE's loops leave. Only the
// faster renderer's fills include this.

#include <juce_graphics/juce_graphics.h>

#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

namespace quorvel::theme::fastrenderer
{
    using juce::PixelARGB;
    using juce::PixelRGB;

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
} // namespace quorvel::theme::fastrenderer
