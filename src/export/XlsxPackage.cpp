/*
 * Builds the XML text of a workbook's parts and packs them into a zip archive, writing the zip
 * records byte by byte. Worksheet cells are sorted and then merged into the rows in one forward
 * pass, with each text escaped on its way out. A part is checksummed and deflated when it is
 * added; a failure there is remembered in a flag and surfaces when the archive is written. Writing
 * goes through the entries once, sending out each local header and its data while the central
 * directory grows in memory, to follow at the end.
 */
#include "export/XlsxPackage.h"

#ifdef QUORVEL_HAVE_LIBDEFLATE
 #include <libdeflate.h>
#else
 #include <zlib.h>
#endif

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <memory>
#include <utility>

namespace quorvel
{
namespace
{

const char* const xmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// The gaps between the ranges are what gets dropped: surrogates from 0xD800 to 0xDFFF, then 0xFFFE
// and 0xFFFF, and control characters other than tab, line feed and carriage return.
bool isXmlCharacter (juce::juce_wchar c)
{
    return c == 0x09 || c == 0x0A || c == 0x0D
        || (c >= 0x20 && c <= 0xD7FF)
        || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// ASCII that stands for itself in XML text and attribute values.
bool isPlainXmlByte (char byte)
{
    // The terminating zero counts as not plain because it is below 0x20, which is what stops the
    // run loop in appendEscapedXml at the end of the text.
    const auto b = static_cast<unsigned char> (byte);
    return b >= 0x20 && b < 0x80 && b != '&' && b != '<' && b != '>' && b != '"' && b != '\'';
}

void appendUtf8 (std::string& out, juce::juce_wchar c)
{
    char bytes[8];
    juce::CharPointer_UTF8 end (bytes);
    // write moves the pointer past the bytes it stores, so its distance from the buffer's start is
    // the encoded length.
    end.write (c);
    out.append (bytes, static_cast<size_t> (end.getAddress() - bytes));
}

std::string formatNumber (double value)
{
    // to_chars ignores the locale, so the decimal separator is a point on every system. Six
    // significant digits without trailing zeros turn 18.0 into "18" and 12.5 into "12.5", and such
    // a number fits the buffer easily.
    char buffer[64];
    const auto written = std::to_chars (buffer, buffer + sizeof (buffer), value, std::chars_format::general, 6);
    return std::string (buffer, written.ptr);
}

// Appends one cell's element; a workbook holds thousands of them, so nothing is built on the side.
void appendCellXml (std::string& out, const XlsxCell& cell)
{
    // worksheetXml already passes over rows below 1, but a column below 1 is caught here. A cell
    // without text gets no element at all, so its style is not written either.
    if (cell.row < 1 || cell.column < 1 || cell.text.isEmpty())
        return;

    out += "<c r=\"";
    appendCellReference (out, cell.row, cell.column);
    out += "\" t=\"inlineStr\"";

    // Style 0 is what a cell without the attribute has, so it is left out to save bytes.
    if (cell.style > 0)
    {
        out += " s=\"";
        out += std::to_string (cell.style);
        out += "\"";
    }

    // The text sits in the cell itself, so no shared strings part is needed. Without xml:space,
    // leading and trailing spaces could be lost on reading.
    out += "><is><t xml:space=\"preserve\">";
    appendEscapedXml (out, cell.text, xlsxMaxCellTextUnits);
    out += "</t></is></c>";
}

} // namespace

void appendEscapedXml (std::string& out, const juce::String& text, size_t maxUnits)
{
    // Most text is plain ASCII: runs of it are appended in one go, and only markup characters,
    // control characters and multi-byte sequences are decoded one by one.
    const char* p = text.toRawUTF8();
    // The limit is counted on the decoded text, not on the output: "&" uses one unit although five
    // bytes are appended for it.
    size_t units = 0;

    while (*p != 0)
    {
        const auto* const run = p;

        for (; isPlainXmlByte (*p) && units < maxUnits; ++p)
            ++units;

        out.append (run, static_cast<size_t> (p - run));

        if (*p == 0 || isPlainXmlByte (*p))   // the end, or the limit cut a run short
            return;

        juce::CharPointer_UTF8 next (p);
        const auto c = next.getAndAdvance();
        p = next.getAddress();

        // A dropped character uses up none of the limit, because this comes before the count is
        // raised.
        if (! isXmlCharacter (c))
            continue;

        // Characters beyond U+FFFF take a surrogate pair in UTF-16. With a limit of 3, two letters
        // and an emoji come to 4 units, so the emoji is left out whole instead of being cut in
        // half.
        units += c >= 0x10000 ? 2 : 1;

        if (units > maxUnits)
            return;

        switch (c)
        {
            case '&':  out += "&amp;"; break;
            case '<':  out += "&lt;"; break;
            case '>':  out += "&gt;"; break;
            case '"':  out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default:   appendUtf8 (out, c); break;
        }
    }
}

std::string escapeXml (const juce::String& text)
{
    std::string out;
    appendEscapedXml (out, text);
    return out;
}

std::string xmlPart (const std::string& rootElement)
{
    return xmlDeclaration + rootElement;
}

std::string xlsxColumnName (int column)
{
    std::string name;

    // The letters have no zero digit, hence the n - 1 before each division. Column 28 gives 27 %
    // 26 = 1, "B", then n = 27 / 26 = 1 gives "A" in front: "AB". Column 702 gives "ZZ". A column
    // below 1 gives an empty name.
    for (auto n = column; n > 0; n = (n - 1) / 26)
        name.insert (name.begin(), static_cast<char> ('A' + (n - 1) % 26));

    return name;
}

void appendCellReference (std::string& out, int row, int column)
{
    out += xlsxColumnName (column);
    out += std::to_string (row);
}

std::string xlsxRelationshipXml (const std::string& id, const std::string& type, const std::string& target,
                                 const std::string& targetMode)
{
    // The arguments are inserted as they are, so text that may hold markup characters, such as a
    // web address with "&", must go through escapeXml first. An empty mode leaves the attribute
    // out, which means a target inside the package.
    return "<Relationship Id=\"" + id + "\" Type=\"" + type + "\" Target=\"" + target + "\""
         + (targetMode.empty() ? std::string() : " TargetMode=\"" + targetMode + "\"") + "/>";
}

std::string xlsxRelationshipsXml (const std::string& relationships)
{
    return xmlPart (std::string ("<Relationships xmlns=\"") + xlsxPackageRelationshipsNamespace + "\">"
                    + relationships + "</Relationships>");
}

std::string worksheetXml (const XlsxWorksheet& sheet)
{
    // Sorting pointers leaves the caller's cells as they are, without copying every text.
    std::vector<const XlsxCell*> sorted;
    // The pointers refer into sheet.cells, which stays unchanged for the whole call.
    sorted.reserve (sheet.cells.size());
    size_t textBytes = 0;

    for (const auto& cell : sheet.cells)
    {
        sorted.push_back (&cell);
        // The 80 bytes stand for the markup around one text. This is just an estimate for the
        // reserve below; the string still grows if escaping needs more.
        textBytes += cell.text.getNumBytesAsUTF8() + 80;
    }

    // The row loop below walks this list once, so it depends on the order by row, then column. Two
    // cells with the same position are both kept, in no defined order, so callers should give each
    // position once.
    std::sort (sorted.begin(), sorted.end(), [] (const XlsxCell* a, const XlsxCell* b)
    {
        return a->row != b->row ? a->row < b->row : a->column < b->column;
    });

    std::string xml = xmlDeclaration;
    // A negative lastRow would become a huge number in the cast to size_t, so it is raised to 0
    // first.
    xml.reserve (textBytes + static_cast<size_t> (std::max (sheet.lastRow, 0)) * 48 + 1024);
    xml += std::string ("<worksheet xmlns=\"") + xlsxSpreadsheetNamespace + "\" xmlns:r=\""
         + xlsxDocumentRelationshipsNamespace + "\"><sheetViews><sheetView workbookViewId=\"0\">";

    // The scrolling pane starts right below the frozen rows: 7 frozen rows give a split of 7 and a
    // top left cell of "A8".
    if (sheet.frozenRows > 0)
        xml += "<pane ySplit=\"" + std::to_string (sheet.frozenRows) + "\" topLeftCell=\"A"
             + std::to_string (sheet.frozenRows + 1) + "\" activePane=\"bottomLeft\" state=\"frozen\"/>";

    xml += "</sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"18\"/><cols>";

    for (size_t i = 0; i < sheet.columnWidths.size(); ++i)
    {
        // Columns count from 1 in the file while the vector counts from 0; each width gets an
        // element covering a single column.
        const auto column = std::to_string (i + 1);
        xml += "<col min=\"" + column + "\" max=\"" + column + "\" width=\"" + formatNumber (sheet.columnWidths[i])
             + "\" customWidth=\"1\"/>";
    }

    xml += "</cols><sheetData>";
    // This position moves forward through all rows and is not reset, so the merge costs one step
    // per cell however many rows are empty.
    auto next = sorted.begin();

    for (int row = 1; row <= sheet.lastRow; ++row)
    {
        xml += "<row r=\"";
        xml += std::to_string (row);
        xml += "\"";

        // rowHeight may be unset, and calling an empty std::function throws. A height of 0 or less
        // leaves the row at the default.
        if (const auto height = sheet.rowHeight ? sheet.rowHeight (row) : 0.0; height > 0.0)
        {
            xml += " ht=\"";
            xml += formatNumber (height);
            xml += "\" customHeight=\"1\"";
        }

        xml += ">";

        // This passes over cells with a row below 1, which sort to the front. Cells beyond lastRow
        // are not reached by the outer loop and so are left out.
        while (next != sorted.end() && (*next)->row < row)
            ++next;

        for (; next != sorted.end() && (*next)->row == row; ++next)
            appendCellXml (xml, **next);

        xml += "</row>";
    }

    xml += "</sheetData>";

    // The schema fixes the order after sheetData: autoFilter, hyperlinks, pageMargins. Spreadsheet
    // applications may reject a sheet with these swapped.
    if (sheet.autoFilterRange.isNotEmpty())
        xml += "<autoFilter ref=\"" + escapeXml (sheet.autoFilterRange) + "\"/>";

    if (! sheet.hyperlinks.empty())
    {
        xml += "<hyperlinks>";

        // Each id must match a relationship in the sheet's own relationships part, which the
        // caller has to add to the package separately.
        for (const auto& link : sheet.hyperlinks)
            xml += "<hyperlink ref=\"" + escapeXml (link.cellReference) + "\" r:id=\""
                 + escapeXml (link.relationshipId) + "\"/>";

        xml += "</hyperlinks>";
    }

    xml += "<pageMargins left=\"0.4\" right=\"0.4\" top=\"0.5\" bottom=\"0.5\" header=\"0.3\" footer=\"0.3\"/></worksheet>";
    return xml;
}

//==============================================================================
namespace
{

constexpr std::uint32_t localHeaderSignature = 0x04034b50;
constexpr std::uint32_t centralHeaderSignature = 0x02014b50;
constexpr std::uint32_t endOfDirectorySignature = 0x06054b50;
constexpr std::uint16_t versionForDeflate = 20;      // zip 2.0, the first version with deflate
// Bit 11 tells readers that entry names are UTF-8; otherwise they may assume an old code page.
constexpr std::uint16_t utf8NamesFlag = 1u << 11;
constexpr std::uint16_t deflateMethod = 8;
constexpr std::uint64_t largestPlainZipValue = 0xffffffffu;   // beyond it zip64 records would be needed
constexpr std::size_t largestPlainZipCount = 0xffffu;

// Writes the lowest byte first, whatever the machine's own byte order: 0x04034b50 in 4 bytes
// becomes 50 4b 03 04. Higher bytes that do not fit are cut off silently, so writeTo checks the
// ranges before calling it.
void appendLittleEndian (std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char> ((value >> (8 * i)) & 0xffu);
}

// Time packs 5 bits of hours, 6 of minutes and 5 of two-second steps; date packs 7 bits of years
// since 1980, 4 of month and 5 of day.
struct DosTime
{
    std::uint16_t time = 0;
    std::uint16_t date = 0;
};

// MS-DOS time keeps seconds in two-second steps and years from 1980 to 2107; times outside that
// range are clamped rather than wrapped into another date.
DosTime toDosTime (juce::Time t)
{
    // Month and day count from 1 in this format, so the earliest stamp is 1 January 1980 and not
    // an all-zero date.
    if (t.getYear() < 1980)
        return { 0, (1u << 5) | 1u };

    if (t.getYear() > 2107)
        return { (23u << 11) | (59u << 5) | 29u, (127u << 9) | (12u << 5) | 31u };

    // 14:35:51 becomes 14 * 2048 + 35 * 32 + 25 = 29817, which reads back as 14:35:50.
    const auto time = (static_cast<unsigned> (t.getHours()) << 11) | (static_cast<unsigned> (t.getMinutes()) << 5)
                    | static_cast<unsigned> (t.getSeconds() / 2);
    // JUCE counts months from 0, hence the + 1. 15 March 2024 becomes 44 * 512 + 3 * 32 + 15 =
    // 22639.
    const auto date = (static_cast<unsigned> (t.getYear() - 1980) << 9)
                    | (static_cast<unsigned> (t.getMonth() + 1) << 5) | static_cast<unsigned> (t.getDayOfMonth());
    return { static_cast<std::uint16_t> (time), static_cast<std::uint16_t> (date) };
}

// The fields that the local header and the central directory share, from "version needed" on.
void appendEntryFields (std::string& out, DosTime stamp, std::uint32_t crc, std::uint64_t deflatedSize,
                        std::uint64_t size, std::size_t nameLength)
{
    // The order and widths are fixed by the zip format and add up to 26 bytes. The name is not
    // appended here because the directory record has more fields before it.
    appendLittleEndian (out, versionForDeflate, 2);
    appendLittleEndian (out, utf8NamesFlag, 2);
    appendLittleEndian (out, deflateMethod, 2);
    appendLittleEndian (out, stamp.time, 2);
    appendLittleEndian (out, stamp.date, 2);
    appendLittleEndian (out, crc, 4);
    appendLittleEndian (out, deflatedSize, 4);
    appendLittleEndian (out, size, 4);
    appendLittleEndian (out, nameLength, 2);
    appendLittleEndian (out, 0, 2);   // extra field length
}

} // namespace

#ifdef QUORVEL_HAVE_LIBDEFLATE

// Chosen by measurement on the 1,000-cue worksheet (worksheetDeflateLevel in bench/CueSheetBench.cpp):
// level 1 deflates it two to four times as fast as level 6 for under a fifth more bytes (73 KB
// against 62 KB of 1.2 MB; zlib's level 6 gave 66 KB), and deflate was the export's largest cost.
constexpr int deflateLevel = 1;

// Owns one libdeflate compressor and reuses it for every part of a package; copying is disabled
// because two owners would free it twice. A failed allocation is not reported by the constructor
// but by each deflate call.
class XlsxPackage::Deflater
{
public:
    Deflater() : compressor (libdeflate_alloc_compressor (deflateLevel)) {}
    ~Deflater() { libdeflate_free_compressor (compressor); }

