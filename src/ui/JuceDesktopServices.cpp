#include "ui/JuceDesktopServices.h"

#include "core/Utf8Text.h"
#include "ui/DialogKeyboard.h"
#include "ui/FileChooserKeyboard.h"
#include "ui/KeyboardReturn.h"
#include "ui/x11/X11ClipboardText.h"
#include "ui/x11/WindowStacking.h"

#include <algorithm>

namespace quorvel
{
namespace
{
    juce::MessageBoxIconType toJuceIcon (MessageIcon icon)
    {
        switch (icon)
        {
            case MessageIcon::information: return juce::MessageBoxIconType::InfoIcon;
            case MessageIcon::warning: return juce::MessageBoxIconType::WarningIcon;
            case MessageIcon::question: return juce::MessageBoxIconType::QuestionIcon;
            case MessageIcon::none: break;
        }

        return juce::MessageBoxIconType::NoIcon;
    }

    juce::MessageBoxOptions makeOptions (MessageIcon icon, const juce::String& title, const juce::String& message,
                                         juce::Component* associatedComponent, const juce::StringArray& buttons)
    {
        auto options = juce::MessageBoxOptions()
                           .withIconType (toJuceIcon (icon))
                           .withTitle (title)
                           .withMessage (message)
                           .withAssociatedComponent (associatedComponent);

        for (const auto& button : buttons)
            options = options.withButton (button);

        return options;
    }

    template <typename Callback>
    bool isCallable (const Callback& callback)
    {
        if constexpr (std::is_constructible_v<bool, const Callback&>)
            return static_cast<bool> (callback);
        else
            return true;
    }

    // Whatever had the keyboard as the box opened gets it back before the answer is handled (which
    // may move it on purpose).
    template <typename Callback>
    auto withFocusRestored (OpeningBox box, Callback callback)
    {
        return [restoreFocus = keepKeyboardForReturn (box), callback = std::move (callback)] (auto&&... answer)
        {
            restoreFocus();

            if (isCallable (callback))
                callback (std::forward<decltype (answer)> (answer)...);
        };
    }

    // Wraps an answer so that it owns what must live as long as the dialog that gives it (its
    // keyboard helper): the modal manager deletes the answer after the window.
    template <typename Owned, typename Callback>
    auto keepingAlive (std::shared_ptr<Owned> owned, Callback callback)
    {
        return [owned = std::move (owned), callback = std::move (callback)] (auto&&... answer)
        {
            callback (std::forward<decltype (answer)> (answer)...);
        };
    }

    // Shows a JUCE box, which becomes the modal window, with the keyboard helper attached.
    void showBox (const juce::MessageBoxOptions& options, std::function<void (int)> onResult)
    {
        auto keyboard = std::make_shared<std::unique_ptr<DialogKeyboard>>();
        juce::AlertWindow::showAsync (options, keepingAlive (keyboard, withFocusRestored (OpeningBox::takesTheKeyboard, std::move (onResult))));

        if (auto* box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent()))
            *keyboard = std::make_unique<DialogKeyboard> (*box);
    }

} // namespace

JuceDesktopServices::~JuceDesktopServices()
{
    releasePendingChoosers();
    releaseLaunchWatches();
}

void JuceDesktopServices::releaseLaunchWatches()
{
    launchWatches.clear();
}

void JuceDesktopServices::openWebAddress (const juce::String& address, std::function<void (bool)> onOutcome)
{
    // Process::openDocument goes through /bin/sh and reports success whenever fork works, so a
    // missing browser would never be noticed: xdg-open runs directly, the address its one argument,
    // and its exit code is watched. One still running after a few seconds has found a browser.
    constexpr double patienceMs = 3000.0;

    launchWatches.erase (std::remove_if (launchWatches.begin(), launchWatches.end(),
                                         [] (const auto& watch) { return watch->isFinished(); }),
                         launchWatches.end());
    launchWatches.push_back (std::make_unique<ProgramLaunchWatch> (juce::StringArray { "xdg-open", address }, patienceMs,
                                                                   withFocusRestored (OpeningBox::leavesTheKeyboard, std::move (onOutcome))));
}

void JuceDesktopServices::releasePendingChoosers()
{
    pendingChoosers.clear();
}

void JuceDesktopServices::showMessage (MessageIcon icon, const juce::String& title, const juce::String& message,
                                       juce::Component* associatedComponent)
{
    showBox (makeOptions (icon, title, message, associatedComponent, { "OK" }), {});
}

void JuceDesktopServices::askOkCancel (MessageIcon icon, const juce::String& title, const juce::String& message,
                                       const juce::String& firstButton, const juce::String& secondButton,
                                       juce::Component* associatedComponent, std::function<void (int)> onResult)
{
    showBox (makeOptions (icon, title, message, associatedComponent, { firstButton, secondButton }), std::move (onResult));
}

void JuceDesktopServices::askYesNoCancel (MessageIcon icon, const juce::String& title, const juce::String& message,
                                          const juce::String& firstButton, const juce::String& secondButton,
                                          const juce::String& thirdButton, juce::Component* associatedComponent,
                                          std::function<void (int)> onResult)
{
    showBox (makeOptions (icon, title, message, associatedComponent, { firstButton, secondButton, thirdButton }),
             std::move (onResult));
}

