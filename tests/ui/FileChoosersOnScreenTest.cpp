#include "ui/FileChooserOnScreenSupport.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

// JUCE's own file choosers, opened from the calculator screen's window as a user opens them, and
// typed into through the X server. Runs under Xvfb through on_screen.sh, with and without a window
// manager.
namespace quorvel
{
using namespace onscreen;

// Each chooser opened from the screen, the name typed the moment the chooser is on the screen, before
// it has the focus: that name is the file written or opened, in the folder the chooser started in.
TEST (FileChoosersOnScreen, ANameTypedAtOnceIsTheFileChosen)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    struct Case
    {
        const char* name;
        std::function<bool (ChooserScene&)> open;
        const char* typed;
        const char* written;
        // Checked once the flow has finished, with the scene.
        std::function<bool (ChooserScene&, const juce::File&)> done;
    };

    const Case cases[] = {
        { "Save of a project without a file", [] (ChooserScene& s) { return s.openSaveChooser(); }, "Typed Film",
          "Typed Film.qvproj",
          [] (ChooserScene& s, const juce::File& file) { return s.document().getFile() == file && ! s.document().isDirty(); } },
        { "Project Cue List export",
          [] (ChooserScene& s)
          {
              auto* box = findExportBox (s.screen->access.project());

              if (box == nullptr)
                  return false;

              box->setSelectedId (5);
              return true;
          },
          "Typed List", "Typed List.txt",
          [] (ChooserScene&, const juce::File& file) { return file.loadFileAsString().contains ("Harbour Lights"); } },
        { "Open",
          [] (ChooserScene& s)
          {
              TimelineDocument other;
              other.newProject (filmProject ("Night Run"));

              if (! other.saveProjectAs (s.home.file ("Night.qvproj")).succeeded())
                  return false;

              auto* open = testing::findButton (s.screen->access.project(), "Open");

              if (open == nullptr)
                  return false;

              open->triggerClick();
              return true;
          },
          "Night.qvproj", "Night.qvproj",
          [] (ChooserScene& s, const juce::File& file)
          { return s.document().getFile() == file && s.document().getProject().getInfo().projectName == "Night Run"; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ChooserScene s;
        ASSERT_TRUE (s.show());
        ASSERT_TRUE (c.open (s));
        const auto before = s.filesInHome();
        ASSERT_TRUE (pumpUntil ([] { return openChooser() != nullptr; }));
        auto* chooser = openChooser();
        ASSERT_TRUE (pumpUntil ([chooser] { return chooser->isShowing() && chooser->getPeer() != nullptr; }));

        ASSERT_TRUE (runXdotool ({ "type", "--delay", "40", c.typed }));
        ASSERT_TRUE (runXdotool ({ "key", "Return" }));
        ASSERT_TRUE (pumpUntil ([] { return openChooser() == nullptr; })) << "the chooser is still open";

        const auto file = s.home.file (c.written);
        EXPECT_TRUE (pumpUntil ([&] { return file.existsAsFile() && c.done (s, file); })) << s.filesInHome().joinIntoString ("|");
        auto expected = before;
        expected.addIfNotAlreadyThere (c.written);
        expected.sort (false);
        EXPECT_EQ (s.filesInHome().joinIntoString ("|"), expected.joinIntoString ("|"));
    }
}

// The keyboard handed over to the file name box, then taken by the chooser's window itself, as JUCE
// does when it handles the news of the window's focus after the hand-over: the window drops text,
// yet the next keys go on in the name box, after what was typed there.
TEST (FileChoosersOnScreen, TypingGoesOnInTheNameBoxWhenTheChooserWindowTakesTheKeyboard)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    ChooserScene s;
    ASSERT_TRUE (s.show());
    ASSERT_TRUE (s.openSaveChooser());
    ASSERT_TRUE (pumpUntil ([] { return openChooser() != nullptr; }));
    auto* chooser = openChooser();
    ChooserFields fields (*chooser);
    ASSERT_NE (fields.nameBox, nullptr);
    ASSERT_TRUE (pumpUntil ([&fields] { return fields.nameBox->hasKeyboardFocus (false); }));
    ASSERT_TRUE (runXdotool ({ "type", "--delay", "40", "Typed" }));
    ASSERT_TRUE (pumpUntil ([&fields] { return fields.nameBox->getText() == "Typed"; })) << fields.nameBox->getText();

    chooser->grabKeyboardFocus();
    ASSERT_TRUE (chooser->hasKeyboardFocus (false));
    ASSERT_TRUE (runXdotool ({ "type", "--delay", "40", " Film" }));
    EXPECT_TRUE (pumpUntil ([&fields] { return fields.nameBox->getText() == "Typed Film"; })) << fields.nameBox->getText();
    EXPECT_TRUE (fields.nameBox->hasKeyboardFocus (false));

    ASSERT_TRUE (runXdotool ({ "key", "Escape" }));
    EXPECT_TRUE (pumpUntil ([] { return openChooser() == nullptr; }));
}

// Escape from each of the chooser's fields, after something was typed there: the chooser closes as
// Cancel closes it, nothing is written, the project is as it was, and the screen has the keyboard back.
TEST (FileChoosersOnScreen, EscapeFromAnyFieldClosesTheChooserAndChangesNothing)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    struct Case
    {
        const char* field;
        // Puts the keyboard in the field; true once it is there.
        std::function<bool (ChooserFields&)> focus;
        const char* typed;
    };

