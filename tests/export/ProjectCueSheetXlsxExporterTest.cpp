/*
 * Writes cue sheet workbooks and inspects them at three levels: the raw zip entries, the XML of
 * the parts, and the cells that openpyxl finds. writeWorkbook creates a file in its own scratch
 * folder; readEntries returns the parts in stored order, and readWithOpenpyxl runs a script that
 * turns the workbook into JSON for cellText and expectRow. A missing cell reads as "(none)", which
 * tells an absent value from a wrong one. The last two tests call the exporter directly to watch
 * what happens to the target path.
 */
#include "export/ProjectCueSheetXlsxExporter.h"

#include "ExportTestProjects.h"
#include "ExportTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace quorvel
{

using namespace exporttest;

namespace
{

// The order is part of the check: expectWellFormedPackage compares by position, and other tests
// take the first sheet at index 5 and the core properties at index 9.
const char* const entryNames[] = { "[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                                   "xl/styles.xml", "xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml",
                                   "xl/worksheets/_rels/sheet2.xml.rels", "docProps/app.xml", "docProps/core.xml" };

const char* const declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

struct Entry
{
    juce::String name;
    std::string text;
};

std::vector<Entry> readEntries (const juce::File& workbook)
{
    std::vector<Entry> entries;
    juce::ZipFile zip (workbook);

    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        // The zip reader hands over ownership of the stream. An entry that gives none still gets a
        // place in the list, so positions keep matching entryNames.
        std::unique_ptr<juce::InputStream> stream (zip.createStreamForEntry (i));
        juce::MemoryBlock bytes;

        if (stream != nullptr)
            stream->readIntoMemoryBlock (bytes);

        entries.push_back ({ zip.getEntry (i)->filename, std::string (static_cast<const char*> (bytes.getData()), bytes.getSize()) });
    }

    return entries;
}

// What openpyxl, an independent reader, finds in the workbook.
juce::var readWithOpenpyxl (const juce::File& workbook)
{
    const auto script = juce::File (QUORVEL_SOURCE_DIR).getChildFile ("tests/export/read_cue_sheet.py");
    // The report goes through a file beside the workbook, so whatever the script prints stays free
    // for the failure message.
    const auto json = workbook.getSiblingFile (workbook.getFileNameWithoutExtension() + ".json");
    juce::String output;
    const auto exitCode = runCommand ({ "/usr/bin/python3", script.getFullPathName(), workbook.getFullPathName(),
                                        json.getFullPathName() }, output);
    EXPECT_EQ (exitCode, 0) << output;
    return juce::JSON::parse (json);
}

juce::String cellText (const juce::var& report, const char* sheet, const juce::String& reference)
{
    // Looking up a property of a void var gives another void var, so a missing sheet or cell needs
    // no check at each step and ends as "(none)".
    const auto value = report["sheets"][sheet]["cells"][juce::Identifier (reference)];
    return value.isVoid() ? juce::String ("(none)") : value.toString();
}

// juce::String expects ASCII from a plain char pointer, so texts with bytes above 127 must be
// converted explicitly.
juce::String utf8 (const std::string& text)
{
    return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
}

void expectRow (const juce::var& report, int row, const std::vector<std::string>& values)
{
    // One value for each of the columns A to Q; a short list would otherwise be indexed past its
    // end.
    ASSERT_EQ (values.size(), 17u);

    for (int column = 0; column < 17; ++column)
    {
        const auto reference = juce::String::charToString (static_cast<juce::juce_wchar> ('A' + column)) + juce::String (row);
        // An empty expected value stands for a cell missing from the report.
        const auto expected = values[static_cast<size_t> (column)].empty() ? juce::String ("(none)")
                                                                          : utf8 (values[static_cast<size_t> (column)]);
        EXPECT_EQ (cellText (report, "Cue Sheet", reference), expected) << reference;
    }
}

// Keeps the scratch folder together with the file inside it, so both last for as long as a test
// holds this object.
struct WrittenWorkbook
{
    ScratchFolder scratch;
    juce::File file;
    ProjectDocumentResult result;
};

// A fixed moment goes in, so the generated date and the time stamps are repeatable. The object
// sits behind a pointer, so its scratch folder is neither copied nor moved on return.
std::unique_ptr<WrittenWorkbook> writeWorkbook (const Project& project, const ProjectReportDetails& details)
{
    auto written = std::make_unique<WrittenWorkbook>();
    written->file = written->scratch.folder.getChildFile ("Cue Sheet.xlsx");
    written->result = ProjectCueSheetXlsxExporter().writeCueSheet (project, details, written->file, exportMoment());
    EXPECT_TRUE (written->result.succeeded()) << written->result.message;
    return written;
}

void expectWellFormedPackage (const juce::File& workbook)
{
    juce::String zipCheck;   // Python's zip reader checks every entry's CRC independently of JUCE
    EXPECT_EQ (runCommand ({ "/usr/bin/python3", "-m", "zipfile", "-t", workbook.getFullPathName() }, zipCheck), 0) << zipCheck;
    EXPECT_FALSE (zipCheck.contains ("corrupted")) << zipCheck;   // a bad CRC is reported with exit code 0
    EXPECT_EQ (runCommand ({ "unzip", "-t", workbook.getFullPathName() }, zipCheck), 0) << zipCheck;

    const auto entries = readEntries (workbook);
    ASSERT_EQ (entries.size(), 10u);
    const auto extracted = workbook.getSiblingFile ("extracted");

    for (size_t i = 0; i < entries.size(); ++i)
    {
        EXPECT_EQ (entries[i].name, entryNames[i]);
        EXPECT_EQ (entries[i].text.rfind (declaration, 0), 0u) << entries[i].name;
        // Exactly one line feed separates the declaration from the markup after it; a blank line
        // or a stray byte in between would fail.
        EXPECT_EQ (entries[i].text.at (std::strlen (declaration)), '<') << entries[i].name;
        EXPECT_NE (entries[i].text.back(), '\n') << entries[i].name;

        // Entry names contain slashes, so the parts land in subfolders that must be created before
        // xmllint can read them as plain files.
        const auto file = extracted.getChildFile (entries[i].name);
        file.getParentDirectory().createDirectory();
        file.replaceWithData (entries[i].text.data(), entries[i].text.size());
        juce::String output;
        // Without a schema xmllint tests well-formedness, not whether a spreadsheet program
        // accepts the content.
        EXPECT_EQ (runCommand ({ "xmllint", "--noout", file.getFullPathName() }, output), 0) << entries[i].name << output;
    }
}

} // namespace

