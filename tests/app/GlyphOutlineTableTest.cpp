/*
 * Compares typefaces that read their glyphs from a prebuilt outline table with typefaces that read
 * the same font through FreeType. The first test lists the characters each embedded font maps,
 * adds some it does not, and requires equal outlines and advances from both. The second damages
 * copies of one table and checks that it is either rejected, with the typeface falling back to
 * FreeType, or loses only the glyph that was cut. Both fetch glyphs through draw, so the two
 * sources are asked in the same way.
 */
#include "app/theme/GlyphOutlineTable.h"

#include "app/theme/MemoryTypeface.h"
#include "resources/EmbeddedGlyphOutlines.h"

#include "BinaryData.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <vector>

namespace quorvel
{
namespace
{
    struct Face
    {
        const char* name;
        const char* font;
        int fontSize;
        const unsigned char* table;
        std::size_t tableSize;
    };

    // The damaged-table test takes the first entry and alters it at fixed byte positions, so
    // changing the order here changes which table those positions refer to.
    const Face faces[] = {
        { "Inter Regular", BinaryData::InterRegular_otf, BinaryData::InterRegular_otfSize,
          resources::interRegularOutlines, resources::interRegularOutlinesSize },
        { "Inter Bold", BinaryData::InterBold_otf, BinaryData::InterBold_otfSize, resources::interBoldOutlines,
          resources::interBoldOutlinesSize },
        { "JetBrains Mono Regular", BinaryData::JetBrainsMonoRegular_ttf, BinaryData::JetBrainsMonoRegular_ttfSize,
          resources::monoRegularOutlines, resources::monoRegularOutlinesSize },
        { "JetBrains Mono Bold", BinaryData::JetBrainsMonoBold_ttf, BinaryData::JetBrainsMonoBold_ttfSize,
          resources::monoBoldOutlines, resources::monoBoldOutlinesSize },
    };

    // Every character the font's Unicode map holds, as FreeType itself lists them.
    std::vector<juce::juce_wchar> mappedCharacters (const Face& face)
    {
        std::vector<juce::juce_wchar> characters;
        FT_Library library = nullptr;
        FT_Face ftFace = nullptr;

        // A failure gives an empty list, which would make a comparison loop pass without checking
        // anything. Callers therefore assert on the size first.
        if (FT_Init_FreeType (&library) != 0)
            return characters;

        if (FT_New_Memory_Face (library, reinterpret_cast<const FT_Byte*> (face.font), face.fontSize, 0, &ftFace) == 0)
        {
            FT_Select_Charmap (ftFace, FT_ENCODING_UNICODE);
            FT_UInt index = 0;

            // FreeType signals the end of the map by setting the glyph index to 0, not through the
            // returned character.
            for (auto c = FT_Get_First_Char (ftFace, &index); index != 0; c = FT_Get_Next_Char (ftFace, c, &index))
                characters.push_back (static_cast<juce::juce_wchar> (c));

            // The face belongs to the library and is released before it, and only if it was
            // opened.
            FT_Done_Face (ftFace);
        }

        FT_Done_FreeType (library);
        return characters;
    }

    // What the typeface draws for the character: its glyph's outline and advance.
    struct Drawn
    {
        bool hasGlyph = false;
        juce::Path outline;
        float advance = 0.0f;
    };

    Drawn draw (juce::Typeface& typeface, juce::juce_wchar character)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typeface.getGlyphPositions (juce::String::charToString (character), glyphs, offsets);

        Drawn drawn;

        // One character should give one glyph and two offsets, its start and its end, whose
        // difference is the advance. Anything else leaves the result without a glyph and with an
        // advance of zero.
        if (glyphs.size() == 1 && glyphs[0] >= 0)
        {
            drawn.hasGlyph = typeface.getOutlineForGlyph (glyphs[0], drawn.outline);
            drawn.advance = offsets[1] - offsets[0];
        }

        return drawn;
    }
} // namespace

