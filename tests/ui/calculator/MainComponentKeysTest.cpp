#include "MainComponentTestAccess.h"
#include "PanelTestSupport.h"

#include "ui/RecordingDesktopServices.h"

#include <gtest/gtest.h>

#include <vector>

// The screen's shortcuts and its key listeners, pressed straight into the screen's handlers.
namespace quorvel
{
namespace
{
    using Kind = testing::RecordingDesktopServices::Kind;
    using AppViewMode = MainComponent::AppViewMode;

    const auto command = juce::ModifierKeys::commandModifier;
    const auto shift = juce::ModifierKeys::shiftModifier;

    struct Keys : public ::testing::Test
    {
        testing::RecordingDesktopServices desktop;
        ScopedDesktopServices scopedDesktop { desktop };
        MainComponent screen;
        MainComponentTestAccess access { screen };

        Keys() { screen.setTapTempoMarkerKey (juce::KeyPress ('m')); }

        static void pump() { testing::RecordingDesktopServices::pumpMessages (5); }

        void enterTapTempo()
        {
            access.state().updateActiveSegment ([] (SegmentData& segment)
                                                { segment.isDurationMode = segment.isTapTempoMode = true; });
            pump();
        }

        static Cue makeCue (const std::string& number)
        {
            Cue cue;
            cue.id = CueId::fromString ("cue-" + number);
            cue.cueNumber = number;
            cue.cueName = "Cue " + number;
            cue.durationSeconds = 30.0;
            return cue;
        }

        size_t cueCount() { return access.document().getProject().getCues().size(); }
    };

    // A screen of its own for each case of a table.
    struct CloseScene
    {
        testing::RecordingDesktopServices desktop;
        ScopedDesktopServices scopedDesktop { desktop };
        MainComponent screen;
        MainComponentTestAccess access { screen };
        int closes = 0;

        void requestClose() { screen.requestApplicationClose ([this] { ++closes; }); }
    };

