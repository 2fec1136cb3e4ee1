#include "app/AboutComponent.h"
#include "ui/FieldsOnScreenSupport.h"
#include "ui/FileChooserWindow.h"
#include "ui/FixedSizeDialogWindow.h"
#include "ui/x11/OtherProgramWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <typeinfo>

// After a box closes, however it was opened (a shortcut pressed in a field, the menu bar, a button)
// and however it was closed (Escape, its Cancel button, a close request), the keyboard is back in
// the component that had it when the box opened, and a digit typed then lands there and nowhere
// else. Runs under Xvfb through on_screen.sh, bare and under each window manager.
namespace quorvel
{
using namespace onscreen;

// What JUCE's focus listeners hear, called at a moment a test chooses.
struct MainWindowTestAccess
{
    static void hearFocusChange (MainWindow& window, juce::Component* focused) { window.globalFocusChanged (focused); }
};

namespace
{
    // The window's note of what it had focused when it last lost the window system's focus: TEMPO,
    // left there by a trip to another program while TEMPO had the keyboard, as a user's day leaves
    // it. A box that went by that note would hand the keyboard to TEMPO.
    bool leaveTempoInTheWindowsNote (Scene& scene)
    {
        OtherProgramWindow other;
        const auto tempoField = tempo.focus (*scene.screen);
        auto* peer = scene.screen->window.getPeer();

        return tempoField.editor != nullptr && peer != nullptr && other.show() && other.takeKeyboard()
               && pumpUntil ([peer] { return ! peer->isFocused(); }, slowStepMs)
               && OtherProgramWindow::giveKeyboardTo (windowIdOf (scene.screen->window))
               && pumpUntil ([tempoField] { return tempoField.hasKeyboard(); }, slowStepMs);
    }

    // The window of a row, and whatever its road leaves running until the row ends.
    struct RoadScene : public Scene
    {
        std::optional<OtherProgramWindow> otherProgram;
    };

    juce::Component* preferences() { return preferencesWindow(); }
    juce::Component* chooser() { return openChooser(); }
    juce::Component* dialog() { return openDialog(); }

    // The About box: a dialog with the main window's title.
    juce::Component* about()
    {
        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (auto* window = dynamic_cast<juce::DialogWindow*> (juce::TopLevelWindow::getTopLevelWindow (i));
                window != nullptr && dynamic_cast<AboutComponent*> (window->getContentComponent()) != nullptr)
                return window;

        return nullptr;
    }

    // The popup menu's window while it is open: JUCE puts the menu on the desktop as a temporary window.
    juce::Component* openMenu()
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* window = desktop.getComponent (i); window != nullptr && window->isShowing() && window->getPeer() != nullptr
                                                         && (window->getPeer()->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) != 0
                                                         && window->getName() == "menu")
                return window;

