/*
 * Drives a TimelineDocument through its edits, file operations and undo history, and compares the
 * whole project before and after with sameProject. A test typically opens a project with
 * newProject, copies getProject() as a snapshot, runs one edit, then expects undo to give back the
 * first snapshot and redo the second. The dirty flag, the number of undo steps and the last undo
 * or redo result are checked beside the project data. Tests that write files do so in a
 * ScratchFolder, which is declared before the document that uses it. The tests run from a table of
 * single edits, through files and special cases, to a long random sequence.
 */
#include "project/TimelineDocument.h"

#include "project/ScheduleEngine.h"
#include "project/ProjectEquality.h"
#include "project/ProjectTestData.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <random>

#include <sys/stat.h>
#include <unistd.h>

namespace quorvel
{
namespace
{
using namespace quorvel::testing;
using Blocks = std::vector<ScheduleAssignment>;
using Details = std::vector<std::string>;

using ScratchFolder = quorvel::testing::ScratchFolder;

// Turns a literal into a typed id. An empty literal is used on purpose in some cases, where the
// document answers that a cue ID is required.
CueId id (const char* text)
{
    return CueId::fromString (text);
}

ScheduleAssignment block (const char* cue, LocalDate start, LocalDate end)
{
    return { id (cue), start, end };
}

// Builds a cue that addCue accepts as long as the id is new: an id, a name and 30 seconds, with
// the other fields left at their defaults. A case then spoils one field, such as a length of -0.5,
// so that a refusal can come from that field alone.
Cue cueCalled (const char* cueId, const char* name)
{
    Cue cue;
    cue.id = id (cueId);
    cue.cueName = name;
    cue.durationSeconds = 30.0;
    return cue;
}

// Looks the cue up by id and returns a reference into the document's own project, so an edit may
// change or invalidate it. Callers that want to alter the cue copy it first with auto. An id that
// is not found gives a blank cue instead of a failure.
const Cue& cueOf (const TimelineDocument& document, const char* cueId)
{
    for (const auto& cue : document.getProject().cues)
        if (cue.id == id (cueId))
            return cue;

    // Static, because the function returns a reference and a local object would be gone by the
    // time the caller reads it.
    static const Cue none;
    return none;
}

// Counts the transactions that can still be undone, not those waiting to be redone. An undo
// therefore lowers the number by one and a redo raises it again.
int stepsOf (TimelineDocument& document)
{
    return document.getUndoManager().getUndoDescriptions().size();
}

// The fixture project: July to September 2026, 4 and 5 July and 7 September off, three cues,
// cue-1 with blocks on 6-10 and 13 July.
Project fixture()
{
    return makeValidProject (3);
}
} // namespace

//==============================================================================
TEST (TimelineDocument, EveryOperationSucceedsRefusesOrDoesNothingAndUndoesExactly)
{
    using Operation = std::function<ProjectDocumentResult (TimelineDocument&)>;

    // One row of the table: an edit and what it must leave behind. Success, refusal and no-op are
    // told apart by two fields. An empty message with a step name is a change, an empty message
    // with a null step is a no-op, and a message with a null step is a refusal.
    struct Case
    {
        const char* name;
        Operation operation;
        const char* message;  // empty: success
        Details details;
        const char* step;     // transaction name, or null when the edit is a no-op or refused
        // Runs on the plain project before the document takes it over, so what it prepares is part
        // of the starting state and never counts as an edit.
        std::function<void (Project&)> setup = nullptr;
    };

    // The returned operation reads the information from the document when it runs, not when the
    // table is built, as the table exists before any document does. Taking the current values and
    // changing a few keeps the remaining fields valid. The change is captured by value because the
    // operation outlives this call.
    auto withInfo = [] (std::function<void (ProjectInfo&)> change) -> Operation
    {
        return [change] (TimelineDocument& d)
        {
            auto info = d.getProject().info;
            change (info);
            return d.updateProjectInfo (info);
        };
    };

    // Works like withInfo, on a copy of the whole calendar. Days off and both range dates travel
    // together, so a row that changes one of them hands the others back as they were.
    auto withCalendar = [] (std::function<void (ScheduleCalendar&)> change) -> Operation
    {
        return [change] (TimelineDocument& d)
        {
            auto calendar = d.getProject().calendar;
            change (calendar);
            return d.updateScheduleCalendar (calendar);
        };
    };

    // Fetches the cue by the id given here and applies the change afterwards. A change may thus
    // replace the id itself: the row for an unknown cue starts from the real cue-2 and sends it
    // back under the id "ghost".
    auto withCue = [] (const char* cueId, std::function<void (Cue&)> change) -> Operation
    {
        return [cueId, change] (TimelineDocument& d)
        {
            auto cue = cueOf (d, cueId);
            change (cue);
            return d.updateCue (cue);
        };
    };

    auto adding = [] (Cue cue) -> Operation { return [cue] (TimelineDocument& d) { return d.addCue (cue); }; };

    // Replaces the blocks of one cue without naming the previous ones, so the document takes its
    // present blocks as the state to return to. With no name given, the step is called "Update Cue
    // Schedule".
    auto cueBlocks = [] (const char* cueId, Blocks next, juce::String name = {}) -> Operation
    {
        return [cueId, next, name] (TimelineDocument& d) { return d.replaceCueScheduleAssignments (id (cueId), next, name); };
    };

    // Hands over both the present list and a changed copy of it. The previous list is what undo
    // goes back to, so it is read before the change is applied. With no name given, the step is
    // called "Update Project Schedule".
    auto projectBlocks = [] (std::function<void (Blocks&)> change, juce::String name = {}) -> Operation
    {
        return [change, name] (TimelineDocument& d)
        {
            auto previous = d.getProject().scheduleAssignments;
            auto next = previous;
            change (next);
            return d.replaceProjectScheduleAssignments (previous, next, name);
        };
    };

    // Not a number compares false with everything: both nan < 0.0 and nan <= 0.0 are false. A
    // check that only looks for values that are too small would let it pass, which is why the
    // frame rate and the cue length each have a row for it.
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto july = [] (int day) { return date (2026, 7, day); };

    // Where several rules are broken, the first one decides: a blank name together with four other
    // faults is reported as the name alone. Tiny differences count as no change: 5e-7 on the frame
    // rate or 1e-7 on a tempo adds no step, while 1e-3 on the tempo adds one. A range over days
    // off names each such day in the details, so 3 to 6 July lists the 4th and the 5th, and the
    // message repeats the first of them.
    const Case cases[] = {
        // Project information
        { "rename", withInfo ([] (ProjectInfo& i) { i.projectName = "Day Train"; }), "", {}, "Update Project Info" },
        { "blank name beats every other fault", withInfo ([] (ProjectInfo& i)
          { i.projectName = " \t\r\n"; i.reels = 0; i.fps.label.clear(); i.startDate = {}; i.deadline = {}; }),
          "Project name is required.", {}, nullptr },
        { "no reels", withInfo ([] (ProjectInfo& i) { i.reels = 0; }), "Number of reels must be at least 1.", {}, nullptr },
        { "no frame-rate label", withInfo ([] (ProjectInfo& i) { i.fps.label.clear(); }), "FPS selection is invalid.", {}, nullptr },
        { "frame rate not a number", withInfo ([nan] (ProjectInfo& i) { i.fps.framesPerSecond = nan; }), "FPS selection is invalid.", {}, nullptr },
        { "zero frame rate", withInfo ([] (ProjectInfo& i) { i.fps.framesPerSecond = 0.0; }), "FPS selection is invalid.", {}, nullptr },
        { "bad start", withInfo ([] (ProjectInfo& i) { i.startDate = { 2026, 2, 30 }; }), "Start date must use DD-MM-YYYY format.", {}, nullptr },
        { "bad deadline", withInfo ([] (ProjectInfo& i) { i.deadline = {}; }), "Deadline must use DD-MM-YYYY format.", {}, nullptr },
        { "deadline first", withInfo ([] (ProjectInfo& i) { i.deadline = date (2026, 6, 30); }), "Deadline must be on or after the start date.", {}, nullptr },
        { "same info", withInfo ([] (ProjectInfo&) {}), "", {}, nullptr },
        { "frame rate within a millionth", withInfo ([] (ProjectInfo& i) { i.fps.framesPerSecond += 5e-7; }), "", {}, nullptr },
        { "same info, calendar start differs", withInfo ([] (ProjectInfo&) {}), "", {}, "Update Project Info",
          [] (Project& p) { p.calendar.setStartDate (date (2026, 7, 2)); } },

        // Working days
        { "day off", withCalendar ([] (ScheduleCalendar& c) { c.addNonWorkingDay (date (2026, 8, 3)); }), "", {}, "Update Working Days" },
        { "calendar range reversed", withCalendar ([] (ScheduleCalendar& c) { c.setDeadline (date (2026, 6, 1)); }),
          "Project schedule calendar has an invalid date range.", {}, nullptr },
        { "calendar start missing", withCalendar ([] (ScheduleCalendar& c) { c.setStartDate ({}); }),
          "Project schedule calendar has an invalid date range.", {}, nullptr },
        { "same calendar", withCalendar ([] (ScheduleCalendar&) {}), "", {}, nullptr },

        // Cues
        { "add", adding (cueCalled ("cue-9", "Finale")), "", {}, "Add Cue" },
        { "add with zero length", adding ([] { auto c = cueCalled ("cue-9", "Sting"); c.durationSeconds = 0.0; return c; }()), "", {}, "Add Cue" },
        { "add without id", adding (cueCalled ("", "Finale")), "Cue ID is required.", {}, nullptr },
        { "add without name", adding (cueCalled ("cue-9", "  \t")), "Cue name is required.", {}, nullptr },
        { "add negative length", adding ([] { auto c = cueCalled ("cue-9", "Finale"); c.durationSeconds = -0.5; return c; }()),
          "Cue duration must be a valid non-negative value.", {}, nullptr },
        { "add length not a number", adding ([nan] { auto c = cueCalled ("cue-9", "Finale"); c.durationSeconds = nan; return c; }()),
          "Cue duration must be a valid non-negative value.", {}, nullptr },
        { "add duplicate", adding (cueCalled ("cue-2", "Twin")), "Cue ID duplicates an existing project cue.", { "cue-2" }, nullptr },
        { "delete", [] (TimelineDocument& d) { return d.removeCue (id ("cue-1")); }, "", {}, "Delete Cue" },
        { "delete without id", [] (TimelineDocument& d) { return d.removeCue (CueId()); },
          "Cue ID is required before a cue can be removed.", {}, nullptr },
        { "delete unknown", [] (TimelineDocument& d) { return d.removeCue (id ("ghost")); },
          "Cue could not be removed because the cue ID was not found.", { "ghost" }, nullptr },
        { "edit", withCue ("cue-2", [] (Cue& c) { c.notes = "Brass."; }), "", {}, "Edit Cue" },
        { "edit keeps its own id", withCue ("cue-2", [] (Cue& c) { c.cueName = "Renamed"; }), "", {}, "Edit Cue" },
        { "edit unknown", withCue ("cue-2", [] (Cue& c) { c.id = id ("ghost"); }),
          "Cue could not be updated because the cue ID was not found.", { "ghost" }, nullptr },
        { "edit blank name", withCue ("cue-2", [] (Cue& c) { c.cueName = ""; }), "Cue name is required.", {}, nullptr },
        { "edit length within a millionth", withCue ("cue-2", [] (Cue& c) { c.durationSeconds += 1e-7; }), "", {}, nullptr },
        { "edit tempo within a millionth", withCue ("cue-1", [] (Cue& c) { c.musicalStructure->segments[1].bpm += 1e-7; }), "", {}, nullptr },
        { "edit tempo by a thousandth", withCue ("cue-1", [] (Cue& c) { c.musicalStructure->segments[1].bpm += 1e-3; }), "", {}, "Edit Cue" },
        { "edit drops the session", withCue ("cue-1", [] (Cue& c) { c.calculatorSession.reset(); }), "", {}, "Edit Cue" },

        // One cue's blocks
        { "assign", [july] (TimelineDocument& d) { return d.assignCueToRange (id ("cue-2"), july (6), july (8)); }, "", {}, "Assign Cue Schedule" },
        { "assign over two blocks", [july] (TimelineDocument& d) { return d.assignCueToRange (id ("cue-1"), july (20), july (21)); }, "", {}, "Assign Cue Schedule" },
        { "assign the same one block", [july] (TimelineDocument& d) { return d.assignCueToRange (id ("cue-2"), july (6), july (8)); }, "", {}, nullptr,
          [july] (Project& p) { p.addScheduleAssignment (block ("cue-2", july (6), july (8))); } },
        { "assign one date", [july] (TimelineDocument& d) { return d.assignCueToDate (id ("cue-3"), july (31)); }, "", {}, "Assign Cue Schedule" },
        { "assign over days off", [july] (TimelineDocument& d) { return d.assignCueToRange (id ("cue-2"), july (3), july (6)); },
          "Schedule assignment includes non-working day 2026-07-04.",
          { "Schedule assignment includes non-working day 2026-07-04.", "Schedule assignment includes non-working day 2026-07-05." }, nullptr },
        { "assign outside the range", [july] (TimelineDocument& d) { return d.assignCueToRange (id ("cue-2"), date (2026, 6, 30), july (1)); },
          "Schedule assignment is outside the project date range.", { "Schedule assignment is outside the project date range." }, nullptr },
        { "assign unknown cue", [july] (TimelineDocument& d) { return d.assignCueToRange (id ("ghost"), july (6), july (7)); },
          "Schedule assignment references a missing cue.", { "Schedule assignment references a missing cue." }, nullptr },
        { "remove blocks", [] (TimelineDocument& d) { return d.removeCueSchedule (id ("cue-1")); }, "", {}, "Remove Cue Schedule" },
        { "remove no blocks", [] (TimelineDocument& d) { return d.removeCueSchedule (id ("cue-2")); }, "", {}, nullptr },
        { "replace blocks", cueBlocks ("cue-2", { block ("cue-2", july (1), july (3)), block ("cue-2", july (6), july (7)) }, "Split Block"), "", {}, "Split Block" },
        { "replace with meeting blocks", cueBlocks ("cue-2", { block ("cue-2", july (1), july (3)), block ("cue-2", july (6), july (7)) }), "", {}, "Update Cue Schedule" },
        { "replace with the same blocks", cueBlocks ("cue-1", { block ("cue-1", july (6), july (10)), block ("cue-1", july (13), july (13)) }), "", {}, nullptr },
        { "replace with overlap", cueBlocks ("cue-2", { block ("cue-2", july (7), july (9)), block ("cue-2", july (9), july (10)) }),
          "Schedule blocks for the same cue cannot overlap.", {}, nullptr },
        { "replace with another cue's block", cueBlocks ("cue-2", { block ("cue-2", july (6), july (6)), block ("cue-3", july (7), july (8)), block ("cue-2", july (4), july (4)) }),
          "Schedule blocks must belong to the selected cue.", {}, nullptr },
        { "replace with a block on a day off", cueBlocks ("cue-2", { block ("cue-2", july (6), july (7)), block ("cue-2", july (4), july (4)) }),
          "Schedule assignment includes non-working day 2026-07-04.", { "Schedule assignment includes non-working day 2026-07-04." }, nullptr },
        { "replace without id", cueBlocks ("", {}), "Cue ID is required before a schedule can be updated.", {}, nullptr },

        // The whole block list
        { "project blocks sharing dates", projectBlocks ([july] (Blocks& b) { b.push_back (block ("cue-2", july (6), july (10))); }), "", {}, "Update Project Schedule" },
        { "project blocks named", projectBlocks ([july] (Blocks& b) { b[0].endDate = july (9); }, "Move Block"), "", {}, "Move Block" },
        { "project blocks overlap", projectBlocks ([july] (Blocks& b) { b.push_back (block ("cue-1", july (10), july (11))); }),
          "Schedule blocks for the same cue cannot overlap.", {}, nullptr },
        { "project block of unknown cue", projectBlocks ([july] (Blocks& b) { b.push_back (block ("ghost", july (20), july (21))); }),
          "Schedule assignment references a missing cue.", { "Schedule assignment references a missing cue." }, nullptr },
        { "same project blocks", projectBlocks ([] (Blocks&) {}), "", {}, nullptr },
    };

    // Shared by the rows, which save over the same file name in turn. Nothing reads the file back
    // here; saving serves to bring the document into a clean state with a known path.
    const ScratchFolder scratch;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto start = fixture();

        if (c.setup)
            c.setup (start);

        // A new document for each row, so that no history, flag or file path is left over from the
        // row before.
        TimelineDocument document;
        document.newProject (start);
        // From here on the document is saved and clean, so a dirty flag seen later can only come
        // from the operation. These two checks stop the test at once, because the later ones would
        // mean nothing without this state.
        ASSERT_TRUE (document.saveProjectAs (scratch.file ("case.qvproj")).succeeded());
        ASSERT_FALSE (document.isDirty());

        // Declared with plain auto, which copies the project. A reference would follow the edit,
        // and the comparisons below would then compare the project with itself.
        const auto before = document.getProject();
        const auto result = c.operation (document);

        EXPECT_EQ (result.message, c.message);
        EXPECT_EQ (result.details, c.details);
        // The first character of an empty C string is its terminator, 0, so this expects no error
        // for rows with an empty message. The refusals in the table share one code and differ in
        // their message and details.
        EXPECT_EQ (result.code, *c.message == 0 ? ProjectDocumentErrorCode::none : ProjectDocumentErrorCode::invalidProjectData);

        // Covers refusals and no-ops alike: neither may touch the project, set the dirty flag or
        // leave something to undo. The message checked above has already told the two apart.
        if (c.step == nullptr)
        {
            EXPECT_TRUE (sameProject (document.getProject(), before));
            EXPECT_FALSE (document.isDirty());
            EXPECT_FALSE (document.getUndoManager().canUndo());
            continue;
        }

        const auto after = document.getProject();
        EXPECT_FALSE (sameProject (after, before));
        EXPECT_TRUE (document.isDirty());
        // One edit is one step, even when it changes several parts of the project. Deleting cue-1
        // also takes its two blocks away, and a single undo has to bring back the cue and both
        // blocks.
        EXPECT_EQ (stepsOf (document), 1);
        EXPECT_EQ (document.getUndoManager().getUndoDescription(), c.step);

        // The edit has already set the flag. It is cleared here, and again before the redo, so
        // that the checks that follow show undo and redo setting it themselves.
        document.clearDirty();
        EXPECT_TRUE (document.undo());
        EXPECT_TRUE (sameProject (document.getProject(), before));
        EXPECT_TRUE (document.isDirty());

        document.clearDirty();
        EXPECT_TRUE (document.redo());
        EXPECT_TRUE (sameProject (document.getProject(), after));
        EXPECT_TRUE (document.isDirty());
        EXPECT_TRUE (document.getLastUndoRedoResult().succeeded());
    }
}

