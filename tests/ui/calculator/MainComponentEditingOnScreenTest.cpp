#include "MainComponentOnScreenSupport.h"

#include "core/Utf8Text.h"
#include "project/ProjectFileService.h"
#include "ui/LateClipboardHolder.h"
#include "ui/x11/X11ClipboardText.h"

#include <gtest/gtest.h>

#include <iostream>
#include <vector>

// Editing checks that need a real window: the focus really moves, JUCE posts the field's Return
// and focus loss as it does for a user, and the clipboard is the X11 one. They run under Xvfb
// through on_screen.sh.
namespace quorvel
{
using namespace onscreen;

namespace
{
    // The bytes on the X clipboard, in hex, read by xclip while the window answers.
    std::string clipboardBytes()
    {
        return runWhilePumping ({ "sh", "-c", "timeout 10 xclip -o -selection clipboard | od -An -tx1 | tr -d ' \\n'" })
            .toStdString();
    }
} // namespace

TEST (MainComponentEditingOnScreen, ReturnCommitsANumberTwiceAndATimecodeOnce)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    Editing s;
    ASSERT_TRUE (s.waitUntilShowing());

    ASSERT_TRUE (s.focus (s.access.tempoEditor()));
    ASSERT_TRUE (s.type (s.access.tempoEditor(), "120.12345", [&s] { return s.active().tempo == 120.12345; }));
    EXPECT_DOUBLE_EQ (s.active().tempo, 120.12345);
    ASSERT_TRUE (s.pressReturn (s.access.tempoEditor()));
    EXPECT_DOUBLE_EQ (s.active().tempo, 120.123);
    EXPECT_TRUE (pumpUntil ([&s] { return s.access.tempoEditor().getText() == "120.123"; }))
        << s.access.tempoEditor().getText();

    // A chained segment's start field shows its timeline start after each refresh.
    s.access.state().addSegment();
    s.access.state().updateActiveSegment ([] (SegmentData& segment)
                                          {
                                              segment.isChained = true;
                                              segment.startTimecode = "00:00:30:00";
                                              segment.endTimecode = "00:01:00:00";
                                          });
    ASSERT_TRUE (pumpUntil ([&s] { return s.access.startEditor().getText() == s.active().effectiveStartTimecode; }))
        << s.access.startEditor().getText() << " shown, " << s.active().effectiveStartTimecode << " expected";

    ASSERT_TRUE (s.focus (s.access.startEditor()));
    ASSERT_TRUE (s.type (s.access.startEditor(), "00:00:45:00", [&s] { return s.active().startTimecode == "00:00:45:00"; }));
    ASSERT_TRUE (s.pressReturn (s.access.startEditor()));
    EXPECT_EQ (s.active().startTimecode, "00:00:45:00");
    EXPECT_EQ (s.active().endTimecode, "00:01:00:00");
}

TEST (MainComponentEditingOnScreen, AClickElsewhereComesAfterTheFieldsCommit)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    Editing s;
    ASSERT_TRUE (s.waitUntilShowing());

    // The stepper's press moves the focus to the screen; its step must outlast the field's commit.
    ASSERT_TRUE (s.focus (s.access.tempoEditor()));
    ASSERT_TRUE (s.type (s.access.tempoEditor(), "100", [&s] { return s.active().tempo == 100.0; }));
    clickOnScreen (s.access.tempoUp());
    ASSERT_TRUE (pumpUntil ([&s] { return s.access.tempoEditor().getText() == "101.000"; }))
        << s.access.tempoEditor().getText();
    EXPECT_DOUBLE_EQ (s.active().tempo, 101.0);

    // The Musical Mode switch, clicked while a field holds typed text.
    const auto musical = s.active().isMusicalMode;
    ASSERT_TRUE (s.focus (s.access.numeratorEditor()));
    ASSERT_TRUE (s.type (s.access.numeratorEditor(), "007", [&s] { return s.active().timeSignature.numerator == 7; }));
    clickOnScreen (s.access.musicalMode());
    ASSERT_TRUE (pumpUntil ([&s, musical] { return s.active().isMusicalMode != musical; }));
    EXPECT_TRUE (pumpUntil ([&s] { return s.access.numeratorEditor().getText() == "7"; }))
        << s.access.numeratorEditor().getText();
    EXPECT_EQ (s.active().timeSignature.numerator, 7);
}

