#include "ui/BoundedTextEditor.h"

#include "ui/LongTextShapes.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel
{

namespace
{
    std::vector<testing::LongTextShape> shapes()
    {
        return { { "a few words", "strings only\n  then brass " },
                 { "1 MB of short words", testing::repeatedText ("notes ", 1 << 20) },
                 { "one word of 100,000 characters", testing::repeatedText ("x", 100000) },
                 { "1 MB of short lines", testing::repeatedText ("a line\n", 1 << 20) },
                 { "CRLF lines", testing::repeatedText ("a line\r\n", 5000) } };
    }

    // Pieces of 24 characters may each get one break.
    int boundFor (int windowChars)
    {
        return windowChars + windowChars / BoundedTextEditor::pieceChars;
    }

    void makeNotesField (BoundedTextEditor& editor)
    {
        editor.setMultiLine (true, true);
        editor.setReturnKeyStartsNewLine (true);
        editor.setSize (420, 120);
    }
} // namespace

TEST (BoundedTextEditor, HoldsABoundedPieceAndGivesBackTheWholeText)
{
    for (const auto& shape : shapes())
    {
        BoundedTextEditor editor;
        makeNotesField (editor);
        editor.setStoredText (shape.text);

        EXPECT_LE (editor.getTotalNumChars(), boundFor (BoundedTextEditor::shownChars)) << shape.name;
        EXPECT_EQ (editor.getStoredText(), shape.text) << shape.name;

        // In the field the user gets a longer piece, still bounded, still giving back every byte.
        editor.focusGained (juce::Component::focusChangedByMouseClick);
        EXPECT_LE (editor.getTotalNumChars(), boundFor (BoundedTextEditor::editedMultiLineChars)) << shape.name;
        EXPECT_EQ (editor.getStoredText(), shape.text) << shape.name;

        // JUCE holds "\r\n" as "\n", so an edited field gives its line ends back that way (the
        // CRLF text fits the held piece whole).
        editor.setCaretPosition (0);
        editor.insertTextAtCaret ("Brass: ");
        EXPECT_EQ (editor.getStoredText(), "Brass: " + juce::String (shape.text).replace ("\r\n", "\n").toStdString())
            << shape.name;
    }
}

TEST (BoundedTextEditor, TheLongerPieceKeepsTheCaretWhereTheClickPutIt)
{
    BoundedTextEditor editor;
    makeNotesField (editor);
    editor.setStoredText (testing::repeatedText ("x", 100000));
    editor.setCaretPosition (1234);

    editor.focusGained (juce::Component::focusChangedByMouseClick);

    EXPECT_GT (editor.getTotalNumChars(), BoundedTextEditor::shownChars * 2);
    EXPECT_EQ (editor.getCaretPosition(), 1234);
}

TEST (BoundedTextEditor, ASingleLineGetsNoBreaksAndStillComesBackWhole)
{
    const auto name = testing::repeatedText ("x", 100000);
    BoundedTextEditor editor;
    editor.setSize (200, 24);
    editor.setStoredText (name);

    EXPECT_EQ (editor.getText(), juce::String (name.substr (0, BoundedTextEditor::shownChars)));
    EXPECT_EQ (editor.getStoredText(), name);

    editor.focusGained (juce::Component::focusChangedByTabKey);
    EXPECT_EQ (editor.getTotalNumChars(), BoundedTextEditor::editedSingleLineChars);

    editor.setCaretPosition (editor.getTotalNumChars());
    editor.insertTextAtCaret ("!");
    EXPECT_EQ (editor.getStoredText(), name.substr (0, BoundedTextEditor::editedSingleLineChars) + "!"
                                           + name.substr (BoundedTextEditor::editedSingleLineChars));
}

TEST (BoundedTextEditor, AShortTextIsHeldAsItIs)
{
    BoundedTextEditor editor;
    makeNotesField (editor);
    editor.setStoredText (juce::String ("Cue 1M1\n  strings only"));

    EXPECT_EQ (editor.getText(), "Cue 1M1\n  strings only");
    EXPECT_EQ (editor.getStoredTextAsString(), "Cue 1M1\n  strings only");

    editor.setText ("rewritten", false);
    EXPECT_EQ (editor.getStoredTextAsString(), "rewritten");
}

} // namespace quorvel