//==============================================================================
TEST (TimelineDocument, StartsEmptyAndCannotSaveWithoutAFile)
{
    TimelineDocument document;
    EXPECT_FALSE (document.hasOpenProject());
    EXPECT_FALSE (document.hasFilePath());
    EXPECT_TRUE (document.isUntitled());
    EXPECT_FALSE (document.isDirty());
    EXPECT_TRUE (document.isNeverSaved());

    // Without a path, saving is refused with a code of its own, which lets a caller tell this case
    // from a failed write.
    const auto saved = document.saveProject();
    EXPECT_EQ (saved.code, ProjectDocumentErrorCode::missingFilePath);
    EXPECT_EQ (saved.message, "Project has not been saved to a file yet.");
    EXPECT_TRUE (saved.details.empty());
    // With an empty history both calls return false, and neither may mark the document as changed.
    EXPECT_FALSE (document.undo());
    EXPECT_FALSE (document.redo());
    EXPECT_FALSE (document.isDirty());
}

// Follows one document through new, save, save under another name, failed and successful opens,
// and close. The steps build on each other: the dirty state left by one redo is what the refused
// Save As must preserve, and the note saved in the first file is what a second document later
// reads.
TEST (TimelineDocument, FileOperationsSetTheFlagsAndKeepEverythingOnFailure)
{
    const ScratchFolder scratch;
    TimelineDocument document;
    document.newProject (fixture());
    EXPECT_TRUE (document.hasOpenProject());
    EXPECT_FALSE (document.isDirty());

    // The lambda makes a copy of the cue, changes its note and passes the copy to updateCue.
    // Writing to the document's own cue would bypass the history.
    ASSERT_TRUE (document.updateCue ([&] { auto c = cueOf (document, "cue-2"); c.notes = "Harp."; return c; }()).succeeded());
    const auto first = scratch.file ("first.qvproj");
    ASSERT_TRUE (document.saveProjectAs (first).succeeded());
    EXPECT_EQ (document.getFile(), first);
    EXPECT_FALSE (document.isDirty());
    EXPECT_TRUE (document.isLoadedFromFile());
    EXPECT_FALSE (document.isNeverSaved());
    EXPECT_TRUE (document.getUndoManager().canUndo());  // saving keeps the history

    // After a save, undo and redo both leave unsaved changes: the saved position is not remembered.
    EXPECT_TRUE (document.undo());
    EXPECT_TRUE (document.isDirty());
    EXPECT_TRUE (document.redo());
    EXPECT_TRUE (document.isDirty());

    // A failed Save As keeps the old file and flags.
    const auto refused = document.saveProjectAs (scratch.file ("cues.txt"));
    // The name ends in .txt, and the refusal is for the extension. The path stays at the first
    // file and the flag stays dirty from the redo above, so a later plain save would still go to
    // the first file.
    EXPECT_EQ (refused.code, ProjectDocumentErrorCode::invalidExtension);
    EXPECT_EQ (document.getFile(), first);
    EXPECT_TRUE (document.isDirty());

    const auto second = scratch.file ("second.qvproj");
    ASSERT_TRUE (document.saveProjectAs (second).succeeded());
    // Edits after the second Save As, then saves without a path. The new note has to appear in the
    // second file alone, which shows that saveProject follows the latest path and leaves the
    // earlier file untouched.
    ASSERT_TRUE (document.updateCue ([&] { auto c = cueOf (document, "cue-2"); c.notes = "Celli."; return c; }()).succeeded());
    ASSERT_TRUE (document.saveProject().succeeded());
    EXPECT_TRUE (second.loadFileAsString().contains ("Celli."));
    EXPECT_FALSE (first.loadFileAsString().contains ("Celli."));

    // A failed open changes nothing, undo history included.
    const auto held = document.getProject();
    const auto missing = document.openProject (scratch.file ("missing.qvproj"));
    EXPECT_EQ (missing.code, ProjectDocumentErrorCode::fileNotFound);
    EXPECT_EQ (missing.message, "Project file was not found.");
    EXPECT_TRUE (sameProject (document.getProject(), held));
    EXPECT_EQ (document.getFile(), second);
    EXPECT_TRUE (document.getUndoManager().canUndo());

    // A good open replaces project, file and history.
    TimelineDocument other;
    ASSERT_TRUE (other.openProject (first).succeeded());
    EXPECT_EQ (other.getFile(), first);
    EXPECT_TRUE (other.isLoadedFromFile());
    EXPECT_FALSE (other.isDirty());
    // The first file was written while the note read "Harp.", and the later "Celli." went to the
    // second file, so the older note proves which file was read.
    EXPECT_EQ (cueOf (other, "cue-2").notes, "Harp.");

    // New forgets file, history and unsaved state.
    document.newProject (fixture());
    EXPECT_FALSE (document.hasFilePath());
    EXPECT_FALSE (document.isDirty());
    EXPECT_TRUE (document.isNeverSaved());
    EXPECT_FALSE (document.undo());
    EXPECT_FALSE (document.redo());

    // Closing leaves an empty project behind instead of the last one, so getProject can still be
    // called afterwards and finds no cues.
    document.closeProject();
    EXPECT_FALSE (document.hasOpenProject());
    EXPECT_TRUE (document.getProject().cues.empty());
}

