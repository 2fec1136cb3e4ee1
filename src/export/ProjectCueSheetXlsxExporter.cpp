/*
 * Builds an Excel workbook with two sheets, the cue sheet filled from a project and a fixed guide,
 * and writes it as a package of XML parts. The parts refer to one another by path and relationship
 * id, so the names in writeCueSheet have to match those in the content types and the relationship
 * functions. Cells carry a style number that is a position in the cell formats of stylesXml, which
 * makes that order a shared contract too. buildCueSheet sorts the cues and fills one row for each,
 * leaving blank what neither the project nor the report details supply.
 */
#include "export/ProjectCueSheetXlsxExporter.h"

#include "core/CueOrder.h"
#include "core/MakerContacts.h"
#include "core/SafeFileWriter.h"
#include "export/ExportText.h"
#include "export/MusicalStructureSummary.h"
#include "export/XlsxPackage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorvel
{

namespace
{

const char* const makerWebSite = MakerContacts::webSite;

//==============================================================================
// Fixed parts

std::string contentTypesXml()
{
    // Both worksheets share this type. The rels and xml extensions have defaults; a part that
    // needs a more exact type is named in an override, whose path has to match the part's name in
    // writeCueSheet with a leading slash.
    const std::string worksheetType = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";

    return xmlPart (
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"" + worksheetType + "\"/>"
        "<Override PartName=\"/xl/worksheets/sheet2.xml\" ContentType=\"" + worksheetType + "\"/>"
        "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
        "<Override PartName=\"/docProps/core.xml\" ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
        "<Override PartName=\"/docProps/app.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
        "</Types>");
}


// A reader starts here: these relationships lead from the package root to the workbook and the two
// property parts. The core properties type belongs to the package namespace, the other two to the
// document namespace, so the prefixes are not interchangeable.
std::string rootRelsXml()
{
    return xlsxRelationshipsXml (
        xlsxRelationshipXml ("rId1", std::string (xlsxDocumentRelationshipsNamespace) + "/officeDocument", "xl/workbook.xml")
        + xlsxRelationshipXml ("rId2", std::string (xlsxPackageRelationshipsNamespace) + "/metadata/core-properties", "docProps/core.xml")
        + xlsxRelationshipXml ("rId3", std::string (xlsxDocumentRelationshipsNamespace) + "/extended-properties", "docProps/app.xml"));
}

// The ids are the ones workbookXml names in its sheet entries. Targets are relative to the xl
// folder where the workbook lies, hence no xl/ in front.
std::string workbookRelsXml()
{
    const auto type = std::string (xlsxDocumentRelationshipsNamespace);

    return xlsxRelationshipsXml (xlsxRelationshipXml ("rId1", type + "/worksheet", "worksheets/sheet1.xml")
                             + xlsxRelationshipXml ("rId2", type + "/worksheet", "worksheets/sheet2.xml")
                             + xlsxRelationshipXml ("rId3", type + "/styles", "styles.xml"));
}

// Belongs to the guide sheet alone. Ids count per relationships part, so this rId1 doesn't clash
// with the workbook's, and makeGuideSheet uses it for its link. External marks the target as lying
// outside the package instead of being a part in it.
std::string guideRelsXml()
{
    return xlsxRelationshipsXml (xlsxRelationshipXml ("rId1", std::string (xlsxDocumentRelationshipsNamespace) + "/hyperlink",
                                              makerWebSite, "External"));
}

// The order of the entries is the order of the tabs, and r:id picks the part: rId1 leads to
// sheet1.xml through workbookRelsXml. The sheetId is a separate number that has to be unique.
std::string workbookXml()
{
    return xmlPart (std::string ("<workbook xmlns=\"") + xlsxSpreadsheetNamespace + "\" xmlns:r=\""
                        + xlsxDocumentRelationshipsNamespace + "\"><sheets>"
                        "<sheet name=\"Cue Sheet\" sheetId=\"1\" r:id=\"rId1\"/>"
                        "<sheet name=\"Cue Sheet Guide\" sheetId=\"2\" r:id=\"rId2\"/>"
                        "</sheets></workbook>");
}

// emphasis is a ready-made element for bold or underline, or empty. Colours are eight hex digits,
// alpha first, so FF at the front means opaque.
std::string fontXml (const std::string& emphasis, const std::string& size, const std::string& colour)
{
    return "<font>" + emphasis + "<sz val=\"" + size + "\"/><color rgb=\"" + colour + "\"/><name val=\"Calibri\"/></font>";
}

std::string solidFillXml (const std::string& colour)
{
    return "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"" + colour
         + "\"/><bgColor indexed=\"64\"/></patternFill></fill>";
}

// The three numbers are positions in the font, fill and border lists of stylesXml, counted from 0.
// An empty alignment closes the element at once, without a child.
std::string cellFormatXml (int font, int fill, int border, const std::string& applyFlags, const std::string& alignment)
{
    const auto start = "<xf numFmtId=\"0\" fontId=\"" + std::to_string (font) + "\" fillId=\"" + std::to_string (fill)
                     + "\" borderId=\"" + std::to_string (border) + "\" xfId=\"0\"" + applyFlags;

    if (alignment.empty())
        return start + "/>";

    return start + "><alignment " + alignment + "/></xf>";
}

// Cells pick a look by position in the cell formats: 0 wrapped text, 1 sheet title, 2 guide label,
// 3 white on dark header, 4 bordered value, 5 section heading, 6 link. Adding a format anywhere
// but at the end renumbers those after it and changes the cells that use them.
std::string stylesXml()
{
    const std::string thinSide = " style=\"thin\"><color rgb=\"FFD7DEE3\"/>";
    const std::string topWrapped = "vertical=\"top\" wrapText=\"1\"";
    const std::string fillBorderAlignment = " applyFill=\"1\" applyBorder=\"1\" applyAlignment=\"1\"";

    // Fills 0 and 1 are reserved by the format for none and gray125, so the workbook's own colours
    // start at 2. Style 3, for instance, takes font 2 (white bold), fill 3 (dark) and border 1
    // (thin on four sides). The count attributes have to follow when an entry is added.
    return xmlPart (
        std::string ("<styleSheet xmlns=\"") + xlsxSpreadsheetNamespace + "\">"
        "<fonts count=\"5\">"
        + fontXml ("", "11", "FF1F2933")
        + fontXml ("<b/>", "16", "FF1F2933")
        + fontXml ("<b/>", "11", "FFFFFFFF")
        + fontXml ("<b/>", "11", "FF1F2933")
        + fontXml ("<u/>", "11", "FF0563C1")
        + "</fonts><fills count=\"5\">"
          "<fill><patternFill patternType=\"none\"/></fill>"
          "<fill><patternFill patternType=\"gray125\"/></fill>"
        + solidFillXml ("FFE8EEF2") + solidFillXml ("FF1F4E78") + solidFillXml ("FFF4F7F9")
        + "</fills><borders count=\"2\">"
          "<border><left/><right/><top/><bottom/><diagonal/></border>"
          "<border><left" + thinSide + "</left><right" + thinSide + "</right><top" + thinSide + "</top><bottom"
        + thinSide + "</bottom><diagonal/></border>"
          "</borders>"
          "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
          "<cellXfs count=\"7\">"
        + cellFormatXml (0, 0, 0, " applyAlignment=\"1\"", topWrapped)
        + cellFormatXml (1, 0, 0, " applyFont=\"1\"", {})
        + cellFormatXml (3, 2, 1, fillBorderAlignment, topWrapped)
        + cellFormatXml (2, 3, 1, " applyFont=\"1\"" + fillBorderAlignment,
                         "horizontal=\"center\" vertical=\"center\" wrapText=\"1\"")
        + cellFormatXml (0, 4, 1, fillBorderAlignment, topWrapped)
        + cellFormatXml (3, 0, 0, " applyFont=\"1\"", {})
        + cellFormatXml (4, 0, 0, " applyFont=\"1\"", {})
        + "</cellXfs>"
          "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
          "</styleSheet>");
}

std::string appXml()
{
    return xmlPart ("<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\""
                        " xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
                        "<Application>Quorvel 2</Application></Properties>");
}

std::string coreXml (juce::Time now)
{
    // true asks for the form with dashes and colons, which the W3CDTF type requires. Created and
    // modified share the stamp, since the file is built anew on each export.
    const auto stamp = now.toISO8601 (true).toStdString();

    return xmlPart ("<cp:coreProperties"
                        " xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\""
                        " xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
                        " xmlns:dcterms=\"http://purl.org/dc/terms/\""
                        " xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\""
                        " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
                        "<dc:title>Cue Sheet</dc:title>"
                        "<dc:creator>Quorvel 2</dc:creator>"
                        "<cp:lastModifiedBy>Quorvel 2</cp:lastModifiedBy>"
                        "<dcterms:created xsi:type=\"dcterms:W3CDTF\">" + stamp + "</dcterms:created>"
                        "<dcterms:modified xsi:type=\"dcterms:W3CDTF\">" + stamp + "</dcterms:modified>"
                        "</cp:coreProperties>");
}

//==============================================================================
// Worksheets

// The title row and the information table's rows stand out on both sheets; the rows below leave
// room for wrapped text.
double rowHeightFor (int row, int firstBodyRow, double bodyHeight)
{
    // Rows 4 and 5 are tested before the body, so they keep 34 even in the guide, whose body
    // starts at row 2. In the cue sheet, with its body from row 8, row 7 gives 0 and row 8 gives
    // 36.
    if (row == 1)
        return 24;

    if (row == 4 || row == 5)
        return 34;

    return row >= firstBodyRow ? bodyHeight : 0;
}

// Rows and columns count from 1; style is a position in the cell formats of stylesXml.
void addTextCell (std::vector<XlsxCell>& cells, int row, int column, const juce::String& text, int style)
{
    cells.push_back ({ row, column, text, style });
}

// Pair i goes to column i + 1, label above value, so thirteen pairs fill columns A to M. An empty
// value still gets its bordered cell.
void addHorizontalTable (std::vector<XlsxCell>& cells, int labelRow, int valueRow,
                         const std::vector<std::pair<juce::String, juce::String>>& pairs)
{
    for (size_t i = 0; i < pairs.size(); ++i)
    {
        const auto column = static_cast<int> (i) + 1;
        addTextCell (cells, labelRow, column, pairs[i].first, 3);
        addTextCell (cells, valueRow, column, pairs[i].second, 4);
    }
}

//==============================================================================
// Cue Sheet values

juce::String textOrBlank (const std::string& text)
{
    // Unlike in the cue list, missing values stay empty here, so a cell can be filled in by hand.
    return fromModelText (text).trim();
}

juce::String formatDate (const LocalDate& date)
{
    return dayMonthYearText (date, {});
}

juce::String formatDuration (double seconds)
{
    return minutesSecondsText (seconds, {});
}

juce::String formatMeter (const MusicalSegment& segment)
{
    return meterText (segment.meterNumerator, segment.meterDenominator, {});
}

juce::String formatBpm (double bpm)
{
    return bpmText (bpm, {});
}

// The first block of each cue in the project's stored order, looked up by the cue's id text;
// scanning every block for every cue would make a long cue sheet quadratic.
using FirstAssignments = std::unordered_map<std::string, const ScheduleAssignment*>;

FirstAssignments indexFirstScheduleAssignments (const Project& project)
{
    // Blocks go in whether or not their dates are valid; buildCueNotes tests the range before it
    // prints one. The pointers lead into the project, which has to stay unchanged while the map is
    // in use.
    FirstAssignments first;

    for (const auto& block : project.getScheduleAssignments())
        first.emplace (block.cueId.toString(), &block);   // keeps the earliest of a cue's blocks

    return first;
}

const ScheduleAssignment* findScheduleAssignment (const FirstAssignments& first, const CueId& id)
{
    const auto found = first.find (id.toString());
    return found != first.end() ? found->second : nullptr;
}

// Gathers up to three parts, each left out when it has nothing to say, so a cue with no notes,
// schedule or structure gives an empty cell. assignment may be null, which means that the cue has
// no block.
juce::String buildCueNotes (const Cue& cue, const ScheduleAssignment* assignment)
{
    juce::StringArray lines;

    if (const auto notes = textOrBlank (cue.notes); notes.isNotEmpty())
        lines.add (notes);

    if (assignment != nullptr && assignment->hasValidDateRange())
        lines.add ("Schedule: " + formatDate (assignment->startDate) + " to " + formatDate (assignment->endDate));

    if (cue.hasMusicalStructure())
    {
        const auto& first = cue.musicalStructure->segments.front();
        const auto summary = summariseMusicalStructure (cue.musicalStructure->segments);

        // Two segments in 4/4 at 120 BPM with 16 and 8 bars read "Musical Structure: 4/4, 120 BPM,
        // Bars: 24"; with 3/4 in the second, the meter becomes "Multiple meters".
        lines.add ("Musical Structure: " + (summary.sameMeter ? formatMeter (first) : juce::String ("Multiple meters"))
                   + ", " + (summary.sameTempo ? formatBpm (first.bpm) : juce::String ("Multiple tempi"))
                   + ", Bars: " + juce::String (summary.totalBars));
    }

    return lines.joinIntoString ("\n");
}

// Works down the sheet: title in row 1, project table in rows 3 to 5, column headers in row 7,
// cues from row 8. The widths, the headers and the values of a cue are three lists of 17 in the
// same column order; a new column has to go into each of them and into the loops and the filter
// range that count to 17.
XlsxWorksheet buildCueSheet (const Project& project, const ProjectReportDetails& details, juce::Time now)
{
    constexpr int headerRow = 7;

    const auto& info = project.getInfo();
    const auto name = textOrBlank (info.projectName);
    const auto title = name.isEmpty() ? juce::String ("Untitled Project") : name;
    // A composer given with the report wins over the project's own. The result is used twice, in
    // the project table and on each cue row.
    const auto composer = details.composer.isNotEmpty() ? details.composer : textOrBlank (info.composer);
    const auto generatedDate = now.formatted ("%d-%m-%Y");

    XlsxWorksheet sheet;
    sheet.columnWidths = { 8, 18, 28, 8, 15, 15, 12, 16, 16, 24, 22, 20, 16, 16, 14, 14, 34 };
    sheet.frozenRows = headerRow;
    // headerRow is a compile-time constant, so the lambda needs no capture and nothing dangles
    // after the function returns.
    sheet.rowHeight = [] (int row) { return rowHeightFor (row, headerRow + 1, 36); };
    auto& cells = sheet.cells;
    cells.reserve (32 + project.getCues().size() * 17);

    addTextCell (cells, 1, 1, "CUE SHEET", 1);
    addTextCell (cells, 3, 1, "Production / Project Information", 5);
    // The year comes from the deadline, and only when that date is valid; entries with empty
    // braces are left for the user to fill in.
    addHorizontalTable (cells, 4, 5, {
        { "Production Title", title },
        { "Series Title", {} },
        { "Episode Title / Number", textOrBlank (info.projectType) },
        { "Production Company", {} },
        { "Year", info.deadline.isValid() ? juce::String (info.deadline.year) : juce::String() },
        { "Country / Territory", {} },
        { "FPS", textOrBlank (info.fps.label) },
        { "Project Start Date", formatDate (info.startDate) },
        { "Deadline", formatDate (info.deadline) },
        { "Generated Date", generatedDate },
        { "Composer", composer },
        { "Director", details.director },
        { "Producer", details.producer } });

    const char* const headers[] = { "Seq #", "Cue Identifier", "Cue Name / Music Title", "Reel", "Timecode In",
                                    "Timecode Out", "Duration", "Music Usage", "Music Source", "Composer / Writer",
                                    "Publisher", "Performer", "PRO / Society", "IPI / CAE Number", "ISWC", "ISRC",
                                    "Notes" };

    for (int column = 1; column <= 17; ++column)
        addTextCell (cells, headerRow, column, headers[column - 1], 3);

    std::vector<const Cue*> ordered;

    for (const auto& cue : project.getCues())
        ordered.push_back (&cue);

    // Stable, so cues that the comparison doesn't separate stay in project order. Scheduling plays
    // no part in this order, unlike in the cue list.
    std::stable_sort (ordered.begin(), ordered.end(), [] (const Cue* a, const Cue* b)
    {
        return cueComesBeforeInCueOrder (*a, *b);
    });

    const auto firstAssignments = indexFirstScheduleAssignments (project);
    int row = headerRow + 1;

    for (const auto* cue : ordered)
    {
        const auto* assignment = findScheduleAssignment (firstAssignments, cue->id);
        // row - headerRow numbers the cues from 1: the first is in row 8, and 8 - 7 = 1. Music
        // Usage starts as Background, one of the usages that the guide explains; source,
        // performer, ISWC and ISRC stay empty.
        const juce::String values[] = { juce::String (row - headerRow),
                                        cueIdentityText (*cue),
                                        textOrBlank (cue->cueName),
                                        juce::String (cue->reelNumber),
                                        textOrBlank (cue->timecodeIn),
                                        textOrBlank (cue->timecodeOut),
                                        formatDuration (cue->durationSeconds),
                                        "Background",
                                        {},
                                        composer,
                                        details.publisher,
                                        {},
                                        details.proSociety,
                                        details.ipiCaeNumber,
                                        {},
                                        {},
                                        buildCueNotes (*cue, assignment) };

        for (int column = 1; column <= 17; ++column)
            addTextCell (cells, row, column, values[column - 1], 4);

        ++row;
    }

    // row is already one past the last cue here. With no cues it is still 8, so the last row is
    // the header, 7.
    sheet.lastRow = row - 1;

    // Covers the header and the cues: three cues give A7:Q10, none gives A7:Q7.
    std::string filterRange;
    appendCellReference (filterRange, headerRow, 1);
    filterRange += ':';
    appendCellReference (filterRange, std::max (headerRow, sheet.lastRow), 17);
    sheet.autoFilterRange = filterRange;
    return sheet;
}

//==============================================================================
// Cue Sheet Guide

void addSection (std::vector<XlsxCell>& cells, int row, const juce::String& heading)
{
    addTextCell (cells, row, 1, heading, 5);
}

// Style 2 sets the label apart in column A; style 0 wraps the description in column B.
void addGuidePair (std::vector<XlsxCell>& cells, int row, const juce::String& label, const juce::String& description)
{
    addTextCell (cells, row, 1, label, 2);
    addTextCell (cells, row, 2, description, 0);
}

// The rows are fixed by hand, with gaps between the sections. Moving or adding a row means
// adjusting the ones below it, and lastRow and the link's cell along with them.
XlsxWorksheet makeGuideSheet()
{
    XlsxWorksheet sheet;
    sheet.lastRow = 53;
    sheet.columnWidths = { 24, 86, 18, 18 };
    sheet.rowHeight = [] (int row) { return rowHeightFor (row, 2, 30); };
    // A49 holds the line in link style further down; rId1 is resolved through guideRelsXml, which
    // is stored as the relationships part of sheet2.xml.
    sheet.hyperlinks = { { "A49", "rId1" } };
    auto& cells = sheet.cells;

    addTextCell (cells, 1, 1, "Cue Sheet Guide", 1);
    addTextCell (cells, 3, 1, "A cue sheet is a record of all the music used in an audiovisual production. It helps "
                              "broadcasters, production companies, publishers and Performing Rights Organisations "
                              "(PROs) identify how music has been used so royalties can be distributed correctly.", 0);

    addSection (cells, 6, "What is a Cue?");
    addTextCell (cells, 7, 1, "A cue is a single piece of music used within a production.", 0);
    addTextCell (cells, 8, 1, "Each row in the Cue Sheet represents one cue.", 0);

    addSection (cells, 11, "Music Usage");
    addGuidePair (cells, 12, "Usage", "Description");
    addGuidePair (cells, 13, "Background", "Music accompanies dialogue or action but is not the main focus.");
    addGuidePair (cells, 14, "Feature", "Music is a prominent element of the scene.");
    addGuidePair (cells, 15, "Source", "Music exists within the scene (radio, television, band, etc.).");
    addGuidePair (cells, 16, "Opening Theme", "Main title or opening credits.");
    addGuidePair (cells, 17, "Closing Theme", "End credits.");
    addGuidePair (cells, 18, "Logo / Ident", "Company or broadcaster musical logo.");
    addGuidePair (cells, 19, "Promo", "Promotional material.");
    addGuidePair (cells, 20, "Trailer", "Music used specifically for trailers.");
    addGuidePair (cells, 21, "Other", "Any production-specific usage requested by the broadcaster or PRO.");

    addSection (cells, 24, "Music Source");
    addGuidePair (cells, 25, "Commissioned", "Written specifically for this production.");
    addGuidePair (cells, 26, "Library", "Licensed production music.");
    addGuidePair (cells, 27, "Pre-existing", "Commercially released music.");
    addGuidePair (cells, 28, "Traditional", "Traditional / Folk music.");
    addGuidePair (cells, 29, "Public Domain", "No longer under copyright.");

    addSection (cells, 32, "Common Fields");
    addGuidePair (cells, 33, "ISWC", "International Standard Musical Work Code");
    addGuidePair (cells, 34, "ISRC", "International Standard Recording Code");
    addGuidePair (cells, 35, "PRO", "Performing Rights Organisation");
    addGuidePair (cells, 36, "IPI / CAE", "International creator identifier");
    addGuidePair (cells, 37, "Publisher", "Music publisher administering the work");
    addGuidePair (cells, 38, "Performer", "Artist or ensemble performing the recording");

    addSection (cells, 41, "Notes");
    addTextCell (cells, 42, 1, "One row represents one musical cue.", 0);
    addTextCell (cells, 43, 1, "Review all information before submission.", 0);
    addTextCell (cells, 44, 1, "Requirements may vary between broadcasters, production companies and Performing "
                               "Rights Organisations.", 0);
    addTextCell (cells, 45, 1, "Blank fields may be completed manually if the information is not available in Quorvel.", 0);

    addTextCell (cells, 48, 1, "Generated by Quorvel 2", 0);
    // Style 6 only makes this look like a link; the hyperlinks entry for A49 makes it one, so row
    // and column have to agree with it.
    addTextCell (cells, 49, 1, "by Ostrell", 6);
    addTextCell (cells, 51, 1, "Professional workflow tools for composers.", 5);
    // Style 0 has wrapText on, which the line feed inside this text needs in order to show as a
    // new line.
    addTextCell (cells, 53, 1, "This guide is intended as general information only.\nAlways follow the cue sheet "
                               "requirements specified by the production company, broadcaster or Performing Rights "
                               "Organisation.", 0);
    return sheet;
}

ProjectDocumentResult writeFailed (const char* message)
{
    return ProjectDocumentResult::failure (ProjectDocumentErrorCode::writeFailed, message, {});
}

} // namespace

ProjectDocumentResult ProjectCueSheetXlsxExporter::writeCueSheet (const Project& project,
                                                                  const ProjectReportDetails& details,
                                                                  const juce::File& target) const
{
    // Takes the clock once, so the generated date and the property stamps share one moment.
    return writeCueSheet (project, details, target, juce::Time::getCurrentTime());
}

ProjectDocumentResult ProjectCueSheetXlsxExporter::writeCueSheet (const Project& project,
                                                                  const ProjectReportDetails& details,
                                                                  const juce::File& target, juce::Time now) const
{
    target.getParentDirectory().createDirectory();

    // sheet1.xml has to be the cue sheet and sheet2.xml the guide, since the tab names and the
    // link's relationships part are tied to those numbers.
    XlsxPackage package (now);
    package.addPart ("[Content_Types].xml", contentTypesXml());
    package.addPart ("_rels/.rels", rootRelsXml());
    package.addPart ("xl/workbook.xml", workbookXml());
    package.addPart ("xl/_rels/workbook.xml.rels", workbookRelsXml());
    package.addPart ("xl/styles.xml", stylesXml());
    package.addPart ("xl/worksheets/sheet1.xml", worksheetXml (buildCueSheet (project, details, now)));
    package.addPart ("xl/worksheets/sheet2.xml", worksheetXml (makeGuideSheet()));
    package.addPart ("xl/worksheets/_rels/sheet2.xml.rels", guideRelsXml());
    package.addPart ("docProps/app.xml", appXml());
    package.addPart ("docProps/core.xml", coreXml (now));

    // The package goes straight into the writer's stream, and the result of writeTo is handed back
    // to the writer. package is captured by reference, so it has to outlive this call.
    const auto written = SafeFileWriter::write (target, [&package] (juce::OutputStream& out)
    {
        return package.writeTo (out);
    });

    // Turns the step that failed into a message for the user; checking the written file and
    // replacing the target share one. A new step needs a case here, because the code after the
    // switch reports success.
    switch (written.failedStep)
    {
        case SafeFileWriter::Step::none:             break;
        case SafeFileWriter::Step::createTemporary:  return writeFailed ("Could not create the temporary Cue Sheet file.");
        case SafeFileWriter::Step::writeContent:     return writeFailed ("Could not write the Cue Sheet workbook.");
        case SafeFileWriter::Step::finishWriting:    return writeFailed ("Could not finish writing the Cue Sheet workbook.");
        case SafeFileWriter::Step::checkWritten:
        case SafeFileWriter::Step::replaceTarget:    return writeFailed ("Could not safely replace the Cue Sheet file.");
    }

    return ProjectDocumentResult::success();
}

} // namespace quorvel
