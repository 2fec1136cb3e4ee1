#pragma once

#include "ui/BoundedText.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace quorvel
{

// A text editor for values read from a document, which may be of any length. It holds a bounded
// piece of the stored text (see BoundedText): a short one while it shows the value, a long one once
// the user is in the field. The document gets the whole text back through getStoredText(), never a
// cut one; a field left as it was gives back exactly the stored bytes.
class BoundedTextEditor : public juce::TextEditor
{
public:
    using juce::TextEditor::TextEditor;

    // Characters held while the field shows a value, and once it has the keyboard focus. JUCE
    // draws every word of a single line on each paint, visible or not, so a single line stays
    // short; a multi-line field draws only the lines in view, and a keystroke in 128 K characters
    // still lays out within a frame.
    static constexpr int shownChars = 4096;
    static constexpr int editedSingleLineChars = 4096;
    static constexpr int editedMultiLineChars = 131072;
    // Runs without white space longer than this get invisible breaks in a multi-line field.
    static constexpr int longRunChars = 256;
    static constexpr int pieceChars = 24;

    // Use these instead of setText()/getText() for stored values.
    void setStoredText (const std::string& utf8);
    void setStoredText (const juce::String& text);
    std::string getStoredText() const;
    juce::String getStoredTextAsString() const;

    void focusGained (FocusChangeType cause) override;

private:
    BoundedText content;
    juce::String heldWhenShown;

    BoundedText::Limits limits (bool editing) const;
    void show (const std::string& utf8, bool editing);
};

} // namespace quorvel
