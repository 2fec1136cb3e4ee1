/*
 * Runs a multi-line text field whose text, caret, selection and history live in a LongTextModel,
 * with layout, scrolling, painting and input done here instead of in the juce::TextEditor base.
 * The base class's store holds just a marker; setters, key presses and painting call
 * takeTextSetThroughBase first, so a text set through the base is adopted before the model is
 * used. Edits are made in the model and their result goes to afterEdit, which settles the scroll
 * bar, shows the caret, repaints and then tells listeners. Wrapping uses the character widths that
 * refreshFont gives the model, so a changed font or size needs relayoutAll.
 */
#include "ui/LongTextEditor.h"

#include "core/Utf8Text.h"
#include "ui/DesktopServices.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvel
{

namespace
{
    // JUCE's own text store holds this one character while the text lives in the model; a text
    // set through juce::TextEditor replaces it, which is how the field notices that text.
    constexpr juce::juce_wchar baseStoreMarker = 0xfdd0;

   #if JUCE_MAJOR_VERSION == 7
    // juce::TextEditor's message for a changed text (TextEditorDefs::textChangeMessageId in JUCE
    // 7.0.5), through which its listeners and onTextChange are told; the tests pin that they hear
    // the field's edits.
    constexpr int textChangeMessageId = 0x10003001;
   #endif

    // Positions count code points and `end` is exclusive. A `start` beyond the text makes substr
    // throw, so callers limit their range first.
    juce::String toJuceString (const std::u32string& text, std::size_t start, std::size_t end)
    {
        const auto utf8 = encodeUtf8 (std::u32string_view (text).substr (start, end - start));
        return juce::String::fromUTF8 (utf8.data(), static_cast<int> (utf8.size()));
    }

    // Control characters other than tab and line breaks have no glyph: the field draws each as a
    // box, so a text from a file that holds them never looks like the text without them.
    bool isDrawnAsBox (char32_t c)
    {
        // Tab and the two line breaks are left out because the layout gives them widths of their
        // own. The upper range starts at 0x7f (delete) and ends before 0xa0: 0x85 is a box, the
        // no-break space 0xa0 is not.
        return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || (c >= 0x7f && c < 0xa0);
    }

    // Text that comes in (typing, paste, input methods): well-formed, without the control
    // characters the field can only draw as boxes, as the single-line fields take it.
    std::u32string incomingText (const juce::String& text)
    {
        // Repaired before the loop, so that the loop walks over whole characters.
        const auto clean = withInvalidUtf8Replaced (text);
        std::u32string result;
        // The loop only drops characters, so the cleaned length is an upper bound and the string
        // does not grow again.
        result.reserve (static_cast<std::size_t> (clean.length()));

        for (auto p = clean.getCharPointer(); ! p.isEmpty();)
            if (const auto c = static_cast<char32_t> (p.getAndAdvance()); ! isDrawnAsBox (c))
                result.push_back (c);

        return result;
    }

    // Numbered from 1 because a JUCE menu reports 0 when it is dismissed without a choice; 0 then
    // falls into the default case of showContextMenu.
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

    // What a binding asks of one modifier: that it is up, that it is down, or nothing at all.
    enum class Needs
    {
        no,
        yes,
        either
    };

    // With Needs::no and the key up, both sides of the comparison are false, so the modifier fits;
    // with the key down they differ and the binding is passed over.
    bool meets (Needs need, bool down) { return need == Needs::either || (need == Needs::yes) == down; }

    // One row of the key table. The shift column only decides whether the row matches; whether a
    // motion extends the selection is told to perform separately, from the key's own modifiers.
    struct KeyBinding
    {
        // Letters are listed in upper case, the form findBinding brings key codes to.
        int keyCode;
        Needs command;
        Needs alt;
        Needs shift;
        LongTextEditor::Command action;
        // When false, a read-only field still matches the row, but keyPressed then reports the key
        // as unused and it passes on to the parent.
        bool readOnlyToo;
    };

    using Command = LongTextEditor::Command;
    using Key = juce::KeyPress;

    // Shift extends the selection for every motion; the first binding that matches a key wins.
    const KeyBinding keyBindings[] = {
        { Key::leftKey, Needs::no, Needs::either, Needs::either, Command::characterLeft, false },
        { Key::leftKey, Needs::yes, Needs::either, Needs::either, Command::wordLeft, false },
        { Key::rightKey, Needs::no, Needs::either, Needs::either, Command::characterRight, false },
        { Key::rightKey, Needs::yes, Needs::either, Needs::either, Command::wordRight, false },
        { Key::upKey, Needs::either, Needs::either, Needs::either, Command::lineUp, false },
        { Key::downKey, Needs::either, Needs::either, Needs::either, Command::lineDown, false },
        { Key::pageUpKey, Needs::either, Needs::either, Needs::either, Command::pageUp, false },
        { Key::pageDownKey, Needs::either, Needs::either, Needs::either, Command::pageDown, false },
        { Key::homeKey, Needs::no, Needs::either, Needs::either, Command::lineStart, false },
        { Key::homeKey, Needs::yes, Needs::either, Needs::either, Command::textStart, false },
        { Key::endKey, Needs::no, Needs::either, Needs::either, Command::lineEnd, false },
        { Key::endKey, Needs::yes, Needs::either, Needs::either, Command::textEnd, false },
        { Key::backspaceKey, Needs::no, Needs::no, Needs::either, Command::deleteBackwards, false },
        { Key::backspaceKey, Needs::either, Needs::either, Needs::either, Command::deleteWordBackwards, false },
        { Key::deleteKey, Needs::no, Needs::either, Needs::yes, Command::cut, false },
        { Key::deleteKey, Needs::yes, Needs::either, Needs::either, Command::deleteWordForwards, false },
        { Key::deleteKey, Needs::no, Needs::yes, Needs::no, Command::deleteWordForwards, false },
        { Key::deleteKey, Needs::no, Needs::either, Needs::no, Command::deleteForwards, false },
        { Key::insertKey, Needs::yes, Needs::either, Needs::either, Command::copy, false },
        { Key::insertKey, Needs::no, Needs::either, Needs::yes, Command::paste, false },
        { 'A', Needs::yes, Needs::either, Needs::either, Command::selectAll, true },
        { 'C', Needs::yes, Needs::either, Needs::either, Command::copy, true },
        { 'X', Needs::yes, Needs::either, Needs::either, Command::cut, false },
        { 'V', Needs::yes, Needs::either, Needs::either, Command::paste, false },
        { 'Z', Needs::yes, Needs::either, Needs::no, Command::undo, false },
        { 'Z', Needs::yes, Needs::either, Needs::yes, Command::redo, false },
        { 'Y', Needs::yes, Needs::either, Needs::either, Command::redo, false },
        { Key::returnKey, Needs::either, Needs::either, Needs::either, Command::newLine, false },
        { Key::escapeKey, Needs::either, Needs::either, Needs::either, Command::escape, false },
    };

    // Returns a row of the static table, or null when no row fits. The order of rows matters:
    // Alt+Backspace fails the first Backspace row, which wants Alt up, and reaches the second,
    // which deletes a word; with the two swapped, plain Backspace would delete words too.
    const KeyBinding* findBinding (const juce::KeyPress& key)
    {
        const auto mods = key.getModifiers();
        auto code = key.getKeyCode();

        // Some key events carry the lower-case letter: 'z' (122) becomes 'Z' (90), so one row
        // serves both.
        if (code >= 'a' && code <= 'z')
            code += 'A' - 'a';

        for (const auto& binding : keyBindings)
            if (binding.keyCode == code && meets (binding.command, mods.isCommandDown()) && meets (binding.alt, mods.isAltDown())
                && meets (binding.shift, mods.isShiftDown()))
                return &binding;

        return nullptr;
    }

    // The motions that keep the remembered column wantedX; perform forgets it for every other
    // command.
    bool isVerticalMotion (Command command)
    {
        return command == Command::lineUp || command == Command::lineDown || command == Command::pageUp || command == Command::pageDown;
    }
} // namespace

LongTextEditor::LongTextEditor()
{
    setMultiLine (true, true);
    setReturnKeyStartsNewLine (true);
    // JUCE's own viewport and caret show JUCE's text store, which holds only the marker.
    setCaretVisible (false);
    placeMarkerInBaseStore();

    // Done before the field's own scroll bar is added, so it hides only the children that the base
    // class made.
    for (auto* child : getChildren())
        child->setVisible (false);

    // The bar is added without being shown; updateScrollBar decides when it appears.
    scrollBar.addListener (this);
    addChildComponent (scrollBar);
}

LongTextEditor::~LongTextEditor()
{
    // Members are destroyed after this body, so the bar must let go of the field while the field
    // is still whole.
    scrollBar.removeListener (this);
}

//==============================================================================
void LongTextEditor::placeMarkerInBaseStore()
{
    // The base version is named outright because the field's own setText leads back here through
    // takeTextSetThroughBase. No change message is asked for, as the marker is not an edit.
    juce::TextEditor::setText (juce::String::charToString (baseStoreMarker), false);
}

// Listeners added through juce::TextEditor and onTextChange hear the change now, through the base
// class's own handler (private there, public in juce::Component).
void LongTextEditor::tellTextChanged()
{
   #if JUCE_MAJOR_VERSION == 7
    static_cast<juce::Component&> (*this).handleCommandMessage (textChangeMessageId);
   #else
    // Elsewhere the message id is not known to be the same: onTextChange, at least, is public.
    if (onTextChange != nullptr)
        onTextChange();
   #endif
}

// No value means that the base store holds just the marker. An empty string is a real answer: the
// store was emptied through the base class, and the field must become empty as well.
std::optional<juce::String> LongTextEditor::textSetThroughBase() const
{
    const auto held = juce::TextEditor::getText();

    if (held.length() == 1 && held[0] == baseStoreMarker)
        return std::nullopt;

    // JUCE keeps the marker when it replaced nothing (the field's own text was empty).
    return held.removeCharacters (juce::String::charToString (baseStoreMarker));
}

// A text set through juce::TextEditor (setText, clear) becomes the field's text, with a new history.
void LongTextEditor::takeTextSetThroughBase()
{
    if (const auto fromBase = textSetThroughBase())
    {
        // The marker goes back first, because setStoredText calls this method again: the nested
        // call then finds nothing to take and the recursion ends.
        placeMarkerInBaseStore();
        setStoredText (withInvalidUtf8Replaced (*fromBase).toStdString());
    }
}

// Setting the text already held changes nothing, so history, selection and scroll position survive
// a refresh. A different text starts a new history with the caret asked to stay at its old index.
void LongTextEditor::setStoredText (const std::string& utf8)
{
    takeTextSetThroughBase();

    if (utf8 != getStoredText())
        showText (utf8, model.getCaret());
}

// The owner says whose text this is. For the same owner the rules of the other overload hold; for
// a new one the text is shown afresh with the caret at 0 and a new history, even when both texts
// are equal, so undo cannot bring back the former owner's text.
void LongTextEditor::setStoredText (const std::string& utf8, const std::string& owner)
{
    if (owner == shownOwner)
    {
        setStoredText (utf8);
        return;
    }

    // Puts the marker back; a text left waiting in the base store would otherwise replace the new
    // owner's text at the next call that looks there.
    takeTextSetThroughBase();
    shownOwner = owner;
    showText (utf8, 0);
}

// A new text with a new history, scrolled to show the caret.
void LongTextEditor::showText (const std::string& utf8, int caretToKeep)
{
    // No listener is told from here; setText sends the message itself when asked to.
    model.setText (decodeUtf8 (utf8));
    model.moveCaret (caretToKeep, false);
    // The bytes are kept as given, so until the first edit getStoredText returns exactly these and
    // not a version decoded and encoded again.
    storedUtf8 = utf8;
    edited = false;
    wantedX = -1.0f;
    // Starting from the top, relayoutAll has a valid position to limit, and scrollToShowCaret then
    // moves down only as far as the caret needs.
    scrollY = 0;
    relayoutAll();
    scrollToShowCaret();
    updateCaretComponent();
    repaint();
}

// A text waiting in the base store wins over the model's, but it is only read here: a const method
// cannot adopt it, so the next non-const call that checks the store does.
std::string LongTextEditor::getStoredText() const
{
    if (const auto fromBase = textSetThroughBase())
        return withInvalidUtf8Replaced (*fromBase).toStdString();

    // The encoding is kept and `edited` cleared, so repeated calls between two edits encode the
    // text once.
    if (edited)
    {
        storedUtf8 = encodeUtf8 (model.getText());
        edited = false;
    }

    return storedUtf8;
}

juce::String LongTextEditor::getStoredTextAsString() const
{
    // getStoredText returns by value; binding the result to a const reference keeps it alive to
    // the end of the method, so data() stays valid for the conversion.
    const auto& stored = getStoredText();
    return juce::String::fromUTF8 (stored.data(), static_cast<int> (stored.size()));
}

juce::String LongTextEditor::getText() const
{
    if (const auto fromBase = textSetThroughBase())
        return *fromBase;

    // Converts the whole text on each call, with no cached copy as getStoredText has.
    return toJuceString (model.getText(), 0, model.getText().size());
}

// The message depends on the flag alone: it is sent even when the new text equals the old one. It
// goes out last, so a listener that reads the field finds the new text.
void LongTextEditor::setText (const juce::String& newText, bool sendTextChangeMessage)
{
    setStoredText (withInvalidUtf8Replaced (newText).toStdString());

    if (sendTextChangeMessage)
        tellTextChanged();
}

void LongTextEditor::clear()
{
    setText ({}, false);
}

bool LongTextEditor::isEmpty() const
{
    return getTotalNumChars() == 0;
}

void LongTextEditor::setCaretPosition (int newIndex)
{
    takeTextSetThroughBase();
    moveCaret (newIndex, false);
}

void LongTextEditor::moveCaretToEnd()
{
    // The size is not read here, because setCaretPosition may first adopt a text from the base
    // class and so change it.
    setCaretPosition (std::numeric_limits<int>::max());
}

void LongTextEditor::moveCaretToTop()
{
    setCaretPosition (0);
}

void LongTextEditor::selectAll()
{
    takeTextSetThroughBase();
    model.select (0, model.size());
    // The selection is already set; this sends the caret through the common path that scrolls,
    // places the caret component and repaints. The view therefore ends at the end of the text.
    moveCaret (model.size(), true);
}

//==============================================================================
void LongTextEditor::insertTextAtCaret (const juce::String& textToInsert)
{
    // A single character counts as typing and anything longer as a block, the same distinction
    // that keyPressed and paste make.
    insertFromOutside (textToInsert, textToInsert.length() == 1);
}

// The one way in for typed characters, the Return key, paste and insertTextAtCaret. A text waiting
// in the base store is adopted even when the field is read-only, since that is a new text and not
// an edit by the user.
void LongTextEditor::insertFromOutside (const juce::String& text, bool typing)
{
    takeTextSetThroughBase();

    if (isReadOnly())
        return;

    auto filtered = text;

    if (auto* filter = getInputFilter())
        filtered = filter->filterNewText (*this, filtered);

    // Cleaned after the input filter has run, so characters added by the filter go through the
    // same check.
    const auto incoming = incomingText (filtered);

    // With nothing to insert and nothing selected there is no edit, so no listener is told. With a
    // selection the call goes on and the selection is replaced by nothing.
    if (incoming.empty() && model.getSelection().isEmpty())
        return;

    afterEdit (model.replaceSelection (incoming, typing));
}

int LongTextEditor::getCaretPosition() const
{
    return model.getCaret();
}

int LongTextEditor::getTotalNumChars() const
{
    return model.size();
}

juce::Range<int> LongTextEditor::getHighlightedRegion() const
{
    const auto selected = model.getSelection();
    return { selected.start, selected.end };
}

void LongTextEditor::setHighlightedRegion (const juce::Range<int>& newSelection)
{
    takeTextSetThroughBase();
    model.select (newSelection.getStart(), newSelection.getEnd());
    // Hands the caret back to where select left it, with the selection kept, for the sake of the
    // scrolling and repainting in moveCaret.
    moveCaret (model.getCaret(), true);
}

// Limits both ends to the text and keeps end at or after start: with 10 characters, 8 to 20 gives
// 8 to 10, and 12 to 20 gives an empty text.
juce::String LongTextEditor::getTextInRange (const juce::Range<int>& range) const
{
    const auto total = model.size();
    const auto start = juce::jlimit (0, total, range.getStart());
    const auto end = juce::jlimit (start, total, range.getEnd());
    return toJuceString (model.getText(), static_cast<std::size_t> (start), static_cast<std::size_t> (end));
}

juce::Rectangle<int> LongTextEditor::getCaretRectangleForCharIndex (int index) const
{
    index = juce::jlimit (0, model.size(), index);
    const auto area = textArea();
    const auto line = model.lineOf (index);
    const auto x = static_cast<float> (area.getX()) + model.xOf (index);
    const auto y = static_cast<float> (area.getY()) + static_cast<float> (line) * lineHeight() - static_cast<float> (scrollY);
    return juce::Rectangle<float> (x, y, 2.0f, lineHeight()).getSmallestIntegerContainer();
}

// The reverse of the method above: y 24 in the same setting gives (24 - 4 + 40) / 20 = row 3.
// Points above the text land on the first line and points below it on the last.
int LongTextEditor::getCharIndexForPoint (juce::Point<int> point) const
{
    const auto area = textArea();
    const auto row = std::floor ((static_cast<float> (point.y - area.getY() + scrollY)) / lineHeight());
    // The row is limited while it is still a float, because converting a float beyond int's range
    // is undefined.
    const auto line = juce::jlimit (0, getNumVisualLines() - 1, static_cast<int> (std::clamp (row, -1.0f, 1.0e9f)));
    return model.indexAt (line, static_cast<float> (point.x - area.getX()));
}

// The range is ignored: the answer is the whole text area, whichever characters are asked about.
juce::RectangleList<int> LongTextEditor::getTextBounds (juce::Range<int>) const
{
    return juce::RectangleList<int> (textArea());
}

//==============================================================================
// Where the first line's text starts, in the field's coordinates, with no scrolling; the width is
// the room for text.
juce::Rectangle<int> LongTextEditor::textArea() const
{
    auto area = getBorder().subtractedFrom (getLocalBounds());

    // The width thus depends on whether the bar shows, so a change of its visibility calls for
    // wrapping the text again.
    if (scrollBar.isVisible())
        area.removeFromRight (scrollBar.getWidth());

    return area.withTrimmedLeft (getLeftIndent()).withTrimmedTop (getTopIndent());
}

float LongTextEditor::lineHeight() const
{
    // At least one pixel, because the layout and scroll sums divide by it.
    return std::max (1.0f, layoutFont.getHeight());
}

void LongTextEditor::refreshFont()
{
    // After the first measuring markerWidth is at least 1, so the second test forces that first
    // pass even if the two fonts already compare equal.
    if (layoutFont == getFont() && markerWidth > 0.0f)
        return;

    layoutFont = getFont();
    // The lambda holds its own copy of the font, so the measure given to the model does not change
    // under it when layoutFont is next assigned.
    const auto width = [font = layoutFont] (char32_t c)
    { return font.getStringWidthFloat (juce::String::charToString (static_cast<juce::juce_wchar> (c))); };
    markerWidth = std::max (1.0f, width ('0'));
    const auto tabWidth = width (' ') * 4.0f;
    const auto boxWidth = markerWidth;

    // Tab and line breaks are sorted out before the box test. A tab has a fixed width instead of
    // running to a tab stop: with spaces 5 pixels wide it takes 20. Line breaks take no room, and
    // a box is as wide as the digit 0.
    model.setMeasure ([width, tabWidth, boxWidth] (char32_t c)
    { return c == '\t' ? tabWidth : c == '\n' || c == '\r' ? 0.0f : isDrawnAsBox (c) ? boxWidth : width (c); });
}

void LongTextEditor::relayoutAll()
{
    // Comes first, since both the wrapping and the line height below rest on the current font.
    refreshFont();

    const auto lay = [this] (int maxLines)
    {
        // Read afresh at each call, because the bar may have appeared or gone in between.
        const auto width = textArea().getWidth();
        // Before the field has a size nothing wraps, so no work is spent on a width of nothing.
        model.setWrapWidth (width > 1 ? static_cast<float> (width - 1) : 0.0f);
        model.relayoutAll (maxLines);
    };

    // A first look as deep as the view tells whether the scroll bar is needed, so a long text is
    // wrapped once, at the width it leaves.
    if (! scrollBar.isVisible())
    {
        // For a field 200 high with lines of 20 this asks for 12 lines, 240 pixels: more than the
        // view, so enough to show that the bar is needed.
        lay (static_cast<int> (static_cast<float> (getHeight()) / lineHeight()) + 2);
        updateScrollBar();
    }

    lay (std::numeric_limits<int>::max());

    // The full line count can overturn the decision, for example when a shorter text no longer
    // needs the bar. The text is then wrapped at the new width, and the second call brings the
    // bar's range in line with the new count.
    if (updateScrollBar())
    {
        lay (std::numeric_limits<int>::max());
        updateScrollBar();
    }

    // Same position, but limited anew, since the text may now have fewer lines than before.
    scrollTo (scrollY);
}

// Shows the scroll bar when the text is taller than the field; true when that changed the room
// for text.
bool LongTextEditor::updateScrollBar()
{
    auto area = getBorder().subtractedFrom (getLocalBounds());
    const auto contentHeight = static_cast<double> (getTopIndent()) + getNumVisualLines() * static_cast<double> (lineHeight());
    // A field without height never shows the bar, and neither does one whose scroll bars were
    // switched off through the base class.
    const auto needed = area.getHeight() > 0 && contentHeight > area.getHeight() && areScrollbarsShown();
    const auto changed = needed != scrollBar.isVisible();

    if (needed)
    {
        // The bar takes at most a third of a narrow field: 30 pixels of width leave it 10.
        const auto barWidth = std::min (getLookAndFeel().getDefaultScrollbarWidth(), std::max (1, area.getWidth() / 3));
        scrollBar.setBounds (area.removeFromRight (barWidth));
        // The furthest scroll position is moved to a line's top and can lie beyond content height
        // minus view height, so the range is stretched to let the bar reach it. No notification is
        // sent, as that would call scrollBarMoved in the middle of a layout.
        scrollBar.setRangeLimits (0.0, std::max (contentHeight, static_cast<double> (maxScroll() + area.getHeight())),
                                  juce::dontSendNotification);
        scrollBar.setCurrentRange (scrollY, area.getHeight(), juce::dontSendNotification);
        scrollBar.setSingleStepSize (lineHeight());
    }

    scrollBar.setVisible (needed);
    return changed;
}

// The scroll position that puts the top of the first line at or below `pixel` (in pixels from the
// top of the text) along the view's top edge, so that line shows whole.
int LongTextEditor::lineAlignedScroll (int pixel) const
{
    const auto lineTop = [this] (int line) { return getTopIndent() + static_cast<int> (std::floor (static_cast<float> (line) * lineHeight())); };
    auto line = std::max (0, static_cast<int> (std::floor (static_cast<float> (pixel - getTopIndent()) / lineHeight())));

    // Stops at the last line, so the result is a line's top even for a pixel beyond the text.
    while (line < getNumVisualLines() - 1 && lineTop (line) < pixel)
        ++line;

    // The first line gives 0 and not its own top, so the indent above it shows as well.
    return line == 0 ? 0 : lineTop (line);
}

// The furthest the view scrolls: the view scrolled to the end shows whole lines along its top edge.
int LongTextEditor::maxScroll() const
{
    // Content of 404 pixels in a view of 210 leaves 194, which becomes 204: the last line ends 10
    // pixels above the view's bottom edge. The content height is rounded up so that a fraction of
    // a pixel is not cut off.
    const auto height = getBorder().subtractedFrom (getLocalBounds()).getHeight();
    const auto contentHeight = getTopIndent() + static_cast<int> (std::ceil (static_cast<float> (getNumVisualLines()) * lineHeight()));
    return contentHeight <= height ? 0 : lineAlignedScroll (contentHeight - height);
}

// Apart from the reset in showText, scrollY changes only here, which keeps it between 0 and
// maxScroll.
void LongTextEditor::scrollTo (int newScrollY)
{
    const auto area = getBorder().subtractedFrom (getLocalBounds());
    const auto limit = maxScroll();
    const auto clamped = juce::jlimit (0, limit, newScrollY);

    // Refreshed even when the position stays the same, because an edit may have changed the number
    // of lines.
    if (scrollBar.isVisible())
    {
        const auto contentHeight = static_cast<float> (getTopIndent()) + std::ceil (static_cast<float> (getNumVisualLines()) * lineHeight());
        scrollBar.setRangeLimits (0.0, std::max (static_cast<double> (contentHeight), static_cast<double> (limit + area.getHeight())),
                                  juce::dontSendNotification);
        scrollBar.setCurrentRange (clamped, area.getHeight(), juce::dontSendNotification);
    }

    if (clamped != scrollY)
    {
        scrollY = clamped;
        repaint();
    }

    // Not tied to a changed position: the caret may have moved through a new layout alone.
    updateCaretComponent();
}

// Scrolls by whole lines: the line along the top edge is always shown whole, as the caret's line
// is, however typing wrapped the text.
void LongTextEditor::scrollToShowCaret()
{
    const auto height = getBorder().subtractedFrom (getLocalBounds()).getHeight();

    if (height <= 0)
        return;

    const auto line = model.lineOf (model.getCaret());
    const auto top = getTopIndent() + static_cast<int> (std::floor (static_cast<float> (line) * lineHeight()));
    const auto bottom = getTopIndent() + static_cast<int> (std::ceil (static_cast<float> (line + 1) * lineHeight()));

    if (line == 0)
        scrollTo (0);
    else if (top < scrollY)
        scrollTo (top);
    else if (bottom > scrollY + height)
        scrollTo (std::min (top, lineAlignedScroll (bottom - height)));
}

// Shows, moves or hides the field's own caret; it is called after whatever can change focus,
// layout, scroll position or caret index.
void LongTextEditor::updateCaretComponent()
{
    const auto wanted = hasKeyboardFocus (false) && ! isReadOnly() && isEnabled();

    if (! wanted)
    {
        if (caretComponent != nullptr)
            caretComponent->setVisible (false);

        return;
    }

    // Made on first need by the current look and feel, and made again after lookAndFeelChanged has
    // dropped it.
    if (caretComponent == nullptr)
    {
        caretComponent.reset (getLookAndFeel().createCaretComponent (this));
        addChildComponent (*caretComponent);
    }

    const auto view = getBorder().subtractedFrom (getLocalBounds());
    const auto shown = getCaretRectangleForCharIndex (model.getCaret()).getIntersection (view);
    caretComponent->setCaretPosition (shown);

    // Must follow setCaretPosition, because JUCE's caret makes itself visible there; a caret
    // scrolled out of view is hidden again.
    if (shown.isEmpty())
        caretComponent->setVisible (false);
}

// Reached when the user moves the bar. The field's own updates of the bar send no notification, so
// the two do not call each other in a loop.
void LongTextEditor::scrollBarMoved (juce::ScrollBar*, double newRangeStart)
{
    scrollTo (juce::roundToInt (newRangeStart));
}

//==============================================================================
void LongTextEditor::afterEdit (bool changed)
{
    // The model has already made the edit when this runs, as its result is the argument. With
    // false, the view still returns to the caret, but the cached text stays valid and listeners
    // hear nothing.
    if (changed)
    {
        edited = true;
        wantedX = -1.0f;

        // The text grew taller or shorter than the field: the scroll bar's room changes the width.
        if (updateScrollBar())
            relayoutAll();
    }

    scrollToShowCaret();
    updateCaretComponent();
    repaint();

    // Last, so that a listener which reads the field, or sets another text from its callback,
    // finds layout, scroll position and caret settled.
    if (changed)
        tellTextChanged();
}

void LongTextEditor::moveCaret (int newCaret, bool selecting)
{
    model.moveCaret (newCaret, selecting);
    scrollToShowCaret();
    updateCaretComponent();
    repaint();
}

void LongTextEditor::undo()
{
    // An adopted text starts a new history, so this comes before the model is asked to undo.
    takeTextSetThroughBase();

    if (! isReadOnly())
        afterEdit (model.undo());
}

void LongTextEditor::redo()
{
    takeTextSetThroughBase();

    if (! isReadOnly())
        afterEdit (model.redo());
}

void LongTextEditor::copy()
{
    takeTextSetThroughBase();
    const auto region = getHighlightedRegion();

    // Without a selection the clipboard keeps what it holds.
    if (! region.isEmpty())
        desktopServices().copyTextToClipboard (getTextInRange (region));
}

void LongTextEditor::cut()
{
    if (isReadOnly())
        return;

    // Before the removal, because copy reads the selected text out of the model.
    copy();
    afterEdit (model.replaceSelection ({}, false));
}

void LongTextEditor::paste()
{
    if (isReadOnly())
        return;

    // An empty clipboard leaves the selection alone instead of replacing it with nothing.
    if (const auto clip = desktopServices().getTextFromClipboard(); clip.isNotEmpty())
        insertFromOutside (clip, false);
}

// Items that change the text are disabled in a read-only field, while Copy and Select All stay
// usable there.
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
    menu.addItem (undoItem, "Undo", writable && model.canUndo());
    menu.addItem (redoItem, "Redo", writable && model.canRedo());

    // The answer may come after the field is gone, so the callback holds a safe pointer and does
    // nothing once that is null.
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
            case deleteItem:    editor->perform (Command::deleteForwards, false); break;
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
    // A text set through the base class becomes visible here at the latest, at the next repaint.
    takeTextSetThroughBase();
    juce::TextEditor::paint (g);

    // juce::TextEditor::setFont tells no one: a font set after the text is met here.
    if (! (layoutFont == getFont()))
        relayoutAll();

    const auto area = textArea();
    // Ends at the text area's right edge, so long lines are not drawn beneath the scroll bar.
    const auto view = getBorder().subtractedFrom (getLocalBounds()).withRight (area.getRight());
    juce::Graphics::ScopedSaveState clipState (g);
    g.reduceClipRegion (view);

    const auto height = lineHeight();
    const auto top = static_cast<float> (area.getY() - scrollY);
    const auto clip = g.getClipBounds();
    const auto lastIndex = getNumVisualLines() - 1;
    const auto firstLine = juce::jlimit (0, lastIndex, static_cast<int> (std::floor ((static_cast<float> (clip.getY()) - top) / height)));
    const auto lastLine = juce::jlimit (0, lastIndex, static_cast<int> (std::floor ((static_cast<float> (clip.getBottom()) - top) / height)));
    const auto selected = model.getSelection();

    for (auto line = firstLine; line <= lastLine; ++line)
        paintLine (g, line, top + static_cast<float> (line) * height, selected, static_cast<float> (area.getX()));
}

