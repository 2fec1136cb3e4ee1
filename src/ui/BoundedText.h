#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace quorvel
{

// A stored text as a single-line field holds it. JUCE 7.0.5's TextEditor lays out and draws every
// word of its text on each keystroke and paint, so a field holds at most `maxChars` characters. A
// text within that is held whole and edited as it is. A longer one (or one holding a NUL, which a
// juce::String cannot carry) is shown only in part, ending in an ellipsis, and must not be edited:
// a field never edits one part of a text and saves another, so what comes back for it is always the
// stored text, unchanged.
class BoundedText
{
public:
    BoundedText() = default;
    BoundedText (const std::string& storedUtf8, int maxChars);

    // What the field is given.
    const juce::String& getShownText() const { return shown; }

    // True when the field holds the stored text itself and may edit it.
    bool isWhole() const { return whole; }

    // What the document gets for a field that now holds `shownNow`: the stored text itself when the
    // field was not given the whole of it, or when `shownNow` is what it was given.
    std::string storedTextFor (const juce::String& shownNow) const;

    const std::string& getStoredText() const { return stored; }

    // Says plainly, for a text shown in part, how much of it the field shows; empty for a whole one.
    juce::String describePartShown() const;

private:
    std::string stored;
    juce::String shown;
    bool whole = true;
    int shownChars = 0;
    int storedChars = 0;
};

// A count as a field's message gives it: 4096 as "4,096".
juce::String groupedDigits (int value);

// The start of a text that is only drawn, never edited: more than any line on a screen can show,
// so a label or a painted row costs the same for a text of any length.
constexpr int maxDrawnChars = 4096;
juce::String drawnPart (const juce::String& text);

} // namespace quorvel
