/*
 * Exports projects to real PDF files and checks the bytes that come out, so the page layout, the
 * text encoding and the file structure are pinned exactly. Small builders make the input, the
 * fixture writes it into a scratch folder and reads it back, and the page's drawing operators are
 * cut out of the last PDF object and searched as plain text lines. Coordinates are PDF points with
 * the origin at the bottom left of a 612 by 792 page, so a larger y is higher up. Other tests
 * cover outside PDF readers, failed writes that must keep the old file, and the embedded logos the
 * layout relies on.
 */
#include "export/ProjectReportPdfExporter.h"

#include "BinaryData.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <juce_graphics/juce_graphics.h>

#include <csignal>
#include <limits>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <vector>

using namespace quorvel;

namespace
{

Cue makeCue (std::string number, std::string name, double seconds,
             CueDifficulty difficulty = CueDifficulty::standard, CueStatus status = CueStatus::inProgress)
{
    Cue cue;
    // The id is built while number still holds its text; the next line moves that text away, so
    // the two cannot be swapped. An empty number gives the id "cue-".
    cue.id = CueId::fromString ("cue-" + number);
    cue.cueNumber = std::move (number);
    cue.cueName = std::move (name);
    cue.durationSeconds = seconds;
    cue.difficulty = difficulty;
    cue.status = status;
    return cue;
}

// The durations double from 10 to 80 seconds, which gives bar heights that are exact in the
// expected output, and add up to 150. Only the 10 second cue is completed, so completion is 10 /
// 150 = 6.66667% and 140 seconds remain. The expected lines in several tests depend on these
// values, so a change here has to be carried into them.
Project makeSmallProject()
{
    Project project;
    ProjectInfo info;
    info.projectName = "Harbour Lights";
    info.projectType = "Feature Film";
    info.fps.label = "23.976";
    info.reels = 3;
    info.startDate = { 2024, 1, 1 };
    // The calendar below gets the same two dates. The tests that count working days replace only
    // the calendar, so the dates there and here differ in those tests.
    info.deadline = { 2024, 1, 5 };
    project.setInfo (info);

    ScheduleCalendar calendar;
    calendar.setStartDate ({ 2024, 1, 1 });
    calendar.setDeadline ({ 2024, 1, 5 });
    project.setCalendar (calendar);

    project.addCue (makeCue ("1M1", "Opening Titles", 10.0, CueDifficulty::standard, CueStatus::completed));
    project.addCue (makeCue ("1M2", "Harbour at Dawn", 20.0, CueDifficulty::difficult));
    project.addCue (makeCue ("2M1", "Storm", 40.0, CueDifficulty::complex));
    project.addCue (makeCue ("3M1", "End Credits", 80.0));
    return project;
}

// Names with every character a PDF string or a reader can trip over.
Project makeHostileProject()
{
    auto project = makeSmallProject();
    project.getInfo().projectName = "Jos\xc3\xa9 M\xc3\xbcller's \"Score\" (Part 1) \\ <draft> & final";
    project.getInfo().fps.label = "29.97 DF";

    auto& cues = project.getCues();
    cues[0].cueName = "Ca\xc3\xb1\xc3\xb3n (reprise) \\ <b>&amp;";
    cues[1].cueName = "\xe6\x9d\xb1\xe4\xba\xac \xf0\x9f\x8e\xac";
    // The literal is split after \x1f because a hex escape takes in every hex digit that follows,
    // and the e of "end" is one.
    cues[2].cueName = "tab\there\x01\x1f" "end";
    cues[3].notes = std::string (40000, 'n');
    project.addCue (makeCue ("", "", 0.0));
    return project;
}

// The three credits cover different encoding paths: accented letters that WinAnsi has, characters
// that need escaping next to control characters, and a mix of characters with and without a
// WinAnsi code. Texts beyond ASCII go through fromUTF8, since the plain juce::String constructor
// expects ASCII from a char pointer.
ProjectReportDetails makeCredits()
{
    ProjectReportDetails details;
    details.composer = juce::String::fromUTF8 ("Zo\xc3\xab Fran\xc3\xa7ois");
    details.director = "Sam (Dir) \\ Lee\t\x01";
    details.producer = juce::String::fromUTF8 ("\xe5\xb1\xb1\xe7\x94\xb0 \xf0\x9f\x8e\xac \xe2\x80\x94 \xe2\x82\xac" "5");
    return details;
}

struct CommandResult
{
    // Starts at -1 so that a result nobody filled in cannot pass for a successful exit code of 0.
    int exitCode = -1;
    std::string output;
};

// The whole command is one argument to sh -c, so the shell does the splitting and quoting. Callers
// must therefore put paths in single quotes themselves.
CommandResult run (const std::string& command)
{
    juce::StringArray arguments { "sh", "-c" };
    arguments.add (juce::String::fromUTF8 (command.c_str()));
    juce::String output;
    const auto exitCode = quorvel::testing::runCommand (arguments, output);
    return { exitCode, output.toStdString() };
}

std::string readBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    // The explicit size keeps zero bytes, which raw image data may contain. The empty case is
    // split off because an empty block may have no data pointer; a file that cannot be read also
    // ends up as an empty string, which the later checks then reject.
    return block.getSize() == 0 ? std::string() : std::string ((const char*) block.getData(), block.getSize());
}

