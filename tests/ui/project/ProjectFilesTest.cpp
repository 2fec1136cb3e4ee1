/*
 * Exercises the project view's file flows from outside: the unsaved-changes question, open, save,
 * save as, the three exports and the tempo-map drag. A fixture puts a recording desktop in place
 * of real dialogs, so a flow's requests can be inspected and answered. Tests either queue answers
 * and files before starting a flow and then pump the message loop, or start it first and answer
 * the waiting request by hand. They then compare the document, the view's state and the files on
 * disk, in places using outside tools so that the program's own readers are not what vouches for
 * its writers. The last group goes through real dialogs with simulated key presses and skips
 * itself when there is no display.
 */
#include "ui/project/ProjectModeComponent.h"

#include "core/MusicalStructure.h"
#include "core/PrivateTemporaryFolder.h"
#include "support/MessageLoop.h"
#include "support/TestSupport.h"
#include "ui/RecordingDesktopServices.h"
#include "ui/calculator/PanelTestSupport.h"
#include "ui/project/ProjectViewOnScreen.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>

namespace quorvel
{

// Drives the view's file, export and drag flows the way its buttons, its combo box and the calculator
// screen do, and reads back what they left.
struct ProjectFilesTestAccess
{
    // Held by reference, so an access object must not be used once its view is destroyed. Tests
    // keep one only while the fixture's view is alive.
    ProjectModeComponent& view;

    void newProject() { view.createNewProject(); }
    void open() { view.openProject(); }
    void save() { view.saveProject ({}); }
    void saveAs() { view.saveProjectAs ({}); }
    // The synchronous notification runs the box's change handler before this returns, so the first
    // request of the export is already recorded on the next line. JUCE sends no change for an id
    // that is already selected, so choosing the same export twice works only if the box went back
    // to 0 in between.
    void chooseExport (int id) { view.exportFormatBox.setSelectedId (id, juce::sendNotificationSync); }
    int exportId() const { return view.exportFormatBox.getSelectedId(); }
    // Handed out as a reference so that a test can plant a selection as well as read it. Writing
    // through it updates nothing else in the view; use selectCue() when the drag button has to
    // follow.
    int& selectedCueIndex() { return view.selectedCueIndex; }
    juce::TextEditor& projectNameEditor() { return view.projectNameEditor; }
    juce::TextEditor& deadlineEditor() { return view.deadlineEditor; }
    ProjectDragToDawButton& dragButton() { return view.dragToDawButton; }
    ProjectInfoBadgeButton& badge() { return view.dragToDawInfoButton; }
    // Assigning the index alone leaves the drag button as it was, so the refresh is called
    // straight after it to work out its state and tooltip again. The index is not checked here,
    // which lets a test pass -1 or one past the last cue.
    void selectCue (int index)
    {
        view.selectedCueIndex = index;
        view.refreshDragToDawState();
    }
    // Starts the drag directly, without the mouse gesture, which has its own test further down.
    // False means that no drag began, either because no tempo map could be made or because the
    // desktop refused it.
    bool startDrag() { return view.startDragToDaw(); }
};

namespace
{
    using testing::projectview::makeCue;
    using testing::projectview::makeProject;
    using testing::RecordingDesktopServices;
    using testing::ScratchFolder;
    using Kind = RecordingDesktopServices::Kind;

    // Builds a cue whose figures agree at the default tempo: 4 bars of 4 beats are 16 beats, and
    // 16 * 60 / 120 gives 8 seconds, the span between the two timecodes. Another bpm changes only
    // that field and leaves beats and duration as they are, so passing 0.0 yields a cue that has a
    // structure but no usable tempo.
    Cue musicalCue (const std::string& id, double bpm = 120.0)
    {
        auto cue = makeCue (id, "Chase " + id);
        MusicalSegment segment;
        segment.segmentName = "A";
        segment.timecodeIn = "01:00:00:00";
        segment.timecodeOut = "01:00:08:00";
        segment.bpm = bpm;
        segment.bars = 4;
        segment.totalBeats = 16.0;
        segment.durationSeconds = 8.0;
        // Puts a fresh structure into the cue first, because the assignments after it write
        // through the arrow and need one to be there.
        cue.musicalStructure = MusicalStructure {};
        cue.musicalStructure->timecodeIn = "01:00:00:00";
        cue.musicalStructure->timecodeOut = "01:00:08:00";
        cue.musicalStructure->durationSeconds = 8.0;
        cue.musicalStructure->segments = { segment };
        return cue;
    }

    // The recording desktop, a document and the view on it, and a scratch folder for files.
    struct Fixture
    {
        // Declaration order matters here. The scoped object refers to the desktop and the view
        // refers to the document, so what is referred to is declared first and, as members are
        // destroyed in reverse, outlives what uses it.
        RecordingDesktopServices desktop;
        ScopedDesktopServices scopedDesktop { desktop };
        ScratchFolder scratch;
        TimelineDocument document;
        std::unique_ptr<ProjectModeComponent> view;
        int savedReports = 0;
        // Keeps the order in which things happened, which a counter cannot. The view's save
        // callback adds "saved", and the close test adds "closed" to the same list.
        juce::StringArray events;

        explicit Fixture (std::optional<Project> project = std::nullopt)
        {
            testing::ensureHeadlessMonitor();

            // The project goes into the document before the view is built, so the view starts out
            // on it. Without a project the document stays as its constructor left it.
            if (project.has_value())
                document.newProject (*project);

            view = std::make_unique<ProjectModeComponent> (document);
            view->setSize (1272, 700);
            // The callback captures the fixture's address, so a fixture must stay where it was
            // built; the tests keep it as a local variable. It fires for saves made through the
            // view, while tests that call saveProjectAs() on the document leave the count at 0.
            view->onProjectSaved = [this]
            {
                ++savedReports;
                events.add ("saved");
            };
        }

        ~Fixture()
        {
            // The view goes first, by hand, because its callback writes to the counter and the
            // event list, which are declared after it and would otherwise be destroyed before it.
            // Pumping afterwards lets messages still in the queue run while the desktop and the
            // document exist.
            view.reset();
            RecordingDesktopServices::pumpMessages (5);
        }

        // Dereferences the view, so it must not be called after a test has reset it.
        ProjectFilesTestAccess access() { return { *view }; }