// Offers the document six things that carry the right extension and are not acceptable projects.
// After each failed open, the project, path, dirty flag, step count and unsaved note must be as
// before. The document is given an unsaved edit first, since a reset to the saved file would
// otherwise go unnoticed.
TEST (TimelineDocument, OpeningWhatIsNoProjectLeavesTheOpenProjectAsItWas)
{
    const ScratchFolder scratch;
    TimelineDocument document;
    document.newProject (fixture());
    const auto saved = scratch.file ("open.qvproj");
    ASSERT_TRUE (document.saveProjectAs (saved).succeeded());
    ASSERT_TRUE (document.updateCue ([&] { auto c = cueOf (document, "cue-2"); c.notes = "Unsaved."; return c; }()).succeeded());

    const auto held = document.getProject();
    const auto steps = stepsOf (document);
    const auto path = [] (const juce::File& f) { return f.getFullPathName().toStdString(); };

    const auto pipe = scratch.file ("pipe.qvproj");
    // Opening a named pipe for reading normally waits until some process opens it for writing, and
    // none does here. A reader that treats it as a plain file would hang the test instead of
    // failing it.
    ASSERT_EQ (::mkfifo (path (pipe).c_str(), 0644), 0);
    const auto zero = scratch.file ("zero.qvproj");
    // Reading /dev/zero never reaches an end, so an attempt to load the whole file would go on
    // without limit. The link gives it an ordinary project name.
    ASSERT_EQ (::symlink ("/dev/zero", path (zero).c_str()), 0);
    const auto twice = scratch.file ("twice.qvproj");
    const auto text = saved.loadFileAsString();
    // Two complete documents one after the other. The first half alone is a valid project, so the
    // open fails only if the reader also looks at what follows the first closing brace.
    ASSERT_TRUE (twice.replaceWithText (text + text));

    // The project with more under a key the format does not know, whose tree would cost far more
    // than its text: many key names, an object of many keys, and arrays nested deep, one inside
    // the other, over and over.
    juce::String names ("["), wide ("{"), nested ("[");

    for (int i = 0; i < 2000; ++i)
    {
        // Gives 2000 small objects with 2000 different key names, k0 to k1999. The separator is
        // left out before the first entry, as JSON allows no leading comma.
        names << (i == 0 ? "" : ", ") << "{\"k" << i << "\": 0}";
        // Each entry is 60 arrays, one inside the other, so 2000 entries make 120,000 arrays out
        // of 244,000 characters. The depth stays at about 60 however many entries there are, so
        // the number of arrays grows while the nesting does not.
        nested << (i == 0 ? "" : ", ") << juce::String::repeatedString ("[", 60) << juce::String::repeatedString ("]", 60);
    }

    for (int i = 0; i < 300; ++i)
        wide << (i == 0 ? "" : ", ") << "\"k" << i << "\": 0";

    const auto manyNames = scratch.file ("names.qvproj");
    const auto manyKeys = scratch.file ("wide.qvproj");
    const auto deep = scratch.file ("deep.qvproj");
    // Cuts the project text at its last closing brace, adds one more key and closes it again:
    // {"a": 1} becomes {"a": 1, "extra": [...]}. The result is still well-formed JSON with a
    // complete project in it, so a refusal must come from the added value and not from a syntax
    // error.
    const auto withExtra = [&text] (const juce::String& extra)
    {
        return text.upToLastOccurrenceOf ("}", false, false) + ", \"extra\": " + extra + "}";
    };
    ASSERT_TRUE (manyNames.replaceWithText (withExtra (names + "]")) && manyKeys.replaceWithText (withExtra (wide + "}"))
                 && deep.replaceWithText (withExtra (nested + "]")));

    // The same document is used for the six files without being reset, so a trace left by one
    // failed open would also show up in the rounds after it.
    for (const auto& file : { pipe, zero, twice, manyNames, manyKeys, deep })
    {
        SCOPED_TRACE (path (file));
        EXPECT_FALSE (document.openProject (file).succeeded());
        EXPECT_TRUE (sameProject (document.getProject(), held));
        EXPECT_EQ (document.getFile(), saved);
        EXPECT_TRUE (document.isDirty());
        EXPECT_EQ (stepsOf (document), steps);
        EXPECT_EQ (cueOf (document, "cue-2").notes, "Unsaved.");
    }
}

