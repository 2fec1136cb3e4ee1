/*
 * Checks the generated 100-cue stress project against fixed values, then runs its export smoke
 * test on disk. One project is built for the whole suite and shared through a static pointer, so
 * the tests only read it, and the one that needs damaged projects works on copies. The first tests
 * pin cues, calendar and schedule blocks; the later ones export into scratch folders and open the
 * results with qpdf, pdftotext, openpyxl and jq, which must be installed where the tests run. Many
 * pinned numbers depend on one another, so a small change in the generator can shift several of
 * them at once.
 */
#include "project/ProjectStressTestGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

using namespace quorvel;

namespace
{
// Copies the blocks of one cue in list order, so indexes 0 and 1 are the first and second part of
// a split cue. An unknown or unscheduled id gives an empty vector, which is why callers assert the
// size before they index.
std::vector<ScheduleAssignment> blocksOf (const Project& project, const std::string& id)
{
    std::vector<ScheduleAssignment> blocks;
    for (const auto& block : project.getScheduleAssignments())
        if (block.cueId.toString() == id)
            blocks.push_back (block);
    return blocks;
}

LocalDate date (const char* iso) { return LocalDate::fromIsoString (iso); }

class StressProject : public ::testing::Test
{
protected:
    // GoogleTest calls this once before the suite's first test, not once per test. A change made
    // through the pointer would therefore be seen by the tests that follow.
    static void SetUpTestSuite() { project = new Project (ProjectStressTestGenerator::create100CueProject()); }
    static void TearDownTestSuite() { delete project; }
    static Project* project;
};

// Null until SetUpTestSuite has run, so code that runs during static initialisation must not use
// it.
Project* StressProject::project = nullptr;
} // namespace

TEST_F (StressProject, FirstCueMatchesTheFixedProduction)
{
    const auto& first = project->getCues().front();
    EXPECT_EQ (first.id.toString(), "stress-cue-001");
    EXPECT_EQ (first.cueNumber, "R1 C1");
    EXPECT_EQ (first.cueName, "Main Title 1");
    EXPECT_EQ (first.reelNumber, 1);
    EXPECT_EQ (first.status, CueStatus::completed);
    EXPECT_EQ (first.difficulty, CueDifficulty::standard);
    EXPECT_EQ (first.notes, "");
    EXPECT_DOUBLE_EQ (first.durationSeconds, 15.053613107444038);
    EXPECT_EQ (first.timecodeIn, "01:00:00:00");
    EXPECT_EQ (first.timecodeOut, "01:00:15:01");
    // Cue 001 is one of the ten cues without a block; the first block in the schedule belongs to
    // cue 002.
    EXPECT_TRUE (blocksOf (*project, "stress-cue-001").empty());

    // An ASSERT stops the test here, because the next line dereferences the structure and takes
    // its first segment.
    ASSERT_TRUE (first.hasMusicalStructure());
    const auto& segment = first.musicalStructure->segments.front();
    EXPECT_EQ (segment.meterNumerator, 5);
    EXPECT_EQ (segment.meterDenominator, 8);
    EXPECT_DOUBLE_EQ (segment.bpm, 84.0);
    EXPECT_EQ (segment.bars, 8);
    // Eight bars of 5/8 are 40 eighths, or 20 quarter-note beats, and 1.075 more make the total of
    // 21.075. At 84 beats a minute, 21.075 x 60 / 84 gives the cue's length of about 15.054
    // seconds.
    EXPECT_NEAR (segment.beats, 1.075, 0.001);
    EXPECT_NEAR (segment.totalBeats, 21.075, 0.001);
    EXPECT_EQ (segment.segmentName, "Synthetic Segment");
}

TEST_F (StressProject, LaterCuesMatchTheFixedProduction)
{
    const auto& second = project->getCues()[1];
    EXPECT_EQ (second.timecodeIn, "01:00:30:17");
    EXPECT_NEAR (second.durationSeconds, 6.0737570457279, 1e-12);

    const auto& last = project->getCues().back();
    EXPECT_EQ (last.id.toString(), "stress-cue-100");
    EXPECT_EQ (last.cueNumber, "R6 C15");
    EXPECT_EQ (last.cueName, "The Confession 100");
    EXPECT_EQ (last.timecodeIn, "04:43:03:23");
    EXPECT_EQ (last.timecodeOut, "04:49:56:17");
}