void LongTextEditor::paintLine (juce::Graphics& g, int line, float y, LongTextModel::Range selectedRange, float x0)
{
    const auto& text = model.getText();
    const auto start = model.lineStart (line);
    const auto end = model.lineContentEnd (line);
    const auto height = lineHeight();

    // The left edge of each character, plus one entry for the end of the line: widths 7, 7 and 20
    // give 0, 7, 14, 34. These come from the model's measure, so the drawing agrees with the caret
    // and with mouse hits.
    std::vector<float> xs (1, 0.0f);
    juce::String drawn;
    drawn.preallocateBytes (static_cast<std::size_t> (end - start) * 2 + 8);

    for (auto i = start; i < end; ++i)
    {
        const auto c = text[static_cast<std::size_t> (i)];
        xs.push_back (xs.back() + model.advance (c));
        // Control characters become spaces, so the string keeps one character for each of the
        // model's and both can be indexed alike.
        drawn += c < 0x20 || isDrawnAsBox (c) ? static_cast<juce::juce_wchar> (' ') : static_cast<juce::juce_wchar> (c);
    }

    juce::Rectangle<float> selected;
    // The part of the selection on this line. Its end may reach over the line break, which
    // lineContentEnd leaves out; the indexes into xs are therefore held to `end`.
    const auto selStart = std::max (selectedRange.start, start);
    const auto selEnd = std::min (selectedRange.end, model.lineEnd (line));

    if (selStart < selEnd)
    {
        const auto left = xs[static_cast<std::size_t> (std::min (selStart, end) - start)];
        // A selected line break shows as a little room after the line's text.
        const auto right = xs[static_cast<std::size_t> (std::min (selEnd, end) - start)] + (selEnd > end ? model.advance (' ') : 0.0f);
        selected = { x0 + left, y, right - left, height };
        // Half strength while the keyboard is elsewhere; focusGained and focusLost repaint for
        // this.
        g.setColour (findColour (highlightColourId).withMultipliedAlpha (hasKeyboardFocus (true) ? 1.0f : 0.5f));
        g.fillRect (selected);
    }

    // Comes after the highlight, so a selected empty line still shows as selected.
    if (drawn.isEmpty())
        return;

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (layoutFont, drawn, x0, y + layoutFont.getAscent());

    // JUCE's own spacing may differ from the sum of single widths, so each glyph is moved to the
    // place the model gives it. The loop is bounded by both counts, in case they differ.
    for (int i = 0; i < glyphs.getNumGlyphs() && i < end - start; ++i)
    {
        auto& glyph = glyphs.getGlyph (i);
        glyph.moveBy (x0 + xs[static_cast<std::size_t> (i)] - glyph.getLeft(), 0.0f);
    }

    const auto drawText = [&] (juce::Colour colour)
    {
        g.setColour (colour);
        glyphs.draw (g);

        for (auto i = start; i < end; ++i)
            if (isDrawnAsBox (text[static_cast<std::size_t> (i)]))
                g.drawRect (juce::Rectangle<float> (x0 + xs[static_cast<std::size_t> (i - start)], y, markerWidth, height).reduced (1.0f, height * 0.2f), 1.0f);
    };

    // A line with a selection is drawn twice, once clipped to the outside of the highlight and
    // once to its inside, so a glyph that crosses the edge changes colour exactly there.
    if (selected.isEmpty())
    {
        drawText (findColour (textColourId));
        return;
    }

    {
        // The inner scope ends before the second drawing, which gives back the clip with the
        // highlight's area in it.
        juce::Graphics::ScopedSaveState outside (g);
        g.excludeClipRegion (selected.getSmallestIntegerContainer());
        drawText (findColour (textColourId));
    }

    juce::Graphics::ScopedSaveState inside (g);
    g.reduceClipRegion (selected.getSmallestIntegerContainer());
    drawText (findColour (highlightedTextColourId));
}

