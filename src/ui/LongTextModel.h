#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel
{

// UTF-8 to the characters a field edits: ill-formed bytes and surrogate halves become U+FFFD.
std::u32string decodeUtf8 (std::string_view utf8);
std::string encodeUtf8 (std::u32string_view text);

// The text of a multi-line field as a plain model: the characters, where each visual line starts
// when wrapped to a width, the caret and selection, word and character motion, and the edits
// with their undo history. It knows no window and no font: the field gives it the advance width
// of each character.
class LongTextModel
{
public:
    // Enough to take back a burst of typing and a few whole-text replacements, bounded so a long
    // session of pastes into a big note does not hold every version of it.
    static constexpr std::size_t maxUndoSteps = 200;

    struct Range
    {
        int start = 0;
        int end = 0;
        bool isEmpty() const { return start == end; }
        int length() const { return end - start; }
        bool operator== (const Range& other) const { return start == other.start && end == other.end; }
    };

    // The advance width of a character, asked once per character for the first 64K code points.
    using Measure = std::function<float (char32_t)>;
    void setMeasure (Measure newMeasure);
    float advance (char32_t c) const;

    // A new text with a new history; the caret goes to the start. The text is one line until
    // relayoutAll wraps it, so whoever sets the width first wraps it only once.
    void setText (std::u32string newText);
    const std::u32string& getText() const { return text; }
    int size() const { return static_cast<int> (text.size()); }

    // Wrapping: a width of zero or less wraps nothing.
    void setWrapWidth (float width);
    float getWrapWidth() const { return wrapWidth; }
    // Wraps from the start; stops after maxLines lines, as a first look at how tall a text is.
    void relayoutAll (int maxLines = std::numeric_limits<int>::max());
    int getNumLines() const { return static_cast<int> (lineStarts.size()); }
    int lineStart (int line) const { return lineStarts[static_cast<std::size_t> (line)]; }
    int lineOf (int index) const;
    int lineEnd (int line) const;
    int lineContentEnd (int line) const;
    float xOf (int index) const;
    // The index nearest to x on a visual line; on a line that wraps, never the next line's start.
    int indexAt (int line, float x) const;

    // Caret and selection.
    int getCaret() const { return caret; }
    int getAnchor() const { return anchor; }
    Range getSelection() const;
    void moveCaret (int newCaret, bool selecting);
    void select (int newAnchor, int newCaret);

    // Motion over the text.
    int previousCharacter (int index) const;
    int nextCharacter (int index) const;
    int previousWordStart (int index) const;
    int nextWordEnd (int index) const;
    Range wordAt (int index) const;
    Range paragraphAt (int index) const;

    // Edits; each returns whether the text changed. Typing extends the last step of the history
    // while the caret has not moved since it.
    bool replace (int start, int end, const std::u32string& replacement, bool typing);
    bool replaceSelection (const std::u32string& replacement, bool typing);
    bool deleteBackwards (bool wholeWord);
    bool deleteForwards (bool wholeWord);
    bool undo();
    bool redo();
    bool canUndo() const { return ! undoStack.empty(); }
    bool canRedo() const { return ! redoStack.empty(); }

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
    int caret = 0;
    int anchor = 0;

    // The first character of each visual line; the first is always 0.
    std::vector<int> lineStarts { 0 };
    float wrapWidth = 0.0f;

    std::vector<Edit> undoStack;
    std::vector<Edit> redoStack;
    bool typingContinues = false;

    Measure measure;
    mutable std::vector<float> advances;

    int nextLineStart (int start) const;
    const float* widthTable() const;
    void relayoutAfterEdit (int position, int removedCount, int insertedCount);
    void applyEdit (const Edit& edit, bool reverse);
};

} // namespace quorvel
