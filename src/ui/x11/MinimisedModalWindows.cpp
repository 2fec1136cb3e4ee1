#include "ui/x11/JuceXDisplay.h"

#include "ui/x11/MinimisedModalWindows.h"

#include "ui/ApplicationWindows.h"
#include "ui/x11/ApplicationPeer.h"
#include "ui/x11/X11SymbolWrap.h"
#include "ui/x11/XEventFilter.h"
#include "ui/x11/XEventFilterSteps.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

namespace quorvel
{
namespace
{
   #if JUCE_LINUX || JUCE_BSD
    // How long the news of windows minimised or back is let settle before the boxes are looked at: a
    // window manager minimising a window with its boxes may tell of the boxes before the window.
    constexpr int settleMs = 200;

    // A modal component that is a window of its own (a popup menu is none).
    bool isBox (juce::Component* component)
    {
        return dynamic_cast<juce::TopLevelWindow*> (component) != nullptr && component->getPeer() != nullptr
               && component->isVisible();
    }

    // The peer of the modal window that the X window belongs to; null for any other window.
    juce::ComponentPeer* modalWindowPeer (::Window window)
    {
        auto* peer = applicationPeerOf (window);
        auto& modal = *juce::ModalComponentManager::getInstance();

        for (int i = 0; peer != nullptr && i < modal.getNumModalComponents(); ++i)
            if (modal.getModalComponent (i)->getPeer() == peer)
                return peer;

        return nullptr;
    }

    // The window whose component JUCE hands a key to, whichever of the application's windows the key
    // reached: the one holding the focused component, or the foremost modal window when a box blocks
    // that component (as ComponentPeer::getTargetForKeyPress chooses).
    juce::Component* windowKeysGoTo()
    {
        auto* target = juce::Component::getCurrentlyFocusedComponent();

        if (target == nullptr || target->isCurrentlyBlockedByAnotherModalComponent())
            target = juce::Component::getCurrentlyModalComponent();

        return target != nullptr ? target->getTopLevelComponent() : nullptr;
    }

    // Whether each window of the application is off the screen, as the news read so far tells: a
    // window manager takes a window it minimises off the screen, or a box it hides with its window
    // (icewm hides a chooser's question with the chooser, and leaves the question's state as it was).
    // A key is judged by what was true when it was typed, not by what has changed since: JUCE itself
    // brings a box forward when a window it blocks gets the keyboard, so a key read after that news,
    // yet typed before it, would find the box already back.
    std::map<::Window, bool> offScreenAsHeard;

    // X's KeyPress, KeyRelease, MapNotify and UnmapNotify, whose first two names JUCE's headers take
    // back for juce::KeyPress.
    constexpr int keyPressEvent = 2;
    constexpr int keyReleaseEvent = 3;
    constexpr int unmapNotifyEvent = 18;
    constexpr int mapNotifyEvent = 19;

    bool isOffScreenAsHeard (juce::Component* window)
    {
        auto* peer = window != nullptr ? window->getPeer() : nullptr;

        if (peer == nullptr)
            return false;

        const auto heard = offScreenAsHeard.find (xWindowOf (*peer));
        return heard != offScreenAsHeard.end() ? heard->second : peer->isMinimised();
    }

    bool isNewsOfMapping (const XEvent& event)
    {
        return (event.type == mapNotifyEvent || event.type == unmapNotifyEvent) && applicationPeerOf (event.xany.window) != nullptr;
    }

    void noteMapping (const XEvent& event)
    {
        for (auto heard = offScreenAsHeard.begin(); heard != offScreenAsHeard.end();)
            heard = applicationPeerOf (heard->first) != nullptr ? std::next (heard) : offScreenAsHeard.erase (heard);

        offScreenAsHeard[event.xany.window] = event.type == unmapNotifyEvent;
    }

    // A window manager that minimises a box alone leaves the keyboard with a window the box blocks,
    // and JUCE hands what is typed there to the box: Return would answer a question nobody sees.
    bool isKeyForAWindowOffTheScreen (const XEvent& event)
    {
        return (event.type == keyPressEvent || event.type == keyReleaseEvent) && isOffScreenAsHeard (windowKeysGoTo());
    }

    // JUCE keeps the atom from its start: asked on every event and property read, it costs no trip
    // to the server.
    ::Atom windowStateAtom()
    {
        return juce::XWindowSystem::getInstance()->getAtoms().state;
    }

    // News that a window of the application was minimised or is back (its WM_STATE changed).
    bool isNewsOfMinimising (const XEvent& event)
    {
        return event.type == PropertyNotify && event.xproperty.atom != None && event.xproperty.atom == windowStateAtom()
               && applicationPeerOf (event.xproperty.window) != nullptr;
    }

    // The owners' ears for windows minimised or back.
    std::vector<juce::Timer*> minimisingListeners;