TEST (ProjectCueSheetXlsxExporterTest, SmallProjectPartsMatchGoldenFile)
{
    const auto written = writeWorkbook (smallProject(), smallDetails());
    expectWellFormedPackage (written->file);

    // Every part but the core properties, whose time stamp carries the local UTC offset.
    juce::MemoryOutputStream parts;

    // The bytes go in as a MemoryBlock so that they are written unchanged, between headings that
    // show in a diff which part differs.
    for (const auto& entry : readEntries (written->file))
        if (entry.name != "docProps/core.xml")
            parts << "=== " << entry.name << "\n" << juce::MemoryBlock (entry.text.data(), entry.text.size()) << "\n";

    expectMatchesGolden (parts.getMemoryBlock(), "export/cue-sheet-small-parts.txt");
}

TEST (ProjectCueSheetXlsxExporterTest, SameProjectAndMomentGiveTheSameFile)
{
    const auto first = writeWorkbook (smallProject(), smallDetails());
    const auto second = writeWorkbook (smallProject(), smallDetails());
    // The comparison covers the zip's own headers too, so a time taken from the clock while
    // writing could make the files differ.
    EXPECT_TRUE (fileBytes (first->file) == fileBytes (second->file));
}

TEST (ProjectCueSheetXlsxExporterTest, CorePropertiesCarryOneTimeStamp)
{
    const auto written = writeWorkbook (Project {}, {});
    const auto entries = readEntries (written->file);
    ASSERT_EQ (entries.size(), 10u);
    const auto core = utf8 (entries[9].text);
    const auto created = core.fromFirstOccurrenceOf ("<dcterms:created xsi:type=\"dcterms:W3CDTF\">", false, false)
                             .upToFirstOccurrenceOf ("<", false, false);
    const auto modified = core.fromFirstOccurrenceOf ("<dcterms:modified xsi:type=\"dcterms:W3CDTF\">", false, false)
                              .upToFirstOccurrenceOf ("<", false, false);
    EXPECT_EQ (created, modified);
    // The offset after the milliseconds depends on the machine's time zone, so the prefix checks
    // the local time and the parse below checks that the offset leads back to the same instant.
    EXPECT_TRUE (created.startsWith ("2026-03-16T10:05:00.000")) << created;
    EXPECT_EQ (juce::Time::fromISO8601 (created), exportMoment());
}