    const Case cases[] = {
        { "file name box", [] (ChooserFields& f) { return f.nameBox->hasKeyboardFocus (false); }, "lost" },
        { "file list",
          [] (ChooserFields& f)
          {
              f.list->grabKeyboardFocus();
              return pumpUntil ([&f] { return f.list->hasKeyboardFocus (false); });
          },
          nullptr },
        { "path box",
          [] (ChooserFields& f)
          {
              f.path->showEditor();
              return pumpUntil ([&f]
                                {
                                    auto* editor = f.path->getCurrentTextEditor();
                                    return editor != nullptr && editor->hasKeyboardFocus (false);
                                });
          },
          "/lost" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.field);
        ChooserScene s;
        ASSERT_TRUE (s.show());
        s.rename ("Storm Drain");

        ASSERT_TRUE (s.openSaveChooser());
        ASSERT_TRUE (pumpUntil ([] { return openChooser() != nullptr; }));
        ChooserFields fields (*openChooser());
        ASSERT_NE (fields.nameBox, nullptr);
        ASSERT_NE (fields.list, nullptr);
        ASSERT_NE (fields.path, nullptr);

        // Once the chooser has the focus, the file name box has it, its proposed name selected.
        ASSERT_TRUE (pumpUntil ([&fields] { return fields.nameBox->hasKeyboardFocus (false); }));
        EXPECT_EQ (fields.nameBox->getText(), "Storm Drain.qvproj");
        EXPECT_EQ (fields.nameBox->getHighlightedText(), fields.nameBox->getText());

        ASSERT_TRUE (c.focus (fields));

        if (c.typed != nullptr)
        {
            ASSERT_TRUE (runXdotool ({ "type", "--delay", "40", c.typed }));
        }

        ASSERT_TRUE (runXdotool ({ "key", "Escape" }));

        if (! pumpUntil ([] { return openChooser() == nullptr; }))
        {
            ADD_FAILURE() << "the chooser is still open";
            continue;
        }

        EXPECT_TRUE (s.filesInHome().isEmpty()) << s.filesInHome().joinIntoString ("|");
        EXPECT_FALSE (s.document().hasFilePath());
        EXPECT_TRUE (s.document().isDirty());
        EXPECT_EQ (s.document().getProject().getInfo().projectName, "Storm Drain");

        // Ctrl+Z acts at once: the rename is undone.
        ASSERT_TRUE (runXdotool ({ "key", "ctrl+z" }));
        EXPECT_TRUE (pumpUntil ([&s] { return s.document().getProject().getInfo().projectName == "Harbour Lights"; }));
    }
}

namespace
{
    // What a window manager sends when its close button is clicked or Alt+F4 pressed, to the window
    // with that title, through the X11 probe.
    bool requestClose (const juce::String& title)
    {
        const auto* probe = std::getenv ("QUORVEL_X11_PROBE");
        juce::ChildProcess process;

        if (probe == nullptr || ! process.start (juce::StringArray { probe, "close", title }, 0))
            return false;

        pumpUntil ([&process] { return ! process.isRunning(); }, 60000);
        return ! process.isRunning() && process.getExitCode() == 0;
    }
} // namespace