void JuceDesktopServices::showDialog (std::unique_ptr<juce::AlertWindow> window,
                                      std::function<void (int, juce::AlertWindow&)> onResult)
{
    if (window == nullptr)
        return;

    auto* dialog = window.release();
    juce::Component::SafePointer<juce::AlertWindow> safeDialog (dialog);
    auto answer = keepingAlive (std::make_shared<DialogKeyboard> (*dialog),
                                withFocusRestored (OpeningBox::takesTheKeyboard, [safeDialog, onResult = std::move (onResult)] (int result)
    {
        if (auto* shown = safeDialog.getComponent(); shown != nullptr && onResult != nullptr)
            onResult (result, *shown);
    }));

    // The modal manager deletes the window after this callback has read its fields.
    dialog->enterModalState (true, juce::ModalCallbackFunction::create (std::move (answer)), true);
}

// Every box, dialog and file dialog of the application is a modal top-level window (a popup menu is
// not one, and closes by itself): the modal manager knows them all, also those that did not come
// through here (Preferences, About).
bool JuceDesktopServices::bringOpenDialogToFront()
{
    auto* foremost = stackModalWindowsInOrder();

    if (foremost == nullptr)
        return false;

    adoptedKeyboards.erase (std::remove_if (adoptedKeyboards.begin(), adoptedKeyboards.end(),
                                            [] (const auto& adopted) { return adopted.first == nullptr; }),
                            adoptedKeyboards.end());

    if (DialogKeyboard::takeKeyboardBackInForemostDialog())
        return true;

    // A box JUCE opened itself (the chooser's "File already exists") has no helper yet: it gets
    // one, which asks for the focus until it comes and lives as long as the box.
    if (auto* box = dynamic_cast<juce::AlertWindow*> (foremost))
        adoptedKeyboards.emplace_back (box, std::make_unique<DialogKeyboard> (*box));
    else if (auto* peer = foremost->getPeer())
        peer->grabFocus();

    return true;
}

void JuceDesktopServices::showPopupMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                                         std::function<void (int)> onResult)
{
    juce::PopupMenu copy (menu);
    copy.showMenuAsync (options, withFocusRestored (OpeningBox::leavesTheKeyboard, std::move (onResult)));
}

void JuceDesktopServices::launchChooser (const FileDialogRequest& request, int flags,
                                         std::function<void (const juce::File&)> onChosen)
{
    // JUCE's own browser: 7.0.5's zenity road changes the process's working folder and its kdialog
    // road ignores the overwrite flag.
    auto chooser = std::make_unique<FileChooserWindow> (request.title, request.initialFileOrFolder, request.patterns, flags);
    auto* launched = chooser.get();
    pendingChoosers.push_back (std::move (chooser));

    auto keyboard = std::make_shared<std::unique_ptr<FileChooserKeyboard>>();
    auto answer = keepingAlive (keyboard, withFocusRestored (OpeningBox::takesTheKeyboard, std::move (onChosen)));
    launched->launch ([this, launched, answer] (const juce::File& result)
    {
        // The chooser is still inside its own call: free it once that call has returned.
        juce::MessageManager::callAsync ([this, launched]
        {
            pendingChoosers.erase (std::remove_if (pendingChoosers.begin(), pendingChoosers.end(),
                                                   [launched] (const auto& c) { return c.get() == launched; }),
                                   pendingChoosers.end());
        });

        answer (result);
    });

    *keyboard = std::make_unique<FileChooserKeyboard> (launched->getDialogBox());
}

void JuceDesktopServices::chooseFileToSave (const FileDialogRequest& request,
                                            std::function<void (const juce::File&)> onChosen)
{
    auto flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles;

    if (request.warnAboutOverwriting)
        flags |= juce::FileBrowserComponent::warnAboutOverwriting;

    launchChooser (request, flags, std::move (onChosen));
}

void JuceDesktopServices::chooseFileToOpen (const FileDialogRequest& request,
                                            std::function<void (const juce::File&)> onChosen)
{
    launchChooser (request, juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                   std::move (onChosen));
}

void JuceDesktopServices::copyTextToClipboard (const juce::String& text)
{
    juce::SystemClipboard::copyTextToClipboard (text);
}

juce::String JuceDesktopServices::getTextFromClipboard()
{
    // Other programs put any bytes there, and JUCE decodes half of a surrogate pair as a character.
    // On X11 the text is read with room for a holder that answers late.
    if (const auto text = readX11ClipboardText())
        return withInvalidUtf8Replaced (*text);

    return withInvalidUtf8Replaced (juce::SystemClipboard::getTextFromClipboard());
}

juce::Time JuceDesktopServices::getCurrentTime()
{
    return juce::Time::getCurrentTime();
}

double JuceDesktopServices::getMillisecondCounterHiRes()
{
    return juce::Time::getMillisecondCounterHiRes();
}

bool JuceDesktopServices::isKeyCurrentlyDown (int keyCode)
{
    return juce::KeyPress::isKeyCurrentlyDown (keyCode);
}

bool JuceDesktopServices::performExternalDragDropOfFiles (const juce::StringArray& files, bool canMoveFiles,
                                                          juce::Component* sourceComponent,
                                                          std::function<void()> onFinished)
{
    return juce::DragAndDropContainer::performExternalDragDropOfFiles (files, canMoveFiles, sourceComponent,
                                                                       std::move (onFinished));
}

} // namespace quorvel
