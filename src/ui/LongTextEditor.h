#pragma once

#include "ui/LongTextModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <string>

namespace quorvel
{

// A multi-line field for a stored text of any length that shows, edits and gives back the whole
// text, character for character.
//
// JUCE 7.0.5's TextEditor walks its whole text several times on every keystroke (about 0.3 s for
// 1 MB of words) and breaks a word wider than the field glyph by glyph, once per line. This field
// keeps the text in a LongTextModel, wraps it once, re-wraps only the lines an edit reaches, paints
// only the lines in view and adds nothing to the text for its own display. It stays a
// juce::TextEditor to everything around it (colours, look-and-feel, border, font, read-only, the
// focus and key callbacks, listeners, an input filter, the screens' checks for a field that takes
// typing). JUCE's own text store holds only a marker: a text set through the base class replaces
// the marker, and the field takes that text as a new one the next time it is used.
class LongTextEditor : public juce::TextEditor,
                       private juce::ScrollBar::Listener
{
public:
    LongTextEditor();
    ~LongTextEditor() override;

    // The stored text, whole. Setting the text it already holds changes nothing (caret, scroll and
    // undo stay), so a refresh after a commit does not disturb the user.
    void setStoredText (const std::string& utf8);
    // The text of one owner (a cue's note, named by the cue's identity). A text of another owner
    // starts a new history with the caret and the view at its start, even when it equals the text
    // shown, so an undo never brings another owner's text back; the same owner's text is set as
    // setStoredText sets it.
    void setStoredText (const std::string& utf8, const std::string& owner);
    std::string getStoredText() const;
    juce::String getStoredTextAsString() const;

    // The juce::TextEditor calls of the same names, acting on this field's own text.
    juce::String getText() const;
    void setText (const juce::String& newText, bool sendTextChangeMessage = true);
    void clear();
    bool isEmpty() const;
    void setCaretPosition (int newIndex);
    void moveCaretToEnd();
    void moveCaretToTop();
    void selectAll();
    void undo();
    void redo();
    void copy();
    void cut();
    void paste();

    // juce::TextEditor's virtual text operations (JUCE itself and accessibility call these).
    void insertTextAtCaret (const juce::String& textToInsert) override;
    int getCaretPosition() const override;
    int getTotalNumChars() const override;
    juce::Range<int> getHighlightedRegion() const override;
    void setHighlightedRegion (const juce::Range<int>& newSelection) override;
    juce::String getTextInRange (const juce::Range<int>& range) const override;
    juce::Rectangle<int> getCaretRectangleForCharIndex (int index) const override;
    int getCharIndexForPoint (juce::Point<int> point) const override;
    juce::RectangleList<int> getTextBounds (juce::Range<int> range) const override;

    // Where the view is scrolled to, in pixels from the top of the text.
    int getScrollOffset() const { return scrollY; }
    int getNumVisualLines() const { return model.getNumLines(); }
    const LongTextModel& getModel() const { return model; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;
    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;

    // What a key does in the field; the keys map to these through one table.
    enum class Command
    {
        characterLeft, characterRight, wordLeft, wordRight, lineUp, lineDown, pageUp, pageDown,
        lineStart, lineEnd, textStart, textEnd, deleteBackwards, deleteWordBackwards, deleteForwards,
        deleteWordForwards, cut, copy, paste, selectAll, undo, redo, newLine, escape
    };

private:
    LongTextModel model;
    // The bytes last given or last asked for, returned as they are until the next edit.
    mutable std::string storedUtf8;
    mutable bool edited = false;
    std::string shownOwner;

    float wantedX = -1.0f;
    int scrollY = 0;
    juce::Font layoutFont;
    float markerWidth = 0.0f;

    juce::ScrollBar scrollBar { true };
    std::unique_ptr<juce::CaretComponent> caretComponent;
    bool dragSelecting = false;

    void takeTextSetThroughBase();
    std::optional<juce::String> textSetThroughBase() const;
    void placeMarkerInBaseStore();
    void showText (const std::string& utf8, int caretToKeep);
    void tellTextChanged();

    juce::Rectangle<int> textArea() const;
    float lineHeight() const;
    void relayoutAll();
    bool updateScrollBar();
    int maxScroll() const;
    int lineAlignedScroll (int pixel) const;
    void scrollToShowCaret();
    void scrollTo (int newScrollY);
    void updateCaretComponent();
    void refreshFont();
    void paintLine (juce::Graphics&, int line, float y, LongTextModel::Range selection, float x0);

    bool perform (Command, bool selecting);
    void moveCaret (int newCaret, bool selecting);
    void verticalMove (int lines, bool selecting);
    void insertFromOutside (const juce::String& text, bool typing);
    void afterEdit (bool changed);
    void showContextMenu();

    void scrollBarMoved (juce::ScrollBar*, double newRangeStart) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LongTextEditor)
};

} // namespace quorvel
