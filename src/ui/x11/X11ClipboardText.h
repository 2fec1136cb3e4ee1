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

// The clipboard's text on X11: the CLIPBOARD selection's, or, when no program holds CLIPBOARD,
// PRIMARY's as long as another program holds it; UTF-8, else STRING. The user's last copy has the
// last word: the application's own older copy (JUCE's copy also takes PRIMARY) never comes back
// once another program took the clipboard over, not even after that program quit and left
// CLIPBOARD to nobody. The application's own copy is answered at once; another program's is
// waited for up to answerLimitMs in all.
// A holder that let a read run out is taken for hung while it holds the selection: later reads give
// nothing at once, without waiting again, until an answer of its to the earlier request has come.
// So presses of Ctrl+V queued behind a wait freeze the screen no longer than that one wait.
// Empty when nothing holds either selection, when the holder refused the text, or when no answer
// came in time; nullopt when there is no X display (the caller asks JUCE). Blocks the message
// thread while it waits.
std::optional<juce::String> readX11ClipboardText (int answerLimitMs = clipboardAnswerLimitMs);

} // namespace quorvel