void LongTextEditor::resized()
{
    juce::TextEditor::resized();
    relayoutAll();
    // After the new wrapping, since the caret may now be on another line.
    scrollToShowCaret();
    updateCaretComponent();
}

void LongTextEditor::lookAndFeelChanged()
{
    juce::TextEditor::lookAndFeelChanged();
    // The caret component came from the former look and feel; updateCaretComponent below asks the
    // new one for another if the field has the keyboard.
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
    takeTextSetThroughBase();

    if (e.mods.isPopupMenu())
    {
        // Leaves caret and selection untouched, so that the menu's Cut and Copy act on what was
        // selected.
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
    // False after a press that opened the menu, so dragging from there selects nothing.
    if (dragSelecting)
        moveCaret (getCharIndexForPoint (e.getPosition()), true);
}

void LongTextEditor::mouseUp (const juce::MouseEvent&)
{
    dragSelecting = false;
}

// A double-click selects the word, a triple-click the line between its breaks, more the whole text.
void LongTextEditor::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        return;

    const auto index = getCharIndexForPoint (e.getPosition());
    const auto clicks = e.getNumberOfClicks();
    const auto range = clicks > 3 ? LongTextModel::Range { 0, model.size() }
                                  : clicks == 3 ? model.paragraphAt (index) : model.wordAt (index);
    // Sets both ends; the caret move that follows keeps them and scrolls to the end of the range.
    model.select (range.start, range.end);
    moveCaret (range.end, true);
}

