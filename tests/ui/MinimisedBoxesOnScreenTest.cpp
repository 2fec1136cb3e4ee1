#include "ui/FieldsOnScreenSupport.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

// The chooser's "File already exists" question, and Preferences, minimised by the window manager and
// brought back, on the roads a user takes under icewm and openbox. A box minimised alone comes back
// at once; one minimised with its window comes back with it; no key answers a box while it is not on
// the screen, and the question is still asking once it is back. Runs under Xvfb through on_screen.sh.
namespace quorvel
{
using namespace onscreen;

namespace
{
    juce::String windowManager()
    {
        const auto* manager = std::getenv ("QUORVEL_WINDOW_MANAGER");
        return manager != nullptr ? juce::String (manager) : juce::String();
    }

    // As the window manager says (WM_STATE): the application shows JUCE its boxes as never minimised.
    bool isMinimised (juce::Component* window)
    {
        return window != nullptr && window->getPeer() != nullptr
               && runWhilePumping ({ "xprop", "-id", windowIdOf (*window), "WM_STATE" }).contains ("Iconic");
    }

    // icewm's task bar has a button for each window, left to right in the order the windows came: the
    // main window's first, then the chooser's, then its question's. The buttons are the children of
    // its "TaskPane" window. The button's id; empty when there is none.
    juce::String icewmsTaskButton (int fromTheLeft)
    {
        const auto pane = runWhilePumping ({ "xdotool", "search", "--name", "^TaskPane$" }).trim();
        const auto children = juce::StringArray::fromLines (runWhilePumping ({ "xwininfo", "-children", "-id", pane }));
        juce::Array<std::pair<int, juce::String>> buttons;

        // "0x200110 (has no name): ()  490x25+0+0  +283+1055": the geometry's x is within the pane.
        for (const auto& line : children)
        {
            const auto tokens = juce::StringArray::fromTokens (line.trim(), true);

            if (! tokens[0].startsWith ("0x"))
                continue;

            for (const auto& token : tokens)
                if (token.containsChar ('x') && token.containsChar ('+') && ! token.startsWith ("0x"))
                    buttons.add ({ token.fromFirstOccurrenceOf ("+", false, false).upToFirstOccurrenceOf ("+", false, false).getIntValue(),
                                   tokens[0] });
        }

        std::sort (buttons.begin(), buttons.end());

        if (fromTheLeft >= buttons.size())
        {
            std::fprintf (stderr, "icewm's task pane %s has %d buttons\n", pane.toRawUTF8(), buttons.size());
            return {};
        }

        return buttons[fromTheLeft].second;
    }

    // Runs a shell script while the message loop stands still: what it does on the screen waits, unread,
    // in the application's queue, and the application hears it all in the order it happened, only
    // once the script has ended. True when the script succeeded; what it printed goes to the output.
    bool runScriptWithTheWindowsUnread (const juce::String& script)
    {
        juce::ChildProcess process;

        if (! process.start (juce::StringArray { "bash", "-c", script }))
            return false;

        const auto ended = process.waitForProcessToFinish (testing::scaledMs (60000));
        const auto said = process.readAllProcessOutput().trim();

        if (said.isNotEmpty())
            std::fprintf (stderr, "the script said: %s\n", said.toRawUTF8());

        return ended && process.getExitCode() == 0;
    }

    // A bash loop that waits for CONDITION, tenth of a second by tenth, and fails the script with what
    // it waited for when it never held.
    juce::String waitIn (const juce::String& condition, const juce::String& what)
    {
        return "n=0; until " + condition + "; do n=$((n+1)); [ $n -gt " + juce::String (testing::scaledMs (200))
               + " ] && { echo 'never " + what + "'; exit 1; }; sleep 0.1; done\n";
    }

    juce::String isIconic (const juce::String& window)
    {
        return "xprop -id " + window + " WM_STATE | grep -q Iconic";
    }

    // The windows of the question's scene as the X tools name them.
    struct Ids
    {
        juce::String main, chooser, question;

