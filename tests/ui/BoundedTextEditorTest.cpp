#include "ui/BoundedTextEditor.h"

#include "ui/LongTextShapes.h"

#include <gtest/gtest.h>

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
