/*
 * Runs the application's life from start to quit and answers its menu. Start-up takes one of three
 * ways: the command-line export run, an error exit when there is no display, or the look-and-feel,
 * menu and main window, in that order. Shutdown lets go of the window before the things it relies
 * on. Menu choices come back as item ids and open a dialog or ask to quit, and quitting goes
 * through the calculator screen when there is one.
 */
#include "app/QVApplication.h"

#include "app/AboutComponent.h"
#include "app/MainWindow.h"
#include "app/StressExportSmokeCommand.h"
#include "app/theme/FastSoftwareRenderer.h"
#include "app/theme/Theme.h"
#include "ui/FixedSizeDialogWindow.h"
#include "ui/calculator/MainComponent.h"
#include "ui/DesktopServices.h"

#include <iostream>

namespace quorvel
{
namespace
{
    // Built afresh on each call, for the Mac's system menu and for the window's menu bar
    // elsewhere, so both send the same ids to menuItemSelected.
    juce::PopupMenu makeApplicationMenu()
    {
        juce::PopupMenu menu;
        menu.addItem (QVApplication::aboutItemId, "About Quorvel 2...");
        menu.addSeparator();

       #if JUCE_MAC
        menu.addItem (QVApplication::settingsItemId, "Settings...");
       #else
        // The screen's own key handler carries the shortcut; the menu only shows it.
        juce::PopupMenu::Item settings ("Settings...");
        settings.itemID = QVApplication::settingsItemId;
        settings.shortcutKeyDescription = juce::KeyPress (',', juce::ModifierKeys::commandModifier, 0)
                                              .getTextDescriptionWithIcons();
        menu.addItem (std::move (settings));

        // The system menu of a Mac has its own Quit; here the main window carries the key.
        menu.addSeparator();
        juce::PopupMenu::Item quitItem ("Quit");
        quitItem.itemID = QVApplication::quitItemId;
        quitItem.shortcutKeyDescription = juce::KeyPress ('q', juce::ModifierKeys::commandModifier, 0)
                                              .getTextDescriptionWithIcons();
        menu.addItem (std::move (quitItem));
       #endif

        return menu;
    }

    // Gives null both when there is no window and when its content is something other than the
    // calculator screen, so callers test the result before using it.
    MainComponent* calculatorScreenOf (juce::DocumentWindow* window)
    {
        return window != nullptr ? dynamic_cast<MainComponent*> (window->getContentComponent()) : nullptr;
    }
} // namespace

void applyDockIcon()
{
}

QVApplication::~QVApplication() = default;

const juce::String QVApplication::getApplicationName()
{
    return "Quorvel 2";
}

const juce::String QVApplication::getApplicationVersion()
{
    return QUORVEL_VERSION_STRING;
}

bool QVApplication::moreThanOneInstanceAllowed()
{
    // JUCE lets a second start run as its own process, which leaves anotherInstanceStarted with
    // nothing to do.
    return true;
}

void QVApplication::initialise (const juce::String&)
{
    // Comes before the display check, so the export run also works on a machine without a display.
    // quit() only asks the message loop to end and then comes back, so the return is what keeps
    // the window from being built.
    if (StressExportSmokeCommand::isRequested (getCommandLineParameterArray()))
    {
        const auto exitCode = StressExportSmokeCommand {}.run (StressExportSmokeCommand::defaultFolder(),
                                                               &StressExportSmokeCommand::runProjectSmokeTest);
        setApplicationReturnValue (exitCode);
        quit();
        return;
    }

    // JUCE cannot place a window without a display and would crash trying.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        std::cerr << "Quorvel 2 needs a graphical display, and none was found." << std::endl;
        setApplicationReturnValue (1);
        quit();
        return;
    }

    // Fonts already resolved before this default took over would stay in the typeface cache.
    juce::LookAndFeel::setDefaultLookAndFeel (&fontLookAndFeel);
    juce::Typeface::clearTypefaceCache();
    theme::clearFastRendererGlyphCache();

    applyDockIcon();

    // On a Mac these entries join the system menu, since getMenuBarNames gives no names there;
    // elsewhere the window's bar asks getMenuForIndex for its own.
    applicationMenuExtras = makeApplicationMenu();

   #if JUCE_MAC
    juce::MenuBarModel::setMacMainMenu (this, &applicationMenuExtras, "");
    mainWindow = std::make_unique<MainWindow> (getApplicationName());
   #else
    mainWindow = std::make_unique<MainWindow> (getApplicationName(), this);
   #endif
}

void QVApplication::shutdown()
{
   #if JUCE_MAC
    juce::MenuBarModel::setMacMainMenu (nullptr, nullptr, "");
   #endif

    // The window goes first: it draws with the look-and-feel, calls the desktop services and,
    // except on a Mac, has this object as its menu model.
    mainWindow = nullptr;
    releaseDesktopServices();

    // The default must not refer to fontLookAndFeel once this object is destroyed. A different
    // default set in the meantime is left in place.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &fontLookAndFeel)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

void QVApplication::anotherInstanceStarted (const juce::String&)
{
}

void QVApplication::systemRequestedQuit()
{
    if (auto* screen = calculatorScreenOf (mainWindow.get()))
    {
        // Nothing quits here: the program ends only if the screen calls the function it is given.
        // That function captures nothing, so it can be called at any later time.
        screen->requestApplicationClose ([] { juce::JUCEApplicationBase::quit(); });
        return;
    }

    quit();
}

juce::StringArray QVApplication::getMenuBarNames()
{
   #if JUCE_MAC
    return {};
   #else
    // One name means one menu, so getMenuForIndex can ignore the index it is given.
    return { getApplicationName() };
   #endif
}

juce::PopupMenu QVApplication::getMenuForIndex (int, const juce::String&)
{
    return makeApplicationMenu();
}

void QVApplication::menuItemSelected (int menuItemID, int)
{
    if (menuItemID == aboutItemId)
        showAboutDialog();
    else if (menuItemID == settingsItemId)
        showPreferences();
    else if (menuItemID == quitItemId)
        systemRequestedQuit();
}

void QVApplication::showAboutDialog()
{
    FixedSizeDialogWindow::launchAsync ("Quorvel 2", std::make_unique<AboutComponent> (getApplicationVersion()),
                                        mainWindow.get());
}

void QVApplication::showPreferences()
{
    // Without a calculator screen the request is dropped.
    if (auto* screen = calculatorScreenOf (mainWindow.get()))
        screen->showPreferencesDialog();
}

} // namespace quorvel
