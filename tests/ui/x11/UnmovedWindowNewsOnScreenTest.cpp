// Before Xlib's headers, whose macros (None, Bool) would break its own.
#include <gtest/gtest.h>

#include "ui/x11/JuceXDisplay.h"

#include "ui/calculator/MainComponentOnScreenSupport.h"

#include <functional>

// A list or menu of the main window stays open through a window manager's news that the window has
// not moved, which JUCE brings about itself by setting the window's bounds again, unchanged, when it
// paints a window left unpainted for three seconds. News of a real move still closes it. Runs under
// Xvfb through on_screen.sh, with and without a window manager.
namespace quorvel
{
using namespace onscreen;

namespace
{
    // The menu window JUCE opens for a list or a menu bar's menu, while it is open.
    juce::Component* openMenu()
    {
        auto* modal = juce::Component::getCurrentlyModalComponent();
        return modal != nullptr && modal->getName() == "menu" && modal->isShowing() ? modal : nullptr;
    }

    // The calculator's window with both items in its menu bar's menu, which lists only the items
    // that do something: an empty menu opens no window.
    struct WindowWithMenus : public OnScreen
    {
        WindowWithMenus()
        {
            menu.onAbout = [] {};
            menu.onSettings = [] {};
        }
    };

    // What a user clicks to open a menu of the calculator's window, as a point of the window.
    struct Opener
    {
        const char* name;
        std::function<juce::Point<int> (OnScreen&)> point;
    };

    const Opener openers[] = {
        { "the FPS list",
          [] (OnScreen& s) { return s.window.getLocalPoint (&s.access.fpsCombo(), s.access.fpsCombo().getLocalBounds().getCentre()); } },
        // Its one menu's name stands at its left end.
        { "the window's menu bar",
          [] (OnScreen& s)
          {
              auto* bar = s.window.getMenuBarComponent();
              return s.window.getLocalPoint (bar, juce::Point<int> (30, bar->getHeight() / 2));
          } },
    };

    // The main window's news of its structure as another client of the server hears it, and the news
    // a window manager sends it. A connection of its own: what JUCE reads is left to JUCE.
    struct WindowNews
    {
        ::Display* display = XOpenDisplay (nullptr);
        ::Window window;

        explicit WindowNews (juce::Component& windowToWatch)
            : window ((::Window) windowToWatch.getPeer()->getNativeHandle())
        {
            if (display == nullptr)
                return;

            XSelectInput (display, window, StructureNotifyMask);
            XSync (display, False);
            heardSentNewsNaming (placeAndSize());
        }

        ~WindowNews()
        {
            if (display != nullptr)
                XCloseDisplay (display);
        }

        // Where the window stands on the screen and its size, as the server has them now.
        juce::Rectangle<int> placeAndSize() const
        {
            ::Window root = 0, child = 0;
            int x = 0, y = 0, rootX = 0, rootY = 0;
            unsigned int width = 0, height = 0, border = 0, depth = 0;
            XGetGeometry (display, window, &root, &x, &y, &width, &height, &border, &depth);
            XTranslateCoordinates (display, window, root, 0, 0, &rootX, &rootY, &child);
            return { rootX, rootY, (int) width, (int) height };
        }

        // A window manager's ConfigureNotify: sent by a client, to the window itself, in the root
        // window's coordinates, naming no sibling.
        void sendNewsNaming (juce::Rectangle<int> area) const
        {
            XEvent news {};
            news.xconfigure.type = ConfigureNotify;
            news.xconfigure.display = display;
            news.xconfigure.event = window;
            news.xconfigure.window = window;
            news.xconfigure.x = area.getX();
            news.xconfigure.y = area.getY();
            news.xconfigure.width = area.getWidth();
            news.xconfigure.height = area.getHeight();
            news.xconfigure.above = None;
            XSendEvent (display, window, False, StructureNotifyMask, &news);
            XSync (display, False);
        }

        // True when such news naming the area has arrived since the last look; reads all that came.
        bool heardSentNewsNaming (juce::Rectangle<int> area) const
        {
            auto heard = false;

            while (XPending (display) > 0)
            {
                XEvent event {};
                XNextEvent (display, &event);
                const auto& news = event.xconfigure;
                heard = heard
                        || (event.type == ConfigureNotify && event.xany.send_event != False && news.window == window
                            && juce::Rectangle<int> (news.x, news.y, news.width, news.height) == area);
            }

            return heard;
        }
    };

    // JUCE has read and handled whatever the server sent it until now, and what that posted.
    bool juceHasHandledTheNews()
    {
        if (auto* display = juceXDisplay())
        {
            const juce::XWindowSystemUtilities::ScopedXLock lock;
            XSync (display, False);
        }

        WindowEventQueue::deliverEventsAlreadyRead();

        // The menu closes through a message it posts itself when the pointer is over what opened it.
        return pumpPosted() && pumpPosted() && ! pumpUntil ([] { return false; }, 300);
    }

