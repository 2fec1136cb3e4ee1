/*
 * Exports small in-memory projects as a text cue list and checks the bytes that reach the disk.
 * The content tests go through exportCueList, which writes to a scratch folder at a fixed moment
 * and returns what the file holds; linesOf, cardOf and lineStartingWith then cut out the part a
 * test looks at. Two tests compare whole outputs with golden files, and others spell out expected
 * lines, counts and order. The last two call the exporter directly, because they examine what
 * happens to the target and its folder.
 */
#include "export/ProjectCueListExporter.h"

#include "ExportTestProjects.h"
#include "ExportTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace quorvel
{

using namespace exporttest;

namespace
{

const std::string emDash = "\xe2\x80\x94";

// now defaults to a fixed moment, as the time of generation and the days left depend on it. The
// check is an EXPECT because a Google Test ASSERT returns without a value and cannot be used in a
// function that returns one.
std::string exportCueList (const Project& project, juce::Time now = exportMoment())
{
    ScratchFolder scratch;
    const auto target = scratch.folder.getChildFile ("Cue List.txt");
    const auto result = ProjectCueListExporter().writeCueList (project, target, now);
    EXPECT_TRUE (result.succeeded()) << result.message;
    const auto bytes = fileBytes (target);
    return std::string (static_cast<const char*> (bytes.getData()), bytes.getSize());
}

// Splits at CR LF pairs alone, so a bare line feed stays inside its line and shows in a
// comparison. What follows the last pair is kept even if empty: "a\r\n" gives "a" and "".
std::vector<std::string> linesOf (const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;

    for (auto end = text.find ("\r\n"); end != std::string::npos; end = text.find ("\r\n", start))
    {
        lines.push_back (text.substr (start, end - start));
        start = end + 2;
    }

    lines.push_back (text.substr (start));
    return lines;
}

// The lines of the card whose heading line starts with the given text, rules included.
std::vector<std::string> cardOf (const std::string& text, const std::string& headingStart)
{
    const auto lines = linesOf (text);
    const std::string rule (58, '-');

    for (size_t i = 1; i < lines.size(); ++i)
    {
        // The heading stands directly below a rule. Matching by prefix returns the first such
        // card, so "1M2 - " would find alpha rather than Dawn.
        if (lines[i - 1] == rule && lines[i].rfind (headingStart, 0) == 0)
        {
            std::vector<std::string> card { rule };

            // The second rule of the card sits at i + 1 and is kept; the next rule after it opens
            // another card and ends this one. Without the j > i + 1 test the copy would stop right
            // after the heading.
            for (auto j = i; j < lines.size() && ! (j > i + 1 && lines[j] == rule); ++j)
                card.push_back (lines[j]);

            return card;
        }
    }

    return {};
}

// The colon in a caller's prefix matters: "Working Days:" does not match "Working Days Left:". A
// miss returns a readable text, so the failed comparison names the line that was sought.
std::string lineStartingWith (const std::string& text, const std::string& start)
{
    for (const auto& line : linesOf (text))
        if (line.rfind (start, 0) == 0)
            return line;

    return "(no line " + start + ")";
}

// A line feed at index 0 is refused outright, which also keeps text[i - 1] from reading before the
// start.
bool everyLineFeedFollowsCarriageReturn (const std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            return false;

    return true;
}

Project oneCueProject (const Cue& c)
{
    Project project;
    project.addCue (c);
    return project;
}

} // namespace

TEST (ProjectCueListExporterTest, SmallProjectMatchesGoldenFile)
{
    const auto text = exportCueList (smallProject());
    expectMatchesGolden (juce::MemoryBlock (text.data(), text.size()), "export/cue-list-small.txt");
    EXPECT_TRUE (everyLineFeedFollowsCarriageReturn (text));
    EXPECT_EQ (text.substr (text.size() - 4), "\r\n\r\n");
}

TEST (ProjectCueListExporterTest, WritesTheDocumentedCardOfAScheduledCue)
{
    const std::string rule (58, '-');
    // Bars adds up the segments, 30 + 33 = 63, and 115.3 seconds rounds to 1:55. A single block
    // gives Schedule Start and End lines instead of numbered blocks.
    const std::vector<std::string> expected {
        rule, "2M3 - Harbour Chase (R2 C2M3)", rule, "Cue Name: Harbour Chase", "Reel: 2", "Status: Completed",
        "Difficulty: Difficult", "Segments/Hitpoints: 2", "", "Timing:", "Timecode In: 01:02:10:05",
        "Timecode Out: 01:04:05:12", "Duration: 1:55", "", "Schedule:", "Schedule Start: 09-03-2026",
        "Schedule End: 11-03-2026", "", "Musical", "-------", "Meter: 4/4", "Tempo: 132 BPM", "Bars: 63", "",
        "Notes:", "Strings only in bars 1-8", "" };

    EXPECT_EQ (cardOf (exportCueList (smallProject()), "2M3 - "), expected);
}

TEST (ProjectCueListExporterTest, OrdersScheduledCuesByFirstBlockThenCueOrderAndKeepsProjectOrderForTheRest)
{
    const auto lines = linesOf (exportCueList (smallProject()));
    std::vector<std::string> headings;

    // The line below a card's second rule is also preceded by a rule, but it begins the fields and
    // has no " (R", so just the headings remain.
    for (size_t i = 1; i < lines.size(); ++i)
        if (lines[i - 1] == std::string (58, '-') && lines[i] != std::string (58, '-') && lines[i].find (" (R") != std::string::npos)
            headings.push_back (lines[i]);

    const std::vector<std::string> expected {
        "1M2 - alpha (R1 C1M2)",               // 9-11 March, reel 1
        "2M3 - Harbour Chase (R2 C2M3)",       // 9-11 March, reel 2
        "1M10 - Opening Titles (R1 C1M10)",    // first block 10-12 March although stored second
        "1M2 - Dawn (R1 C1M2)",                // unscheduled, in project order
        emDash + " - " + emDash + " (R1 C-)",  // its only block ends before it starts
        "1M02 - Beta (R1 C1M02)" };

    EXPECT_EQ (headings, expected);

    const auto text = exportCueList (smallProject());
    EXPECT_NE (text.find ("\r\n\r\n\r\nUnscheduled Cues\r\n----------------\r\n\r\n"), std::string::npos);
    // The blocks are numbered by date, although the one of 20 March is stored first.
    EXPECT_NE (text.find ("Block 1: 10-03-2026 -> 12-03-2026\r\nBlock 2: 20-03-2026 -> 22-03-2026\r\n"), std::string::npos);
    EXPECT_NE (text.find ("Notes:\r\nLine one\r\nLine two\r\nLine three\r\n"), std::string::npos);
}

TEST (ProjectCueListExporterTest, EmptyProjectGivesTheHeadAndNoCuesLine)
{
    // An absent text or date shows a dash, while the day counts show 0. FPS 24 and Reels 1 are
    // what a default Project gives.
    const auto expected = "PROJECT CUE LIST\r\n================\r\n\r\nGenerated: 16-03-2026 10:05\r\n\r\n"
                          "Project Information\r\n-------------------\r\n"
                          "Project Name: " + emDash + "\r\nStart Date: " + emDash + "\r\nDeadline: " + emDash + "\r\n"
                          "FPS: 24\r\nReels: 1\r\nWorking Days: 0\r\nWorking Days Left: 0\r\n\r\n"
                          "No cues available.\r\n";

    EXPECT_EQ (exportCueList (Project {}), expected);
}

TEST (ProjectCueListExporterTest, OnlyUnscheduledCuesFollowTheInformationBlockDirectly)
{
    auto project = oneCueProject (cue ("a", "1M1", "One", 1));
    const auto text = exportCueList (project);
    EXPECT_NE (text.find ("Working Days Left: 0\r\n\r\nUnscheduled Cues\r\n"), std::string::npos);
    // The search is case-sensitive, so the "scheduled" within "Unscheduled Cues" does not match.
    EXPECT_EQ (text.find ("Scheduled Cues"), std::string::npos);
}

TEST (ProjectCueListExporterTest, CountsWorkingDaysFromTheCalendarAndTheMomentOfExport)
{
    struct Case { juce::Time now; const char* total; const char* left; };
    // Both the current day and the deadline count. From 16 to 27 March are 12 days, and less the
    // 21st and 22nd that makes 10; late on the 27th 1 is left. A moment before the start, 20
    // February, gives the full 20 and no more. Months count from 0, so 2 is March.
    const Case cases[] = { { juce::Time (2026, 2, 16, 10, 5, 0, 0, true), "Working Days: 20", "Working Days Left: 10" },
                           { juce::Time (2026, 2, 28, 9, 0, 0, 0, true), "Working Days: 20", "Working Days Left: 0" },
                           { juce::Time (2026, 1, 20, 9, 0, 0, 0, true), "Working Days: 20", "Working Days Left: 20" },
                           { juce::Time (2026, 2, 27, 23, 59, 0, 0, true), "Working Days: 20", "Working Days Left: 1" } };

    for (const auto& c : cases)
    {
        const auto text = exportCueList (smallProject(), c.now);
        EXPECT_EQ (lineStartingWith (text, "Working Days:"), c.total) << c.now.toString (true, true);
        EXPECT_EQ (lineStartingWith (text, "Working Days Left:"), c.left) << c.now.toString (true, true);
    }

    auto reversed = smallProject();
    // A deadline one day before the start gives 0, not a negative count. The Deadline line keeps
    // 27 March because it comes from the project information, not from the calendar.
    reversed.getCalendar().setDeadline (date (2026, 3, 1));
    const auto text = exportCueList (reversed);
    EXPECT_EQ (lineStartingWith (text, "Working Days:"), "Working Days: 0");
    EXPECT_EQ (lineStartingWith (text, "Working Days Left:"), "Working Days Left: 0");
    EXPECT_EQ (lineStartingWith (text, "Deadline:"), "Deadline: 27-03-2026");
}

TEST (ProjectCueListExporterTest, CountsAVeryLongCalendarWithoutWalkingIt)
{
    auto project = smallProject();
    // 2,000,000 / 400 = 5,000 cycles, and 5,000 x 146,097 = 730,485,000 before the listed days
    // come off.
    project.getCalendar().setStartDate (date (1, 1, 1));
    project.getCalendar().setDeadline (date (2000000, 12, 31));

    const auto text = exportCueList (project);
    // 2,000,000 Gregorian years of 146097 days per 400 years, less the six listed days
    EXPECT_EQ (lineStartingWith (text, "Working Days:"), "Working Days: 730484994");
}

TEST (ProjectCueListExporterTest, FormatsDurations)
{
    struct Case { double seconds; std::string text; };
    // Rounding comes before the split into fields, so 59.5 becomes 1:00 and not 0:60, and 3599.4
    // stays below the hour. Negative infinity gives a dash while -12 gives 0:00, so the test for
    // finite values has to precede the one for negative values.
    const Case cases[] = { { 0.0, "0:00" }, { -12.0, "0:00" }, { 59.5, "1:00" }, { 245.0, "4:05" },
                           { 3599.4, "59:59" }, { 3600.0, "1:00:00" }, { 3723.0, "1:02:03" }, { 36000.0, "10:00:00" },
                           { std::numeric_limits<double>::quiet_NaN(), emDash },
                           { std::numeric_limits<double>::infinity(), emDash },
                           { -std::numeric_limits<double>::infinity(), emDash } };

    for (const auto& c : cases)
    {
        auto single = cue ("a", "1", "One", 1);
        single.durationSeconds = c.seconds;
        EXPECT_EQ (lineStartingWith (exportCueList (oneCueProject (single)), "Duration:"), "Duration: " + c.text) << c.seconds;
    }
}

TEST (ProjectCueListExporterTest, FormatsTempoMeterAndBars)
{
    struct Case { std::vector<MusicalSegment> segments; std::string meter; std::string tempo; std::string bars; };
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    // Tempos are compared with a tolerance: 120.0 and 120.0000005 count as one tempo. A value very
    // close to a whole number, such as 119.9996, loses its decimals, while 120.25 is written with
    // three. An unusable tempo or meter becomes a dash, yet its bars still count.
    const Case cases[] = {
        { { segment (120.0, 4, 4, 8) }, "4/4", "120 BPM", "8" },
        { { segment (119.9996, 4, 4, 8) }, "4/4", "120 BPM", "8" },
        { { segment (120.25, 4, 4, 8) }, "4/4", "120.250 BPM", "8" },
        { { segment (0.0, 0, 4, 8) }, emDash, emDash, "8" },
        { { segment (nan, 4, 4, 1) }, "4/4", emDash, "1" },
        { { segment (120.0, 4, 4, 8), segment (120.0000005, 4, 4, 8) }, "4/4", "120 BPM", "16" },
        { { segment (120.0, 4, 4, 1), segment (121.0, 4, 4, 1), segment (120.0, 4, 4, 1) }, "4/4", "Multiple", "3" },
        { { segment (90.0, 4, 4, 1), segment (90.0, 3, 4, 1) }, "Multiple", "90 BPM", "2" },
    };

    for (const auto& c : cases)
    {
        auto single = cue ("a", "1", "One", 1);
        single.musicalStructure = MusicalStructure { "", "", 0.0, c.segments };
        const auto text = exportCueList (oneCueProject (single));
        EXPECT_EQ (lineStartingWith (text, "Meter:"), "Meter: " + c.meter);
        EXPECT_EQ (lineStartingWith (text, "Tempo:"), "Tempo: " + c.tempo);
        EXPECT_EQ (lineStartingWith (text, "Bars:"), "Bars: " + c.bars);
        EXPECT_EQ (lineStartingWith (text, "Segments/Hitpoints:"), "Segments/Hitpoints: " + std::to_string (c.segments.size()));
    }
}

TEST (ProjectCueListExporterTest, HostileTextsComeOutAsTypedInValidUtf8)
{
    const auto text = exportCueList (hostileProject());
    expectMatchesGolden (juce::MemoryBlock (text.data(), text.size()), "export/cue-list-hostile.txt");

    EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (text.data(), static_cast<int> (text.size())));
    EXPECT_TRUE (everyLineFeedFollowsCarriageReturn (text));
    EXPECT_NE (text.find ("Project Name: Caf\xc3\xa9 \"Noir\" & <Sons> (Director's Cut) \\ \xe6\x9d\xb1\xe4\xba\xac \xf0\x9f\x8e\xac\r\n"),
               std::string::npos);
    EXPECT_NE (text.find ("Cue Name: \xc3\x84rger \xc3\x96konomie \xc5\x81\xc3\xb3\xc5\xba \xc3\xb1\r\n"), std::string::npos);
    // The list carries all 40,000 characters; the cell limit of the cue sheet has no counterpart
    // here.
    EXPECT_NE (text.find ("\r\n" + longNote() + "\r\n"), std::string::npos);
    EXPECT_NE (text.find ("first\r\nsecond\r\n"), std::string::npos);   // a stored CR LF stays one CR LF
    EXPECT_NE (text.find ("Cue Name: Bad\xef\xbf\xbd" "Byte "), std::string::npos);
    // Case matters here too: "Project Information" contains "Inf" but not "inf".
    EXPECT_EQ (text.find ("nan"), std::string::npos);
    EXPECT_EQ (text.find ("inf"), std::string::npos);
    EXPECT_EQ (lineStartingWith (text, "FPS:"), "FPS: " + emDash);
}

