// Build-time tool: reads fonts with FreeType exactly as the application's memory typeface does
// (Unicode map, or the first map of a face without one; glyphs unscaled and unhinted) and writes
// a C++ source holding one glyph outline table per font, in the layout GlyphOutlineTable reads.
//
// Usage: quorvel_glyph_outline_tool OUTPUT.cpp NAME FONT [NAME FONT ...]
// Each NAME becomes `const unsigned char NAME[]` and `const std::size_t NAMESize` in namespace
// quorvel::resources.
#include "app/theme/GlyphOutlineTable.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// One glyph between FreeType and the table. Points are flattened, so coordinates holds x and y in
// turn, two entries for each entry in tags.
struct Glyph
{
    std::uint32_t character = 0;
    bool readable = false;
    long advance = 0;
    std::vector<std::uint16_t> contourEnds;
    std::vector<long> coordinates;
    std::vector<std::uint8_t> tags;
};

// Packs values one after another without padding, in the byte order of the machine that runs the
// tool. The type given to put decides the width of the field, so a changed cast at a call changes
// the layout.
class Writer
{
public:
    std::vector<unsigned char> bytes;

    template <class Value>
    void put (Value value)
    {
        const auto* raw = reinterpret_cast<const unsigned char*> (&value);
        bytes.insert (bytes.end(), raw, raw + sizeof (Value));
    }

    // Overwrites bytes already written, for values known only later. The position plus the size of
    // the value must lie within the buffer, which is not grown here.
    template <class Value>
    void putAt (std::size_t position, Value value)
    {
        const auto* raw = reinterpret_cast<const unsigned char*> (&value);
        std::copy (raw, raw + sizeof (Value), bytes.begin() + static_cast<std::ptrdiff_t> (position));
    }

    // Stores a 32-bit byte count and then the bytes, with no terminator. A null name is stored as
    // length 0.
    void putString (const char* text)
    {
        const std::string s (text != nullptr ? text : "");
        put (static_cast<std::uint32_t> (s.size()));
        bytes.insert (bytes.end(), s.begin(), s.end());
    }
};

