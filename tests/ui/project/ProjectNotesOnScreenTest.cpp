#include "ui/project/ProjectModeComponent.h"

#include "ui/project/CalendarScheduleComponent.h"

#include "support/MessageLoop.h"
#include "support/TestSupport.h"
#include "ui/calculator/PanelTestSupport.h"
#include "ui/project/ProjectPendingEditTestAccess.h"
#include "ui/project/ProjectViewOnScreen.h"

#include <gtest/gtest.h>

// The NOTES field of the Project view driven as a user drives it, on a display: on_screen.sh runs
// these under Xvfb (with and without a window manager) and sets QUORVEL_ON_SCREEN_TESTS.
namespace quorvel
{
namespace
{
    using testing::pumpUntil;
    using testing::projectview::makeCue;
    using testing::projectview::makeProject;
    using testing::projectview::onScreen;
    using testing::projectview::xdotool;

    struct NotesOnScreen : public testing::projectview::ProjectViewOnScreen
    {
        ProjectPendingEditTestAccess access { view };

        explicit NotesOnScreen (std::vector<Cue> cues)
        {
            document.newProject (makeProject ("Harbour", std::move (cues)));
            view.refresh();
        }

        LongTextEditor& notes() { return access.notes(); }

        // A real click on a cue's row in the calendar's cue column, which selects that cue.
        bool selectCue (int row)
        {
            auto* calendar = testing::findFirst<CalendarScheduleComponent> (view);
            auto* cueViewport = calendar != nullptr ? testing::findFirst<juce::Viewport> (*calendar) : nullptr;
            auto* column = cueViewport != nullptr ? cueViewport->getViewedComponent() : nullptr;

            if (column == nullptr)
                return false;

            const auto rowCentre = CalendarScheduleComponent::dateHeaderHeight + row * calendar->getRowHeight() + calendar->getRowHeight() / 2;
            const auto point = column->localPointToGlobal (juce::Point<int> (40, rowCentre));
            xdotool ({ "mousemove", juce::String (point.x), juce::String (point.y) });
            pumpUntil ([column] { return column->isMouseOver (true); }, 1000);
            xdotool ({ "click", "1" });

            const auto name = document.getProject().getCues()[static_cast<std::size_t> (row)].cueName;
            return pumpUntil ([this, name] { return access.cueName().getText().toStdString() == name; }, 3000);
        }

        bool clickIntoNotes() { return focusByClicking (notes()); }

        // The project as saved to a file and read back.
        Project savedAndReadBack()
        {
            const auto file = scratch.file ("notes.qvproj");
            EXPECT_TRUE (document.saveProjectAs (file).succeeded());
            TimelineDocument reader;
            EXPECT_TRUE (reader.openProject (file).succeeded());
            return reader.getProject();
        }

        static void pumpKeys() { testing::pumpPosted(); }

        // A real double-click on the character at `index`; true once the field has selected more
        // than that character.
        static bool doubleClickOnCharacter (juce::TextEditor& field, int index)
        {
            const auto before = field.getCaretRectangleForCharIndex (index);
            const auto after = field.getCaretRectangleForCharIndex (index + 1);
            const auto point = field.localPointToGlobal (juce::Point<int> ((before.getX() + after.getX()) / 2, before.getCentreY()));
            xdotool ({ "mousemove", juce::String (point.x), juce::String (point.y) });
            pumpUntil ([&field] { return field.isMouseOver (true); }, 1000);
            xdotool ({ "click", "--repeat", "2", "--delay", "60", "1" });
            return pumpUntil ([&field] { return field.getHighlightedRegion().getLength() > 1; }, 3000);
        }
    };

    // The X clipboard as another program reads it, while the field's process serves it.
    juce::String clipboardThroughXclip()
    {
        juce::ChildProcess process;

        if (! process.start (juce::StringArray { "timeout", "10", "xclip", "-o", "-selection", "clipboard" }, juce::ChildProcess::wantStdOut))
            return "xclip did not start";

        pumpUntil ([&process] { return ! process.isRunning(); }, 12000);
        return process.readAllProcessOutput();
    }

    Cue cueWithNotes (const std::string& id, const std::string& name, const std::string& notes)
    {
        auto cue = makeCue (id, name);
        cue.notes = notes;
        return cue;
    }
} // namespace

TEST (ProjectNotesOnScreen, UndoInAnotherCuesNotesNeverBringsBackTheFirstCuesText)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    NotesOnScreen s ({ makeCue ("1M1", "Opening"), makeCue ("1M2", "Chase") });
    ASSERT_TRUE (s.waitUntilShowing());
    ASSERT_TRUE (s.selectCue (0));
    ASSERT_TRUE (s.clickIntoNotes());

    xdotool ({ "type", "--delay", "5", "Call the director" });
    ASSERT_TRUE (pumpUntil ([&s] { return s.notes().getStoredText() == "Call the director"; }, 5000));
    xdotool ({ "key", "ctrl+a", "BackSpace", "Tab" });
    ASSERT_TRUE (pumpUntil ([&s] { return s.notes().getStoredText().empty() && ! s.notes().hasKeyboardFocus (true); }, 5000));

    ASSERT_TRUE (s.selectCue (1));
    ASSERT_TRUE (s.clickIntoNotes());
    xdotool ({ "key", "ctrl+z", "ctrl+z", "Tab" });
    pumpUntil ([&s] { return ! s.notes().hasKeyboardFocus (true); }, 3000);
    s.pumpKeys();

