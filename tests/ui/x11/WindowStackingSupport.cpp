// Xlib's declarations, which JUCE keeps out of its module header unless asked.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "ui/x11/WindowStackingSupport.h"

namespace quorvel::testing
{

// Asks the X server, over the connection JUCE already holds, where a window stands among the root
// window's children and what area it covers. The stacking position takes two steps: climb from the
// component's native window to the child of the root, then find that id in the root's own list.
// Each call queries afresh and keeps nothing, so an answer holds only for that moment.
unsigned long screenLevelWindowOf (juce::Component& window)
{
   #if JUCE_LINUX || JUCE_BSD
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    auto* peer = window.getPeer();

    if (display == nullptr || peer == nullptr || peer->getNativeHandle() == nullptr)
        return 0;

    auto* x11 = juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    auto current = reinterpret_cast<::Window> (peer->getNativeHandle());
    const auto root = x11->xDefaultRootWindow (display);

    // Up to the child of the root that holds the window.
    for (;;)
    {
        ::Window rootReturn = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;

        // Zero means the query failed, as for a window destroyed during the climb.
        if (x11->xQueryTree (display, current, &rootReturn, &parent, &children, &count) == 0)
            return 0;

        // Xlib allocates the list anew on each round, so it is freed before either way out.
        if (children != nullptr)
            x11->xFree (children);

        // A window directly under the root returns in the first round; one inside a frame takes a
        // second, which returns the frame.
        if (parent == root)
            return current;

        current = parent;
    }
   #else
    juce::ignoreUnused (window);
    return 0;
   #endif
}

int stackingPositionOf (juce::Component& window)
{
   #if JUCE_LINUX || JUCE_BSD
    // This takes and releases the lock itself, so the window can vanish before the query below;
    // the search then leaves -1.
    const auto screenLevel = screenLevelWindowOf (window);
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

    if (display == nullptr || screenLevel == 0)
        return -1;

    auto* x11 = juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    ::Window rootReturn = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;

    if (x11->xQueryTree (display, x11->xDefaultRootWindow (display), &rootReturn, &parent, &children, &count) == 0)
        return -1;

    auto position = -1;

    // XQueryTree lists children bottom first, unmapped ones included: the second of three gets 1.
    for (unsigned int i = 0; i < count; ++i)
        if (children[i] == screenLevel)
            position = static_cast<int> (i);

    if (children != nullptr)
        x11->xFree (children);

    return position;
   #else
    juce::ignoreUnused (window);
    return -1;
   #endif
}

std::optional<juce::Rectangle<int>> screenGeometryOf (unsigned long screenLevelWindow)
{
   #if JUCE_LINUX || JUCE_BSD
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

    if (display == nullptr || screenLevelWindow == 0)
        return std::nullopt;

    const juce::XWindowSystemUtilities::ScopedXLock lock;
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;

    // A child of the root window: its place is the screen's.
    if (juce::X11Symbols::getInstance()->xGetGeometry (display, screenLevelWindow, &root, &x, &y, &width, &height, &border, &depth) == 0)
        return std::nullopt;

    // X reports the size without the border: 300 by 200 with a border of 2 gives 304 by 204.
    return juce::Rectangle<int> (x, y, static_cast<int> (width + 2 * border), static_cast<int> (height + 2 * border));
   #else
    juce::ignoreUnused (screenLevelWindow);
    return std::nullopt;
   #endif
}

} // namespace quorvel::testing
