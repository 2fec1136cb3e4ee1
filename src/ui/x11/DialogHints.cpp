#include "ui/x11/JuceXDisplay.h"

#include "ui/x11/DialogHints.h"

#include "ui/ApplicationWindows.h"
#include "ui/x11/ApplicationPeer.h"
#include "ui/x11/FramedPlacement.h"
#include "ui/x11/X11SymbolWrap.h"

#include <algorithm>
#include <vector>

namespace quorvel
{
namespace
{
   #if JUCE_LINUX || JUCE_BSD
    bool isModalWindow (const juce::Component* component)
    {
        return dynamic_cast<const juce::TopLevelWindow*> (component) != nullptr && isApplicationWindowOnShow (*component)
               && component->isCurrentlyModal (false);
    }

    // The window a modal window blocks: the modal window below it in the modal order (the chooser for
    // the question it asked), or, for the deepest one, the application's main window. A window that
    // has left the modal state may still be on the screen for a moment, closing: it is never named,
    // for a window manager keeps a box only as long as the window it names stays.
    juce::Component* windowBlockedBy (const juce::Component& modalWindow, juce::Component* mainWindow)
    {
        auto& modal = *juce::ModalComponentManager::getInstance();
        auto deeper = false;

        // The manager lists the latest first.
        for (int i = 0; i < modal.getNumModalComponents(); ++i)
        {
            auto* component = modal.getModalComponent (i);

            if (component == &modalWindow)
                deeper = true;
            else if (deeper && isModalWindow (component))
                return component;
        }

        return mainWindow != &modalWindow ? mainWindow : nullptr;
    }

    ::Atom atomNamed (::Display* display, const char* name)
    {
        return juce::X11Symbols::getInstance()->xInternAtom (display, name, False);
    }

    // Xlib hands a property of 32-bit values over as longs.
    std::vector<unsigned long> atomsOf (::Display* display, ::Window window, ::Atom property)
    {
        auto* x11 = juce::X11Symbols::getInstance();
        ::Atom type = 0;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> atoms;

        if (x11->xGetWindowProperty (display, window, property, 0, 64, False, XA_ATOM, &type, &format, &count, &remaining, &data)
                == Success
            && data != nullptr)
        {
            if (type == XA_ATOM && format == 32)
            {
                const auto* values = reinterpret_cast<const unsigned long*> (data);
                atoms.assign (values, values + count);
            }

            x11->xFree (data);
        }

        return atoms;
    }

    // Written while the window is not mapped yet: a window manager reads them as it takes the window
    // on (and owns the state from then on).
    void writeDialogHints (::Display* display, ::Window window, ::Window blocked)
    {
        auto* x11 = juce::X11Symbols::getInstance();
        const juce::XWindowSystemUtilities::ScopedXLock lock;

        x11->xChangeProperty (display, window, XA_WM_TRANSIENT_FOR, XA_WINDOW, 32, PropModeReplace,
                              reinterpret_cast<const unsigned char*> (&blocked), 1);

        const auto dialog = atomNamed (display, "_NET_WM_WINDOW_TYPE_DIALOG");
        x11->xChangeProperty (display, window, atomNamed (display, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                              reinterpret_cast<const unsigned char*> (&dialog), 1);

        // What JUCE put there (no task bar entry, always on top) stays.
        const auto state = atomNamed (display, "_NET_WM_STATE");
        const auto modal = atomNamed (display, "_NET_WM_STATE_MODAL");
        auto states = atomsOf (display, window, state);

        if (std::find (states.begin(), states.end(), modal) == states.end())
            states.push_back (modal);

        x11->xChangeProperty (display, window, state, XA_ATOM, 32, PropModeReplace,
                              reinterpret_cast<const unsigned char*> (states.data()), static_cast<int> (states.size()));
    }

    // JUCE writes a window's place into its size hints each time it moves the window, but writes
    // them anew with its size limits alone whenever it hears the window changed. A box mapped after
    // such a change (on a busy machine, often) carries no place, and a window manager then puts it
    // where it likes: openbox in the screen's top-left corner, or centred frame on frame over the
    // window it blocks. The place the window stands at is written back beside the limits, just
    // before the box is shown, while it is still a child of the root with no frame.
    void writePlacement (::Display* display, ::Window window)
    {
        auto* x11 = juce::X11Symbols::getInstance();
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        ::Window root = 0;
        int x = 0, y = 0;
        unsigned int width = 0, height = 0, border = 0, depth = 0;

        if (x11->xGetGeometry (display, window, &root, &x, &y, &width, &height, &border, &depth) == 0)
            return;

        auto* hints = x11->xAllocSizeHints();

        if (hints == nullptr)
            return;

        long supplied = 0;

        // Libx11 directly: JUCE's table of Xlib calls lacks the reading.
        if (::XGetWMNormalHints (display, window, hints, &supplied) == 0)
            hints->flags = 0;

        hints->flags |= USPosition | USSize;
        hints->x = x;
        hints->y = y;
        hints->width = static_cast<int> (width);
        hints->height = static_cast<int> (height);
        x11->xSetWMNormalHints (display, window, hints);
        x11->xFree (hints);
    }

    ::Window windowOf (const juce::Component& component)
    {
        auto* peer = component.getPeer();
        return peer != nullptr ? xWindowOf (*peer) : 0;
    }

    // The main window that the hints name for the deepest box, and the boxes' placement: the newest
    // owner's.
    std::vector<juce::Component::SafePointer<juce::Component>> mainWindows;
    std::vector<FramedPlacement*> placements;

    void mapWindowWithHints (::Display* display, ::Window window);
    using MapWindowWrap = X11SymbolWrap<&juce::X11Symbols::xMapWindow, &mapWindowWithHints>;

    // JUCE maps each of its windows through this one symbol (XWindowSystem::setVisible), after the
    // window entered the modal state when it is a modal one.
    void mapWindowWithHints (::Display* display, ::Window window)
    {
        if (auto* peer = MapWindowWrap::isInstalled() ? applicationPeerOf (window) : nullptr;
            peer != nullptr && isModalWindow (&peer->getComponent()))
        {
            auto& component = peer->getComponent();
            auto* mainWindow = mainWindows.empty() ? nullptr : mainWindows.back().getComponent();

            if (auto* blocked = windowBlockedBy (component, mainWindow); blocked != nullptr && windowOf (*blocked) != 0)
                writeDialogHints (display, window, windowOf (*blocked));

            writePlacement (display, window);

            if (! placements.empty())
                placements.back()->mapped (component);
        }

        MapWindowWrap::callThrough (display, window);
    }
   #endif
} // namespace

#if JUCE_LINUX || JUCE_BSD
struct ModalDialogHints::Wrap
{
    FramedPlacement placement;
    MapWindowWrap mapWindow;
};
#else
struct ModalDialogHints::Wrap
{
};
#endif

ModalDialogHints::ModalDialogHints (juce::Component& mainWindowToUse)
    : mainWindow (&mainWindowToUse), wrap (std::make_unique<Wrap>())
{
   #if JUCE_LINUX || JUCE_BSD
    mainWindows.push_back (mainWindow);
    placements.push_back (&wrap->placement);
   #endif
}

ModalDialogHints::~ModalDialogHints()
{
   #if JUCE_LINUX || JUCE_BSD
    mainWindows.erase (std::remove (mainWindows.begin(), mainWindows.end(), mainWindow), mainWindows.end());
    placements.erase (std::remove (placements.begin(), placements.end(), &wrap->placement), placements.end());
   #endif
}

} // namespace quorvel
