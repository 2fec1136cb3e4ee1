#pragma once

#include <juce_events/juce_events.h>

namespace quorvel
{

// Keeps window events from waiting in Xlib's queue, unseen by JUCE.
//
// Xlib keeps every event that reaches its socket while it waits for the answer to a request, and
// JUCE 7 reads X events only when that socket turns readable. A request made outside JUCE's reader
// (a tooltip asking where the pointer is, a focus handed over in a posted Return, a repaint) can so
// leave keys in Xlib's queue with nothing left to wake the reader: a Ctrl+S pressed right after
// Return then acted only once another event arrived, such as the next pointer move.
//
// While it exists, it looks at Xlib's queue a few dozen times a second and, when something waits
// there, runs JUCE's reader. Looking costs no request to the X server. Without an X display it does
// nothing.
class WindowEventQueue : private juce::Timer
{
public:
    WindowEventQueue();
    ~WindowEventQueue() override;

    // Runs JUCE's reader now if Xlib holds events it has not delivered. Call it only from the
    // message loop, never while an event is being handled. Returns whether any waited.
    static bool deliverEventsAlreadyRead();

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE (WindowEventQueue)
};

} // namespace quorvel
