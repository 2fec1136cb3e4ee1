#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

// The pieces of an XLSX workbook that do not depend on what it holds: XML text, cell references,
// relationships, worksheets of inline-text cells and the zip package around the parts.
namespace quorvel
{

constexpr const char* xlsxSpreadsheetNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* xlsxDocumentRelationshipsNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* xlsxPackageRelationshipsNamespace = "http://schemas.openxmlformats.org/package/2006/relationships";

// Spreadsheet applications refuse or "repair" cells longer than this, counted in UTF-16 units.
constexpr size_t xlsxMaxCellTextUnits = 32767;

// Appends text as XML character data or attribute value: characters XML 1.0 cannot carry (most
// control characters, lone surrogates, U+FFFE and U+FFFF) are dropped, the five markup characters
// become entities, and at most maxUnits UTF-16 units of the remaining text are kept.
void appendEscapedXml (std::string& out, const juce::String& text,
                       size_t maxUnits = std::numeric_limits<size_t>::max());

std::string escapeXml (const juce::String& text);

// The XML declaration every part starts with, followed by the root element's text.
std::string xmlPart (const std::string& rootElement);

// "A" for column 1, "Z" for 26, "AA" for 27, "XFD" for 16384.
std::string xlsxColumnName (int column);

// Appends the reference of a cell, such as "A49".
void appendCellReference (std::string& out, int row, int column);

std::string xlsxRelationshipXml (const std::string& id, const std::string& type, const std::string& target,
                                 const std::string& targetMode = {});

// A relationships part holding the given <Relationship> elements.
std::string xlsxRelationshipsXml (const std::string& relationships);

struct XlsxCell
{
    int row = 0;
    int column = 0;
    juce::String text;
    int style = 0;      // index into the styles part's cellXfs
};

struct XlsxHyperlink
{
    juce::String cellReference;
    juce::String relationshipId;
};

struct XlsxWorksheet
{
    std::vector<XlsxCell> cells;            // in any order; cells without text or off the sheet are left out
    int lastRow = 0;                        // rows 1 to lastRow are written, empty ones too
    std::vector<double> columnWidths;       // from column A on
    int frozenRows = 0;
    std::function<double (int row)> rowHeight;   // in points, 0 for the default height
    juce::String autoFilterRange;           // such as "A7:Q20"; empty for none
    std::vector<XlsxHyperlink> hyperlinks;
};

std::string worksheetXml (const XlsxWorksheet& sheet);

// The parts of a workbook, written as one zip archive. Each part is deflated as it is added, so
// only its compressed bytes are kept until the archive is written. The same parts and time give
// the same bytes.
class XlsxPackage
{
public:
    // Every entry is stamped with this local time, to the even second as zip stores it.
    explicit XlsxPackage (juce::Time modified);
    ~XlsxPackage();

    XlsxPackage (const XlsxPackage&) = delete;
    XlsxPackage& operator= (const XlsxPackage&) = delete;

    void addPart (const juce::String& entryName, const std::string& text);

    // False when a write fails or a part could not be compressed, or when the archive would
    // need zip64 records (more than 65,535 parts or 4 GiB).
    bool writeTo (juce::OutputStream& out) const;

private:
    struct Entry
    {
        std::string name;        // UTF-8
        std::string deflated;
        std::uint32_t crc = 0;
        std::uint64_t size = 0;
    };

    class Deflater;

    juce::Time modified;
    std::unique_ptr<Deflater> deflater;
    std::vector<Entry> entries;
    bool failed = false;
};

} // namespace quorvel
