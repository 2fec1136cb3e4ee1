#include "ui/x11/JuceXDisplay.h"

#include "ui/x11/WindowStacking.h"

#include "ui/ApplicationWindows.h"
#include "ui/x11/ApplicationPeer.h"
#include "ui/x11/XEventFilter.h"
#include "ui/x11/XEventFilterSteps.h"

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

    // The children of the root window from the bottom up: the windows themselves on a bare X server,
    // the frames a window manager put them in otherwise.
    struct ScreenStacking
    {
        ::Display* display = nullptr;
        std::vector<::Window> bottomFirst;

        explicit ScreenStacking (::Display* displayToRead)
            : display (displayToRead)
        {
            auto* x11 = juce::X11Symbols::getInstance();
            ::Window root = 0, parent = 0;
            ::Window* children = nullptr;
            unsigned int count = 0;

            if (x11->xQueryTree (display, x11->xDefaultRootWindow (display), &root, &parent, &children, &count) != 0)
                bottomFirst.assign (children, children + count);

            if (children != nullptr)
                x11->xFree (children);
        }

        // Where the child of the root that holds the window stands; -1 when it is not there.
        int positionOf (::Window window) const
        {
            const auto found = std::find (bottomFirst.begin(), bottomFirst.end(), screenLevelWindowOf (display, window));
            return found == bottomFirst.end() ? -1 : static_cast<int> (found - bottomFirst.begin());
        }
    };

    // The application's windows on show but for the ones given (nor popup menus and tooltips, which
    // belong above everything).
    std::vector<::Window> otherApplicationWindows (const std::vector<::Window>& except)
    {
        std::vector<::Window> others;

        for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        {
            auto* peer = juce::ComponentPeer::getPeer (i);
            const auto window = xWindowOf (*peer);

            if (isApplicationWindowOnShow (peer->getComponent()) && window != 0
                && std::find (except.begin(), except.end(), window) == except.end())
                others.push_back (window);
        }

        return others;
    }

    // True when the windows (the topmost first) stand in that order above every other window of the
    // application on show. Other programs' windows do not count (the user may have put one in front).
    bool standInOrderOnTop (const ScreenStacking& stacking, const std::vector<::Window>& topFirst)
    {
        auto below = std::numeric_limits<int>::max();

        for (auto window : topFirst)
        {
            const auto position = stacking.positionOf (window);

            if (position < 0 || position >= below)
                return false;

            below = position;
        }

        for (auto window : otherApplicationWindows (topFirst))
            if (stacking.positionOf (window) > below)
                return false;

        return true;
    }

    // True while a window of the application (not a popup menu's) has the window system's focus.
    bool applicationHasTheKeyboard()
    {
        for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        {
            auto* peer = juce::ComponentPeer::getPeer (i);

            if (isApplicationWindowOnShow (peer->getComponent()) && peer->isFocused())
                return true;
        }

        return false;
    }

    // True while the window manager has a window of the application minimised, such as the main
    // window with its boxes (a box's own state reads as normal here: see MinimisedModalWindows, which
    // brings a box minimised alone back at once). A raise maps a window, and a window manager takes a
    // map, or the wish to bring a box forward, for a wish to have it back: the keeper, hearing the
    // restacks of the window manager's own minimising, would undo it, or bring the boxes back without
    // their window. MinimisedModalWindows decides when they come back.
    bool anApplicationWindowIsMinimised()
    {
        for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        {
            auto* peer = juce::ComponentPeer::getPeer (i);

            if (peer->getComponent().isVisible() && (peer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) == 0
                && peer->isMinimised())
                return true;
        }

        return false;
    }

    // The keepers' ears for windows restacked on the screen.
    std::vector<juce::AsyncUpdater*> restackListeners;
   #endif
} // namespace