// An edit that changes nothing still counts as work on a project: it sets the open flag, but
// neither the dirty flag nor the history.
TEST (TimelineDocument, NoOpEditsOpenTheProjectButAddNoStep)
{
    const auto project = fixture();
    TimelineDocument unopened;
    // Assigns through the reference that getProject returns, which goes round newProject. The
    // document then holds a full project while still reporting that none is open.
    unopened.getProject() = project;
    EXPECT_FALSE (unopened.hasOpenProject());
    EXPECT_TRUE (unopened.updateProjectInfo (project.info).succeeded());
    EXPECT_TRUE (unopened.hasOpenProject());
    EXPECT_FALSE (unopened.isDirty());
    EXPECT_FALSE (unopened.getUndoManager().canUndo());
}

//==============================================================================
TEST (TimelineDocument, UndoingARemovalPutsTheCueAndItsBlocksBackInPlace)
{
    // The block of cue-2 is placed between the two blocks of cue-3. Undo therefore has to return
    // the removed blocks to their old positions; appending them at the end would give the same set
    // in a different order.
    TimelineDocument document;
    auto project = makeValidProject (5);
    project.addScheduleAssignment (block ("cue-3", date (2026, 7, 20), date (2026, 7, 22)));
    project.addScheduleAssignment (block ("cue-2", date (2026, 7, 20), date (2026, 7, 22)));
    project.addScheduleAssignment (block ("cue-3", date (2026, 8, 3), date (2026, 8, 4)));
    document.newProject (project);

    ASSERT_TRUE (document.removeCue (id ("cue-3")).succeeded());
    EXPECT_EQ (document.getProject().cues.size(), 4u);
    // The fixture has two blocks and three were added, which makes five; the two blocks of cue-3
    // leave with it.
    EXPECT_EQ (document.getProject().scheduleAssignments.size(), 3u);

    ASSERT_TRUE (document.undo());
    // Cue-3 was the third of five cues and must return to index 2. After the redo below, cue-4 has
    // moved up into that place.
    EXPECT_EQ (document.getProject().cues[2].id, id ("cue-3"));
    EXPECT_TRUE (sameProject (document.getProject(), project));

    ASSERT_TRUE (document.redo());
    EXPECT_EQ (document.getProject().cues[2].id, id ("cue-4"));
    EXPECT_FALSE (ScheduleEngine::hasScheduleAssignment (document.getProject(), id ("cue-3")));
}

