#include "ui/x11/HeldModifierKeys.h"

#include "app/AboutComponent.h"
#include "ui/DialogKeyboard.h"
#include "ui/FixedSizeDialogWindow.h"
#include "ui/calculator/MainComponentOnScreenSupport.h"
#include "ui/calculator/PanelTestSupport.h"
#include "ui/x11/OtherProgramWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// The keys JUCE believes held after a modifier's release went to another window, as Alt's does on
// Alt+Tab under a window manager: Escape still closes the dialogs, Ctrl+Z still undoes in a field.
// Runs under Xvfb through on_screen.sh, with and without a window manager.
namespace quorvel
{
using namespace onscreen;

namespace
{
    // Alt pressed in the window with the keyboard and released elsewhere, then the keyboard back in
    // that window. JUCE hears the press and never the release.
    struct Road
    {
        const char* name;
        std::function<bool (OtherProgramWindow&)> leave;
        bool underWindowManagerOnly = false;

        bool takenHere() const { return ! underWindowManagerOnly || underWindowManager(); }
    };

    const Road roads[] = {
        // Without a window manager the server gives the release to the window that has the focus.
        { "Alt released in another program's window",
          [] (OtherProgramWindow& other)
          { return runXdotool ({ "keydown", "alt" }) && other.takeKeyboard() && runXdotool ({ "keyup", "alt" }); } },
        // The window manager takes the release: it grabs the keyboard on Tab. The pointer rests off
        // the application's windows, whose crossing events would tell JUCE the keys held.
        { "Alt+Tab", [] (OtherProgramWindow&) { return runXdotool ({ "mousemove", "1910", "1070" }) && runXdotool ({ "key", "alt+Tab" }); },
          true },
    };

    // The calculator screen's window, with another program's window beside it.
    struct AltScene
    {
        EditingSavedProject screen;
        OtherProgramWindow other;

        bool show() { return screen.show() && other.show(); }

        // The road taken from the window, and the keyboard back in it as the user brings it back.
        bool leaveAndComeBack (const Road& road, juce::Component& window)
        {
            const auto id = windowIdOf (window);
            return road.leave (other) && OtherProgramWindow::giveKeyboardTo (id)
                   && pumpUntil ([&window] { return window.getPeer() != nullptr && window.getPeer()->isFocused(); });
        }
    };

    juce::DialogWindow* openDialogWindow()
    {
        return dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent());
    }
} // namespace

namespace
{
    // The modifier keys that each F12 reaching the screen came with.
    struct HeardModifiers final : public juce::KeyListener
    {
        std::vector<int> heard;

        bool keyPressed (const juce::KeyPress& key, juce::Component*) override
        {
            if (! key.isKeyCode (juce::KeyPress::F12Key))
                return false;

            using Keys = juce::ModifierKeys;
            heard.push_back (key.getModifiers().getRawFlags() & (Keys::shiftModifier | Keys::ctrlModifier | Keys::altModifier));
            return true;
        }
    };

    // The left Alt key moved to Mod4 and the left Windows key to Mod1, where Alt was, as `xmodmap`
    // or a desktop's keyboard settings may move them, for as long as it lives; then the layout's own
    // modifiers back, for the X server is shared by every test of the run.
    struct AltMovedToMod4
    {
        const bool moved = runTool ({ "xmodmap", "-e", "clear mod1", "-e", "clear mod4", "-e", "add mod4 = Alt_L",
                                      "-e", "add mod1 = Super_L" });

        ~AltMovedToMod4() { runTool ({ "setxkbmap", "-layout", "us" }); }
    };
} // namespace

// Each key arrives with the modifier keys held as it was pressed, whatever JUCE believed held before
// (a release that went to another window), and Alt is read from wherever the keyboard's mapping has
// moved it since the application started: after the left Alt key moved from Mod1 to Mod4, Alt+F12 is
// still Alt, and a key held on Mod1 no longer is.
TEST (HeldModifierKeysOnScreen, EachKeyComesWithTheModifiersHeldUnderTheMappingOfTheMoment)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    using Keys = juce::ModifierKeys;

    struct Case
    {
        const char* keys;
        int believed;
        int expected;
    };

    const Case asStarted[] = {
        { "F12", Keys::altModifier, 0 },
        { "F12", Keys::shiftModifier | Keys::ctrlModifier, 0 },
        { "ctrl+shift+F12", 0, Keys::ctrlModifier | Keys::shiftModifier },
        { "alt+F12", 0, Keys::altModifier },
        { "super+F12", Keys::altModifier, 0 },
    };

    const Case altOnMod4[] = {
        { "alt+F12", 0, Keys::altModifier },
        { "super+F12", 0, 0 },
        // Ctrl+Alt+F12 would be the server's own key for a console.
        { "shift+alt+F12", 0, Keys::shiftModifier | Keys::altModifier },
    };

    // Outlives the screen it listens to.
    HeardModifiers listener;
    OnScreen screen;
    ASSERT_TRUE (screen.waitUntilShowing());
    screen.screen.addKeyListener (&listener);

    const auto press = [&] (const Case& c)
    {
        SCOPED_TRACE (c.keys);
        ASSERT_TRUE (pumpUntil ([&screen] { return screen.screen.hasKeyboardFocus (true); }));
        listener.heard.clear();
        Keys::currentModifiers = Keys (c.believed);
        ASSERT_TRUE (runXdotool ({ "key", c.keys }));
        ASSERT_TRUE (pumpUntil ([&listener] { return ! listener.heard.empty(); })) << "F12 never arrived";
        EXPECT_EQ (listener.heard.front(), c.expected);
    };

    for (const auto& c : asStarted)
        press (c);

    {
        const AltMovedToMod4 remapped;
        ASSERT_TRUE (remapped.moved);

        for (const auto& c : altOnMod4)
            press (c);
    }

    for (const auto& c : asStarted)
        press (c);

    screen.screen.removeKeyListener (&listener);
    Keys::currentModifiers = Keys();
}

