#include "ui/BoundedTextEditor.h"

namespace quorvel
{

juce::String withoutLineStructureCharacters (const juce::String& text)
{
    juce::String kept;
    kept.preallocateBytes (text.getNumBytesAsUTF8());

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (c >= 0x20 || c == '\t' || c == '\n' || c == '\r')
            kept += c;
    }

    return kept;
}

void BoundedTextEditor::setStoredText (const std::string& utf8)
{
    const auto wasWhole = content.isWhole();

    if (wasWhole)
    {
        ownerReadOnly = isReadOnly();
        ownerTooltip = getTooltip();
    }

    content = BoundedText (utf8, maxWholeChars);
    setText (content.getShownText(), false);
    // JUCE keeps "\r\n" as "\n"; comparing with what it holds tells an untouched field apart.
    heldWhenShown = getText();

    if (content.isWhole())
    {
        if (! wasWhole)
        {
            setReadOnly (ownerReadOnly);
            setTooltip (ownerTooltip);
        }

        return;
    }

    setReadOnly (true);
    setTooltip (content.describePartShown());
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

void BoundedTextEditor::insertTextAtCaret (const juce::String& textToInsert)
{
    juce::TextEditor::insertTextAtCaret (isMultiLine() ? textToInsert : withoutLineStructureCharacters (textToInsert));
}

juce::String SingleLineInputFilter::filterNewText (juce::TextEditor&, const juce::String& newInput)
{
    return withoutLineStructureCharacters (newInput);
}

void BoundedTextEditor::prepareDialogField (juce::TextEditor& editor, const BoundedText& text)
{
    editor.setInputFilter (new SingleLineInputFilter(), true);

    if (text.isWhole())
        return;

    editor.setReadOnly (true);
    editor.setTooltip (text.describePartShown());
}

} // namespace quorvel
