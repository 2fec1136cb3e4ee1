#include "ui/LongTextModel.h"

#include "core/Utf8Text.h"
#include "ui/WordCharacters.h"

#include <algorithm>
#include <cwctype>

namespace quorvel
{

namespace
{
    bool isLineBreak (char32_t c) { return c == '\n' || c == '\r'; }

    // Where a line may wrap: spaces other than line breaks. ASCII is answered here, since the
    // wrap asks this of every character of the text.
    bool isSpace (char32_t c)
    {
        if (c < 0x80)
            return c == ' ' || c == '\t';

        return c == 0xa0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f
               || c == 0x205f || c == 0x3000;
    }

    int clampIndex (int index, int size) { return std::clamp (index, 0, size); }

    std::u32string decodeWellFormedUtf8 (std::string_view utf8)
    {
        std::u32string result;
        result.reserve (utf8.size());
        const auto* p = reinterpret_cast<const unsigned char*> (utf8.data());
        const auto* const end = p + utf8.size();

        while (p < end)
        {
            const auto lead = *p++;

            if (lead < 0x80)
            {
                result.push_back (lead);
                continue;
            }

            const auto extra = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : 1;
            auto c = static_cast<char32_t> (lead & (0x3f >> extra));

            for (int i = 0; i < extra && p < end; ++i)
                c = (c << 6) | (*p++ & 0x3fu);

            result.push_back (c);
        }

        return result;
    }

