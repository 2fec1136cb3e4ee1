/*
 * Drives a real main screen while a Project-view field holds uncommitted text, and checks what
 * reaches the document, the file and the user. The fixture routes desktop requests to a recorder,
 * saves a one-cue project in a scratch folder and opens the Project view on it. A test then types
 * into an editor, triggers an action on the screen and compares the field, the stored project, the
 * saved file or the recorded requests.
 */
#include "MainComponentTestAccess.h"
#include "PanelTestSupport.h"

#include "ui/RecordingDesktopServices.h"
#include "ui/project/ProjectPendingEditTestAccess.h"

#include <gtest/gtest.h>

// The screen's own roads into the project (its shortcuts, the view switch, the close request) while a
// Project-view field holds text that was typed and never confirmed with Return.
namespace quorvel
{
namespace
{
    using Kind = testing::RecordingDesktopServices::Kind;
    using AppViewMode = MainComponent::AppViewMode;

    const auto command = juce::ModifierKeys::commandModifier;
    const auto shift = juce::ModifierKeys::shiftModifier;

    // The screen in the Project view, on a saved, clean project whose only cue is selected.
    struct PendingEdit : public ::testing::Test
    {
        // Members are built in this order and destroyed in reverse, so the recorder is installed
        // before the screen exists and outlives it. The file path likewise needs the scratch
        // folder first.
        testing::RecordingDesktopServices desktop;
        ScopedDesktopServices scopedDesktop { desktop };
        testing::ScratchFolder scratch;
        juce::File file = scratch.file ("Harbour.qvproj");
        MainComponent screen;
        MainComponentTestAccess access { screen };
        ProjectPendingEditTestAccess project { access.project() };

        PendingEdit()
        {
            testing::ensureHeadlessMonitor();
            // The save follows the added cue, so the project starts clean with the cue on disk. A
            // dirty flag or a dialog seen later then comes from what the test did.
            EXPECT_TRUE (access.document().addCue (testing::openingCue()).succeeded());
            EXPECT_TRUE (access.document().saveProjectAs (file).succeeded());
            access.setViewMode (AppViewMode::project);
            project.selectFirstCue();
        }

        // The body runs before the members are destroyed, so messages still queued are delivered
        // while the screen and the recorder exist.
        ~PendingEdit() override { testing::RecordingDesktopServices::pumpMessages (5); }

        // Appends at the caret and stops there: no Return is sent, so the text stays unconfirmed
        // in the field.
        static void type (juce::TextEditor& editor, const juce::String& text)
        {
            editor.moveCaretToEnd();
            editor.insertTextAtCaret (text);
        }

        const Project& stored() { return access.document().getProject(); }
    };
} // namespace

TEST_F (PendingEdit, CommandSSavesTheTextBeingTypedInACueOrAProjectField)
{
    struct Case
    {
        const char* name;
        juce::TextEditor& editor;
        const char* typed;
        const char* filter;
        const char* saved;
    };

    // Both cases share one screen and run in order: the first save must leave the document clean
    // for the second. Typed text is appended, so "Opening" plus " v2" is saved as "Opening v2".
    const Case cases[] = {
        { "cue name", project.cueName(), " v2", ".project.cues[0].cueName", "Opening v2" },
        { "project name", project.projectName(), " Lights", ".project.info.projectName", "Untitled Project Lights" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        type (c.editor, c.typed);

        EXPECT_TRUE (screen.keyPressed (juce::KeyPress ('s', command, 0)));

        EXPECT_EQ (testing::savedValue (c.filter, file), c.saved);
        EXPECT_EQ (c.editor.getText(), c.saved);
        EXPECT_FALSE (access.document().isDirty());
        EXPECT_TRUE (desktop.requests.empty());
    }
}

TEST_F (PendingEdit, CloseRequestOnACleanProjectAsksAboutTypedNotesAndCancelKeepsThem)
{
    // The document is clean before the typing, so the dialog below can only be due to text that it
    // has not yet received.
    ASSERT_FALSE (access.document().isDirty());
    type (project.notes(), "Strings only");
    auto closes = 0;

    screen.requestApplicationClose ([&closes] { ++closes; });

    ASSERT_EQ (desktop.requestsOf (Kind::dialog).size(), 1u);
    EXPECT_EQ (desktop.lastOf (Kind::dialog)->title, "Unsaved Changes");
    desktop.answer (0);
    testing::RecordingDesktopServices::pumpMessages (5);

    EXPECT_EQ (closes, 0);
    EXPECT_EQ (project.notes().getText(), "Strings only");
    // The notes are in the document as well as in the field: the close request committed them, and
    // cancelling did not take them back.
    EXPECT_EQ (stored().getCues().front().notes, "Strings only");
}

// Undo takes back the typed edit, committed first, and leaves the edit before it alone.
TEST_F (PendingEdit, CommandZUndoesTheTypedTextAsItsOwnStep)
{
    auto info = stored().getInfo();
    info.projectName = "Harbour";
    ASSERT_TRUE (access.document().updateProjectInfo (info).succeeded());
    // The name was changed directly in the document, so the view must reread it before the typing.
    // Otherwise its name field could still hold the old value when the pending edit is committed.
    access.project().refresh();
    type (project.cueName(), " v2");

    EXPECT_TRUE (screen.keyPressed (juce::KeyPress ('z', command, 0)));
    EXPECT_EQ (stored().getCues().front().cueName, "Opening");
    EXPECT_EQ (stored().getInfo().projectName, "Harbour");
    EXPECT_EQ (project.cueName().getText(), "Opening");

    EXPECT_TRUE (screen.keyPressed (juce::KeyPress ('z', command | shift, 0)));
    EXPECT_EQ (stored().getCues().front().cueName, "Opening v2");
}

// A refused value keeps the user where the message is about, and stops every road out of the view.
TEST_F (PendingEdit, RefusedValueStopsTheShortcutsTheViewSwitchAndTheClose)
{
    const auto before = file.loadFileAsString();
    auto closes = 0;
    const std::function<void()> roads[] = {
        [this] { screen.keyPressed (juce::KeyPress ('s', command, 0)); },
        [this] { screen.keyPressed (juce::KeyPress ('z', command, 0)); },
        [this] { access.setViewMode (AppViewMode::calculator); },
        [this, &closes] { screen.requestApplicationClose ([&closes] { ++closes; }); },
    };

    for (const auto& road : roads)
    {
        // The text has the right shape, but February has no day 31. A refusal puts the old date
        // back in the field, so the bad value is set again for each road.
        project.startDate().setText ("31-02-2026");
        const auto shown = desktop.requestsOf (Kind::message).size();

        road();

        // Exactly one more message per road: a silent refusal fails here, and so does one reported
        // twice.
        ASSERT_EQ (desktop.requestsOf (Kind::message).size(), shown + 1);
        EXPECT_EQ (desktop.lastOf (Kind::message)->message, "Start date must use DD-MM-YYYY format.");
        EXPECT_EQ (project.startDate().getText(), "15-01-2026");
        EXPECT_EQ (access.viewMode(), AppViewMode::project);
    }

    EXPECT_EQ (closes, 0);
    EXPECT_EQ (file.loadFileAsString(), before);
    EXPECT_FALSE (access.document().isDirty());
    // If the two counts agree, every recorded request was a message, so no save or close dialog
    // was opened along the way.
    EXPECT_EQ (desktop.requests.size(), desktop.requestsOf (Kind::message).size());
}

} // namespace quorvel