// The start date and the deadline are held twice, in the project information and in the calendar,
// and an update of either must carry them to the other. What only one side holds, such as the name
// or the days off, has to stay as it was.
TEST (TimelineDocument, ProjectInfoAndCalendarShareTheirDatesBothWays)
{
    TimelineDocument document;
    document.newProject (fixture());
    const auto before = document.getProject();

    auto info = before.info;
    info.startDate = date (2026, 6, 1);
    info.projectName = "Renamed";
    ASSERT_TRUE (document.updateProjectInfo (info).succeeded());
    EXPECT_EQ (document.getProject().calendar.getStartDate(), date (2026, 6, 1));
    EXPECT_EQ (document.getProject().calendar.getNonWorkingDays(), before.calendar.getNonWorkingDays());

    // Copied again after the first edit and not taken from the earlier snapshot. That older
    // calendar still starts on 1 July, and updating with it would carry the old start date back
    // into the project information.
    auto calendar = document.getProject().calendar;
    calendar.setDeadline (date (2026, 12, 24));
    calendar.addNonWorkingDay (date (2026, 8, 3));
    ASSERT_TRUE (document.updateScheduleCalendar (calendar).succeeded());
    EXPECT_EQ (document.getProject().info.deadline, date (2026, 12, 24));
    EXPECT_EQ (document.getProject().info.projectName, "Renamed");

    // The two updates are separate steps. The first undo brings the old deadline back, and the
    // second also reverts the name and the start date.
    ASSERT_TRUE (document.undo());
    EXPECT_EQ (document.getProject().info.deadline, before.info.deadline);
    ASSERT_TRUE (document.undo());
    EXPECT_TRUE (sameProject (document.getProject(), before));
}

//==============================================================================
// A file may carry blocks that today's rules refuse (on days off, outside the range, overlapping).
// Edits never drop them on the way, and undo brings them back.
TEST (TimelineDocument, BlocksAFileCarriedSurviveEditsAndComeBackOnUndo)
{
    const ScratchFolder scratch;
    auto project = fixture();
    project.addScheduleAssignment (block ("cue-2", date (2026, 7, 3), date (2026, 7, 5)));   // days off
    project.addScheduleAssignment (block ("cue-3", date (2026, 9, 29), date (2026, 10, 2))); // past the deadline
    project.addScheduleAssignment (block ("cue-3", date (2026, 9, 30), date (2026, 9, 30))); // overlaps
    const auto file = scratch.file ("carried.qvproj");
    // Written by the file service directly, as the document would refuse these blocks in an edit.
    // Saving and loading accept them, which is how such blocks can get into an open project.
    const auto saved = ProjectFileService().saveProject (project, file);
    ASSERT_TRUE (saved.succeeded()) << saved.message << " " << joined (saved.details);

    TimelineDocument document;
    ASSERT_TRUE (document.openProject (file).succeeded());
    const auto loaded = document.getProject();
    // The two fixture blocks and the three added ones: loading has dropped none of them.
    ASSERT_EQ (loaded.scheduleAssignments.size(), 5u);

    // Stored as functions so that each edit reads the cue, calendar or information from the
    // document at the moment it runs. Some entries replace or remove carried blocks, and others
    // change something unrelated while the blocks stay in the project.
    const std::function<ProjectDocumentResult()> edits[] = {
        [&] { return document.removeCueSchedule (id ("cue-2")); },
        [&] { return document.assignCueToRange (id ("cue-2"), date (2026, 7, 20), date (2026, 7, 21)); },
        [&] { return document.replaceCueScheduleAssignments (id ("cue-3"), { block ("cue-3", date (2026, 8, 3), date (2026, 8, 4)) }, {}); },
        [&] { return document.removeCue (id ("cue-3")); },
        [&] { return document.removeCue (id ("cue-2")); },
        [&] { return document.updateCue ([&] { auto c = cueOf (document, "cue-3"); c.cueName = "Named"; return c; }()); },
        [&] { return document.addCue (cueCalled ("cue-9", "Finale")); },
        [&] { return document.updateScheduleCalendar ([&] { auto c = document.getProject().calendar; c.addNonWorkingDay (date (2026, 7, 21)); return c; }()); },
        [&] { return document.updateProjectInfo ([&] { auto i = document.getProject().info; i.deadline = date (2026, 9, 20); return i; }()); },
    };

    // Each round applies one edit, undoes it, redoes it and undoes it once more. The last undo
    // returns the project to its loaded state, so the edits do not build on each other and their
    // order does not matter.
    for (std::size_t i = 0; i < std::size (edits); ++i)
    {
        SCOPED_TRACE (i);
        const auto before = document.getProject();
        ASSERT_TRUE (edits[i]().succeeded());
        const auto after = document.getProject();

        ASSERT_TRUE (document.undo()) << document.getLastUndoRedoResult().message;
        EXPECT_TRUE (sameProject (document.getProject(), before));
        ASSERT_TRUE (document.redo()) << document.getLastUndoRedoResult().message;
        EXPECT_TRUE (sameProject (document.getProject(), after));
        ASSERT_TRUE (document.undo());
    }

    EXPECT_TRUE (sameProject (document.getProject(), loaded));

    // Edits of other values leave the carried blocks where they are.
    ASSERT_TRUE (document.addCue (cueCalled ("cue-9", "Finale")).succeeded());
    // The new cue gets a permitted date although other blocks in the project break the rules:
    // assigning one cue does not judge the blocks of the others. The five carried and fixture
    // blocks plus this one make six.
    ASSERT_TRUE (document.assignCueToDate (id ("cue-9"), date (2026, 7, 20)).succeeded());
    EXPECT_EQ (document.getProject().scheduleAssignments.size(), 6u);
}

// The history stores edits to a project that can also be changed from outside it. When a step no
// longer fits, undo and redo must return false, explain why in the last result, and leave both the
// project and the dirty flag alone.
TEST (TimelineDocument, AStepThatCannotBeReplayedFailsAndLeavesTheProjectAsItWas)
{
    TimelineDocument document;
    document.newProject (fixture());
    ASSERT_TRUE (document.updateCue ([&] { auto c = cueOf (document, "cue-2"); c.notes = "Harp."; return c; }()).succeeded());

    // A project taken in outside the history no longer holds the cue that the step edited.
    auto replaced = document.getProject();
    // Index 1 is cue-2, the cue edited just above. It has no blocks in the fixture, so taking it
    // out leaves no block pointing to a missing cue.
    replaced.cues.erase (replaced.cues.begin() + 1);
    // setProject swaps the project but leaves the history in place, which is what makes the stored
    // step stale. The flag is cleared afterwards so that the check below shows the failed undo did
    // not set it.
    document.setProject (replaced);
    document.clearDirty();

    EXPECT_FALSE (document.undo());
    EXPECT_EQ (document.getLastUndoRedoResult().code, ProjectDocumentErrorCode::invalidProjectData);
    EXPECT_EQ (document.getLastUndoRedoResult().message, "Edit Cue could not be undone.");
    EXPECT_EQ (document.getLastUndoRedoResult().details,
               (Details { "Cue could not be restored because the cue ID was not found.", "cue-2" }));
    EXPECT_TRUE (sameProject (document.getProject(), replaced));
    EXPECT_FALSE (document.isDirty());
    // A step that fails is gone for good: it can be neither undone again nor redone.
    EXPECT_FALSE (document.getUndoManager().canUndo());
    EXPECT_FALSE (document.getUndoManager().canRedo());

    // The same for redo: the cue to add again is already there.
    ASSERT_TRUE (document.addCue (cueCalled ("cue-9", "Finale")).succeeded());
    ASSERT_TRUE (document.undo());
    auto withTwin = document.getProject();
    // Adds the cue to the plain project copy, outside the history. It has the same id but another
    // name, so a redo that overwrote it would show in the comparison.
    withTwin.addCue (cueCalled ("cue-9", "Other"));
    document.setProject (withTwin);
    document.clearDirty();

    EXPECT_FALSE (document.redo());
    EXPECT_EQ (document.getLastUndoRedoResult().message, "Add Cue could not be redone.");
    EXPECT_EQ (document.getLastUndoRedoResult().details,
               (Details { "Cue ID duplicates an existing project cue.", "cue-9" }));
    EXPECT_TRUE (sameProject (document.getProject(), withTwin));
    EXPECT_FALSE (document.isDirty());

    // A project-wide block step whose list was changed underneath it refuses too.
    document.newProject (fixture());
    auto previous = document.getProject().scheduleAssignments;
    auto next = previous;
    // Moves the single-day block from 13 to 14 July by giving both of its ends the same new date.
    next[1].startDate = next[1].endDate = date (2026, 7, 14);
    ASSERT_TRUE (document.replaceProjectScheduleAssignments (previous, next, {}).succeeded());
    // Drops the very block the step had moved. The list no longer equals the one the step left
    // behind, so undo has to refuse instead of writing the old list over a change it knows nothing
    // about.
    document.getProject().scheduleAssignments.pop_back();
    const auto changed = document.getProject();
    EXPECT_FALSE (document.undo());
    EXPECT_EQ (document.getLastUndoRedoResult().message, "Update Project Schedule could not be undone.");
    EXPECT_TRUE (sameProject (document.getProject(), changed));
}

