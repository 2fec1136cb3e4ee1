#pragma once

#include "MainComponentTestAccess.h"

#include "app/MainWindow.h"

#include <cstdlib>

// What the calculator screen's window checks share: they run under Xvfb through tests/ui/on_screen.sh,
// which sets QUORVEL_ON_SCREEN_TESTS.
namespace quorvel::onscreen
{
    inline bool onScreen()
    {
        return std::getenv ("QUORVEL_ON_SCREEN_TESTS") != nullptr;
    }

    // Runs the message loop until the condition holds or the time is up; true when it held.
    template <typename Condition>
    inline bool pumpUntil (Condition condition, int timeoutMs = 5000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;

            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }

        return true;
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

        bool waitUntilShowing()
        {
            return pumpUntil ([this] { return screen.isShowing() && screen.getPeer() != nullptr; });
        }
    };
} // namespace quorvel::onscreen
