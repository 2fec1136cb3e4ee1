/*
 * Turns font data held in memory into a JUCE typeface. With FreeType, the factory opens a library
 * and a face over the data and hands both to a custom typeface that starts without glyphs. When
 * JUCE asks for a character, its outline, advance and kerning pairs are read from the face and
 * stored in the base class, all divided by the same ascender-to-descender height. Without it, the
 * data goes to JUCE's own loader.
 */
#include "app/theme/MemoryTypeface.h"

#if QUORVEL_MEMORY_TYPEFACE

 #include <ft2build.h>
 #include FT_FREETYPE_H
 #include FT_OUTLINE_H

namespace quorvel::theme
{
namespace
{
    class MemoryTypeface final : public juce::CustomTypeface
    {
    public:
        // Owns the library and face; the font data stays the caller's.
        MemoryTypeface (FT_Library libraryToOwn, FT_Face faceToOwn) : library (libraryToOwn), face (faceToOwn)
        {
            // FreeType's descender is normally negative, so the height is a sum: ascender 750 and
            // descender -250 give 1000 units and an ascent of 0.75.
            setCharacteristics (face->family_name, face->style_name, static_cast<float> (face->ascender) / unitsPerHeight(),
                                L' ');
        }

        ~MemoryTypeface() override
        {
            // The face belongs to the library, so it has to go first; closing the library would
            // free it too.
            FT_Done_Face (face);
            FT_Done_FreeType (library);
        }

