// Xlib's declarations, which JUCE keeps out of its module header unless asked.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "ui/WindowStacking.h"

#include <algorithm>

namespace quorvel
{

juce::Component* stackModalWindowsInOrder()
{
    auto& modal = *juce::ModalComponentManager::getInstance();
    juce::Component* topmost = nullptr;
    std::vector<juce::ComponentPeer*> topFirst;

    // The manager lists the latest first.
    for (int i = 0; i < modal.getNumModalComponents(); ++i)
    {
        auto* component = modal.getModalComponent (i);
        auto* peer = component != nullptr ? component->getPeer() : nullptr;

        if (dynamic_cast<juce::TopLevelWindow*> (component) == nullptr || peer == nullptr
            || std::find (topFirst.begin(), topFirst.end(), peer) != topFirst.end())
            continue;

        if (topmost == nullptr)
            topmost = component;

        topFirst.push_back (peer);
    }

   #if JUCE_LINUX || JUCE_BSD
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

    if (display == nullptr || topFirst.empty())
        return topmost;

    std::vector<::Window> windows;

    for (auto* peer : topFirst)
        if (auto* handle = peer->getNativeHandle())
            windows.push_back (reinterpret_cast<::Window> (handle));

    if (windows.empty())
        return topmost;

    // A window manager takes this as the user's wish to bring the window forward; a bare X server
    // ignores it, and the requests below do the stacking there.
    topFirst.front()->toFront (false);

    auto* x11 = juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    // Already mapped, the window is only raised.
    x11->xMapRaised (display, windows.front());

    // The first stays where it is, each other one goes right below the one before it.
    if (windows.size() > 1)
        x11->xRestackWindows (display, windows.data(), static_cast<int> (windows.size()));

    x11->xFlush (display);
   #endif

    return topmost;
}

} // namespace quorvel
