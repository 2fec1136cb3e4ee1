/*
 * Holds single-line fields to a fixed length and carries values between them and their stored
 * bytes. Loading a value remembers the text the editor then holds, and reading it back compares
 * against that to choose between the original bytes and the edited text. Incoming text goes
 * through boundedFieldInsertion, both in this editor and in the filter given to plain dialog
 * fields. Keys and clicks go to the fieldwords functions or on to JUCE.
 */
#include "ui/BoundedTextEditor.h"

#include "core/Utf8Text.h"
#include "ui/FieldWords.h"

#include <algorithm>

namespace quorvel
{

juce::String withoutLineStructureCharacters (const juce::String& text)
{
    juce::String kept;
    kept.preallocateBytes (text.getNumBytesAsUTF8());

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        // Values from 0x20 (the space) up are kept; below it, tabs and line breaks alone survive.
        if (c >= 0x20 || c == '\t' || c == '\n' || c == '\r')
            kept += c;
    }

    return kept;
}

FieldInsertion boundedFieldInsertion (const juce::String& incoming, int keptChars, int maxChars)
{
    const auto cleaned = withoutLineStructureCharacters (withInvalidUtf8Replaced (incoming));
    // Room is measured against the cleaned text, so dropped characters use none of it. With a
    // bound of 4096 and 4090 characters kept, 10 new ones are cut to 6. A field already beyond the
    // bound has room 0.
    const auto room = std::max (0, maxChars - std::max (0, keptChars));

    if (cleaned.length() <= room)
        return { cleaned, false };

    return { cleaned.substring (0, room), true };
}

juce::String boundReachedNotice (int maxChars)
{
    return "This field holds at most " + groupedDigits (maxChars)
           + " characters: what went beyond them was not taken.";
}

void BoundedTextEditor::setStoredText (const std::string& utf8)
{
    // The notice must go before the tooltip is read below, or it would be saved as the owner's.
    if (boundReachedShown)
    {
        boundReachedShown = false;
        setTooltip (ownerTooltip);
    }

    const auto wasWhole = content.isWhole();

    // While a part is shown, the read-only state and the tooltip are this method's own. Saving
    // them then, as when one long text follows another, would lose the owner's settings.
    if (wasWhole)
    {
        ownerReadOnly = isReadOnly();
        ownerTooltip = getTooltip();
    }

    content = BoundedText (utf8, maxWholeChars);
    // The false keeps JUCE from telling listeners of a text change, since loading a value is no
    // edit.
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

    // Text edited and then put back also matches, so the original bytes return, line endings
    // included.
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
    // A multi-line field has no bound here and keeps its control characters; just the invalid
    // UTF-8 is replaced.
    if (isMultiLine())
    {
        juce::TextEditor::insertTextAtCaret (withInvalidUtf8Replaced (textToInsert));
        return;
    }

    const auto insertion = boundedFieldInsertion (textToInsert, getTotalNumChars() - getHighlightedRegion().getLength(),
                                                  maxWholeChars);
    juce::TextEditor::insertTextAtCaret (insertion.taken);

    if (insertion.stoppedAtBound)
        sayBoundReached();
}

bool BoundedTextEditor::keyPressed (const juce::KeyPress& key)
{
    // Pasting is handled before the word keys and JUCE's own handling. In a read-only field a
    // paste key falls through to the steps below.
    if (fieldwords::isPasteKey (key) && ! isReadOnly())
    {
        fieldwords::paste (*this);
        return true;
    }

    if (! isMultiLine() && fieldwords::perform (*this, key))
        return true;

    return juce::TextEditor::keyPressed (fieldwords::fieldKeyOf (key));
}

void BoundedTextEditor::mouseDown (const juce::MouseEvent& event)
{
    if (isPopupMenuEnabled() && event.mods.isPopupMenu())
    {
        fieldwords::showMenu (*this, event);
        return;
    }

    juce::TextEditor::mouseDown (event);
}

void BoundedTextEditor::mouseDoubleClick (const juce::MouseEvent& event)
{
    // A triple-click selects the line, and more the whole text, as JUCE's own does.
    if (isMultiLine() || event.getNumberOfClicks() != 2 || event.mods.isPopupMenu())
    {
        juce::TextEditor::mouseDoubleClick (event);
        return;
    }

    fieldwords::selectWordAround (*this, getTextIndexAt (event.getPosition()));
}

void BoundedTextEditor::sayBoundReached()
{
    // A second refusal must stop here, because the tooltip in place is then the notice and would
    // be saved as the owner's.
    if (boundReachedShown)
        return;

    // While the field shows its text whole, the owner's tooltip is the one in place.
    ownerTooltip = getTooltip();
    boundReachedShown = true;
    setTooltip (boundReachedNotice (maxWholeChars));
}

juce::String SingleLineInputFilter::filterNewText (juce::TextEditor& editor, const juce::String& newInput)
{
    const auto insertion = boundedFieldInsertion (newInput,
                                                  editor.getTotalNumChars() - editor.getHighlightedRegion().getLength(),
                                                  BoundedTextEditor::maxWholeChars);

    if (insertion.stoppedAtBound)
        editor.setTooltip (boundReachedNotice (BoundedTextEditor::maxWholeChars));

    return insertion.taken;
}

void BoundedTextEditor::prepareDialogField (juce::TextEditor& editor)
{
    // The true gives the editor ownership of the filter, which it deletes.
    editor.setInputFilter (new SingleLineInputFilter(), true);
    fieldwords::follow (editor);
}

void BoundedTextEditor::prepareDialogField (juce::TextEditor& editor, const BoundedText& text)
{
    prepareDialogField (editor);

    // The caller puts in the shown text itself; this sets just the state that goes with it, and a
    // whole text needs none.
    if (text.isWhole())
        return;

    editor.setReadOnly (true);
    editor.setTooltip (text.describePartShown());
}

} // namespace quorvel
