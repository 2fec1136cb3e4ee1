#include "ui/BoundedTextEditor.h"

namespace quorvel
{

BoundedText::Limits BoundedTextEditor::limits (bool editing) const
{
    BoundedText::Limits result;
    result.windowChars = editing ? (isMultiLine() ? editedMultiLineChars : editedSingleLineChars) : shownChars;

    // A single line never wraps, so a long word costs only its own width there.
    if (isMultiLine())
    {
        result.longRunChars = longRunChars;
        result.pieceChars = pieceChars;
    }

    return result;
}

void BoundedTextEditor::show (const std::string& utf8, bool editing)
{
    content = BoundedText (utf8, limits (editing));
    setText (content.getShownText(), false);
    // JUCE keeps "\r\n" as "\n"; comparing with what it holds tells an untouched field apart.
    heldWhenShown = getText();
}

void BoundedTextEditor::setStoredText (const std::string& utf8)
{
    show (utf8, hasKeyboardFocus (false));
}

void BoundedTextEditor::setStoredText (const juce::String& text)
{
    setStoredText (text.toStdString());
}

std::string BoundedTextEditor::getStoredText() const
{
    const auto held = getText();

    if (held == heldWhenShown)
        return content.getStoredText();

    return content.storedTextFor (held);
}

juce::String BoundedTextEditor::getStoredTextAsString() const
{
    const auto stored = getStoredText();
    return juce::String::fromUTF8 (stored.data(), static_cast<int> (stored.size()));
}

void BoundedTextEditor::focusGained (FocusChangeType cause)
{
    // The longer piece goes in before JUCE places the caret or selects the text, so a click lands
    // where it was aimed: both pieces start alike.
    if (! content.showsWholeText())
    {
        const auto caretIndex = getCaretPosition();
        show (getStoredText(), true);
        setCaretPosition (caretIndex);
    }

    juce::TextEditor::focusGained (cause);
}

} // namespace quorvel
