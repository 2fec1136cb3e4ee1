#pragma once

// Xlib's declarations, which JUCE keeps out of its module header unless asked: include this header
// before any of JUCE's.
#ifndef JUCE_GUI_BASICS_INCLUDE_XHEADERS
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel
{

#if JUCE_LINUX || JUCE_BSD
// JUCE's own connection to the X server; null when it has none (no display, or none opened yet).
inline ::Display* juceXDisplay()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}
#endif

} // namespace quorvel
