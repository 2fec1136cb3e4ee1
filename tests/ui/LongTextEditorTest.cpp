#include "ui/LongTextEditor.h"

#include "ui/LongTextShapes.h"
#include "ui/RecordingDesktopServices.h"

#include "core/Utf8Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

namespace quorvel
{

namespace
{
    std::vector<testing::LongTextShape> shapes()
    {
        return { { "a few words", "strings only\n  then brass " },
                 { "1 MB of short words", testing::repeatedText ("notes ", 1 << 20) },
                 { "one word of 1 MB", testing::repeatedText ("x", 1 << 20) },
                 { "1 MB of short lines", testing::repeatedText ("a line\n", 1 << 20) },
                 { "CRLF lines", testing::repeatedText ("a line\r\n", 5000) },
                 { "two-byte characters", testing::repeatedText ("\xc3\xa9 ", 30000) },
                 { "a NUL and a vertical tab", std::string ("bar 12\0 then\v brass", 19) } };
    }

    void makeNotesField (LongTextEditor& editor)
    {
        editor.setFont (juce::Font (12.8f));
        editor.setBorder (juce::BorderSize<int> (1, 6, 1, 6));
        editor.setSize (219, 30);
    }

    juce::KeyPress commandKey (int key, bool shift = false)
    {
        const auto mods = juce::ModifierKeys::commandModifier | (shift ? juce::ModifierKeys::shiftModifier : 0);
        return juce::KeyPress (key, juce::ModifierKeys (mods), 0);
    }