// Return leaves every field that it commits; the screen takes the focus, so the window's shortcuts
// are heard at once, without a click.
TEST (MainComponentEditingOnScreen, ReturnHandsTheFocusToTheScreenInEveryFieldThatItLeaves)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    EditingSavedProject s;
    ASSERT_TRUE (s.show());
    using View = MainComponent::AppViewMode;

    struct Field
    {
        const char* name;
        View view;
        juce::TextEditor& editor;
    };

    const Field fields[] = {
        { "start timecode", View::calculator, s.access.startEditor() },
        { "end timecode", View::calculator, s.access.endEditor() },
        { "duration", View::calculator, s.access.durationEditor() },
        { "meter numerator", View::calculator, s.access.numeratorEditor() },
        { "tempo", View::calculator, s.access.tempoEditor() },
        { "bars", View::calculator, s.access.barsEditor() },
        { "project name", View::project, s.project.projectName() },
        { "reels", View::project, s.project.reels() },
        { "start date", View::project, s.project.startDate() },
        { "deadline", View::project, s.project.deadline() },
        { "cue name", View::project, s.project.cueName() },
        { "cue number", View::project, s.project.cueNumber() },
        { "reel", View::project, s.project.reel() },
    };

    auto checked = 0;

    for (const auto& field : fields)
    {
        SCOPED_TRACE (field.name);
        s.showView (field.view);

        // The duration field takes input only in Duration input, the bars only in Musical Mode.
        if (! field.editor.isShowing() || ! field.editor.isEnabled())
            continue;

        ++checked;
        ASSERT_TRUE (s.focus (field.editor));
        s.pressReturn (field.editor);
        EXPECT_TRUE (pumpUntil ([&s] { return s.screen.hasKeyboardFocus (false); }, 2000));

        // The shortcut is offered to the window, as the window system does it.
        EXPECT_TRUE (s.window.getPeer()->handleKeyPress (juce::KeyPress ('s', juce::ModifierKeys::commandModifier, 0)));
    }

    EXPECT_GE (checked, 11);
}

// The project name typed through the window, then Ctrl+S with the field still focused, or right after
// Return with no click between: the save holds the typed name.
TEST (MainComponentEditingOnScreen, TypedProjectNameIsSavedByCommandSWithOrWithoutReturn)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    struct Case
    {
        const char* what;
        std::vector<juce::StringArray> keyRuns; // each one xdotool run
        bool returnFirst;
    };

    // In one run the Ctrl+S reaches the X server while the posted Return is still being handled.
    const Case cases[] = { { "Ctrl+S while typing", { { "ctrl+s" } }, false },
                           { "Return, then Ctrl+S", { { "Return" }, { "ctrl+s" } }, true },
                           { "Return and Ctrl+S in one run", { { "Return", "ctrl+s" } }, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EditingSavedProject s;
        ASSERT_TRUE (s.show());
        s.showView (MainComponent::AppViewMode::project);
        auto& name = s.project.projectName();

        clickOnScreen (name);
        ASSERT_TRUE (pumpUntil ([&name] { return name.hasKeyboardFocus (true); }));
        name.moveCaretToEnd();
        runWhilePumping ({ "timeout", "10", "xdotool", "type", "--delay", "20", " Two" });

        for (const auto& keys : c.keyRuns)
        {
            juce::StringArray command { "timeout", "10", "xdotool", "key" };
            command.addArray (keys);
            runWhilePumping (command);
        }

        EXPECT_TRUE (pumpUntil ([&s] { return s.saved (".project.info.projectName") == "Untitled Project Two"; }))
            << s.saved (".project.info.projectName");
        EXPECT_FALSE (s.access.document().isDirty());

        // JUCE posts the field's Return, so a Ctrl+S read in the same batch of X events saves
        // first, and the Return hands the focus over in a later turn of the loop.
        if (c.returnFirst)
        {
            EXPECT_TRUE (pumpUntil ([&s] { return s.screen.hasKeyboardFocus (false); }, 2000));
        }
    }
}

