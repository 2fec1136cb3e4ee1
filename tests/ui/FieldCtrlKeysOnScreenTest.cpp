#include "ui/FieldsOnScreenSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// Keys pressed with Ctrl held, through the X server, in every kind of field: the main window's
// single-line fields (a text, a number, a timecode), NOTES, a dialog's field and the file chooser's
// name box. On X11 Ctrl+comma, Ctrl+period and some digits carry their printable character, which
// a field must not insert; the main window's fields hand such a key on to the window's shortcuts.
// Runs under Xvfb through on_screen.sh, with and without a window manager.
namespace quorvel
{
using namespace onscreen;

// A key with Ctrl held that carries a printable character inserts nothing in any field. In the
// main window's fields Ctrl+comma opens Preferences, and again once Preferences has closed and the
// keyboard is back in the field. Elsewhere the digit typed after the key is all the field gains.
TEST (FieldCtrlKeysOnScreen, ACtrlKeyInsertsNothingAndTheMainWindowsFieldsHandItOn)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    struct Case
    {
        const Kind& kind;
        const char* keys;
        bool opensPreferences;
    };

    const Case cases[] = {
        { projectName, "ctrl+comma", true },
        { tempo, "ctrl+comma", true },
        { startTimecode, "ctrl+comma", true },
        { notes, "ctrl+comma", true },
        { newShellCue, "ctrl+comma", false },
        { chooserName, "ctrl+comma", false },
        // Characters these fields take when typed.
        { tempo, "ctrl+period", false },
        { startTimecode, "ctrl+1", false },
        // X11 makes Ctrl+8 the DEL character, which is not Delete.
        { projectName, "ctrl+8", false },
        { chooserName, "ctrl+minus", false },
    };

    // A row that fails leaves the next one to run in a window of its own.
    const auto check = [] (const Case& c)
    {
        Scene scene;
        auto field = scene.keyboardInto (c.kind);
        ASSERT_NE (field.editor, nullptr) << "the field did not take the keyboard";
        const auto before = field.text();

        if (! c.opensPreferences)
        {
            ASSERT_TRUE (pressKeys (c.keys));
            ASSERT_TRUE (pressKeys ("5"));
            pumpUntil ([&field] { return field.text().endsWith ("5"); });
            // Ctrl+8's DEL does not show: the length does.
            EXPECT_EQ (field.text(), before + "5") << field.text().length() << " characters";
            return;
        }

        for (const auto* time : { "first", "second" })
        {
            SCOPED_TRACE (time);
            ASSERT_TRUE (pressKeys (c.keys));
            ASSERT_TRUE (pumpUntil ([] { return preferencesWindow() != nullptr && preferencesWindow()->isShowing(); }, slowStepMs))
                << "Preferences did not open; the field holds \"" << field.text() << "\"";
            EXPECT_EQ (field.text(), before);

            ASSERT_TRUE (pumpUntil ([] { return preferencesWindow()->getPeer() != nullptr && preferencesWindow()->getPeer()->isFocused(); },
                                    slowStepMs));
            ASSERT_TRUE (pressKeys ("Escape"));
            ASSERT_TRUE (pumpUntil ([] { return preferencesWindow() == nullptr; }, slowStepMs));
            ASSERT_TRUE (pumpUntil ([&field] { return field.hasKeyboard(); }, slowStepMs)) << "the keyboard did not come back";
        }

        EXPECT_EQ (field.text(), before);
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.keys) + " in " + c.kind.name);
        check (c);
    }
}

