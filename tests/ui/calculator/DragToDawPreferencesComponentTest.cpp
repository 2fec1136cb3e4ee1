/*
 * Tests the preferences content on its own, then the screen that stores the marker key. The
 * fixture empties the shared settings file before each test. A test then builds the component,
 * clicks its widgets or hands it key presses, and checks labels, colours, the keys passed to the
 * callback, or the values on disk. Button clicks arrive through the message queue, so each one
 * needs a pump before its effect can be checked, while key presses are handled directly. The later
 * tests open MainComponent twice to show that a marker key survives from one screen to the next.
 */
#include "ui/calculator/DragToDawPreferencesComponent.h"

#include "app/theme/Theme.h"
#include "calculator/DragToDawExportPreferences.h"
#include "ui/calculator/MainComponent.h"

#include <gtest/gtest.h>

#include <optional>

namespace quorvel
{
namespace
{
    // Asked of the properties object instead of being built here, so the tests look at the same
    // file that the component writes.
    juce::File settingsFile()
    {
        return DragToDawExportPreferences::properties().getFile();
    }

    // What the file on disk holds under a key, read independently of the properties object.
    std::optional<juce::String> storedValue (const juce::String& key)
    {
        // Gives null when the file is missing or is not valid XML. A missing file and a missing
        // key therefore both end as nullopt, which stays distinct from a stored "0".
        const auto xml = juce::parseXML (settingsFile());

        if (xml != nullptr)
            for (auto* value : xml->getChildIterator())
                if (value->getStringAttribute ("name") == key)
                    return value->getStringAttribute ("val");

        return std::nullopt;
    }

    // Runs the message loop for 20 ms so that clicks posted by triggerClick are delivered before
    // the next check.
    void pumpMessages()
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    // Gives each test an empty settings file and a place to collect accepted keys. Content made in
    // a test body is destroyed before the fixture, so the callback's captured this stays valid for
    // as long as the content can call it.
    class PreferencesTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The test process's own HOME (see TestMain): never the user's settings.
            const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
            // A fatal failure here returns before anything is cleared or deleted, and GoogleTest
            // then skips the test body. Both the folder name and the file's place below it must
            // hold before the two destructive calls run.
            ASSERT_TRUE (home.getFileName().startsWith ("quorvel-home-")) << home.getFullPathName();
            ASSERT_TRUE (settingsFile().isAChildOf (home));
            // Memory is emptied before the file goes: changing a property may write the file, so
            // the opposite order could bring it back.
            DragToDawExportPreferences::properties().clear();
            settingsFile().deleteFile();
        }

        // The callback appends to receivedKeys, so a test can tell an accepted key from one that
        // was only swallowed.
        std::unique_ptr<DragToDawPreferencesComponent> makeContent (juce::KeyPress key = juce::KeyPress ('m'))
        {
            return std::make_unique<DragToDawPreferencesComponent> (key, [this] (juce::KeyPress received)
                                                                    { receivedKeys.push_back (received); });
        }

        // Finds a widget by its component ID and checks its type in the same step. The search
        // covers direct children only, so the widgets must sit on the content itself and not in a
        // nested panel.
        template <typename Type>
        static Type& child (juce::Component& content, const char* componentId)
        {
            auto* found = dynamic_cast<Type*> (content.findChildWithID (componentId));
            EXPECT_NE (found, nullptr) << componentId;
            return *found;
        }

        static juce::Label& label (juce::Component& content, const char* id) { return child<juce::Label> (content, id); }

        // Puts the content into its listening state. triggerClick only posts the click; without
        // the pump the next key press would still find the component idle.
        static void clickChange (juce::Component& content)
        {
            child<juce::TextButton> (content, "changeMarkerKeyButton").triggerClick();
            pumpMessages();
        }

        // Keys handed to the callback, oldest first. Refused keys never appear here.
        std::vector<juce::KeyPress> receivedKeys;
    };
} // namespace

