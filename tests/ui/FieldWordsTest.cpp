#include "ui/FieldWords.h"

#include "ui/BoundedTextEditor.h"
#include "ui/DialogKeyboard.h"
#include "ui/LongTextEditor.h"
#include "ui/LongTextShapes.h"
#include "ui/RecordingDesktopServices.h"
#include "ui/calculator/PanelTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Every field's word keys and double-click, run on each kind of field with one table: a
// single-line field of a screen, a field of a dialog (a JUCE TextEditor, fed as a dialog feeds it)
// and the notes field. The same stops in every row pin the fields to one rule.
namespace quorvel
{
namespace
{
    using Key = juce::KeyPress;
    using Mods = juce::ModifierKeys;

    const Key ctrlLeft { Key::leftKey, Mods::ctrlModifier, 0 };
    const Key ctrlRight { Key::rightKey, Mods::ctrlModifier, 0 };
    const Key ctrlShiftLeft { Key::leftKey, Mods::ctrlModifier | Mods::shiftModifier, 0 };
    const Key ctrlShiftRight { Key::rightKey, Mods::ctrlModifier | Mods::shiftModifier, 0 };
    const Key ctrlBackspace { Key::backspaceKey, Mods::ctrlModifier, 0 };
    const Key ctrlDelete { Key::deleteKey, Mods::ctrlModifier, 0 };
    const Key altLeft { Key::leftKey, Mods::altModifier, 0 };
    const Key altRight { Key::rightKey, Mods::altModifier, 0 };
    const Key altShiftLeft { Key::leftKey, Mods::altModifier | Mods::shiftModifier, 0 };
    const Key altShiftRight { Key::rightKey, Mods::altModifier | Mods::shiftModifier, 0 };
    const Key altBackspace { Key::backspaceKey, Mods::altModifier, 0 };
    const Key altDelete { Key::deleteKey, Mods::altModifier, 0 };
    const Key undoKey { 'z', Mods::commandModifier, 0 };

    // "café crème": c0 a1 f2 é3 4 c5 r6 è7 m8 e9 10.
    // "cue 4b2. naïve—日本": c0 u1 e2 3 4(4) b5 2(6) .7 8 n9 a10 ï11 v12 e13 —14 日15 本16 17.
    const char* const cafe = "caf\xc3\xa9 cr\xc3\xa8me";
    const char* const mixed = "cue 4b2. na\xc3\xafve\xe2\x80\x94\xe6\x97\xa5\xe6\x9c\xac";

    juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

    // One kind of field: how it is made, given a text and a selection, and sent a key. The notes
    // field hides some of juce::TextEditor's calls with its own, so each kind makes them itself.
    struct Field
    {
        virtual ~Field() = default;
        virtual juce::TextEditor& editor() = 0;
        // Sends a key as the field hears it; true when the field used it.
        virtual bool offer (const Key& key) = 0;
        virtual void setText (const juce::String& text) = 0;
        virtual juce::String text() = 0;
        virtual void setCaret (int index) = 0;

        void show (const juce::String& shown, int anchor, int caret)
        {
            setText (shown);
            setCaret (anchor);

            // Every field leaves the caret at the end of a region it is given: the rows that
            // select start with the caret after the anchor.
            if (caret != anchor)
                editor().setHighlightedRegion (juce::Range<int>::between (anchor, caret));
        }

        void press (const Key& key) { EXPECT_TRUE (offer (key)) << key.getTextDescription(); }

        int anchor()
        {
            const auto selection = editor().getHighlightedRegion();
            return editor().getCaretPosition() == selection.getStart() ? selection.getEnd() : selection.getStart();
        }

        void type (const juce::String& typed)
        {
            for (const auto character : typed)
                press (Key (static_cast<int> (character), {}, character));
        }

        void expectShows (const char* expectedText, int expectedAnchor, int expectedCaret, const std::string& what)
        {
            EXPECT_EQ (text(), utf8 (expectedText)) << what;
            EXPECT_EQ (anchor(), expectedAnchor) << what;
            EXPECT_EQ (editor().getCaretPosition(), expectedCaret) << what;
        }
    };

    template <typename Editor>
    struct FieldOf : public Field
    {
        virtual Editor& field() = 0;
        juce::TextEditor& editor() override { return field(); }
        void setText (const juce::String& shown) override { field().setText (shown, false); }
        juce::String text() override { return field().getText(); }
        void setCaret (int index) override { field().setCaretPosition (index); }
    };