TEST (ProjectCueListExporterTest, ReplacesAnExistingFileAndCreatesMissingFolders)
{
    ScratchFolder scratch;
    const auto target = scratch.folder.getChildFile ("new/deeper/Cue List.txt");
    ASSERT_TRUE (ProjectCueListExporter().writeCueList (smallProject(), target, exportMoment()).succeeded());

    // Read before the second export replaces the file. That export is shorter, so leftovers of the
    // old text would show after "No cues available."
    const auto full = fileBytes (target);
    ASSERT_TRUE (ProjectCueListExporter().writeCueList (Project {}, target, exportMoment()).succeeded());
    const auto replaced = fileBytes (target);
    EXPECT_LT (replaced.getSize(), full.getSize());
    EXPECT_EQ (replaced.toString().fromLastOccurrenceOf ("\r\n\r\n", false, false), "No cues available.\r\n");
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories
                                                                   | juce::File::ignoreHiddenFiles, "*"), 1);
    // Hidden files count this time, so a temporary file with a hidden name would be found as well.
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST (ProjectCueListExporterTest, FailsWithoutTouchingExistingFiles)
{
    const UnwritableTargets unwritable ("Cue List.txt");

    for (const auto& target : { unwritable.insideRegularFile, unwritable.folderTarget, unwritable.emptyFolderTarget })
    {
        const auto result = ProjectCueListExporter().writeCueList (smallProject(), target);
        EXPECT_EQ (result.code, ProjectDocumentErrorCode::writeFailed) << target.getFullPathName();
        EXPECT_EQ (result.message, "Could not write the Project Cue List file.");
        EXPECT_TRUE (result.details.empty());
    }

    // Checked once after the three attempts, since a leftover from any of them raises the count of
    // entries.
    unwritable.expectUntouched();
}

} // namespace quorvel