// Returns the page's drawing operators. It relies on the content stream being the last object: the
// last "xref\n" in the file is the tail of "startxref\n", and the nearest " 0 obj\n" before it
// belongs to that stream. The data is cut by the stated /Length and not by looking for endstream,
// so a wrong length shows up in the tests. The offsets 11 and 10 are the lengths of the two search
// strings. It needs a completely written report.
std::string contentStream (const std::string& pdf)
{
    const auto xref = pdf.rfind ("xref\n");
    const auto objectStart = pdf.rfind (" 0 obj\n", xref);
    const auto lengthAt = pdf.find ("<< /Length ", objectStart) + 11;
    const auto length = std::stoul (pdf.substr (lengthAt));
    const auto dataAt = pdf.find (">>\nstream\n", lengthAt) + 10;
    return pdf.substr (dataAt, length);
}

// Matches a whole line, not a part of one: "1 w" is not found inside "0.1 w". The newline put in
// front lets the first line match too, while the last line matches only if the stream ends in a
// newline, which the file structure test checks.
bool hasLine (const std::string& content, const std::string& line)
{
    return ("\n" + content).find ("\n" + line + "\n") != std::string::npos;
}

class ProjectReportPdfExporterTest : public ::testing::Test
{
protected:
    const quorvel::testing::ScratchFolder scratch { "quorvel-pdf-test-" };
    // Taken from scratch, so it has to be declared after it: members are initialised in
    // declaration order. GoogleTest builds a new fixture for each test, so tests share no files.
    const juce::File folder = scratch.folder;

    std::string writeAndRead (const Project& project, const ProjectReportDetails& details = {}, const juce::String& name = "report.pdf")
    {
        const auto target = folder.getChildFile (name);
        const auto result = ProjectReportPdfExporter().writeReport (project, details, target);
        // An ASSERT macro returns from the function without a value and would not compile here,
        // where a string is returned. After a failed write the test therefore carries on with
        // whatever is in the file. Calls that keep the default name overwrite the same report.
        EXPECT_TRUE (result.succeeded()) << result.message;
        return readBytes (target);
    }
};

// Checks the file from both ends: the objects in fixed order with their exact dictionaries, then
// the cross-reference table that must point at them. The images are stored as raw RGB, three bytes
// a pixel, so their lengths follow from their sizes: 2000 x 338 x 3 = 2028000 and 1110 x 151 x 3 =
// 502830.
TEST_F (ProjectReportPdfExporterTest, FileStructureOffsetsAndObjectsAreExact)
{
    const auto pdf = writeAndRead (makeSmallProject());

    ASSERT_EQ (pdf.rfind ("%PDF-1.4\n1 0 obj\n", 0), 0u);
    EXPECT_NE (pdf.find ("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 4 0 R /F2 5 0 R >>"
                         " /XObject << /ImOSL 6 0 R /ImOmbrel 7 0 R >> >> /Contents 8 0 R >>"),
               std::string::npos);
    EXPECT_NE (pdf.find ("4 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>\nendobj\n"), std::string::npos);
    EXPECT_NE (pdf.find ("5 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>\nendobj\n"), std::string::npos);
    EXPECT_NE (pdf.find ("6 0 obj\n<< /Type /XObject /Subtype /Image /Width 2000 /Height 338 /ColorSpace /DeviceRGB "
                         "/BitsPerComponent 8 /Length 2028000 >>\nstream\n"), std::string::npos);
    EXPECT_NE (pdf.find ("/Width 1110 /Height 151 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length 502830 >>"), std::string::npos);

    const auto startxrefAt = pdf.rfind ("startxref\n");
    ASSERT_NE (startxrefAt, std::string::npos);
    const auto xrefOffset = std::stoul (pdf.substr (startxrefAt + 10));
    // The header "xref\n0 9\n" is 9 bytes long and announces entries 0 to 8. Entry 0 is the head
    // of the free list that the PDF format requires, and the eight real objects follow.
    ASSERT_EQ (pdf.compare (xrefOffset, 9, "xref\n0 9\n"), 0);
    EXPECT_EQ (pdf.compare (xrefOffset + 9, 20, "0000000000 65535 f \n"), 0);

    for (int k = 1; k <= 8; ++k)
    {
        // Each entry takes exactly 20 bytes, the space before the newline included, so entry k
        // starts 9 + 20 * k bytes after xref. Its first ten digits are the byte offset at which "k
        // 0 obj" must begin. Anything added to the file without shifting the offsets makes this
        // fail.
        const auto entry = pdf.substr (xrefOffset + 9 + 20 * (size_t) k, 20);
        ASSERT_EQ (entry.substr (10), " 00000 n \n");
        const auto offset = std::stoul (entry.substr (0, 10));
        EXPECT_EQ (pdf.compare (offset, 8, std::to_string (k) + " 0 obj\n"), 0) << k;
    }

    EXPECT_EQ (pdf.compare (xrefOffset + 9 + 20 * 9, std::string::npos,
                            "trailer\n<< /Size 9 /Root 1 0 R >>\nstartxref\n" + std::to_string (xrefOffset) + "\n%%EOF\n"),
               0);

    const auto content = contentStream (pdf);
    ASSERT_FALSE (content.empty());
    EXPECT_EQ (content.back(), '\n');
    // Right after the stated length comes endstream, and after that object the xref table. This
    // also confirms that contentStream picked the last object.
    EXPECT_NE (pdf.find (content + "endstream\nendobj\nxref\n"), std::string::npos);
}