        // An unsaved edit through a document operation, so that there is something to undo.
        void makeDirty (const std::string& newName = "Edited")
        {
            // The edit goes through the document, behind the view's back, so the view is refreshed
            // afterwards. A save takes the project info from the view's editors too, as the
            // blank-name test shows, and they should not hold outdated text by then. The
            // assertions only leave this helper when they fail; the calling test carries on.
            auto info = document.getProject().getInfo();
            info.projectName = newName;
            ASSERT_TRUE (document.updateProjectInfo (info).succeeded());
            view->refresh();
            ASSERT_TRUE (document.isDirty());
        }

        std::vector<RecordingDesktopServices::Request*> messages() const { return desktop.requestsOf (Kind::message); }

        juce::String lastMessage() const
        {
            // Joins title and text so that one comparison covers both, for example "Cue Sheet: Cue
            // Sheet exported.". With no message recorded it returns an empty string, so a test
            // fails on its comparison instead of reading back() of an empty list.
            const auto found = messages();
            return found.empty() ? juce::String() : found.back()->title + ": " + found.back()->message;
        }
    };

    juce::String jq (const juce::String& filter, const juce::File& file)
    {
        // Reads a saved project with the external jq tool, which must be installed, so the check
        // does not lean on the program's own loader. The -r switch prints strings without quotes,
        // and trim() drops the newline at the end, so the result compares directly with plain
        // text.
        juce::String output;
        EXPECT_EQ (testing::runCommand ({ "jq", "-r", filter, file.getFullPathName() }, output), 0) << output;
        return output.trim();
    }

