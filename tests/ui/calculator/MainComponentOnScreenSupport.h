#pragma once

#include "MainComponentTestAccess.h"

#include "app/MainWindow.h"
#include "project/ProjectFileService.h"
#include "support/TestSupport.h"
#include "ui/project/ProjectPendingEditTestAccess.h"
#include "support/MessageLoop.h"
#include "ui/x11/WindowEventQueue.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

// What the calculator screen's window checks share: they run under Xvfb through tests/ui/on_screen.sh,
// which sets QUORVEL_ON_SCREEN_TESTS.
namespace quorvel::onscreen
{
    inline bool onScreen()
    {
        return std::getenv ("QUORVEL_ON_SCREEN_TESTS") != nullptr;
    }

    using testing::pumpPosted;
    using testing::pumpUntil;

    // on_screen.sh runs the window tests once more under the window manager QUORVEL_WINDOW_MANAGER names.
    inline bool underWindowManager()
    {
        const auto* manager = std::getenv ("QUORVEL_WINDOW_MANAGER");
        return manager != nullptr && *manager != '\0';
    }

    // The X window's id as the X tools print and take it.
    inline juce::String windowIdOf (juce::Component& window)
    {
        auto* peer = window.getPeer();
        return peer != nullptr ? juce::String (static_cast<juce::int64> (reinterpret_cast<juce::pointer_sized_int> (peer->getNativeHandle())))
                               : juce::String();
    }

    // Runs a tool while the message loop keeps going, so that what it sends reaches windows that are
    // still on their way to the screen, and the windows answer what it asks; true when it succeeded.
    // A failure says on the test's output what the tool printed and how it ended.
    inline bool runTool (const juce::StringArray& command)
    {
        juce::ChildProcess process;

        if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        {
            std::fprintf (stderr, "could not start: %s\n", command.joinIntoString (" ").toRawUTF8());
            return false;
        }

        // Read only once it has ended: a read waits for the tool, and the windows would stop
        // answering it meanwhile. The tools used say little, well within what a pipe holds.
        pumpUntil ([&process] { return ! process.isRunning(); }, 60000);

        const auto running = process.isRunning();
        const auto exitCode = running ? 0u : process.getExitCode();

        if (running)
            std::fprintf (stderr, "%s: still running after 60 s\n", command.joinIntoString (" ").toRawUTF8());
        else if (exitCode != 0)
            std::fprintf (stderr, "%s: exit code %u; it said: %s\n", command.joinIntoString (" ").toRawUTF8(), exitCode,
                          process.readAllProcessOutput().trim().toRawUTF8());

        return ! running && exitCode == 0;
    }

    inline bool runXdotool (const juce::StringArray& arguments)
    {
        juce::StringArray command { "xdotool" };
        command.addArray (arguments);
        return runTool (command);
    }

    // The window's menu bar, as the application gives it on Linux: "About Quorvel 2...", a separator
    // and "Settings...", in that order, each there only when it does something.
    struct OneMenu : public juce::MenuBarModel
    {
        std::function<void()> onAbout;
        std::function<void()> onSettings;

        juce::StringArray getMenuBarNames() override { return { "Quorvel 2" }; }

        juce::PopupMenu getMenuForIndex (int, const juce::String&) override
        {
            juce::PopupMenu menu;

            if (onAbout != nullptr)
            {
                menu.addItem (aboutId, "About Quorvel 2...");
                menu.addSeparator();
            }

            if (onSettings != nullptr)
                menu.addItem (settingsId, "Settings...");

            return menu;
        }

        void menuItemSelected (int itemId, int) override
        {
            if (itemId == settingsId && onSettings != nullptr)
                onSettings();
            else if (itemId == aboutId && onAbout != nullptr)
                onAbout();
        }

        static constexpr int settingsId = 1;
        static constexpr int aboutId = 2;
    };

    struct OnScreen
    {
        OneMenu menu;
        MainWindow window { "Quorvel 2", &menu };
        MainComponent& screen = *dynamic_cast<MainComponent*> (window.getContentComponent());
        MainComponentTestAccess access { screen };

        // Showing, and the window system's focus has arrived and been handled: JUCE gives the focus
        // back to the window when that news comes, so a field focused before it would lose it.
        bool waitUntilShowing()
        {
            if (! pumpUntil ([this] { return screen.isShowing() && screen.getPeer() != nullptr && screen.getPeer()->isFocused(); }))
                return false;

            // Asking the server whether the window has the focus has read the news into Xlib's queue.
            WindowEventQueue::deliverEventsAlreadyRead();
            return pumpPosted();
        }
    };

    // Runs a tool while the message loop keeps going: the window must answer the X11 requests the
    // tool makes (a clipboard read is one).
    inline juce::String runWhilePumping (const juce::StringArray& command, const std::function<void()>& nudge = {})
    {
        juce::ChildProcess process;

        if (! process.start (command))
            return "<could not start " + command[0] + ">";

        auto lastNudge = juce::Time::getMillisecondCounter();
        pumpUntil ([&]
                   {
                       if (nudge != nullptr && juce::Time::getMillisecondCounter() - lastNudge > 100)
                       {
                           nudge();
                           lastNudge = juce::Time::getMillisecondCounter();
                       }

                       return ! process.isRunning();
                   },
                   45000);
        return process.readAllProcessOutput();
    }