        return nullptr;
    }

    // Clicks "Quorvel 2" on the window's menu bar; true once its menu is open.
    bool clickTheMenuBar (Scene& scene)
    {
        auto* bar = scene.screen->window.getMenuBarComponent();
        auto* peer = scene.screen->window.getPeer();

        if (bar == nullptr || peer == nullptr)
            return false;

        // The menu's name stands at the bar's left end.
        const auto title = peer->getComponent().getLocalPoint (bar, juce::Point<int> (24, bar->getHeight() / 2));
        const auto window = windowIdOf (scene.screen->window);
        return runXdotool ({ "mousemove", "--window", window, juce::String (title.x), juce::String (title.y), "click", "1" })
               && pumpUntil ([] { return openMenu() != nullptr && juce::Component::getCurrentlyModalComponent() != nullptr; }, slowStepMs);
    }

    // Clicks an item of the open menu with the pointer, as a user does: the press and the release
    // both on the item, the release ending the menu.
    bool clickMenuItem (const juce::String& text)
    {
        auto* menu = openMenu();

        if (menu == nullptr)
            return false;

        juce::Component* item = nullptr;

        for (auto* child : menu->getChildren())
            if (auto* handler = child->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == text)
                item = child;

        if (item == nullptr)
            return false;

        // JUCE's menu takes no release in the first 250 ms after it opened (a press on the menu bar
        // dragged onto an item and let go at once); no user's second click comes sooner.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (400);
        const auto centre = menu->getLocalPoint (item, item->getLocalBounds().getCentre());
        return runXdotool ({ "mousemove", "--window", windowIdOf (*menu), juce::String (centre.x), juce::String (centre.y),
                             "click", "1" });
    }

    struct Opening
    {
        const char* name;
        // Opens the box from the screen, where the keyboard is; false when it could not.
        std::function<bool (RoadScene&)> open;
        juce::Component* (*box)();
    };

    const Opening ctrlComma { "Ctrl+comma", [] (RoadScene&) { return pressKeys ("ctrl+comma"); }, preferences };
    // Unsaved, the project asks where to save.
    const Opening ctrlS { "Ctrl+S", [] (RoadScene&) { return pressKeys ("ctrl+s"); }, chooser };

    // The menu opened with a click; the item chosen with Down (the first Down lands on About) and Return.
    const Opening settingsByKeys { "the menu bar's Settings..., chosen with Down and Return",
                                   [] (RoadScene& scene) { return clickTheMenuBar (scene) && pressKeys ("Down Down Return"); }, preferences };
    const Opening aboutByKeys { "the menu bar's About Quorvel 2..., chosen with Down and Return",
                                [] (RoadScene& scene) { return clickTheMenuBar (scene) && pressKeys ("Down Return"); }, about };
    // Both clicks with the pointer.
    const Opening settingsClicked { "the menu bar's Settings..., clicked",
                                    [] (RoadScene& scene) { return clickTheMenuBar (scene) && clickMenuItem ("Settings..."); }, preferences };
    const Opening aboutClicked { "the menu bar's About Quorvel 2..., clicked",
                                 [] (RoadScene& scene) { return clickTheMenuBar (scene) && clickMenuItem ("About Quorvel 2..."); }, about };

    const Opening newShellCueButton { "the + New Shell Cue button", [] (RoadScene& scene)
    {
        scene.screen->showView (View::project);
        auto* button = testing::findButton (scene.screen->access.project(), "+ New Shell Cue");

        if (button == nullptr)
            return false;

        clickOnScreen (*button);
        return true;
    }, dialog };

    // A box the application opens by itself, as it does when the user manual could not be opened,
    // seconds after it was asked for: by then the user has gone on to another program, which has the
    // keyboard as the box opens and stays open after it.
    // Another program's window, which stays open until the row ends, takes the keyboard, and JUCE
    // has read the news: the window has lost the focus, and nothing in it has the keyboard.
    bool goToAnotherProgram (RoadScene& scene)
    {
        auto* peer = scene.screen->window.getPeer();
        auto& other = scene.otherProgram.emplace();

        return peer != nullptr && other.show() && other.takeKeyboard()
               && pumpUntil ([peer] { return ! peer->isFocused() && juce::Component::getCurrentlyFocusedComponent() == nullptr; }, slowStepMs);
    }

    const Opening ownBoxOverAnotherProgram { "a box of its own while another program has the keyboard", [] (RoadScene& scene)
    {
        if (! goToAnotherProgram (scene))
            return false;

        desktopServices().showMessage (MessageIcon::warning, "Help", "The user manual could not be opened in the default browser.");
        return true;
    }, dialog };

    // A box opened in the moment a window that took the focus and went at once leaves: the server has
    // given the window its focus back, JUCE has not read that news yet, and its focus listeners hear
    // that nothing has the keyboard. The moment is made here rather than raced for; the box opens as a
    // menu item's command opens one, with no message between.
    const Opening boxAsTheFocusComesBack { "a box opened as the window's focus comes back, unread", [] (RoadScene& scene)
    {
        if (! goToAnotherProgram (scene) || ! pumpPosted()
            || ! OtherProgramWindow::giveKeyboardUnreadTo (windowIdOf (scene.screen->window)))
            return false;

        // The moment itself, or the row would pass without it.
        if (auto* peer = scene.screen->window.getPeer(); peer == nullptr || ! peer->isFocused() || juce::Component::getCurrentlyFocusedComponent() != nullptr)
        {
            ADD_FAILURE() << "the window's focus was not back, or its news was read already";
            return false;
        }

        MainWindowTestAccess::hearFocusChange (scene.screen->window, nullptr);
        scene.screen->menu.onSettings();
        return true;
    }, preferences };

    struct Closing
    {
        const char* name;
        std::function<bool (juce::Component& box)> close;
    };

    const Closing escape { "Escape", [] (juce::Component&) { return pressKeys ("Escape"); } };

    const Closing cancelButton { "its Cancel button", [] (juce::Component& box)
    {
        auto* chooserBox = dynamic_cast<juce::FileChooserDialogBox*> (&box);
        auto* button = chooserBox != nullptr ? FileChooserWindow::findCancelButton (*chooserBox) : testing::findButton (box, "Cancel");

        if (button == nullptr)
            return false;

        clickOnScreen (*button);
        return true;
    } };

    // What a window manager sends when the box's close button is clicked or Alt+F4 pressed. Sent to
    // the box's own window: the About box has the main window's title.
    const Closing closeRequest { "a close request", [] (juce::Component& box)
    {
        const auto* probe = std::getenv ("QUORVEL_X11_PROBE");
        return probe != nullptr && runTool ({ probe, "closeid", windowIdOf (box) });
    } };

    juce::String whereTheKeyboardIs()
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();

        if (focused == nullptr)
            return "on no component";

        auto* editor = dynamic_cast<juce::TextEditor*> (focused);
        return "on a " + juce::String (typeid (*focused).name()) + (editor != nullptr ? " holding \"" + editor->getText() + "\"" : juce::String());
    }
} // namespace

