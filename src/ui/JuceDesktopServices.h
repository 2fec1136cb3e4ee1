#pragma once

#include "ui/DesktopServices.h"
#include "ui/DialogKeyboard.h"
#include "ui/FileChooserWindow.h"
#include "ui/ProgramLaunchWatch.h"

#include <memory>
#include <utility>
#include <vector>

namespace quorvel
{

// The real desktop: JUCE's alert windows, menus, its own file browser (the same on every Linux
// desktop and under Xvfb), the system clipboard, clock and file drag.
class JuceDesktopServices final : public DesktopServices
{
public:
    JuceDesktopServices() = default;
    ~JuceDesktopServices() override;

    void showMessage (MessageIcon icon, const juce::String& title, const juce::String& message,
                      juce::Component* associatedComponent) override;
    void askOkCancel (MessageIcon icon, const juce::String& title, const juce::String& message,
                      const juce::String& firstButton, const juce::String& secondButton,
                      juce::Component* associatedComponent, std::function<void (int)> onResult) override;
    void askYesNoCancel (MessageIcon icon, const juce::String& title, const juce::String& message,
                         const juce::String& firstButton, const juce::String& secondButton,
                         const juce::String& thirdButton, juce::Component* associatedComponent,
                         std::function<void (int)> onResult) override;
    void showDialog (std::unique_ptr<juce::AlertWindow> window,
                     std::function<void (int, juce::AlertWindow&)> onResult) override;
    bool bringOpenDialogToFront() override;
    void showPopupMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                        std::function<void (int)> onResult) override;
    void chooseFileToSave (const FileDialogRequest& request,
                           std::function<void (const juce::File&)> onChosen) override;
    void chooseFileToOpen (const FileDialogRequest& request,
                           std::function<void (const juce::File&)> onChosen) override;
    void copyTextToClipboard (const juce::String& text) override;
    juce::String getTextFromClipboard() override;
    juce::Time getCurrentTime() override;
    double getMillisecondCounterHiRes() override;
    bool isKeyCurrentlyDown (int keyCode) override;
    bool performExternalDragDropOfFiles (const juce::StringArray& files, bool canMoveFiles,
                                         juce::Component* sourceComponent,
                                         std::function<void()> onFinished) override;
    void openWebAddress (const juce::String& address, std::function<void (bool)> onOutcome) override;

    // Frees the choosers still open; called before JUCE shuts down.
    void releasePendingChoosers();
    // Stops watching the browser launches still running; called before JUCE shuts down.
    void releaseLaunchWatches();

private:
    void launchChooser (const FileDialogRequest& request, int flags, std::function<void (const juce::File&)> onChosen);

    std::vector<std::unique_ptr<FileChooserWindow>> pendingChoosers;
    std::vector<std::unique_ptr<ProgramLaunchWatch>> launchWatches;
    // Keyboard helpers given to boxes that JUCE opened itself, each kept while its box exists.
    std::vector<std::pair<juce::Component::SafePointer<juce::Component>, std::unique_ptr<DialogKeyboard>>> adoptedKeyboards;
};

} // namespace quorvel
