#pragma once

#include "ui/BoundedText.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace quorvel
{

// A single-line field for values read from a document, which may be of any length (see
// BoundedText): a text of up to maxWholeChars characters is held whole and edited as it is; a
// longer one is shown in part, read-only, and says so in its tooltip, and the document always gets
// back exactly the stored bytes for it.
class BoundedTextEditor : public juce::TextEditor
{
public:
    using juce::TextEditor::TextEditor;

    // JUCE draws every word of a single line on each paint, visible or not, so a field holds no
    // more than this.
    static constexpr int maxWholeChars = 4096;

    // Use these instead of setText()/getText() for stored values.
    void setStoredText (const std::string& utf8);
    void setStoredText (const juce::String& text);
    std::string getStoredText() const;
    juce::String getStoredTextAsString() const;

    // True while the field shows only part of its stored text and refuses to edit it.
    bool showsPartOnly() const { return ! content.isWhole(); }

    // A line holds no line-structure characters: pasted form feeds and vertical tabs are dropped.
    void insertTextAtCaret (const juce::String& textToInsert) override;

    // Makes a dialog's field take single lines as this field does and show a stored text as it
    // would: read-only, and saying so, when only part of it is shown.
    static void prepareDialogField (juce::TextEditor& editor, const BoundedText& text);

private:
    BoundedText content;
    juce::String heldWhenShown;
    // What the owner set, restored once a text fits again.
    bool ownerReadOnly = false;
    juce::String ownerTooltip;
};

// Keeps a dialog's single-line field to one line of text as BoundedTextEditor keeps its own.
class SingleLineInputFilter : public juce::TextEditor::InputFilter
{
public:
    juce::String filterNewText (juce::TextEditor&, const juce::String& newInput) override;
};

// The text with the control characters that a single line cannot show removed (line breaks stay
// for JUCE to turn into spaces, tabs stay as typed).
juce::String withoutLineStructureCharacters (const juce::String& text);

} // namespace quorvel