    int codePoints (const std::string& utf8)
    {
        int count = 0;

        for (const auto byte : utf8)
            if ((static_cast<unsigned char> (byte) & 0xc0) != 0x80)
                ++count;

        return count;
    }
} // namespace

// What the field shows and edits is the whole stored text: the end is the real end, select-all
// takes everything, and what comes back is exactly what the field holds.
TEST (LongTextEditor, EditsTheWholeTextOfAnyShape)
{
    for (const auto& shape : shapes())
    {
        LongTextEditor editor;
        makeNotesField (editor);
        editor.setStoredText (shape.text);

        EXPECT_EQ (editor.getStoredText(), shape.text) << shape.name;
        EXPECT_EQ (editor.getTotalNumChars(), codePoints (shape.text)) << shape.name;

        EXPECT_TRUE (editor.keyPressed (commandKey (juce::KeyPress::endKey)));
        editor.insertTextAtCaret (" TAIL");
        EXPECT_EQ (editor.getStoredText(), shape.text + " TAIL") << shape.name;

        editor.setCaretPosition (0);
        EXPECT_TRUE (editor.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
        const auto firstBytes = static_cast<std::size_t> (shape.text[0] == '\xc3' ? 2 : 1);
        const auto afterDelete = (shape.text + " TAIL").substr (firstBytes);
        EXPECT_EQ (editor.getStoredText(), afterDelete) << shape.name;

        EXPECT_TRUE (editor.keyPressed (commandKey ('a')));
        EXPECT_TRUE (editor.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
        EXPECT_EQ (editor.getStoredText(), "") << shape.name;

        editor.undo();
        EXPECT_EQ (editor.getStoredText(), afterDelete) << shape.name;
    }
}

// The field adds nothing to the text for its own display: a copy is the stored text, character for
// character, and a word wider than the field still wraps inside it.
TEST (LongTextEditor, ALongWordWrapsInsideTheFieldAndCopiesAsStored)
{
    testing::RecordingDesktopServices desktop;
    ScopedDesktopServices use (desktop);
    const auto word = testing::repeatedText ("x", 2000);

    LongTextEditor editor;
    makeNotesField (editor);
    editor.setStoredText (word);

    EXPECT_GT (editor.getNumVisualLines(), 20);

    const auto right = editor.getWidth() - editor.getBorder().getRight();

    for (int i = 0; i <= editor.getTotalNumChars(); i += 37)
        EXPECT_LE (editor.getCaretRectangleForCharIndex (i).getX(), right) << i;

    EXPECT_TRUE (editor.keyPressed (commandKey ('a')));
    EXPECT_TRUE (editor.keyPressed (commandKey ('c')));
    EXPECT_EQ (desktop.clipboard.toStdString(), word);

    EXPECT_TRUE (editor.keyPressed (commandKey ('x')));
    EXPECT_EQ (desktop.clipboard.toStdString(), word);
    EXPECT_EQ (editor.getStoredText(), "");

    EXPECT_TRUE (editor.keyPressed (commandKey ('v')));
    EXPECT_TRUE (editor.keyPressed (commandKey ('v')));
    EXPECT_EQ (editor.getStoredText(), word + word);
}

// Re-wrapping only the lines an edit reaches must give the layout a fresh wrap of the same text
// gives, wherever the edit lands and whatever it removes.
TEST (LongTextEditor, EditedLayoutMatchesAFreshLayout)
{
    std::mt19937 random (1234);
    const juce::String pieces[] = { "a", " ", "\n", "notes ", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "\r\n", "\xc3\xa9" };
    LongTextEditor edited;
    makeNotesField (edited);
    edited.setStoredText (testing::repeatedText ("strings and brass ", 3000));

    for (int step = 0; step < 300; ++step)
    {
        const auto total = edited.getTotalNumChars();
        const auto start = static_cast<int> (random() % static_cast<unsigned> (total + 1));
        const auto length = static_cast<int> (random() % 40u);
        edited.setHighlightedRegion ({ start, std::min (total, start + (step % 3 == 0 ? length : 0)) });
        edited.insertTextAtCaret (juce::String::fromUTF8 (pieces[random() % std::size (pieces)].toRawUTF8()));

        if (step % 25 != 0)
            continue;

        LongTextEditor fresh;
        makeNotesField (fresh);
        fresh.setStoredText (edited.getStoredText());
        ASSERT_EQ (fresh.getNumVisualLines(), edited.getNumVisualLines()) << step;

        for (int i = 0; i <= fresh.getTotalNumChars(); i += 97)
        {
            const auto expected = fresh.getCaretRectangleForCharIndex (i);
            const auto actual = edited.getCaretRectangleForCharIndex (i);
            ASSERT_EQ (expected.getX(), actual.getX()) << step << " at " << i;
            // Scrolled by whole pixels from a line top at a fraction of one.
            ASSERT_NEAR (expected.getY() + fresh.getScrollOffset(), actual.getY() + edited.getScrollOffset(), 1) << step << " at " << i;
        }
    }
}

TEST (LongTextEditor, KeysMoveThroughTheWholeTextAndShortcutsPassOn)
{
    LongTextEditor editor;
    makeNotesField (editor);
    editor.setStoredText (testing::repeatedText ("a line\n", 7000));

    EXPECT_TRUE (editor.keyPressed (commandKey (juce::KeyPress::endKey)));
    EXPECT_EQ (editor.getCaretPosition(), 7000);
    EXPECT_GT (editor.getScrollOffset(), 0);

    EXPECT_TRUE (editor.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_EQ (editor.getCaretPosition(), 7000 - 7);
    EXPECT_TRUE (editor.keyPressed (juce::KeyPress (juce::KeyPress::homeKey)));
    EXPECT_EQ (editor.getCaretPosition(), 7000 - 7);
    EXPECT_TRUE (editor.keyPressed (juce::KeyPress (juce::KeyPress::endKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_EQ (editor.getHighlightedRegion(), juce::Range<int> (7000 - 7, 7000 - 1));

    EXPECT_TRUE (editor.keyPressed (commandKey (juce::KeyPress::homeKey)));
    EXPECT_EQ (editor.getCaretPosition(), 0);
    EXPECT_EQ (editor.getScrollOffset(), 0);

    EXPECT_TRUE (editor.keyPressed (juce::KeyPress (' ', {}, ' ')));
    EXPECT_EQ (editor.getStoredText().substr (0, 3), " a ");

    for (const auto shortcut : { 's', 'w', 'n', 'o' })
        EXPECT_FALSE (editor.keyPressed (commandKey (shortcut))) << shortcut;

    EXPECT_FALSE (editor.keyPressed (juce::KeyPress (juce::KeyPress::tabKey)));
}

TEST (LongTextEditor, LineEndsOfTheStoredTextStayAsTheyAre)
{
    LongTextEditor editor;
    makeNotesField (editor);
    editor.setStoredText ("bar 1\r\nbar 2");

    EXPECT_TRUE (editor.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    editor.insertTextAtCaret ("!");
    EXPECT_EQ (editor.getStoredText(), "bar 1\r\n!bar 2");

    // The caret steps over a CRLF as one line end.
    editor.setCaretPosition (static_cast<int> (editor.getStoredText().find ('!')));
    EXPECT_TRUE (editor.keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey)));
    EXPECT_EQ (editor.getStoredText(), "bar 1!bar 2");
}

// Every key that steps back over characters takes a CR LF at the very start of the text whole.
TEST (LongTextEditor, KeysSteppingBackTakeACrLfAtTheStartWhole)
{
    using Key = juce::KeyPress;
    using Mods = juce::ModifierKeys;

    const struct
    {
        Key key;
        const char* expectedText;
        int expectedAnchor;
    } cases[] = {
        { Key (Key::leftKey), "\r\ncue", 0 },
        { Key (Key::leftKey, Mods::shiftModifier, 0), "\r\ncue", 2 },
        { Key (Key::leftKey, Mods::altModifier, 0), "\r\ncue", 0 },
        { Key (Key::leftKey, Mods::commandModifier, 0), "\r\ncue", 0 },
        { Key (Key::backspaceKey), "cue", 0 },
        { Key (Key::backspaceKey, Mods::shiftModifier, 0), "cue", 0 },
        { Key (Key::backspaceKey, Mods::commandModifier, 0), "cue", 0 },
        { Key (Key::backspaceKey, Mods::altModifier, 0), "cue", 0 },
    };

    for (const auto& c : cases)
    {
        LongTextEditor editor;
        makeNotesField (editor);
        editor.setStoredText ("\r\ncue");
        editor.setCaretPosition (2);

        EXPECT_TRUE (editor.keyPressed (c.key)) << c.key.getTextDescription();
        EXPECT_EQ (editor.getStoredText(), c.expectedText) << c.key.getTextDescription();
        EXPECT_EQ (editor.getCaretPosition(), 0) << c.key.getTextDescription();
        EXPECT_EQ (editor.getHighlightedRegion(), juce::Range<int> (0, c.expectedAnchor)) << c.key.getTextDescription();
    }
}

// Coming back to the field (after a box, or from another program) keeps the caret and the
// selection where they were, so the next key does not replace the text.
TEST (LongTextEditor, FocusComingBackKeepsTheCaret)
{
    LongTextEditor editor;
    makeNotesField (editor);
    editor.setStoredText ("Strings only");

    for (const auto cause : { juce::Component::focusChangedDirectly, juce::Component::focusChangedByTabKey,
                              juce::Component::focusChangedByMouseClick })
    {
        editor.setCaretPosition (7);
        editor.focusGained (cause);
        EXPECT_EQ (editor.getHighlightedRegion(), juce::Range<int> (7, 7));
        editor.keyPressed (juce::KeyPress ('!', {}, '!'));
        EXPECT_EQ (editor.getStoredText(), "Strings! only");
        editor.undo();
    }
}

TEST (LongTextEditor, UndoTakesBackTypingAsOneStepAndRedoPutsItBack)
{
    LongTextEditor editor;
    makeNotesField (editor);
    editor.setStoredText ("Strings");
    editor.moveCaretToEnd();

    for (const auto c : juce::String (" only"))
        editor.keyPressed (juce::KeyPress (c, {}, c));

    EXPECT_EQ (editor.getStoredText(), "Strings only");
    EXPECT_TRUE (editor.keyPressed (commandKey ('z')));
    EXPECT_EQ (editor.getStoredText(), "Strings");
    EXPECT_TRUE (editor.keyPressed (commandKey ('z', true)));
    EXPECT_EQ (editor.getStoredText(), "Strings only");

    // A text from the document starts a new history.
    editor.setStoredText ("Brass");
    editor.undo();
    EXPECT_EQ (editor.getStoredText(), "Brass");
}

TEST (LongTextEditor, AReadOnlyFieldOnlyCopies)
{
    testing::RecordingDesktopServices desktop;
    ScopedDesktopServices use (desktop);
    LongTextEditor editor;
    makeNotesField (editor);
    editor.setReadOnly (true);
    editor.setStoredText ("Strings only");

    EXPECT_FALSE (editor.keyPressed (juce::KeyPress ('x', {}, 'x')));
    editor.insertTextAtCaret ("x");
    EXPECT_TRUE (editor.keyPressed (commandKey ('a')));
    EXPECT_TRUE (editor.keyPressed (commandKey ('c')));
    EXPECT_EQ (desktop.clipboard, "Strings only");
    EXPECT_EQ (editor.getStoredText(), "Strings only");
}

// What reaches the field through juce::TextEditor, as JUCE and the screens hold it, acts on the
// text the field shows and saves.
TEST (LongTextEditor, CallsThroughTheBaseClassActOnTheFieldsText)
{
    struct Case
    {
        const char* name;
        std::function<void (juce::TextEditor&)> call;
        std::string expected;
    };

    const Case cases[] = {
        { "setText", [] (juce::TextEditor& e) { e.setText (juce::String::fromUTF8 ("Brass \xc3\xa9"), false); }, "Brass \xc3\xa9" },
        { "setText sending", [] (juce::TextEditor& e) { e.setText ("Brass", true); }, "Brass" },
        { "setText of nothing", [] (juce::TextEditor& e) { e.setText ({}, false); }, "" },
        { "clear", [] (juce::TextEditor& e) { e.clear(); }, "" },
        { "insertTextAtCaret", [] (juce::TextEditor& e) { e.insertTextAtCaret ("Solo "); }, "Solo Strings only" },
        { "setHighlightedRegion then insert", [] (juce::TextEditor& e)
          { e.setHighlightedRegion ({ 0, 7 }); e.insertTextAtCaret ("Horns"); }, "Horns only" },
    };

    for (const auto& c : cases)
    {
        LongTextEditor editor;
        makeNotesField (editor);
        editor.setStoredText ("Strings only");
        editor.setCaretPosition (0);
        c.call (editor);

        EXPECT_EQ (editor.getStoredText(), c.expected) << c.name;
        EXPECT_EQ (editor.getText().toStdString(), c.expected) << c.name;

        // The field goes on from that text: typing lands in it, and the text it replaced is not
        // brought back by an undo.
        editor.moveCaretToEnd();
        editor.keyPressed (juce::KeyPress ('!', {}, '!'));
        EXPECT_EQ (editor.getStoredText(), c.expected + "!") << c.name;
        EXPECT_EQ (editor.getTotalNumChars(), juce::String::fromUTF8 ((c.expected + "!").c_str()).length()) << c.name;
    }

    LongTextEditor editor;
    makeNotesField (editor);
    editor.setStoredText ("Strings only");
    auto& base = static_cast<juce::TextEditor&> (editor);
    EXPECT_FALSE (base.isEmpty());
    base.setHighlightedRegion ({ 0, 7 });
    EXPECT_EQ (base.getTextInRange (base.getHighlightedRegion()), "Strings");
}

TEST (LongTextEditor, ListenersAndAnInputFilterGivenThroughTheBaseClassWork)
{
    struct Counting : juce::TextEditor::Listener
    {
        int changes = 0;
        void textEditorTextChanged (juce::TextEditor&) override { ++changes; }
    } listener;

    LongTextEditor editor;
    makeNotesField (editor);
    auto& base = static_cast<juce::TextEditor&> (editor);
    base.addListener (&listener);
    auto onTextChangeCalls = 0;
    editor.onTextChange = [&onTextChangeCalls] { ++onTextChangeCalls; };
    base.setInputFilter (new juce::TextEditor::LengthAndCharacterRestriction (5, "0123456789"), true);

    for (const auto c : juce::String ("12a3456"))
        editor.keyPressed (juce::KeyPress (c, {}, c));

    EXPECT_EQ (editor.getStoredText(), "12345");
    EXPECT_EQ (listener.changes, 5);
    EXPECT_EQ (onTextChangeCalls, 5);

    editor.setText ("9", true);
    EXPECT_EQ (listener.changes, 6);
    editor.setText ("8", false);
    EXPECT_EQ (listener.changes, 6);
    base.removeListener (&listener);
}

// A field's undo history belongs to the text of one owner: showing another cue's text, even an
// equal one, starts a new history and opens at its start.
TEST (LongTextEditor, AnotherOwnersTextStartsANewHistoryAtItsStart)
{
    LongTextEditor editor;
    makeNotesField (editor);
    editor.setStoredText ("", "cue 1");

    for (const auto c : juce::String ("Call the director"))
        editor.keyPressed (juce::KeyPress (c, {}, c));

    editor.keyPressed (commandKey ('a'));
    editor.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
    ASSERT_EQ (editor.getStoredText(), "");

    editor.setStoredText ("", "cue 2");
    EXPECT_FALSE (editor.getModel().canUndo());
    editor.keyPressed (commandKey ('z'));
    EXPECT_EQ (editor.getStoredText(), "");

    // The same owner's text, refreshed after a commit, keeps the history and the caret.
    editor.keyPressed (juce::KeyPress ('x', {}, 'x'));
    editor.setStoredText ("x", "cue 2");
    EXPECT_EQ (editor.getCaretPosition(), 1);
    editor.keyPressed (commandKey ('z'));
    EXPECT_EQ (editor.getStoredText(), "");

    // A long note read to its end, then another cue with the same note: it opens at the start.
    const auto longNote = testing::repeatedText ("a line\n", 7000);
    editor.setStoredText (longNote, "cue 3");
    editor.keyPressed (commandKey (juce::KeyPress::endKey));
    ASSERT_GT (editor.getScrollOffset(), 0);
    editor.setStoredText (longNote, "cue 4");
    EXPECT_EQ (editor.getScrollOffset(), 0);
    EXPECT_EQ (editor.getCaretPosition(), 0);
}

// Control characters other than tab and line breaks are dropped on the way in, as the single-line
// fields drop them; those a file brings are drawn, each as a box, so the field never looks like
// the text without them.
TEST (LongTextEditor, ControlCharactersAreDroppedOnTheWayInAndShownFromAFile)
{
    testing::RecordingDesktopServices desktop;
    ScopedDesktopServices use (desktop);
    LongTextEditor editor;
    makeNotesField (editor);
    editor.setSize (400, 30);

    desktop.clipboard = juce::String::fromUTF8 ("A\aB\x7f" "C\vD\fE\x1b" "F\tG\nH\r\nI");
    editor.paste();
    EXPECT_EQ (editor.getStoredText(), "ABCDEF\tG\nH\r\nI");

    for (const auto control : { '\a', '\x7f', '\v', '\f', '\x1b', '\0' })
    {
        const auto fromFile = std::string ("A") + control + "B";
        editor.setStoredText (std::string (fromFile.data(), 3));
        EXPECT_EQ (editor.getStoredText(), std::string (fromFile.data(), 3));
        const auto afterA = editor.getCaretRectangleForCharIndex (1).getX();
        const auto afterControl = editor.getCaretRectangleForCharIndex (2).getX();
        EXPECT_GT (afterControl, afterA + 2) << static_cast<int> (control);

        // The box is drawn where the character stands.
        juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
        {
            juce::Graphics g (image);
            editor.paintEntireComponent (g, true);
        }
        juce::Image withoutBox (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
        editor.setStoredText ("A B");
        {
            juce::Graphics g (withoutBox);
            editor.paintEntireComponent (g, true);
        }
        auto differs = false;

        for (int x = afterA; x < afterControl && ! differs; ++x)
            for (int y = 0; y < editor.getHeight() && ! differs; ++y)
                differs = image.getPixelAt (x, y) != withoutBox.getPixelAt (x, y);

        EXPECT_TRUE (differs) << static_cast<int> (control);
    }
}

// Text coming in never holds half of a surrogate pair, and a character beyond U+FFFF is one
// character for the caret, BackSpace and the selection.
TEST (LongTextEditor, IncomingTextIsWellFormedAndFourByteCharactersAreWhole)
{
    testing::RecordingDesktopServices desktop;
    ScopedDesktopServices use (desktop);
    LongTextEditor editor;
    makeNotesField (editor);
    editor.setStoredText ("violin \xf0\x9f\x8e\xbb");
    EXPECT_EQ (editor.getTotalNumChars(), 8);

    editor.keyPressed (commandKey (juce::KeyPress::endKey));
    editor.keyPressed (juce::KeyPress (juce::KeyPress::leftKey, juce::ModifierKeys::shiftModifier, 0));
    editor.keyPressed (commandKey ('c'));
    EXPECT_EQ (desktop.clipboard.toStdString(), "\xf0\x9f\x8e\xbb");

    editor.keyPressed (commandKey (juce::KeyPress::endKey));
    editor.keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey));
    EXPECT_EQ (editor.getStoredText(), "violin ");

    // A lone half, as a clipboard or an input method may hand it over.
    desktop.clipboard = juce::String ("a") + juce::String::charToString (0xd83d) + "b";
    editor.paste();
    editor.insertTextAtCaret (juce::String::charToString (0xdfbb));
    const auto stored = editor.getStoredText();
    EXPECT_FALSE (findInvalidUtf8 (stored).has_value());
    EXPECT_EQ (stored.rfind ("violin a", 0), 0u);
    EXPECT_NE (stored.find ("\xef\xbf\xbd"), std::string::npos);
}

// After typing wraps the caret's line onto the next, the view scrolls by whole lines: the line
// along its top edge is never cut.
TEST (LongTextEditor, TypingThatScrollsShowsWholeLinesAlongTheTop)
{
    LongTextEditor editor;
    makeNotesField (editor);
    editor.setSize (219, 47);
    editor.setStoredText ("");
    const auto viewTop = editor.getBorder().getTop();
    auto scrolled = 0;

    for (const auto c : juce::String (testing::repeatedText ("strings and brass ", 400)))
    {
        editor.keyPressed (juce::KeyPress (c, {}, c));
        const auto& model = editor.getModel();

        if (editor.getScrollOffset() == 0)
            continue;

        ++scrolled;

        for (int line = 0; line < model.getNumLines(); ++line)
        {
            const auto top = editor.getCaretRectangleForCharIndex (model.lineStart (line)).getY();
            const auto bottom = editor.getCaretRectangleForCharIndex (model.lineStart (line)).getBottom();

            // Less than a pixel of the line above may show below the top indent's edge.
            if (bottom > viewTop + 1)
            {
                ASSERT_GE (top, viewTop) << "line " << line << " at scroll " << editor.getScrollOffset();
                break;
            }
        }

        // The caret's line is in view.
        const auto caret = editor.getCaretRectangleForCharIndex (editor.getCaretPosition());
        ASSERT_LE (caret.getBottom(), editor.getHeight() - editor.getBorder().getBottom() + 1);
    }

    EXPECT_GT (scrolled, 0);
}

// End on a wrapped line and a click beyond its end keep the caret on that line.
TEST (LongTextEditor, EndAndAClickAtTheEndOfAWrappedLineStayOnIt)
{
    LongTextEditor editor;
    makeNotesField (editor);
    editor.setStoredText (testing::repeatedText ("strings and brass ", 200));
    ASSERT_GT (editor.getNumVisualLines(), 2);
    const auto& model = editor.getModel();
    const auto firstLineY = editor.getCaretRectangleForCharIndex (0).getY();

    editor.setCaretPosition (2);
    EXPECT_TRUE (editor.keyPressed (juce::KeyPress (juce::KeyPress::endKey)));
    EXPECT_EQ (editor.getCaretPosition(), model.lineStart (1) - 1);
    EXPECT_EQ (editor.getCaretRectangleForCharIndex (editor.getCaretPosition()).getY(), firstLineY);

    const auto index = editor.getCharIndexForPoint ({ editor.getWidth() - 2, firstLineY + 3 });
    EXPECT_EQ (index, model.lineStart (1) - 1);
    EXPECT_EQ (model.lineOf (index), 0);
}

} // namespace quorvel