    struct ScreenField : public FieldOf<BoundedTextEditor>
    {
        BoundedTextEditor screenField;
        ScreenField() { screenField.setSize (400, 24); }
        BoundedTextEditor& field() override { return screenField; }
        bool offer (const Key& key) override { return screenField.keyPressed (key); }
    };

    struct DialogField : public FieldOf<juce::TextEditor>
    {
        std::unique_ptr<juce::AlertWindow> window;
        std::unique_ptr<DialogKeyboard> keyboard;

        DialogField()
        {
            testing::ensureHeadlessMonitor();
            window = std::make_unique<juce::AlertWindow> ("New Shell Cue", "", juce::MessageBoxIconType::NoIcon);
            window->addTextEditor ("cueName", "New Cue", "Cue Name", false);
            BoundedTextEditor::prepareDialogField (*window->getTextEditor ("cueName"));
            window->addButton ("Cancel", 0, Key (Key::escapeKey));
            keyboard = std::make_unique<DialogKeyboard> (*window);
            testing::RecordingDesktopServices::pumpMessages();
        }

        ~DialogField() override
        {
            keyboard.reset();
            window.reset();
        }

        juce::TextEditor& field() override { return *window->getTextEditor ("cueName"); }

        // Headless, the dialog's window never has the focus: the helper feeds the field.
        bool offer (const Key& key) override { return keyboard->keyPressed (key, window.get()); }
    };

    struct NotesField : public FieldOf<LongTextEditor>
    {
        LongTextEditor notes;

        NotesField()
        {
            notes.setMultiLine (true, true);
            notes.setSize (400, 200);
        }

        LongTextEditor& field() override { return notes; }
        bool offer (const Key& key) override { return notes.keyPressed (key); }
    };

    juce::MouseEvent doubleClickAt (juce::Component& component, juce::Point<int> position)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position.toFloat(),
                                 Mods (Mods::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now,
                                 position.toFloat(), now, 2, false);
    }

    using MakeField = std::function<std::unique_ptr<Field>()>;

    const std::vector<std::pair<const char*, MakeField>>& fieldKinds()
    {
        static const std::vector<std::pair<const char*, MakeField>> kinds = {
            { "screen field", [] { return std::unique_ptr<Field> (std::make_unique<ScreenField>()); } },
            { "dialog field", [] { return std::unique_ptr<Field> (std::make_unique<DialogField>()); } },
            { "notes", [] { return std::unique_ptr<Field> (std::make_unique<NotesField>()); } },
        };
        return kinds;
    }
} // namespace