// A note of about 1 MB is edited whole: the end of the field is the note's real end, select-all
// takes all of it, and the saved file holds exactly what the field shows.
TEST (MainComponentEditingOnScreen, ALongNoteIsEditedWholeAndSavedAsShown)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    struct Case
    {
        const char* what;
        std::vector<juce::StringArray> keyRuns; // each one xdotool run
        const char* typed;
        const char* savedLength;
        const char* savedEnd;
    };

    const auto note = juce::String::repeatedString ("notes ", 174763);
    const Case cases[] = { { "Ctrl+End, then typing", { { "ctrl+End" } }, " TAIL", "1048583", "notes  TAIL" },
                           { "Ctrl+A, then Delete", { { "ctrl+a" }, { "Delete" } }, "", "0", "" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto cue = testing::openingCue();
        cue.notes = note.toStdString();
        EditingSavedProject s;
        ASSERT_TRUE (s.show (cue));
        s.showView (MainComponent::AppViewMode::project);
        auto& notes = s.project.notes();
        ASSERT_EQ (notes.getTotalNumChars(), note.length());

        clickOnScreen (notes);
        ASSERT_TRUE (pumpUntil ([&notes] { return notes.hasKeyboardFocus (true); }));

        for (const auto& keys : c.keyRuns)
        {
            juce::StringArray command { "timeout", "10", "xdotool", "key" };
            command.addArray (keys);
            runWhilePumping (command);
        }

        if (juce::String (c.typed).isNotEmpty())
            runWhilePumping ({ "timeout", "10", "xdotool", "type", "--delay", "20", c.typed });

        runWhilePumping ({ "timeout", "10", "xdotool", "key", "ctrl+s" });

        EXPECT_TRUE (pumpUntil ([&s, &c] { return s.saved (".project.cues[0].notes | length") == c.savedLength; }))
            << s.saved (".project.cues[0].notes | length");
        EXPECT_EQ (s.saved (".project.cues[0].notes | endswith (\"" + juce::String (c.savedEnd) + "\")"), "true");
        EXPECT_EQ (notes.getStoredText(), s.access.document().getProject().getCues().front().notes);
    }
}

// Ctrl+A, Ctrl+C in a note that holds a word far wider than the field: the X clipboard gets the
// stored word, character for character, with nothing the field uses to wrap it.
TEST (MainComponentEditingOnScreen, CopyingANoteGivesTheStoredTextOnly)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    const auto word = juce::String::repeatedString ("x", 2000);
    auto cue = testing::openingCue();
    cue.notes = word.toStdString();
    EditingSavedProject s;
    ASSERT_TRUE (s.show (cue));
    s.showView (MainComponent::AppViewMode::project);
    auto& notes = s.project.notes();

    clickOnScreen (notes);
    ASSERT_TRUE (pumpUntil ([&notes] { return notes.hasKeyboardFocus (true); }));
    runWhilePumping ({ "timeout", "10", "xdotool", "key", "ctrl+a", "ctrl+c" });

    juce::String copied;

    for (int attempt = 0; attempt < 20 && copied != word; ++attempt)
        copied = runWhilePumping ({ "timeout", "10", "xclip", "-o", "-selection", "clipboard" });

    EXPECT_EQ (copied.length(), 2000);
    EXPECT_EQ (copied, word);
}

