#pragma once

// Needs Xlib's declarations, which must come before JUCE's.
#include "ui/x11/JuceXDisplay.h"

namespace quorvel
{

#if JUCE_LINUX || JUCE_BSD
// The X window of one of the application's peers.
inline ::Window xWindowOf (const juce::ComponentPeer& peer)
{
    return reinterpret_cast<::Window> (peer.getNativeHandle());
}

// The application's peer for the X window; null for any window that is none of the application's
// (another program's, a frame a window manager made, one of the application's already gone).
inline juce::ComponentPeer* applicationPeerOf (::Window window)
{
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        if (auto* peer = juce::ComponentPeer::getPeer (i); xWindowOf (*peer) == window)
            return peer;

    return nullptr;
}
#endif

} // namespace quorvel