TEST (ProjectCueSheetXlsxExporterTest, OpenpyxlReadsTheSmallProject)
{
    const auto written = writeWorkbook (smallProject(), smallDetails());
    const auto report = readWithOpenpyxl (written->file);

    ASSERT_EQ (report["sheetnames"].size(), 2);
    EXPECT_EQ (report["sheetnames"][0].toString(), "Cue Sheet");
    EXPECT_EQ (report["sheetnames"][1].toString(), "Cue Sheet Guide");

    const auto sheet = report["sheets"]["Cue Sheet"];
    // Seven head rows and six cues make 13. Freezing at A8 keeps rows 1 to 7 in view, and the
    // filter starts at the headings in row 7.
    EXPECT_EQ (static_cast<int> (sheet["maxRow"]), 13);
    EXPECT_EQ (sheet["freezePanes"].toString(), "A8");
    EXPECT_EQ (sheet["autoFilter"].toString(), "A7:Q13");
    EXPECT_EQ (cellText (report, "Cue Sheet", "A1"), "CUE SHEET");
    EXPECT_EQ (cellText (report, "Cue Sheet", "A3"), "Production / Project Information");

    const char* const labels[] = { "Production Title", "Series Title", "Episode Title / Number", "Production Company",
                                   "Year", "Country / Territory", "FPS", "Project Start Date", "Deadline",
                                   "Generated Date", "Composer", "Director", "Producer" };
    // The title and composer lose their outer spaces, and the composer comes from the project
    // since the details leave it unset. The project type fills the episode column.
    const char* const values[] = { "Harbour Lights", "(none)", "Feature Film", "(none)", "2026", "(none)", "24",
                                   "02-03-2026", "27-03-2026", "16-03-2026", "Ana Ruiz", "Lena Marsh", "QA Producer" };

    for (int i = 0; i < 13; ++i)
    {
        const auto column = juce::String::charToString (static_cast<juce::juce_wchar> ('A' + i));
        EXPECT_EQ (cellText (report, "Cue Sheet", column + "4"), labels[i]);
        EXPECT_EQ (cellText (report, "Cue Sheet", column + "5"), values[i]) << column;
    }

    expectRow (report, 7, { "Seq #", "Cue Identifier", "Cue Name / Music Title", "Reel", "Timecode In", "Timecode Out",
                            "Duration", "Music Usage", "Music Source", "Composer / Writer", "Publisher", "Performer",
                            "PRO / Society", "IPI / CAE Number", "ISWC", "ISRC", "Notes" });

    // Cue order: reel, natural cue number, name; project order where all of those are equal.
    const std::string tc = "00:00:00:00";
    const std::string composer = "Ana Ruiz", publisher = "Harbour Music Ltd", pro = "PRS", ipi = "00123456789";
    // Reel 0 sorts first. A missing cue number shows as "C-", and the timecode that was set to
    // empty leaves no cell, while the untouched one reads 00:00:00:00.
    expectRow (report, 8, { "1", "R1 C-", "", "0", "", tc, "0:00", "Background", "", composer, publisher, "", pro, ipi,
                            "", "", "" });
    // Meter, tempo and bars keep their places, so a tempo of 0 leaves a gap between two commas.
    // alpha, Beta and Dawn tie on the number, since 1M02 equals 1M2, and are ordered by name
    // without regard to case.
    expectRow (report, 9, { "2", "R1 C1M2", "alpha", "1", tc, tc, "1:00:00", "Background", "", composer, publisher, "",
                            pro, ipi, "", "", "Schedule: 09-03-2026 to 11-03-2026\nMusical Structure: 4/4, , Bars: 8" });
    expectRow (report, 10, { "3", "R1 C1M02", "Beta", "1", tc, tc, "59:59", "Background", "", composer, publisher, "",
                             pro, ipi, "", "", "" });
    expectRow (report, 11, { "4", "R1 C1M2", "Dawn", "1", tc, tc, "1:02:03", "Background", "", composer, publisher, "",
                             pro, ipi, "", "", "Musical Structure: 4/4, Multiple tempi, Bars: 12" });
    // The first stored block (20 to 22 March) is the one reported; a reader sees the stored CR LF as a line feed.
    expectRow (report, 12, { "5", "R1 C1M10", "Opening Titles", "1", tc, tc, "1:00", "Background", "", composer,
                             publisher, "", pro, ipi, "", "",
                             "Line one\nLine two\nLine three\nSchedule: 20-03-2026 to 22-03-2026\n"
                             "Musical Structure: Multiple meters, 120.250 BPM, Bars: 12" });
    // A notes cell is built from the cue's own notes, then its schedule, then its musical
    // structure; Dawn above has just the last part.
    expectRow (report, 13, { "6", "R2 C2M3", "Harbour Chase", "2", "01:02:10:05", "01:04:05:12", "1:55", "Background",
                             "", composer, publisher, "", pro, ipi, "", "",
                             "Strings only in bars 1-8\nSchedule: 09-03-2026 to 11-03-2026\n"
                             "Musical Structure: 4/4, 132 BPM, Bars: 63" });

    const double widths[] = { 8, 18, 28, 8, 15, 15, 12, 16, 16, 24, 22, 20, 16, 16, 14, 14, 34 };

    for (int i = 0; i < 17; ++i)
    {
        const auto column = juce::String::charToString (static_cast<juce::juce_wchar> ('A' + i));
        EXPECT_DOUBLE_EQ (static_cast<double> (sheet["widths"][juce::Identifier (column)]), widths[i]) << column;
    }
}