// The calendar moves a block in place while it is dragged and commits on release with the state
// from before the drag as the previous value; undo goes back to that state.
TEST (TimelineDocument, ADragCommittedAfterInPlaceChangesUndoesToTheStateBeforeTheDrag)
{
    TimelineDocument document;
    auto project = fixture();
    project.addScheduleAssignment (block ("cue-2", date (2026, 7, 20), date (2026, 7, 21)));
    document.newProject (project);

    // Taken from the local project, which the changes to the document below do not reach. The
    // first two blocks belong to cue-1, and the third, on 20 and 21 July, belongs to cue-2.
    const Blocks previous { project.scheduleAssignments[0], project.scheduleAssignments[1] };
    document.getProject().scheduleAssignments[0].startDate = date (2026, 7, 7);
    document.getProject().scheduleAssignments[0].endDate = date (2026, 7, 9);
    // Changing blocks through getProject sets no flag by itself, so the caller marks the document.
    document.markDirty();
    const Blocks next { document.getProject().scheduleAssignments[0], document.getProject().scheduleAssignments[1] };

    // This overload takes the previous blocks as well. At this point the document already holds
    // the new ones, so the state before the drag could not be read from it, and comparing with the
    // present blocks would find no change to record.
    ASSERT_TRUE (document.replaceCueScheduleAssignments (id ("cue-1"), previous, next, "Move Block").succeeded());
    const auto after = document.getProject();
    EXPECT_EQ (after.scheduleAssignments.back().cueId, id ("cue-1"));  // replaced blocks go to the end

    ASSERT_TRUE (document.undo());
    // The comparison includes the order: the two blocks of cue-1 return to the front, ahead of the
    // block of cue-2.
    EXPECT_TRUE (sameProject (document.getProject(), project));
    ASSERT_TRUE (document.redo());
    EXPECT_TRUE (sameProject (document.getProject(), after));

    // Project-wide, the same way.
    auto dragged = document.getProject().scheduleAssignments;
    const auto beforeDrag = dragged;
    // After the move the list reads cue-2, then the two blocks of cue-1. Index 2 is the block of
    // 13 July, which now runs to the 23rd. It then covers the dates of cue-2 as well, which is
    // allowed because the overlap rule applies within one cue.
    dragged[2].endDate = date (2026, 7, 23);
    document.getProject().scheduleAssignments = dragged;
    ASSERT_TRUE (document.replaceProjectScheduleAssignments (beforeDrag, dragged, "Resize Block").succeeded());
    ASSERT_TRUE (document.undo());
    EXPECT_TRUE (sameProject (document.getProject(), after));
    ASSERT_TRUE (document.redo());
    EXPECT_EQ (document.getProject().scheduleAssignments[2].endDate, date (2026, 7, 23));
}

// When a list breaks more than one rule, the user sees a single message, so the order of the
// checks is part of the behaviour. These lists break two rules at once or hide a fault behind a
// harmless neighbour.
TEST (TimelineDocument, ChecksOfBlockListsFollowTheirOrder)
{
    TimelineDocument document;
    document.newProject (fixture());
    const auto july = [] (int day) { return date (2026, 7, day); };

    // Another cue's block is named before a later block's schedule error.
    EXPECT_EQ (document.validateCueScheduleAssignments (id ("cue-2"), { block ("cue-2", july (6), july (6)),
                                                                        block ("cue-1", july (7), july (7)),
                                                                        block ("cue-2", july (4), july (4)) }).message,
               "Schedule blocks must belong to the selected cue.");
    // An empty list passes even for a cue that does not exist, as there is no block to check
    // against the project.
    EXPECT_TRUE (document.validateCueScheduleAssignments (id ("nobody"), {}).succeeded());
    // Both ends of a block belong to it: 1 to 3 July and 3 July share the 3rd, and one common day
    // is enough for an overlap.
    EXPECT_EQ (document.validateCueScheduleAssignments (id ("cue-2"), { block ("cue-2", july (1), july (3)),
                                                                        block ("cue-2", july (3), july (3)) }).message,
               "Schedule blocks for the same cue cannot overlap.");
    // An early long block reaching over a later one is found although its neighbour does not overlap.
    EXPECT_EQ (document.validateCueScheduleAssignments (id ("cue-2"), { block ("cue-2", july (6), july (20)),
                                                                        block ("cue-2", july (8), july (8)),
                                                                        block ("cue-2", july (14), july (15)) }).message,
               "Schedule blocks for the same cue cannot overlap.");
    // The same dates for two different cues are no conflict.
    EXPECT_TRUE (document.validateScheduleAssignments ({ block ("cue-1", july (6), july (8)),
                                                         block ("cue-2", july (6), july (8)) }).succeeded());

    // The rules' own order: schedule errors of every block come before any overlap.
    const auto both = document.validateScheduleAssignments ({ block ("cue-1", july (6), july (8)),
                                                              block ("cue-1", july (7), july (8)),
                                                              block ("cue-2", july (3), july (4)) });
    // The two blocks of cue-1 overlap on 7 and 8 July and stand first in the list. The message
    // still names 4 July, from the third block.
    EXPECT_EQ (both.message, "Schedule assignment includes non-working day 2026-07-04.");
}