TEST_F (StressProject, CalendarHasWeekendsAndHolidaysOff)
{
    const auto& days = project->getCalendar().getNonWorkingDays();
    // The exact count catches a missing or doubled day. The last entry, 2 January 2027, is a
    // Saturday.
    EXPECT_EQ (days.size(), 59u);
    EXPECT_EQ (days.back(), date ("2027-01-02"));
    EXPECT_TRUE (project->getCalendar().isNonWorkingDay (date ("2026-08-17")));   // holiday Monday
    EXPECT_FALSE (project->getCalendar().isNonWorkingDay (date ("2026-08-18")));
}

TEST_F (StressProject, CountsMatchTheFixedProduction)
{
    const auto& blocks = project->getScheduleAssignments();
    EXPECT_EQ (blocks.size(), 101u);
    EXPECT_EQ (blocks.front().cueId.toString(), "stress-cue-002");
    EXPECT_EQ (blocks.front().startDate, date ("2026-07-01"));

    // Counting by cue id separates cues from blocks: 79 cues with one block and 11 with two make
    // 90 cues and 79 + 22 = 101 blocks. Eleven of 90 is about 12 percent, inside the 10-15 percent
    // that the stress check asks for.
    std::map<std::string, int> blocksPerCue;
    for (const auto& block : blocks)
        ++blocksPerCue[block.cueId.toString()];
    EXPECT_EQ (blocksPerCue.size(), 90u);
    EXPECT_EQ (std::count_if (blocksPerCue.begin(), blocksPerCue.end(), [] (const auto& p) { return p.second == 2; }), 11);

    const auto lastFirstBlock = blocksOf (*project, "stress-cue-100");
    ASSERT_EQ (lastFirstBlock.size(), 1u);
    EXPECT_EQ (lastFirstBlock.front().startDate, date ("2026-12-16"));

    // The three difficulty counts add up to 34 + 33 + 33 = 100, so no cue falls outside them.
    int structures = 0, completed = 0, standard = 0, difficult = 0, complex = 0;
    for (const auto& cue : project->getCues())
    {
        structures += cue.hasMusicalStructure() ? 1 : 0;
        completed += cue.isCompleted() ? 1 : 0;
        standard += cue.difficulty == CueDifficulty::standard ? 1 : 0;
        difficult += cue.difficulty == CueDifficulty::difficult ? 1 : 0;
        complex += cue.difficulty == CueDifficulty::complex ? 1 : 0;
        EXPECT_FALSE (cue.hasCalculatorSession());
    }
    EXPECT_EQ (structures, 70);
    EXPECT_EQ (completed, 23);
    EXPECT_EQ (standard, 34);
    EXPECT_EQ (difficult, 33);
    EXPECT_EQ (complex, 33);
}

TEST_F (StressProject, BlocksStepAroundWeekendsAndHolidays)
{
    // A three-day run cannot start on the Friday before a weekend, nor on the holiday Monday.
    const auto blocks35 = blocksOf (*project, "stress-cue-035");
    ASSERT_EQ (blocks35.size(), 1u);
    EXPECT_EQ (blocks35[0].startDate, date ("2026-08-18"));
    EXPECT_EQ (blocks35[0].endDate, date ("2026-08-20"));

    // Cue 036 is split: Friday 21 August alone, then Monday 31 August and Tuesday 1 September.
    // Neither part covers a weekend day.
    const auto blocks36 = blocksOf (*project, "stress-cue-036");
    ASSERT_EQ (blocks36.size(), 2u);
    EXPECT_EQ (blocks36[0].startDate, date ("2026-08-21"));
    EXPECT_EQ (blocks36[0].endDate, date ("2026-08-21"));
    EXPECT_EQ (blocks36[1].startDate, date ("2026-08-31"));
    EXPECT_EQ (blocks36[1].endDate, date ("2026-09-01"));
}

TEST_F (StressProject, EveryCallGivesTheSameProject)
{
    // A second call in the same process must not depend on anything the first one left behind,
    // such as an advanced random sequence.
    const auto again = ProjectStressTestGenerator::create100CueProject();
    ASSERT_EQ (again.getCues().size(), project->getCues().size());
    for (size_t i = 0; i < again.getCues().size(); ++i)
    {
        // Durations are compared for exact equality, without a tolerance, so both calls must do
        // the same arithmetic in the same order.
        EXPECT_EQ (again.getCues()[i].durationSeconds, project->getCues()[i].durationSeconds);
        EXPECT_EQ (again.getCues()[i].timecodeOut, project->getCues()[i].timecodeOut);
    }
    ASSERT_EQ (again.getScheduleAssignments().size(), project->getScheduleAssignments().size());
    for (size_t i = 0; i < again.getScheduleAssignments().size(); ++i)
        EXPECT_EQ (again.getScheduleAssignments()[i].startDate, project->getScheduleAssignments()[i].startDate);
}