// Text typed into NOTES of a clean project: the close request commits it, so the question is asked,
// and Escape (Cancel) keeps the application and the text.
TEST (MainComponentEditingOnScreen, CloseRequestWhileTypingNotesAsksAndCancelKeepsTheText)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    EditingSavedProject s;
    ASSERT_TRUE (s.show());
    s.showView (MainComponent::AppViewMode::project);
    auto& notes = s.project.notes();
    ASSERT_FALSE (s.access.document().isDirty());

    clickOnScreen (notes);
    ASSERT_TRUE (pumpUntil ([&notes] { return notes.hasKeyboardFocus (true); }));
    runWhilePumping ({ "timeout", "10", "xdotool", "type", "--delay", "20", "Strings only" });
    ASSERT_TRUE (pumpUntil ([&notes] { return notes.getText() == "Strings only"; })) << notes.getText();

    auto closes = 0;
    s.screen.requestApplicationClose ([&closes] { ++closes; });
    const auto question = [] { return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent()); };
    ASSERT_TRUE (pumpUntil ([&question] { return question() != nullptr; }));
    EXPECT_EQ (question()->getName(), "Unsaved Changes");
    ASSERT_TRUE (pumpUntil ([&question] { return question() != nullptr && question()->hasKeyboardFocus (true); }));
    // Without a window manager the X input focus stays on the main window, where the click put it:
    // the key goes to the question's own window. A busy machine can lose it while the box is still
    // being mapped, so it is pressed again, saying so, while the box stays open.
    const auto box = juce::String (static_cast<juce::int64> (reinterpret_cast<juce::pointer_sized_int> (question()->getPeer()->getNativeHandle())));

    for (auto attempt = 0; attempt < 4 && question() != nullptr; ++attempt)
    {
        if (attempt > 0)
            std::cout << "Escape was not heard by the question; pressing it again" << std::endl;

        runWhilePumping ({ "timeout", "10", "xdotool", "key", "--window", box, "Escape" });
        pumpUntil ([&question] { return question() == nullptr; }, 2000);
    }

    EXPECT_EQ (question(), nullptr);
    // A close that the dismissed question would have let through arrives posted.
    ASSERT_TRUE (pumpPosted());

    EXPECT_EQ (closes, 0);
    EXPECT_EQ (notes.getText(), "Strings only");
    EXPECT_EQ (s.access.document().getProject().getCues().front().notes, "Strings only");
}

// A note holding a character beyond U+FFFF as the surrogate pair escape that Python and JUCE's
// writer give: it is one character in the field, on the clipboard and to BackSpace, so the note
// left behind saves.
TEST (MainComponentEditingOnScreen, APairEscapeInANoteIsOneCharacterToCopyAndDelete)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    EditingSavedProject s;
    ASSERT_TRUE (s.openWithNote ("violin \\ud83c\\udfbb"));
    auto& notes = s.project.notes();
    EXPECT_EQ (notes.getStoredText(), "violin \xf0\x9f\x8e\xbb");

    ASSERT_TRUE (s.clickIntoNotes());
    runWhilePumping ({ "timeout", "10", "xdotool", "key", "ctrl+a", "ctrl+c" });

    const std::string violinBytes = "76696f6c696e20f09f8ebb"; // "violin " and U+1F3BB in UTF-8
    std::string copied;

    for (int attempt = 0; attempt < 20 && copied != violinBytes; ++attempt)
        copied = clipboardBytes();

    EXPECT_EQ (copied, violinBytes);

    runWhilePumping ({ "timeout", "10", "xdotool", "key", "ctrl+End", "BackSpace" });
    s.expectSavedNote ("violin ", "violin ");
}

// Half of a pair on its own, as earlier versions wrote it: the project opens with U+FFFD in its
// place, and saves.
TEST (MainComponentEditingOnScreen, ALoneHalfInANoteOpensAndSaves)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    EditingSavedProject s;
    ASSERT_TRUE (s.openWithNote ("lone\\ud83dhigh"));
    auto& notes = s.project.notes();
    EXPECT_EQ (notes.getStoredText(), "lone\xef\xbf\xbdhigh");

    ASSERT_TRUE (s.clickIntoNotes());
    runWhilePumping ({ "timeout", "10", "xdotool", "key", "ctrl+End" });
    runWhilePumping ({ "timeout", "10", "xdotool", "type", "--delay", "20", "!" });
    s.expectSavedNote ("lone\xef\xbf\xbdhigh!", "lone\\ufffdhigh!");
}

