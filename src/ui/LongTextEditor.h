#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace quorvel
{

// A multi-line field for a stored text of any length that shows, edits and gives back the whole
// text, character for character.
//
// JUCE 7.0.5's TextEditor walks its whole text several times on every keystroke (about 0.3 s for
// 1 MB of words) and breaks a word wider than the field glyph by glyph, once per line. This field
// keeps the text itself, wraps it once, re-wraps only the lines an edit reaches, paints only the
// lines in view and adds nothing to the text for its own display. It stays a juce::TextEditor to
// everything around it (colours, look-and-feel, border, font, read-only, the focus and key
// callbacks, the screens' checks for a field that takes typing), but JUCE's own text store is never
// used: call the text, caret and selection operations through this type.
class LongTextEditor : public juce::TextEditor,
                       private juce::ScrollBar::Listener
{
public:
    LongTextEditor();
    ~LongTextEditor() override;

    // The stored text, whole. Setting the text it already holds changes nothing (caret, scroll and
    // undo stay), so a refresh after a commit does not disturb the user.
    void setStoredText (const std::string& utf8);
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
    int getNumVisualLines() const { return static_cast<int> (lineStarts.size()); }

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

private:
    struct Edit
    {
        int position = 0;
        std::u32string removed;
        std::u32string inserted;
        int anchorBefore = 0;
        int caretBefore = 0;
    };

    std::u32string text;
    // The bytes last given or last asked for, returned as they are until the next edit.
    mutable std::string storedUtf8;
    mutable bool edited = false;

    int caret = 0;
    int anchor = 0;
    float wantedX = -1.0f;

    // The first character of each visual line; the first is always 0.
    std::vector<int> lineStarts { 0 };
    float wrapWidth = 1.0f;
    int scrollY = 0;

    std::vector<Edit> undoStack;
    std::vector<Edit> redoStack;
    bool coalesceTyping = false;

    // Advance widths of the field's font, filled as characters are met.
    mutable std::vector<float> advances;
    mutable float tabAdvance = 0.0f;
    juce::Font layoutFont;

    juce::ScrollBar scrollBar { true };
    std::unique_ptr<juce::CaretComponent> caretComponent;
    bool dragSelecting = false;

    float advance (char32_t c) const;
    juce::Rectangle<int> textArea() const;
    float lineHeight() const;
    int lineOf (int index) const;
    int lineEnd (int line) const;
    int lineContentEnd (int line) const;
    int nextLineStart (int start) const;
    float xOf (int index) const;
    int indexAt (int line, float x) const;

    void relayoutAll();
    void relayoutAfterEdit (int position, int removedCount, int insertedCount);
    bool updateScrollBar();
    void scrollToShowCaret();
    void scrollTo (int newScrollY);
    void updateCaretComponent();
    void refreshFont();

    void replace (int start, int end, const std::u32string& replacement, bool coalesce);
    void applyEdit (const Edit& edit, bool reverse);
    void moveCaret (int newCaret, bool selecting);
    void deleteBackwards (bool wholeWord);
    void deleteForwards (bool wholeWord);
    int previousCharacter (int index) const;
    int nextCharacter (int index) const;
    int previousWordStart (int index) const;
    int nextWordEnd (int index) const;
    void showContextMenu();
    void textWasEdited();

    void scrollBarMoved (juce::ScrollBar*, double newRangeStart) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LongTextEditor)
};

} // namespace quorvel