TEST (ProjectCueSheetXlsxExporterTest, OpenpyxlReadsTheGuide)
{
    const auto written = writeWorkbook (Project {}, {});
    const auto report = readWithOpenpyxl (written->file);
    const auto guide = report["sheets"]["Cue Sheet Guide"];

    EXPECT_EQ (static_cast<int> (guide["maxRow"]), 53);
    EXPECT_TRUE (guide["freezePanes"].isVoid());
    EXPECT_TRUE (guide["autoFilter"].isVoid());
    // maxRow alone would not notice a cell lost in the middle of the guide; the count of cells
    // does.
    EXPECT_EQ (guide["cells"].getDynamicObject()->getProperties().size(), 59);
    EXPECT_EQ (guide["links"]["A49"].toString(), "https://ostrell.example/");

    const std::map<juce::String, juce::String> samples {
        { "A1", "Cue Sheet Guide" }, { "A6", "What is a Cue?" }, { "A12", "Usage" }, { "B12", "Description" },
        { "A15", "Source" }, { "B15", "Music exists within the scene (radio, television, band, etc.)." },
        { "A36", "IPI / CAE" }, { "B38", "Artist or ensemble performing the recording" }, { "A49", "by Ostrell" },
        { "A51", "Professional workflow tools for composers." },
        { "A53", "This guide is intended as general information only.\nAlways follow the cue sheet requirements "
                 "specified by the production company, broadcaster or Performing Rights Organisation." } };

    for (const auto& [reference, text] : samples)
        EXPECT_EQ (cellText (report, "Cue Sheet Guide", reference), text) << reference;
}

