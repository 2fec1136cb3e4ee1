#include "ui/BoundedTextEditor.h"

#include "core/Utf8Text.h"
#include "ui/LongTextShapes.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace quorvel
{

TEST (BoundedTextEditor, ATextTooLongForTheFieldIsShownReadOnlyAndComesBackAsStored)
{
    const std::string shapes[] = { testing::repeatedText ("notes ", 1 << 20), testing::repeatedText ("x", 100000),
                                   std::string ("cue\0one", 7) };

    for (const auto& text : shapes)
    {
        BoundedTextEditor editor;
        editor.setSize (200, 24);
        editor.setTooltip ("Cue name");
        editor.setStoredText (text);

        EXPECT_TRUE (editor.showsPartOnly());
        EXPECT_TRUE (editor.isReadOnly());
        EXPECT_TRUE (editor.getTooltip().startsWith ("Only the first "));
        EXPECT_FALSE (editor.keyPressed (juce::KeyPress ('a', {}, 'a')));
        EXPECT_EQ (editor.getStoredText(), text);

        // Whatever reaches the held text, the document gets the stored text back.
        editor.setText ("rewritten", false);
        EXPECT_EQ (editor.getStoredText(), text);

        // A text that fits makes the field the owner's again.
        editor.setStoredText (std::string ("Opening"));
        EXPECT_FALSE (editor.showsPartOnly());
        EXPECT_FALSE (editor.isReadOnly());
        EXPECT_EQ (editor.getTooltip(), "Cue name");
        editor.setCaretPosition (editor.getTotalNumChars());
        editor.insertTextAtCaret (" v2");
        EXPECT_EQ (editor.getStoredText(), "Opening v2");
    }
}

TEST (BoundedTextEditor, AReadOnlyFieldStaysReadOnlyAfterALongText)
{
    BoundedTextEditor editor;
    editor.setReadOnly (true);
    editor.setStoredText (testing::repeatedText ("x", 100000));
    editor.setStoredText (std::string ("01:00:00:00"));
    EXPECT_TRUE (editor.isReadOnly());
}

TEST (BoundedTextEditor, AShortTextIsHeldAsItIs)
{
    BoundedTextEditor editor;
    editor.setStoredText (juce::String ("Cue 1M1"));
    EXPECT_EQ (editor.getText(), "Cue 1M1");
    EXPECT_EQ (editor.getStoredTextAsString(), "Cue 1M1");

    editor.setText ("rewritten", false);
    EXPECT_EQ (editor.getStoredTextAsString(), "rewritten");
}

// Text from the clipboard may carry characters a single line cannot show; they never reach the
// document through any single-line field.
TEST (BoundedTextEditor, PastedLineStructureCharactersNeverReachASingleLine)
{
    const juce::String pasted = juce::String ("Love") + juce::String::charToString (0x0b) + "Theme"
                                + juce::String::charToString (0x0c) + juce::String::charToString (0x01) + " 2";

    BoundedTextEditor field;
    juce::TextEditor dialogField;
    BoundedTextEditor::prepareDialogField (dialogField, BoundedText ("", BoundedTextEditor::maxWholeChars));

    for (auto* editor : std::initializer_list<juce::TextEditor*> { &field, &dialogField })
    {
        editor->insertTextAtCaret (pasted);
        EXPECT_EQ (editor->getText(), "LoveTheme 2");
    }

    EXPECT_EQ (field.getStoredText(), "LoveTheme 2");
}

} // namespace quorvel

namespace quorvel
{
namespace
{
    juce::String run (juce::juce_wchar c, int count)
    {
        return juce::String::repeatedString (juce::String::charToString (c), count);
    }

    // The two kinds of single-line field: the Project view's own and a dialog's.
    struct BothFields
    {
        BoundedTextEditor field;
        juce::TextEditor dialogField;

        BothFields()
        {
            field.setTooltip ("Cue name");
            BoundedTextEditor::prepareDialogField (dialogField, BoundedText ("", BoundedTextEditor::maxWholeChars));
        }

        std::array<juce::TextEditor*, 2> both() { return { &field, &dialogField }; }
    };