TEST_F (ProjectReportPdfExporterTest, PageOperatorsFollowTheLayout)
{
    auto details = makeCredits();
    details.producer.clear();
    const auto content = contentStream (writeAndRead (makeSmallProject(), details));

    // The expected lines in drawing order, with other operators allowed between them. The order
    // matters because later PDF operators paint over earlier ones, so a background drawn late
    // would hide the text. The bars share a centre line at y 513: 506 + 14 / 2 and 457 + 112 / 2
    // both give 513. Four bars of 5 and three gaps of 7 make 41, centred on x 306, hence the start
    // at 285.5. The first logo keeps its shape: 84 x 338 / 2000 = 14.196.
    const char* expectedLines[] = {
        "0.055 0.075 0.085 rg",
        "0 0 612 792 re f",
        "0.09 0.12 0.135 rg",
        "30 28 552 736 re f",
        "0.847 0.643 0.208 RG",
        "1 w",
        "30 28 552 736 re S",
        "BT /F2 10 Tf 54 731 Td (PROJECT REPORT) Tj ET",
        "BT /F2 20.5 Tf 54 706 Td (Harbour Lights) Tj ET",
        "BT /F1 10 Tf 54 679 Td (Composer: Zo\xeb Fran\xe7ois) Tj ET",
        "BT /F1 10 Tf 54 664 Td (Director: Sam \\(Dir\\) \\\\ Lee\t\x01) Tj ET",
        "54 427 504 162 re f",
        "0.7 w",
        "54 427 504 162 re S",
        // 10, 20, 40 and 80 seconds: 14, 28, 56 and 112 tall, bars 5 wide with gaps of 7 from x 285.5.
        "0.27 0.76 0.43 rg",
        "285.5 506 5 14 re f",
        "0.93 0.455 0.18 rg",
        "297.5 499 5 28 re f",
        "0.835 0.21 0.185 rg",
        "309.5 485 5 56 re f",
        "0.9 0.71 0.26 rg",
        "321.5 457 5 112 re f",
        "54 412 9 9 re f",
        "BT /F1 8.8 Tf 68 413 Td (Completed) Tj ET",
        "BT /F1 8.8 Tf 332 413 Td (Difficult) Tj ET",
        "BT /F1 8.8 Tf 54 395 Td (Taller bars represent longer cue durations.) Tj ET",
        "BT /F1 11 Tf 72 307 Td (Harbour Lights) Tj ET",
        "BT /F1 11 Tf 212 307 Td (01-01-2024) Tj ET",
        "BT /F1 11 Tf 332 307 Td (05-01-2024) Tj ET",
        "BT /F1 11 Tf 452 307 Td (23.976) Tj ET",
        "BT /F1 11 Tf 72 267 Td (3) Tj ET",
        "BT /F1 11 Tf 212 267 Td (5) Tj ET",
        "BT /F1 11 Tf 332 267 Td (0) Tj ET",
        "BT /F1 11 Tf 72 167 Td (2:30) Tj ET",
        "BT /F1 11 Tf 192 167 Td (10 s) Tj ET",
        "BT /F1 11 Tf 332 167 Td (2:20) Tj ET",
        "BT /F1 11 Tf 452 167 Td (6.66667%) Tj ET",
        "BT /F1 11 Tf 452 119 Td (0 s) Tj ET",
        "54 82 m 558 82 l S",
        "q",
        "84 0 0 14.196 264 52.804 cm",
        "/ImOSL Do",
        "/ImOmbrel Do",
    };

    size_t from = 0;
    for (const auto* line : expectedLines)
    {
        const auto at = ("\n" + content).find ("\n" + std::string (line) + "\n", from);
        ASSERT_NE (at, std::string::npos) << "missing or out of order: " << line;
        // The next search starts at the newline before this match and not behind the match,
        // because the newline that ends this line is also the one that starts the next.
        from = at;
    }

    EXPECT_NE (content.find (" Td (Date Generated: " + juce::Time::getCurrentTime().formatted ("%d-%m-%Y").toStdString() + ") Tj ET"),
               std::string::npos);
    EXPECT_NE (content.find ("BT /F1 10 Tf 54 649 Td (Date Generated: "), std::string::npos);
    EXPECT_EQ (content.find ("Producer: "), std::string::npos);
}