void LongTextEditor::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // With nothing to scroll here, the component's plain handling passes the wheel on to the
    // parent, so a surrounding view can scroll. It is named outright to step past
    // juce::TextEditor's own.
    if (! scrollBar.isVisible() || wheel.deltaY == 0.0f)
    {
        juce::Component::mouseWheelMove (e, wheel);
        return;
    }

    // About three lines a notch, as JUCE's own fields scroll.
    const auto step = wheel.deltaY * lineHeight() * 3.0f / 0.2f;
    // A positive delta moves towards the top: with lines of 20, a delta of 0.2 is 60 pixels, so
    // scrollY 100 becomes 40. scrollTo limits the result.
    scrollTo (scrollY - juce::roundToInt (step));
}

//==============================================================================
void LongTextEditor::verticalMove (int lines, bool selecting)
{
    // A negative wantedX means that no column is remembered. The first vertical move notes the
    // caret's x, and later ones reuse it: from x 80 through a line only 30 wide, the caret returns
    // to 80 on the next long line.
    if (wantedX < 0.0f)
        wantedX = model.xOf (model.getCaret());

    const auto keepX = wantedX;
    const auto target = model.lineOf (model.getCaret()) + lines;

    // Moving beyond the first or last line goes to the very start or end of the text instead of
    // staying put.
    if (target < 0)
        moveCaret (0, selecting);
    else if (target >= getNumVisualLines())
        moveCaret (model.size(), selecting);
    else
        moveCaret (model.indexAt (target, keepX), selecting);

    wantedX = keepX;
}