    EXPECT_EQ (s.notes().getStoredText(), "");
    const auto saved = s.savedAndReadBack();
    ASSERT_EQ (saved.getCues().size(), 2u);

    for (const auto& cue : saved.getCues())
        EXPECT_EQ (cue.notes, "") << cue.cueName;
}

// A pasted BEL is dropped on the way in: the field shows what the file then holds.
TEST (ProjectNotesOnScreen, APastedBellNeverGivesAFieldThatLooksLikeTheTextWithoutIt)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    NotesOnScreen s ({ makeCue ("1M1", "Opening") });
    ASSERT_TRUE (s.waitUntilShowing());
    ASSERT_TRUE (s.selectCue (0));
    ASSERT_TRUE (s.clickIntoNotes());

    juce::SystemClipboard::copyTextToClipboard (juce::String::fromUTF8 ("A\aB\x7f" "C\x1b" "D"));
    xdotool ({ "key", "ctrl+v", "Tab" });
    ASSERT_TRUE (pumpUntil ([&s] { return ! s.notes().hasKeyboardFocus (true); }, 5000));
    s.pumpKeys();

    const auto saved = s.savedAndReadBack();
    ASSERT_EQ (saved.getCues().size(), 1u);
    EXPECT_EQ (saved.getCues()[0].notes, s.notes().getStoredText());
    EXPECT_EQ (saved.getCues()[0].notes, "ABCD");
}

// A real double-click selects the word by the Unicode rule; the field's copy puts it on the system
// clipboard.
TEST (ProjectNotesOnScreen, ADoubleClickOnAWordWithAnAccentCopiesTheWholeWord)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    NotesOnScreen s ({ cueWithNotes ("1M1", "Opening", "solo caf\xc3\xa9 strings") });
    ASSERT_TRUE (s.waitUntilShowing());
    ASSERT_TRUE (s.selectCue (0));
    ASSERT_TRUE (s.clickIntoNotes());
    juce::SystemClipboard::copyTextToClipboard ("nothing copied");

    auto& notes = s.notes();
    ASSERT_TRUE (NotesOnScreen::doubleClickOnCharacter (notes, 6));
    // The field's own Copy, as its context menu and Ctrl+C run it, onto the system clipboard.
    notes.copy();
    EXPECT_TRUE (pumpUntil ([] { return juce::SystemClipboard::getTextFromClipboard() == juce::String::fromUTF8 ("caf\xc3\xa9"); }, 3000))
        << juce::SystemClipboard::getTextFromClipboard() << " with " << notes.getTextInRange (notes.getHighlightedRegion())
        << " selected, focus in the field: " << notes.hasKeyboardFocus (false);
}

// CUE NAME steps over words and selects them as NOTES does: Ctrl+Shift+Right from the start takes
// "café" whole (JUCE's own rule stops at "caf"). The selection goes to the X clipboard by the
// field's own copy, and is then typed over and saved.
TEST (ProjectNotesOnScreen, CtrlShiftRightInCueNameSelectsAnAccentedWordWhole)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    NotesOnScreen s ({ makeCue ("1M1", "caf\xc3\xa9 cr\xc3\xa8me") });
    ASSERT_TRUE (s.waitUntilShowing());
    ASSERT_TRUE (s.selectCue (0));
    auto& field = s.access.cueName();
    ASSERT_TRUE (NotesOnScreen::focusByClicking (field));

    xdotool ({ "key", "--delay", "40", "Home", "ctrl+shift+Right" });
    ASSERT_TRUE (pumpUntil ([&field] { return ! field.getHighlightedRegion().isEmpty(); }, 3000));
    field.copy();
    EXPECT_EQ (clipboardThroughXclip(), juce::String::fromUTF8 ("caf\xc3\xa9"));

    xdotool ({ "type", "--delay", "40", "X" });
    xdotool ({ "key", "Tab" });
    ASSERT_TRUE (pumpUntil ([&field] { return ! field.hasKeyboardFocus (true); }, 5000));
    s.pumpKeys();
    const auto saved = s.savedAndReadBack();
    ASSERT_EQ (saved.getCues().size(), 1u);
    EXPECT_EQ (saved.getCues()[0].cueName, "X cr\xc3\xa8me");
}

// A double-click in CUE NAME selects the word by the same rule: "café" up to the dash after it
// (JUCE's own double-click takes every character beyond ASCII into the word).
TEST (ProjectNotesOnScreen, ADoubleClickInCueNameSelectsTheWordAsInNotes)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    NotesOnScreen s ({ makeCue ("1M1", "solo caf\xc3\xa9\xe2\x80\x94" "cr\xc3\xa8me") });
    ASSERT_TRUE (s.waitUntilShowing());
    ASSERT_TRUE (s.selectCue (0));
    auto& field = s.access.cueName();
    ASSERT_TRUE (NotesOnScreen::focusByClicking (field));
    field.setCaretPosition (0);
    ASSERT_TRUE (NotesOnScreen::doubleClickOnCharacter (field, 6));
    field.copy();
    EXPECT_EQ (clipboardThroughXclip(), juce::String::fromUTF8 ("caf\xc3\xa9"))
        << "selected: " << field.getHighlightedText();
}

} // namespace quorvel
