#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace quorvel
{

// A stored text as a text editor can hold it with bounded work, whatever a file carries.
// JUCE 7.0.5's TextEditor measures every word when it takes a text, lays the whole text out again
// on each keystroke and paint, and breaks a word wider than the field glyph by glyph, once per line
// (a word of 100,000 characters never finishes). So the editor is given only the first
// `windowChars` characters, where a run of more than `longRunChars` characters without white space
// gets an invisible break (a white-space control character that the window does not contain) after
// every `pieceChars` of them. The rest of the
// text is kept aside untouched: what goes back to the document is always the whole text, with the
// user's edits in place of the shown part.
class BoundedText
{
public:
    struct Limits
    {
        int windowChars = 0;
        int longRunChars = 0; // 0: no breaks
        int pieceChars = 1;
    };

    BoundedText() = default;
    BoundedText (const std::string& storedUtf8, Limits limits);

    // What the editor is given.
    const juce::String& getShownText() const { return shown; }

    // True when the shown text is the stored text itself.
    bool showsWholeText() const { return hiddenTail.empty() && breakCharacter == 0; }

    // The whole stored text with `shownNow` (what the editor holds after the user's edits) in
    // place of the shown part. The stored text itself when `shownNow` is what was shown.
    std::string storedTextFor (const juce::String& shownNow) const;

    const std::string& getStoredText() const { return stored; }

private:
    std::string stored;
    std::string hiddenTail;
    juce::String shown;
    juce::juce_wchar breakCharacter = 0;
};

// The start of a text that is only drawn, never edited: more than any line on a screen can show,
// so a label or a painted row costs the same for a text of any length.
constexpr int maxDrawnChars = 4096;
juce::String drawnPart (const juce::String& text);

} // namespace quorvel