    // A real click through the X server, so the focus moves before the button acts. The point is
    // given relative to the X11 window itself: on a slow run the window can still be on its way to
    // the place JUCE reports, and a click at JUCE's screen position would then miss.
    inline void clickOnScreen (juce::Component& component)
    {
        auto* peer = component.getPeer();

        if (peer == nullptr)
            return;

        const auto centre = peer->getComponent().getLocalPoint (&component, component.getLocalBounds().getCentre());
        const auto window = juce::String (static_cast<juce::int64> (reinterpret_cast<juce::pointer_sized_int> (peer->getNativeHandle())));
        runWhilePumping ({ "timeout", "10", "xdotool", "mousemove", "--window", window, juce::String (centre.x),
                           juce::String (centre.y), "click", "1" });
    }

    struct Editing : public OnScreen
    {
        bool focus (juce::TextEditor& editor)
        {
            editor.grabKeyboardFocus();
            return pumpUntil ([&editor] { return editor.hasKeyboardFocus (true); });
        }

        // What typing does: the text changes and the change arrives posted. True once it has arrived,
        // which the caller tells by what the segment then holds.
        template <typename Arrived>
        bool type (juce::TextEditor& editor, const juce::String& text, Arrived arrived)
        {
            editor.selectAll();
            editor.insertTextAtCaret (text);
            return pumpUntil (arrived);
        }

        // True once the focus has left the field and what the commit and the focus loss posted has
        // been handled: a second commit would have happened by then.
        bool pressReturn (juce::TextEditor& editor)
        {
            editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            return pumpUntil ([&editor] { return ! editor.hasKeyboardFocus (true); }) && pumpPosted();
        }

        const SegmentData& active() { return access.state().getActiveSegment(); }
    };

    // The screen on a saved project with one selected cue, so that every field of both views is
    // enabled and Ctrl+S writes without a dialog.
    struct EditingSavedProject : public Editing
    {
        testing::ScratchFolder scratch;
        juce::File file = scratch.file ("Harbour.qvproj");
        ProjectPendingEditTestAccess project { access.project() };

        bool show (const Cue& cue = testing::openingCue())
        {
            return waitUntilShowing() && access.document().addCue (cue).succeeded()
                   && access.document().saveProjectAs (file).succeeded();
        }

        void showView (MainComponent::AppViewMode view)
        {
            access.setViewMode (view);
            project.selectFirstCue();
            pumpPosted();
        }

        juce::String saved (const juce::String& filter) { return testing::savedValue (filter, file); }

        // The saved file with its note rewritten as another program, or an earlier version of this
        // one, wrote it (JSON escapes), opened as the project of the screen with its cue selected.
        bool openWithNote (const std::string& escapedNote)
        {
            auto cue = testing::openingCue();
            cue.notes = "placeholder";

            if (! show (cue))
                return false;

            auto text = file.loadFileAsString().toStdString();
            const std::string written = "\"notes\": \"placeholder\"";
            const auto at = text.find (written);

            if (at == std::string::npos)
                return false;

            text.replace (at, written.size(), "\"notes\": \"" + escapedNote + "\"");

            if (! file.replaceWithText (juce::String::fromUTF8 (text.data(), (int) text.size()), false, false, "\n")
                || ! access.document().openProject (file).succeeded())
                return false;

            showView (MainComponent::AppViewMode::project);
            return true;
        }

        // A real click into NOTES; true once it has the keyboard focus.
        bool clickIntoNotes()
        {
            auto& notes = project.notes();
            clickOnScreen (notes);
            return pumpUntil ([&notes] { return notes.hasKeyboardFocus (true); });
        }

        // Ctrl+S, and true once the file has been written again and the document is clean: a failed
        // save leaves it dirty and says why in a box. A clean document alone tells nothing: NOTES hands
        // its text to the document only when it is left or saved, so the document is clean before the
        // key too, and on a loaded machine the key can still be on its way when xdotool ends.
        bool saveWithKeys()
        {
            const auto before = writeTime();
            runWhilePumping ({ "timeout", "10", "xdotool", "key", "ctrl+s" });
            return pumpUntil ([this, before]
                              {
                                  const auto now = writeTime();
                                  return now.has_value() && now != before && ! access.document().isDirty();
                              },
                              10000);
        }

        // To the nanosecond: juce::File gives whole seconds here, and the screen saved the file
        // moments before.
        std::optional<std::filesystem::file_time_type> writeTime() const
        {
            std::error_code error;
            const auto time = std::filesystem::last_write_time (file.getFullPathName().toStdString(), error);
            return error ? std::nullopt : std::optional (time);
        }

        // Once NOTES holds the text, Ctrl+S saves it; the file holds it (asJson: the text as a
        // JSON string's contents) and opens again.
        void expectSavedNote (const std::string& text, const juce::String& asJson)
        {
            auto& notes = project.notes();
            ASSERT_TRUE (pumpUntil ([&notes, &text] { return notes.getStoredText() == text; })) << notes.getStoredText();
            ASSERT_TRUE (saveWithKeys());
            EXPECT_EQ (saved (".project.cues[0].notes == \"" + asJson + "\""), "true") << saved (".project.cues[0].notes");
            EXPECT_TRUE (ProjectFileService().loadProject (file).succeeded());
        }
    };
} // namespace quorvel::onscreen