// Runs one command for the keyboard or the context menu. It does not check for read-only itself in
// the direct deletions, so callers must, as keyPressed and the menu's disabled items do.
bool LongTextEditor::perform (Command command, bool selecting)
{
    const auto at = model.getCaret();
    const auto selected = model.getSelection();
    // Left or Right without Shift first leaves the selection at its edge: with 3 to 7 selected,
    // Left goes to 3 and Right to 7, wherever the caret was.
    const auto collapse = ! selecting && ! selected.isEmpty();
    // The whole lines that fit in the view, 10 for a height of 210 and lines of 20, but at least
    // one, so that the page keys move in a tiny field too.
    const auto pageLines = std::max (1, static_cast<int> (static_cast<float> (getBorder().subtractedFrom (getLocalBounds()).getHeight()) / lineHeight()));

    if (! isVerticalMotion (command))
        wantedX = -1.0f;

    switch (command)
    {
        case Command::characterLeft:  moveCaret (collapse ? selected.start : model.previousCharacter (at), selecting); break;
        case Command::characterRight: moveCaret (collapse ? selected.end : model.nextCharacter (at), selecting); break;
        case Command::wordLeft:       moveCaret (collapse ? selected.start : model.previousWordStart (at), selecting); break;
        case Command::wordRight:      moveCaret (collapse ? selected.end : model.nextWordEnd (at), selecting); break;
        case Command::lineUp:         verticalMove (-1, selecting); break;
        case Command::lineDown:       verticalMove (1, selecting); break;
        case Command::pageUp:         verticalMove (-pageLines, selecting); break;
        case Command::pageDown:       verticalMove (pageLines, selecting); break;
        case Command::lineStart:      moveCaret (model.lineStart (model.lineOf (at)), selecting); break;
        // An x beyond any line asks the model for the line's last caret position; lineEnd would
        // count the line break as well.
        case Command::lineEnd:        moveCaret (model.indexAt (model.lineOf (at), std::numeric_limits<float>::max()), selecting); break;
        case Command::textStart:      moveCaret (0, selecting); break;
        case Command::textEnd:        moveCaret (model.size(), selecting); break;
        case Command::deleteBackwards:     afterEdit (model.deleteBackwards (false)); break;
        case Command::deleteWordBackwards: afterEdit (model.deleteBackwards (true)); break;
        case Command::deleteForwards:      afterEdit (model.deleteForwards (false)); break;
        case Command::deleteWordForwards:  afterEdit (model.deleteForwards (true)); break;
        case Command::cut:            cut(); break;
        case Command::copy:           copy(); break;
        case Command::paste:          paste(); break;
        case Command::selectAll:      selectAll(); break;
        case Command::undo:           undo(); break;
        case Command::redo:           redo(); break;
        // Where Return does not start a new line, the base class's returnPressed hears it instead
        // and the text stays as it is.
        case Command::newLine:
            if (! getReturnKeyStartsNewLine())
                returnPressed();
            else
                insertFromOutside ("\n", true);
            break;
        case Command::escape:
            // Drops the selection without moving the caret, before the base class reports the key.
            moveCaret (at, false);
            escapePressed();
            break;
    }

    // The key counts as used even when nothing changed, such as Backspace at the start of the
    // text, so it does not set off something in the parent.
    return true;
}

