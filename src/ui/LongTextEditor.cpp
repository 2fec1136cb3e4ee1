#include "ui/LongTextEditor.h"

#include "ui/DesktopServices.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvel
{

namespace
{
    // Enough to take back a burst of typing and a few whole-text replacements, bounded so a long
    // session of pastes into a big note does not hold every version of it.
    constexpr std::size_t maxUndoSteps = 200;

    constexpr char32_t replacementCharacter = 0xfffd;

    std::u32string decodeUtf8 (const std::string& utf8)
    {
        std::u32string result;
        result.reserve (utf8.size());
        const auto* p = reinterpret_cast<const unsigned char*> (utf8.data());
        const auto* const end = p + utf8.size();

        while (p < end)
        {
            const auto lead = *p;
            int extra = lead < 0x80 ? 0 : (lead & 0xe0) == 0xc0 ? 1 : (lead & 0xf0) == 0xe0 ? 2 : (lead & 0xf8) == 0xf0 ? 3 : -1;

            if (extra < 0 || end - p <= extra)
            {
                result.push_back (replacementCharacter);
                ++p;
                continue;
            }

            char32_t c = extra == 0 ? lead : static_cast<char32_t> (lead & (0x3f >> extra));
            auto valid = true;

            for (int i = 1; i <= extra; ++i)
            {
                if ((p[i] & 0xc0) != 0x80)
                    valid = false;

                c = (c << 6) | (p[i] & 0x3f);
            }

            if (! valid)
            {
                result.push_back (replacementCharacter);
                ++p;
                continue;
            }

            result.push_back (c);
            p += extra + 1;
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

    std::string encodeUtf8 (const std::u32string& text)
    {
        std::string out;
        out.reserve (text.size());

        for (const auto c : text)
            appendUtf8 (out, c);

        return out;
    }

    std::u32string fromJuceString (const juce::String& text)
    {
        std::u32string result;
        result.reserve (static_cast<std::size_t> (text.length()));

        for (auto p = text.getCharPointer(); ! p.isEmpty();)
            result.push_back (static_cast<char32_t> (p.getAndAdvance()));

        return result;
    }

    juce::String toJuceString (const std::u32string& text, std::size_t start, std::size_t end)
    {
        juce::String result;
        result.preallocateBytes (end - start + 16);

        for (auto i = start; i < end && text[i] != 0; ++i)
            result += static_cast<juce::juce_wchar> (text[i]);

        return result;
    }

    bool isLineBreak (char32_t c) { return c == '\n' || c == '\r'; }

    bool isSpace (char32_t c)
    {
        return ! isLineBreak (c) && juce::CharacterFunctions::isWhitespace (static_cast<juce::juce_wchar> (c));
    }

    bool isWordCharacter (char32_t c)
    {
        return c == '_' || juce::CharacterFunctions::isLetterOrDigit (static_cast<juce::juce_wchar> (c));
    }

    // What a character is drawn as: control characters take no room and draw nothing.
    juce::juce_wchar drawnCharacter (char32_t c)
    {
        return c < 0x20 || c == 0x7f ? static_cast<juce::juce_wchar> (' ') : static_cast<juce::juce_wchar> (c);
    }

    enum MenuItem
    {
        cutItem = 1,
        copyItem,
        pasteItem,
        deleteItem,
        selectAllItem,
        undoItem,
        redoItem
    };
} // namespace

LongTextEditor::LongTextEditor()
{
    setMultiLine (true, true);
    setReturnKeyStartsNewLine (true);
    // JUCE's own viewport and caret show JUCE's text store, which this field leaves empty.
    setCaretVisible (false);

    for (auto* child : getChildren())
        child->setVisible (false);

    scrollBar.addListener (this);
    addChildComponent (scrollBar);
}

LongTextEditor::~LongTextEditor()
{
    scrollBar.removeListener (this);
}

//==============================================================================
void LongTextEditor::setStoredText (const std::string& utf8)
{
    if (utf8 == getStoredText())
        return;

    text = decodeUtf8 (utf8);
    storedUtf8 = utf8;
    edited = false;
    undoStack.clear();
    redoStack.clear();
    coalesceTyping = false;
    caret = anchor = std::min (caret, getTotalNumChars());
    wantedX = -1.0f;
    scrollY = 0;
    relayoutAll();
    scrollToShowCaret();
    updateCaretComponent();
    repaint();
}

std::string LongTextEditor::getStoredText() const
{
    if (edited)
    {
        storedUtf8 = encodeUtf8 (text);
        edited = false;
    }

    return storedUtf8;
}

juce::String LongTextEditor::getStoredTextAsString() const
{
    const auto& stored = getStoredText();
    return juce::String::fromUTF8 (stored.data(), static_cast<int> (stored.size()));
}

juce::String LongTextEditor::getText() const
{
    return toJuceString (text, 0, text.size());
}

void LongTextEditor::setText (const juce::String& newText, bool sendTextChangeMessage)
{
    setStoredText (newText.toStdString());

    if (sendTextChangeMessage && onTextChange != nullptr)
        onTextChange();
}

void LongTextEditor::clear()
{
    setText ({}, false);
}

bool LongTextEditor::isEmpty() const
{
    return text.empty();
}

void LongTextEditor::setCaretPosition (int newIndex)
{
    moveCaret (newIndex, false);
}

void LongTextEditor::moveCaretToEnd()
{
    moveCaret (getTotalNumChars(), false);
}

void LongTextEditor::moveCaretToTop()
{
    moveCaret (0, false);
}

void LongTextEditor::selectAll()
{
    anchor = 0;
    moveCaret (getTotalNumChars(), true);
}

//==============================================================================
void LongTextEditor::insertTextAtCaret (const juce::String& textToInsert)
{
    if (isReadOnly())
        return;

    const auto region = getHighlightedRegion();
    const auto typed = textToInsert.length() == 1 && region.isEmpty();
    replace (region.getStart(), region.getEnd(), fromJuceString (textToInsert), typed);
}

int LongTextEditor::getCaretPosition() const
{
    return caret;
}

int LongTextEditor::getTotalNumChars() const
{
    return static_cast<int> (text.size());
}

juce::Range<int> LongTextEditor::getHighlightedRegion() const
{
    return { std::min (caret, anchor), std::max (caret, anchor) };
}

void LongTextEditor::setHighlightedRegion (const juce::Range<int>& newSelection)
{
    anchor = juce::jlimit (0, getTotalNumChars(), newSelection.getStart());
    moveCaret (newSelection.getEnd(), true);
}

juce::String LongTextEditor::getTextInRange (const juce::Range<int>& range) const
{
    const auto total = static_cast<std::size_t> (getTotalNumChars());
    const auto start = static_cast<std::size_t> (juce::jlimit (0, getTotalNumChars(), range.getStart()));
    const auto end = std::max (start, std::min (total, static_cast<std::size_t> (std::max (0, range.getEnd()))));
    return toJuceString (text, start, end);
}

juce::Rectangle<int> LongTextEditor::getCaretRectangleForCharIndex (int index) const
{
    index = juce::jlimit (0, getTotalNumChars(), index);
    const auto area = textArea();
    const auto line = lineOf (index);
    const auto x = static_cast<float> (area.getX()) + xOf (index);
    const auto y = static_cast<float> (area.getY()) + static_cast<float> (line) * lineHeight() - static_cast<float> (scrollY);
    return juce::Rectangle<float> (x, y, 2.0f, lineHeight()).getSmallestIntegerContainer();
}

int LongTextEditor::getCharIndexForPoint (juce::Point<int> point) const
{
    const auto area = textArea();
    const auto row = std::floor ((static_cast<float> (point.y - area.getY() + scrollY)) / lineHeight());
    const auto line = juce::jlimit (0, getNumVisualLines() - 1, static_cast<int> (std::clamp (row, -1.0f, 1.0e9f)));
    return indexAt (line, static_cast<float> (point.x - area.getX()));
}

juce::RectangleList<int> LongTextEditor::getTextBounds (juce::Range<int>) const
{
    return juce::RectangleList<int> (textArea());
}

//==============================================================================
float LongTextEditor::advance (char32_t c) const
{
    if (c == '\t')
        return tabAdvance;

    if (c < 0x20 || c == 0x7f)
        return 0.0f;

    const auto measure = [this] (char32_t ch)
    { return layoutFont.getStringWidthFloat (juce::String::charToString (static_cast<juce::juce_wchar> (ch))); };

    if (c >= 0x10000)
        return measure (c);

    if (advances.empty())
        advances.assign (0x10000, -1.0f);

    auto& width = advances[c];

    if (width < 0.0f)
        width = measure (c);

    return width;
}

// Where the first line's text starts, in the field's coordinates, with no scrolling; the width is
// the room for text.
juce::Rectangle<int> LongTextEditor::textArea() const
{
    auto area = getBorder().subtractedFrom (getLocalBounds());

    if (scrollBar.isVisible())
        area.removeFromRight (scrollBar.getWidth());

    return area.withTrimmedLeft (getLeftIndent()).withTrimmedTop (getTopIndent());
}

float LongTextEditor::lineHeight() const
{
    return std::max (1.0f, layoutFont.getHeight());
}

int LongTextEditor::lineOf (int index) const
{
    const auto after = std::upper_bound (lineStarts.begin(), lineStarts.end(), index);
    return std::max (0, static_cast<int> (after - lineStarts.begin()) - 1);
}

int LongTextEditor::lineEnd (int line) const
{
    return line + 1 < getNumVisualLines() ? lineStarts[static_cast<std::size_t> (line + 1)] : getTotalNumChars();
}

int LongTextEditor::lineContentEnd (int line) const
{
    const auto start = lineStarts[static_cast<std::size_t> (line)];
    auto end = lineEnd (line);

    if (end > start && text[static_cast<std::size_t> (end - 1)] == '\n')
        --end;

    if (end > start && text[static_cast<std::size_t> (end - 1)] == '\r')
        --end;

    return end;
}

// The start of the visual line after the one starting at `start`, or -1 when that line runs to the
// end of the text. Spaces may hang past the edge; a word wider than the field breaks where it
// reaches the edge.
int LongTextEditor::nextLineStart (int start) const
{
    const auto total = getTotalNumChars();
    auto x = 0.0f;
    auto wordStart = -1;

    for (auto i = start; i < total; ++i)
    {
        const auto c = text[static_cast<std::size_t> (i)];

        if (c == '\n')
            return i + 1;

        if (c == '\r')
            return (i + 1 < total && text[static_cast<std::size_t> (i + 1)] == '\n') ? i + 2 : i + 1;

        const auto width = advance (c);

        if (isSpace (c))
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

float LongTextEditor::xOf (int index) const
{
    const auto line = lineOf (index);
    const auto end = std::min (index, lineContentEnd (line));
    auto x = 0.0f;

    for (auto i = lineStarts[static_cast<std::size_t> (line)]; i < end; ++i)
        x += advance (text[static_cast<std::size_t> (i)]);

    return x;
}

int LongTextEditor::indexAt (int line, float x) const
{
    const auto start = lineStarts[static_cast<std::size_t> (line)];
    auto end = lineContentEnd (line);

    // On a line that wraps, the position after its last character is the next line's start: keep
    // the caret on this line.
    if (end == lineEnd (line) && line + 1 < getNumVisualLines() && end > start)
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
void LongTextEditor::refreshFont()
{
    if (layoutFont == getFont() && ! advances.empty())
        return;

    layoutFont = getFont();
    advances.clear();
    tabAdvance = 0.0f;
    tabAdvance = advance (' ') * 4.0f;
}

void LongTextEditor::relayoutAll()
{
    refreshFont();

    const auto lay = [this]
    {
        const auto width = textArea().getWidth();
        // Before the field has a size nothing wraps, so no work is spent on a width of nothing.
        wrapWidth = width > 1 ? static_cast<float> (width - 1) : std::numeric_limits<float>::max();
        lineStarts.assign (1, 0);

        for (auto start = nextLineStart (0); start >= 0; start = nextLineStart (start))
            lineStarts.push_back (start);
    };

    lay();

    if (updateScrollBar())
    {
        lay();
        updateScrollBar();
    }

    scrollTo (scrollY);
}

void LongTextEditor::relayoutAfterEdit (int position, int removedCount, int insertedCount)
{
    const auto delta = insertedCount - removedCount;
    const auto editedLine = lineOf (position);
    // An edit can pull the first word of its line back onto the line before, whose own start
    // depends only on text before the edit.
    const auto firstLine = std::max (0, editedLine - 2);

    std::vector<int> oldStarts;
    oldStarts.swap (lineStarts);
    lineStarts.assign (oldStarts.begin(), oldStarts.begin() + firstLine + 1);

    const auto editEnd = position + insertedCount;

    for (auto start = nextLineStart (lineStarts.back()); start >= 0; start = nextLineStart (start))
    {
        lineStarts.push_back (start);

        // A line that starts after the edit where one started before it has the same text after
        // it: the rest of the old layout holds, moved by the edit's length.
        if (start >= editEnd)
        {
            const auto oldStart = start - delta;
            const auto found = std::lower_bound (oldStarts.begin() + firstLine, oldStarts.end(), oldStart);

            if (found != oldStarts.end() && *found == oldStart)
            {
                for (auto it = found + 1; it != oldStarts.end(); ++it)
                    lineStarts.push_back (*it + delta);

                break;
            }
        }
    }

    if (updateScrollBar())
        relayoutAll();
}

// Shows the scroll bar when the text is taller than the field; true when that changed the room
// for text.
bool LongTextEditor::updateScrollBar()
{
    auto area = getBorder().subtractedFrom (getLocalBounds());
    const auto contentHeight = static_cast<double> (getTopIndent()) + getNumVisualLines() * static_cast<double> (lineHeight());
    const auto needed = area.getHeight() > 0 && contentHeight > area.getHeight() && areScrollbarsShown();
    const auto changed = needed != scrollBar.isVisible();

    if (needed)
    {
        const auto barWidth = std::min (getLookAndFeel().getDefaultScrollbarWidth(), std::max (1, area.getWidth() / 3));
        scrollBar.setBounds (area.removeFromRight (barWidth));
        scrollBar.setRangeLimits (0.0, contentHeight, juce::dontSendNotification);
        scrollBar.setCurrentRange (scrollY, area.getHeight(), juce::dontSendNotification);
        scrollBar.setSingleStepSize (lineHeight());
    }

    scrollBar.setVisible (needed);
    return changed;
}

void LongTextEditor::scrollTo (int newScrollY)
{
    const auto area = getBorder().subtractedFrom (getLocalBounds());
    const auto contentHeight = getTopIndent() + static_cast<int> (std::ceil (static_cast<float> (getNumVisualLines()) * lineHeight()));
    const auto maxScroll = std::max (0, contentHeight - area.getHeight());
    const auto clamped = juce::jlimit (0, maxScroll, newScrollY);

    if (scrollBar.isVisible())
    {
        scrollBar.setRangeLimits (0.0, contentHeight, juce::dontSendNotification);
        scrollBar.setCurrentRange (clamped, area.getHeight(), juce::dontSendNotification);
    }

    if (clamped != scrollY)
    {
        scrollY = clamped;
        repaint();
    }

    updateCaretComponent();
}

void LongTextEditor::scrollToShowCaret()
{
    const auto area = getBorder().subtractedFrom (getLocalBounds());

    if (area.getHeight() <= 0)
        return;

    const auto line = lineOf (caret);
    const auto top = getTopIndent() + static_cast<int> (std::floor (static_cast<float> (line) * lineHeight()));
    const auto bottom = getTopIndent() + static_cast<int> (std::ceil (static_cast<float> (line + 1) * lineHeight()));

    if (top - (line == 0 ? getTopIndent() : 0) < scrollY)
        scrollTo (line == 0 ? 0 : top);
    else if (bottom > scrollY + area.getHeight())
        scrollTo (bottom - area.getHeight());
}

void LongTextEditor::updateCaretComponent()
{
    const auto wanted = hasKeyboardFocus (false) && ! isReadOnly() && isEnabled();

    if (! wanted)
    {
        if (caretComponent != nullptr)
            caretComponent->setVisible (false);

        return;
    }

    if (caretComponent == nullptr)
    {
        caretComponent.reset (getLookAndFeel().createCaretComponent (this));
        addChildComponent (*caretComponent);
    }

    const auto view = getBorder().subtractedFrom (getLocalBounds());
    const auto shown = getCaretRectangleForCharIndex (caret).getIntersection (view);
    caretComponent->setCaretPosition (shown);

    if (shown.isEmpty())
        caretComponent->setVisible (false);
}

void LongTextEditor::scrollBarMoved (juce::ScrollBar*, double newRangeStart)
{
    scrollTo (juce::roundToInt (newRangeStart));
}

//==============================================================================
void LongTextEditor::replace (int start, int end, const std::u32string& replacement, bool coalesce)
{
    start = juce::jlimit (0, getTotalNumChars(), start);
    end = juce::jlimit (start, getTotalNumChars(), end);

    if (start == end && replacement.empty())
        return;

    const auto canExtend = coalesce && coalesceTyping && ! undoStack.empty() && start == end
                           && undoStack.back().position + static_cast<int> (undoStack.back().inserted.size()) == start;

    if (canExtend)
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
    coalesceTyping = coalesce;
    textWasEdited();
}

void LongTextEditor::applyEdit (const Edit& edit, bool reverse)
{
    const auto& removed = reverse ? edit.inserted : edit.removed;
    const auto& inserted = reverse ? edit.removed : edit.inserted;
    text.replace (static_cast<std::size_t> (edit.position), removed.size(), inserted);
    relayoutAfterEdit (edit.position, static_cast<int> (removed.size()), static_cast<int> (inserted.size()));

    if (reverse)
    {
        anchor = juce::jlimit (0, getTotalNumChars(), edit.anchorBefore);
        caret = juce::jlimit (0, getTotalNumChars(), edit.caretBefore);
    }
    else
    {
        caret = anchor = edit.position + static_cast<int> (inserted.size());
    }

    coalesceTyping = false;
    textWasEdited();
}

void LongTextEditor::undo()
{
    if (isReadOnly() || undoStack.empty())
        return;

    auto edit = std::move (undoStack.back());
    undoStack.pop_back();
    applyEdit (edit, true);
    redoStack.push_back (std::move (edit));
}

void LongTextEditor::redo()
{
    if (isReadOnly() || redoStack.empty())
        return;

    auto edit = std::move (redoStack.back());
    redoStack.pop_back();
    applyEdit (edit, false);
    undoStack.push_back (std::move (edit));
}

void LongTextEditor::textWasEdited()
{
    edited = true;
    wantedX = -1.0f;
    scrollToShowCaret();
    updateCaretComponent();
    repaint();

    if (onTextChange != nullptr)
        onTextChange();
}

void LongTextEditor::moveCaret (int newCaret, bool selecting)
{
    caret = juce::jlimit (0, getTotalNumChars(), newCaret);

    if (! selecting)
        anchor = caret;

    coalesceTyping = false;
    scrollToShowCaret();
    updateCaretComponent();
    repaint();
}

int LongTextEditor::previousCharacter (int index) const
{
    if (index >= 2 && text[static_cast<std::size_t> (index - 1)] == '\n' && text[static_cast<std::size_t> (index - 2)] == '\r')
        return index - 2;

    return std::max (0, index - 1);
}

int LongTextEditor::nextCharacter (int index) const
{
    if (index + 1 < getTotalNumChars() && text[static_cast<std::size_t> (index)] == '\r'
        && text[static_cast<std::size_t> (index + 1)] == '\n')
        return index + 2;

    return std::min (getTotalNumChars(), index + 1);
}

int LongTextEditor::previousWordStart (int index) const
{
    while (index > 0 && ! isWordCharacter (text[static_cast<std::size_t> (index - 1)]))
        --index;

    while (index > 0 && isWordCharacter (text[static_cast<std::size_t> (index - 1)]))
        --index;

    return index;
}

int LongTextEditor::nextWordEnd (int index) const
{
    const auto total = getTotalNumChars();

    while (index < total && ! isWordCharacter (text[static_cast<std::size_t> (index)]))
        ++index;

    while (index < total && isWordCharacter (text[static_cast<std::size_t> (index)]))
        ++index;

    return index;
}

void LongTextEditor::deleteBackwards (bool wholeWord)
{
    const auto region = getHighlightedRegion();

    if (! region.isEmpty())
        replace (region.getStart(), region.getEnd(), {}, false);
    else
        replace (wholeWord ? previousWordStart (caret) : previousCharacter (caret), caret, {}, false);
}

void LongTextEditor::deleteForwards (bool wholeWord)
{
    const auto region = getHighlightedRegion();

    if (! region.isEmpty())
        replace (region.getStart(), region.getEnd(), {}, false);
    else
        replace (caret, wholeWord ? nextWordEnd (caret) : nextCharacter (caret), {}, false);
}

void LongTextEditor::copy()
{
    const auto region = getHighlightedRegion();

    if (! region.isEmpty())
        desktopServices().copyTextToClipboard (getTextInRange (region));
}

void LongTextEditor::cut()
{
    if (isReadOnly())
        return;

    copy();
    const auto region = getHighlightedRegion();
    replace (region.getStart(), region.getEnd(), {}, false);
}

void LongTextEditor::paste()
{
    if (isReadOnly())
        return;

    const auto clip = desktopServices().getTextFromClipboard();

    if (clip.isNotEmpty())
    {
        const auto region = getHighlightedRegion();
        replace (region.getStart(), region.getEnd(), fromJuceString (clip), false);
    }
}

void LongTextEditor::showContextMenu()
{
    const auto hasSelection = ! getHighlightedRegion().isEmpty();
    const auto writable = ! isReadOnly();
    juce::PopupMenu menu;
    menu.addItem (cutItem, "Cut", writable && hasSelection);
    menu.addItem (copyItem, "Copy", hasSelection);
    menu.addItem (pasteItem, "Paste", writable);
    menu.addItem (deleteItem, "Delete", writable && hasSelection);
    menu.addSeparator();
    menu.addItem (selectAllItem, "Select All");
    menu.addSeparator();
    menu.addItem (undoItem, "Undo", writable && ! undoStack.empty());
    menu.addItem (redoItem, "Redo", writable && ! redoStack.empty());

    desktopServices().showPopupMenu (menu, juce::PopupMenu::Options().withTargetComponent (this).withMousePosition(),
                                     [safe = juce::Component::SafePointer<LongTextEditor> (this)] (int chosen)
    {
        auto* editor = safe.getComponent();

        if (editor == nullptr)
            return;

        switch (chosen)
        {
            case cutItem:       editor->cut(); break;
            case copyItem:      editor->copy(); break;
            case pasteItem:     editor->paste(); break;
            case deleteItem:    editor->deleteForwards (false); break;
            case selectAllItem: editor->selectAll(); break;
            case undoItem:      editor->undo(); break;
            case redoItem:      editor->redo(); break;
            default:            break;
        }
    });
}

//==============================================================================
void LongTextEditor::paint (juce::Graphics& g)
{
    juce::TextEditor::paint (g);

    // juce::TextEditor::setFont tells no one: a font set after the text is met here.
    if (! (layoutFont == getFont()))
        relayoutAll();

    const auto area = textArea();
    const auto view = getBorder().subtractedFrom (getLocalBounds()).withRight (area.getRight());
    juce::Graphics::ScopedSaveState clipState (g);
    g.reduceClipRegion (view);

    const auto height = lineHeight();
    const auto top = static_cast<float> (area.getY() - scrollY);
    const auto clip = g.getClipBounds();
    const auto firstLine = juce::jlimit (0, getNumVisualLines() - 1, static_cast<int> (std::floor ((static_cast<float> (clip.getY()) - top) / height)));
    const auto lastLine = juce::jlimit (0, getNumVisualLines() - 1, static_cast<int> (std::floor ((static_cast<float> (clip.getBottom()) - top) / height)));
    const auto region = getHighlightedRegion();
    const auto selectionColour = findColour (highlightColourId).withMultipliedAlpha (hasKeyboardFocus (true) ? 1.0f : 0.5f);
    const auto textColour = findColour (textColourId);
    const auto selectedTextColour = findColour (highlightedTextColourId);
    const auto x0 = static_cast<float> (area.getX());

    std::vector<float> xs;

    for (auto line = firstLine; line <= lastLine; ++line)
    {
        const auto start = lineStarts[static_cast<std::size_t> (line)];
        const auto end = lineContentEnd (line);
        const auto y = top + static_cast<float> (line) * height;

        xs.assign (1, 0.0f);
        juce::String drawn;
        drawn.preallocateBytes (static_cast<std::size_t> (end - start) * 2 + 8);

        for (auto i = start; i < end; ++i)
        {
            const auto c = text[static_cast<std::size_t> (i)];
            xs.push_back (xs.back() + advance (c));
            drawn += drawnCharacter (c);
        }

        juce::Rectangle<float> selected;
        const auto selStart = std::max (region.getStart(), start);
        const auto selEnd = std::min (region.getEnd(), lineEnd (line));

        if (selStart < selEnd)
        {
            const auto left = xs[static_cast<std::size_t> (std::min (selStart, end) - start)];
            // A selected line break shows as a little room after the line's text.
            const auto right = xs[static_cast<std::size_t> (std::min (selEnd, end) - start)] + (selEnd > end ? advance (' ') : 0.0f);
            selected = { x0 + left, y, right - left, height };
            g.setColour (selectionColour);
            g.fillRect (selected);
        }

        if (drawn.isEmpty())
            continue;

        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (layoutFont, drawn, x0, y + layoutFont.getAscent());

        for (int i = 0; i < glyphs.getNumGlyphs() && i < end - start; ++i)
        {
            auto& glyph = glyphs.getGlyph (i);
            glyph.moveBy (x0 + xs[static_cast<std::size_t> (i)] - glyph.getLeft(), 0.0f);
        }

        if (selected.isEmpty())
        {
            g.setColour (textColour);
            glyphs.draw (g);
            continue;
        }

        {
            juce::Graphics::ScopedSaveState outside (g);
            g.excludeClipRegion (selected.getSmallestIntegerContainer());
            g.setColour (textColour);
            glyphs.draw (g);
        }

        juce::Graphics::ScopedSaveState inside (g);
        g.reduceClipRegion (selected.getSmallestIntegerContainer());
        g.setColour (selectedTextColour);
        glyphs.draw (g);
    }
}

void LongTextEditor::resized()
{
    juce::TextEditor::resized();
    relayoutAll();
    scrollToShowCaret();
    updateCaretComponent();
}

void LongTextEditor::lookAndFeelChanged()
{
    juce::TextEditor::lookAndFeelChanged();
    caretComponent.reset();
    relayoutAll();
    updateCaretComponent();
}

void LongTextEditor::parentHierarchyChanged()
{
    juce::TextEditor::parentHierarchyChanged();
    // The field's font may have been set since the last layout.
    if (! (layoutFont == getFont()))
        relayoutAll();
}

//==============================================================================
void LongTextEditor::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
    {
        showContextMenu();
        return;
    }

    dragSelecting = true;
    // Holding the button beyond the field's edge keeps scrolling the selection on.
    beginDragAutoRepeat (60);
    moveCaret (getCharIndexForPoint (e.getPosition()), e.mods.isShiftDown());
}

void LongTextEditor::mouseDrag (const juce::MouseEvent& e)
{
    if (dragSelecting)
        moveCaret (getCharIndexForPoint (e.getPosition()), true);
}

void LongTextEditor::mouseUp (const juce::MouseEvent&)
{
    dragSelecting = false;
}

void LongTextEditor::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        return;

    const auto index = getCharIndexForPoint (e.getPosition());
    auto start = index;
    auto end = index;

    while (start > 0 && isWordCharacter (text[static_cast<std::size_t> (start - 1)]))
        --start;

    while (end < getTotalNumChars() && isWordCharacter (text[static_cast<std::size_t> (end)]))
        ++end;

    if (start == end)
        end = nextCharacter (end);

    anchor = start;
    moveCaret (end, true);
}

void LongTextEditor::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! scrollBar.isVisible() || wheel.deltaY == 0.0f)
    {
        juce::Component::mouseWheelMove (e, wheel);
        return;
    }

    // About three lines a notch, as JUCE's own fields scroll.
    const auto step = wheel.deltaY * lineHeight() * 3.0f / 0.2f;
    scrollTo (scrollY - juce::roundToInt (step));
}

bool LongTextEditor::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const auto command = mods.isCommandDown();
    const auto shift = mods.isShiftDown();
    const auto code = key.getKeyCode();
    const auto letter = [&key] (char c)
    { return key.getModifiers().isCommandDown() && (key.getKeyCode() == c || key.getKeyCode() == c - 'a' + 'A'); };

    if (isReadOnly() && ! (letter ('c') || letter ('a')))
        return false;

    const auto region = getHighlightedRegion();
    const auto moveTo = [this, shift] (int index) { moveCaret (index, shift); return true; };
    const auto verticalMove = [this, shift] (int lines)
    {
        if (wantedX < 0.0f)
            wantedX = xOf (caret);

        const auto keepX = wantedX;
        const auto target = lineOf (caret) + lines;

        if (target < 0)
            moveCaret (0, shift);
        else if (target >= getNumVisualLines())
            moveCaret (getTotalNumChars(), shift);
        else
            moveCaret (indexAt (target, keepX), shift);

        wantedX = keepX;
        return true;
    };
    const auto pageLines = std::max (1, static_cast<int> (static_cast<float> (getBorder().subtractedFrom (getLocalBounds()).getHeight()) / lineHeight()));

    if (code != juce::KeyPress::upKey && code != juce::KeyPress::downKey && code != juce::KeyPress::pageUpKey
        && code != juce::KeyPress::pageDownKey)
        wantedX = -1.0f;

    if (code == juce::KeyPress::leftKey)
    {
        if (! shift && ! region.isEmpty())
            return moveTo (region.getStart());

        return moveTo (command ? previousWordStart (caret) : previousCharacter (caret));
    }

    if (code == juce::KeyPress::rightKey)
    {
        if (! shift && ! region.isEmpty())
            return moveTo (region.getEnd());

        return moveTo (command ? nextWordEnd (caret) : nextCharacter (caret));
    }

    if (code == juce::KeyPress::upKey)
        return verticalMove (-1);

    if (code == juce::KeyPress::downKey)
        return verticalMove (1);

    if (code == juce::KeyPress::pageUpKey)
        return verticalMove (-pageLines);

    if (code == juce::KeyPress::pageDownKey)
        return verticalMove (pageLines);

    if (code == juce::KeyPress::homeKey)
        return moveTo (command ? 0 : lineStarts[static_cast<std::size_t> (lineOf (caret))]);

    if (code == juce::KeyPress::endKey)
        return moveTo (command ? getTotalNumChars() : indexAt (lineOf (caret), std::numeric_limits<float>::max()));

    if (code == juce::KeyPress::backspaceKey)
    {
        deleteBackwards (command || mods.isAltDown());
        return true;
    }

    if (code == juce::KeyPress::deleteKey)
    {
        if (shift && ! command)
            cut();
        else
            deleteForwards (command);

        return true;
    }

    if (code == juce::KeyPress::insertKey && (command || shift))
    {
        if (command)
            copy();
        else
            paste();

        return true;
    }

    if (letter ('a'))
    {
        selectAll();
        return true;
    }

    if (letter ('c'))
    {
        copy();
        return true;
    }

    if (letter ('x'))
    {
        cut();
        return true;
    }

    if (letter ('v'))
    {
        paste();
        return true;
    }

    if (letter ('z'))
    {
        if (shift)
            redo();
        else
            undo();

        return true;
    }

    if (letter ('y'))
    {
        redo();
        return true;
    }

    if (code == juce::KeyPress::returnKey)
    {
        if (getReturnKeyStartsNewLine())
        {
            insertTextAtCaret ("\n");
            return true;
        }

        returnPressed();
        return true;
    }

    if (code == juce::KeyPress::escapeKey)
    {
        moveCaret (caret, false);
        escapePressed();
        return true;
    }

    // Shortcuts of the window (save, undo of the project, view switch) pass on.
    if (command)
        return false;

    const auto character = key.getTextCharacter();

    if (character >= ' ' || (character == '\t' && isTabKeyUsedAsCharacter()))
    {
        insertTextAtCaret (juce::String::charToString (character));
        return true;
    }

    return false;
}

void LongTextEditor::focusGained (FocusChangeType)
{
    // The caret and the selection stay where they were, however the focus comes back (after a box,
    // or from another program), so the next key does not replace what was typed.
    updateCaretComponent();
    repaint();
}

void LongTextEditor::focusLost (FocusChangeType cause)
{
    dragSelecting = false;
    juce::TextEditor::focusLost (cause);
    updateCaretComponent();
    repaint();
}

} // namespace quorvel