// The direct operations change the project and set the dirty flag without making a step. They
// still check their input, so a duplicate id or a day off is refused here too.
TEST (TimelineDocument, DirectOperationsChangeOnlyWhatTheyMay)
{
    TimelineDocument document;
    document.newProject (fixture());

    // The index 99 lies far beyond the three cues and is taken as the end of the list, not
    // refused.
    ASSERT_TRUE (document.insertCueDirect (cueCalled ("cue-9", "Late"), 99).succeeded());
    EXPECT_EQ (document.getProject().cues.back().id, id ("cue-9"));
    EXPECT_TRUE (document.isDirty());
    ASSERT_TRUE (document.insertCueDirect (cueCalled ("cue-0", "Early"), 0).succeeded());
    EXPECT_EQ (document.getProject().cues.front().id, id ("cue-0"));
    EXPECT_EQ (document.insertCueDirect (cueCalled ("cue-0", "Twin"), 0).message, "Cue ID duplicates an existing project cue.");

    ASSERT_TRUE (document.assignCueToRangeDirect (id ("cue-2"), date (2026, 7, 6), date (2026, 7, 7)).succeeded());
    EXPECT_EQ (document.assignCueToRangeDirect (id ("cue-2"), date (2026, 7, 4), date (2026, 7, 4)).details,
               (Details { "Schedule assignment includes non-working day 2026-07-04." }));

    Blocks removed;
    // The removed blocks are handed back through the pointer, which gives the caller what it needs
    // to restore them later.
    ASSERT_TRUE (document.removeCueScheduleDirect (id ("cue-1"), &removed).succeeded());
    EXPECT_EQ (removed.size(), 2u);
    // A second removal finds nothing and is an error here, whereas removeCueSchedule treats a cue
    // without blocks as a success that changes nothing.
    EXPECT_EQ (document.removeCueScheduleDirect (id ("cue-1"), nullptr).message, "Cue schedule assignment was not found.");

    // The project information keeps its own fields when the calendar moves, and the other way round.
    auto calendar = document.getProject().calendar;
    calendar.setStartDate (date (2026, 6, 1));
    ASSERT_TRUE (document.updateScheduleCalendarDirect (calendar).succeeded());
    EXPECT_EQ (document.getProject().info.startDate, date (2026, 6, 1));
    // The number of reels exists only in the project information, so it shows that the calendar
    // update copied the dates and did not rebuild the rest. The three days off checked further
    // down do the same for the opposite direction.
    EXPECT_EQ (document.getProject().info.reels, 6);
    auto info = document.getProject().info;
    info.deadline = date (2026, 10, 30);
    ASSERT_TRUE (document.updateProjectInfoDirect (info).succeeded());
    EXPECT_EQ (document.getProject().calendar.getNonWorkingDays().size(), 3u);
    EXPECT_EQ (document.getProject().calendar.getDeadline(), date (2026, 10, 30));

    // None of these is a step of its own.
    EXPECT_FALSE (document.getUndoManager().canUndo());
}

// Uses a calendar large enough that a step priced by its content would cost far more than one
// unit. It then walks the whole history back and forward and compares the complete project at each
// stop.
TEST (TimelineDocument, EachStepCountsOneUnitAndWorkingDayStepsRestoreTheWholeCalendar)
{
    TimelineDocument document;
    auto project = fixture();
    auto longCalendar = project.calendar;
    longCalendar.setDeadline (date (2030, 12, 31));
    std::vector<LocalDate> weekends;

    // 4 July 2026 is a Saturday, so steps of seven days visit the Saturdays up to the end of 2030,
    // and the day after each is its Sunday. That makes 235 weekends, or 470 days off.
    for (auto day = date (2026, 7, 4); day <= date (2030, 12, 31); day = ScheduleEngine::addDays (day, 7))
    {
        weekends.push_back (day);
        weekends.push_back (ScheduleEngine::addDays (day, 1));
    }

    longCalendar.setNonWorkingDays (weekends);
    project.setCalendar (longCalendar);
    // The deadline is set here as well, because the project information holds its own copy and the
    // two have to agree from the start.
    project.info.deadline = date (2030, 12, 31);
    document.newProject (project);

    // states[i] is the project after i steps, so the first entry is the state before any edit.
    std::vector<Project> states { document.getProject() };

    for (int step = 0; step < 20; ++step)
    {
        auto calendar = document.getProject().calendar;

        // Steps 2, 5, 8, 11, 14 and 17 take away the day at that index of the list, and the other
        // fourteen add a Monday. Step 0 adds 6 July and step 1 adds 13 July. As no Monday comes up
        // twice, every round changes something and makes a step.
        if (step % 3 == 2)
            calendar.removeNonWorkingDay (calendar.getNonWorkingDays()[static_cast<std::size_t> (step)]);
        else
            calendar.addNonWorkingDay (ScheduleEngine::addDays (date (2026, 7, 6), step * 7));  // Mondays

        // Steps 0, 5, 10 and 15 also pull the deadline in by one day, from 31 to 27 December 2030
        // in total. These steps change the days off and the range together, and one undo has to
        // restore both.
        if (step % 5 == 0)
            calendar.setDeadline (ScheduleEngine::addDays (calendar.getDeadline(), -1));

        ASSERT_TRUE (document.updateScheduleCalendar (calendar).succeeded());
        states.push_back (document.getProject());
    }

    // Twenty steps cost twenty units, however many days the calendar holds. JUCE's undo manager
    // discards old transactions by their units, so a cost that grew with the calendar would
    // shorten the history.
    EXPECT_EQ (document.getUndoManager().getNumberOfUnitsTakenUpByStoredCommands(), 20);

    // Starts one before the newest state, as the document already holds that one. The redo loop
    // below likewise starts at index 1, the state after the first step.
    for (auto state = states.rbegin() + 1; state != states.rend(); ++state)
    {
        ASSERT_TRUE (document.undo());
        ASSERT_TRUE (sameProject (document.getProject(), *state));
    }

    for (std::size_t i = 1; i < states.size(); ++i)
    {
        ASSERT_TRUE (document.redo());
        ASSERT_TRUE (sameProject (document.getProject(), states[i]));
    }
}

