#include "app/theme/MemoryTypeface.h"

#include "app/theme/GlyphOutlineTable.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <optional>

namespace quorvel::theme
{
namespace
{
    // FreeType's outline, read the way a glyph outline table is.
    class FreeTypeOutline
    {
    public:
        explicit FreeTypeOutline (const FT_Outline& o) : outline (o) {}

        int numContours() const { return outline.n_contours; }
        int contourEnd (int contour) const { return outline.contours[contour]; }
        long x (int point) const { return outline.points[point].x; }
        long y (int point) const { return outline.points[point].y; }
        int tag (int point) const { return FT_CURVE_TAG (outline.tags[point]); }

    private:
        const FT_Outline& outline;
    };

    class MemoryTypeface final : public juce::CustomTypeface
    {
    public:
        // Owns the library and face; the font data stays the caller's.
        MemoryTypeface (FT_Library libraryToOwn, FT_Face faceToOwn) : library (libraryToOwn), face (faceToOwn)
        {
            setCharacteristics (face->family_name, face->style_name, static_cast<float> (face->ascender) / unitsPerHeight(),
                                L' ');
        }

        // Reads every glyph from the table, which holds all that FreeType would give for the face.
        explicit MemoryTypeface (const GlyphOutlineTable& tableToRead)
            : table (tableToRead), tableAscender (table->ascender()), tableDescender (table->descender())
        {
            setCharacteristics (juce::String::fromUTF8 (table->familyName().c_str()),
                                juce::String::fromUTF8 (table->styleName().c_str()),
                                static_cast<float> (tableAscender) / unitsPerHeight(), L' ');
        }

        ~MemoryTypeface() override
        {
            if (face != nullptr)
                FT_Done_Face (face);

            if (library != nullptr)
                FT_Done_FreeType (library);
        }

        bool loadGlyphIfPossible (juce::juce_wchar character) override
        {
            if (table.has_value())
            {
                const auto outline = table->find (static_cast<std::uint32_t> (character));
                return outline.has_value() && addOutline (character, *outline, outline->advance);
            }

            const auto glyphIndex = FT_Get_Char_Index (face, static_cast<FT_ULong> (character));

            if (FT_Load_Glyph (face, glyphIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING) != 0
                || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
                return false;

            if (! addOutline (character, FreeTypeOutline (face->glyph->outline), face->glyph->metrics.horiAdvance))
                return false;

            if (FT_HAS_KERNING (face))
                addKerningAfter (character, glyphIndex);

            return true;
        }

    private:
        FT_Library library = nullptr;
        FT_Face face = nullptr;
        std::optional<GlyphOutlineTable> table;
        long tableAscender = 0, tableDescender = 0;

        // Glyphs are kept in units of the font's height from ascender to descender.
        float unitsPerHeight() const
        {
            return face != nullptr ? static_cast<float> (face->ascender - face->descender)
                                   : static_cast<float> (tableAscender - tableDescender);
        }

        template <class Outline>
        bool addOutline (juce::juce_wchar character, const Outline& outline, long advance)
        {
            const auto scale = 1.0f / unitsPerHeight();
            juce::Path shape;

            if (! outlineToPath (outline, scale, shape))
                return false;

            addGlyph (character, shape, static_cast<float> (advance) * scale);
            return true;
        }

        // FreeType's y grows upwards, JUCE's downwards.
        template <class Outline>
        static bool outlineToPath (const Outline& outline, float scale, juce::Path& shape)
        {
            const auto point = [&outline, scale] (int index)
            {
                return juce::Point<float> (scale * static_cast<float> (outline.x (index)),
                                           -scale * static_cast<float> (outline.y (index)));
            };
            const auto tag = [&outline] (int index) { return outline.tag (index); };

            for (int contour = 0; contour < outline.numContours(); ++contour)
            {
                const int first = contour == 0 ? 0 : outline.contourEnd (contour - 1) + 1;
                const int last = outline.contourEnd (contour);

                for (int p = first; p <= last; ++p)
                {
                    const auto here = point (p);

                    if (p == first)
                    {
                        // A contour that starts off the curve starts where the curve meets the last point.
                        if (tag (p) == FT_CURVE_TAG_CONIC)
                        {
                            auto start = point (last);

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

        void addKerningAfter (juce::juce_wchar character, FT_UInt glyphIndex)
        {
            const auto height = unitsPerHeight();
            FT_UInt rightGlyph = 0;

            for (auto rightCharacter = FT_Get_First_Char (face, &rightGlyph); rightGlyph != 0;
                 rightCharacter = FT_Get_Next_Char (face, rightCharacter, &rightGlyph))
            {
                FT_Vector kerning {};

                if (FT_Get_Kerning (face, glyphIndex, rightGlyph, FT_KERNING_UNSCALED, &kerning) == 0 && kerning.x != 0)
                    addKerningPair (character, static_cast<juce::juce_wchar> (rightCharacter),
                                    static_cast<float> (kerning.x) / height);
            }
        }
    };
} // namespace

juce::Typeface::Ptr makeMemoryTypeface (const void* data, size_t size, const void* outlineTable, size_t outlineTableSize)
{
    if (outlineTable != nullptr)
    {
        // A face with kerning pairs reads them from FreeType, which the table does not hold.
        const GlyphOutlineTable table (outlineTable, outlineTableSize);

        if (table.isValid() && ! table.hasKerning())
            return new MemoryTypeface (table);
    }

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
