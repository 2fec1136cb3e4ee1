#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace quorvel::theme
{

// A face's glyph outlines as FreeType reads them unscaled and unhinted, one per character the face
// maps, written at build time by the glyph outline tool. Reading a glyph from here gives the same
// numbers FreeType would, without starting FreeType on the face, which costs the first paint about
// a millisecond for the embedded faces.
//
// Layout, native byte order, no padding:
//   "QVGLYPH1", u32 flags, i32 ascender, i32 descender,
//   u32 length + family name bytes, u32 length + style name bytes,
//   u32 offset of the missing glyph (FreeType's glyph 0, which it gives any unmapped character),
//   u32 count, count x (u32 character, u32 offset), ascending by character;
//   at each offset: i32 advance, u16 contours, u16 points, u16 last point of each contour,
//   x and y of each point (i16 or i32, see flags), one curve tag per point (0 conic, 1 on, 2 cubic).
// An offset of noGlyph stands for a glyph FreeType could not read as an outline.
class GlyphOutlineTable
{
public:
    static constexpr char magic[8] = { 'Q', 'V', 'G', 'L', 'Y', 'P', 'H', '1' };
    static constexpr std::uint32_t noGlyph = 0xffffffffu;
    static constexpr std::uint32_t flagHasKerning = 1u;
    static constexpr std::uint32_t flagShortCoordinates = 2u;

    class Outline
    {
    public:
        std::int32_t advance = 0;

        int numContours() const { return contours; }
        int numPoints() const { return points; }
        int contourEnd (int contour) const { return read<std::uint16_t> (contourEnds, contour); }
        long x (int point) const { return coordinate (2 * point); }
        long y (int point) const { return coordinate (2 * point + 1); }
        int tag (int point) const { return tags[point]; }

    private:
        friend class GlyphOutlineTable;

        int contours = 0;
        int points = 0;
        bool shortCoordinates = false;
        const unsigned char* contourEnds = nullptr;
        const unsigned char* coordinates = nullptr;
        const unsigned char* tags = nullptr;

        long coordinate (int index) const
        {
            return shortCoordinates ? read<std::int16_t> (coordinates, index) : read<std::int32_t> (coordinates, index);
        }
    };

    // Not valid unless the bytes hold a whole table of this layout.
    GlyphOutlineTable (const void* data, std::size_t size) : bytes (static_cast<const unsigned char*> (data)), length (size)
    {
        valid = bytes != nullptr && parseHeader();
    }

    bool isValid() const { return valid; }
    bool hasKerning() const { return (flags & flagHasKerning) != 0; }
    std::int32_t ascender() const { return ascent; }
    std::int32_t descender() const { return descent; }
    const std::string& familyName() const { return family; }
    const std::string& styleName() const { return style; }

    // The glyph FreeType would load for the character: its own, the missing glyph for a character
    // the face does not map, or nothing when that glyph has no outline (or the table is damaged).
    std::optional<Outline> find (std::uint32_t character) const
    {
        if (! valid)
            return std::nullopt;

        std::size_t low = 0, high = count;

        while (low < high)
        {
            const auto middle = (low + high) / 2;
            const auto entry = indexOffset + middle * 8;
            const auto mapped = read<std::uint32_t> (bytes + entry, 0);

            if (mapped == character)
                return outlineAt (read<std::uint32_t> (bytes + entry, 1));

            if (mapped < character)
                low = middle + 1;
            else
                high = middle;
        }

        return outlineAt (missingGlyph);
    }

private:
    const unsigned char* bytes = nullptr;
    std::size_t length = 0;
    bool valid = false;
    std::uint32_t flags = 0;
    std::int32_t ascent = 0, descent = 0;
    std::string family, style;
    std::uint32_t missingGlyph = noGlyph;
    std::size_t count = 0;
    std::size_t indexOffset = 0;

    template <class Value>
    static Value read (const unsigned char* from, int index)
    {
        Value value;
        std::memcpy (&value, from + static_cast<std::size_t> (index) * sizeof (Value), sizeof (Value));
        return value;
    }

    bool has (std::size_t position, std::size_t bytesWanted) const
    {
        return position <= length && bytesWanted <= length - position;
    }

    bool parseHeader()
    {
        std::size_t position = 0;

        const auto take32 = [this, &position] (auto& value)
        {
            if (! has (position, 4))
                return false;

            std::memcpy (&value, bytes + position, 4);
            position += 4;
            return true;
        };

        const auto takeString = [this, &position, &take32] (std::string& text)
        {
            std::uint32_t size = 0;

            if (! take32 (size) || ! has (position, size))
                return false;

            text.assign (reinterpret_cast<const char*> (bytes + position), size);
            position += size;
            return true;
        };

        if (! has (0, sizeof (magic)) || std::memcmp (bytes, magic, sizeof (magic)) != 0)
            return false;

        position = sizeof (magic);
        std::uint32_t entries = 0;

        if (! (take32 (flags) && take32 (ascent) && take32 (descent) && takeString (family) && takeString (style)
               && take32 (missingGlyph) && take32 (entries) && has (position, std::size_t { entries } * 8)))
            return false;

        count = entries;
        indexOffset = position;
        return true;
    }

    std::optional<Outline> outlineAt (std::uint32_t offset) const
    {
        if (offset == noGlyph || ! has (offset, 8))
            return std::nullopt;

        Outline outline;
        outline.advance = read<std::int32_t> (bytes + offset, 0);
        outline.contours = read<std::uint16_t> (bytes + offset + 4, 0);
        outline.points = read<std::uint16_t> (bytes + offset + 4, 1);
        outline.shortCoordinates = (flags & flagShortCoordinates) != 0;

        const auto contourBytes = static_cast<std::size_t> (outline.contours) * 2;
        const auto coordinateBytes = static_cast<std::size_t> (outline.points) * 2 * (outline.shortCoordinates ? 2 : 4);
        const auto start = static_cast<std::size_t> (offset) + 8;

        if (! has (start, contourBytes + coordinateBytes + static_cast<std::size_t> (outline.points)))
            return std::nullopt;

        outline.contourEnds = bytes + start;
        outline.coordinates = outline.contourEnds + contourBytes;
        outline.tags = outline.coordinates + coordinateBytes;

        // Every contour must end on a point of the glyph, after the one before it.
        for (int contour = 0, previous = -1; contour < outline.contours; ++contour)
        {
            const auto end = outline.contourEnd (contour);

            if (end <= previous || end >= outline.points)
                return std::nullopt;

            previous = end;
        }

        return outline;
    }
};

} // namespace quorvel::theme