// The numbers fit together: a margin of 18 on both sides leaves 420 - 36 = 384 for full-width
// rows. In the key row the caption ends at 18 + 96 = 114, where the value starts, and the button
// follows 10 pixels after the value ends at 186.
TEST_F (PreferencesTest, LaysOutItsWidgetsAt420By270)
{
    auto content = makeContent();
    EXPECT_EQ (content->getWidth(), 420);
    EXPECT_EQ (content->getHeight(), 270);

    const std::pair<const char*, juce::Rectangle<int>> expected[] = {
        { "titleLabel", { 18, 16, 384, 24 } },
        { "descriptionLabel", { 18, 40, 384, 34 } },
        { "exportTempoMapToggle", { 18, 82, 384, 26 } },
        { "exportMeterMapToggle", { 18, 108, 384, 26 } },
        { "exportMarkersToggle", { 18, 134, 384, 26 } },
        { "tapTempoTitleLabel", { 18, 178, 384, 24 } },
        { "markerKeyCaptionLabel", { 18, 202, 96, 30 } },
        { "markerKeyValueLabel", { 114, 202, 72, 30 } },
        { "changeMarkerKeyButton", { 196, 202, 92, 30 } },
        { "markerKeyStatusLabel", { 18, 232, 384, 22 } },
    };

    for (const auto& [id, bounds] : expected)
    {
        auto* widget = content->findChildWithID (id);
        // Must be fatal, because the next two checks dereference the pointer.
        ASSERT_NE (widget, nullptr) << id;
        EXPECT_EQ (widget->getBounds(), bounds) << id;
        EXPECT_TRUE (widget->isVisible()) << id;
    }
}

TEST_F (PreferencesTest, OpensShowingTheCurrentKeyIdle)
{
    auto content = makeContent (juce::KeyPress ('m'));
    EXPECT_EQ (label (*content, "markerKeyValueLabel").getText(), "M");
    EXPECT_EQ (child<juce::TextButton> (*content, "changeMarkerKeyButton").getButtonText(), "Change");
    EXPECT_EQ (label (*content, "markerKeyStatusLabel").getText(), "");

    // Not listening, every key goes on to the window, Escape included, which closes the dialog there.
    EXPECT_FALSE (content->keyPressed (juce::KeyPress ('a')));
    EXPECT_FALSE (content->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (receivedKeys.empty());
}

TEST_F (PreferencesTest, CapturesAcceptedKeysAndRefusesReservedOnes)
{
    const auto ctrl = juce::ModifierKeys::ctrlModifier;
    const auto shift = juce::ModifierKeys::shiftModifier;

    // One key pressed while listening. For a refused key receivedCode is not checked, and shown
    // stays "..." because the component goes on listening.
    struct Case
    {
        const char* name;
        juce::KeyPress key;
        bool accepted;
        int receivedCode;
        const char* shown;
    };

    // Letters reach the callback in lower case but are shown in upper case. Shift is tolerated and
    // dropped, so Shift+M arrives as a plain 'm', while Ctrl or Alt gets the key refused. Among
    // the arrows, Left and Right are reserved but Up is accepted.
    const Case cases[] = {
        { "A", juce::KeyPress ('A'), true, 'a', "A" },
        { "a", juce::KeyPress ('a'), true, 'a', "A" },
        { "Ctrl+M", juce::KeyPress ('M', ctrl, 0), false, 0, "..." },
        { "Alt+M", juce::KeyPress ('M', juce::ModifierKeys::altModifier, 0), false, 0, "..." },
        { "Shift+M", juce::KeyPress ('M', shift, 'M'), true, 'm', "M" },
        { "F5", juce::KeyPress (juce::KeyPress::F5Key), false, 0, "..." },
        { "F1", juce::KeyPress (juce::KeyPress::F1Key), false, 0, "..." },
        { "F35", juce::KeyPress (juce::KeyPress::F35Key), false, 0, "..." },
        { "Escape", juce::KeyPress (juce::KeyPress::escapeKey), false, 0, "..." },
        { "Space", juce::KeyPress (juce::KeyPress::spaceKey), false, 0, "..." },
        { "Left", juce::KeyPress (juce::KeyPress::leftKey), false, 0, "..." },
        { "Right", juce::KeyPress (juce::KeyPress::rightKey), false, 0, "..." },
        { "Up", juce::KeyPress (juce::KeyPress::upKey), true, juce::KeyPress::upKey, "cursor up" },
        { "Return", juce::KeyPress (juce::KeyPress::returnKey), true, juce::KeyPress::returnKey, "return" },
        { "7", juce::KeyPress ('7'), true, '7', "7" },
    };

    // Each case builds new content, since a refused key would leave the old one listening with its
    // warning showing.
    for (const auto& c : cases)
    {
        receivedKeys.clear();
        auto content = makeContent();
        clickChange (*content);
        ASSERT_EQ (label (*content, "markerKeyValueLabel").getText(), "...") << c.name;
        ASSERT_EQ (label (*content, "markerKeyStatusLabel").getText(), "Press a key...") << c.name;

        // True for refused keys as well: while listening the component consumes every key in the
        // table, so Escape does not travel on to the window.
        EXPECT_TRUE (content->keyPressed (c.key)) << c.name;

        const auto& status = label (*content, "markerKeyStatusLabel");
        EXPECT_EQ (label (*content, "markerKeyValueLabel").getText(), c.shown) << c.name;

        if (c.accepted)
        {
            EXPECT_EQ (child<juce::TextButton> (*content, "changeMarkerKeyButton").getButtonText(), "Change") << c.name;
            EXPECT_EQ (status.getText(), "") << c.name;
            EXPECT_EQ (status.findColour (juce::Label::textColourId), theme::textDim) << c.name;
            ASSERT_EQ (receivedKeys.size(), 1u) << c.name;
            EXPECT_EQ (receivedKeys[0].getKeyCode(), c.receivedCode) << c.name;
            // The callback gets a bare key code, with no modifiers and no text character, whatever
            // the original press carried.
            EXPECT_TRUE (receivedKeys[0].getModifiers() == juce::ModifierKeys()) << c.name;
            EXPECT_EQ (receivedKeys[0].getTextCharacter(), 0) << c.name;
        }
        else
        {
            EXPECT_EQ (child<juce::TextButton> (*content, "changeMarkerKeyButton").getButtonText(), "Listening")
                << c.name;
            EXPECT_EQ (status.getText(), "That key is reserved.") << c.name;
            EXPECT_EQ (status.findColour (juce::Label::textColourId), theme::warning) << c.name;
            EXPECT_TRUE (receivedKeys.empty()) << c.name;
        }
    }
}

TEST_F (PreferencesTest, ChangeAfterAReservedKeyKeepsTheWarningColourUntilAKeyIsAccepted)
{
    auto content = makeContent();
    clickChange (*content);
    content->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey));
    // The second click renews the prompt text but leaves the colour alone. Only the accepted 'k'
    // below brings back the dim colour.
    clickChange (*content);

    auto& status = label (*content, "markerKeyStatusLabel");
    EXPECT_EQ (status.getText(), "Press a key...");
    EXPECT_EQ (status.findColour (juce::Label::textColourId), theme::warning);
    EXPECT_EQ (child<juce::TextButton> (*content, "changeMarkerKeyButton").getButtonText(), "Listening");

    content->keyPressed (juce::KeyPress ('k'));
    EXPECT_EQ (status.getText(), "");
    EXPECT_EQ (status.findColour (juce::Label::textColourId), theme::textDim);
    EXPECT_EQ (label (*content, "markerKeyValueLabel").getText(), "K");

    // Listening ended with the accepted key: the next key is the window's again.
    EXPECT_FALSE (content->keyPressed (juce::KeyPress ('j')));
    EXPECT_EQ (receivedKeys.size(), 1u);
}

