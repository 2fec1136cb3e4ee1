// Before Xlib's headers, whose macros (None, Bool) would break its own.
#include <gtest/gtest.h>

// Xlib's declarations, which JUCE keeps out of its module header unless asked.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "ui/x11/WindowEventQueue.h"

#include "support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <memory>

#include <poll.h>

// A key that Xlib has read off the socket while the message loop waited for the answer to a request
// sits in Xlib's queue, where JUCE's reader, woken only by a readable socket, does not look. Under
// Xvfb through on_screen.sh.
namespace quorvel
{
namespace
{
    // Xlib's KeyPress, a name that JUCE's header takes back for its own class.
    constexpr int xKeyPressEvent = 2;

    bool onScreen() { return std::getenv ("QUORVEL_ON_SCREEN_TESTS") != nullptr; }

    struct KeyTarget : public juce::Component
    {
        juce::StringArray keys;
        int paints = 0;

        KeyTarget() { setWantsKeyboardFocus (true); }

        void paint (juce::Graphics&) override { ++paints; }

        bool keyPressed (const juce::KeyPress& key) override
        {
            keys.add (key.getTextDescription());
            return true;
        }
    };

    // Nothing that showing and focusing the window started is still on its way: every repaint has
    // been painted, the server has reported each picture done, and the connection holds no unread
    // event. A late one would wake JUCE's reader, which would then find the key as well, and the
    // check would pass without the queue under test. Events already in Xlib's queue may stay there:
    // only the queue under test could deliver them.
    bool windowIsSettled (KeyTarget& target)
    {
        auto* peer = target.getPeer();

        if (peer == nullptr)
            return false;

        auto* system = juce::XWindowSystem::getInstance();
        const auto window = (::Window) peer->getNativeHandle();
        system->processPendingPaintsForWindow (window);
        peer->performAnyPendingRepaintsNow();

        const juce::XWindowSystemUtilities::ScopedXLock lock;
        pollfd connection { XConnectionNumber (system->getDisplay()), POLLIN, 0 };
        return target.paints > 0 && system->getNumPaintsPendingForWindow (window) == 0 && poll (&connection, 1, 0) == 0;
    }

    // Sends the window a key press through the server, then waits for the answer to a request, as
    // the message loop does when it asks where the pointer is: Xlib reads the key with that answer.
    // The test binary links libX11 itself: JUCE unloads the copy it opened at exit, and what libX11
    // keeps in its own globals would then look leaked.
    int leaveKeyInXlibsQueue (juce::ComponentPeer& peer, KeySym key)
    {
        auto* display = juce::XWindowSystem::getInstance()->getDisplay();
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        const auto window = (::Window) peer.getNativeHandle();

        XEvent event {};
        event.xkey.type = xKeyPressEvent;
        event.xkey.display = display;
        event.xkey.window = window;
        event.xkey.root = XDefaultRootWindow (display);
        event.xkey.time = CurrentTime;
        event.xkey.keycode = XKeysymToKeycode (display, key);
        event.xkey.same_screen = True;

        XSendEvent (display, window, False, KeyPressMask, &event);
        XSync (display, False);
        return XEventsQueued (display, QueuedAlready);
    }
} // namespace

TEST (WindowEventQueueOnScreen, AKeyThatXlibReadDuringARequestReachesTheFocusedComponent)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    auto target = std::make_unique<KeyTarget>();
    target->setBounds (100, 100, 240, 120);
    target->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    target->setVisible (true);
    ASSERT_TRUE (testing::pumpUntil ([&target] { return target->isShowing() && target->getPeer() != nullptr; }));

    target->grabKeyboardFocus();
    ASSERT_TRUE (testing::pumpUntil ([&target] { return target->hasKeyboardFocus (false); }));
    ASSERT_TRUE (testing::pumpUntil ([&target] { return windowIsSettled (*target); }));

    ASSERT_GT (leaveKeyInXlibsQueue (*target->getPeer(), XK_q), 0);

    const WindowEventQueue queue;
    EXPECT_TRUE (testing::pumpUntil ([&target] { return target->keys.contains ("Q"); }, 3000))
        << target->keys.joinIntoString (", ");
}

// JUCE asks about windows that may be gone by the time the server answers (a dialog closed under a
// window manager). The error must not end the process, as it does not end the application.
TEST (WindowEventQueueOnScreen, AnErrorForAWindowThatIsGoneLeavesTheProcessRunning)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    ASSERT_NE (display, nullptr);
    const juce::XWindowSystemUtilities::ScopedXLock lock;

    const auto gone = XCreateSimpleWindow (display, XDefaultRootWindow (display), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow (display, gone);

    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    EXPECT_EQ (XQueryTree (display, gone, &root, &parent, &children, &count), 0);
    XSync (display, False);
}

} // namespace quorvel
