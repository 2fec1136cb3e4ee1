#include "ui/FileChooserWindow.h"

namespace quorvel
{
namespace
{
    template <typename Found>
    Found* findDescendant (juce::Component& parent, const std::function<bool (Found&)>& wanted)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* found = dynamic_cast<Found*> (child); found != nullptr && wanted (*found))
                return found;

            if (auto* deeper = findDescendant (*child, wanted))
                return deeper;
        }

        return nullptr;
    }
} // namespace

class FileChooserWindow::DialogBox final : public juce::FileChooserDialogBox
{
public:
    using juce::FileChooserDialogBox::FileChooserDialogBox;

    // A close request is Escape's road: the Cancel button is clicked. A window that a box it asked
    // blocks ("File already exists") stays, as it does for Escape: the box is answered first.
    void userTriedToCloseWindow() override
    {
        if (isCurrentlyBlockedByAnotherModalComponent())
            return;

        if (auto* cancel = findCancelButton (*this); cancel != nullptr && cancel->isShowing())
            cancel->triggerClick();
    }
};

FileChooserWindow::FileChooserWindow (const juce::String& title, const juce::File& initialFileOrFolder,
                                      const juce::String& patterns, int flags)
    : filter (patterns.containsNonWhitespaceChars() ? patterns : juce::String ("*"), {}, {}),
      browser (flags, initialFileOrFolder, &filter, nullptr),
      dialogBox (std::make_unique<DialogBox> (title, juce::String(), browser,
                                              (flags & juce::FileBrowserComponent::warnAboutOverwriting) != 0,
                                              browser.findColour (juce::AlertWindow::backgroundColourId), nullptr))
{
}

FileChooserWindow::~FileChooserWindow()
{
    dialogBox->exitModalState (0);
}

void FileChooserWindow::launch (std::function<void (const juce::File&)> onFinished)
{
    dialogBox->centreWithDefaultSize (nullptr);

    const juce::WeakReference<FileChooserWindow> self (this);
    dialogBox->enterModalState (true, juce::ModalCallbackFunction::create ([self, onFinished = std::move (onFinished)] (int result)
    {
        if (self == nullptr)
            return;

        const auto chosen = result != 0 && self->browser.getNumSelectedFiles() > 0 ? self->browser.getSelectedFile (0)
                                                                                    : juce::File();

        if (onFinished != nullptr)
            onFinished (chosen);
    }),
                                false);
}

juce::FileChooserDialogBox& FileChooserWindow::getDialogBox()
{
    return *dialogBox;
}

juce::Button* FileChooserWindow::findCancelButton (juce::FileChooserDialogBox& box)
{
    return findDescendant<juce::Button> (box, [] (juce::Button& button)
                                         { return button.isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::escapeKey)); });
}

} // namespace quorvel