// Each credit that is given takes one line of 15 points and an empty one leaves no gap, so the
// date line sits at 679 - 15 * credits: 679 with none, 649 with two, 634 with all three.
TEST_F (ProjectReportPdfExporterTest, CreditLinesMoveTheDateLine)
{
    struct Case
    {
        bool composer, director, producer;
        const char* dateLinePrefix;
    };

    const Case cases[] = {
        { false, false, false, "BT /F1 10 Tf 54 679 Td (Date Generated: " },
        { true, false, false, "BT /F1 10 Tf 54 664 Td (Date Generated: " },
        { false, true, true, "BT /F1 10 Tf 54 649 Td (Date Generated: " },
        { true, true, true, "BT /F1 10 Tf 54 634 Td (Date Generated: " },
    };

    for (const auto& c : cases)
    {
        ProjectReportDetails details;
        details.composer = c.composer ? "A" : "";
        details.director = c.director ? "B" : "";
        details.producer = c.producer ? "C" : "";
        const auto content = contentStream (writeAndRead (makeSmallProject(), details));
        EXPECT_NE (content.find (c.dateLinePrefix), std::string::npos) << c.dateLinePrefix;
    }
}

// Follows the bar width and the gap as cues are added, with the row staying centred on x 306. At
// 100 cues, bars of 2 with gaps of 2.5 take 447.5 points and start at 82.25. One cue more switches
// to bars of 1 with gaps of 1.5, 251 points in all, from 180.5. At 400 the gaps are gone, and 2000
// bars shrink to 0.25 so that they fill 500 of the panel's 504 points. Equal durations give each
// bar the full height of 112.
TEST_F (ProjectReportPdfExporterTest, CueMapLayoutFollowsTheCueCount)
{
    struct Case
    {
        int cues;
        const char* firstBar;  // x, y, width and height of the first bar, all cues 10 s long
    };

    const Case cases[] = {
        { 1, "303.5 457 5 112 re f" },
        { 10, "249.5 457 5 112 re f" },
        { 100, "82.25 457 2 112 re f" },
        { 101, "180.5 457 1 112 re f" },
        { 400, "106 457 1 112 re f" },
        { 2000, "56 457 0.25 112 re f" },
    };

    for (const auto& c : cases)
    {
        auto project = makeSmallProject();
        std::vector<Cue> cues;
        for (int i = 0; i < c.cues; ++i)
            cues.push_back (makeCue (std::to_string (i), "Cue", 10.0));
        project.setCues (cues);

        const auto content = contentStream (writeAndRead (project));
        // This colour is first used by the first bar, as the cues are standard and in progress and
        // the legend is drawn after the map. The rectangle must follow the colour line directly,
        // so the comparison starts right behind it.
        const auto firstBar = content.find ("\n0.9 0.71 0.26 rg\n");
        ASSERT_NE (firstBar, std::string::npos);
        const auto barAt = firstBar + std::string ("\n0.9 0.71 0.26 rg\n").size();
        EXPECT_EQ (content.compare (barAt, std::string (c.firstBar).size(), c.firstBar), 0)
            << c.cues << " cues: " << content.substr (barAt, 40);
    }
}

// Pins rounding and limits. 59.5 seconds rounds to 60 before the format is chosen, so it reads
// 1:00 and not 60 s, and minutes never roll over into hours. Completion uses the unrounded
// seconds: 0.5 / 1.5 is 33.3333% although the total reads 2 s. A negative length counts as
// nothing, and a huge one stops at 2147483647 seconds, the largest 32-bit int, which is 35791394
// minutes and 7 seconds.
TEST_F (ProjectReportPdfExporterTest, SummaryValuesAndDurations)
{
    struct Case
    {
        std::vector<double> seconds;
        const char* totalMusic;
        const char* completion;  // the first cue is the only completed one
    };

    const Case cases[] = {
        { { 59.5 }, "1:00", "100%" },
        { { 3599.4 }, "59:59", "100%" },
        { { 7200.0 }, "120:00", "100%" },
        { { -5.0 }, "0 s", "0%" },
        { { 0.5, 1.0 }, "2 s", "33.3333%" },
        { { 1.0e300 }, "35791394:07", "100%" },
    };

    for (const auto& c : cases)
    {
        auto project = makeSmallProject();
        std::vector<Cue> cues;
        for (size_t i = 0; i < c.seconds.size(); ++i)
            cues.push_back (makeCue (std::to_string (i), "Cue", c.seconds[i], CueDifficulty::standard,
                                     i == 0 ? CueStatus::completed : CueStatus::inProgress));
        project.setCues (cues);

        const auto content = contentStream (writeAndRead (project));
        EXPECT_TRUE (hasLine (content, std::string ("BT /F1 11 Tf 72 167 Td (") + c.totalMusic + ") Tj ET")) << c.totalMusic;
        EXPECT_TRUE (hasLine (content, std::string ("BT /F1 11 Tf 452 167 Td (") + c.completion + ") Tj ET")) << c.completion;
    }
}