TEST (FieldWords, EveryFieldStopsWhereTheWordRuleSays)
{
    struct Case
    {
        const char* name;
        const char* text;
        int anchor;
        int caret;
        Key key;
        const char* expectedText;
        int expectedAnchor;
        int expectedCaret;
    };

    const char* const cjk = "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e text";

    const Case cases[] = {
        { "Ctrl+Shift+Right selects the accented word whole", cafe, 0, 0, ctrlShiftRight, cafe, 0, 4 },
        { "Ctrl+Right stops at the word's end, before the space", cafe, 0, 0, ctrlRight, cafe, 4, 4 },
        { "Ctrl+Right from a word's end goes to the next end", cafe, 4, 4, ctrlRight, cafe, 10, 10 },
        { "Ctrl+Right inside a word goes past the accent", cafe, 7, 7, ctrlRight, cafe, 10, 10 },
        { "Ctrl+Right at the end stays", cafe, 10, 10, ctrlRight, cafe, 10, 10 },
        { "Ctrl+Left goes to the word's start", cafe, 10, 10, ctrlLeft, cafe, 5, 5 },
        { "Ctrl+Left inside a word goes past the accent", cafe, 8, 8, ctrlLeft, cafe, 5, 5 },
        { "Ctrl+Left from a word's start skips the space", cafe, 5, 5, ctrlLeft, cafe, 0, 0 },
        { "Ctrl+Left at the start stays", cafe, 0, 0, ctrlLeft, cafe, 0, 0 },
        { "Ctrl+Shift+Right extends a selection", cafe, 0, 4, ctrlShiftRight, cafe, 0, 10 },
        { "Ctrl+Shift+Left takes back the last word", cafe, 0, 10, ctrlShiftLeft, cafe, 0, 5 },
        { "Ctrl+Right leaves a selection at its end", cafe, 0, 4, ctrlRight, cafe, 4, 4 },
        { "Ctrl+Left leaves a selection at its start", cafe, 5, 10, ctrlLeft, cafe, 5, 5 },
        { "CJK is a word", cjk, 0, 0, ctrlShiftRight, cjk, 0, 3 },
        { "letters and digits are one word", mixed, 3, 3, ctrlRight, mixed, 7, 7 },
        { "punctuation and spaces are skipped", mixed, 7, 7, ctrlRight, mixed, 14, 14 },
        { "a dash between words separates them", mixed, 14, 14, ctrlRight, mixed, 17, 17 },
        { "CJK after a dash is a word of its own", mixed, 17, 17, ctrlLeft, mixed, 15, 15 },
        { "Ctrl+Left skips a dash to the word before", mixed, 15, 15, ctrlLeft, mixed, 9, 9 },
        { "Ctrl+BackSpace deletes the accented word", cafe, 10, 10, ctrlBackspace, "caf\xc3\xa9 ", 5, 5 },
        { "Ctrl+BackSpace inside a word deletes its start", cafe, 7, 7, ctrlBackspace, "caf\xc3\xa9 \xc3\xa8me", 5, 5 },
        { "Ctrl+BackSpace takes the space and the word before", cafe, 5, 5, ctrlBackspace, "cr\xc3\xa8me", 0, 0 },
        { "Ctrl+BackSpace deletes a selection", cafe, 2, 7, ctrlBackspace, "ca\xc3\xa8me", 2, 2 },
        { "Ctrl+BackSpace deletes a CJK word", cjk, 3, 3, ctrlBackspace, " text", 0, 0 },
        { "Ctrl+Delete deletes the accented word", cafe, 0, 0, ctrlDelete, " cr\xc3\xa8me", 0, 0 },
        { "Ctrl+Delete takes the space and the next word", cafe, 4, 4, ctrlDelete, "caf\xc3\xa9", 4, 4 },
        { "Ctrl+Delete inside a word deletes its end", cafe, 6, 6, ctrlDelete, "caf\xc3\xa9 c", 6, 6 },
        { "Ctrl+Delete skips a dash", mixed, 14, 14, ctrlDelete, "cue 4b2. na\xc3\xafve", 14, 14 },
        { "Ctrl+Delete at the end deletes nothing", cafe, 10, 10, ctrlDelete, cafe, 10, 10 },
    };

    for (const auto& [kind, make] : fieldKinds())
    {
        for (const auto& c : cases)
        {
            auto field = make();
            field->show (utf8 (c.text), c.anchor, c.caret);
            field->press (c.key);
            field->expectShows (c.expectedText, c.expectedAnchor, c.expectedCaret, std::string (kind) + ": " + c.name);
        }
    }
}

// Alt+Left and Alt+Right are word keys in a single line, as JUCE's own fields take them, and stop
// where Ctrl's do; in the notes field they move one character. Alt+BackSpace deletes a word in both.
TEST (FieldWords, AltStepsOverWordsInALineAndOverCharactersInTheNotes)
{
    struct Outcome
    {
        const char* text;
        int anchor;
        int caret;
    };

    struct Case
    {
        const char* name;
        const char* text;
        int anchor;
        int caret;
        Key key;
        Outcome inALine;
        Outcome inNotes;
    };

    const char* const mixedLessAWord = "cue na\xc3\xafve\xe2\x80\x94\xe6\x97\xa5\xe6\x9c\xac";

    const Case cases[] = {
        { "Alt+Right stops at the accented word's end", cafe, 0, 0, altRight, { cafe, 4, 4 }, { cafe, 1, 1 } },
        { "Alt+Left skips punctuation and a space to the word's start", mixed, 9, 9, altLeft, { mixed, 4, 4 }, { mixed, 8, 8 } },
        { "Alt+Shift+Right selects the accented word", cafe, 0, 0, altShiftRight, { cafe, 0, 4 }, { cafe, 0, 1 } },
        { "Alt+Shift+Left selects back over a dash", mixed, 15, 15, altShiftLeft, { mixed, 15, 9 }, { mixed, 15, 14 } },
        { "Alt+BackSpace deletes the accented word", cafe, 10, 10, altBackspace, { "caf\xc3\xa9 ", 5, 5 }, { "caf\xc3\xa9 ", 5, 5 } },
        { "Alt+BackSpace takes punctuation with the word", mixed, 9, 9, altBackspace, { mixedLessAWord, 4, 4 }, { mixedLessAWord, 4, 4 } },
        { "Alt+Delete deletes up to the word's end, as Alt+BackSpace deletes back to its start", mixed, 4, 4, altDelete,
          { "cue . na\xc3\xafve\xe2\x80\x94\xe6\x97\xa5\xe6\x9c\xac", 4, 4 }, { "cue . na\xc3\xafve\xe2\x80\x94\xe6\x97\xa5\xe6\x9c\xac", 4, 4 } },
    };

    for (const auto& [kind, make] : fieldKinds())
    {
        for (const auto& c : cases)
        {
            auto field = make();
            field->show (utf8 (c.text), c.anchor, c.caret);
            field->press (c.key);

            const auto& expected = field->editor().isMultiLine() ? c.inNotes : c.inALine;
            field->expectShows (expected.text, expected.anchor, expected.caret, std::string (kind) + ": " + c.name);
        }
    }
}

