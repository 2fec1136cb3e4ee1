#include "ui/project/ProjectPendingEditTestAccess.h"

#include "project/RoundTripSupport.h"
#include "ui/RecordingDesktopServices.h"
#include "ui/calculator/PanelTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

// Text typed into a field of the Project view and never confirmed with Return: every action that
// reads the project commits it first, as Return would, and a refused value stops the action.
namespace quorvel
{

namespace
{
    using testing::RecordingDesktopServices;
    using Kind = RecordingDesktopServices::Kind;

    Project makeProject()
    {
        auto project = roundtrip::makeFixtureProject ("Harbour", "Ada Brandt", "Ilse Maren", "2026-03-02", "2026-04-30");
        project.setCues ({ testing::openingCue() });
        // Two blocks, so that every control of the schedule bar has something to act on.
        const auto id = testing::openingCue().id;
        project.setScheduleAssignments ({ { id, { 2026, 3, 2 }, { 2026, 3, 4 } }, { id, { 2026, 3, 9 }, { 2026, 3, 11 } } });
        return project;
    }

    // A saved, clean project with its only cue selected, in a view on the recording desktop.
    struct Fixture
    {
        RecordingDesktopServices desktop;
        ScopedDesktopServices scopedDesktop { desktop };
        testing::ScratchFolder scratch;
        juce::File file = scratch.file ("Harbour.qvproj");
        TimelineDocument document;
        std::unique_ptr<ProjectModeComponent> view;
        juce::StringArray events;

        Fixture()
        {
            testing::ensureHeadlessMonitor();
            document.newProject (makeProject());
            EXPECT_TRUE (document.saveProjectAs (file).succeeded());
            view = std::make_unique<ProjectModeComponent> (document);
            view->setSize (1272, 700);
            view->onProjectSaved = [this] { events.add ("saved"); };
            access().selectFirstCue();
        }

        ProjectPendingEditTestAccess access() { return { *view }; }

        ~Fixture()
        {
            view.reset();
            RecordingDesktopServices::pumpMessages (5);
        }

        // As the keyboard types: at the caret, with the editor's own change notification.
        static void type (juce::TextEditor& editor, const juce::String& text)
        {
            editor.moveCaretToEnd();
            editor.insertTextAtCaret (text);
        }

        const Cue& cue() const { return document.getProject().getCues().front(); }

        juce::StringArray shown (Kind kind) const
        {
            juce::StringArray texts;

            for (auto* request : desktop.requestsOf (kind))
                texts.add (request->title + ": " + request->message);

            return texts;
        }
    };

    // One row per action of the view that reads the project. Questions are answered Cancel, file
    // dialogs cancelled, so only what the action reads first is left to check.
    struct Action
    {
        const char* name;
        std::function<void (Fixture&)> run;
    };

    const Action actions[] = {
        { "Save", [] (Fixture& f) { f.access().save(); } },
        { "Save As", [] (Fixture& f) { f.access().saveAs(); } },
        { "New Project", [] (Fixture& f) { f.access().newProject(); } },
        { "Open", [] (Fixture& f) { f.access().open(); } },
        { "export", [] (Fixture& f) { f.access().exportCueList(); } },
        { "Drag to DAW", [] (Fixture& f) { f.access().drag(); } },
        { "Open in Calculator", [] (Fixture& f) { f.access().openInCalculator (f.cue().id); } },
        { "close", [] (Fixture& f) { f.view->confirmApplicationClose ([&f] { f.events.add ("closed"); }, nullptr); } },
        { "Assign Schedule", [] (Fixture& f) { f.access().clickScheduleBarButton ("Assign Schedule"); } },
        { "Remove Schedule", [] (Fixture& f) { f.access().clickScheduleBarButton ("Remove Schedule"); } },
        { "Working Days", [] (Fixture& f) { f.access().clickScheduleBarButton ("Working Days v"); } },
        { "Schedule Block", [] (Fixture& f) { f.access().chooseScheduleBlock (2); } },
    };

    // One row per kind of field: what is typed, and where the document keeps it.
    struct Field
    {
        const char* name;
        std::function<juce::TextEditor& (ProjectPendingEditTestAccess&)> editor;
        const char* typed;
        std::function<std::string (const Project&)> stored;
        const char* expected;
    };