    // JUCE maps this modifier to Command on macOS and to Ctrl elsewhere, which is why the
    // on-screen test can press ctrl+d for the same shortcut.
    constexpr auto cmd = juce::ModifierKeys::commandModifier;
} // namespace

//==============================================================================
// The question that guards New, Open and closing.

TEST (ProjectFiles, UnsavedChangesQuestionHasItsTextsButtonsShortcutsAndOwner)
{
    Fixture f;
    f.makeDirty();
    juce::Component owner;

    // Neither question is answered, so both stay recorded in the order asked: closing first, New
    // second. They share title and buttons, and only the last sentence of the text depends on what
    // was about to happen.
    f.view->confirmApplicationClose ([] {}, &owner);
    f.access().newProject();

    const auto questions = f.desktop.requestsOf (Kind::dialog);
    ASSERT_EQ (questions.size(), 2u);

    for (auto* question : questions)
    {
        auto& window = *question->window;
        EXPECT_EQ (question->title, "Unsaved Changes");

        // A failed assertion inside the lambda leaves only the lambda. A missing button is
        // therefore reported by name and the remaining buttons are still checked.
        const auto expectButton = [&window] (const char* text, juce::KeyPress shortcut)
        {
            auto* button = testing::findButton (window, text);
            ASSERT_NE (button, nullptr) << text;
            EXPECT_TRUE (button->isRegisteredForShortcut (shortcut)) << text;
        };

        expectButton ("Save", juce::KeyPress ('s', cmd, 0));
        expectButton ("Don't Save", juce::KeyPress ('d', cmd, 0));
        expectButton ("Cancel", juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_EQ (window.getNumButtons(), 3);
    }

    // The window's description is its title, a full stop and then the message, so one comparison
    // covers both. The two escaped bytes are the UTF-8 form of a single character, the superscript
    // two, and need fromUTF8 because a juce::String made from a plain char literal expects ASCII.
    EXPECT_EQ (questions[0]->window->getDescription(),
               juce::String::fromUTF8 ("Unsaved Changes. The current project has unsaved changes.\n\nSave before closing Quorvel\xc2\xb2?"));
    EXPECT_EQ (questions[1]->window->getDescription(),
               "Unsaved Changes. The current project has unsaved changes.\n\nSave before creating a new project or opening another project?");
}

TEST (ProjectFiles, CleanDocumentRunsNewOpenAndCloseWithoutAsking)
{
    Fixture f (makeProject ("Harbour", { makeCue ("1M1", "Opening") }));
    auto a = f.access();
    // Selects the cue first, so that the -1 expected after New shows a real reset and not merely
    // the starting value.
    a.selectedCueIndex() = 0;
    auto closed = 0;

    // With nothing unsaved the callback runs inside this call, which is why its count is checked
    // without pumping the message loop.
    f.view->confirmApplicationClose ([&closed] { ++closed; }, nullptr);
    EXPECT_EQ (closed, 1);

    a.newProject();
    EXPECT_EQ (f.document.getProject().getInfo().projectName, "Untitled Project");
    EXPECT_EQ (a.selectedCueIndex(), -1);
    EXPECT_FALSE (f.document.getUndoManager().canUndo());

    a.open();
    // One request in total, counted since the fixture was built. It is the chooser for Open, so
    // neither closing nor New put up a question before it.
    ASSERT_EQ (f.desktop.requests.size(), 1u);
    EXPECT_EQ (f.desktop.last()->kind, Kind::openDialog);
    EXPECT_EQ (f.desktop.last()->title, "Open Quorvel Project");
    EXPECT_EQ (f.desktop.last()->fileRequest.patterns, "*.qvproj");
    EXPECT_EQ (f.desktop.last()->fileRequest.initialFileOrFolder, defaultDialogFolder());
}

// Each answer to the question on New: what runs, and what the document holds after.
TEST (ProjectFiles, NewWithUnsavedChangesFollowsTheAnswer)
{
    struct Case
    {
        // The answer is the number of the pressed button: 1 for Save, 2 for Don't Save, 0 for
        // Cancel. The two last flags say whether a new project took over and whether the old one
        // reached the disk; they differ for Don't Save, which replaces without writing.
        const char* name;
        int answer;
        bool chooseFile;
        bool replaced;
        bool written;
    };

    const Case cases[] = {
        { "Save, file chosen", 1, true, true, true },
        { "Save, dialog cancelled", 1, false, false, false },
        { "Don't Save", 2, false, true, false },
        { "Cancel", 0, false, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Fixture f (makeProject ("Harbour"));
        f.makeDirty ("Harbour Lights");
        const auto target = f.scratch.file ("Harbour.qvproj");

        // Answer and file are queued before the flow starts, because the desktop draws on them as
        // requests come in. An empty juce::File plays the cancelled chooser. The project has no
        // file yet, so Save leads on to the Save As chooser; for Don't Save and Cancel no chooser
        // opens and the queued entry is left over.
        f.desktop.scriptedResults.push_back (c.answer);
        f.desktop.scriptedFiles.push_back (c.chooseFile ? target : juce::File());
        f.access().newProject();
        RecordingDesktopServices::pumpMessages();

        EXPECT_EQ (f.document.getProject().getInfo().projectName, c.replaced ? "Untitled Project" : "Harbour Lights");
        EXPECT_EQ (f.document.isDirty(), ! c.replaced);
        EXPECT_EQ (target.existsAsFile(), c.written);
        EXPECT_EQ (f.savedReports, c.written ? 1 : 0);

        if (c.written)
        {
            // The file must hold the edited name although the document already shows "Untitled
            // Project". That proves the save took place before the project was replaced.
            EXPECT_EQ (jq (".project.info.projectName", target), "Harbour Lights");
        }
    }
}

TEST (ProjectFiles, OpenReplacesTheProjectAndSelectsTheFirstCue)
{
    Fixture f;
    const auto file = f.scratch.file ("Night.qvproj");
    {
        // A second document, gone at the end of this block, writes the file. What the view shows
        // later can thus come only from the disk.
        TimelineDocument other;
        other.newProject (makeProject ("Night Run", { makeCue ("1M1", "Opening"), makeCue ("1M2", "Chase") }));
        ASSERT_TRUE (other.saveProjectAs (file).succeeded()) << other.saveProjectAs (file).message;
    }

    f.desktop.scriptedFiles.push_back (file);
    f.access().open();
    RecordingDesktopServices::pumpMessages();

    EXPECT_EQ (f.document.getProject().getInfo().projectName, "Night Run");
    EXPECT_EQ (f.document.getFile(), file);
    EXPECT_FALSE (f.document.isDirty());
    EXPECT_EQ (f.access().selectedCueIndex(), 0);
    EXPECT_EQ (f.access().projectNameEditor().getText(), "Night Run");
    EXPECT_TRUE (f.messages().empty());
}

TEST (ProjectFiles, FailedOrCancelledOpenKeepsTheChangedProject)
{
    Fixture f (makeProject ("Harbour", { makeCue ("1M1", "Opening"), makeCue ("1M2", "Chase") }));
    f.makeDirty ("Harbour Lights");
    auto a = f.access();
    // Cue 1 is chosen on purpose. A successful open selects cue 0, so finding 1 at the end shows
    // that neither attempt touched the selection.
    a.selectedCueIndex() = 1;

    const auto broken = f.scratch.file ("broken.qvproj");
    ASSERT_TRUE (broken.replaceWithText ("{ not json"));

    // Don't Save, then a cancelled dialog; then Don't Save and a file that cannot be loaded.
    f.desktop.scriptedResults = { 2, 2 };
    // Results and files are used up in step, one pair for each open(): the first gets Don't Save
    // and a cancelled chooser, the second Don't Save and the broken file. Don't Save only permits
    // the replacement. The old project, its undo history and its dirty flag have to survive until
    // a new one has loaded.
    f.desktop.scriptedFiles = { juce::File(), broken };
    a.open();
    RecordingDesktopServices::pumpMessages();
    EXPECT_TRUE (f.messages().empty());
    a.open();
    RecordingDesktopServices::pumpMessages();

    EXPECT_TRUE (f.lastMessage().startsWith ("Open Project: Project file could not be")) << f.lastMessage();
    EXPECT_EQ (f.messages().back()->icon, MessageIcon::warning);
    EXPECT_EQ (f.document.getProject().getInfo().projectName, "Harbour Lights");
    EXPECT_TRUE (f.document.isDirty());
    EXPECT_FALSE (f.document.hasFilePath());
    EXPECT_TRUE (f.document.getUndoManager().canUndo());
    EXPECT_EQ (a.selectedCueIndex(), 1);
}

//==============================================================================
// Save and Save As.

TEST (ProjectFiles, SaveWritesTheFileKeepsUndoAndReportsOnce)
{
    Fixture f (makeProject ("Harbour"));
    const auto file = f.scratch.file ("Harbour.qvproj");
    { const auto r = f.document.saveProjectAs (file); ASSERT_TRUE (r.succeeded()) << r.message << " | " << (r.details.empty() ? std::string() : r.details.front()) << (r.details.size() > 1 ? r.details[1] : std::string()); }
    f.makeDirty ("Harbour Lights");

    // The file was set up through the document itself, which does not reach the view's callback,
    // so the single report expected below belongs to this save alone.
    f.view->saveCurrentProject();

    EXPECT_FALSE (f.document.isDirty());
    EXPECT_EQ (f.savedReports, 1);
    EXPECT_TRUE (f.desktop.requests.empty()); // no dialog for a project that has a file
    EXPECT_TRUE (f.document.getUndoManager().canUndo());
    EXPECT_EQ (jq (".project.info.projectName", file), "Harbour Lights");
}

TEST (ProjectFiles, SaveAsProposesASafeNameInDocumentsOrTheProjectsOwnFile)
{
    struct Case
    {
        const char* typedName;
        const char* proposal;
    };

    // The proposal must be a bare file name. What follows the last dot counts as an extension and
    // gives way to the project's, so "Score 2.1" becomes "Score 2.qvproj". Separators, leading
    // dots, tabs and outer spaces are dropped: "../../Escape/Evil" is left with "EscapeEvil".
    const Case cases[] = {
        { "Harbour Lights", "Harbour Lights.qvproj" },
        { "Score 2.1", "Score 2.qvproj" },
        { "../../Escape/Evil", "EscapeEvil.qvproj" },
        { "/etc/passwd", "etcpasswd.qvproj" },
        { "  .hidden  ", "hidden.qvproj" },
        { "a\\b\tc", "abc.qvproj" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typedName);
        Fixture f (makeProject (c.typedName));
        f.access().saveAs();

        auto* dialog = f.desktop.lastOf (Kind::saveDialog);
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->title, "Save Quorvel Project");
        EXPECT_EQ (dialog->fileRequest.patterns, "*.qvproj");
        EXPECT_TRUE (dialog->fileRequest.warnAboutOverwriting);
        EXPECT_EQ (dialog->fileRequest.initialFileOrFolder, defaultDialogFolder().getChildFile (c.proposal));
        // JUCE's getChildFile() follows ".." and returns an absolute path unchanged, so a
        // separator left in the name could point the dialog at another folder. The parent is
        // therefore checked as well as the name.
        EXPECT_EQ (dialog->fileRequest.initialFileOrFolder.getParentDirectory(), defaultDialogFolder());
    }

    Fixture withFile (makeProject ("Harbour"));
    const auto file = withFile.scratch.file ("Somewhere Else.qvproj");
    ASSERT_TRUE (withFile.document.saveProjectAs (file).succeeded());
    withFile.access().saveAs();
    // Once the project has a file, that path is proposed as it stands and the project's name plays
    // no part.
    EXPECT_EQ (withFile.desktop.lastOf (Kind::saveDialog)->fileRequest.initialFileOrFolder, file);
}

TEST (ProjectFiles, SaveAsGivesTheChosenNameTheProjectExtension)
{
    struct Case
    {
        const char* chosen;
        const char* saved;
    };

    // Only the part after the last dot is exchanged, so "cut.v2.final" keeps "cut.v2". An
    // extension that already matches apart from its case is left alone, as "FILM.QVPROJ" shows.
    const Case cases[] = {
        { "Reel 1", "Reel 1.qvproj" },
        { "notes.txt", "notes.qvproj" },
        { "FILM.QVPROJ", "FILM.QVPROJ" },
        { "cut.v2.final", "cut.v2.qvproj" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.chosen);
        Fixture f (makeProject ("Harbour"));
        f.makeDirty();
        f.desktop.scriptedFiles.push_back (f.scratch.file (c.chosen));
        f.access().saveAs();
        RecordingDesktopServices::pumpMessages();

        EXPECT_EQ (f.document.getFile(), f.scratch.file (c.saved));
        EXPECT_TRUE (f.scratch.file (c.saved).existsAsFile());
        EXPECT_FALSE (f.document.isDirty());
        EXPECT_EQ (f.savedReports, 1);
    }
}

// "Film" chosen next to an existing "Film.qvproj": the dialog never asked about that file.
TEST (ProjectFiles, SaveAsAsksBeforeReplacingTheFileTheExtensionLeadsTo)
{
    for (const auto answer : { 0, 1 })
    {
        SCOPED_TRACE (answer);
        Fixture f (makeProject ("Harbour"));
        f.makeDirty ("Harbour Lights");
        const auto existing = f.scratch.file ("Film.qvproj");
        ASSERT_TRUE (existing.replaceWithText ("keep me"));

        f.desktop.scriptedFiles.push_back (f.scratch.file ("Film"));
        f.desktop.scriptedResults = { 1, answer }; // Save in the close question, then Replace or Cancel
        auto closed = false;
        f.view->confirmApplicationClose ([&closed] { closed = true; }, nullptr);
        // The chain here is the close question, the chooser and then the replace question, each
        // asked only after the one before was answered. The second round of pumping lets the later
        // steps and the close callback arrive.
        RecordingDesktopServices::pumpMessages();
        RecordingDesktopServices::pumpMessages();

        auto* question = f.desktop.lastOf (Kind::okCancel);
        ASSERT_NE (question, nullptr);
        EXPECT_EQ (question->title, "File Already Exists");
        EXPECT_EQ (question->message, "A file named \"Film.qvproj\" already exists. Replace it?");
        EXPECT_EQ (question->buttons, juce::StringArray ({ "Replace", "Cancel" }));
        EXPECT_EQ (question->icon, MessageIcon::warning);

        // The three checks turn on the same answer. Cancel (0) leaves the old text in the file,
        // the project dirty and the application open; Replace (1) overwrites, cleans the document
        // and lets the closing go on.
        EXPECT_EQ (existing.loadFileAsString() == "keep me", answer == 0);
        EXPECT_EQ (f.document.isDirty(), answer == 0);
        EXPECT_EQ (closed, answer == 1);
    }
}

TEST (ProjectFiles, FailedSaveKeepsFileAndDirtyFlagAndDropsTheAction)
{
    Fixture f (makeProject ("Harbour"));
    const auto blocker = f.scratch.file ("not-a-folder");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    f.makeDirty();

    // Save As into a "folder" that is a file: no folder can be made there.
    f.desktop.scriptedResults.push_back (1);
    // The parent of this path is an ordinary file, so creating the folder has to fail whatever
    // rights the user has. The failed save must also drop the pending close, or the edits would be
    // lost with the application.
    f.desktop.scriptedFiles.push_back (blocker.getChildFile ("Harbour.qvproj"));
    auto closed = false;
    f.view->confirmApplicationClose ([&closed] { closed = true; }, nullptr);
    RecordingDesktopServices::pumpMessages();
    RecordingDesktopServices::pumpMessages();

    EXPECT_TRUE (f.lastMessage().startsWith ("Save Project: Project file directory could not be created.\n\n")) << f.lastMessage();
    EXPECT_FALSE (closed);
    EXPECT_FALSE (f.document.hasFilePath());
    EXPECT_TRUE (f.document.isDirty());
    EXPECT_EQ (f.savedReports, 0);

    // A project with a file whose folder went away keeps that file after the failure.
    const auto file = f.scratch.file ("sub/Harbour.qvproj");
    { const auto r = f.document.saveProjectAs (file); ASSERT_TRUE (r.succeeded()) << r.message << " | " << (r.details.empty() ? std::string() : r.details.front()) << (r.details.size() > 1 ? r.details[1] : std::string()); }
    f.makeDirty ("Again");
    ASSERT_TRUE (file.getParentDirectory().deleteRecursively());
    // Deleting the folder would not be enough, since a save tries to create a missing one. A file
    // of the same name in its place blocks that.
    ASSERT_TRUE (file.getParentDirectory().replaceWithText ("now a file"));
    f.view->saveCurrentProject();

    EXPECT_TRUE (f.lastMessage().startsWith ("Save Project: ")) << f.lastMessage();
    EXPECT_EQ (f.document.getFile(), file);
    EXPECT_TRUE (f.document.isDirty());
    EXPECT_EQ (f.savedReports, 0);
}

TEST (ProjectFiles, RefusedProjectInfoStopsTheSaveBeforeAnyDialog)
{
    Fixture f (makeProject ("Harbour"));
    f.makeDirty();
    auto a = f.access();
    // The text is set without a notification, so the blank name is first seen when the save reads
    // the editor. It is refused there, before a chooser is shown, although this project has no
    // file and would otherwise need one.
    a.projectNameEditor().setText ("   ", juce::dontSendNotification);

    auto closed = false;
    f.desktop.scriptedResults.push_back (1);
    f.view->confirmApplicationClose ([&closed] { closed = true; }, nullptr);
    RecordingDesktopServices::pumpMessages();

    EXPECT_TRUE (f.desktop.requestsOf (Kind::saveDialog).empty());
    EXPECT_FALSE (closed);
    ASSERT_FALSE (f.messages().empty());
    EXPECT_EQ (f.messages().back()->title, "Project Info");
    EXPECT_TRUE (f.document.isDirty());
}

// The close paths: which answers close the application, and that the save report comes first.
TEST (ProjectFiles, CloseQuestionClosesOnlyWhenClosingMayGoOn)
{
    struct Case
    {
        const char* name;
        int answer;
        bool chooseFile;
        bool closes;
    };

    const Case cases[] = {
        { "Save, Save As chosen", 1, true, true },
        { "Save, Save As cancelled", 1, false, false },
        { "Don't Save", 2, false, true },
        { "Cancel", 0, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Fixture f (makeProject ("Harbour"));
        f.makeDirty();
        f.desktop.scriptedResults.push_back (c.answer);
        f.desktop.scriptedFiles.push_back (c.chooseFile ? f.scratch.file ("Harbour") : juce::File());

        // The callback writes into the same list as the save report, so the joined text gives the
        // order as well as the facts: "saved,closed" when a file was chosen, "closed" for Don't
        // Save, and nothing when the user backed out.
        f.view->confirmApplicationClose ([&f] { f.events.add ("closed"); }, nullptr);
        RecordingDesktopServices::pumpMessages();

        EXPECT_EQ (f.events.contains ("closed"), c.closes);
        EXPECT_EQ (f.events.joinIntoString (","), c.chooseFile ? "saved,closed" : (c.closes ? "closed" : ""));
        // Only a completed save clears the flag. Don't Save closes the application and leaves the
        // document marked as changed.
        EXPECT_EQ (f.document.isDirty(), ! c.chooseFile);
    }
}

TEST (ProjectFiles, AnswersAfterTheViewIsGoneDoNothing)
{
    Fixture f (makeProject ("Harbour"));
    f.makeDirty();
    auto closed = false;

    f.view->confirmApplicationClose ([&closed] { closed = true; }, nullptr);
    f.view.reset();
    // Don't Save would close at once with a live view, as the table in the previous test shows.
    // That the callback stays silent here means the late answer was dropped because the view is
    // gone.
    f.desktop.answer (2);

    EXPECT_FALSE (closed);
}

//==============================================================================
// Exports.

TEST (ProjectFiles, ExportsSuggestCleanNamesInDocuments)
{
    struct Case
    {
        const char* projectName;
        int id;
        const char* title;
        const char* pattern;
        const char* suggestion;
    };

    // The suggestion is the cleaned project name plus the export's own ending. Hyphen and
    // underscore stay while colon and brackets go, so "Night Run: Part 2" gives "Night Run Part 2
    // Cue List.txt". The third name consists of brackets around an accented letter; nothing of it
    // remains, and "Project" steps in.
    const Case cases[] = {
        { "Night Run: Part 2", 5, "Export Project Cue List", "*.txt", "Night Run Part 2 Cue List.txt" },
        { "Cue-Sheet_v2 (final)", 4, "Export Project Report PDF", "*.pdf", "Cue-Sheet_v2 final Report.pdf" },
        { "(((\xc3\xa9)))", 6, "Export Cue Sheet", "*.xlsx", "Project - Cue Sheet.xlsx" },
        { "  Harbour  ", 6, "Export Cue Sheet", "*.xlsx", "Harbour - Cue Sheet.xlsx" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.projectName);
        Fixture f (makeProject (c.projectName));
        auto a = f.access();

        // The report and the cue sheet ask for their details first; Continue with empty fields.
        if (c.id != 5)
            f.desktop.scriptedResults.push_back (1);

        a.chooseExport (c.id);
        RecordingDesktopServices::pumpMessages();
        EXPECT_EQ (a.exportId(), c.id); // the box shows the choice while the flow runs

        auto* dialog = f.desktop.lastOf (Kind::saveDialog);
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->title, c.title);
        EXPECT_EQ (dialog->fileRequest.patterns, c.pattern);
        EXPECT_TRUE (dialog->fileRequest.warnAboutOverwriting);
        EXPECT_EQ (dialog->fileRequest.initialFileOrFolder, defaultDialogFolder().getChildFile (c.suggestion));
        EXPECT_EQ (f.desktop.requestsOf (Kind::dialog).size(), c.id == 5 ? 0u : 1u);
    }
}

TEST (ProjectFiles, DetailsDialogsHoldTheirFieldsAndCancelResetsTheBox)
{
    struct Case
    {
        int id;
        const char* title;
        // The names by which the window's text fields are looked up. The two exports share the
        // first three, and the cue sheet adds three more.
        juce::StringArray editors;
    };

    const Case cases[] = {
        { 4, "Project Report Details", { "composer", "director", "producer" } },
        { 6, "Cue Sheet Details", { "composer", "director", "producer", "publisher", "proSociety", "ipiCaeNumber" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        Fixture f (makeProject ("Harbour"));
        auto a = f.access();
        a.chooseExport (c.id);

        auto* request = f.desktop.lastOf (Kind::dialog);
        ASSERT_NE (request, nullptr);
        auto& window = *request->window;
        EXPECT_EQ (request->title, c.title);

        for (const auto& name : c.editors)
        {
            ASSERT_NE (window.getTextEditor (name), nullptr) << name;
            EXPECT_TRUE (window.getTextEditorContents (name).isEmpty());
        }

        if (c.id == 4)
        {
            auto* style = window.getComboBoxComponent ("pdfStyle");
            ASSERT_NE (style, nullptr);
            EXPECT_EQ (style->getText(), "Dark Mode");
            EXPECT_EQ (style->getItemText (1), "Light Mode");
        }

        EXPECT_TRUE (testing::findButton (window, "Continue")->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::returnKey)));
        EXPECT_TRUE (testing::findButton (window, "Cancel")->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::escapeKey)));

        // Cancel is delivered directly, without pumping. The box must return to 0, or choosing the
        // same export again below would be no change and would start nothing.
        f.desktop.answer (0);
        EXPECT_EQ (a.exportId(), 0);
        EXPECT_TRUE (f.desktop.requestsOf (Kind::saveDialog).empty());

        // A cancelled chooser ends the flow the same way.
        a.chooseExport (c.id);
        f.desktop.answer (1);
        // An empty file stands for a cancelled chooser. Backing out is not an error, so no message
        // may appear.
        f.desktop.chooseFile ({});
        EXPECT_EQ (a.exportId(), 0);
        EXPECT_TRUE (f.messages().empty());
    }
}

