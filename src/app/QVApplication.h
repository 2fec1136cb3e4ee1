/*
 * Declares the application object, which is also the model behind its menu, so that a chosen item
 * reaches the same object that owns the window and handles quitting.
 */
#pragma once

#include "app/theme/EmbeddedFontLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace quorvel
{

class QVApplication : public juce::JUCEApplication, public juce::MenuBarModel
{
public:
    // The ids start at 1 because JUCE keeps 0 for a menu closed without a choice.
    enum MenuItemId
    {
        aboutItemId = 1,
        settingsItemId = 2,
        quitItemId = 3
    };

    QVApplication() = default;
    ~QVApplication() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;
    void systemRequestedQuit() override;

    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected (int menuItemID, int topLevelMenuIndex) override;

    void showAboutDialog();
    void showPreferences();

private:
    juce::PopupMenu applicationMenuExtras;
    // Outlives the window: it resolves the embedded typefaces for every window while it is the default.
    theme::EmbeddedFontLookAndFeel fontLookAndFeel;
    // Empty until initialise gets as far as making the window, and again after shutdown. Declared
    // after the look-and-feel, it is also destroyed before it.
    std::unique_ptr<juce::DocumentWindow> mainWindow;
};

void applyDockIcon();

} // namespace quorvel
