#pragma once

#include "ui/DesktopServices.h"

#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace quorvel::testing
{

// Stands in for the desktop in component tests: records every box, question, dialog, menu, file
// dialog, clipboard copy and drag, and answers them from scripts or when the test says so. Install it
// with ScopedDesktopServices. Nothing opens a window; the clock moves only when the test moves it.
//
// Answers are delivered like the real desktop delivers them: after the call returned. Scripted
// answers are posted to the message loop (pump it with pumpMessages()); answer()/chooseFile() deliver
// at once, since the call returned long before.
class RecordingDesktopServices final : public DesktopServices
{
public:
    enum class Kind
    {
        message,
        okCancel,
        yesNoCancel,
        dialog,
        popupMenu,
        saveDialog,
        openDialog
    };

    struct Request
    {
        Kind kind = Kind::message;
        MessageIcon icon = MessageIcon::none;
        juce::String title;
        juce::String message;
        juce::StringArray buttons;
        juce::Component* associatedComponent = nullptr;
        std::unique_ptr<juce::AlertWindow> window;
        juce::PopupMenu menu;
        juce::PopupMenu::Options menuOptions;
        FileDialogRequest fileRequest;
        std::function<void (int)> onResult;
        std::function<void (int, juce::AlertWindow&)> onDialogResult;
        std::function<void (const juce::File&)> onChosen;
        bool answered = false;
    };

    // Results for questions, dialogs and menus, taken in order as they are shown.
    std::deque<int> scriptedResults;
    // Files for file dialogs, taken in order; a default juce::File cancels.
    std::deque<juce::File> scriptedFiles;
    // Whether each drag starts; when empty, drags start.
    std::deque<bool> scriptedDragStarts;
    // Whether each web address finds a browser, taken in order; when empty, it does.
    std::deque<bool> scriptedWebOpens;

    std::vector<std::unique_ptr<Request>> requests;
    std::vector<juce::StringArray> drags;
    std::vector<std::function<void()>> dragFinishers;
    juce::String clipboard;
    juce::StringArray openedWebAddresses;
    juce::Time now { 2026, 0, 15, 10, 0 }; // 15 January 2026, 10:00 local time
    double milliseconds = 1000.0;
    // Key codes held down, as isKeyCurrentlyDown reports them.
    std::set<int> keysDown;
    // How often an open question or dialog was brought to the front.
    int broughtToFront = 0;

    void setToday (int year, int month, int day) { now = juce::Time (year, month - 1, day, 10, 0); }
    void advanceMilliseconds (double delta) { milliseconds += delta; }

    void showMessage (MessageIcon icon, const juce::String& title, const juce::String& message,
                      juce::Component* associatedComponent) override
    {
        auto& request = add (Kind::message, icon, title, message, associatedComponent);
        request.buttons.add ("OK");
        request.answered = true;
    }

    void askOkCancel (MessageIcon icon, const juce::String& title, const juce::String& message,
                      const juce::String& firstButton, const juce::String& secondButton,
                      juce::Component* associatedComponent, std::function<void (int)> onResult) override
    {
        auto& request = add (Kind::okCancel, icon, title, message, associatedComponent);
        request.buttons = { firstButton, secondButton };
        request.onResult = std::move (onResult);
        answerFromScript (request);
    }

    void askYesNoCancel (MessageIcon icon, const juce::String& title, const juce::String& message,
                         const juce::String& firstButton, const juce::String& secondButton,
                         const juce::String& thirdButton, juce::Component* associatedComponent,
                         std::function<void (int)> onResult) override
    {
        auto& request = add (Kind::yesNoCancel, icon, title, message, associatedComponent);
        request.buttons = { firstButton, secondButton, thirdButton };
        request.onResult = std::move (onResult);
        answerFromScript (request);
    }

    void showDialog (std::unique_ptr<juce::AlertWindow> window,
                     std::function<void (int, juce::AlertWindow&)> onResult) override
    {
        // JUCE 7 keeps a dialog's message private: tests read the window's fields instead.
        auto& request = add (Kind::dialog, MessageIcon::none, window != nullptr ? window->getName() : juce::String(),
                             {}, nullptr);
        request.window = std::move (window);
        request.onDialogResult = std::move (onResult);
        answerFromScript (request);
    }

    // A question, dialog or file dialog without its answer is open, as the real one stays open; a
    // menu closes by itself and a message box is answered when shown.
    bool bringOpenDialogToFront() override
    {
        const auto open = firstUnanswered ({ Kind::okCancel, Kind::yesNoCancel, Kind::dialog, Kind::saveDialog,
                                             Kind::openDialog })
                          != nullptr;
        broughtToFront += open ? 1 : 0;
        return open;
    }

    void showPopupMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                        std::function<void (int)> onResult) override
    {
        auto& request = add (Kind::popupMenu, MessageIcon::none, {}, {}, nullptr);
        request.menu = menu;
        request.menuOptions = options;
        request.onResult = std::move (onResult);
        answerFromScript (request);
    }

    void chooseFileToSave (const FileDialogRequest& fileRequest,
                           std::function<void (const juce::File&)> onChosen) override
    {
        addFileDialog (Kind::saveDialog, fileRequest, std::move (onChosen));
    }

    void chooseFileToOpen (const FileDialogRequest& fileRequest,
                           std::function<void (const juce::File&)> onChosen) override
    {
        addFileDialog (Kind::openDialog, fileRequest, std::move (onChosen));
    }

    void copyTextToClipboard (const juce::String& text) override { clipboard = text; }
    juce::String getTextFromClipboard() override { return clipboard; }
    juce::Time getCurrentTime() override { return now; }
    double getMillisecondCounterHiRes() override { return milliseconds; }
    bool isKeyCurrentlyDown (int keyCode) override { return keysDown.count (keyCode) > 0; }

    bool performExternalDragDropOfFiles (const juce::StringArray& files, bool, juce::Component*,
                                         std::function<void()> onFinished) override
    {
        auto starts = true;

        if (! scriptedDragStarts.empty())
        {
            starts = scriptedDragStarts.front();
            scriptedDragStarts.pop_front();
        }

        drags.push_back (files);

        if (starts)
            dragFinishers.push_back (std::move (onFinished));

        return starts;
    }

    void openWebAddress (const juce::String& address, std::function<void (bool)> onOutcome) override
    {
        auto opened = true;

        if (! scriptedWebOpens.empty())
        {
            opened = scriptedWebOpens.front();
            scriptedWebOpens.pop_front();
        }

        openedWebAddresses.add (address);
        post ([opened, onOutcome = std::move (onOutcome)]
              {
                  if (onOutcome != nullptr)
                      onOutcome (opened);
              });
    }

    // Answers the oldest unanswered question, dialog or menu.
    void answer (int result)
    {
        if (auto* request = firstUnanswered ({ Kind::okCancel, Kind::yesNoCancel, Kind::dialog, Kind::popupMenu }))
            deliver (*request, result);
    }

    // Answers the oldest unanswered file dialog; a default juce::File cancels it.
    void chooseFile (const juce::File& file)
    {
        if (auto* request = firstUnanswered ({ Kind::saveDialog, Kind::openDialog }))
            deliverFile (*request, file);
    }

    std::vector<Request*> requestsOf (Kind kind) const
    {
        std::vector<Request*> found;

        for (const auto& request : requests)
            if (request->kind == kind)
                found.push_back (request.get());

        return found;
    }

    Request* last() const { return requests.empty() ? nullptr : requests.back().get(); }

    Request* lastOf (Kind kind) const
    {
        auto found = requestsOf (kind);
        return found.empty() ? nullptr : found.back();
    }

    bool hasUnanswered() const
    {
        for (const auto& request : requests)
            if (! request->answered)
                return true;

        return false;
    }

    // Runs what was posted to the message loop (asynchronous answers, change broadcasts).
    static void pumpMessages (int milliseconds = 20)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

private:
    Request& add (Kind kind, MessageIcon icon, const juce::String& title, const juce::String& message,
                  juce::Component* associatedComponent)
    {
        auto request = std::make_unique<Request>();
        request->kind = kind;
        request->icon = icon;
        request->title = title;
        request->message = message;
        request->associatedComponent = associatedComponent;
        requests.push_back (std::move (request));
        return *requests.back();
    }

    void addFileDialog (Kind kind, const FileDialogRequest& fileRequest, std::function<void (const juce::File&)> onChosen)
    {
        auto& request = add (kind, MessageIcon::none, fileRequest.title, {}, nullptr);
        request.fileRequest = fileRequest;
        request.onChosen = std::move (onChosen);

        if (! scriptedFiles.empty())
        {
            const auto file = scriptedFiles.front();
            scriptedFiles.pop_front();
            request.answered = true;
            post ([&request, file] { if (request.onChosen != nullptr) request.onChosen (file); });
        }
    }

    void answerFromScript (Request& request)
    {
        if (scriptedResults.empty())
            return;

        const auto result = scriptedResults.front();
        scriptedResults.pop_front();
        request.answered = true;
        post ([this, &request, result] { invoke (request, result); });
    }

    void deliver (Request& request, int result)
    {
        request.answered = true;
        invoke (request, result);
    }

    void deliverFile (Request& request, const juce::File& file)
    {
        request.answered = true;

        if (request.onChosen != nullptr)
            request.onChosen (file);
    }

    void invoke (Request& request, int result)
    {
        if (request.onDialogResult != nullptr && request.window != nullptr)
            request.onDialogResult (result, *request.window);
        else if (request.onResult != nullptr)
            request.onResult (result);
    }

    Request* firstUnanswered (std::initializer_list<Kind> kinds) const
    {
        for (const auto& request : requests)
            if (! request->answered && std::find (kinds.begin(), kinds.end(), request->kind) != kinds.end())
                return request.get();

        return nullptr;
    }

    // Requests live as long as this object, so a posted answer may refer to one; the flag stops it
    // when this object is gone first.
    void post (std::function<void()> deliverAnswer)
    {
        juce::MessageManager::callAsync ([alive = std::weak_ptr<bool> (aliveFlag), deliverAnswer = std::move (deliverAnswer)]
        {
            if (! alive.expired())
                deliverAnswer();
        });
    }

    std::shared_ptr<bool> aliveFlag = std::make_shared<bool> (true);
};

} // namespace quorvel::testing