TEST (ProjectFiles, CueListExportWritesTheProjectAsItIsWhenTheChooserAnswers)
{
    Fixture f (makeProject ("Harbour", { makeCue ("1M1", "Opening") }));
    auto a = f.access();
    a.chooseExport (5);

    // An edit while the chooser is open is part of the export.
    auto cue = makeCue ("1M2", "Late Addition");
    ASSERT_TRUE (f.document.addCue (cue).succeeded());
    ASSERT_TRUE (f.document.isDirty());

    // The chooser is answered only now, after the late edit, and the name has no extension, so
    // ".txt" is added. The list must be built from the document at this moment and not from a copy
    // taken when the export was chosen.
    f.desktop.chooseFile (f.scratch.file ("list"));
    const auto written = f.scratch.file ("list.txt");
    ASSERT_TRUE (written.existsAsFile());

    // The file is read as raw bytes so that the line endings are checked exactly as written.
    // Removing the CR LF pairs first means that a line feed still found afterwards was a bare one.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (written.loadFileAsData (bytes));
    const auto text = bytes.toString();
    EXPECT_TRUE (text.contains ("Late Addition"));
    EXPECT_TRUE (text.contains ("\r\n"));
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n')); // every line ends in CR LF

    EXPECT_EQ (a.exportId(), 0);
    EXPECT_EQ (f.lastMessage(), "Project Cue List: Project Cue List exported.");
    EXPECT_EQ (f.messages().back()->icon, MessageIcon::information);
    EXPECT_EQ (f.document.getProject().getCues().size(), 2u);
}