TEST (FieldWords, ADoubleClickSelectsTheSameWordInEveryField)
{
    struct Case
    {
        const char* text;
        int clickedAt;
        const char* word;
    };

    const Case cases[] = {
        { "caf\xc3\xa9 cr\xc3\xa8me", 3, "caf\xc3\xa9" },
        { "caf\xc3\xa9 cr\xc3\xa8me", 4, "caf\xc3\xa9" },
        { "caf\xc3\xa9 cr\xc3\xa8me", 7, "cr\xc3\xa8me" },
        { "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e text", 1, "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e" },
        { "Stra\xc3\x9f" "e!", 5, "Stra\xc3\x9f" "e" },
        { "cue 4b2.", 5, "4b2" },
        { "a \xe2\x80\x94 b", 2, "\xe2\x80\x94" },
        { "a  b", 2, " " },
    };

    for (const auto& [kind, make] : fieldKinds())
    {
        // A dialog's field takes the rule through a mouse listener, which only a real click
        // reaches: DialogsOnScreenTest clicks one.
        if (juce::String (kind) == "dialog field")
            continue;

        for (const auto& c : cases)
        {
            auto field = make();
            auto& editor = field->editor();
            field->show (utf8 (c.text), 0, 0);

            const auto caret = editor.getCaretRectangleForCharIndex (c.clickedAt);
            const auto point = juce::Point<int> (caret.getX(), caret.getCentreY());
            ASSERT_EQ (editor.getCharIndexForPoint (point), c.clickedAt) << kind << ": " << c.text;

            editor.mouseDoubleClick (doubleClickAt (editor, point));

            EXPECT_EQ (editor.getTextInRange (editor.getHighlightedRegion()), utf8 (c.word)) << kind << ": " << c.text << " at " << c.clickedAt;
        }
    }
}

// Keys with Ctrl held as X11 gives them: XLookupString makes a control character of Ctrl+letter,
// but leaves a comma, a period, most digits and letters beyond ASCII printable, and makes DEL of
// Ctrl+8. No field inserts any of them; a screen's field and the notes hand them on to the window's
// shortcuts, and a dialog's field, which JUCE made, keeps them, as nothing beyond it could use one.
// Ctrl+Space comes from XLookupString as a NUL, which no field types; should it come with its space,
// the space is no more typed than a comma is.
TEST (FieldWords, NoFieldInsertsTheCharacterOfAKeyPressedWithCtrl)
{
    const Mods ctrl (Mods::ctrlModifier);

    struct Case
    {
        const char* name;
        Key key;
    };

    const Case cases[] = {
        { "Ctrl+comma", Key (',', ctrl, ',') },
        { "Ctrl+period", Key ('.', ctrl, '.') },
        { "Ctrl+1", Key ('1', ctrl, '1') },
        { "Ctrl+Shift+comma", Key ('<', ctrl.withFlags (Mods::shiftModifier), '<') },
        { "Ctrl+8", Key (0x7f, ctrl, 0x7f) },
        { "Ctrl+\xc3\xa9, a key of its own on a French keyboard", Key (0xe9, ctrl, 0xe9) },
        { "Ctrl+Space with its space", Key (' ', ctrl, ' ') },
    };

    for (const auto& [kind, make] : fieldKinds())
    {
        for (const auto& c : cases)
        {
            const auto what = std::string (kind) + ": " + c.name;
            auto field = make();
            field->show ("cue", 3, 3);
            EXPECT_EQ (field->offer (c.key), juce::String (kind) == "dialog field") << what;
            field->expectShows ("cue", 3, 3, what);
        }
    }
}