TEST (ProjectCueSheetXlsxExporterTest, HostileTextsSurviveEscapedAndWithinTheCellLimit)
{
    const auto written = writeWorkbook (hostileProject(), hostileDetails());
    expectWellFormedPackage (written->file);
    const auto report = readWithOpenpyxl (written->file);

    EXPECT_EQ (cellText (report, "Cue Sheet", "A5"),
               utf8 ("Caf\xc3\xa9 \"Noir\" & <Sons> (Director's Cut) \\ \xe6\x9d\xb1\xe4\xba\xac \xf0\x9f\x8e\xac"));
    EXPECT_EQ (cellText (report, "Cue Sheet", "C5"), "Episode <1> & \"2\"");
    EXPECT_EQ (cellText (report, "Cue Sheet", "E5"), "(none)");   // the deadline 30 February is no date
    // An empty FPS label leaves no cell, where the text cue list writes a dash.
    EXPECT_EQ (cellText (report, "Cue Sheet", "G5"), "(none)");
    EXPECT_EQ (cellText (report, "Cue Sheet", "L5"), utf8 ("Zo\xc3\xab O'Neil"));
    EXPECT_EQ (cellText (report, "Cue Sheet", "M5"), utf8 ("\xe6\x9d\x8e\xe5\xb0\x8f\xe9\xbe\x8d"));

    // The composer in the details wins over the project's own, and the spaces around the IPI
    // number stay, unlike those around a project title.
    const std::string composer = "Jos\xc3\xa9 M\xc3\xbcller & S\xc3\xb8n", publisher = "<Pub> \"Q\" & Co";
    const std::string pro = "SACEM/PRS", ipi = "  00123456789  ", tc = "00:00:00:00";
    // XML 1.0 cannot hold most control characters, so the bytes 1, 2, 7 and 31 vanish while the
    // tab stays, and "here" joins "bell". A NaN duration leaves no cell, and an infinite tempo
    // leaves the gap before Bars.
    expectRow (report, 8, { "1", "R1 C1M1", "\xc3\x87" "a & <b>\"quoted\"</b> 'single' (paren) \\back", "1", tc, tc, "",
                            "Background", "", composer, publisher, "", pro, ipi, "", "",
                            "tab\therebell end]]>\nMusical Structure: 4/4, , Bars: 2" });
    // The note is plain ASCII, so cutting it at 32,767 bytes equals cutting at 32,767 UTF-16
    // units.
    expectRow (report, 9, { "2", "R1 C1M2", "\xe6\x9d\xb1\xe4\xba\xac\xe3\x81\xae\xe5\xa4\x9c \xf0\x9f\x8c\x83", "1", tc,
                            tc, "", "Background", "", composer, publisher, "", pro, ipi, "", "", longNote().substr (0, 32767) });
    // 1.0e300 seconds are held at 10^15: 277,777,777,777 hours of 3,600 seconds plus 46 minutes
    // and 40 seconds make exactly that.
    expectRow (report, 10, { "3", "R1 C1M3", "\xc3\x84rger \xc3\x96konomie \xc5\x81\xc3\xb3\xc5\xba \xc3\xb1", "1", tc, tc,
                             "277777777777:46:40", "Background", "", composer, publisher, "", pro, ipi, "", "",
                             "first\nsecond" });
    // The byte 0xFF gives one replacement character, and the three bytes of the encoded surrogate
    // give one each.
    expectRow (report, 11, { "4", "R1 C1M4", "Bad\xef\xbf\xbd" "Byte \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd end", "1", tc, tc,
                             "0:00", "Background", "", composer, publisher, "", pro, ipi, "", "", "" });
}

TEST (ProjectCueSheetXlsxExporterTest, CutsLongTextsByUtf16UnitsWithoutSplittingACharacter)
{
    auto project = Project {};
    auto c = cue ("a", "1", "One", 1);
    c.notes = "a" + repeated ("\xf0\x9f\x8e\xac", 20000);   // 1 + 40,000 UTF-16 units
    project.addCue (c);

    const auto written = writeWorkbook (project, {});
    const auto report = readWithOpenpyxl (written->file);
    // The limit counts UTF-16 units: 1 + 2 x 16,383 = 32,767. Counted as characters the note has
    // 20,001 and would not be cut at all.
    EXPECT_EQ (cellText (report, "Cue Sheet", "Q8"), utf8 ("a" + repeated ("\xf0\x9f\x8e\xac", 16383)));
}

TEST (ProjectCueSheetXlsxExporterTest, NotesReportOnlyTheFirstStoredBlockOfACue)
{
    Project project;
    project.addCue (cue ("a", "1M1", "Invalid first", 1));
    project.addCue (cue ("b", "1M2", "Valid first", 1));
    addBlock (project, "a", date (2026, 3, 12), date (2026, 3, 10));   // ends before it starts
    addBlock (project, "b", date (2026, 4, 1), date (2026, 4, 2));
    // Storage order decides, not date or validity: this valid block does not stand in for the
    // reversed one stored before it, and cue b reports April although its March block is earlier.
    addBlock (project, "a", date (2026, 3, 1), date (2026, 3, 2));
    addBlock (project, "b", date (2026, 3, 1), date (2026, 3, 2));

    const auto written = writeWorkbook (project, {});
    const auto report = readWithOpenpyxl (written->file);
    EXPECT_EQ (cellText (report, "Cue Sheet", "Q8"), "(none)");
    EXPECT_EQ (cellText (report, "Cue Sheet", "Q9"), "Schedule: 01-04-2026 to 02-04-2026");
}