// Preferences and About, the application's dialog windows, hear Escape after Alt was released
// elsewhere. JUCE's dialog window takes only a bare Escape, and an Alt JUCE still held made it
// Alt+Escape.
TEST (HeldModifierKeysOnScreen, EscapeClosesADialogAfterAltWasReleasedElsewhere)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    struct Dialog
    {
        const char* name;
        std::function<void (MainWindow&, MainComponent&)> open;
    };

    const Dialog dialogs[] = {
        { "Preferences", [] (MainWindow&, MainComponent& screen) { screen.showPreferencesDialog(); } },
        { "About",
          [] (MainWindow& window, MainComponent&)
          { FixedSizeDialogWindow::launchAsync ("Quorvel 2", std::make_unique<AboutComponent> ("2.0.0"), &window); } },
    };

    for (const auto& road : roads)
    {
        if (! road.takenHere())
            continue;

        for (const auto& dialog : dialogs)
        {
            SCOPED_TRACE (juce::String (dialog.name) + " after " + road.name);
            AltScene s;
            ASSERT_TRUE (s.show());
            dialog.open (s.screen.window, s.screen.screen);
            ASSERT_TRUE (pumpUntil ([] { return openDialogWindow() != nullptr; }));
            auto* window = openDialogWindow();
            ASSERT_TRUE (pumpUntil ([window] { return window->getPeer() != nullptr && window->getPeer()->isFocused(); }));

            ASSERT_TRUE (s.leaveAndComeBack (road, *window));
            ASSERT_TRUE (runXdotool ({ "key", "Escape" }));
            EXPECT_TRUE (pumpUntil ([] { return openDialogWindow() == nullptr; })) << "Escape left the dialog open";

            while (auto* modal = juce::Component::getCurrentlyModalComponent())
                modal->exitModalState (0);

            pumpPosted();
        }
    }
}

// Ctrl+Z in a field undoes the typing after Alt was released elsewhere: in a dialog's field, which
// takes only a bare Ctrl+Z, Ctrl+Alt+Z did nothing; the main window's fields undo as they did.
TEST (HeldModifierKeysOnScreen, CtrlZUndoesInAFieldAfterAltWasReleasedElsewhere)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    struct Field
    {
        const char* name;
        // Puts the keyboard in the field and returns it.
        std::function<juce::TextEditor* (AltScene&)> focus;
    };

    const Field fields[] = {
        { "the main window's cue name",
          [] (AltScene& s) -> juce::TextEditor*
          {
              s.screen.showView (MainComponent::AppViewMode::project);
              auto& field = s.screen.project.cueName();
              clickOnScreen (field);
              return pumpUntil ([&field] { return field.hasKeyboardFocus (true); }) ? &field : nullptr;
          } },
        { "New Shell Cue's first field",
          [] (AltScene& s) -> juce::TextEditor*
          {
              s.screen.showView (MainComponent::AppViewMode::project);
              auto* button = testing::findButton (s.screen.access.project(), "+ New Shell Cue");

              if (button == nullptr)
                  return nullptr;

              button->triggerClick();

              if (! pumpUntil ([] { return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent()) != nullptr; }))
                  return nullptr;

              auto* dialog = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
              auto* field = dynamic_cast<juce::TextEditor*> (DialogKeyboard::focusOrder (*dialog).front());
              return field != nullptr && pumpUntil ([dialog, field]
                                                    {
                                                        return dialog->getPeer() != nullptr && dialog->getPeer()->isFocused()
                                                               && field->hasKeyboardFocus (false);
                                                    })
                         ? field
                         : nullptr;
          } },
    };

    for (const auto& road : roads)
    {
        if (! road.takenHere())
            continue;

        for (const auto& f : fields)
        {
            SCOPED_TRACE (juce::String (f.name) + " after " + road.name);
            AltScene s;
            ASSERT_TRUE (s.show());
            auto* field = f.focus (s);
            ASSERT_NE (field, nullptr);
            const auto before = field->getText();
            ASSERT_TRUE (runXdotool ({ "key", "End" }));
            ASSERT_TRUE (runXdotool ({ "type", "--delay", "40", " Two" }));
            ASSERT_TRUE (pumpUntil ([field, before] { return field->getText() == before + " Two"; })) << field->getText();

            auto& window = *field->getTopLevelComponent();
            ASSERT_TRUE (s.leaveAndComeBack (road, window));
            ASSERT_TRUE (pumpUntil ([field] { return field->hasKeyboardFocus (true); }));
            ASSERT_TRUE (runXdotool ({ "key", "ctrl+z" }));
            EXPECT_TRUE (pumpUntil ([field, before] { return field->getText() == before; })) << field->getText();

            while (auto* modal = juce::Component::getCurrentlyModalComponent())
                modal->exitModalState (0);

            pumpPosted();
        }
    }
}

} // namespace quorvel