// The tables are written at build time from the same fonts; a face read from its table must give
// every character exactly the outline and advance FreeType gives it, the missing glyph included.
TEST (GlyphOutlineTable, EveryCharacterOfEachEmbeddedFaceReadsFromItsTableAsFromFreeType)
{
    // Characters none of the faces map: they get FreeType's missing glyph.
    const juce::juce_wchar unmapped[] = { 0x266A, 0xE000, 0x1F600, 0x10FFFF, 0x7FFFFFFF };

    for (const auto& face : faces)
    {
        SCOPED_TRACE (face.name);

        const theme::GlyphOutlineTable table (face.table, face.tableSize);
        // An ASSERT leaves the whole test, so a table that fails here also keeps the remaining
        // faces from being checked.
        ASSERT_TRUE (table.isValid());
        ASSERT_FALSE (table.hasKerning()) << "a face with kerning would be read from FreeType, not its table";

        // The same function makes both typefaces; only the extra table arguments set the second
        // apart.
        const auto fromFreeType = theme::makeMemoryTypeface (face.font, static_cast<size_t> (face.fontSize));
        const auto fromTable = theme::makeMemoryTypeface (face.font, static_cast<size_t> (face.fontSize), face.table,
                                                          face.tableSize);
        ASSERT_NE (fromFreeType, nullptr);
        ASSERT_NE (fromTable, nullptr);

        EXPECT_EQ (fromTable->getName(), fromFreeType->getName());
        EXPECT_EQ (fromTable->getStyle(), fromFreeType->getStyle());
        EXPECT_EQ (fromTable->getAscent(), fromFreeType->getAscent());
        EXPECT_EQ (fromTable->getDescent(), fromFreeType->getDescent());

        auto characters = mappedCharacters (face);
        // Guards against a short or empty list from FreeType, with which the loop below would
        // prove little.
        ASSERT_GT (characters.size(), 900u);
        characters.insert (characters.end(), std::begin (unmapped), std::end (unmapped));

        int differing = 0;

        for (const auto character : characters)
        {
            const auto expected = draw (*fromFreeType, character);
            const auto actual = draw (*fromTable, character);

            // The floats are compared exactly on purpose: the table has to reproduce FreeType's
            // values, not come close to them.
            if (actual.hasGlyph != expected.hasGlyph || actual.advance != expected.advance
                || ! (actual.outline == expected.outline))
            {
                // Names the first five characters that differ and only counts the others, so a
                // broken table does not flood the log; the total is checked after the loop.
                if (++differing <= 5)
                    ADD_FAILURE() << "U+" << juce::String::toHexString ((int) character).toUpperCase() << " differs";
            }
        }

        EXPECT_EQ (differing, 0);
    }
}

// A table that is not whole is never read past its end: one damaged before its glyphs is ignored,
// and the face is read from FreeType; a glyph cut off at the end is missing, the others are there.
TEST (GlyphOutlineTable, ADamagedTableIsNeverReadPastItsEnd)
{
    const auto& face = faces[0];
    const std::vector<unsigned char> whole (face.table, face.table + face.tableSize);

    const auto withByte = [&whole] (std::size_t at, unsigned char value)
    {
        auto bytes = whole;
        bytes[at] = value;
        return bytes;
    };
    // Copies into a vector of just that size, so the rest of the table does not lie behind the
    // cut, where it could hide a read past the end.
    const auto cutTo = [&whole] (std::size_t size) { return std::vector<unsigned char> (whole.begin(), whole.begin() + (long) size); };

    struct Case
    {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    // The positions fit this table's layout, so a change to the format or the family name may mean
    // moving them. Each case must make the table invalid as a whole, unlike the cut further down.
    const Case ignored[] = {
        { "empty", {} },
        { "another magic", withByte (0, 'X') },
        { "cut in the family name", cutTo (30) },
        { "cut in the index", cutTo (200) },
        { "a family name longer than the table", withByte (23, 0x7f) },
    };

    const auto fromFreeType = theme::makeMemoryTypeface (face.font, static_cast<size_t> (face.fontSize));
    const juce::String sample ("Timecode 01:02:03:04, 120 BPM");

    for (const auto& c : ignored)
    {
        SCOPED_TRACE (c.name);
        EXPECT_FALSE (theme::GlyphOutlineTable (c.bytes.data(), c.bytes.size()).isValid());

        // The bytes stay in the array until the test ends, so they outlive the typeface built on
        // them.
        const auto typeface = theme::makeMemoryTypeface (face.font, static_cast<size_t> (face.fontSize), c.bytes.data(),
                                                         c.bytes.size());
        ASSERT_NE (typeface, nullptr);

        for (const auto character : sample)
        {
            const auto expected = draw (*fromFreeType, character);
            const auto actual = draw (*typeface, character);
            EXPECT_TRUE (actual.hasGlyph == expected.hasGlyph && actual.outline == expected.outline
                         && actual.advance == expected.advance);
        }
    }

    // The last glyph written is the face's highest character's: cut its last bytes off.
    const auto cut = cutTo (whole.size() - 3);
    const theme::GlyphOutlineTable table (cut.data(), cut.size());
    // Losing three bytes at the end must not invalidate the table; only looking up the affected
    // glyph may fail.
    ASSERT_TRUE (table.isValid());

    const auto characters = mappedCharacters (face);
    ASSERT_FALSE (characters.empty());
    const auto highest = *std::max_element (characters.begin(), characters.end());

    EXPECT_FALSE (table.find (static_cast<std::uint32_t> (highest)).has_value());
    // Shows that the lookup still works for a glyph before the cut, so the empty result above is
    // not just a table that finds nothing.
    EXPECT_TRUE (table.find ('A').has_value());
}

} // namespace quorvel