TEST (ProjectFiles, ReportExportUsesTheTrimmedDetailsAndKeepsAnotherExtension)
{
    Fixture f (makeProject ("Harbour", { makeCue ("1M1", "Opening") }));
    auto a = f.access();
    a.chooseExport (4);

    auto& window = *f.desktop.lastOf (Kind::dialog)->window;
    window.getTextEditor ("composer")->setText ("  Ilse Maren  ");
    window.getComboBoxComponent ("pdfStyle")->setSelectedId (2);
    f.desktop.answer (1);

    // Unlike a project save, which turns "notes.txt" into "notes.qvproj", an export adds its
    // extension only where there is none. The PDF must therefore appear under "report.dat" itself.
    const auto chosen = f.scratch.file ("report.dat");
    f.desktop.chooseFile (chosen);
    ASSERT_TRUE (chosen.existsAsFile());
    EXPECT_EQ (f.lastMessage(), "Project Report: Project Report PDF exported.");

    juce::String output;
    const auto textFile = f.scratch.file ("report.txt");
    // Text inside a PDF is generally not readable in the raw file, so the external pdftotext tool
    // extracts it first. It must be installed for this test to pass.
    ASSERT_EQ (testing::runCommand ({ "pdftotext", "-enc", "UTF-8", chosen.getFullPathName(), textFile.getFullPathName() }, output), 0)
        << output;
    const auto text = textFile.loadFileAsString();
    EXPECT_TRUE (text.contains ("Ilse Maren"));
    EXPECT_FALSE (text.contains ("  Ilse Maren"));
    EXPECT_TRUE (text.contains ("Harbour"));
}