    const Field fields[] = {
        { "cue name", [] (ProjectPendingEditTestAccess& a) -> juce::TextEditor& { return a.cueName(); }, " v2",
          [] (const Project& p) { return p.getCues().front().cueName; }, "Opening v2" },
        { "notes", [] (ProjectPendingEditTestAccess& a) -> juce::TextEditor& { return a.notes(); }, "Brass swell\n",
          [] (const Project& p) { return p.getCues().front().notes; }, "Brass swell\n" },
        { "project name", [] (ProjectPendingEditTestAccess& a) -> juce::TextEditor& { return a.projectName(); }, " Lights",
          [] (const Project& p) { return p.getInfo().projectName; }, "Harbour Lights" },
    };
} // namespace

TEST (ProjectPendingEdit, EveryActionCommitsTheFieldBeingTypedInFirst)
{
    for (const auto& field : fields)
    {
        for (const auto& action : actions)
        {
            SCOPED_TRACE (juce::String (field.name) + ", " + action.name);
            Fixture f;
            f.desktop.scriptedResults.push_back (0);
            f.desktop.scriptedFiles.push_back ({});
            auto a = f.access();
            auto& editor = field.editor (a);
            Fixture::type (editor, field.typed);

            action.run (f);
            RecordingDesktopServices::pumpMessages();

            EXPECT_EQ (field.stored (f.document.getProject()), field.expected);
            // Through the text operations every field answers for itself (the notes field keeps its own text).
            EXPECT_EQ (editor.getTextInRange ({ 0, editor.getTotalNumChars() }).toStdString(), field.expected);
            EXPECT_TRUE (f.shown (Kind::message).isEmpty()) << f.shown (Kind::message).joinIntoString ("\n");
        }
    }
}

// Save writes what the screen shows, once, and the close question follows the commit's change.
TEST (ProjectPendingEdit, SaveWritesTheTypedTextAndCloseAsksAboutIt)
{
    {
        Fixture f;
        Fixture::type (f.access().cueName(), " v2");
        f.access().save();

        EXPECT_EQ (testing::savedValue (".project.cues[0].cueName", f.file), "Opening v2");
        EXPECT_EQ (f.events.joinIntoString (","), "saved");
        EXPECT_FALSE (f.document.isDirty());
        EXPECT_EQ (f.access().cueName().getText(), "Opening v2");
    }

    // A clean project, text in NOTES, a close request: the question is asked, Cancel keeps the text.
    Fixture f;
    Fixture::type (f.access().notes(), "Strings only");
    f.desktop.scriptedResults.push_back (0);
    f.view->confirmApplicationClose ([&f] { f.events.add ("closed"); }, nullptr);
    RecordingDesktopServices::pumpMessages();

    ASSERT_EQ (f.desktop.requestsOf (Kind::dialog).size(), 1u);
    EXPECT_EQ (f.desktop.requestsOf (Kind::dialog).front()->title, "Unsaved Changes");
    EXPECT_FALSE (f.events.contains ("closed"));
    EXPECT_EQ (f.cue().notes, "Strings only");
    EXPECT_EQ (f.access().notes().getText(), "Strings only");
    EXPECT_TRUE (f.document.isDirty());
}

// A value that Return would refuse stops every action with the same message, and the field shows
// the stored value again.
TEST (ProjectPendingEdit, RefusedValueStopsTheActionWithItsMessage)
{
    struct Refusal
    {
        const char* name;
        std::function<void (ProjectPendingEditTestAccess&)> type;
        const char* message;
        std::function<juce::String (ProjectPendingEditTestAccess&)> shown;
        const char* restored;
    };

    const Refusal refusals[] = {
        { "bad start date", [] (ProjectPendingEditTestAccess& a) { a.startDate().setText ("31-02-2026"); },
          "Project Info: Start date must use DD-MM-YYYY format.",
          [] (ProjectPendingEditTestAccess& a) { return a.startDate().getText(); }, "02-03-2026" },
        { "blank cue name", [] (ProjectPendingEditTestAccess& a) { a.cueName().setText ("  "); },
          "Cue Details: Cue name is required.", [] (ProjectPendingEditTestAccess& a) { return a.cueName().getText(); },
          "Opening" },
    };

    for (const auto& refusal : refusals)
    {
        for (const auto& action : actions)
        {
            SCOPED_TRACE (juce::String (refusal.name) + ", " + action.name);
            Fixture f;
            const auto before = f.file.loadFileAsString();
            auto a = f.access();
            refusal.type (a);

            action.run (f);
            RecordingDesktopServices::pumpMessages();

            EXPECT_EQ (f.shown (Kind::message), juce::StringArray (refusal.message));
            EXPECT_EQ (refusal.shown (a), refusal.restored);
            // Nothing went on: no question, no file dialog, no write, no close, no new project.
            EXPECT_EQ (f.desktop.requests.size(), 1u);
            EXPECT_TRUE (f.events.isEmpty()) << f.events.joinIntoString (",");
            EXPECT_EQ (f.file.loadFileAsString(), before);
            EXPECT_FALSE (f.document.isDirty());
            EXPECT_EQ (f.document.getProject().getInfo().projectName, "Harbour");
            EXPECT_EQ (f.access().exportId(), 0);
        }
    }
}

// Only typed text is committed: on a project whose frame rate no item matches, the form's own check
// would stop every action, and the application could never close.
TEST (ProjectPendingEdit, UntouchedFieldsCommitNothing)
{
    Fixture f;
    auto info = f.document.getProject().getInfo();
    info.fps.label = "17";
    auto project = f.document.getProject();
    project.setInfo (info);
    f.document.newProject (project);
    f.access().selectFirstCue();

    f.view->confirmApplicationClose ([&f] { f.events.add ("closed"); }, nullptr);
    f.access().openInCalculator (f.cue().id);

    EXPECT_EQ (f.events.joinIntoString (","), "closed");
    EXPECT_TRUE (f.desktop.requests.empty());
    EXPECT_FALSE (f.document.getUndoManager().canUndo());

    // Saving still commits the whole form, and stops there.
    f.access().save();
    EXPECT_EQ (f.shown (Kind::message), juce::StringArray ("Project Info: FPS selection is invalid."));
    EXPECT_EQ (f.events.joinIntoString (","), "closed");
}

} // namespace quorvel