    bool saysBoundReached (juce::TextEditor& editor)
    {
        return editor.getTooltip() == boundReachedNotice (BoundedTextEditor::maxWholeChars);
    }
} // namespace

// Typing or pasting at, below and past the bound: the field takes what fits, says so when something
// was left out, and stays editable; it never turns into a field shown in part.
TEST (BoundedTextEditor, TypingAndPastingStopAtTheBoundAndTheFieldStaysEditable)
{
    constexpr auto bound = BoundedTextEditor::maxWholeChars;
    const auto violin = static_cast<juce::juce_wchar> (0x1f3bb);

    struct Case
    {
        const char* what;
        juce::String before;
        juce::Range<int> selection; // replaced by what comes in; empty: the caret
        juce::String incoming;
        bool typed; // one key rather than a paste
        juce::String after;
        bool stopped;
    };

    const Case cases[] = {
        { "paste below the bound", {}, {}, run ('x', bound - 1), false, run ('x', bound - 1), false },
        { "paste up to the bound", {}, {}, run ('x', bound), false, run ('x', bound), false },
        { "paste one past the bound", {}, {}, run ('x', bound + 1), false, run ('x', bound), true },
        { "paste of 5,000", {}, {}, run ('x', 5000), false, run ('x', bound), true },
        { "paste of characters beyond U+FFFF", {}, {}, run (violin, bound + 1), false, run (violin, bound), true },
        { "paste into the middle", run ('x', bound - 6), juce::Range<int>::emptyRange (2), "abcdefghij", false,
          "xxabcdef" + run ('x', bound - 8), true },
        { "paste over a selection of its size", run ('x', bound), { 0, 10 }, run ('y', 10), false,
          run ('y', 10) + run ('x', bound - 10), false },
        { "paste over a smaller selection", run ('x', bound), { 0, 10 }, run ('y', 11), false,
          run ('y', 10) + run ('x', bound - 10), true },
        { "typing below the bound", run ('x', bound - 1), juce::Range<int>::emptyRange (bound - 1), "y", true,
          run ('x', bound - 1) + "y", false },
        { "typing at the bound", run ('x', bound), juce::Range<int>::emptyRange (bound), "y", true, run ('x', bound), true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        BothFields fields;
        fields.field.setStoredText (c.before);
        fields.dialogField.setText (c.before, false);

        for (auto* editor : fields.both())
        {
            editor->setHighlightedRegion (c.selection);

            if (c.typed)
                EXPECT_TRUE (editor->keyPressed (juce::KeyPress (c.incoming[0], {}, c.incoming[0])));
            else
                editor->insertTextAtCaret (c.incoming);

            EXPECT_EQ (editor->getText().length(), c.after.length());
            EXPECT_TRUE (editor->getText() == c.after);
            EXPECT_EQ (saysBoundReached (*editor), c.stopped);

            // Still the user's: select-all and typing replace the text.
            EXPECT_FALSE (editor->isReadOnly());
            editor->selectAll();
            editor->insertTextAtCaret ("Short");
            EXPECT_EQ (editor->getText(), "Short");
        }

        EXPECT_FALSE (fields.field.showsPartOnly());
        EXPECT_EQ (fields.field.getStoredText(), "Short");

        // A text given by the document makes the tooltip the owner's again.
        fields.field.setStoredText (std::string ("Opening"));
        EXPECT_EQ (fields.field.getTooltip(), "Cue name");
    }
}

// What comes in is made well-formed first: a half of a surrogate pair becomes U+FFFD, and the bound
// counts characters, not bytes.
TEST (BoundedTextEditor, IncomingTextIsMadeWellFormedBeforeItIsCounted)
{
    const auto replacement = juce::String::charToString (0xfffd);
    const auto half = juce::String::charToString (0xd83c);

    struct Case
    {
        const char* what;
        juce::String incoming;
        int keptChars;
        int maxChars;
        juce::String taken;
        bool stopped;
    };

    const Case cases[] = {
        { "a lone half", "violin " + half, 0, 100, "violin " + replacement, false },
        { "a whole pair", juce::String::charToString (0x1f3bb), 0, 100, juce::String::charToString (0x1f3bb), false },
        { "control characters dropped before counting", juce::String ("A") + juce::String::charToString (7) + "B", 0, 2,
          "AB", false },
        { "a half at the bound", "ab" + half, 1, 3, "ab", true },
        { "no room left", "abc", 3, 3, {}, true },
        { "nothing incoming", {}, 3, 3, {}, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto insertion = boundedFieldInsertion (c.incoming, c.keptChars, c.maxChars);
        EXPECT_TRUE (insertion.taken == c.taken) << insertion.taken;
        EXPECT_EQ (insertion.stoppedAtBound, c.stopped);
        EXPECT_FALSE (findInvalidUtf8 (insertion.taken.toStdString()).has_value());
    }

    // Through both fields, as a paste.
    BothFields fields;

    for (auto* editor : fields.both())
    {
        editor->insertTextAtCaret ("x" + half + "y");
        EXPECT_TRUE (editor->getText() == "x" + replacement + "y") << editor->getText();
    }
}

} // namespace quorvel