    bool moveThePointerTo (OnScreen& screen, juce::Point<int> point)
    {
        return runXdotool ({ "mousemove", "--window", windowIdOf (screen.window), juce::String (point.x), juce::String (point.y) })
               && pumpPosted();
    }

    // Escape closes the menu; true once it is gone.
    bool closeTheMenu()
    {
        return runXdotool ({ "key", "Escape" }) && pumpUntil ([] { return openMenu() == nullptr; });
    }

    // The window painted again and what that set off heard: the image JUCE keeps for it is fresh, and
    // a window manager's answer to its bounds set anew, if JUCE had let the image go, is behind.
    bool paintAfresh (OnScreen& screen)
    {
        screen.window.repaint();

        if (auto* peer = screen.window.getPeer())
            peer->performAnyPendingRepaintsNow();

        return juceHasHandledTheNews();
    }
} // namespace

// The user's road: the window has stood unpainted for longer than JUCE keeps its image, and the
// click that opens the menu paints it again. Under a window manager the window manager's answer to
// the bounds JUCE then sets arrives while the menu is open; the menu stays open.
TEST (UnmovedWindowNewsOnScreen, AMenuOpenedAfterQuietSecondsStaysOpen)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    WindowWithMenus screen;
    ASSERT_TRUE (screen.waitUntilShowing());

    for (const auto& opener : openers)
    {
        SCOPED_TRACE (opener.name);
        ASSERT_TRUE (moveThePointerTo (screen, opener.point (screen)));

        // JUCE lets the image go once it has not been used for 3 s of its own clock, which no load
        // stretches; the message loop runs meanwhile, as it does while a user looks.
        const auto quietUntil = juce::Time::getMillisecondCounter() + 4000;
        pumpUntil ([quietUntil] { return juce::Time::getMillisecondCounter() > quietUntil; }, 60000);

        WindowNews news (screen.window);
        ASSERT_NE (news.display, nullptr);
        const auto area = news.placeAndSize();

        ASSERT_TRUE (runXdotool ({ "click", "1" }));

        // Closed by the news before the loop came round to look, it was never seen open.
        if (! pumpUntil ([] { return openMenu() != nullptr; }))
        {
            ADD_FAILURE() << "no menu was seen open";
            continue;
        }

        // Without a window manager nobody answers; under one the answer is the moment this holds.
        if (underWindowManager())
        {
            EXPECT_TRUE (pumpUntil ([&] { return news.heardSentNewsNaming (area); }))
                << "the window manager sent no news of the window unmoved: JUCE kept the window's image";
        }

        ASSERT_TRUE (juceHasHandledTheNews());
        EXPECT_NE (openMenu(), nullptr) << "the menu closed";
        ASSERT_TRUE (closeTheMenu());
    }
}

// The window manager's news held up to the open menu directly, on every server: news that the
// window stands where it stood leaves the menu open; news of a move or a resize (the title bar
// dragged, the frame pulled) closes it, as JUCE means it to.
TEST (UnmovedWindowNewsOnScreen, OnlyNewsOfARealMoveOrResizeClosesAnOpenMenu)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    struct News
    {
        const char* name;
        juce::Point<int> shift;
        int widthChange;
        bool menuStaysOpen;
    };

    const News cases[] = {
        { "the place and size it has", {}, 0, true },
        { "a place 40 px to the right", { 40, 0 }, 0, false },
        { "a place 30 px lower", { 0, 30 }, 0, false },
        { "a width 20 px less", {}, -20, false },
    };

    WindowWithMenus screen;
    ASSERT_TRUE (screen.waitUntilShowing());
    WindowNews news (screen.window);
    ASSERT_NE (news.display, nullptr);

    for (const auto& opener : openers)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (opener.name) + ", news of " + c.name);
            ASSERT_TRUE (moveThePointerTo (screen, opener.point (screen)));
            ASSERT_TRUE (paintAfresh (screen));

            ASSERT_TRUE (runXdotool ({ "click", "1" }));
            ASSERT_TRUE (pumpUntil ([] { return openMenu() != nullptr; })) << "the menu did not open";

            const auto area = news.placeAndSize();
            news.sendNewsNaming (area.translated (c.shift.x, c.shift.y).withWidth (area.getWidth() + c.widthChange));
            ASSERT_TRUE (juceHasHandledTheNews());

            if (c.menuStaysOpen)
            {
                EXPECT_NE (openMenu(), nullptr) << "the menu closed";
            }
            else
            {
                EXPECT_TRUE (pumpUntil ([] { return openMenu() == nullptr; })) << "the menu stayed open";
            }

            if (openMenu() != nullptr)
            {
                ASSERT_TRUE (closeTheMenu());
            }
        }
    }
}

} // namespace quorvel