// ---------------------------------------------------------------------------------------------
// The smoke run, end to end, checked by readers that share no code with the writers.

#include "export/ExportTestSupport.h"

namespace
{
using exporttest::runCommand;
using exporttest::ScratchFolder;

// The smoke test below picks files by position: 0 is the PDF, 1 the text cue list, 2 the workbook
// and 3 the project file. Keep this order when a name is added or changed.
const char* const smokeFiles[] = { "RE2 Stress Project Report.pdf", "RE2 Stress Project Cue List.txt",
                                   "RE2 Stress Cue Sheet.xlsx", "RE2 Stress Test Project.qvproj" };

// Counts regular files directly inside the folder; subfolders and what they hold are left out.
int countFiles (const juce::File& folder)
{
    return folder.getNumberOfChildFiles (juce::File::findFiles);
}
} // namespace

TEST_F (StressProject, SmokeRunWritesFilesThatIndependentReadersAccept)
{
    ScratchFolder scratch;
    // The test does not create this folder, so a successful run shows that the export makes it
    // itself.
    const auto folder = scratch.folder.getChildFile ("RE2 Stress Test Exports");

    const auto result = ProjectStressTestGenerator::runExportSmokeTest (*project, folder);
    ASSERT_TRUE (result.succeeded()) << result.message;
    EXPECT_EQ (result.message, "");

    for (const auto* name : smokeFiles)
        EXPECT_TRUE (folder.getChildFile (name).existsAsFile()) << name;

    juce::String output;
    // The exit code alone is not relied on: the text is searched as well, so a mere warning also
    // fails the test.
    EXPECT_EQ (runCommand ({ "qpdf", "--check", folder.getChildFile (smokeFiles[0]).getFullPathName() }, output), 0) << output;
    EXPECT_FALSE (output.containsIgnoreCase ("warning")) << output;

    EXPECT_EQ (runCommand ({ "pdftotext", folder.getChildFile (smokeFiles[0]).getFullPathName(), "-" }, output), 0);
    EXPECT_TRUE (output.contains ("The Great Stress Test")) << output;

    const auto cueList = exporttest::fileBytes (folder.getChildFile (smokeFiles[1])).toString();
    EXPECT_TRUE (cueList.contains ("Main Title 1"));
    // With each CR LF pair removed, no line feed may be left. For example "a\r\nb\n" would shrink
    // to "ab\n", and the search would find the lone LF at index 2.
    EXPECT_EQ (cueList.replace ("\r\n", "").indexOfChar ('\n'), -1) << "every line ends in CR LF";

    // The script looks for a row on the first sheet with a cell equal to the cue name. It exits
    // with 3 when the workbook opens but has no such row, which differs from Python's exit code 1
    // for an uncaught exception, such as a file that cannot be loaded.
    EXPECT_EQ (runCommand ({ "/usr/bin/python3", "-c",
                             "import openpyxl, sys\n"
                             "wb = openpyxl.load_workbook(sys.argv[1])\n"
                             "rows = [r for r in wb.worksheets[0].iter_rows(values_only=True) if 'Main Title 1' in r]\n"
                             "print(wb.sheetnames, len(rows))\n"
                             "sys.exit(0 if rows else 3)\n",
                             folder.getChildFile (smokeFiles[2]).getFullPathName() }, output), 0) << output;

    // With -e, jq turns a false or null result into a non-zero exit code, so the expression itself
    // decides the test.
    EXPECT_EQ (runCommand ({ "jq", "-e", ".format == \"com.ostrell.quorvel.project\" and (.project.cues | length) == 100",
                             folder.getChildFile (smokeFiles[3]).getFullPathName() }, output), 0) << output;
}

TEST_F (StressProject, SmokeRunReplacesEarlierFiles)
{
    ScratchFolder scratch;
    // Each target exists beforehand with known text, so an export that skipped or refused existing
    // files would be noticed.
    for (const auto* name : smokeFiles)
        scratch.folder.getChildFile (name).replaceWithText ("stale");

    ASSERT_TRUE (ProjectStressTestGenerator::runExportSmokeTest (*project, scratch.folder).succeeded());
    for (const auto* name : smokeFiles)
        EXPECT_NE (scratch.folder.getChildFile (name).loadFileAsString(), "stale") << name;
}

