#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace quorvel
{

// JUCE's own file chooser (its file browser in its chooser window, as juce::FileChooser shows it when
// no native dialog is asked for), which also answers a close request: the window manager's close
// button or Alt+F4 cancels it exactly as Escape and Cancel do.
//
// JUCE 7.0.5's chooser window does not handle a close request at all, and juce::FileChooser builds
// that window itself, so nothing can teach it: the chooser stayed open whatever the window manager
// asked, while every other box of the application closes.
class FileChooserWindow
{
public:
    // flags are juce::FileBrowserComponent's; patterns the wildcards of the files shown ("*" when empty).
    FileChooserWindow (const juce::String& title, const juce::File& initialFileOrFolder, const juce::String& patterns,
                       int flags);
    // A chooser still open is cancelled without a word to its caller.
    ~FileChooserWindow();

    // Shows the chooser as the modal window and returns at once. onFinished gets the file chosen, or
    // no file when the chooser was cancelled; it is never called once this object is gone.
    void launch (std::function<void (const juce::File&)> onFinished);

    juce::FileChooserDialogBox& getDialogBox();

    // The chooser window's Cancel button, the one that Escape clicks.
    static juce::Button* findCancelButton (juce::FileChooserDialogBox& dialogBox);

private:
    class DialogBox;

    juce::WildcardFileFilter filter;
    juce::FileBrowserComponent browser;
    std::unique_ptr<DialogBox> dialogBox;

    JUCE_DECLARE_WEAK_REFERENCEABLE (FileChooserWindow)
    JUCE_DECLARE_NON_COPYABLE (FileChooserWindow)
};

} // namespace quorvel