TEST (ProjectFiles, CueSheetExportReadsBackWithOpenpyxl)
{
    Fixture f (makeProject ("Harbour", { makeCue ("1M1", "Opening Titles") }));
    auto a = f.access();
    a.chooseExport (6);

    auto& window = *f.desktop.lastOf (Kind::dialog)->window;
    window.getTextEditor ("publisher")->setText ("\tNorth Pier Music ");
    f.desktop.answer (1);
    f.desktop.chooseFile (f.scratch.file ("sheet"));

    const auto written = f.scratch.file ("sheet.xlsx");
    ASSERT_TRUE (written.existsAsFile());
    EXPECT_EQ (f.lastMessage(), "Cue Sheet: Cue Sheet exported.");

    // Prints the non-empty cells of the workbook's sheets, joined by bars, so one text search
    // covers the whole file wherever a value was placed. The path travels as an argument and not
    // inside the script, so its characters need no escaping. Needs python3 with openpyxl.
    const auto script = "import openpyxl,sys\n"
                        "wb=openpyxl.load_workbook(sys.argv[1])\n"
                        "print('|'.join(str(c.value) for ws in wb for row in ws.iter_rows() for c in row if c.value is not None))\n";
    juce::String output;
    ASSERT_EQ (testing::runCommand ({ "/usr/bin/python3", "-c", script, written.getFullPathName() }, output), 0) << output;
    EXPECT_TRUE (output.contains ("Opening Titles")) << output;
    EXPECT_TRUE (output.contains ("|North Pier Music|") || output.contains ("North Pier Music")) << output;
    EXPECT_FALSE (output.contains ("\tNorth Pier Music")) << output;
}

TEST (ProjectFiles, ExportAsksBeforeReplacingTheFileTheExtensionLeadsToAndReportsFailures)
{
    Fixture f (makeProject ("Harbour"));
    auto a = f.access();
    const auto existing = f.scratch.file ("Film.txt");
    ASSERT_TRUE (existing.replaceWithText ("keep me"));

    a.chooseExport (5);
    // "Film" becomes "Film.txt", which exists, although the chooser was only given the shorter
    // name. That is why the flow has to ask its own question; refusing it ends the export quietly
    // and resets the box.
    f.desktop.chooseFile (f.scratch.file ("Film"));
    ASSERT_NE (f.desktop.lastOf (Kind::okCancel), nullptr);
    EXPECT_EQ (f.desktop.lastOf (Kind::okCancel)->title, "File Already Exists");
    f.desktop.answer (0);
    EXPECT_EQ (existing.loadFileAsString(), "keep me");
    EXPECT_EQ (a.exportId(), 0);
    EXPECT_TRUE (f.messages().empty());

    // An exporter failure shows its message under the export's title.
    const auto blocker = f.scratch.file ("file");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    a.chooseExport (5);
    f.desktop.chooseFile (blocker.getChildFile ("list.txt"));
    EXPECT_EQ (f.lastMessage(), "Project Cue List: Could not write the Project Cue List file.");
    EXPECT_EQ (f.messages().back()->icon, MessageIcon::warning);
    EXPECT_EQ (a.exportId(), 0);
}

//==============================================================================
// Drag to DAW.