TEST_F (ProjectReportPdfExporterTest, EmptyProjectShowsPlaceholders)
{
    const auto content = contentStream (writeAndRead (Project {}));

    EXPECT_TRUE (hasLine (content, "BT /F2 20.5 Tf 54 706 Td (Untitled Project) Tj ET"));
    EXPECT_TRUE (hasLine (content, "BT /F1 11 Tf 72 307 Td (Untitled Project) Tj ET"));
    EXPECT_TRUE (hasLine (content, "BT /F1 13 Tf 238 507 Td (No cues available.) Tj ET"));
    EXPECT_TRUE (hasLine (content, "BT /F1 11 Tf 212 307 Td (-) Tj ET"));  // no start date
    EXPECT_TRUE (hasLine (content, "BT /F1 11 Tf 452 307 Td (24) Tj ET"));

    for (const auto* value : { "(0 s)", "(0%)", "(0)" })
        EXPECT_NE (content.find (value), std::string::npos) << value;

    // Page, card, cue map panel, four legend keys and two section panels: no bars.
    size_t fills = 0;
    // Each filled rectangle ends in this operator, so a bar drawn for an empty project would raise
    // the count. Stroked outlines end in S and are not counted.
    for (auto at = content.find (" re f\n"); at != std::string::npos; at = content.find (" re f\n", at + 1))
        ++fills;
    EXPECT_EQ (fills, 9u);
}

// Both ends of the range count, a listed day is taken off only if it lies inside it, and a missing
// or reversed range gives 0. For 2000, a leap year, 366 days less 29 February make 365, and the
// listed day in 1999 changes nothing. The days left run from today or from the start, whichever is
// later: from 3 days ago to 9 days ahead there are 13 days less 2 listed, so 11, and 10 less 1
// from today on, so 9.
TEST_F (ProjectReportPdfExporterTest, WorkingDaysCountListedDaysOnly)
{
    const auto today = juce::Time::getCurrentTime();
    auto dateIn = [&] (int days)
    {
        const auto t = today + juce::RelativeTime::days (days);
        // juce::Time counts months from 0 and LocalDate from 1.
        return LocalDate { t.getYear(), t.getMonth() + 1, t.getDayOfMonth() };
    };

    struct Case
    {
        LocalDate start, deadline;
        std::vector<LocalDate> nonWorking;
        const char* workingDays;
        const char* workingDaysLeft;
    };

    const Case cases[] = {
        { { 2024, 1, 1 }, { 2024, 1, 5 }, {}, "5", "0" },                       // Monday to Friday, all past
        { { 2024, 1, 1 }, { 2024, 1, 5 }, { { 2024, 1, 3 } }, "4", "0" },       // Wednesday listed
        { { 2024, 1, 6 }, { 2024, 1, 7 }, {}, "2", "0" },                       // weekends work unless listed
        { { 2024, 1, 5 }, { 2024, 1, 1 }, {}, "0", "0" },                       // deadline before start
        { {}, { 2024, 1, 1 }, {}, "0", "0" },
        { { 2000, 1, 1 }, { 2000, 12, 31 }, { { 2000, 2, 29 }, { 1999, 12, 31 } }, "365", "0" },
        { dateIn (-3), dateIn (9), { dateIn (2), dateIn (-1) }, "11", "9" },  // today counts
        { dateIn (5), dateIn (9), {}, "5", "5" },
        { { 1, 1, 1 }, { 9999, 12, 31 }, {}, "3652059", nullptr },
    };

    for (const auto& c : cases)
    {
        auto project = makeSmallProject();
        ScheduleCalendar calendar;
        calendar.setStartDate (c.start);
        calendar.setDeadline (c.deadline);
        calendar.setNonWorkingDays (c.nonWorking);
        project.setCalendar (calendar);

        const auto content = contentStream (writeAndRead (project));
        EXPECT_TRUE (hasLine (content, std::string ("BT /F1 11 Tf 212 267 Td (") + c.workingDays + ") Tj ET"))
            << c.start.toIsoString() << " " << c.deadline.toIsoString();
        // The range up to year 9999 has no expected value for the days left, since that number
        // changes with the day the test runs.
        if (c.workingDaysLeft != nullptr)
        {
            EXPECT_TRUE (hasLine (content, std::string ("BT /F1 11 Tf 332 267 Td (") + c.workingDaysLeft + ") Tj ET"))
                << c.start.toIsoString() << " " << c.deadline.toIsoString();
        }
    }
}