TEST_F (PreferencesTest, WithoutSettingsTheSwitchesOpenAsTempoAndMeterOnMarkersOff)
{
    ASSERT_FALSE (settingsFile().exists());
    auto content = makeContent();
    EXPECT_TRUE (child<juce::ToggleButton> (*content, "exportTempoMapToggle").getToggleState());
    EXPECT_TRUE (child<juce::ToggleButton> (*content, "exportMeterMapToggle").getToggleState());
    EXPECT_FALSE (child<juce::ToggleButton> (*content, "exportMarkersToggle").getToggleState());
    // Opening the component reads defaults without saving them; the file appears only after a
    // change.
    EXPECT_FALSE (settingsFile().exists());
}

TEST_F (PreferencesTest, OneClickSavesAllThreeSwitchesAtOnce)
{
    // A file holding only one of the switches: a click must write the other two as well.
    DragToDawExportPreferences::properties().setValue ("dragToDaw.exportTempoMap", false);
    ASSERT_EQ (storedValue ("dragToDaw.exportMarkers"), std::nullopt);

    auto content = makeContent();
    // The toggle takes its state from the stored false, not from the default, which would be on.
    ASSERT_FALSE (child<juce::ToggleButton> (*content, "exportTempoMapToggle").getToggleState());

    child<juce::ToggleButton> (*content, "exportMarkersToggle").triggerClick();
    pumpMessages();

    // Booleans are stored as the text "0" and "1". Tempo keeps its stored false, meter is written
    // with its default true, and markers has the state just clicked.
    EXPECT_EQ (storedValue ("dragToDaw.exportTempoMap"), juce::String ("0"));
    EXPECT_EQ (storedValue ("dragToDaw.exportMeterMap"), juce::String ("1"));
    EXPECT_EQ (storedValue ("dragToDaw.exportMarkers"), juce::String ("1"));

    // The second click must save the current state of every switch: markers stays "1" from the
    // first click instead of falling back to its default.
    child<juce::ToggleButton> (*content, "exportMeterMapToggle").triggerClick();
    pumpMessages();
    EXPECT_EQ (storedValue ("dragToDaw.exportMeterMap"), juce::String ("0"));
    EXPECT_EQ (storedValue ("dragToDaw.exportMarkers"), juce::String ("1"));
}

