#include "export/XlsxPackage.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <utility>

namespace quorvel
{
namespace
{

const char* const xmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

bool isXmlCharacter (juce::juce_wchar c)
{
    return c == 0x09 || c == 0x0A || c == 0x0D
        || (c >= 0x20 && c <= 0xD7FF)
        || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

void appendUtf8 (std::string& out, juce::juce_wchar c)
{
    char bytes[8];
    juce::CharPointer_UTF8 end (bytes);
    end.write (c);
    out.append (bytes, static_cast<size_t> (end.getAddress() - bytes));
}

std::string formatNumber (double value)
{
    char buffer[64];
    const auto written = std::to_chars (buffer, buffer + sizeof (buffer), value, std::chars_format::general, 6);
    return std::string (buffer, written.ptr);
}

// Appends one cell's element; a workbook holds thousands of them, so nothing is built on the side.
void appendCellXml (std::string& out, const XlsxCell& cell)
{
    if (cell.row < 1 || cell.column < 1 || cell.text.isEmpty())
        return;

    out += "<c r=\"";
    appendCellReference (out, cell.row, cell.column);
    out += "\" t=\"inlineStr\"";

    if (cell.style > 0)
    {
        out += " s=\"";
        out += std::to_string (cell.style);
        out += "\"";
    }

    out += "><is><t xml:space=\"preserve\">";
    appendEscapedXml (out, cell.text, xlsxMaxCellTextUnits);
    out += "</t></is></c>";
}

} // namespace

void appendEscapedXml (std::string& out, const juce::String& text, size_t maxUnits)
{
    size_t units = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (! isXmlCharacter (c))
            continue;

        units += c >= 0x10000 ? 2 : 1;

        if (units > maxUnits)
            break;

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
    sorted.reserve (sheet.cells.size());
    size_t textBytes = 0;

    for (const auto& cell : sheet.cells)
    {
        sorted.push_back (&cell);
        textBytes += cell.text.getNumBytesAsUTF8() + 80;
    }

    std::sort (sorted.begin(), sorted.end(), [] (const XlsxCell* a, const XlsxCell* b)
    {
        return a->row != b->row ? a->row < b->row : a->column < b->column;
    });

    std::string xml = xmlDeclaration;
    xml.reserve (textBytes + static_cast<size_t> (std::max (sheet.lastRow, 0)) * 48 + 1024);
    xml += std::string ("<worksheet xmlns=\"") + xlsxSpreadsheetNamespace + "\" xmlns:r=\""
         + xlsxDocumentRelationshipsNamespace + "\"><sheetViews><sheetView workbookViewId=\"0\">";

    if (sheet.frozenRows > 0)
        xml += "<pane ySplit=\"" + std::to_string (sheet.frozenRows) + "\" topLeftCell=\"A"
             + std::to_string (sheet.frozenRows + 1) + "\" activePane=\"bottomLeft\" state=\"frozen\"/>";

    xml += "</sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"18\"/><cols>";

    for (size_t i = 0; i < sheet.columnWidths.size(); ++i)
    {
        const auto column = std::to_string (i + 1);
        xml += "<col min=\"" + column + "\" max=\"" + column + "\" width=\"" + formatNumber (sheet.columnWidths[i])
             + "\" customWidth=\"1\"/>";
    }

    xml += "</cols><sheetData>";
    auto next = sorted.begin();

    for (int row = 1; row <= sheet.lastRow; ++row)
    {
        xml += "<row r=\"";
        xml += std::to_string (row);
        xml += "\"";

        if (const auto height = sheet.rowHeight ? sheet.rowHeight (row) : 0.0; height > 0.0)
        {
            xml += " ht=\"";
            xml += formatNumber (height);
            xml += "\" customHeight=\"1\"";
        }

        xml += ">";

        while (next != sorted.end() && (*next)->row < row)
            ++next;

        for (; next != sorted.end() && (*next)->row == row; ++next)
            appendCellXml (xml, **next);

        xml += "</row>";
    }

    xml += "</sheetData>";

    if (sheet.autoFilterRange.isNotEmpty())
        xml += "<autoFilter ref=\"" + escapeXml (sheet.autoFilterRange) + "\"/>";

    if (! sheet.hyperlinks.empty())
    {
        xml += "<hyperlinks>";

        for (const auto& link : sheet.hyperlinks)
            xml += "<hyperlink ref=\"" + escapeXml (link.cellReference) + "\" r:id=\""
                 + escapeXml (link.relationshipId) + "\"/>";

        xml += "</hyperlinks>";
    }

    xml += "<pageMargins left=\"0.4\" right=\"0.4\" top=\"0.5\" bottom=\"0.5\" header=\"0.3\" footer=\"0.3\"/></worksheet>";
    return xml;
}

//==============================================================================
XlsxPackage::XlsxPackage (juce::Time modifiedTime)
    : modified (modifiedTime)
{
}

// The builder reads its streams only when it writes the archive; a deque does not move its
// elements, so the streams stay valid as parts are added.
void XlsxPackage::addPart (const juce::String& entryName, std::string text)
{
    const auto& kept = partTexts.emplace_back (std::move (text));
    builder.addEntry (std::make_unique<juce::MemoryInputStream> (kept.data(), kept.size(), false).release(),
                      6, entryName, modified);
}

bool XlsxPackage::writeTo (juce::OutputStream& out)
{
    return builder.writeToStream (out, nullptr);
}

} // namespace quorvel
