#pragma once

#include "core/LocalDate.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace quorvel
{

enum class MessageIcon
{
    none,
    information,
    warning,
    question
};

struct FileDialogRequest
{
    juce::String title;
    // A file proposes its name in a save dialog; a folder only sets where the dialog starts.
    juce::File initialFileOrFolder;
    juce::String patterns;
    // Save dialogs only: the dialog asks before the user picks an existing file.
    bool warnAboutOverwriting = true;
};

// Everything a screen asks of the desktop: boxes, questions, dialogs, menus, file choosers, the
// clipboard, the clock and dragging files out. Screens reach it through desktopServices(), so tests
// can script the answers and set the clock instead of opening windows and waiting.
//
// Every call is asynchronous: the answer arrives through the callback after the call returned.
// Keyboard focus goes back to the component that had it before the callback runs.
class DesktopServices
{
public:
    virtual ~DesktopServices() = default;

    // A box with the single button "OK" and no answer.
    virtual void showMessage (MessageIcon icon, const juce::String& title, const juce::String& message,
                              juce::Component* associatedComponent = nullptr) = 0;

    // Two buttons; the answer is 1 for the first and 0 for the second (also Escape).
    virtual void askOkCancel (MessageIcon icon, const juce::String& title, const juce::String& message,
                              const juce::String& firstButton, const juce::String& secondButton,
                              juce::Component* associatedComponent, std::function<void (int)> onResult) = 0;

    // Three buttons; the answer is 1 for the first, 2 for the second and 0 for the third (also Escape).
    virtual void askYesNoCancel (MessageIcon icon, const juce::String& title, const juce::String& message,
                                 const juce::String& firstButton, const juce::String& secondButton,
                                 const juce::String& thirdButton, juce::Component* associatedComponent,
                                 std::function<void (int)> onResult) = 0;

    // A dialog the caller built (its own buttons, text editors, combo boxes or components), shown
    // modally; the answer is the return value of the button that closed it. The window is deleted
    // after the callback, so the callback reads its fields.
    virtual void showDialog (std::unique_ptr<juce::AlertWindow> window,
                             std::function<void (int result, juce::AlertWindow& window)> onResult) = 0;

    // While a box, question, dialog or file dialog is open, brings it to the front, gives it the
    // keyboard back (a field keeps its text and caret) and answers true: a close request then waits
    // until the user has finished or cancelled it. False when none is open.
    virtual bool bringOpenDialogToFront() = 0;

    // The answer is the chosen item's id, 0 when the menu was dismissed.
    virtual void showPopupMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                                std::function<void (int)> onResult) = 0;

    // The answer is the chosen file, or a default juce::File when the dialog was cancelled.
    virtual void chooseFileToSave (const FileDialogRequest& request,
                                   std::function<void (const juce::File&)> onChosen) = 0;
    virtual void chooseFileToOpen (const FileDialogRequest& request,
                                   std::function<void (const juce::File&)> onChosen) = 0;

    virtual void copyTextToClipboard (const juce::String& text) = 0;
    virtual juce::String getTextFromClipboard() = 0;

    // The wall clock, in local time: "today" comes from here.
    virtual juce::Time getCurrentTime() = 0;
    // Short timings (flashes, slides, toasts) in milliseconds.
    virtual double getMillisecondCounterHiRes() = 0;
    // Whether a key (a juce::KeyPress key code) is held down right now.
    virtual bool isKeyCurrentlyDown (int keyCode) = 0;

    // Hands a web address to the desktop's default browser. onOutcome gets false when no program
    // took it; the answer may take a few seconds, and the message loop keeps running meanwhile.
    virtual void openWebAddress (const juce::String& address, std::function<void (bool opened)> onOutcome) = 0;

    // Starts dragging files out of the application; false when the platform would not start it.
    // Call it from mouseDrag. onFinished runs when the drag ends.
    virtual bool performExternalDragDropOfFiles (const juce::StringArray& files, bool canMoveFiles,
                                                 juce::Component* sourceComponent,
                                                 std::function<void()> onFinished) = 0;
};

// The services in force: the JUCE desktop unless a ScopedDesktopServices replaced it.
DesktopServices& desktopServices();

// Closes what the JUCE desktop still holds open (file choosers); the application calls it at
// shutdown, before JUCE goes away.
void releaseDesktopServices();

// Puts other services in force for its lifetime (tests), restoring the previous ones after.
class ScopedDesktopServices
{
public:
    explicit ScopedDesktopServices (DesktopServices& replacement);
    ~ScopedDesktopServices();

private:
    DesktopServices* previous = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ScopedDesktopServices)
};

// Today's date in local time, from desktopServices().
LocalDate todayLocalDate();

// Where file dialogs start: the user's Documents folder, or home when it is missing. Always absolute.
juce::File defaultDialogFolder();

// For flows that add or change the extension after the save dialog returned: when the adjusted file
// differs from the chosen one and exists, asks "File Already Exists" first. onDecision gets true to
// go on writing `adjusted`, false when the user cancelled (write nothing).
void confirmReplaceAdjustedFile (const juce::File& chosen, const juce::File& adjusted,
                                 juce::Component* associatedComponent, std::function<void (bool)> onDecision);

} // namespace quorvel