TEST (ProjectFiles, DragToDawIsReadyOnlyForACueWithMusicalStructure)
{
    Fixture f (makeProject ("Harbour", { makeCue ("1M1", "Shell"), musicalCue ("1M2") }));
    auto a = f.access();

    struct Case
    {
        int selected;
        bool ready;
    };

    // The four selections are no cue, a cue without musical structure, one with it, and an index
    // beyond the two cues. The last must count as not ready instead of reading past the list.
    for (const auto& c : { Case { -1, false }, Case { 0, false }, Case { 1, true }, Case { 7, false } })
    {
        SCOPED_TRACE (c.selected);
        a.selectCue (c.selected);
        EXPECT_EQ (a.dragButton().isEnabled(), c.ready);
        // JUCE keeps a component's alpha in 8 bits, so 0.44 is stored as 112 / 255, about 0.4392.
        // The tolerance of half a step, about 0.002, allows for that rounding and no more.
        EXPECT_NEAR (a.dragButton().getAlpha(), c.ready ? 1.0f : 0.44f, 0.5f / 255.0f);
        EXPECT_EQ (a.dragButton().getTooltip(), c.ready ? "Drag tempo map into your DAW."
                                                        : "Select a solved cue with musical structure before dragging to DAW.");
    }

    // The last selection left the drag button disabled. The badge stays enabled regardless,
    // because it explains what makes a cue ready.
    EXPECT_TRUE (a.badge().isEnabled());
    EXPECT_FALSE (a.badge().getWantsKeyboardFocus());
    EXPECT_EQ (a.badge().getButtonText(), juce::String::charToString (static_cast<juce::juce_wchar> (0x2139)));
    const auto note = juce::String::charToString (static_cast<juce::juce_wchar> (0x266a));
    EXPECT_TRUE (a.badge().getTooltip().contains ("Only cues displaying the " + note + " symbol are ready"));
    EXPECT_TRUE (a.badge().getTooltip().contains ("If the " + note + " symbol is not visible"));
}

TEST (ProjectFiles, DragWritesAPrivateUniqueFileAndDeletesARefusedOne)
{
    Fixture f (makeProject ("Harbour", { musicalCue ("1M1") }));
    auto a = f.access();
    a.selectCue (0);
    f.desktop.now = juce::Time (1767225600000); // a fixed millisecond count
    const auto folder = privateTemporaryFolder ("quorvel-drag");
    // The folder may hold files from elsewhere, so the test compares counts before and after and
    // does not expect it to be empty.
    const auto filesBefore = folder.getNumberOfChildFiles (juce::File::findFiles);

    ASSERT_TRUE (a.startDrag());
    // The clock stands still, so the second drag arrives at the same name as the first. It must
    // not overwrite that file, which a DAW may still be reading, and so gets the suffix "-2".
    ASSERT_TRUE (a.startDrag());
    ASSERT_EQ (f.desktop.drags.size(), 2u);

    const auto first = folder.getChildFile ("Quorvel_ProjectCue_1767225600000.mid");
    const auto second = folder.getChildFile ("Quorvel_ProjectCue_1767225600000-2.mid");
    EXPECT_EQ (f.desktop.drags[0], juce::StringArray (juce::URL (first).toString (false)));
    EXPECT_EQ (f.desktop.drags[1], juce::StringArray (juce::URL (second).toString (false)));
    EXPECT_TRUE (first.existsAsFile());
    EXPECT_TRUE (second.existsAsFile());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), filesBefore + 2);

    // Standard MIDI File header.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (first.loadFileAsData (bytes));
    EXPECT_TRUE (bytes.toString().startsWith ("MThd"));

    // With nothing queued the desktop accepted both earlier drags; this one it refuses. The file
    // is written before the drag begins, so after a refusal the "-3" file has to be removed again.
    f.desktop.scriptedDragStarts.push_back (false);
    EXPECT_FALSE (a.startDrag());
    EXPECT_FALSE (folder.getChildFile ("Quorvel_ProjectCue_1767225600000-3.mid").exists());
    EXPECT_EQ (a.dragButton().getTooltip(), "Drag tempo map into your DAW."); // a refused drag keeps it
}

TEST (ProjectFiles, InvalidStructureWritesNothingAndSaysSoInTheTooltip)
{
    Fixture f (makeProject ("Harbour", { musicalCue ("1M1", 0.0) }));
    auto a = f.access();
    a.selectCue (0);
    // The button is enabled because the cue has a structure; the tempo of 0 only comes to light
    // when the map is built. The failure then shows in the tooltip, with no file written and no
    // drag requested.
    EXPECT_TRUE (a.dragButton().isEnabled());
    const auto filesBefore = privateTemporaryFolder ("quorvel-drag").getNumberOfChildFiles (juce::File::findFiles);

    EXPECT_FALSE (a.startDrag());
    EXPECT_EQ (a.dragButton().getTooltip(), "Could not create a MIDI tempo map for this cue.");
    EXPECT_TRUE (f.desktop.drags.empty());
    EXPECT_EQ (privateTemporaryFolder ("quorvel-drag").getNumberOfChildFiles (juce::File::findFiles), filesBefore);

    // The failure text is not permanent. Refreshing and selecting the cue again brings back the
    // normal tooltip, even though the cue itself has not changed.
    f.view->refresh();
    a.selectCue (0);
    EXPECT_EQ (a.dragButton().getTooltip(), "Drag tempo map into your DAW.");
}

// 3 px does nothing, 4 px fires once per press, a refusal is retried once, the next press starts afresh.
TEST (ProjectFiles, DragGestureFiresOncePerPressAndRetriesARefusalOnce)
{
    ProjectDragToDawButton button;
    button.setBounds (0, 0, 120, 30);
    std::deque<bool> answers;
    auto calls = 0;
    button.onDragStart = [&]
    {
        ++calls;
        // An empty queue means the drag is accepted, so the first press needs no set-up. Queued
        // answers are used one for each call.
        const auto answer = answers.empty() ? true : answers.front();

        if (! answers.empty())
            answers.pop_front();

        return answer;
    };

    auto source = juce::Desktop::getInstance().getMainMouseSource();
    // Press and drag events share the same starting point, (10, 10), so the argument is exactly
    // the distance moved: event (3) lies 3 px from the press and event (4) lies 4 px from it.
    const auto event = [&] (float x)
    {
        return juce::MouseEvent (source, { 10.0f + x, 10.0f }, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &button, &button, juce::Time(), { 10.0f, 10.0f }, juce::Time(), 1, false);
    };

    button.mouseDown (event (0));
    button.mouseDrag (event (3));
    EXPECT_EQ (calls, 0);
    button.mouseDrag (event (4));
    button.mouseDrag (event (9));
    EXPECT_EQ (calls, 1);
    button.mouseUp (event (9));

    // Three refusals are queued and six moves follow, from 4 to 9 px, but only two calls may come:
    // the first try and one retry, taking the count from 1 to 3. The third refusal stays in the
    // queue and answers the next press.
    answers = { false, false, false };
    button.mouseDown (event (0));
    for (auto x = 4; x < 10; ++x)
        button.mouseDrag (event (static_cast<float> (x)));
    EXPECT_EQ (calls, 3);
    button.mouseUp (event (9));

    button.mouseDown (event (0));
    button.mouseDrag (event (5));
    EXPECT_EQ (calls, 4);
}