#if JUCE_LINUX || JUCE_BSD
// A step of the X event filter, taken on every event JUCE reads. JUCE has the root window's children
// reported to it (for its menus), so a window's raise reaches it as a ConfigureNotify from the root:
// whoever raised it, and whether or not the window manager put it in a frame.
void noticeRestacks (::Display* display, const XEvent& event)
{
    if (event.type == ConfigureNotify && event.xconfigure.event == juce::X11Symbols::getInstance()->xDefaultRootWindow (display)
        && juce::Component::getCurrentlyModalComponent() != nullptr)
    {
        for (auto* listener : restackListeners)
            listener->triggerAsyncUpdate();
    }
}
#endif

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

    if (display == nullptr || topFirst.empty() || anApplicationWindowIsMinimised())
        return topmost;

    std::vector<::Window> windows;

    for (auto* peer : topFirst)
        if (const auto window = xWindowOf (*peer); window != 0)
            windows.push_back (window);

    {
        auto* x11 = juce::X11Symbols::getInstance();
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        const ScreenStacking stacking (display);

        // Each raise that changes the order has JUCE report a window brought to the front, which
        // sets off a restack of its own: one where nothing needs to move must not ask for any.
        if (windows.empty() || standInOrderOnTop (stacking, windows))
            return topmost;

        // Raised one by one, the deepest first. On a bare X server that stacks them. A window manager
        // has put each in a frame of its own and is asked for each raise in turn, which openbox
        // honours; a restack naming two of the windows fails there (they are no longer siblings), and
        // a manager asked to put a window below another may put it below everything. Mapped already,
        // a window is only raised.
        for (auto window = windows.rbegin(); window != windows.rend(); ++window)
            x11->xMapRaised (display, *window);

        // icewm refuses to raise a box over a box of its own that it has stacked above it, yet raises
        // a frame when asked for the frame itself: each box's frame is raised too, the deepest first.
        // Libx11 directly: JUCE's table of Xlib calls lacks the raise.
        for (auto window = windows.rbegin(); window != windows.rend(); ++window)
            if (const auto screenLevel = screenLevelWindowOf (display, *window); screenLevel != 0 && screenLevel != *window)
                ::XRaiseWindow (display, screenLevel);

        x11->xFlush (display);
    }

    // A window manager takes this as the user's wish to bring the window forward and gives it the
    // focus; a bare X server ignores it.
    topFirst.front()->toFront (false);
   #endif

    return topmost;
}

// A restack is heard while the application is still handling X events, and acted on once that is
// done. One that came while another program has the keyboard changes nothing: raising the boxes then
// would take the keyboard away from what the user is doing there; they are put in order as the
// keyboard comes back.
struct ModalWindowKeeper::RestackNews final : private juce::AsyncUpdater
{
    explicit RestackNews (ModalWindowKeeper& keeperToTell)
        : keeper (keeperToTell)
    {
       #if JUCE_LINUX || JUCE_BSD
        restackListeners.push_back (this);
       #endif
    }

    ~RestackNews() override
    {
       #if JUCE_LINUX || JUCE_BSD
        const auto* self = static_cast<juce::AsyncUpdater*> (this);
        restackListeners.erase (std::remove (restackListeners.begin(), restackListeners.end(), self), restackListeners.end());
       #endif
        cancelPendingUpdate();
    }

    void handleAsyncUpdate() override
    {
       #if JUCE_LINUX || JUCE_BSD
        if (! aModalWindowIsForemost() || ! applicationHasTheKeyboard())
            return;

        // A window manager that answered each restack with one of its own would have the two take
        // turns for ever: a few rounds a second at most, until it gives up.
        const auto now = juce::Time::getMillisecondCounter();
        answered.erase (std::remove_if (answered.begin(), answered.end(), [now] (juce::uint32 at) { return now - at > spanMs; }),
                        answered.end());

        if (answered.size() >= maxAnswersInSpan)
            return;

        answered.push_back (now);
        keeper.triggerAsyncUpdate();
       #endif
    }

    static constexpr juce::uint32 spanMs = 2000;
    static constexpr std::size_t maxAnswersInSpan = 10;

    ModalWindowKeeper& keeper;
    std::vector<juce::uint32> answered;
    XEventFilter step { XEventFilter::Step::noticeRestacks };
};

ModalWindowKeeper::ModalWindowKeeper (juce::Component& mainWindow, std::function<void()> bringForwardFunction)
    : dialogHints (mainWindow), restackNews (std::make_unique<RestackNews> (*this)),
      bringForward (std::move (bringForwardFunction))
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