    Deflater (const Deflater&) = delete;
    Deflater& operator= (const Deflater&) = delete;

    bool deflate (const std::string& text, std::string& deflated) const
    {
        if (compressor == nullptr)
            return false;

        // XML shrinks to well under a quarter. Trying a small buffer first keeps the worst-case
        // bound, as large as the text, from being allocated and touched for every part.
        for (const auto capacity : { text.size() / 4 + 1024, libdeflate_deflate_compress_bound (compressor, text.size()) })
        {
            juce::HeapBlock<char> buffer (capacity);

            // libdeflate returns 0 when the result does not fit, which leads on to the second
            // capacity, large enough for any input of this length. A 1,200,000-byte text is first
            // tried with 301,024 bytes.
            if (const auto size = libdeflate_deflate_compress (compressor, text.data(), text.size(), buffer.get(), capacity);
                size > 0)
            {
                deflated.assign (buffer.get(), size);
                return true;
            }
        }

        return false;
    }

    static std::uint32_t crc32 (const std::string& text)
    {
        return libdeflate_crc32 (0, text.data(), text.size());
    }

private:
    libdeflate_compressor* const compressor;
};

#else

// Without libdeflate at configure time: zlib, through JUCE for the deflate stream, at zlib's default
// level; its level 1 costs more size for less time saved.
constexpr int deflateLevel = 6;

// Offers the same two functions as the libdeflate variant, so addPart is the same for both builds.
class XlsxPackage::Deflater
{
public:
    bool deflate (const std::string& text, std::string& deflated) const
    {
        juce::MemoryOutputStream bytes;
        bool written = false;

        {
            // Zip entries hold a bare deflate stream, hence the raw window bits without a zlib
            // header. The inner scope matters: the compressor flushes its remaining output when
            // destroyed, so bytes is complete only after the closing brace.
            juce::GZIPCompressorOutputStream compressor (bytes, deflateLevel, juce::GZIPCompressorOutputStream::windowBitsRaw);
            written = compressor.write (text.data(), text.size());
        }

        deflated.assign (static_cast<const char*> (bytes.getData()), bytes.getDataSize());
        return written;
    }