TEST (KeyboardReturnOnScreen, AfterABoxClosesTheKeyboardIsBackWhereTheUserLeftIt)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    // What has the keyboard as the box opens: the field the user left; the screen, when the key
    // commits the field as Return does (Ctrl+S in the calculator's fields); or the button clicked.
    enum class Holder
    {
        field,
        screen,
        button
    };

    // A road on which the pointer's click, the menu's going, the window manager's answer and the
    // box's opening race one another went wrong one time in ten on an idle machine: it is taken
    // this many times over, in one window.
    constexpr int racingRounds = 6;

    struct Case
    {
        const Kind& left;
        const Opening& opening;
        const Closing& closing;
        bool savedProject = true;
        Holder holder = Holder::field;
        int rounds = 1;
    };

    const Case cases[] = {
        { startTimecode, ctrlComma, escape },
        { startTimecode, ctrlComma, closeRequest },
        { projectName, ctrlComma, escape },
        { notes, ctrlComma, closeRequest },
        { startTimecode, settingsByKeys, escape },
        { notes, settingsByKeys, closeRequest },
        { projectName, aboutByKeys, closeRequest },
        // Each item, field and closing, and each pair of them, once.
        { startTimecode, settingsClicked, escape, true, Holder::field, racingRounds },
        { projectName, settingsClicked, closeRequest, true, Holder::field, racingRounds },
        { startTimecode, aboutClicked, closeRequest, true, Holder::field, racingRounds },
        { projectName, aboutClicked, escape, true, Holder::field, racingRounds },
        { startTimecode, ctrlS, escape, false, Holder::screen },
        { projectName, ctrlS, cancelButton, false },
        { notes, ctrlS, closeRequest, false },
        { projectName, newShellCueButton, escape, true, Holder::button },
        { projectName, newShellCueButton, cancelButton, true, Holder::button },
        { projectName, newShellCueButton, closeRequest, true, Holder::button },
        { startTimecode, ownBoxOverAnotherProgram, escape },
        { projectName, ownBoxOverAnotherProgram, closeRequest },
        { startTimecode, boxAsTheFocusComesBack, escape },
        { projectName, boxAsTheFocusComesBack, closeRequest },
    };

    // One trip through the box: nothing when the keyboard came back and a digit typed then landed
    // where it should, else what went wrong.
    const auto takeTheRoad = [] (RoadScene& scene, const Case& c) -> juce::String
    {
        auto field = scene.focus (c.left);

        if (field.editor == nullptr)
            return "the field did not take the keyboard";

        const auto before = field.text();
        juce::Component* left = field.editor;

        if (c.holder == Holder::screen)
            left = &scene.screen->screen;
        else if (c.holder == Holder::button)
            left = testing::findButton (scene.screen->access.project(), "+ New Shell Cue");

        if (left == nullptr)
            return "no button";

        if (! c.opening.open (scene))
            return "the box could not be opened";

        if (! pumpUntil ([&c] { return c.opening.box() != nullptr && c.opening.box()->isShowing(); }, slowStepMs))
            return "the box did not open";

        auto* box = c.opening.box();

        if (! pumpUntil ([box] { return box->getPeer() != nullptr && box->getPeer()->isFocused(); }, slowStepMs))
            return "the box did not take the keyboard";

        if (! c.closing.close (*box))
            return "the box could not be closed";

        if (! pumpUntil ([&c] { return c.opening.box() == nullptr; }, slowStepMs))
            return "the box did not close";

        const auto leftHasKeyboard = [left]
        {
            auto* peer = left->getPeer();
            return peer != nullptr && peer->isFocused() && left->hasKeyboardFocus (false);
        };

        if (! pumpUntil (leftHasKeyboard, slowStepMs))
            return "the keyboard is " + whereTheKeyboardIs();

        // The window system's news of the window's focus, and the window manager's, can come after
        // the box's answer: whatever it brings leaves the keyboard where it was given back.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (testing::scaledMs (1000));

        if (! leftHasKeyboard())
            return "then the keyboard went " + whereTheKeyboardIs();

        if (! pressKeys ("End 5"))
            return "the digit could not be typed";

        if (left != field.editor)
        {
            pumpPosted();
            return field.text() == before ? juce::String() : "the field took the digit: \"" + field.text() + "\"";
        }

        if (! pumpUntil ([&field, &before] { return field.text() == before + "5"; }, slowStepMs))
            return "the field holds \"" + field.text() + "\"";

        // The field as it was, for the next round.
        if (! pressKeys ("BackSpace") || ! pumpUntil ([&field, &before] { return field.text() == before; }, slowStepMs))
            return "the digit could not be taken back";

        return {};
    };

    // A row that fails leaves the next one to run in a window of its own.
    const auto check = [&takeTheRoad] (const Case& c)
    {
        RoadScene scene;
        scene.savedProject = c.savedProject;
        scene.screen->menu.onSettings = [&scene] { scene.screen->screen.showPreferencesDialog(); };
        scene.screen->menu.onAbout = [&scene]
        { FixedSizeDialogWindow::launchAsync ("Quorvel 2", std::make_unique<AboutComponent> ("2.0.0"), &scene.screen->window); };
        ASSERT_TRUE (scene.show());
        ASSERT_TRUE (leaveTempoInTheWindowsNote (scene)) << "TEMPO did not keep the keyboard over a trip to another program";
        const auto tempoBefore = scene.screen->access.tempoEditor().getText();

        juce::StringArray wrong;

        for (int round = 1; round <= c.rounds; ++round)
            if (const auto outcome = takeTheRoad (scene, c); outcome.isNotEmpty())
                wrong.add ("round " + juce::String (round) + ": " + outcome);

        EXPECT_TRUE (wrong.isEmpty()) << "right " << c.rounds - wrong.size() << " of " << c.rounds << "; "
                                      << wrong.joinIntoString ("; ");
        EXPECT_EQ (scene.screen->access.tempoEditor().getText(), tempoBefore);
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.opening.name) + " from " + c.left.name + ", closed by " + c.closing.name);
        check (c);
    }
}

} // namespace quorvel