// The clipboard holding the bytes of half a pair (ED A0 BD), as another program may put there:
// pasted into NOTES, the project still saves and opens again.
TEST (MainComponentEditingOnScreen, PastingHalfAPairIntoNotesSavesAFileThatOpens)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    EditingSavedProject s;
    ASSERT_TRUE (s.show());
    s.showView (MainComponent::AppViewMode::project);
    auto& notes = s.project.notes();

    // xclip stays in the background to serve the selection until another program takes it; its
    // output goes nowhere, so that the read of ours ends.
    runWhilePumping ({ "sh", "-c", "printf 'a\\355\\240\\275z' | xclip -selection clipboard -i > /dev/null 2>&1" });
    std::string onClipboard;

    for (int attempt = 0; attempt < 20 && onClipboard != "61eda0bd7a"; ++attempt)
        onClipboard = clipboardBytes();

    ASSERT_EQ (onClipboard, "61eda0bd7a");

    ASSERT_TRUE (s.clickIntoNotes());
    runWhilePumping ({ "timeout", "10", "xdotool", "key", "ctrl+a", "ctrl+v" });
    ASSERT_TRUE (pumpUntil ([&notes]
                            {
                                const auto text = notes.getStoredText();
                                return text.size() > 2 && text.front() == 'a' && text.back() == 'z';
                            }))
        << notes.getStoredText();
    ASSERT_TRUE (s.saveWithKeys());

    const auto opened = ProjectFileService().loadProject (s.file);
    ASSERT_TRUE (opened.succeeded());
    const auto& note = opened.project.getCues().front().notes;
    EXPECT_EQ (note, s.access.document().getProject().getCues().front().notes);
    EXPECT_FALSE (findInvalidUtf8 (note).has_value());
    EXPECT_EQ (note.front(), 'a');
    EXPECT_EQ (note.back(), 'z');
}

// Ctrl+V in NOTES while another program holds the clipboard: a holder that takes its time to answer
// (JUCE alone gives up after 200 ms and pastes nothing) still has its text pasted, in whichever of
// the two forms it gives.
TEST (MainComponentEditingOnScreen, APasteWaitsForAClipboardHolderThatAnswersLate)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    struct Case
    {
        const char* name;
        int delayMs;
        testing::LateClipboardHolder::Form form;
        const char* held;
    };

    const Case cases[] = {
        { "at once, UTF-8", 0, testing::LateClipboardHolder::Form::utf8, "cello \xf0\x9f\x8e\xbb" },
        { "after 1.5 s, UTF-8", 1500, testing::LateClipboardHolder::Form::utf8, "viola \xf0\x9f\x8e\xbb" },
        { "after 1.5 s, STRING only", 1500, testing::LateClipboardHolder::Form::string, "double bass" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EditingSavedProject s;
        ASSERT_TRUE (s.show());
        s.showView (MainComponent::AppViewMode::project);
        auto& notes = s.project.notes();

        testing::LateClipboardHolder holder (c.held, c.delayMs, c.form);
        ASSERT_TRUE (holder.holds());
        ASSERT_TRUE (s.clickIntoNotes());
        runWhilePumping ({ "timeout", "10", "xdotool", "key", "ctrl+a", "ctrl+v" });
        EXPECT_TRUE (pumpUntil ([&notes, &c] { return notes.getStoredText() == c.held; }))
            << notes.getStoredText() << " after " << holder.requestsSeen() << " requests";
    }
}

// A holder that never answers costs a paste the time allowed and no more, and the read then gives
// nothing: the screen is not left frozen.
TEST (MainComponentEditingOnScreen, AClipboardHolderThatNeverAnswersEndsTheReadAtItsLimit)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    OnScreen s;
    ASSERT_TRUE (s.waitUntilShowing());
    testing::LateClipboardHolder holder ("never handed over", -1, testing::LateClipboardHolder::Form::utf8);
    ASSERT_TRUE (holder.holds());

    constexpr int limitMs = 400;
    const auto start = juce::Time::getMillisecondCounter();
    const auto text = readX11ClipboardText (limitMs);
    const auto elapsed = static_cast<int> (juce::Time::getMillisecondCounter() - start);

    ASSERT_TRUE (text.has_value());
    EXPECT_EQ (*text, juce::String());
    EXPECT_GE (elapsed, limitMs);
    // The read's own limit, kept by the clock: a load on the machine does not stretch it.
    EXPECT_LT (elapsed, limitMs + 1000);
    EXPECT_GE (holder.requestsSeen(), 1);
}

} // namespace quorvel
