#include "ui/x11/JuceXDisplay.h"

#include "ui/x11/WindowEventQueue.h"

#if JUCE_LINUX || JUCE_BSD
 // JUCE's own entry for running the callback of one of its event loop's file descriptors, as a
 // host's run loop does.
 #include <juce_events/native/juce_linux_EventLoopInternal.h>
#endif

namespace quorvel
{
namespace
{
    // Events wait at most this long: well under what a user notices between a key and its effect.
    constexpr int checkIntervalMs = 25;
} // namespace

WindowEventQueue::WindowEventQueue()
{
   #if JUCE_LINUX || JUCE_BSD
    startTimer (checkIntervalMs);
   #endif
}

WindowEventQueue::~WindowEventQueue()
{
    stopTimer();
}

bool WindowEventQueue::deliverEventsAlreadyRead()
{
   #if JUCE_LINUX || JUCE_BSD
    auto* display = juceXDisplay();

    if (display == nullptr)
        return false;

    auto* x11 = juce::X11Symbols::getInstance();
    int connection = 0;

    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;

        // Only what Xlib holds already: asking the server would be one more request.
        if (x11->xEventsQueued (display, QueuedAlready) <= 0)
            return false;

        connection = x11->xConnectionNumber (display);
    }

    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (connection);
    return true;
   #else
    return false;
   #endif
}

void WindowEventQueue::timerCallback()
{
    // Timers run from the message loop, never inside the reader's handling of an event.
    deliverEventsAlreadyRead();
}

} // namespace quorvel