    static std::uint32_t crc32 (const std::string& text)
    {
        // crc32_z takes a size_t length, where plain crc32 takes a narrower unsigned int.
        return static_cast<std::uint32_t> (crc32_z (0, reinterpret_cast<const Bytef*> (text.data()), text.size()));
    }
};

#endif

//==============================================================================
XlsxPackage::XlsxPackage (juce::Time modifiedTime)
    : modified (modifiedTime), deflater (std::make_unique<Deflater>())
{
}

// Defined here because unique_ptr needs the complete Deflater type to delete it, and the header
// just declares that class.
XlsxPackage::~XlsxPackage() = default;

void XlsxPackage::addPart (const juce::String& entryName, const std::string& text)
{
    Entry entry;
    entry.name = entryName.toStdString();
    entry.size = text.size();
    // Zip wants the checksum and size of the uncompressed text, so both are taken before
    // deflating.
    entry.crc = Deflater::crc32 (text);

    // The flag is not cleared again: one part that fails makes writeTo refuse the whole archive,
    // before any output.
    if (! deflater->deflate (text, entry.deflated))
        failed = true;

    entries.push_back (std::move (entry));
}

// Output goes straight to the stream, so a false result can leave part of an archive in it, which
// the caller must discard.
bool XlsxPackage::writeTo (juce::OutputStream& out) const
{
    if (failed || entries.size() > largestPlainZipCount)
        return false;

    const auto stamp = toDosTime (modified);
    std::string directory;
    std::string header;
    // Counted from the first byte this call writes, so the stream should be at the start of its
    // file for the directory to point to the right places.
    std::uint64_t offset = 0;

    for (const auto& entry : entries)
    {
        if (entry.size > largestPlainZipValue || entry.deflated.size() > largestPlainZipValue
            || offset > largestPlainZipValue || entry.name.size() > 0xffffu)
            return false;

        header.clear();
        appendLittleEndian (header, localHeaderSignature, 4);
        appendEntryFields (header, stamp, entry.crc, entry.deflated.size(), entry.size, entry.name.size());
        header += entry.name;

        appendLittleEndian (directory, centralHeaderSignature, 4);
        appendLittleEndian (directory, versionForDeflate, 2);   // version made by: MS-DOS attributes
        appendEntryFields (directory, stamp, entry.crc, entry.deflated.size(), entry.size, entry.name.size());
        appendLittleEndian (directory, 0, 2);   // comment length
        appendLittleEndian (directory, 0, 2);   // disk number
        appendLittleEndian (directory, 0, 2);   // internal attributes
        appendLittleEndian (directory, 0, 4);   // external attributes
        // The offset still points at this entry's local header here; it is moved on after the
        // write. A 10-byte name with 200 deflated bytes moves it by 30 + 10 + 200 = 240.
        appendLittleEndian (directory, offset, 4);
        directory += entry.name;

        if (! out.write (header.data(), header.size()) || ! out.write (entry.deflated.data(), entry.deflated.size()))
            return false;

        offset += header.size() + entry.deflated.size();
    }

    // Taken before the end record is appended to the same string, since the size recorded must
    // cover the directory entries alone.
    const auto directorySize = static_cast<std::uint64_t> (directory.size());

    if (offset > largestPlainZipValue || directorySize > largestPlainZipValue)
        return false;

    appendLittleEndian (directory, endOfDirectorySignature, 4);
    appendLittleEndian (directory, 0, 2);   // this disk
    appendLittleEndian (directory, 0, 2);   // disk holding the directory
    // The entries on this disk, then those in the whole archive; with a single disk the two are
    // equal.
    appendLittleEndian (directory, entries.size(), 2);
    appendLittleEndian (directory, entries.size(), 2);
    appendLittleEndian (directory, directorySize, 4);
    appendLittleEndian (directory, offset, 4);
    appendLittleEndian (directory, 0, 2);   // comment length
    return out.write (directory.data(), directory.size());
}

} // namespace quorvel