TEST_F (StressProject, SmokeRunStopsAtTheFirstFailedExport)
{
    ScratchFolder scratch;
    const auto regularFile = scratch.folder.getChildFile ("not a folder");
    ASSERT_TRUE (regularFile.replaceWithText ("x"));

    // Tests run as root, so a folder inside a regular file is what cannot be written here.
    const auto result = ProjectStressTestGenerator::runExportSmokeTest (*project, regularFile.getChildFile ("Exports"));
    EXPECT_FALSE (result.succeeded());
    EXPECT_EQ (result.code, ProjectDocumentErrorCode::writeFailed);
    EXPECT_EQ (result.message, "Could not create the PDF file.");
    // The one file counted is the regular file made above. Together with the PDF message, this
    // shows that the run ended at its first export.
    EXPECT_EQ (countFiles (scratch.folder), 1);
}

TEST_F (StressProject, StressCheckRefusesAProjectOfTheWrongShape)
{
    // One way to damage the project: a label for failure output, the edit, and the exact message
    // expected for it.
    struct Case
    {
        const char* what;
        std::function<void (Project&)> change;
        const char* message;
    };

    // Where an edit breaks several rules, the expected message shows which check comes first. The
    // block that runs to 5 January 2027 also covers weekends, yet the range message is expected,
    // so range is checked before non-working days.
    const Case cases[] = {
        { "renamed", [] (Project& p) { p.getInfo().projectName = "Another Film"; },
          "Stress-test project name is incorrect." },
        { "99 cues", [] (Project& p) { p.getCues().pop_back(); },
          "Stress-test project does not contain 100 cues." },
        { "a cue unscheduled", [] (Project& p) {
              auto& blocks = p.getScheduleAssignments();
              // The id is copied, not referenced, because remove_if moves elements while it still
              // compares against it. All blocks of that cue go, which leaves 89 scheduled cues.
              const auto id = blocks.back().cueId;
              blocks.erase (std::remove_if (blocks.begin(), blocks.end(), [&] (const auto& b) { return b.cueId == id; }), blocks.end()); },
          "Stress-test project should contain exactly 90 scheduled cues and 10 unscheduled cues." },
        { "too few split cues", [] (Project& p) {
              // Keeps the first block of each cue, then adds one block again, so 90 cues stay
              // scheduled but just one has two blocks, about 1 percent. The set lives outside the
              // lambda and is captured by reference, so it survives copies of the predicate.
              std::set<std::string> seen;
              auto& blocks = p.getScheduleAssignments();
              blocks.erase (std::remove_if (blocks.begin(), blocks.end(), [&] (const auto& b) { return ! seen.insert (b.cueId.toString()).second; }), blocks.end());
              blocks.push_back (blocks.front()); },
          "Stress-test project should contain split schedule blocks on roughly 10-15 percent of scheduled cues." },
        { "structures removed", [] (Project& p) { for (int i = 0; i < 5; ++i) p.getCues()[(size_t) i].musicalStructure.reset(); },
          "Stress-test project musical-structure ratio is outside the expected 70 percent range." },
        { "nothing completed", [] (Project& p) { for (auto& c : p.getCues()) c.status = CueStatus::inProgress; },
          "Stress-test project does not contain enough completed cues." },
        { "no complex cue", [] (Project& p) { for (auto& c : p.getCues()) if (c.difficulty == CueDifficulty::complex) c.difficulty = CueDifficulty::standard; },
          "Stress-test project does not exercise all cue difficulty values." },
        { "reversed block", [] (Project& p) { std::swap (p.getScheduleAssignments()[0].startDate, p.getScheduleAssignments()[0].endDate); p.getScheduleAssignments()[0].endDate = LocalDate::fromIsoString ("2026-06-30"); },
          "Stress-test project contains an invalid schedule assignment." },
        { "block after deadline", [] (Project& p) { p.getScheduleAssignments()[0].endDate = LocalDate::fromIsoString ("2027-01-05"); },
          "Stress-test project contains an out-of-range schedule assignment for cue stress-cue-002: 2026-07-01 -> 2027-01-05." },
        { "block on a weekend", [] (Project& p) { p.getScheduleAssignments()[0].endDate = LocalDate::fromIsoString ("2026-07-04"); },
          "Stress-test project scheduled a cue on a non-working day." },
    };

    for (const auto& c : cases)
    {
        ScratchFolder scratch;
        // The edit goes to a copy, so the shared project stays intact for the next case and the
        // other tests.
        auto changed = *project;
        c.change (changed);
        const auto result = ProjectStressTestGenerator::runExportSmokeTest (changed, scratch.folder);
        EXPECT_EQ (result.code, ProjectDocumentErrorCode::invalidProjectData) << c.what;
        EXPECT_EQ (result.message, c.message) << c.what;
        EXPECT_TRUE (result.details.empty()) << c.what;
        // The shape check has to come before the first export, or a refused project would leave
        // files behind.
        EXPECT_EQ (countFiles (scratch.folder), 0) << c.what << ": a refused project writes no file";
    }
}
