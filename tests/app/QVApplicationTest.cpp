#include "app/QVApplication.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace quorvel
{
namespace
{
    struct MenuItem
    {
        int id;
        juce::String text;
        bool separator;
        bool enabled;
        bool ticked;
        juce::String shortcut;
    };

    std::vector<MenuItem> itemsOf (const juce::PopupMenu& menu)
    {
        std::vector<MenuItem> items;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            items.push_back ({ item.itemID, item.text, item.isSeparator, item.isEnabled, item.isTicked,
                              item.shortcutKeyDescription });
        }

        return items;
    }

    // The application base expects to be built by the runner of a standalone program; this test
    // program builds the object itself, so it claims a runner for the object's lifetime.
    struct RunnerClaim
    {
        RunnerClaim() { juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; }; }
        ~RunnerClaim() { juce::JUCEApplicationBase::createInstance = nullptr; }
        RunnerClaim (const RunnerClaim&) = delete;
        RunnerClaim& operator= (const RunnerClaim&) = delete;
    };

    struct StandaloneApplication
    {
        RunnerClaim claim;
        QVApplication application;
    };
} // namespace

TEST (QVApplication, NameVersionAndInstances)
{
    StandaloneApplication standalone;
    auto& application = standalone.application;
    EXPECT_EQ (application.getApplicationName(), "Quorvel 2");
    // The build's own version, the one the package carries.
    EXPECT_EQ (application.getApplicationVersion(), QUORVEL_PROJECT_VERSION);
    EXPECT_TRUE (application.moreThanOneInstanceAllowed());
}

TEST (QVApplication, MenuHoldsAboutSettingsAndQuit)
{
    StandaloneApplication standalone;
    auto& application = standalone.application;

    struct Expected
    {
        int id; // 0 for a separator
        const char* text;
        const char* shortcut;
    };

   #if JUCE_MAC
    EXPECT_TRUE (application.getMenuBarNames().isEmpty());
    // The system gives the application menu its own Quit.
    const std::vector<Expected> expected { { 1, "About Quorvel 2...", "" }, { 0, "", "" }, { 2, "Settings...", "" } };
   #else
    // No application menu outside macOS: the items live in a menu of the window's menu bar, and show
    // the keys the window hears.
    EXPECT_EQ (application.getMenuBarNames(), juce::StringArray { "Quorvel 2" });
    const std::vector<Expected> expected { { 1, "About Quorvel 2...", "" }, { 0, "", "" },
                                           { 2, "Settings...", "ctrl + ," }, { 0, "", "" },
                                           { 3, "Quit", "ctrl + Q" } };
   #endif

    for (const int index : { 0, 3 })
    {
        const auto items = itemsOf (application.getMenuForIndex (index, "Quorvel 2"));
        ASSERT_EQ (items.size(), expected.size());

        for (std::size_t i = 0; i < items.size(); ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_EQ (items[i].separator, expected[i].id == 0);
            EXPECT_EQ (items[i].id, expected[i].id);
            EXPECT_EQ (items[i].text, expected[i].text);
            EXPECT_EQ (items[i].shortcut, expected[i].shortcut);

            if (! items[i].separator)
            {
                EXPECT_TRUE (items[i].enabled);
                EXPECT_FALSE (items[i].ticked);
            }
        }
    }
}

TEST (QVApplication, SettingsWithoutAWindowDoesNothing)
{
    StandaloneApplication standalone;
    auto& application = standalone.application;
    const auto windowsBefore = juce::TopLevelWindow::getNumTopLevelWindows();
    const auto desktopComponentsBefore = juce::Desktop::getInstance().getNumComponents();

    application.menuItemSelected (QVApplication::settingsItemId, 0);
    application.menuItemSelected (99, 0);
    // A dialog launched asynchronously would be on its way by now.
    ASSERT_TRUE (testing::pumpPosted());

    EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), windowsBefore);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopComponentsBefore);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

} // namespace quorvel
