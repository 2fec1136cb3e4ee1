#include "MainComponentOnScreenSupport.h"

#include "project/RoundTripSupport.h"
#include "ui/calculator/PanelTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

// What the user typed survives every control of the Project view, the shortcuts are heard after a
// control has disabled itself, and a long paste leaves a field editable. Real clicks, keys and the
// X clipboard through xdotool and xclip, under Xvfb through on_screen.sh; each check reads the
// saved file.
namespace quorvel
{
using namespace onscreen;

namespace
{
    // A project whose only cue has two schedule blocks, so that every control of the schedule bar
    // acts: Remove Schedule is enabled and the block box holds two blocks.
    Project scheduledProject()
    {
        auto project = roundtrip::makeFixtureProject ("Harbour", "Ada Brandt", "Ilse Maren", "2026-03-02", "2026-04-30");
        const auto cue = testing::openingCue();
        project.setCues ({ cue });
        project.setScheduleAssignments ({ { cue.id, { 2026, 3, 2 }, { 2026, 3, 4 } },
                                          { cue.id, { 2026, 3, 9 }, { 2026, 3, 11 } } });
        return project;
    }

    struct ProjectOnScreen : public EditingSavedProject
    {
        bool showScheduled()
        {
            if (! waitUntilShowing())
                return false;

            access.document().newProject (scheduledProject());

            if (! access.document().saveProjectAs (file).succeeded())
                return false;

            showView (MainComponent::AppViewMode::project);
            return true;
        }

        juce::Button& button (const juce::String& text)
        {
            auto* found = testing::findButton (access.project(), text);
            EXPECT_NE (found, nullptr) << text;
            return *found;
        }

        bool typeAtEnd (juce::TextEditor& editor, const juce::String& text)
        {
            clickOnScreen (editor);

            if (! pumpUntil ([&editor] { return editor.hasKeyboardFocus (true); }))
            {
                ADD_FAILURE() << "the field never had the keyboard focus";
                return false;
            }

            editor.moveCaretToEnd();
            // Through the text operations every field answers for itself (the notes field keeps its own text).
            const auto held = [&editor] { return editor.getTextInRange ({ 0, editor.getTotalNumChars() }); };
            const auto expected = held() + text;
            runWhilePumping ({ "timeout", "10", "xdotool", "type", "--delay", "20", text });
            const auto typed = pumpUntil ([&held, expected] { return held() == expected; });
            EXPECT_TRUE (typed) << held();
            return typed;
        }

        // xclip stays in the background serving the clipboard until another program takes it: it
        // gets no pipe of ours to hold open.
        static bool putOnClipboard (const juce::File& source)
        {
            juce::ChildProcess process;

            if (! process.start (juce::StringArray { "xclip", "-selection", "clipboard", "-i", source.getFullPathName() }, 0))
                return false;

            pumpUntil ([&process] { return ! process.isRunning(); }, 10000);
            return ! process.isRunning() && process.getExitCode() == 0;
        }

        void press (const juce::String& keys) { runWhilePumping ({ "timeout", "10", "xdotool", "key", keys }); }
    };
} // namespace

// Typing in CUE NAME or NOTES, then a click on a control of the schedule bar: the control acts, and
// Ctrl+S saves what was typed.
TEST (MainComponentActionsOnScreen, ScheduleBarControlsKeepWhatWasTyped)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    struct Field
    {
        const char* name;
        std::function<juce::TextEditor& (ProjectPendingEditTestAccess&)> editor;
        const char* typed;
        const char* saved;
        const char* expected;
    };

    const Field fields[] = {
        { "CUE NAME", [] (ProjectPendingEditTestAccess& a) -> juce::TextEditor& { return a.cueName(); }, " Suite",
          ".project.cues[0].cueName", "Opening Suite" },
        { "NOTES", [] (ProjectPendingEditTestAccess& a) -> juce::TextEditor& { return a.notes(); }, "Brass swell",
          ".project.cues[0].notes", "Brass swell" },
    };

    struct Control
    {
        const char* button;
        const char* blocksSaved; // how many blocks the file holds afterwards
    };

    const Control controls[] = { { "Assign Schedule", "2" }, { "Remove Schedule", "0" }, { "Working Days v", "2" } };

