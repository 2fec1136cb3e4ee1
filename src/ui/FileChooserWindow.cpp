#include "ui/FileChooserWindow.h"

#include "ui/ApplicationWindows.h"

#include <utility>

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

    // JUCE centres a window over the one it last saw active, which it learns some moments after that
    // window gained the keyboard: on a busy machine a chooser asked for at once came out centred on
    // the screen. With none seen yet, the application's window in front stands in (the chooser
    // itself is not on the desktop yet).
    juce::Component* windowToCentreOver()
    {
        if (auto* active = juce::TopLevelWindow::getActiveTopLevelWindow())
            return active;

        return frontApplicationWindow();
    }
} // namespace

class FileChooserWindow::DialogBox final : public juce::FileChooserDialogBox
{
public:
    template <typename... Arguments>
    explicit DialogBox (Arguments&&... arguments) : juce::FileChooserDialogBox (std::forward<Arguments> (arguments)...)
    {
        // JUCE's chooser window goes on the desktop as it is made, at its smallest size: the window
        // a window manager has seen at that size was now and then framed, or sized back late, at
        // 300 x 300. It goes there again only once it has its size and place (launch).
        removeFromDesktop();
    }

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
    dialogBox->centreWithDefaultSize (windowToCentreOver());
    dialogBox->addToDesktop();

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
