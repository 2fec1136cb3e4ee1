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
    // Typing and pasting stop at maxWholeChars, so that a field the user edits never turns into one
    // shown in part; the tooltip then says that the rest was not taken.
    void insertTextAtCaret (const juce::String& textToInsert) override;

    // True while the tooltip says that typing or a paste stopped at the bound.
    bool saysBoundReached() const { return boundReachedShown; }

    // The word keys and a double-click stop where the notes field's do, and a key with Ctrl held
    // inserts nothing (see FieldWords.h); the other keys and clicks are JUCE's.
    bool keyPressed (const juce::KeyPress& key) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;

    // Ctrl+V, Shift+Insert and the menu's Paste read the clipboard as every field does, and the
    // keyboard comes back to the field after its menu (see fieldwords::paste and showMenu).
    void mouseDown (const juce::MouseEvent& event) override;

    // Makes a dialog's field take single lines as this field does, with its word keys and
    // double-click, and show a stored text as it would: read-only, and saying so, when only part
    // of it is shown.
    static void prepareDialogField (juce::TextEditor& editor, const BoundedText& text);
    // The same for a field that starts empty or with a text of the dialog's own.
    static void prepareDialogField (juce::TextEditor& editor);

private:
    BoundedText content;
    juce::String heldWhenShown;
    // What the owner set, restored once a text fits again.
    bool ownerReadOnly = false;
    juce::String ownerTooltip;
    bool boundReachedShown = false;

    void sayBoundReached();
};

// What a single-line field takes of text that comes in at its caret (typed, pasted or dropped):
// ill-formed UTF-8 and halves of surrogate pairs become U+FFFD, the control characters a line
// cannot show are dropped, and no more is taken than fits beside the `keptChars` characters the
// field keeps (its text less the selection that the new text replaces) within `maxChars`.
struct FieldInsertion
{
    juce::String taken;
    // True when some of the text was not taken for want of room.
    bool stoppedAtBound = false;
};

FieldInsertion boundedFieldInsertion (const juce::String& incoming, int keptChars, int maxChars);

// The tooltip of a field where typing or a paste stopped at its bound.
juce::String boundReachedNotice (int maxChars);

// Keeps a dialog's single-line field to one line of text, and to the bound, as BoundedTextEditor
// keeps its own.
class SingleLineInputFilter : public juce::TextEditor::InputFilter
{
public:
    juce::String filterNewText (juce::TextEditor&, const juce::String& newInput) override;
};

// The text with the control characters that a single line cannot show removed (line breaks stay
// for JUCE to turn into spaces, tabs stay as typed).
juce::String withoutLineStructureCharacters (const juce::String& text);

} // namespace quorvel