    for (const auto& field : fields)
    {
        for (const auto& control : controls)
        {
            SCOPED_TRACE (juce::String (field.name) + ", " + control.button);
            ProjectOnScreen s;
            ASSERT_TRUE (s.showScheduled());
            ASSERT_TRUE (s.typeAtEnd (field.editor (s.project), field.typed));

            clickOnScreen (s.button (control.button));
            pumpPosted();
            // The working-days menu is left without a choice.
            juce::PopupMenu::dismissAllActiveMenus();
            pumpPosted();
            s.press ("ctrl+s");

            EXPECT_TRUE (pumpUntil ([&] { return s.saved (field.saved) == field.expected; })) << s.saved (field.saved);
            EXPECT_EQ (s.saved (".project.scheduleAssignments | length"), control.blocksSaved);
            EXPECT_FALSE (s.access.document().isDirty());
        }
    }
}

// Remove Schedule takes the cue's blocks away and so disables itself: Ctrl+S and Ctrl+Z act right
// after, with no click in between.
TEST (MainComponentActionsOnScreen, ShortcutsActRightAfterAButtonDisabledItself)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    ProjectOnScreen s;
    ASSERT_TRUE (s.showScheduled());
    auto& remove = s.button ("Remove Schedule");

    clickOnScreen (remove);
    ASSERT_TRUE (pumpUntil ([&s] { return s.access.document().getProject().getScheduleAssignments().empty(); }));
    ASSERT_FALSE (remove.isEnabled());
    EXPECT_TRUE (pumpUntil ([&s] { return s.screen.hasKeyboardFocus (true); })) << "the keyboard focus rests nowhere";
    s.press ("ctrl+s");
    EXPECT_TRUE (pumpUntil ([&s] { return s.saved (".project.scheduleAssignments | length") == "0"; }));
    EXPECT_FALSE (s.access.document().isDirty());

    s.press ("ctrl+z");
    EXPECT_TRUE (pumpUntil ([&s] { return s.access.document().getProject().getScheduleAssignments().size() == 2; }));
    EXPECT_TRUE (s.access.document().isDirty());
}

// A paste of 5,000 characters into a name field: the field takes the first 4,096, says so, and stays
// editable; "Short" typed over it is what Ctrl+S saves.
TEST (MainComponentActionsOnScreen, ALongPasteLeavesTheFieldEditable)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    struct Field
    {
        const char* name;
        std::function<juce::TextEditor& (ProjectPendingEditTestAccess&)> editor;
        const char* saved;
    };

    const Field fields[] = {
        { "CUE NAME", [] (ProjectPendingEditTestAccess& a) -> juce::TextEditor& { return a.cueName(); },
          ".project.cues[0].cueName" },
        { "PROJECT NAME", [] (ProjectPendingEditTestAccess& a) -> juce::TextEditor& { return a.projectName(); },
          ".project.info.projectName" },
    };

    testing::ScratchFolder scratch;
    const auto pasted = juce::String::repeatedString ("0123456789", 500);
    const auto source = scratch.file ("paste.txt");
    ASSERT_TRUE (source.replaceWithText (pasted));

    for (const auto& field : fields)
    {
        SCOPED_TRACE (field.name);
        ProjectOnScreen s;
        ASSERT_TRUE (s.showScheduled());
        auto& editor = field.editor (s.project);
        ASSERT_TRUE (ProjectOnScreen::putOnClipboard (source));

        clickOnScreen (editor);
        ASSERT_TRUE (pumpUntil ([&editor] { return editor.hasKeyboardFocus (true); }));
        s.press ("ctrl+a");
        s.press ("ctrl+v");
        ASSERT_TRUE (pumpUntil ([&editor] { return editor.getTotalNumChars() == BoundedTextEditor::maxWholeChars; }))
            << editor.getTotalNumChars();
        EXPECT_TRUE (editor.getText() == pasted.substring (0, BoundedTextEditor::maxWholeChars));
        EXPECT_FALSE (editor.isReadOnly());
        EXPECT_EQ (editor.getTooltip(), boundReachedNotice (BoundedTextEditor::maxWholeChars));

        s.press ("ctrl+a");
        runWhilePumping ({ "timeout", "10", "xdotool", "type", "--delay", "20", "Short" });
        s.press ("ctrl+s");
        EXPECT_TRUE (pumpUntil ([&] { return s.saved (field.saved) == "Short"; })) << s.saved (field.saved).substring (0, 40);
        EXPECT_FALSE (editor.isReadOnly());
    }
}

} // namespace quorvel
