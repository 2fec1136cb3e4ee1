#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace quorvel
{

// Puts the application's open modal windows (a chooser and the question it asked, say) in front of
// every other window in the order they were opened, the last one on top.
//
// JUCE 7.0.5 restacks them in ModalComponentManager::bringModalComponentsToFront with a request that
// puts each window behind the one it should stand above: the chooser ends in front of the question
// that blocks it, and the question's keys go to a window nobody sees. Under a window manager the
// same request can send both behind the main window.
//
// Raises the topmost window, then stacks the others below it in turn, in one request a window
// manager honours as well. Without an X display it does nothing. Returns the topmost window.
juce::Component* stackModalWindowsInOrder();

} // namespace quorvel
