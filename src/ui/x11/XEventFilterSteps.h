#pragma once

// The steps of the X event filter (XEventFilter), each defined in the file of the piece it serves.
// Only the X11 sources include this: it needs Xlib's declarations, which must come before JUCE's.
#include "ui/x11/JuceXDisplay.h"

namespace quorvel
{

#if JUCE_LINUX || JUCE_BSD
// WindowStacking.cpp.
void noticeRestacks (::Display* display, const XEvent& event);

// HeldModifierKeys.cpp.
void followHeldModifierKeys (::Display* display, const XEvent& event);

// MinimisedModalWindows.cpp. May rewrite the event.
void keepMinimisedModalWindows (::Display* display, XEvent& event);

// UnmovedWindowNews.cpp. May rewrite the event.
void passUnmovedWindowNews (::Display* display, XEvent& event);
#endif

} // namespace quorvel
