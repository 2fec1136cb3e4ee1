#include "ui/FileChooserKeyboard.h"

#include "support/MessageLoop.h"
#include "support/TestSupport.h"
#include "ui/calculator/PanelTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// JUCE's own file chooser, headless: its window never has the window system's focus, so every key
// takes the road the keys typed at once take on screen. FileChoosersOnScreenTest types for real,
// into each field once the chooser has the focus.
namespace quorvel
{
namespace
{
    constexpr int notAnswered = -1;

    // A chooser as JuceDesktopServices opens one, in a scratch folder that holds one project.
    struct Chooser
    {
        testing::ScratchFolder scratch;
        juce::WildcardFileFilter filter { "*.qvproj", {}, {} };
        std::unique_ptr<juce::FileBrowserComponent> browser;
        std::unique_ptr<juce::FileChooserDialogBox> box;
        std::unique_ptr<FileChooserKeyboard> keyboard;
        int answer = notAnswered;

        // Save proposes a name, as the project's Save does; Open starts in the folder.
        explicit Chooser (bool save)
        {
            testing::ensureHeadlessMonitor();
            EXPECT_TRUE (scratch.file ("Harbour.qvproj").replaceWithText ("{}"));

            const auto mode = save ? juce::FileBrowserComponent::saveMode : juce::FileBrowserComponent::openMode;
            browser = std::make_unique<juce::FileBrowserComponent> (mode | juce::FileBrowserComponent::canSelectFiles,
                                                                    save ? scratch.file ("Untitled Project.qvproj") : scratch.folder,
                                                                    &filter, nullptr);
            box = std::make_unique<juce::FileChooserDialogBox> (save ? "Save Quorvel Project" : "Open Quorvel Project", juce::String(),
                                                                *browser, true, juce::Colours::white, nullptr);
            box->centreWithDefaultSize (nullptr);
            box->enterModalState (true, juce::ModalCallbackFunction::create ([this] (int result) { answer = result; }), false);
            keyboard = std::make_unique<FileChooserKeyboard> (*box);
        }

        ~Chooser()
        {
            keyboard.reset();
            box->exitModalState (0);
            box.reset();
            browser.reset();
            testing::pumpPosted();
        }

        // As the window system delivers a key: to the focused component, or to the window.
        void press (const juce::KeyPress& key)
        {
            ASSERT_NE (box->getPeer(), nullptr);
            box->getPeer()->handleKeyPress (key);
            testing::pumpPosted();
        }

        void type (const juce::String& text)
        {
            for (auto character : text)
                press (juce::KeyPress (static_cast<int> (character), {}, character));
        }

        bool waitForAnswer() { return testing::pumpUntil ([this] { return answer != notAnswered; }); }
    };

    const juce::KeyPress returnKey { juce::KeyPress::returnKey };
    const juce::KeyPress escape { juce::KeyPress::escapeKey };
} // namespace

TEST (FileChooserKeyboard, TheFileNameBoxTakesTheKeysWithTheProposedNameSelected)
{
    for (const auto save : { true, false })
    {
        SCOPED_TRACE (save ? "save" : "open");
        Chooser c (save);
        auto* nameBox = c.keyboard->getFileNameBox();

        ASSERT_NE (nameBox, nullptr);
        EXPECT_EQ (nameBox->getParentComponent(), c.browser.get());
        EXPECT_EQ (c.keyboard->getIntendedComponent(), nameBox);
        EXPECT_EQ (nameBox->getText(), save ? "Untitled Project.qvproj" : "");
        EXPECT_EQ (nameBox->getHighlightedText(), nameBox->getText());
        ASSERT_NE (c.keyboard->getCancelButton(), nullptr);
        EXPECT_EQ (c.keyboard->getCancelButton()->getButtonText(), "Cancel");
    }
}

// Keys typed the moment the chooser opens: what Return chooses, and that Escape chooses nothing.
TEST (FileChooserKeyboard, KeysTypedAtOnceChooseOrCancel)
{
    struct Case
    {
        const char* name;
        bool save;
        const char* typed;
        juce::KeyPress last;
        int answer;
        const char* chosen;
    };

    const Case cases[] = {
        { "a typed name replaces the proposed one", true, "Cue Notes", returnKey, 1, "Cue Notes" },
        { "a typed name opens that file", false, "Harbour.qvproj", returnKey, 1, "Harbour.qvproj" },
        { "escape after typing cancels a save", true, "lost", escape, 0, nullptr },
        { "escape cancels an open", false, "Harbour.qvproj", escape, 0, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Chooser chooser (c.save);

        chooser.type (c.typed);
        chooser.press (c.last);

        ASSERT_TRUE (chooser.waitForAnswer());
        EXPECT_EQ (chooser.answer, c.answer);
        EXPECT_FALSE (chooser.box->isVisible() && chooser.box->isCurrentlyModal());

        if (c.chosen != nullptr)
        {
            EXPECT_EQ (chooser.browser->getSelectedFile (0), chooser.scratch.file (c.chosen));
        }
    }
}

} // namespace quorvel