// With the moment passed in, nothing in the file may depend on the clock: two exports at different
// hours of one day must match byte for byte, because only the date is printed.
TEST_F (ProjectReportPdfExporterTest, AGivenMomentMakesTheBytesRepeatable)
{
    auto project = makeSmallProject();
    ScheduleCalendar calendar;
    calendar.setStartDate ({ 2024, 1, 1 });
    calendar.setDeadline ({ 2024, 1, 5 });
    calendar.setNonWorkingDays ({ { 2024, 1, 4 } });
    project.setCalendar (calendar);

    // The month counts from 0, so this is 3 January 2024 at noon, local time. Noon leaves room for
    // the six hours added below without reaching the next day, which would change the printed
    // date.
    const juce::Time now (2024, 0, 3, 12, 0, 0, 0, true);
    const auto first = folder.getChildFile ("first.pdf");
    const auto second = folder.getChildFile ("second.pdf");
    ASSERT_TRUE (ProjectReportPdfExporter().writeReport (project, makeCredits(), first, now).succeeded());
    ASSERT_TRUE (ProjectReportPdfExporter().writeReport (project, makeCredits(), second,
                                                         now + juce::RelativeTime::hours (6)).succeeded());

    const auto bytes = readBytes (first);
    EXPECT_EQ (readBytes (second), bytes);

    const auto content = contentStream (bytes);
    EXPECT_NE (content.find (" Td (Date Generated: 03-01-2024) Tj ET"), std::string::npos);
    EXPECT_TRUE (hasLine (content, "BT /F1 11 Tf 212 267 Td (4) Tj ET"));
    EXPECT_TRUE (hasLine (content, "BT /F1 11 Tf 332 267 Td (2) Tj ET"));  // the 3rd and the 5th
}

TEST_F (ProjectReportPdfExporterTest, HostileTextsAreEscapedAndEncoded)
{
    auto project = makeHostileProject();
    // One NaN and one infinity are enough to make the total meaningless, so the summary must show
    // a dash. Printed as numbers they would be invalid tokens in a content stream and could spoil
    // the page for a reader.
    project.getCues()[1].durationSeconds = std::numeric_limits<double>::quiet_NaN();
    project.getCues()[2].durationSeconds = std::numeric_limits<double>::infinity();
    const auto content = contentStream (writeAndRead (project, makeCredits()));

    EXPECT_TRUE (hasLine (content, "BT /F2 20.5 Tf 54 706 Td (Jos\xe9 M\xfcller's \"Score\" \\(Part 1\\) \\\\ <draft> & final) Tj ET"));
    EXPECT_NE (content.find ("(Producer: ?? ? \x97 \x80" "5)"), std::string::npos);  // CJK and emoji have no glyph
    EXPECT_TRUE (hasLine (content, "BT /F1 11 Tf 452 307 Td (29.97 DF) Tj ET"));

    // A NaN or infinite length never reaches the page as a number.
    for (const auto* word : { "nan", "inf" })
        EXPECT_EQ (content.find (word), std::string::npos) << word;
    EXPECT_TRUE (hasLine (content, "BT /F1 11 Tf 72 167 Td (-) Tj ET"));
}

// Brackets and backslashes get a backslash in front, and each character becomes one WinAnsi byte,
// or one question mark if it has none, however many UTF-8 bytes it took. A backslash followed by a
// bracket must become three backslashes and the bracket; escaping the brackets first and the
// backslashes afterwards would double the new ones. A name of spaces only is kept and not replaced
// by the placeholder title, and control characters pass through unchanged.
TEST_F (ProjectReportPdfExporterTest, TitleTextsAreEscapedThenWrittenInWinAnsi)
{
    struct Case
    {
        const char* utf8;
        const char* written;
    };

    const Case cases[] = {
        { "a(b)c\\d", "a\\(b\\)c\\\\d" },
        { "\\(", "\\\\\\(" },
        { "   ", "   " },
        { "Cr\xc3\xa8me br\xc3\xbbl\xc3\xa9" "e \xe2\x80\x93 \xe2\x80\x9c" "Cue\xe2\x80\x9d \xe2\x82\xac",
          "Cr\xe8me br\xfbl\xe9" "e \x96 \x93" "Cue\x94 \x80" },
        { "\xc5\x81\xc3\xb3" "d\xc5\xba", "?\xf3" "d?" },
        { "tab\tx\x01\x7f", "tab\tx\x01\x7f" },
    };

    for (const auto& c : cases)
    {
        Project project;
        project.getInfo().projectName = c.utf8;
        const auto content = contentStream (writeAndRead (project));
        EXPECT_TRUE (hasLine (content, std::string ("BT /F2 20.5 Tf 54 706 Td (") + c.written + ") Tj ET")) << c.utf8;
    }
}