        explicit Ids (OverwriteQuestion& q)
            : main (windowIdOf (q.s.screen->window)), chooser (windowIdOf (*q.chooser)), question (windowIdOf (*q.box))
        {
        }
    };

    enum class Manager
    {
        icewm,
        openbox,
        both
    };

    bool runsUnder (Manager manager)
    {
        const auto name = windowManager();
        return manager == Manager::both ? (name == "icewm" || name == "openbox")
                                        : name == (manager == Manager::icewm ? "icewm" : "openbox");
    }
} // namespace

// The question over a chooser minimised on one road and brought back on another. At the moment the
// window manager has minimised it, Return is pressed: under a window manager that minimised the box
// alone, that is once the keyboard has gone to a window it blocks, where JUCE on its own handed the key
// to the hidden question, which overwrote the file. What is done while it is minimised (a move, a
// resize) reaches JUCE as news JUCE on its own took for the box being hidden, which ended it. The
// question comes back (at once when it went alone, with its window otherwise), still asking, in front
// of its chooser with the keyboard, and nothing was written.
TEST (MinimisedBoxesOnScreen, NoKeyAnswersTheQuestionWhileItIsMinimisedAndItComesBackStillAsking)
{
    if (! onScreen() || ! runsUnder (Manager::both))
        GTEST_SKIP() << "needs icewm or openbox, which minimise; run by on_screen.sh with QUORVEL_WINDOW_MANAGER set";

    using Road = std::function<juce::String (OverwriteQuestion&, const Ids&)>;

    struct Case
    {
        const char* minimising;
        Manager manager;
        // The script that minimises the box named by the road's third element.
        Road minimise;
        // What to wait for as minimised (the box, or the window with it).
        Road minimised;
        // The main window stays on the screen: the box comes back by itself.
        bool boxAlone;
        const char* meanwhile;
        Road whileMinimised;
        const char* restoring;
        Road restore;
    };

    const Road questionMinimised = [] (OverwriteQuestion&, const Ids& id) { return id.question; };
    const Road chooserMinimised = [] (OverwriteQuestion&, const Ids& id) { return id.chooser; };
    const Road mainMinimised = [] (OverwriteQuestion&, const Ids& id) { return id.main; };

    const Road minimiseQuestion = [] (OverwriteQuestion&, const Ids& id) { return "xdotool windowminimize " + id.question; };
    const Road minimiseChooser = [] (OverwriteQuestion&, const Ids& id) { return "xdotool windowminimize " + id.chooser; };
    // The buttons are looked up before the script, while the windows answer.
    const auto clickTaskButton = [] (int fromTheLeft) -> Road
    {
        return [fromTheLeft] (OverwriteQuestion&, const Ids&)
        {
            const auto button = icewmsTaskButton (fromTheLeft);
            return button.isEmpty() ? juce::String ("false") : "xdotool mousemove --window " + button + " 20 10 click 1";
        };
    };

    const Road nothing = [] (OverwriteQuestion&, const Ids&) { return juce::String(); };
    const Road moveQuestion = [] (OverwriteQuestion&, const Ids& id) { return "xdotool windowmove " + id.question + " 40 40"; };
    const Road moveAndSizeChooser = [] (OverwriteQuestion&, const Ids& id)
    { return "xdotool windowmove " + id.chooser + " 60 30 windowsize " + id.chooser + " 700 560"; };

    const Road activateMain = [] (OverwriteQuestion&, const Ids& id) { return "wmctrl -i -a " + id.main; };
    const Road activateQuestion = [] (OverwriteQuestion&, const Ids& id) { return "wmctrl -i -a " + id.question; };
    const Road activateChooser = [] (OverwriteQuestion&, const Ids& id) { return "wmctrl -i -a " + id.chooser; };
    const Road mapMain = [] (OverwriteQuestion&, const Ids& id) { return "xdotool windowmap " + id.main; };

    // Each window manager's road that takes the boxes off the screen with their window: icewm minimises
    // a window's boxes with it; openbox minimises a box's window and its boxes with a box, yet leaves
    // the question on the screen when asked for the main window alone.
    const Road minimiseWithTheWindow = [] (OverwriteQuestion&, const Ids& id)
    { return "xdotool windowminimize " + (windowManager() == "icewm" ? id.main : id.question); };

    const Case cases[] = {
        // icewm minimises a box alone.
        { "xdotool windowminimize on the question", Manager::icewm, minimiseQuestion, questionMinimised, true, "", nothing, "", nothing },
        { "xdotool windowminimize on the chooser", Manager::icewm, minimiseChooser, chooserMinimised, true, "", nothing, "", nothing },
        { "a click on the question's own task button", Manager::icewm, clickTaskButton (2), questionMinimised, true, "", nothing, "",
          nothing },
        { "xdotool windowminimize, with the window", Manager::both, minimiseWithTheWindow, mainMinimised, false, "", nothing,
          "wmctrl -a on the main window", activateMain },
        { "xdotool windowminimize, with the window", Manager::both, minimiseWithTheWindow, mainMinimised, false, "", nothing,
          "wmctrl -a on the question", activateQuestion },
        { "xdotool windowminimize, with the window", Manager::both, minimiseWithTheWindow, mainMinimised, false, "", nothing,
          "wmctrl -a on the chooser", activateChooser },
        { "xdotool windowminimize, with the window", Manager::both, minimiseWithTheWindow, mainMinimised, false, "", nothing,
          "mapping the main window", mapMain },
        { "xdotool windowminimize, with the window", Manager::both, minimiseWithTheWindow, mainMinimised, false, "the question moved",
          moveQuestion, "wmctrl -a on the main window", activateMain },
        { "xdotool windowminimize, with the window", Manager::both, minimiseWithTheWindow, mainMinimised, false,
          "the chooser moved and resized", moveAndSizeChooser, "wmctrl -a on the main window", activateMain },
        // A click on the task button of the main window, which is not the active window while a box is,
        // brings it forward; once it is minimised, the click brings it back.
        { "xdotool windowminimize, with the window", Manager::icewm, minimiseWithTheWindow, mainMinimised, false, "", nothing,
          "a click on the main window's task button", clickTaskButton (0) },
    };

    for (const auto& c : cases)
    {
        if (! runsUnder (c.manager))
            continue;

        SCOPED_TRACE (juce::String ("minimised by ") + c.minimising + (c.boxAlone ? ", alone" : ", restored by " + juce::String (c.restoring))
                      + (*c.meanwhile != '\0' ? ", meanwhile " + juce::String (c.meanwhile) : juce::String()));
        OverwriteQuestion q;
        ASSERT_TRUE (q.open());
        const Ids id (q);
        const juce::Component::SafePointer<juce::Component> chooser (q.chooser);
        const juce::Component::SafePointer<juce::Component> box (q.box);

        auto script = c.minimise (q, id) + "\n" + waitIn (isIconic (c.minimised (q, id)), "minimised");

        // Return once the keyboard is with a window of the application that stayed on the screen.
        if (c.boxAlone)
            script << waitIn ("case ' " + id.main + " " + id.chooser + " ' in *\" $(xdotool getwindowfocus) \"*) true;; *) false;; esac",
                              "the keyboard with a window the box blocks");

        script << "xdotool key Return\n";
        ASSERT_TRUE (runScriptWithTheWindowsUnread (script));

        if (c.boxAlone)
        {
            ASSERT_TRUE (pumpUntil ([&] { return box != nullptr && ! isMinimised (box) && q.hasKeyboard(); }, slowStepMs))
                << "the question is " << (box == nullptr ? "gone" : isMinimised (box) ? "still minimised" : "back, without the keyboard")
                << "; " << modalWindowsAndKeyboard();
        }
        else
        {
            // Nothing brings the window back by itself.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (testing::scaledMs (1000));
            EXPECT_TRUE (isMinimised (&q.s.screen->window)) << "the main window came back by itself";

            if (auto more = c.whileMinimised (q, id); more.isNotEmpty())
            {
                ASSERT_TRUE (runTool ({ "bash", "-c", more }));
                juce::MessageManager::getInstance()->runDispatchLoopUntil (testing::scaledMs (500));
            }

            ASSERT_TRUE (runTool ({ "bash", "-c", c.restore (q, id) }));
            ASSERT_TRUE (pumpUntil ([&] { return ! isMinimised (&q.s.screen->window) && (box == nullptr || ! isMinimised (box)); },
                                    slowStepMs))
                << "the main window or the question did not come back";
        }

        ASSERT_NE (chooser.getComponent(), nullptr) << "the chooser was taken for cancelled";
        ASSERT_EQ (OverwriteQuestion::question(), box.getComponent()) << "the question went without an answer";
        EXPECT_FALSE (isMinimised (chooser)) << "the chooser is still minimised";
        EXPECT_EQ (q.taken.loadFileAsString(), "kept");
        q.expectQuestionInFrontWithTheKeyboard();
    }
}

// Preferences moved and resized by the window manager while its window was minimised, and closed by a
// close request once the window was back: the keyboard is back in the field the user left, and the
// digits typed then land there.
TEST (MinimisedBoxesOnScreen, PreferencesChangedWhileMinimisedGivesTheKeyboardBackWhenClosed)
{
    if (! onScreen() || ! runsUnder (Manager::both))
        GTEST_SKIP() << "needs icewm or openbox, which minimise; run by on_screen.sh with QUORVEL_WINDOW_MANAGER set";

    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE ("round " + juce::String (round + 1));
        Scene scene;
        ASSERT_TRUE (scene.show());
        auto field = scene.focus (startTimecode);
        ASSERT_NE (field.editor, nullptr) << "the field did not take the keyboard";
        const auto before = field.text();

        ASSERT_TRUE (pressKeys ("ctrl+comma"));
        ASSERT_TRUE (pumpUntil ([] { return preferencesWindow() != nullptr && preferencesWindow()->isShowing(); }, slowStepMs));
        juce::Component::SafePointer<juce::Component> box (preferencesWindow());
        ASSERT_TRUE (pumpUntil ([&box] { return box != nullptr && box->getPeer() != nullptr && box->getPeer()->isFocused(); }, slowStepMs));

        const auto main = windowIdOf (scene.screen->window);
        const auto preferences = windowIdOf (*box);
        ASSERT_TRUE (runTool ({ "xdotool", "windowminimize", "--sync", main }));
        ASSERT_TRUE (pumpUntil ([&] { return isMinimised (&scene.screen->window) && isMinimised (box); }, slowStepMs));
        ASSERT_TRUE (runXdotool ({ "windowmove", preferences, "50", "60", "windowsize", preferences, "520", "400" }));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (testing::scaledMs (500));
        ASSERT_TRUE (runTool ({ "wmctrl", "-i", "-a", main }));
        ASSERT_TRUE (pumpUntil ([&] { return box != nullptr && ! isMinimised (box) && box->getPeer()->isFocused(); }, slowStepMs))
            << "Preferences did not come back with the keyboard";

        const auto* probe = std::getenv ("QUORVEL_X11_PROBE");
        ASSERT_NE (probe, nullptr);
        ASSERT_TRUE (runTool ({ probe, "close", "Preferences" }));
        ASSERT_TRUE (pumpUntil ([] { return preferencesWindow() == nullptr; }, slowStepMs)) << "Preferences did not close";
        EXPECT_TRUE (pumpUntil ([&field] { return field.hasKeyboard(); }, slowStepMs)) << "the field did not get the keyboard back";

        ASSERT_TRUE (pressKeys ("End 5"));
        EXPECT_TRUE (pumpUntil ([&field, &before] { return field.text() == before + "5"; }, slowStepMs))
            << "the field holds \"" << field.text() << "\"";
    }
}

} // namespace quorvel
