#include "ui/FieldsOnScreenSupport.h"
#include "ui/FileChooserWindow.h"
#include "ui/x11/OtherProgramWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <typeinfo>

// After a box closes, however it was opened (a shortcut pressed in a field, the menu bar, a button)
// and however it was closed (Escape, its Cancel button, a close request), the keyboard is back in
// the component that had it when the box opened, and a digit typed then lands there and nowhere
// else. Runs under Xvfb through on_screen.sh, bare and under each window manager.
namespace quorvel
{
using namespace onscreen;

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

    juce::Component* preferences() { return preferencesWindow(); }
    juce::Component* chooser() { return openChooser(); }
    juce::Component* dialog() { return openDialog(); }

    struct Opening
    {
        const char* name;
        // Opens the box from the screen, where the keyboard is; false when it could not.
        std::function<bool (Scene&)> open;
        juce::Component* (*box)();
    };

    const Opening ctrlComma { "Ctrl+comma", [] (Scene&) { return pressKeys ("ctrl+comma"); }, preferences };
    // Unsaved, the project asks where to save.
    const Opening ctrlS { "Ctrl+S", [] (Scene&) { return pressKeys ("ctrl+s"); }, chooser };

    const Opening menuBar { "the menu bar's Settings...", [] (Scene& scene)
    {
        auto* bar = scene.screen->window.getMenuBarComponent();
        auto* peer = scene.screen->window.getPeer();

        if (bar == nullptr || peer == nullptr)
            return false;

        // The menu's name stands at the bar's left end.
        const auto title = peer->getComponent().getLocalPoint (bar, juce::Point<int> (24, bar->getHeight() / 2));
        const auto window = windowIdOf (scene.screen->window);
        return runXdotool ({ "mousemove", "--window", window, juce::String (title.x), juce::String (title.y), "click", "1" })
               && pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() != nullptr; }, slowStepMs)
               && pressKeys ("Down Return");
    }, preferences };

    const Opening newShellCueButton { "the + New Shell Cue button", [] (Scene& scene)
    {
        scene.screen->showView (View::project);
        auto* button = testing::findButton (scene.screen->access.project(), "+ New Shell Cue");

        if (button == nullptr)
            return false;

        clickOnScreen (*button);
        return true;
    }, dialog };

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

    // What a window manager sends when the box's close button is clicked or Alt+F4 pressed.
    const Closing closeRequest { "a close request", [] (juce::Component& box)
    {
        const auto* probe = std::getenv ("QUORVEL_X11_PROBE");
        return probe != nullptr && runTool ({ probe, "close", box.getName() });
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

    struct Case
    {
        const Kind& left;
        const Opening& opening;
        const Closing& closing;
        bool savedProject = true;
        Holder holder = Holder::field;
    };

    const Case cases[] = {
        { startTimecode, ctrlComma, escape },
        { startTimecode, ctrlComma, closeRequest },
        { projectName, ctrlComma, escape },
        { notes, ctrlComma, closeRequest },
        { startTimecode, menuBar, escape },
        { notes, menuBar, closeRequest },
        { startTimecode, ctrlS, escape, false, Holder::screen },
        { projectName, ctrlS, cancelButton, false },
        { notes, ctrlS, closeRequest, false },
        { projectName, newShellCueButton, escape, true, Holder::button },
        { projectName, newShellCueButton, cancelButton, true, Holder::button },
        { projectName, newShellCueButton, closeRequest, true, Holder::button },
    };

    // A row that fails leaves the next one to run in a window of its own.
    const auto check = [] (const Case& c)
    {
        Scene scene;
        scene.savedProject = c.savedProject;
        scene.screen->menu.onSettings = [&scene] { scene.screen->screen.showPreferencesDialog(); };
        ASSERT_TRUE (scene.show());
        ASSERT_TRUE (leaveTempoInTheWindowsNote (scene)) << "TEMPO did not keep the keyboard over a trip to another program";
        const auto tempoBefore = scene.screen->access.tempoEditor().getText();

        auto field = scene.focus (c.left);
        ASSERT_NE (field.editor, nullptr) << "the field did not take the keyboard";
        const auto before = field.text();

        juce::Component* left = field.editor;

        if (c.holder == Holder::screen)
            left = &scene.screen->screen;
        else if (c.holder == Holder::button)
            left = testing::findButton (scene.screen->access.project(), "+ New Shell Cue");

        ASSERT_NE (left, nullptr);
        ASSERT_TRUE (c.opening.open (scene));

        ASSERT_TRUE (pumpUntil ([&c] { return c.opening.box() != nullptr && c.opening.box()->isShowing(); }, slowStepMs))
            << "the box did not open";
        auto* box = c.opening.box();
        ASSERT_TRUE (pumpUntil ([box] { return box->getPeer() != nullptr && box->getPeer()->isFocused(); }, slowStepMs))
            << "the box did not take the keyboard";

        ASSERT_TRUE (c.closing.close (*box));
        ASSERT_TRUE (pumpUntil ([&c] { return c.opening.box() == nullptr; }, slowStepMs)) << "the box did not close";

        const auto leftHasKeyboard = [left]
        {
            auto* peer = left->getPeer();
            return peer != nullptr && peer->isFocused() && left->hasKeyboardFocus (false);
        };

        EXPECT_TRUE (pumpUntil (leftHasKeyboard, slowStepMs)) << "the keyboard is " << whereTheKeyboardIs();
        // The window system's news of the window's focus, and the window manager's, can come after
        // the box's answer: whatever it brings leaves the keyboard where it was given back.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (testing::scaledMs (1000));
        ASSERT_TRUE (leftHasKeyboard()) << "then the keyboard went " << whereTheKeyboardIs();

        ASSERT_TRUE (pressKeys ("End 5"));

        if (left == field.editor)
        {
            EXPECT_TRUE (pumpUntil ([&field, &before] { return field.text() == before + "5"; }, slowStepMs))
                << "the field holds \"" << field.text() << "\"";
        }
        else
        {
            pumpPosted();
            EXPECT_EQ (field.text(), before);
        }

        EXPECT_EQ (scene.screen->access.tempoEditor().getText(), tempoBefore);
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.opening.name) + " from " + c.left.name + ", closed by " + c.closing.name);
        check (c);
    }
}

} // namespace quorvel