// The other tests compare against fixed strings, so they could agree with a file no reader opens.
// Here other programs check the structure, extract the text and draw the page, in both styles and
// with difficult and empty input.
TEST_F (ProjectReportPdfExporterTest, IndependentReadersAcceptBothStyles)
{
    // pdftoppm, used further down, comes in the same package as pdftotext, so it needs no probe of
    // its own. Without the tools the test is reported as skipped, not as passed.
    if (run ("qpdf --version").exitCode != 0 || run ("pdftotext -v").exitCode != 0)
        GTEST_SKIP() << "qpdf or poppler-utils missing";

    struct Case
    {
        const char* name;
        Project project;
        ProjectReportDetails details;
    };

    auto light = makeCredits();
    light.darkMode = false;
    const Case cases[] = {
        { "small-dark", makeSmallProject(), makeCredits() },
        { "hostile-light", makeHostileProject(), light },
        { "empty-dark", Project {}, ProjectReportDetails {} },
    };

    for (const auto& c : cases)
    {
        const auto file = folder.getChildFile (juce::String (c.name) + ".pdf");
        ASSERT_TRUE (ProjectReportPdfExporter().writeReport (c.project, c.details, file).succeeded());
        const auto path = "'" + file.getFullPathName().toStdString() + "'";

        const auto check = run ("qpdf --check " + path);
        EXPECT_EQ (check.exitCode, 0) << c.name << "\n" << check.output;
        EXPECT_EQ (check.output.find ("WARNING"), std::string::npos) << c.name << "\n" << check.output;
        EXPECT_NE (check.output.find ("No syntax or stream encoding errors found"), std::string::npos) << c.name;

        const auto textFile = folder.getChildFile (juce::String (c.name) + ".txt");
        ASSERT_EQ (run ("pdftotext -enc UTF-8 " + path + " '" + textFile.getFullPathName().toStdString() + "'").exitCode, 0);
        const auto extracted = textFile.loadFileAsString();
        const auto name = c.project.getInfo().projectName.empty() ? std::string ("Untitled Project") : c.project.getInfo().projectName;
        EXPECT_TRUE (extracted.contains (juce::String::fromUTF8 (name.c_str()))) << c.name << "\n" << extracted;
        EXPECT_TRUE (extracted.contains ("PROJECT REPORT"));
        if (c.details.composer.isNotEmpty())
        {
            EXPECT_TRUE (extracted.contains ("Composer: " + c.details.composer)) << extracted;
        }

        const auto pngBase = folder.getChildFile (c.name).getFullPathName().toStdString();
        // With -singlefile the tool adds only .png to the base name and no page number, so the
        // name loaded below is known in advance.
        ASSERT_EQ (run ("pdftoppm -r 36 -png -singlefile " + path + " '" + pngBase + "'").exitCode, 0);
        const auto rendered = juce::ImageFileFormat::loadFrom (juce::File (pngBase + ".png"));
        ASSERT_TRUE (rendered.isValid());
        EXPECT_EQ (rendered.getWidth(), 306);  // 612 points at 36 dpi
        EXPECT_EQ (rendered.getHeight(), 396);

        // Page corner in the page colour, card in the card colour.
        const auto corner = rendered.getPixelAt (2, 2);
        // At 36 dpi a pixel covers 2 points. The card starts at 30 points, so pixel 2 lies outside
        // it, and pixel 20, at 40 points, lies between the card's edge and the panels that start
        // at 54. The expected values are the palette numbers times 255: 0.055 gives 14, 0.135
        // gives 34 and 0.965 gives 246. The tolerance of 2 allows for rounding in the renderer.
        const auto card = rendered.getPixelAt (20, 200);
        if (c.details.darkMode)
        {
            EXPECT_NEAR (corner.getRed(), 14, 2);
            EXPECT_NEAR (card.getBlue(), 34, 2);
        }
        else
        {
            EXPECT_NEAR (corner.getRed(), 246, 2);
            EXPECT_NEAR (card.getRed(), 255, 2);
        }
    }
}

TEST_F (ProjectReportPdfExporterTest, LightStyleUsesLightPaletteAndBlackLogos)
{
    ProjectReportDetails details;
    details.darkMode = false;
    const auto pdf = writeAndRead (makeSmallProject(), details);
    const auto content = contentStream (pdf);

    EXPECT_TRUE (hasLine (content, "0.965 0.97 0.965 rg"));
    EXPECT_TRUE (hasLine (content, "1 1 0.995 rg"));
    EXPECT_NE (pdf.find ("/Width 1076 /Height 151"), std::string::npos);
    // The black version of the second logo is 1076 pixels wide, not 1110, so its box differs from
    // the dark style: 78 x 151 / 1076 = 10.9461 high, and 306 - 78 / 2 = 267 on the left.
    EXPECT_TRUE (hasLine (content, "78 0 0 10.9461 267 40.0539 cm"));

    // Transparent logo pixels take the card colour: the first pixel of the maker's logo.
    const auto imageData = pdf.find ("/Length 2028000 >>\nstream\n") + 26;
    // The 26 is the length of the search string, so this reads the first RGB triple. The image has
    // no transparency of its own in the PDF, so the card colour 1 1 0.995 is mixed in beforehand;
    // 0.995 x 255 rounds to 254, or fe.
    EXPECT_EQ (pdf.substr (imageData, 3), std::string ("\xff\xff\xfe"));
}