TEST (ProjectCueSheetXlsxExporterTest, EmptyProjectHasTheHeadRowsOnly)
{
    const auto written = writeWorkbook (Project {}, {});
    expectWellFormedPackage (written->file);
    const auto report = readWithOpenpyxl (written->file);
    const auto sheet = report["sheets"]["Cue Sheet"];

    EXPECT_EQ (static_cast<int> (sheet["maxRow"]), 7);
    EXPECT_EQ (sheet["freezePanes"].toString(), "A8");
    // Without cues the filter shrinks to the heading row instead of reaching into a row that does
    // not exist.
    EXPECT_EQ (sheet["autoFilter"].toString(), "A7:Q7");
    EXPECT_EQ (cellText (report, "Cue Sheet", "A5"), "Untitled Project");
    EXPECT_EQ (cellText (report, "Cue Sheet", "K5"), "(none)");

    // The raw XML shows how row 7 is stored and that no element for row 8 was written, not even an
    // empty one.
    const auto sheetXml = readEntries (written->file)[5].text;
    EXPECT_NE (sheetXml.find ("<row r=\"7\"><c r=\"A7\" t=\"inlineStr\" s=\"3\">"), std::string::npos);
    EXPECT_EQ (sheetXml.find ("<row r=\"8\""), std::string::npos);
}

TEST (ProjectCueSheetXlsxExporterTest, ReplacesAnExistingFileAndCreatesMissingFolders)
{
    ScratchFolder scratch;
    const auto target = scratch.folder.getChildFile ("new/deeper/Cue Sheet.xlsx");
    target.getParentDirectory().createDirectory();
    // 12 bytes x 100,000 is 1.2 million; a result below 100,000 shows that the old content was
    // replaced as a whole rather than overwritten from the start.
    ASSERT_TRUE (target.replaceWithText (juce::String::repeatedString ("old content ", 100000)));

    const auto result = ProjectCueSheetXlsxExporter().writeCueSheet (smallProject(), smallDetails(), target);
    ASSERT_TRUE (result.succeeded()) << result.message;
    EXPECT_EQ (readEntries (target).size(), 10u);
    EXPECT_LT (target.getSize(), 100000);
    // Nothing but the workbook may remain, hidden files included.
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);

    const auto missing = scratch.folder.getChildFile ("a/b/c/Cue Sheet.xlsx");
    ASSERT_TRUE (ProjectCueSheetXlsxExporter().writeCueSheet (Project {}, {}, missing).succeeded());
    EXPECT_EQ (readEntries (missing).size(), 10u);
}

TEST (ProjectCueSheetXlsxExporterTest, FailuresLeaveExistingFilesAsTheyWere)
{
    const UnwritableTargets unwritable ("Cue Sheet.xlsx");

    struct Case { juce::File target; const char* message; };
    // The message tells the stage reached: inside a regular file not even the temporary file can
    // be created, while a folder in the target's place stops the final replacement, whether it is
    // empty or not.
    const Case cases[] = { { unwritable.insideRegularFile, "Could not create the temporary Cue Sheet file." },
                           { unwritable.folderTarget, "Could not safely replace the Cue Sheet file." },
                           { unwritable.emptyFolderTarget, "Could not safely replace the Cue Sheet file." } };

    for (const auto& c : cases)
    {
        const auto result = ProjectCueSheetXlsxExporter().writeCueSheet (smallProject(), smallDetails(), c.target);
        EXPECT_EQ (result.code, ProjectDocumentErrorCode::writeFailed) << c.target.getFullPathName();
        EXPECT_EQ (result.message, c.message);
        EXPECT_TRUE (result.details.empty());
    }

    unwritable.expectUntouched();
}

} // namespace quorvel