    void appendUtf8 (std::string& out, char32_t c)
    {
        if (c < 0x80)
        {
            out.push_back (static_cast<char> (c));
        }
        else if (c < 0x800)
        {
            out.push_back (static_cast<char> (0xc0 | (c >> 6)));
            out.push_back (static_cast<char> (0x80 | (c & 0x3f)));
        }
        else if (c < 0x10000)
        {
            out.push_back (static_cast<char> (0xe0 | (c >> 12)));
            out.push_back (static_cast<char> (0x80 | ((c >> 6) & 0x3f)));
            out.push_back (static_cast<char> (0x80 | (c & 0x3f)));
        }
        else
        {
            out.push_back (static_cast<char> (0xf0 | (c >> 18)));
            out.push_back (static_cast<char> (0x80 | ((c >> 12) & 0x3f)));
            out.push_back (static_cast<char> (0x80 | ((c >> 6) & 0x3f)));
            out.push_back (static_cast<char> (0x80 | (c & 0x3f)));
        }
    }
} // namespace

// Ill-formed bytes and surrogate halves are shown, edited and given back as U+FFFD.
std::u32string decodeUtf8 (std::string_view utf8)
{
    if (! findInvalidUtf8 (utf8).has_value())
        return decodeWellFormedUtf8 (utf8);

    return decodeWellFormedUtf8 (withInvalidUtf8Replaced (utf8));
}

std::string encodeUtf8 (std::u32string_view text)
{
    std::string out;
    out.reserve (text.size());

    for (const auto c : text)
        appendUtf8 (out, c);

    return out;
}

//==============================================================================
void LongTextModel::setMeasure (Measure newMeasure)
{
    measure = std::move (newMeasure);
    advances.clear();
}

float LongTextModel::advance (char32_t c) const
{
    if (measure == nullptr)
        return 0.0f;

    if (c >= 0x10000)
        return measure (c);

    widthTable();
    auto& width = advances[c];

    if (width < 0.0f)
        width = measure (c);

    return width;
}

// The widths of the first 64K code points, ASCII measured at once and the rest as they are met.
const float* LongTextModel::widthTable() const
{
    if (advances.empty())
    {
        advances.assign (0x10000, -1.0f);

        for (char32_t c = 0; c < 0x80; ++c)
            advances[c] = measure (c);
    }

    return advances.data();
}

void LongTextModel::setText (std::u32string newText)
{
    text = std::move (newText);
    caret = anchor = 0;
    undoStack.clear();
    redoStack.clear();
    typingContinues = false;
    lineStarts.assign (1, 0);
}

//==============================================================================
void LongTextModel::setWrapWidth (float width)
{
    wrapWidth = width;
}

void LongTextModel::relayoutAll (int maxLines)
{
    lineStarts.assign (1, 0);

    for (auto start = nextLineStart (0); start >= 0 && getNumLines() < maxLines; start = nextLineStart (start))
        lineStarts.push_back (start);
}

int LongTextModel::lineOf (int index) const
{
    const auto after = std::upper_bound (lineStarts.begin(), lineStarts.end(), index);
    return std::max (0, static_cast<int> (after - lineStarts.begin()) - 1);
}

int LongTextModel::lineEnd (int line) const
{
    return line + 1 < getNumLines() ? lineStart (line + 1) : size();
}

int LongTextModel::lineContentEnd (int line) const
{
    const auto start = lineStart (line);
    auto end = lineEnd (line);

    if (end > start && text[static_cast<std::size_t> (end - 1)] == '\n')
        --end;

    if (end > start && text[static_cast<std::size_t> (end - 1)] == '\r')
        --end;

    return end;
}

// The start of the visual line after the one starting at `start`, or -1 when that line runs to the
// end of the text. Spaces may hang past the edge; a word wider than the field breaks where it
// reaches the edge. Every wrap walks the text from an edit to where the old lines hold again
// (to the end, in a text that is one long word), so ASCII takes a path of its own here.
int LongTextModel::nextLineStart (int start) const
{
    const auto total = size();
    const auto* const chars = text.data();

    if (wrapWidth <= 0.0f || measure == nullptr)
    {
        for (auto i = start; i < total; ++i)
            if (isLineBreak (chars[i]))
                return chars[i] == '\r' && i + 1 < total && chars[i + 1] == '\n' ? i + 2 : i + 1;

        return -1;
    }

    const auto* const widths = widthTable();
    auto x = 0.0f;
    auto wordStart = -1;

    for (auto i = start; i < total; ++i)
    {
        const auto c = chars[i];
        float width;
        bool space;

        if (c < 0x80)
        {
            if (c == '\n')
                return i + 1;

            if (c == '\r')
                return (i + 1 < total && chars[i + 1] == '\n') ? i + 2 : i + 1;

            width = widths[c];
            space = c == ' ' || c == '\t';
        }
        else
        {
            width = advance (c);
            space = isSpace (c);
        }

        if (space)
        {
            x += width;
            wordStart = i + 1;
            continue;
        }

        if (x + width > wrapWidth && i > start)
            return wordStart > start ? wordStart : i;

        x += width;
    }

    return -1;
}

void LongTextModel::relayoutAfterEdit (int position, int removedCount, int insertedCount)
{
    const auto delta = insertedCount - removedCount;

    // A line's start depends only on the text before it and on whether the first word of the line
    // fits at the end of the line before. So the first start an edit can move is that of the line
    // holding the start of the word the edit touches: the word may now fit on the line before,
    // and the word before the edit may now reach past the edge. Walking back over that word stops
    // once it is wider than the field, as a word that wide starts a line of its own and keeps it.
    auto wordStart = position;
    auto wordWidth = 0.0f;

    while (wordStart > 0 && (wrapWidth <= 0.0f || wordWidth <= wrapWidth))
    {
        const auto c = text[static_cast<std::size_t> (wordStart - 1)];

        if (isSpace (c) || isLineBreak (c))
            break;

        wordWidth += advance (c);
        --wordStart;
    }

    // Keep every line start before the line that holds the word's start, and wrap again from the
    // line before it, whose start the edit cannot move.
    const auto firstLine = std::max (0, lineOf (wordStart) - 1);

    std::vector<int> oldStarts;
    oldStarts.swap (lineStarts);
    lineStarts.assign (oldStarts.begin(), oldStarts.begin() + firstLine + 1);

    const auto editEnd = position + insertedCount;
    // New starts only grow, so the old start to compare with only moves forwards.
    auto candidate = oldStarts.begin() + firstLine;

    for (auto start = nextLineStart (lineStarts.back()); start >= 0; start = nextLineStart (start))
    {
        lineStarts.push_back (start);

        // A line that starts after the edit where one started before it has the same text after
        // it: the rest of the old layout holds, moved by the edit's length.
        if (start >= editEnd)
        {
            const auto oldStart = start - delta;

            while (candidate != oldStarts.end() && *candidate < oldStart)
                ++candidate;

            if (candidate != oldStarts.end() && *candidate == oldStart)
            {
                for (auto it = candidate + 1; it != oldStarts.end(); ++it)
                    lineStarts.push_back (*it + delta);

                break;
            }
        }
    }
}

float LongTextModel::xOf (int index) const
{
    const auto line = lineOf (index);
    const auto end = std::min (index, lineContentEnd (line));
    auto x = 0.0f;

    for (auto i = lineStart (line); i < end; ++i)
        x += advance (text[static_cast<std::size_t> (i)]);

    return x;
}

int LongTextModel::indexAt (int line, float x) const
{
    line = std::clamp (line, 0, getNumLines() - 1);
    const auto start = lineStart (line);
    auto end = lineContentEnd (line);

    // On a line that wraps, the position after its last character is the next line's start: keep
    // the caret on this line.
    if (end == lineEnd (line) && line + 1 < getNumLines() && end > start)
        --end;

    auto left = 0.0f;

    for (auto i = start; i < end; ++i)
    {
        const auto width = advance (text[static_cast<std::size_t> (i)]);

        if (x < left + width * 0.5f)
            return i;

        left += width;
    }

    return end;
}

//==============================================================================
LongTextModel::Range LongTextModel::getSelection() const
{
    return { std::min (caret, anchor), std::max (caret, anchor) };
}

void LongTextModel::moveCaret (int newCaret, bool selecting)
{
    caret = clampIndex (newCaret, size());

    if (! selecting)
        anchor = caret;

    typingContinues = false;
}

void LongTextModel::select (int newAnchor, int newCaret)
{
    anchor = clampIndex (newAnchor, size());
    moveCaret (newCaret, true);
}

int LongTextModel::previousCharacter (int index) const
{
    return previousCharacterStop (text, index);
}

int LongTextModel::nextCharacter (int index) const
{
    return nextCharacterStop (text, index);
}

int LongTextModel::previousWordStart (int index) const
{
    return quorvel::previousWordStart (text, index);
}

int LongTextModel::nextWordEnd (int index) const
{
    return quorvel::nextWordEnd (text, index);
}

LongTextModel::Range LongTextModel::wordAt (int index) const
{
    const auto word = wordAround (text, index);
    return { word.start, word.end };
}

// The text between the line breaks around an index, without them.
LongTextModel::Range LongTextModel::paragraphAt (int index) const
{
    index = clampIndex (index, size());
    auto start = index;
    auto end = index;

    while (start > 0 && ! isLineBreak (text[static_cast<std::size_t> (start - 1)]))
        --start;

    while (end < size() && ! isLineBreak (text[static_cast<std::size_t> (end)]))
        ++end;

    return { start, end };
}

//==============================================================================
bool LongTextModel::replace (int start, int end, const std::u32string& replacement, bool typing)
{
    start = clampIndex (start, size());
    end = std::clamp (end, start, size());

    if (start == end && replacement.empty())
        return false;

    const auto extends = typing && typingContinues && ! undoStack.empty() && start == end
                         && undoStack.back().position + static_cast<int> (undoStack.back().inserted.size()) == start;

    if (extends)
    {
        undoStack.back().inserted += replacement;
    }
    else
    {
        Edit edit;
        edit.position = start;
        edit.removed = text.substr (static_cast<std::size_t> (start), static_cast<std::size_t> (end - start));
        edit.inserted = replacement;
        edit.anchorBefore = anchor;
        edit.caretBefore = caret;
        undoStack.push_back (std::move (edit));

        if (undoStack.size() > maxUndoSteps)
            undoStack.erase (undoStack.begin());
    }

    redoStack.clear();
    text.replace (static_cast<std::size_t> (start), static_cast<std::size_t> (end - start), replacement);
    caret = anchor = start + static_cast<int> (replacement.size());
    relayoutAfterEdit (start, end - start, static_cast<int> (replacement.size()));
    typingContinues = typing;
    return true;
}

bool LongTextModel::replaceSelection (const std::u32string& replacement, bool typing)
{
    const auto selection = getSelection();
    return replace (selection.start, selection.end, replacement, typing && selection.isEmpty());
}

bool LongTextModel::deleteBackwards (bool wholeWord)
{
    if (! getSelection().isEmpty())
        return replaceSelection ({}, false);

    return replace (wholeWord ? previousWordStart (caret) : previousCharacter (caret), caret, {}, false);
}

bool LongTextModel::deleteForwards (bool wholeWord)
{
    if (! getSelection().isEmpty())
        return replaceSelection ({}, false);

    return replace (caret, wholeWord ? nextWordEnd (caret) : nextCharacter (caret), {}, false);
}

void LongTextModel::applyEdit (const Edit& edit, bool reverse)
{
    const auto& removed = reverse ? edit.inserted : edit.removed;
    const auto& inserted = reverse ? edit.removed : edit.inserted;
    text.replace (static_cast<std::size_t> (edit.position), removed.size(), inserted);
    relayoutAfterEdit (edit.position, static_cast<int> (removed.size()), static_cast<int> (inserted.size()));

    if (reverse)
    {
        anchor = clampIndex (edit.anchorBefore, size());
        caret = clampIndex (edit.caretBefore, size());
    }
    else
    {
        caret = anchor = edit.position + static_cast<int> (inserted.size());
    }

    typingContinues = false;
}

bool LongTextModel::undo()
{
    if (undoStack.empty())
        return false;

    auto edit = std::move (undoStack.back());
    undoStack.pop_back();
    applyEdit (edit, true);
    redoStack.push_back (std::move (edit));
    return true;
}

bool LongTextModel::redo()
{
    if (redoStack.empty())
        return false;

    auto edit = std::move (redoStack.back());
    redoStack.pop_back();
    applyEdit (edit, false);
    undoStack.push_back (std::move (edit));
    return true;
}

} // namespace quorvel