    // Every label text of a component tree: what a refresh of the Project view rewrites. The title's
    // unsaved-changes star is left out: an undo leaves the project changed.
    juce::StringArray labelTexts (juce::Component& root)
    {
        juce::StringArray texts;

        if (auto* label = dynamic_cast<juce::Label*> (&root))
            texts.add (label->getText().trimCharactersAtEnd (" *"));

        for (auto* child : root.getChildren())
            texts.addArray (labelTexts (*child));

        return texts;
    }
} // namespace

TEST_F (Keys, KeysWithoutCommandGoOnToTheWindow)
{
    const juce::KeyPress keys[] = {
        juce::KeyPress ('s'),        juce::KeyPress ('S', shift, 'S'), juce::KeyPress (','),
        juce::KeyPress ('z'),        juce::KeyPress ('Z', shift, 'Z'), juce::KeyPress ('m'),
        juce::KeyPress (juce::KeyPress::spaceKey),
        juce::KeyPress ('q', command, 0),
    };

    access.document().addCue (makeCue ("1M1"));

    for (const auto view : { AppViewMode::calculator, AppViewMode::project })
    {
        access.showView (view);

        for (const auto& key : keys)
        {
            SCOPED_TRACE (key.getTextDescription());
            EXPECT_FALSE (screen.keyPressed (key));
            EXPECT_FALSE (screen.keyPressed (key, &screen));
        }
    }

    EXPECT_EQ (cueCount(), 1u);
    EXPECT_TRUE (desktop.requests.empty());
}

TEST_F (Keys, CommandZUndoesAndCommandShiftZRedoesTheProjectInBothViews)
{
    struct Case
    {
        AppViewMode view;
        juce::KeyPress undo;
        juce::KeyPress redo;
    };

    const Case cases[] = {
        { AppViewMode::calculator, juce::KeyPress ('z', command, 0), juce::KeyPress ('Z', command | shift, 0) },
        { AppViewMode::project, juce::KeyPress ('Z', command, 0), juce::KeyPress ('z', command | shift, 0) },
    };

    // A view that has shown once is refreshed by the shortcut, shown or hidden; one that never showed
    // reads the document when it first shows.
    auto& project = access.project();
    access.showView (AppViewMode::project);

    for (const auto& c : cases)
    {
        access.showView (c.view);
        project.refresh();
        const auto withoutCue = labelTexts (project);

        ASSERT_TRUE (access.document().addCue (makeCue ("2M" + std::to_string ((int) c.view))).succeeded());
        project.refresh();
        const auto withCue = labelTexts (project);
        ASSERT_NE (withoutCue, withCue);

        // The view is not told about the undo: the shortcut refreshes it, shown or hidden.
        EXPECT_TRUE (screen.keyPressed (c.undo));
        EXPECT_EQ (cueCount(), 0u);
        EXPECT_EQ (labelTexts (project).joinIntoString ("|"), withoutCue.joinIntoString ("|"));

        EXPECT_TRUE (screen.keyPressed (c.redo));
        EXPECT_EQ (cueCount(), 1u);
        EXPECT_EQ (labelTexts (project).joinIntoString ("|"), withCue.joinIntoString ("|"));

        EXPECT_TRUE (screen.keyPressed (c.undo));
        ASSERT_EQ (cueCount(), 0u);
    }
}

TEST_F (Keys, CommandZWithNothingToUndoIsStillConsumed)
{
    ASSERT_FALSE (access.document().getUndoManager().canUndo());
    const auto dirty = access.document().isDirty();

    EXPECT_TRUE (screen.keyPressed (juce::KeyPress ('z', command, 0)));
    EXPECT_TRUE (screen.keyPressed (juce::KeyPress ('z', command | shift, 0)));
    EXPECT_EQ (access.document().isDirty(), dirty);
    EXPECT_EQ (cueCount(), 0u);
}

TEST_F (Keys, CommandIsNeverTheMarkerKeySoCommandSSavesWithMarkerS)
{
    screen.setTapTempoMarkerKey (juce::KeyPress ('S'));
    enterTapTempo();
    desktop.advanceMilliseconds (100.0);
    access.tap();
    desktop.advanceMilliseconds (600.0);

    EXPECT_TRUE (screen.keyPressed (juce::KeyPress ('s', command, 0)));
    EXPECT_FALSE (access.markerPending());
    EXPECT_FALSE (screen.keyPressed (juce::KeyPress ('s', command, 0), &screen));

    // Without Command, S is the marker key and is never typed.
    EXPECT_TRUE (screen.keyPressed (juce::KeyPress ('S', shift, 'S'), &screen));
    EXPECT_TRUE (access.markerPending());
    screen.setTapTempoMarkerKey (juce::KeyPress ('m'));
}

TEST_F (Keys, CommandSSavesTheProjectFromEitherView)
{
    const juce::KeyPress saves[] = { juce::KeyPress ('s', command, 0), juce::KeyPress ('S', command | shift, 0) };

    for (const auto view : { AppViewMode::calculator, AppViewMode::project })
    {
        access.showView (view);

        for (const auto& key : saves)
        {
            // A project without a file is saved through the Save As chooser.
            const auto before = desktop.requestsOf (Kind::saveDialog).size();
            EXPECT_TRUE (screen.keyPressed (key));
            ASSERT_EQ (desktop.requestsOf (Kind::saveDialog).size(), before + 1);
            desktop.chooseFile ({});
        }
    }
}

TEST_F (Keys, CloseRequestGoesOnAtOnceWhenSavedAndAsksFirstWhenChanged)
{
    int closes = 0;
    screen.requestApplicationClose ([&closes] { ++closes; });
    EXPECT_EQ (closes, 1);
    EXPECT_TRUE (desktop.requests.empty());

    testing::ensureHeadlessMonitor();
    ASSERT_TRUE (access.document().addCue (makeCue ("1M1")).succeeded());
    screen.requestApplicationClose ([&closes] { ++closes; });
    ASSERT_EQ (desktop.requestsOf (Kind::dialog).size(), 1u);
    EXPECT_EQ (desktop.lastOf (Kind::dialog)->title, "Unsaved Changes");

    // Cancel keeps the application running and the project as it was.
    desktop.answer (0);
    pump();
    EXPECT_EQ (closes, 1);
    EXPECT_TRUE (access.document().isDirty());
    EXPECT_EQ (cueCount(), 1u);
}

// A close request while a dialog or question is open neither quits, dropping what it holds, nor
// stacks a second question over it: the open one is brought back to the front. Once it is answered,
// the next request goes on as usual.
TEST (MainComponentClose, ARequestWhileADialogIsOpenBringsItBackInsteadOfClosing)
{
    testing::ensureHeadlessMonitor();

    struct Case
    {
        const char* name;
        std::function<void (CloseScene&)> open;
        Kind kind;
        // The project has unsaved changes, so the request after the answer asks first.
        bool changed;
    };

    const Case cases[] = {
        { "Edit Cue", [] (CloseScene& s) { testing::findButton (s.screen, "EDIT CUE")->triggerClick(); }, Kind::dialog, false },
        { "New Shell Cue", [] (CloseScene& s)
          {
              s.access.showView (AppViewMode::project);
              testing::findButton (s.screen, "+ New Shell Cue")->triggerClick();
          },
          Kind::dialog, false },
        { "Unsaved Changes", [] (CloseScene& s)
          {
              ASSERT_TRUE (s.access.document().addCue (Keys::makeCue ("1M1")).succeeded());
              s.requestClose();
          },
          Kind::dialog, true },
        { "Save As", [] (CloseScene& s) { s.screen.keyPressed (juce::KeyPress ('s', command, 0)); }, Kind::saveDialog, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CloseScene s;
        c.open (s);
        Keys::pump();
        ASSERT_EQ (s.desktop.requestsOf (c.kind).size(), 1u);
        ASSERT_TRUE (s.desktop.hasUnanswered());

        const auto shown = s.desktop.requests.size();
        s.requestClose();
        s.requestClose();
        Keys::pump();
        EXPECT_EQ (s.closes, 0);
        EXPECT_EQ (s.desktop.requests.size(), shown);
        EXPECT_EQ (s.desktop.broughtToFront, 2);

        // Cancelled: only the project's own changes decide the next request.
        if (c.kind == Kind::saveDialog)
            s.desktop.chooseFile ({});
        else
            s.desktop.answer (0);

        Keys::pump();
        s.requestClose();
        Keys::pump();
        EXPECT_EQ (s.closes, c.changed ? 0 : 1);
        EXPECT_EQ (s.desktop.requests.size(), shown + (c.changed ? 1u : 0u));
    }
}

} // namespace quorvel
