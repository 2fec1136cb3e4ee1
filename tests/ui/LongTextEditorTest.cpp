#include "ui/LongTextEditor.h"

#include "ui/LongTextShapes.h"
#include "ui/RecordingDesktopServices.h"

#include <gtest/gtest.h>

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

} // namespace quorvel