//==============================================================================
// Thousands of random edits, valid and not: every refused or unchanged edit leaves the project
// and the history alone; every step undoes to the project before it and redoes to the one after.
TEST (TimelineDocument, RandomEditsUndoAndRedoExactly)
{
    // A fixed seed makes a failing round come up again with the same standard library, and the
    // round number in the messages then leads straight to it.
    std::mt19937 random (20261214);
    // Both ends are included, so pick (0, 9) can return any of the ten ids. Picking an index into
    // a list therefore needs size - 1 as its upper end, which is why the list must not be empty.
    auto pick = [&random] (int low, int high) { return std::uniform_int_distribution<int> (low, high) (random); };
    auto chance = [&random] (double p) { return std::uniform_real_distribution<double> (0.0, 1.0) (random) < p; };

    auto start = makeValidProject (6);
    start.cues[4].cueName = " ";  // as a file may carry it
    // This block on a day off and the next one past the deadline could not be entered as edits.
    // They let the random edits run on a project that already breaks the rules.
    start.addScheduleAssignment (block ("cue-2", date (2026, 7, 4), date (2026, 7, 4)));
    start.addScheduleAssignment (block ("cue-3", date (2026, 9, 30), date (2026, 10, 1)));

    TimelineDocument document;
    document.newProject (start);

    // The first six are in the project at the start. The next two and "ghost" are free, so they
    // are unknown to most edits until the adding case uses them, and the empty one stands for a
    // missing id.
    const char* const ids[] = { "cue-1", "cue-2", "cue-3", "cue-4", "cue-5", "cue-6", "cue-7", "cue-8", "", "ghost" };
    auto anyId = [&] { return id (ids[pick (0, 9)]); };
    // Three times in a hundred the date is missing. Otherwise it lies between 20 June and 8
    // October, 110 days later, so it can fall before, inside or after a project that runs from
    // July to September.
    auto anyDate = [&] { return chance (0.03) ? LocalDate {} : ScheduleEngine::addDays (date (2026, 6, 20), pick (0, 110)); };
    auto anyBlock = [&] (const CueId& cueId)
    {
        const auto first = anyDate();
        // Mostly zero to four days after the first date, which gives plausible blocks. One time in
        // ten it is drawn on its own and may lie before the first. When the first date is missing,
        // 1 July serves as the base, as there is no valid date to count from.
        const auto last = chance (0.1) ? anyDate() : ScheduleEngine::addDays (first.isValid() ? first : date (2026, 7, 1), pick (0, 4));
        return ScheduleAssignment { cueId, first, last };
    };
    // Falls back to any id once the last cue has been deleted, since there is no index to pick
    // from an empty list.
    auto existingId = [&] { const auto& cues = document.getProject().cues; return cues.empty() ? anyId() : cues[static_cast<std::size_t> (pick (0, static_cast<int> (cues.size()) - 1))].id; };

    std::vector<Project> states { document.getProject() };  // states[i]: after i steps of the current history
    int steps = 0, refusals = 0, noOps = 0, deepUndos = 0;

    for (int round = 0; round < 3000; ++round)
    {
        const auto before = document.getProject();
        const auto stepsBefore = stepsOf (document);
        const auto dirtyBefore = document.isDirty();
        ProjectDocumentResult result;

        // There are eleven values for nine kinds of edit: 7 and 8 share a case, and 9 and 10 both
        // reach the default. Replacing blocks, for one cue or for the project, is thus drawn twice
        // as often as the others.
        switch (pick (0, 10))
        {
            case 0:
            {
                auto info = before.info;
                switch (pick (0, 4))
                {
                    case 0: info.projectName = chance (0.2) ? " " : "Name " + std::to_string (pick (0, 3)); break;
                    case 1: info.reels = pick (0, 3); break;
                    case 2: info.startDate = anyDate(); break;
                    case 3: info.deadline = anyDate(); break;
                    // Half of these add 5e-7, which counts as no change, and half add a whole
                    // frame, which makes a step. The cue length below is treated the same way with
                    // 1e-7 and 2.0.
                    default: info.fps.framesPerSecond += chance (0.5) ? 5e-7 : 1.0; break;
                }
                result = document.updateProjectInfo (info);
                break;
            }
            case 1:
            {
                auto calendar = before.calendar;
                if (chance (0.5)) calendar.addNonWorkingDay (anyDate());
                else if (! calendar.getNonWorkingDays().empty()) calendar.removeNonWorkingDay (calendar.getNonWorkingDays().front());
                if (chance (0.3)) calendar.setStartDate (anyDate());
                if (chance (0.3)) calendar.setDeadline (anyDate());
                result = document.updateScheduleCalendar (calendar);
                break;
            }
            case 2:
            {
                auto cue = cueCalled (ids[pick (0, 9)], chance (0.1) ? "" : "New");
                cue.durationSeconds = chance (0.1) ? -1.0 : pick (0, 200) * 0.5;
                result = document.addCue (cue);
                break;
            }
            case 3: result = document.removeCue (chance (0.8) ? existingId() : anyId()); break;
            case 4:
            {
                // Goes through text because cueOf takes a C string; the temporary string lives
                // until the end of this statement. With no cues left the result is a blank cue,
                // and the update is refused.
                auto cue = cueOf (document, existingId().toString().c_str());
                if (chance (0.1)) cue.id = anyId();
                switch (pick (0, 3))
                {
                    case 0: cue.notes = "Note " + std::to_string (pick (0, 2)); break;
                    case 1: cue.durationSeconds += chance (0.5) ? 1e-7 : 2.0; break;
                    case 2: cue.cueName = chance (0.2) ? "" : "Cue " + std::to_string (pick (0, 5)); break;
                    default: cue.status = chance (0.5) ? CueStatus::completed : CueStatus::inProgress; break;
                }
                result = document.updateCue (cue);
                break;
            }
            case 5:
            {
                const auto b = anyBlock (chance (0.9) ? existingId() : anyId());
                result = document.assignCueToRange (b.cueId, b.startDate, b.endDate);
                break;
            }
            case 6: result = document.removeCueSchedule (chance (0.9) ? existingId() : anyId()); break;
            case 7:
            case 8:
            {
                const auto cueId = existingId();
                Blocks next;
                // Zero to three blocks, where zero asks for the cue's blocks to be cleared. One in
                // twenty takes its id from the full list instead, which may put another cue's
                // block into the list.
                for (int n = pick (0, 3); n > 0; --n)
                    next.push_back (anyBlock (chance (0.95) ? cueId : anyId()));
                result = document.replaceCueScheduleAssignments (cueId, next, chance (0.5) ? "Split Block" : "");
                break;
            }
            default:
            {
                auto next = before.scheduleAssignments;
                if (! next.empty() && chance (0.5)) next.erase (next.begin() + pick (0, static_cast<int> (next.size()) - 1));
                // The upper end is the full size here, not size - 1, because inserting at the end
                // is valid, and so is inserting into an empty list.
                if (chance (0.7)) next.insert (next.begin() + pick (0, static_cast<int> (next.size())), anyBlock (existingId()));
                result = document.replaceProjectScheduleAssignments (before.scheduleAssignments, next, {});
                break;
            }
        }

        const auto after = document.getProject();

        // The step count decides which rules apply. If it has not grown, the edit was refused or
        // changed nothing, and the project and the dirty flag must be untouched; the result then
        // only decides which of the two counters goes up.
        if (stepsOf (document) == stepsBefore)
        {
            ASSERT_TRUE (sameProject (after, before)) << "round " << round << ": " << result.message;
            ASSERT_EQ (document.isDirty(), dirtyBefore);
            result.succeeded() ? ++noOps : ++refusals;
            continue;
        }

        ASSERT_TRUE (result.succeeded()) << round;
        ASSERT_EQ (stepsOf (document), stepsBefore + 1);
        ++steps;
        // Keeps the states up to the one before this edit and appends the new one. With 4 steps
        // before, entries 0 to 4 stay and the new state becomes entry 5, so the index always
        // equals the number of steps.
        states.resize (static_cast<std::size_t> (stepsBefore) + 1);
        states.push_back (after);

        // Each new step is undone and redone at once, so a fault is reported in the round that
        // caused it. The redo also puts the history back at its top, which the next round relies
        // on.
        ASSERT_TRUE (document.undo()) << "round " << round << ": " << document.getLastUndoRedoResult().message;
        ASSERT_TRUE (sameProject (document.getProject(), before)) << "round " << round;
        ASSERT_TRUE (document.redo()) << "round " << round << ": " << document.getLastUndoRedoResult().message;
        ASSERT_TRUE (sameProject (document.getProject(), after)) << "round " << round;

        // Now and then walk far back through the history and forward again.
        if (chance (0.02))
        {
            ++deepUndos;
            // No deeper than the history reaches, as an undo beyond its start would return false.
            const auto depth = std::min (pick (1, 40), stepsOf (document));
            const auto top = stepsOf (document);

            // With 50 steps and a depth of 3, the undos are compared with states 49, 48 and 47,
            // and the redos below with 48, 49 and 50. The walk ends where it began, so the next
            // round starts from the newest state.
            for (int d = 1; d <= depth; ++d)
            {
                ASSERT_TRUE (document.undo());
                ASSERT_TRUE (sameProject (document.getProject(), states[static_cast<std::size_t> (top - d)])) << round;
            }

            for (int d = depth - 1; d >= 0; --d)
            {
                ASSERT_TRUE (document.redo());
                ASSERT_TRUE (sameProject (document.getProject(), states[static_cast<std::size_t> (top - d)])) << round;
            }
        }
    }

    // The mix must really exercise every outcome.
    EXPECT_GT (steps, 800);
    // Each of the 3000 rounds ends as a step, a refusal or a no-op. Without these lower limits, a
    // change to the draws could leave one outcome almost untested while the test still passed.
    // Walks happen after about one step in fifty, so 1000 steps give around 20.
    EXPECT_GT (refusals, 300);
    EXPECT_GT (noOps, 50);
    EXPECT_GT (deepUndos, 10);
}

} // namespace quorvel