// A close request to the Save or the Open chooser, with a name typed in its file name box that Return
// would write or open: the chooser closes as Escape closes it, nothing is written, the project is as
// it was, and the screen has the keyboard back.
TEST (FileChoosersOnScreen, ACloseRequestCancelsTheChooserAndChangesNothing)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    struct Case
    {
        const char* title;
        std::function<bool (ChooserScene&)> open;
    };

    const Case cases[] = {
        { "Save Quorvel Project", [] (ChooserScene& s) { return s.openSaveChooser(); } },
        { "Open Quorvel Project",
          [] (ChooserScene& s)
          {
              auto* open = testing::findButton (s.screen->access.project(), "Open");

              if (open == nullptr)
                  return false;

              open->triggerClick();
              return true;
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        ChooserScene s;
        ASSERT_TRUE (s.show());
        TimelineDocument other;
        other.newProject (filmProject ("Night Run"));
        const auto night = s.home.file ("Night.qvproj");
        ASSERT_TRUE (other.saveProjectAs (night).succeeded());
        const auto files = s.filesInHome();
        const auto nightText = night.loadFileAsString();
        const auto wasDirty = s.document().isDirty();

        ASSERT_TRUE (c.open (s));
        ASSERT_TRUE (pumpUntil ([] { return openChooser() != nullptr; }));
        ChooserFields fields (*openChooser());
        ASSERT_NE (fields.nameBox, nullptr);
        ASSERT_TRUE (pumpUntil ([&fields] { return fields.nameBox->hasKeyboardFocus (false); }));
        ASSERT_TRUE (runXdotool ({ "type", "--delay", "40", "Night.qvproj" }));
        ASSERT_TRUE (pumpUntil ([&fields] { return fields.nameBox->getText() == "Night.qvproj"; })) << fields.nameBox->getText();

        ASSERT_TRUE (requestClose (c.title));

        if (! pumpUntil ([] { return openChooser() == nullptr; }))
        {
            ADD_FAILURE() << "the chooser is still open";
            continue;
        }

        juce::MessageManager::getInstance()->runDispatchLoopUntil (testing::scaledMs (300));
        EXPECT_EQ (s.filesInHome().joinIntoString ("|"), files.joinIntoString ("|"));
        EXPECT_EQ (night.loadFileAsString(), nightText);
        EXPECT_FALSE (s.document().hasFilePath());
        EXPECT_EQ (s.document().isDirty(), wasDirty);
        EXPECT_EQ (s.document().getProject().getInfo().projectName, "Harbour Lights");

        // The screen hears its shortcuts at once: Ctrl+S asks where to save.
        ASSERT_TRUE (s.openSaveChooser());
        EXPECT_TRUE (pumpUntil ([] { return openChooser() != nullptr; })) << "Ctrl+S went unheard";
    }
}

namespace
{
    // A point of the component, in its window's coordinates, that none of the other windows covers;
    // no window when every corner is covered.
    std::pair<juce::Component*, juce::Point<int>> uncoveredPointOf (juce::Component& component,
                                                                    std::initializer_list<juce::Component*> others)
    {
        auto& window = *component.getTopLevelComponent();
        const auto area = component.getScreenBounds().reduced (std::min (20, component.getHeight() / 4));

        for (const auto corner : { area.getBottomLeft(), area.getBottomRight(), area.getTopRight(), area.getPosition() })
            if (std::none_of (others.begin(), others.end(),
                              [corner] (juce::Component* other) { return other->getScreenBounds().contains (corner); }))
                return { &window, window.getLocalPoint (nullptr, corner) };

        return { nullptr, {} };
    }

    // The frame a window manager put the window in; the window itself without one.
    juce::String frameIdOf (juce::Component& window)
    {
        return juce::String (static_cast<juce::int64> (testing::screenLevelWindowOf (window)));
    }

    // A point on the screen within the title bar a window manager drew over the window: between the
    // top of its frame and the window itself. None without a frame.
    std::optional<juce::Point<int>> titleBarPointOf (juce::Component& window)
    {
        const auto frame = testing::screenGeometryOf (testing::screenLevelWindowOf (window));
        const auto inside = window.getScreenBounds();

        if (! frame.has_value() || inside.getY() - frame->getY() < 4)
            return std::nullopt;

        return juce::Point<int> (inside.getX() + 60, (frame->getY() + inside.getY()) / 2);
    }

    // A real click at a point of the window, through the X server.
    bool clickAt (std::pair<juce::Component*, juce::Point<int>> target)
    {
        const auto [window, point] = target;
        return window != nullptr
               && runXdotool ({ "mousemove", "--window", windowIdOf (*window), juce::String (point.x), juce::String (point.y),
                             "click", "1" });
    }

    // A click at a point of the component that the other windows leave uncovered; where there is none,
    // says where each stood.
    bool clickUncovered (juce::Component& component, std::initializer_list<juce::Component*> others)
    {
        const auto target = uncoveredPointOf (component, others);

        if (target.first == nullptr)
        {
            juce::String seen = "no corner of " + component.getScreenBounds().toString() + " is uncovered; the others:";

            for (auto* other : others)
                seen << " " << other->getScreenBounds().toString();

            std::fprintf (stderr, "%s\n", seen.toRawUTF8());
        }

        return clickAt (target);
    }
} // namespace

// A close request while the chooser's "File already exists" question is open, to the application or
// to the chooser's own window (its close button, Alt+F4): the application and the chooser stay, and
// the question stays in front of the chooser and the main window with the keyboard.
TEST (FileChoosersOnScreen, ACloseRequestLeavesTheQuestionOverAChooserInFrontWithTheKeyboard)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    struct Case
    {
        const char* request;
        std::function<bool (OverwriteQuestion&, int& closes)> send;
    };

    const Case cases[] = {
        { "the application's",
          [] (OverwriteQuestion& q, int& closes)
          {
              q.s.screen->screen.requestApplicationClose ([&closes] { ++closes; });
              return true;
          } },
        { "the chooser's own", [] (OverwriteQuestion&, int&) { return requestClose ("Save Quorvel Project"); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.request);
        OverwriteQuestion q;
        ASSERT_TRUE (q.open());

        int closes = 0;
        ASSERT_TRUE (c.send (q, closes));

        q.expectQuestionInFrontWithTheKeyboard();
        EXPECT_EQ (closes, 0);
    }
}

// A click on a window that the chooser's "File already exists" question blocks, or another program
// bringing such a window forward or raising it without giving it the focus (as a pager may): the
// question stays in front with the keyboard. Were the chooser or the main window to rise over it, what
// the user types there would go to a question nobody sees, and Return would overwrite the file. Under
// a window manager, the window manager itself keeps the question in front, told by the dialog hints
// what each modal window blocks; the application also hears every restack on the screen, a raise
// without the focus among them, and puts the boxes back in their order while it has the keyboard.
TEST (FileChoosersOnScreen, AWindowTheQuestionBlocksBroughtForwardLeavesTheQuestionInFrontWithTheKeyboard)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    struct Case
    {
        const char* road;
        std::function<bool (OverwriteQuestion&)> bringForward;
        // Only a window manager answers it (or draws a title).
        bool underWindowManagerOnly = false;
    };

    const Case cases[] = {
        { "a click on the chooser's folder box",
          [] (OverwriteQuestion& q) { return clickUncovered (*ChooserFields (*q.chooser).path, { q.box }); } },
        { "a click on the chooser's file list",
          [] (OverwriteQuestion& q) { return clickUncovered (*ChooserFields (*q.chooser).list, { q.box }); } },
        { "a click on the main window",
          [] (OverwriteQuestion& q) { return clickUncovered (q.s.screen->window, { q.chooser, q.box }); } },
        // As a task bar or a window switcher does: through the window manager when there is one,
        // straight from the server when there is none.
        { "another program bringing the main window forward",
          [] (OverwriteQuestion& q)
          {
              const auto id = windowIdOf (q.s.screen->window);
              return underWindowManager() ? runXdotool ({ "windowactivate", id })
                                          : runXdotool ({ "windowraise", id, "windowfocus", id });
          } },
        // The window itself, or the frame a window manager put it in: no focus moves.
        { "another program raising the main window",
          [] (OverwriteQuestion& q) { return runXdotool ({ "windowraise", windowIdOf (q.s.screen->window) }); } },
        { "another program raising the main window's frame",
          [] (OverwriteQuestion& q) { return runXdotool ({ "windowraise", frameIdOf (q.s.screen->window) }); } },
        { "another program raising the chooser",
          [] (OverwriteQuestion& q) { return runXdotool ({ "windowraise", windowIdOf (*q.chooser) }); } },
        { "another program raising the chooser's frame",
          [] (OverwriteQuestion& q) { return runXdotool ({ "windowraise", frameIdOf (*q.chooser) }); } },
        // As wmctrl asks the window manager for it, which no window manager leaves unanswered.
        { "another program activating the main window as wmctrl does",
          [] (OverwriteQuestion& q) { return runTool ({ "wmctrl", "-i", "-a", windowIdOf (q.s.screen->window) }); },
          true },
        { "a click on the main window's title",
          [] (OverwriteQuestion& q)
          {
              const auto title = titleBarPointOf (q.s.screen->window);
              return title.has_value()
                     && runXdotool ({ "mousemove", juce::String (title->x), juce::String (title->y), "click", "1" });
          },
          true },
        // The window manager's own window switcher, Alt held while Tab picks the next window.
        { "the window manager's Alt+Tab",
          [] (OverwriteQuestion&) { return runXdotool ({ "key", "alt+Tab" }); }, true },
    };

    for (const auto& c : cases)
    {
        if (c.underWindowManagerOnly && ! underWindowManager())
            continue;

        SCOPED_TRACE (c.road);
        OverwriteQuestion q;
        ASSERT_TRUE (q.open());
        ASSERT_TRUE (c.bringForward (q));

        q.expectQuestionInFrontWithTheKeyboard();
    }
}

} // namespace quorvel