// The fields' own Ctrl keys still act in each kind of field: select all, the clipboard, undo and
// redo, and the word keys.
TEST (FieldCtrlKeysOnScreen, EveryKindOfFieldKeepsItsOwnCtrlKeys)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    struct Step
    {
        const char* keys;
        const char* expected;
    };

    struct Case
    {
        const Kind& kind;
        const char* text;
        std::vector<Step> steps;
    };

    const Case cases[] = {
        { projectName, "Night Run: Part 2",
          { { "ctrl+BackSpace", "Night Run: Part " }, { "ctrl+z", "Night Run: Part 2" }, { "ctrl+shift+z", "Night Run: Part " },
            { "Home ctrl+Right ctrl+shift+Right ctrl+x", "Night: Part " } } },
        { tempo, "128", { { "ctrl+a ctrl+x", "" }, { "ctrl+v", "128" } } },
        { startTimecode, "01:00:00:00", { { "ctrl+BackSpace", "01:00:00:" }, { "ctrl+z", "01:00:00:00" } } },
        { notes, "Night run, part two",
          { { "ctrl+Left ctrl+Delete", "Night run, part " }, { "ctrl+a ctrl+c End ctrl+v", "Night run, part Night run, part " } } },
        { newShellCue, "Night Run",
          { { "ctrl+Left ctrl+Delete", "Night " }, { "ctrl+z", "Night Run" }, { "ctrl+a ctrl+x", "" }, { "ctrl+v ctrl+v", "Night RunNight Run" } } },
        { chooserName, "Night Run.qvproj",
          { { "ctrl+BackSpace", "Night Run." }, { "ctrl+z", "Night Run.qvproj" }, { "ctrl+shift+z", "Night Run." } } },
    };

    const auto check = [] (const Case& c)
    {
        Scene scene;
        auto field = scene.keyboardInto (c.kind);
        ASSERT_NE (field.editor, nullptr) << "the field did not take the keyboard";
        field.setText (c.text);
        ASSERT_TRUE (field.caretToEnd());

        for (const auto& step : c.steps)
        {
            SCOPED_TRACE (step.keys);
            ASSERT_TRUE (pressKeys (step.keys));
            ASSERT_TRUE (pumpUntil ([&field, &step] { return field.text() == juce::String (step.expected); }, slowStepMs))
                << "the field holds \"" << field.text() << "\"";
        }
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.kind.name);
        check (c);
    }
}

// AltGr is not Ctrl: with a German keyboard, AltGr+Q, AltGr+E and AltGr+7 type @, the euro sign and
// a brace in every field that takes them. The X server serves every test of the run, so the layout
// it had comes back at the end.
TEST (FieldCtrlKeysOnScreen, AltGrTypesItsCharactersUnderAGermanLayout)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    // What setxkbmap -query reports: rules, model, layout, variant.
    const auto keyboard = []
    {
        juce::StringPairArray settings;

        for (const auto& line : juce::StringArray::fromLines (runWhilePumping ({ "setxkbmap", "-query" })))
            settings.set (line.upToFirstOccurrenceOf (":", false, false).trim(), line.fromFirstOccurrenceOf (":", false, false).trim());

        return settings;
    };

    struct GermanLayout
    {
        juce::StringPairArray was;
        explicit GermanLayout (const juce::StringPairArray& before) : was (before)
        {
            runWhilePumping ({ "setxkbmap", "de" });
        }

        ~GermanLayout()
        {
            juce::StringArray command { "setxkbmap", "-layout", was.getValue ("layout", "us") };

            if (was["variant"].isNotEmpty())
                command.addArray (juce::StringArray { "-variant", was["variant"] });

            runWhilePumping (command);
        }
    };

    GermanLayout german (keyboard());
    ASSERT_EQ (keyboard()["layout"], "de") << "setxkbmap could not set the German layout";
    const auto typed = juce::String::fromUTF8 ("@\xe2\x82\xac{");

    const auto check = [&typed] (const Kind& kind)
    {
        Scene scene;
        auto field = scene.keyboardInto (kind);
        ASSERT_NE (field.editor, nullptr) << "the field did not take the keyboard";
        const auto before = field.text();

        ASSERT_TRUE (pressKeys ("ISO_Level3_Shift+q ISO_Level3_Shift+e ISO_Level3_Shift+7"));
        EXPECT_TRUE (pumpUntil ([&field, &before, &typed] { return field.text() == before + typed; }, slowStepMs))
            << "the field holds \"" << field.text() << "\"";
    };

    for (const auto* kind : { &projectName, &notes, &newShellCue, &chooserName })
    {
        SCOPED_TRACE (kind->name);
        check (*kind);
    }
}

} // namespace quorvel