TEST_F (ProjectReportPdfExporterTest, ReplacesALongerFileCompletely)
{
    const auto target = folder.getChildFile ("report.pdf");
    ASSERT_TRUE (folder.createDirectory());
    // The old file must be longer than the report, whose two images alone take about 2.5 million
    // bytes. Only then would writing over it in place leave old bytes at the end, which the checks
    // below look for.
    ASSERT_TRUE (target.replaceWithData (std::string (4000000, 'x').data(), 4000000));

    const auto pdf = writeAndRead (makeSmallProject());
    EXPECT_LT (pdf.size(), 4000000u);
    EXPECT_EQ (pdf.compare (pdf.size() - 6, 6, "%%EOF\n"), 0);
    EXPECT_EQ (pdf.find ("xxxxxxxx"), std::string::npos);
    // The report is the only entry left, so no temporary file remains after a successful write
    // either.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

// The message tells the two stages apart: the first two cases fail before a file can be created,
// the last one while the data is written. In each case the bytes that were there before must still
// be there.
TEST_F (ProjectReportPdfExporterTest, FailuresKeepWhatWasThere)
{
    ASSERT_TRUE (folder.createDirectory());
    const std::string oldBytes = "%PDF-1.4 old report \x01\x02\n";

    // The parent is a regular file: nothing can be created under it.
    const auto plainFile = folder.getChildFile ("not-a-folder");
    ASSERT_TRUE (plainFile.replaceWithData (oldBytes.data(), oldBytes.size()));
    auto result = ProjectReportPdfExporter().writeReport (makeSmallProject(), {}, plainFile.getChildFile ("report.pdf"));
    EXPECT_EQ (result.code, ProjectDocumentErrorCode::writeFailed);
    EXPECT_EQ (result.message, "Could not create the PDF file.");
    EXPECT_TRUE (result.details.empty());
    EXPECT_EQ (readBytes (plainFile), oldBytes);

    // The target is a folder: it and its contents stay.
    const auto folderTarget = folder.getChildFile ("report.pdf");
    ASSERT_TRUE (folderTarget.createDirectory());
    ASSERT_TRUE (folderTarget.getChildFile ("inside.txt").replaceWithData (oldBytes.data(), oldBytes.size()));
    result = ProjectReportPdfExporter().writeReport (makeSmallProject(), {}, folderTarget);
    EXPECT_EQ (result.code, ProjectDocumentErrorCode::writeFailed);
    EXPECT_EQ (result.message, "Could not create the PDF file.");
    EXPECT_TRUE (folderTarget.isDirectory());
    EXPECT_EQ (readBytes (folderTarget.getChildFile ("inside.txt")), oldBytes);

    // A write that fails part-way (here: a file size limit) leaves the old report untouched.
    const auto existing = folder.getChildFile ("existing.pdf");
    ASSERT_TRUE (existing.replaceWithData (oldBytes.data(), oldBytes.size()));
    rlimit saved {};
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &saved), 0);
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. Ignored,
    // it turns into an ordinary write error that the exporter can report, so this has to come
    // before the limit is lowered.
    auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit changes, since a process may raise that again up to the hard limit.
    // 100000 bytes is far less than the first image needs, so the write starts but cannot finish.
    small.rlim_cur = 100000;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &small), 0);
    result = ProjectReportPdfExporter().writeReport (makeSmallProject(), {}, existing);
    // The limit holds for the whole process, so it is lifted straight after the export and before
    // any check that might return early or write output. The signal handler is put back last, once
    // the limit can no longer trigger it.
    setrlimit (RLIMIT_FSIZE, &saved);
    std::signal (SIGXFSZ, previousHandler);

    EXPECT_EQ (result.code, ProjectDocumentErrorCode::writeFailed);
    EXPECT_EQ (result.message, "Could not write the PDF file.");
    EXPECT_EQ (readBytes (existing), oldBytes);
    // The two files are not-a-folder and existing.pdf; report.pdf is a folder here and findFiles
    // leaves it out.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 2) << "no temporary file left behind";
}

// The report's and the About dialog's geometry depend on these pixel sizes.
TEST (ReportLogos, HaveTheirFixedPixelSizes)
{
    struct Case
    {
        const char* name;
        const char* data;
        int size, width, height;
    };

    // The white and black versions of the second logo differ in width, so the exporter tests
    // expect different image sizes and boxes for the dark and the light style.
    const Case cases[] = {
        { "osl_logo_white", BinaryData::osl_logo_white_png, BinaryData::osl_logo_white_pngSize, 2000, 338 },
        { "osl_logo_black", BinaryData::osl_logo_black_png, BinaryData::osl_logo_black_pngSize, 2000, 338 },
        { "ombrel_logo_white", BinaryData::ombrel_logo_white_png, BinaryData::ombrel_logo_white_pngSize, 1110, 151 },
        { "ombrel_logo_black", BinaryData::ombrel_logo_black_png, BinaryData::ombrel_logo_black_pngSize, 1076, 151 },
    };

    for (const auto& c : cases)
    {
        const auto image = juce::ImageFileFormat::loadFrom (c.data, (size_t) c.size);
        ASSERT_TRUE (image.isValid()) << c.name;
        EXPECT_EQ (image.getWidth(), c.width) << c.name;
        EXPECT_EQ (image.getHeight(), c.height) << c.name;
        // The exporter fills transparent pixels with the card colour, so a logo saved without an
        // alpha channel would show up as a solid box on the card.
        EXPECT_TRUE (image.hasAlphaChannel()) << c.name;
    }
}

} // namespace
