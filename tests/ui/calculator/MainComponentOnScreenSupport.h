#pragma once

#include "MainComponentTestAccess.h"

#include "app/MainWindow.h"
#include "support/MessageLoop.h"
#include "ui/WindowEventQueue.h"

#include <cstdlib>

// What the calculator screen's window checks share: they run under Xvfb through tests/ui/on_screen.sh,
// which sets QUORVEL_ON_SCREEN_TESTS.
namespace quorvel::onscreen
{
    inline bool onScreen()
    {
        return std::getenv ("QUORVEL_ON_SCREEN_TESTS") != nullptr;
    }

    using testing::pumpPosted;
    using testing::pumpUntil;

    // Runs xdotool with the arguments while the message loop keeps going, so that the keys it sends
    // reach windows that are still on their way to the screen; true when it succeeded.
    inline bool runXdotool (const juce::StringArray& arguments)
    {
        juce::StringArray command { "xdotool" };
        command.addArray (arguments);
        juce::ChildProcess process;

        if (! process.start (command, 0))
            return false;

        pumpUntil ([&process] { return ! process.isRunning(); }, 60000);
        return ! process.isRunning() && process.getExitCode() == 0;
    }

    // The window's menu bar, as the application gives it on Linux.
    struct OneMenu : public juce::MenuBarModel
    {
        juce::StringArray getMenuBarNames() override { return { "Quorvel 2" }; }
        juce::PopupMenu getMenuForIndex (int, const juce::String&) override { return {}; }
        void menuItemSelected (int, int) override {}
    };

    struct OnScreen
    {
        OneMenu menu;
        MainWindow window { "Quorvel 2", &menu };
        MainComponent& screen = *dynamic_cast<MainComponent*> (window.getContentComponent());
        MainComponentTestAccess access { screen };

        // Showing, and the window system's focus has arrived and been handled: JUCE gives the focus
        // back to the window when that news comes, so a field focused before it would lose it.
        bool waitUntilShowing()
        {
            if (! pumpUntil ([this] { return screen.isShowing() && screen.getPeer() != nullptr && screen.getPeer()->isFocused(); }))
                return false;

            // Asking the server whether the window has the focus has read the news into Xlib's queue.
            WindowEventQueue::deliverEventsAlreadyRead();
            return pumpPosted();
        }
    };
} // namespace quorvel::onscreen