// The Ctrl keys the fields take themselves, as X11 gives them (with a control character), and
// Ctrl+S, which a field leaves to the window or to the dialog's buttons.
TEST (FieldWords, TheFieldsKeepTheirOwnCtrlKeysAndLeaveTheRest)
{
    const Mods ctrl (Mods::ctrlModifier);

    for (const auto& [kind, make] : fieldKinds())
    {
        auto field = make();
        field->show ("cue", 3, 3);
        field->type ("s");
        EXPECT_FALSE (field->offer (Key ('s', ctrl, 0x13))) << kind;
        field->expectShows ("cues", 4, 4, std::string (kind) + ": Ctrl+S");
        field->press (Key ('z', ctrl, 0x1a));
        EXPECT_EQ (field->text(), "cue") << kind << ": Ctrl+Z";
        field->press (Key ('a', ctrl, 0x01));
        EXPECT_EQ (field->editor().getHighlightedRegion(), juce::Range<int> (0, 3)) << kind << ": Ctrl+A";
    }
}

// Ctrl+V and Shift+Insert paste what the desktop reads from the clipboard, in every kind of field, as
// an undo step of their own; a read-only field takes nothing.
TEST (FieldWords, EveryFieldPastesWhatTheDesktopReadsAsAnUndoStepOfItsOwn)
{
    testing::RecordingDesktopServices desktop;
    ScopedDesktopServices use (desktop);
    desktop.clipboard = "cello";

    for (const auto& [kind, make] : fieldKinds())
    {
        for (const auto& key : { Key ('v', Mods::commandModifier, 0x16), Key (Key::insertKey, Mods::shiftModifier, 0) })
        {
            const auto what = std::string (kind) + ": " + key.getTextDescription().toStdString();
            auto field = make();
            field->show ("cue ", 4, 4);
            field->type ("4");
            field->press (key);
            field->expectShows ("cue 4cello", 10, 10, what);
            field->press (undoKey);
            EXPECT_EQ (field->text(), "cue 4") << what;

            field->editor().setReadOnly (true);
            field->offer (key);
            EXPECT_EQ (field->text(), "cue 4") << what << ", read-only";
        }
    }
}

// A right-click puts up the field's own menu once, through the desktop, in a screen's field and in a
// field JUCE made: JUCE's own menu, whose Paste reads the clipboard JUCE's way, never opens. Its Paste
// pastes what the desktop reads, over the selection. In a field JUCE made, the right-click reaches a
// cover over the field, which no other press reaches.
TEST (FieldWords, ARightClickShowsTheFieldsOwnMenuOnceAndItsPastePastesWhatTheDesktopReads)
{
    testing::RecordingDesktopServices desktop;
    ScopedDesktopServices use (desktop);
    desktop.clipboard = "cello";

    const auto pressAt = [] (juce::Component& component, juce::Point<int> position, Mods mods)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position.toFloat(), mods, 1.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &component, &component, now, position.toFloat(), now, 1, false);
    };

    for (const auto& [kind, make] : fieldKinds())
    {
        // The notes field makes its own menu, which its own tests cover.
        if (juce::String (kind) == "notes")
            continue;

        auto field = make();
        auto& editor = field->editor();
        editor.setVisible (true);
        field->show ("cue 4b2", 4, 7);
        const auto point = editor.getLocalBounds().getCentre();
        const auto before = desktop.requests.size();

        // JUCE sets the pressed button among the held modifiers before it looks for the component
        // under the press; the test sets it as JUCE would.
        const juce::ScopedValueSetter<Mods> rightButtonHeld (Mods::currentModifiers, Mods (Mods::rightButtonModifier));
        auto* pressed = editor.getComponentAt (point);
        ASSERT_NE (pressed, nullptr) << kind;
        pressed->mouseDown (pressAt (*pressed, pressed->getLocalPoint (&editor, point), Mods (Mods::rightButtonModifier)));

        EXPECT_FALSE (editor.isPopupMenuCurrentlyActive()) << kind << ": JUCE's own menu opened";
        EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus()) << kind << ": a menu window opened";
        ASSERT_EQ (desktop.requests.size(), before + 1) << kind;
        ASSERT_EQ (desktop.requests.back()->kind, testing::RecordingDesktopServices::Kind::popupMenu) << kind;
        EXPECT_EQ (editor.getHighlightedRegion(), juce::Range<int> (4, 7)) << kind << ": the click moved the selection";

        desktop.answer (juce::StandardApplicationCommandIDs::paste);
        EXPECT_EQ (field->text(), "cue cello") << kind;

        // A press with any other button finds the field itself, or what JUCE put inside it.
        Mods::currentModifiers = Mods (Mods::leftButtonModifier);
        auto* leftPressed = editor.getComponentAt (point);
        EXPECT_TRUE (leftPressed == &editor || (leftPressed != pressed && editor.isParentOf (leftPressed))) << kind;
    }
}