TEST_F (PreferencesTest, PaintsTheThemeBackground)
{
    auto content = makeContent();
    // The image starts out transparent, so background colour near two opposite corners shows that
    // paint filled it. Calling paint directly draws no child widgets.
    juce::Image image (juce::Image::ARGB, 420, 270, true);
    juce::Graphics g (image);
    content->paint (g);
    EXPECT_EQ (image.getPixelAt (5, 5), theme::background);
    EXPECT_EQ (image.getPixelAt (415, 265), theme::background);
}

TEST_F (PreferencesTest, MarkerKeyTexts)
{
    // Covers the three kinds of result: letters in upper case, named keys by their JUCE
    // description with Shift left out, and "M" for an invalid key.
    const std::pair<juce::KeyPress, const char*> cases[] = {
        { juce::KeyPress ('q'), "Q" },
        { juce::KeyPress ('Q'), "Q" },
        { juce::KeyPress ('Q', juce::ModifierKeys::shiftModifier, 0), "Q" },
        { juce::KeyPress ('5'), "5" },
        { juce::KeyPress (juce::KeyPress::downKey), "cursor down" },
        { juce::KeyPress (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0), "tab" },
        { juce::KeyPress(), "M" },
    };

    for (const auto& [key, text] : cases)
        EXPECT_EQ (DragToDawPreferencesComponent::markerKeyText (key), text) << text;
}

TEST_F (PreferencesTest, ScreenFoldsSavesAndReloadsTheMarkerKey)
{
    struct Case
    {
        juce::KeyPress key;
        int storedCode;
        const char* text;
    };

    // The cases share one settings file with no reset between them. The last, an invalid key, must
    // therefore overwrite the '7' left by the case before it with 'm'.
    const Case cases[] = {
        { juce::KeyPress ('Q', juce::ModifierKeys::shiftModifier, 'Q'), 'q', "Q" },
        { juce::KeyPress ('k'), 'k', "K" },
        { juce::KeyPress (juce::KeyPress::upKey), juce::KeyPress::upKey, "cursor up" },
        { juce::KeyPress ('7'), '7', "7" },
        { juce::KeyPress(), 'm', "M" },
    };

    for (const auto& c : cases)
    {
        {
            // This screen lives in its own block, so it is gone before the next one opens and the
            // key can only come back from the settings.
            MainComponent screen;
            screen.setTapTempoMarkerKey (c.key);
            // The code is stored as decimal text: Shift+Q is folded to 'q' and saved as "113".
            EXPECT_EQ (screen.getTapTempoMarkerKeyText(), c.text) << c.text;
            // On disk at once, without waiting for the screen to go.
            EXPECT_EQ (storedValue ("tapTempo.markerKeyCode"), juce::String (c.storedCode)) << c.text;
        }

        MainComponent reopened;
        EXPECT_EQ (reopened.getTapTempoMarkerKeyText(), c.text) << c.text;
    }
}

TEST_F (PreferencesTest, ScreenReadsAStoredCapitalOrInvalidCodeAsALetterKey)
{
    // A capital written straight into the settings still works as a letter, while zero and
    // negative codes fall back to M.
    const std::pair<int, const char*> cases[] = { { 'T', "T" }, { 0, "M" }, { -5, "M" } };

    for (const auto& [stored, text] : cases)
    {
        DragToDawExportPreferences::properties().setValue ("tapTempo.markerKeyCode", stored);
        MainComponent screen;
        EXPECT_EQ (screen.getTapTempoMarkerKeyText(), text) << stored;
    }

    // Removes the -5 left by the loop, so this screen meets a missing value instead of an invalid
    // one.
    DragToDawExportPreferences::properties().removeValue ("tapTempo.markerKeyCode");
    MainComponent screen;
    EXPECT_EQ (screen.getTapTempoMarkerKeyText(), "M");
}

} // namespace quorvel
