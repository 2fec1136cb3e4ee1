#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace quorvel
{

// How long a paste waits for the program that holds the clipboard to hand its text over. JUCE 7.0.5
// gives up after 200 ms and pastes nothing; a program that is only slow (a loaded machine, a
// program busy for a moment) then loses the user's paste. Desktop toolkits wait a few seconds; past
// that the holder is taken for hung, and the screen must not stay frozen longer.
constexpr int clipboardAnswerLimitMs = 5000;

// The clipboard's text on X11, as JUCE reads it (the CLIPBOARD selection, else PRIMARY; UTF-8, else
// STRING), but waiting up to answerLimitMs in all for the holder's answers. The application's own
// copy is answered at once. Empty when nothing holds either selection, when the holder refused the
// text, or when no answer came in time; nullopt when there is no X display (the caller asks JUCE).
// Blocks the message thread while it waits.
std::optional<juce::String> readX11ClipboardText (int answerLimitMs = clipboardAnswerLimitMs);

} // namespace quorvel