// Bindings are tried first, then keys with the command modifier are let through, and only what
// remains can be typed. Returning false hands the key to the parent.
bool LongTextEditor::keyPressed (const juce::KeyPress& key)
{
    takeTextSetThroughBase();

    if (const auto* binding = findBinding (key))
        return (binding->readOnlyToo || ! isReadOnly()) && perform (binding->action, key.getModifiers().isShiftDown());

    // Shortcuts of the window (save, undo of the project, view switch) pass on.
    if (isReadOnly() || key.getModifiers().isCommandDown())
        return false;

    const auto character = key.getTextCharacter();

    // Leaves out keys without a printable character. Tab is typed only if the field was told to
    // take it; otherwise it is passed on.
    if (character >= ' ' || (character == '\t' && isTabKeyUsedAsCharacter()))
    {
        insertFromOutside (juce::String::charToString (character), true);
        return true;
    }

    return false;
}

void LongTextEditor::focusGained (FocusChangeType)
{
    // The caret and the selection stay where they were, however the focus comes back (after a box,
    // or from another program), so the next key does not replace what was typed.
    takeTextSetThroughBase();
    updateCaretComponent();
    repaint();
}

void LongTextEditor::focusLost (FocusChangeType cause)
{
    // Ends a selection by mouse, so that later drag events do not go on changing it.
    dragSelecting = false;
    juce::TextEditor::focusLost (cause);
    updateCaretComponent();
    // The highlight is drawn paler without the keyboard.
    repaint();
}

} // namespace quorvel