TEST (ProjectFiles, BadgePaintsBrighterWhenHoveredAndPressed)
{
    ProjectInfoBadgeButton badge;
    badge.setSize (16, 16);

    // The fill's alpha shows in the pixel just inside the circle's left edge, away from the symbol.
    const auto fillAt = [&badge] (bool highlighted, bool down)
    {
        // The image starts fully transparent, so the alpha read back comes from the badge's own
        // painting. A new one is made for each state, or the layers would add up and make later
        // states look stronger.
        juce::Image image (juce::Image::ARGB, 16, 16, true);
        juce::Graphics g (image);
        badge.paintButton (g, highlighted, down);
        return image.getPixelAt (4, 8).getAlpha();
    };

    const auto normal = fillAt (false, false);
    const auto hovered = fillAt (true, false);
    const auto pressed = fillAt (true, true);
    EXPECT_GT (normal, 0);
    EXPECT_LT (normal, hovered);
    EXPECT_LT (hovered, pressed);
}

} // namespace quorvel

//==============================================================================
// Through JUCE's own dialogs on a display: on_screen.sh runs these under Xvfb and sets
// QUORVEL_ON_SCREEN_TESTS; xdotool types and presses keys as a user would.
namespace quorvel
{
namespace
{
    // The dialogs take their time on a busy machine.
    template <typename Condition>
    bool pumpUntil (Condition condition, int timeoutMs = 10000)
    {
        // Forwards with a default limit of 10 seconds. Waiting for a condition lets a fast machine
        // go on at once, where a fixed delay would have to suit the slowest one.
        return testing::pumpUntil (condition, timeoutMs);
    }

    using testing::projectview::modalComponent;
    using testing::projectview::onScreen;
    using testing::projectview::xdotool;
    using OnScreenView = testing::projectview::ProjectViewOnScreen;
} // namespace

TEST (ProjectFilesOnScreen, OpenAndSaveAsThroughTheRealDialogWithTypedPaths)
{
    // GTEST_SKIP returns from the test, so it has to come before the view is put on the screen.
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    OnScreenView s;
    ASSERT_TRUE (s.waitUntilShowing());
    const auto source = s.scratch.file ("source.qvproj");
    {
        TimelineDocument other;
        other.newProject (makeProject ("Opened Film", { makeCue ("1M1", "Opening"), makeCue ("1M2", "Chase") }));
        ASSERT_TRUE (other.saveProjectAs (source).succeeded());
    }

    ProjectFilesTestAccess a { s.view };
    a.open();
    ASSERT_TRUE (s.typeIntoFileDialog (source));
    // The chooser's answer comes through the message loop some time after the keys were typed, so
    // the test waits for the document to take over the path before it looks at anything else.
    ASSERT_TRUE (pumpUntil ([&s, &source] { return s.document.getFile() == source; }));
    EXPECT_EQ (s.document.getProject().getInfo().projectName, "Opened Film");
    EXPECT_EQ (a.selectedCueIndex(), 0);

    // Typed without an extension: the project extension is added.
    a.saveAs();
    ASSERT_TRUE (s.typeIntoFileDialog (s.scratch.file ("Typed Copy")));
    const auto copy = s.scratch.file ("Typed Copy.qvproj");
    ASSERT_TRUE (pumpUntil ([&s, &copy] { return s.document.getFile() == copy; }));
    EXPECT_EQ (jq (".project.info.projectName", copy), "Opened Film");
    EXPECT_FALSE (s.document.isDirty());
}

TEST (ProjectFilesOnScreen, CloseWithUnsavedChangesAsksAndEscapeKeepsRunning)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    OnScreenView s;
    ASSERT_TRUE (s.waitUntilShowing());
    s.document.newProject (makeProject ("Harbour"));
    auto info = s.document.getProject().getInfo();
    info.projectName = "Harbour Lights";
    ASSERT_TRUE (s.document.updateProjectInfo (info).succeeded());

    auto closes = 0;
    const auto askAndPress = [&] (const char* key)
    {
        s.view.confirmApplicationClose ([&closes] { ++closes; }, nullptr);
        // The keys go to whatever window has the focus, so the test first waits for the alert box
        // to exist and then for it, or a child of it, to hold the keyboard focus. A key sent
        // sooner could land elsewhere and the box would never close.
        ASSERT_TRUE (pumpUntil ([] { return dynamic_cast<juce::AlertWindow*> (modalComponent()) != nullptr; }));
        auto* box = modalComponent();
        EXPECT_EQ (box->getName(), "Unsaved Changes");
        ASSERT_TRUE (pumpUntil ([box] { return box->hasKeyboardFocus (true); }, 3000));
        xdotool ({ "key", key });
        EXPECT_TRUE (pumpUntil ([] { return modalComponent() == nullptr; }));
    };

    askAndPress ("Escape");
    // The box's answer comes through the message loop after it closed, and whatever it posts after it.
    testing::pumpPosted();
    testing::pumpPosted();
    // Nothing observable marks a close that does not happen, so there is no condition to wait for.
    // The queue is emptied first, and only then does a count of 0 mean that Escape kept the
    // application running.
    EXPECT_EQ (closes, 0);
    EXPECT_TRUE (s.document.isDirty());

    askAndPress ("ctrl+d");
    // Here there is something to wait for, so the test pumps until the callback has run. The count
    // moves from 0 to 1, which also confirms that the earlier Escape left nothing pending that
    // would close later.
    EXPECT_TRUE (pumpUntil ([&closes] { return closes == 1; }));
    EXPECT_TRUE (s.document.isDirty()); // Don't Save closes without saving
}

} // namespace quorvel
