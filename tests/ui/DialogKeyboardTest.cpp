#include "ui/DialogKeyboard.h"

#include "ui/RecordingDesktopServices.h"
#include "ui/calculator/PanelTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

// The keys that reach a dialog before its window has the window system's focus. Headless, the
// dialog never gets that focus, so every key takes the road the early ones take on screen; the
// hand-over to the real focus is checked on screen (DialogsOnScreenTest).
namespace quorvel
{
namespace
{
    struct Clicks : public juce::Button::Listener
    {
        juce::StringArray clicked;
        void buttonClicked (juce::Button* button) override { clicked.add (button->getName()); }
    };

    // A dialog shaped like the ones the screens build: three fields, a combo box between the
    // first two, Cancel (Escape) and Save (Return).
    struct Dialog
    {
        std::unique_ptr<juce::AlertWindow> window;
        std::unique_ptr<DialogKeyboard> keyboard;
        Clicks clicks;

        Dialog()
        {
            testing::ensureHeadlessMonitor();
            window = std::make_unique<juce::AlertWindow> ("Edit", "Fields", juce::MessageBoxIconType::NoIcon);
            window->addTextEditor ("name", "Segment 1", "Name", false);
            window->addComboBox ("reel", { "1", "2" }, "Reel");
            window->addTextEditor ("number", "", "Number", false);
            window->addTextEditor ("note", "keep", "Note", false);
            window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
            window->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));

            for (auto* child : window->getChildren())
                if (auto* button = dynamic_cast<juce::Button*> (child))
                    button->addListener (&clicks);

            keyboard = std::make_unique<DialogKeyboard> (*window);

            // A field's initial text reaches its own listeners later, from the message loop, and
            // puts that text back; keys only ever arrive after that, from the same loop.
            testing::RecordingDesktopServices::pumpMessages();
        }

        ~Dialog()
        {
            keyboard.reset();
            window.reset();
        }

        // As the window beneath hands a key to the modal dialog: its listeners first, then itself.
        void press (const juce::KeyPress& key)
        {
            if (! keyboard->keyPressed (key, window.get()))
                static_cast<juce::Component&> (*window).keyPressed (key);

            testing::RecordingDesktopServices::pumpMessages();
        }

        void type (const juce::String& text)
        {
            for (auto character : text)
                press (juce::KeyPress (static_cast<int> (character), {}, character));
        }

        juce::String text (const char* name) const { return window->getTextEditorContents (name); }
    };

    const juce::KeyPress tab { juce::KeyPress::tabKey };
    const juce::KeyPress shiftTab { juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0 };
    const juce::KeyPress returnKey { juce::KeyPress::returnKey };
    const juce::KeyPress escape { juce::KeyPress::escapeKey };
} // namespace

TEST (DialogKeyboard, FieldsTopToBottomThenButtonsLeftToRightAreTheFocusOrder)
{
    Dialog d;
    const auto order = DialogKeyboard::focusOrder (*d.window);

    juce::StringArray names;

    for (auto* component : order)
        names.add (component->getName());

    EXPECT_EQ (names, juce::StringArray ({ "name", "reel", "number", "note", "Cancel", "Save" }));

    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ (order[i]->getExplicitFocusOrder(), static_cast<int> (i) + 1) << names[static_cast<int> (i)];

    EXPECT_TRUE (d.window->isKeyboardFocusContainer());
    EXPECT_EQ (d.keyboard->getIntendedComponent(), d.window->getTextEditor ("name"));
    EXPECT_EQ (d.window->getTextEditor ("name")->getHighlightedText(), "Segment 1");
}

TEST (DialogKeyboard, EarlyKeysLandInTheFieldsTheyWereTypedFor)
{
    struct Case
    {
        const char* name;
        std::vector<juce::String> keys;
        const char* expectedName;
        const char* expectedNumber;
        const char* expectedNote;
        const char* clicked;
    };

    // "<tab>", "<shift-tab>", "<return>", "<escape>" are keys; anything else is typed.
    const Case cases[] = {
        { "typing replaces the selected first field", { "Theme", "<tab>", "<tab>", "1M1", "<return>" }, "Theme", "1M1", "keep", "Save" },
        { "shift+tab goes back and selects", { "x", "<tab>", "<tab>", "2M2", "<shift-tab>", "<shift-tab>", "Chase", "<return>" },
          "Chase", "2M2", "keep", "Save" },
        { "escape cancels", { "lost", "<tab>", "<escape>" }, "lost", "", "keep", "Cancel" },
        { "tab walks on to the buttons and wraps",
          { "<tab>", "<tab>", "<tab>", "<tab>", "<tab>", "<tab>", "First" , "<return>" }, "First", "", "keep", "Save" },
        { "return on a focused button presses it", { "<tab>", "<tab>", "<tab>", "<tab>", "<return>" }, "Segment 1", "", "keep", "Cancel" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Dialog d;

        for (const auto& key : c.keys)
        {
            if (key == "<tab>")
                d.press (tab);
            else if (key == "<shift-tab>")
                d.press (shiftTab);
            else if (key == "<return>")
                d.press (returnKey);
            else if (key == "<escape>")
                d.press (escape);
            else
                d.type (key);
        }

        EXPECT_EQ (d.text ("name"), c.expectedName);
        EXPECT_EQ (d.text ("number"), c.expectedNumber);
        EXPECT_EQ (d.text ("note"), c.expectedNote);
        EXPECT_EQ (d.clicks.clicked, juce::StringArray (c.clicked));
    }
}

// The focus comes back to a field without Tab when its window regains the window system's focus or
// a box over the dialog closes. Selecting the whole text then would make the next key replace what
// was typed; the caret stays where the typing left it. Tab still selects the field it lands in.
TEST (DialogKeyboard, AFieldThatGetsTheFocusBackKeepsItsCaret)
{
    const juce::Component::FocusChangeType returns[] = { juce::Component::focusChangedDirectly,
                                                         juce::Component::focusChangedByMouseClick };

    for (const auto cause : returns)
    {
        Dialog d;
        d.type ("Love");
        d.press (tab);
        d.press (tab);
        d.type ("1M");
        auto* number = d.window->getTextEditor ("number");
        number->focusLost (juce::Component::focusChangedDirectly);
        number->focusGained (cause);
        EXPECT_TRUE (number->getHighlightedRegion().isEmpty());
        EXPECT_EQ (number->getCaretPosition(), 2);
        d.type ("3");

        auto* name = d.window->getTextEditor ("name");
        name->focusGained (cause);
        EXPECT_TRUE (name->getHighlightedRegion().isEmpty());

        d.press (shiftTab);
        d.press (shiftTab);
        EXPECT_EQ (name->getHighlightedText(), "Love");
        d.type ("Chase");

        EXPECT_EQ (d.text ("name"), "Chase");
        EXPECT_EQ (d.text ("number"), "1M3");
    }
}

} // namespace quorvel
