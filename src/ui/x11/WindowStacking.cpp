#include "ui/x11/JuceXDisplay.h"

#include "ui/x11/WindowStacking.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace quorvel
{
namespace
{
    // A popup menu is modal too, but no window: it closes by itself.
    bool aModalWindowIsForemost()
    {
        return dynamic_cast<juce::TopLevelWindow*> (juce::Component::getCurrentlyModalComponent()) != nullptr;
    }

   #if JUCE_LINUX || JUCE_BSD
    // The child of the root window that holds the window: the window itself on a bare X server, the
    // frame a window manager put it in otherwise. 0 when the window is gone.
    ::Window screenLevelWindowOf (::Display* display, ::Window window)
    {
        auto* x11 = juce::X11Symbols::getInstance();

        for (;;)
        {
            ::Window root = 0, parent = 0;
            ::Window* children = nullptr;
            unsigned int count = 0;

            if (x11->xQueryTree (display, window, &root, &parent, &children, &count) == 0)
                return 0;

            if (children != nullptr)
                x11->xFree (children);

            if (parent == root || parent == 0)
                return window;

            window = parent;
        }
    }

    // True when the windows (the topmost first) stand in that order above every other window of the
    // application on show. Other programs' windows do not count (the user may have put one in front),
    // nor do popup menus and tooltips, which belong above.
    bool standInOrderOnTop (::Display* display, const std::vector<::Window>& topFirst)
    {
        auto* x11 = juce::X11Symbols::getInstance();
        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;

        if (x11->xQueryTree (display, x11->xDefaultRootWindow (display), &root, &parent, &children, &count) == 0)
            return false;

        // From the bottom up.
        const std::vector<::Window> stacking (children, children + count);

        if (children != nullptr)
            x11->xFree (children);

        const auto positionOf = [&] (::Window window)
        {
            const auto found = std::find (stacking.begin(), stacking.end(), screenLevelWindowOf (display, window));
            return found == stacking.end() ? -1 : static_cast<int> (found - stacking.begin());
        };

        auto below = std::numeric_limits<int>::max();

        for (auto window : topFirst)
        {
            const auto position = positionOf (window);

            if (position < 0 || position >= below)
                return false;

            below = position;
        }

        for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        {
            auto* peer = juce::ComponentPeer::getPeer (i);
            const auto window = reinterpret_cast<::Window> (peer->getNativeHandle());

            const auto temporary = (peer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) != 0;

            if (! temporary && peer->getComponent().isShowing() && window != 0
                && std::find (topFirst.begin(), topFirst.end(), window) == topFirst.end() && positionOf (window) > below)
                return false;
        }

        return true;
    }
   #endif
} // namespace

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
    auto* display = juceXDisplay();

    if (display == nullptr || topFirst.empty())
        return topmost;

    std::vector<::Window> windows;

    for (auto* peer : topFirst)
        if (auto* handle = peer->getNativeHandle())
            windows.push_back (reinterpret_cast<::Window> (handle));

    {
        auto* x11 = juce::X11Symbols::getInstance();
        const juce::XWindowSystemUtilities::ScopedXLock lock;

        // Each raise that changes the order has JUCE report a window brought to the front, which
        // sets off a restack of its own: one where nothing needs to move must not ask for any.
        if (windows.empty() || standInOrderOnTop (display, windows))
            return topmost;

        // Raised one by one, the deepest first. On a bare X server that stacks them. A window manager
        // has put each in a frame of its own and is asked for each raise in turn, which it honours; a
        // restack naming two windows fails there (they are no longer siblings), and a manager asked
        // to put a window below another may put it below everything. Mapped already, a window is
        // only raised.
        for (auto window = windows.rbegin(); window != windows.rend(); ++window)
            x11->xMapRaised (display, *window);

        x11->xFlush (display);
    }

    // A window manager takes this as the user's wish to bring the window forward and gives it the
    // focus; a bare X server ignores it.
    topFirst.front()->toFront (false);
   #endif

    return topmost;
}

ModalWindowKeeper::ModalWindowKeeper (std::function<void()> bringForwardFunction)
    : bringForward (std::move (bringForwardFunction))
{
    auto& desktop = juce::Desktop::getInstance();
    desktop.addGlobalMouseListener (this);
    desktop.addFocusChangeListener (this);
}

ModalWindowKeeper::~ModalWindowKeeper()
{
    auto& desktop = juce::Desktop::getInstance();
    desktop.removeFocusChangeListener (this);
    desktop.removeGlobalMouseListener (this);

    for (auto& window : watched)
        if (auto* component = window.getComponent())
            component->removeComponentListener (this);
}

// JUCE starts every restack of its own by bringing the foremost modal window to the front, whichever
// road led there (a raise of a window they block, a box closing over another): the modal windows are
// watched for it. A window that has closed has dropped its listeners itself.
void ModalWindowKeeper::watchModalWindows()
{
    watched.erase (std::remove (watched.begin(), watched.end(), nullptr), watched.end());
    auto& modal = *juce::ModalComponentManager::getInstance();

    for (int i = 0; i < modal.getNumModalComponents(); ++i)
    {
        auto* window = dynamic_cast<juce::TopLevelWindow*> (modal.getModalComponent (i));

        if (window != nullptr && std::find (watched.begin(), watched.end(), window) == watched.end())
        {
            window->addComponentListener (this);
            watched.emplace_back (window);
        }
    }
}

// A click on a window that a modal window blocks reaches global listeners after JUCE's own restack.
void ModalWindowKeeper::mouseDown (const juce::MouseEvent& event)
{
    if (event.eventComponent != nullptr && event.eventComponent->isCurrentlyBlockedByAnotherModalComponent()
        && aModalWindowIsForemost())
        triggerAsyncUpdate();
}

// Also how a newly opened box is first seen: it takes the keyboard.
void ModalWindowKeeper::globalFocusChanged (juce::Component* focusedComponent)
{
    if (focusedComponent != nullptr && aModalWindowIsForemost())
        triggerAsyncUpdate();
}

void ModalWindowKeeper::componentBroughtToFront (juce::Component&)
{
    // The restack below brings the foremost window to the front itself.
    if (! bringingForward && aModalWindowIsForemost())
        triggerAsyncUpdate();
}

void ModalWindowKeeper::handleAsyncUpdate()
{
    if (! aModalWindowIsForemost() || bringForward == nullptr)
        return;

    watchModalWindows();
    const juce::ScopedValueSetter<bool> busy (bringingForward, true);
    bringForward();
}

} // namespace quorvel