// FreeType's numbers are long, which is 64 bits wide on some platforms, so they are checked before
// a cast could cut them.
bool fitsIn32 (long value)
{
    return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

bool fitsIn16 (long value)
{
    return value >= std::numeric_limits<std::int16_t>::min() && value <= std::numeric_limits<std::int16_t>::max();
}

// The same load as the application's: a glyph that FreeType cannot read as an outline has none.
bool readGlyph (FT_Face face, FT_UInt index, Glyph& glyph)
{
    // Returning true while readable is still false is no failure: the glyph later gets the noGlyph
    // offset. False is kept for numbers that the table cannot hold, and it ends the work on the
    // whole font.
    if (FT_Load_Glyph (face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING) != 0
        || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return true;

    const auto& outline = face->glyph->outline;

    if (outline.n_contours < 0 || outline.n_points < 0 || ! fitsIn32 (face->glyph->metrics.horiAdvance))
        return false;

    glyph.readable = true;
    glyph.advance = face->glyph->metrics.horiAdvance;

    for (int c = 0; c < outline.n_contours; ++c)
        glyph.contourEnds.push_back (static_cast<std::uint16_t> (outline.contours[c]));

    for (int p = 0; p < outline.n_points; ++p)
    {
        if (! fitsIn32 (outline.points[p].x) || ! fitsIn32 (outline.points[p].y))
            return false;

        glyph.coordinates.push_back (outline.points[p].x);
        glyph.coordinates.push_back (outline.points[p].y);
        // Keeps just the bits that tell a point on the curve from a conic or cubic control point,
        // and drops FreeType's other flags.
        glyph.tags.push_back (static_cast<std::uint8_t> (FT_CURVE_TAG (outline.tags[p])));
    }

    return true;
}

// Reads all glyphs before writing anything, because the header states one coordinate width for the
// whole font. The result is moved into the caller's table as the last step, so a failure leaves
// that table as it was.
bool makeTable (FT_Library library, const std::string& fontPath, std::vector<unsigned char>& table)
{
    FT_Face face = nullptr;

    if (FT_New_Face (library, fontPath.c_str(), 0, &face) != 0)
    {
        std::cerr << fontPath << ": FreeType cannot read this font\n";
        return false;
    }

    // A face with no map at all passes through here too: FT_Get_First_Char then gives index 0 and
    // the table lists no characters.
    if (FT_Select_Charmap (face, FT_ENCODING_UNICODE) != 0 && face->num_charmaps > 0)
        FT_Set_Charmap (face, face->charmaps[0]);

    Glyph missing;
    std::vector<Glyph> glyphs;
    // Glyph 0 is the one a font shows for characters it lacks. It is kept apart from the list
    // because it belongs to no character.
    bool ok = readGlyph (face, 0, missing);
    FT_UInt index = 0;

    // FreeType marks the end of the map by index 0, not by a character value. The first glyph that
    // fails also ends the loop, through ok.
    for (auto character = FT_Get_First_Char (face, &index); ok && index != 0; character = FT_Get_Next_Char (face, character, &index))
    {
        if (character > std::numeric_limits<std::uint32_t>::max())
            continue;

        Glyph glyph;
        glyph.character = static_cast<std::uint32_t> (character);
        ok = readGlyph (face, index, glyph);
        // Characters that share a glyph index each get their own copy of the outline.
        glyphs.push_back (std::move (glyph));
    }

    if (! ok)
    {
        std::cerr << fontPath << ": a glyph has numbers too large for the table\n";
        FT_Done_Face (face);
        return false;
    }

    std::sort (glyphs.begin(), glyphs.end(), [] (const Glyph& a, const Glyph& b) { return a.character < b.character; });

    const auto fitsShort = [] (const Glyph& glyph)
    {
        return std::all_of (glyph.coordinates.begin(), glyph.coordinates.end(), fitsIn16);
    };
    // A single coordinate outside the 16-bit range, such as 32768, makes every glyph of the font
    // use 32 bits, since the flag in the header covers them all.
    const bool shortCoordinates = fitsShort (missing) && std::all_of (glyphs.begin(), glyphs.end(), fitsShort);

    using quorvel::theme::GlyphOutlineTable;
    Writer out;

    for (const auto c : GlyphOutlineTable::magic)
        out.put (c);

    out.put (static_cast<std::uint32_t> ((FT_HAS_KERNING (face) ? GlyphOutlineTable::flagHasKerning : 0u)
                                         | (shortCoordinates ? GlyphOutlineTable::flagShortCoordinates : 0u)));
    out.put (static_cast<std::int32_t> (face->ascender));
    out.put (static_cast<std::int32_t> (face->descender));
    out.putString (face->family_name);
    out.putString (face->style_name);

    // Glyph offsets are not known yet, so noGlyph holds their places here and in the index until
    // the outlines are written. These positions are counts from the start of the buffer, which
    // stay valid when it grows.
    const auto missingOffsetAt = out.bytes.size();
    out.put (GlyphOutlineTable::noGlyph);
    out.put (static_cast<std::uint32_t> (glyphs.size()));

    const auto indexAt = out.bytes.size();

    for (const auto& glyph : glyphs)
    {
        out.put (glyph.character);
        out.put (GlyphOutlineTable::noGlyph);
    }

    // Appends one outline and returns where it starts, or writes nothing and returns noGlyph. A
    // triangle with one contour and short coordinates takes 8 bytes for advance and counts, 2 for
    // the contour end, 12 for the points and 3 for the tags: 25 in all, with no padding after it.
    const auto writeGlyph = [&out, shortCoordinates] (const Glyph& glyph)
    {
        if (! glyph.readable)
            return GlyphOutlineTable::noGlyph;

        const auto offset = static_cast<std::uint32_t> (out.bytes.size());
        out.put (static_cast<std::int32_t> (glyph.advance));
        out.put (static_cast<std::uint16_t> (glyph.contourEnds.size()));
        out.put (static_cast<std::uint16_t> (glyph.tags.size()));

        for (auto end : glyph.contourEnds)
            out.put (end);

        for (auto value : glyph.coordinates)
        {
            if (shortCoordinates)
                out.put (static_cast<std::int16_t> (value));
            else
                out.put (static_cast<std::int32_t> (value));
        }

        out.bytes.insert (out.bytes.end(), glyph.tags.begin(), glyph.tags.end());
        return offset;
    };

    // The outline is appended while the argument is evaluated, so putAt finds its position in the
    // buffer after it has grown.
    out.putAt (missingOffsetAt, writeGlyph (missing));

    // Each index entry is 8 bytes, the character and then its offset. For i = 2 the entry starts
    // 16 bytes after indexAt and its offset is at 20.
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        out.putAt (indexAt + i * 8 + 4, writeGlyph (glyphs[i]));

    FT_Done_Face (face);

    // Offsets must stay below noGlyph, or a real one could be taken for the mark of an absent
    // outline.
    if (out.bytes.size() >= GlyphOutlineTable::noGlyph)
    {
        std::cerr << fontPath << ": the table would be too large\n";
        return false;
    }

    table = std::move (out.bytes);
    return true;
}
} // namespace

int main (int argc, char* argv[])
{
    // One font makes argc 4 and two make it 6; a NAME without its FONT gives an odd count and is
    // refused.
    if (argc < 4 || (argc - 2) % 2 != 0)
    {
        std::cerr << "usage: " << argv[0] << " OUTPUT.cpp NAME FONT [NAME FONT ...]\n";
        return 2;
    }

    FT_Library library = nullptr;

    if (FT_Init_FreeType (&library) != 0)
    {
        std::cerr << "FreeType could not start\n";
        return 1;
    }

    std::ostringstream source;
    source << "// Written at build time by the glyph outline tool from the embedded fonts.\n"
              "#include <cstddef>\n\nnamespace quorvel::resources\n{\n";

    for (int i = 2; i + 1 < argc; i += 2)
    {
        std::vector<unsigned char> table;

        if (! makeTable (library, argv[i + 1], table))
        {
            FT_Done_FreeType (library);
            return 1;
        }

        const std::string name = argv[i];
        // A const at namespace scope is private to its source file in C++ unless declared extern
        // first. Without these declarations other files could not link to the arrays and sizes.
        source << "extern const unsigned char " << name << "[];\nconst unsigned char " << name << "[] = {";

        // The cast makes the stream print a number; an unsigned char would come out as a
        // character.
        for (std::size_t b = 0; b < table.size(); ++b)
            source << (b % 40 == 0 ? "\n" : "") << static_cast<unsigned> (table[b]) << ',';

        source << "\n};\nextern const std::size_t " << name << "Size;\nconst std::size_t " << name << "Size = "
               << table.size() << ";\n\n";
    }

    source << "} // namespace quorvel::resources\n";
    FT_Done_FreeType (library);

    // Written whole or not at all, so that a failed run leaves no half source for the build.
    const std::string outputPath = argv[1];
    // The partial file lies beside the output, so the rename stays within one directory. The block
    // below closes the stream before that rename.
    const auto temporaryPath = outputPath + ".partial";
    {
        std::ofstream file (temporaryPath, std::ios::binary | std::ios::trunc);
        file << source.str();

        if (! file.good())
        {
            std::cerr << outputPath << ": could not be written\n";
            return 1;
        }
    }

    if (std::rename (temporaryPath.c_str(), outputPath.c_str()) != 0)
    {
        std::cerr << outputPath << ": could not be written\n";
        return 1;
    }

    return 0;
}