// A word deleted by a key is an undo step of its own: the typing before it stays when it is undone.
TEST (FieldWords, AWordDeletedInASingleLineFieldComesBackWithUndo)
{
    for (const auto& key : { ctrlBackspace, ctrlDelete })
    {
        BoundedTextEditor field;
        field.setSize (400, 24);
        field.setStoredText (utf8 ("caf\xc3\xa9"));
        field.setCaretPosition (4);

        for (const auto character : utf8 (" cr\xc3\xa8me"))
            ASSERT_TRUE (field.keyPressed (Key (static_cast<int> (character), {}, character)));

        field.setCaretPosition (key == ctrlBackspace ? 10 : 4);
        ASSERT_TRUE (field.keyPressed (key));
        ASSERT_NE (field.getText(), utf8 ("caf\xc3\xa9 cr\xc3\xa8me"));

        field.undo();
        EXPECT_EQ (field.getStoredText(), "caf\xc3\xa9 cr\xc3\xa8me") << key.getTextDescription();
        field.redo();
        EXPECT_EQ (field.getStoredText(), key == ctrlBackspace ? "caf\xc3\xa9 " : "caf\xc3\xa9") << key.getTextDescription();
    }
}

// A word deletion is an undo step of its own on both sides: what is typed after it is taken back
// first, and the word comes back only with the next undo.
TEST (FieldWords, TypingAfterAWordDeletionIsUndoneApartFromIt)
{
    struct Case
    {
        const char* name;
        std::vector<Key> keys;
    };

    const Case cases[] = {
        { "Ctrl+BackSpace", { ctrlBackspace } },
        { "Alt+BackSpace", { altBackspace } },
        { "Ctrl+Left, Ctrl+Delete", { ctrlLeft, ctrlDelete } },
    };

    for (const auto& [kind, make] : fieldKinds())
    {
        for (const auto& c : cases)
        {
            const auto what = std::string (kind) + ": " + c.name;
            auto field = make();
            field->show ("cue", 3, 3);
            field->type (" one");

            for (const auto& key : c.keys)
                field->press (key);

            ASSERT_EQ (field->text(), "cue ") << what;
            field->type ("two");
            ASSERT_EQ (field->text(), "cue two") << what;

            field->press (undoKey);
            EXPECT_EQ (field->text(), "cue ") << what;
            field->press (undoKey);
            EXPECT_EQ (field->text(), "cue one") << what;
            field->press (undoKey);
            EXPECT_EQ (field->text(), "cue") << what;
        }
    }
}

// A field that shows only part of a long text refuses every edit, the word keys' too; one at its
// bound still deletes a word, and then takes typing again.
TEST (FieldWords, TheWordKeysKeepTheFieldsBound)
{
    const auto longText = testing::repeatedText ("notes ", 1 << 16);
    BoundedTextEditor partial;
    partial.setStoredText (longText);
    ASSERT_TRUE (partial.showsPartOnly());
    partial.setCaretPosition (10);
    EXPECT_FALSE (partial.keyPressed (ctrlBackspace));
    EXPECT_FALSE (partial.keyPressed (ctrlDelete));
    EXPECT_EQ (partial.getStoredText(), longText);

    BoundedTextEditor full;
    full.setStoredText (testing::repeatedText ("x", BoundedTextEditor::maxWholeChars - 5) + " last");
    full.moveCaretToEnd();
    ASSERT_TRUE (full.keyPressed (ctrlBackspace));
    EXPECT_EQ (full.getTotalNumChars(), BoundedTextEditor::maxWholeChars - 4);
    full.insertTextAtCaret ("first and more");
    EXPECT_EQ (full.getTotalNumChars(), BoundedTextEditor::maxWholeChars);
    EXPECT_TRUE (full.saysBoundReached());
    EXPECT_TRUE (full.getText().endsWith (" firs"));
}

} // namespace quorvel