        bool loadGlyphIfPossible (juce::juce_wchar character) override
        {
            // An unmapped character gives index 0, the missing-glyph, whose shape is then stored
            // under that character.
            const auto glyphIndex = FT_Get_Char_Index (face, static_cast<FT_ULong> (character));

            // Unscaled loading gives font units, so the face needs no size set.
            if (FT_Load_Glyph (face, glyphIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING) != 0
                || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
                return false;

            if (! addOutline (character, face->glyph->outline, face->glyph->metrics.horiAdvance))
                return false;

            // This has to follow addOutline, because JUCE attaches a kerning pair to a left glyph
            // that is already stored.
            if (FT_HAS_KERNING (face))
                addKerningAfter (character, glyphIndex);

            return true;
        }

    private:
        FT_Library library = nullptr;
        FT_Face face = nullptr;

        // Glyphs are kept in units of the font's height from ascender to descender.
        float unitsPerHeight() const { return static_cast<float> (face->ascender - face->descender); }

        bool addOutline (juce::juce_wchar character, const FT_Outline& outline, long advance)
        {
            const auto scale = 1.0f / unitsPerHeight();
            juce::Path shape;

            // A rejected outline adds no glyph; the partly built path is dropped.
            if (! outlineToPath (outline, scale, shape))
                return false;

            addGlyph (character, shape, static_cast<float> (advance) * scale);
            return true;
        }

        // FreeType's y grows upwards, JUCE's downwards.
        static bool outlineToPath (const FT_Outline& outline, float scale, juce::Path& shape)
        {
            const auto point = [&outline, scale] (int index)
            {
                return juce::Point<float> (scale * static_cast<float> (outline.points[index].x),
                                           -scale * static_cast<float> (outline.points[index].y));
            };
            // The tag byte carries other flags too; the macro keeps the bits that tell the point's
            // kind.
            const auto tag = [&outline] (int index) { return FT_CURVE_TAG (outline.tags[index]); };

            // A glyph with no contours, such as a space, succeeds with an empty path and keeps its
            // advance.
            for (int contour = 0; contour < outline.n_contours; ++contour)
            {
                // FreeType stores each contour's last point: with ends 3 and 7, the second contour
                // runs from 4 to 7.
                const int first = contour == 0 ? 0 : outline.contours[contour - 1] + 1;
                const int last = outline.contours[contour];

                for (int p = first; p <= last; ++p)
                {
                    const auto here = point (p);

                    if (p == first)
                    {
                        // A contour that starts off the curve starts where the curve meets the last point.
                        if (tag (p) == FT_CURVE_TAG_CONIC)
                        {
                            auto start = point (last);

                            // If the last point is a control point too, the closing curve ends at
                            // this same midpoint.
                            if (tag (last) != FT_CURVE_TAG_ON)
                                start = (here + start) * 0.5f;

                            shape.startNewSubPath (start);
                        }
                        else
                        {
                            shape.startNewSubPath (here);
                        }
                    }

                    if (tag (p) == FT_CURVE_TAG_ON)
                    {
                        if (p != first)
                            shape.lineTo (here);
                    }
                    else if (tag (p) == FT_CURVE_TAG_CONIC)
                    {
                        // For on, conic, conic, on at 0 to 3, point 1 curves to the midpoint of 1
                        // and 2, then point 2 curves to 3, which is skipped as already reached.
                        const int next = p == last ? first : p + 1;
                        auto end = point (next);

                        // Two control points in a row meet halfway between them.
                        if (tag (next) == FT_CURVE_TAG_CONIC)
                            end = (here + end) * 0.5f;
                        else
                            ++p;

                        shape.quadraticTo (here, end);
                    }
                    else if (tag (p) == FT_CURVE_TAG_CUBIC)
                    {
                        const int second = p + 1;
                        const int end = p == last - 1 ? first : p + 2;

                        // The test against last comes first, so that no tag beyond the contour is
                        // read. In a contour of 0 to 5, controls 4 and 5 end at point 0.
                        if (p >= last || tag (second) != FT_CURVE_TAG_CUBIC || tag (end) != FT_CURVE_TAG_ON)
                            return false;

                        shape.cubicTo (here, point (second), point (end));
                        p += 2;
                    }
                }

                shape.closeSubPath();
            }

            return true;
        }

        // Walks the whole character map for each glyph loaded, storing the pairs that have this
        // character on the left.
        void addKerningAfter (juce::juce_wchar character, FT_UInt glyphIndex)
        {
            const auto height = unitsPerHeight();
            FT_UInt rightGlyph = 0;

            for (auto rightCharacter = FT_Get_First_Char (face, &rightGlyph); rightGlyph != 0;
                 rightCharacter = FT_Get_Next_Char (face, rightCharacter, &rightGlyph))
            {
                FT_Vector kerning {};

                // Unscaled kerning is in font units like the outlines: -50 in a height of 1000
                // becomes -0.05. A failed lookup skips that pair alone.
                if (FT_Get_Kerning (face, glyphIndex, rightGlyph, FT_KERNING_UNSCALED, &kerning) == 0 && kerning.x != 0)
                    addKerningPair (character, static_cast<juce::juce_wchar> (rightCharacter),
                                    static_cast<float> (kerning.x) / height);
            }
        }
    };
} // namespace

// Until the typeface is constructed, the library and face are released here on failure; afterwards
// its destructor does it. FreeType reads from the data without copying it, so the data must
// outlive the typeface.
juce::Typeface::Ptr makeMemoryTypeface (const void* data, size_t size)
{
    FT_Library library = nullptr;

    if (data == nullptr || FT_Init_FreeType (&library) != 0)
        return {};

    FT_Face face = nullptr;

    if (FT_New_Memory_Face (library, static_cast<const FT_Byte*> (data), static_cast<FT_Long> (size), 0, &face) != 0)
    {
        FT_Done_FreeType (library);
        return {};
    }

    // Characters are looked up by their Unicode code, or in the face's first map when it has none.
    if (FT_Select_Charmap (face, FT_ENCODING_UNICODE) != 0 && face->num_charmaps > 0)
        FT_Set_Charmap (face, face->charmaps[0]);

    return new MemoryTypeface (library, face);
}

} // namespace quorvel::theme

#else

namespace quorvel::theme
{

juce::Typeface::Ptr makeMemoryTypeface (const void* data, size_t size)
{
    if (data == nullptr)
        return {};

    return juce::Typeface::createSystemTypefaceFor (data, size);
}

} // namespace quorvel::theme

#endif