    int getWindowPropertyShowingBoxesUnminimised (::Display*, ::Window, ::Atom, long, long, Bool, ::Atom, ::Atom*, int*,
                                                  unsigned long*, unsigned long*, unsigned char**);
    using GetWindowPropertyWrap = X11SymbolWrap<&juce::X11Symbols::xGetWindowProperty, &getWindowPropertyShowingBoxesUnminimised>;

    // JUCE reads a window's minimised state (WM_STATE) through this one symbol, and not only when it
    // hears the window moved: its repaint manager lets the image of a window that has not been
    // painted for a few seconds go, and when it paints the window again it sets the window's bounds
    // once more, which reads the state. A box minimised for longer than that, repainted for any
    // reason (a button losing the focus, the chooser's list refreshed), was found minimised and ended.
    // A modal window's state reads as normal to JUCE: JUCE never takes a box for hidden, and this
    // class decides, from the news of the windows' mapping, when it is off the screen.
    int getWindowPropertyShowingBoxesUnminimised (::Display* display, ::Window window, ::Atom property, long offset, long length,
                                                  Bool remove, ::Atom requested, ::Atom* type, int* format,
                                                  unsigned long* count, unsigned long* remaining, unsigned char** data)
    {
        const auto result = GetWindowPropertyWrap::callThrough (display, window, property, offset, length, remove, requested, type,
                                                               format, count, remaining, data);

        if (GetWindowPropertyWrap::isInstalled() && result == Success && property != None && property == windowStateAtom()
            && data != nullptr && *data != nullptr && format != nullptr && *format == 32 && count != nullptr && *count > 0
            && modalWindowPeer (window) != nullptr)
        {
            // Xlib hands a property of 32-bit values over as longs.
            if (auto* state = reinterpret_cast<unsigned long*> (*data); *state == IconicState)
                *state = NormalState;
        }

        return result;
    }

    // A window of the application that no box is, such as the main window, on the screen.
    bool aWindowTheBoxesBelongToIsOnShow()
    {
        for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        {
            auto& window = juce::ComponentPeer::getPeer (i)->getComponent();

            if (isApplicationWindowOnShow (window) && ! window.isCurrentlyModal (false))
                return true;
        }

        return false;
    }

    // A box the window manager minimised or hid while a window it belongs to stays on the screen (icewm
    // does for a click on the box's own task button, or when asked for that box alone) is mapped again,
    // which takes a window from minimised back to normal, and the foremost box is brought forward,
    // which gives it the keyboard. The deepest is mapped first; the stacking keeper puts them in their
    // order once they are back. Boxes minimised with their window wait for it, and come once it is
    // back, whatever brought it back.
    void bringBackBoxesMinimisedAlone()
    {
        if (! aWindowTheBoxesBelongToIsOnShow())
            return;

        auto& modal = *juce::ModalComponentManager::getInstance();
        juce::ComponentPeer* foremost = nullptr;
        auto broughtBack = false;

        // The manager lists the latest first.
        for (int i = modal.getNumModalComponents(); --i >= 0;)
        {
            if (auto* box = modal.getModalComponent (i); isBox (box))
            {
                foremost = box->getPeer();

                if (isOffScreenAsHeard (box))
                {
                    foremost->setMinimised (false);
                    broughtBack = true;
                }
            }
        }

        if (broughtBack && foremost != nullptr)
            foremost->toFront (false);
    }
   #endif
} // namespace

#if JUCE_LINUX || JUCE_BSD
// A step of the X event filter, taken on every event JUCE reads. A key dropped is turned into an
// event that JUCE hears for the window and ignores: it must get an event, and no other may be waiting.
void keepMinimisedModalWindows (::Display*, XEvent& event)
{
    if (isKeyForAWindowOffTheScreen (event))
    {
        event.type = CirculateNotify;
        return;
    }

    if (! isNewsOfMapping (event) && ! isNewsOfMinimising (event))
        return;

    if (isNewsOfMapping (event))
        noteMapping (event);

    if (juce::Component::getCurrentlyModalComponent() != nullptr)
        for (auto* listener : minimisingListeners)
            listener->startTimer (settleMs);
}

struct MinimisedModalWindows::Wrap final : private juce::Timer
{
    Wrap() { minimisingListeners.push_back (this); }

    ~Wrap() override
    {
        const auto* self = static_cast<juce::Timer*> (this);
        minimisingListeners.erase (std::remove (minimisingListeners.begin(), minimisingListeners.end(), self),
                                   minimisingListeners.end());
        stopTimer();
    }

    void timerCallback() override
    {
        stopTimer();
        bringBackBoxesMinimisedAlone();
    }

    XEventFilter step { XEventFilter::Step::keepMinimisedModalWindows };
    GetWindowPropertyWrap getWindowProperty;
};
#else
struct MinimisedModalWindows::Wrap
{
    XEventFilter step { XEventFilter::Step::keepMinimisedModalWindows };
};
#endif

MinimisedModalWindows::MinimisedModalWindows()
    : wrap (std::make_unique<Wrap>())
{
}

MinimisedModalWindows::~MinimisedModalWindows() = default;

} // namespace quorvel
