#pragma once

#include "MainComponentTestAccess.h"

#include "app/MainWindow.h"
#include "support/MessageLoop.h"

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
