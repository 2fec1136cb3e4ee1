#include "ui/calculator/MainComponentOnScreenSupport.h"

#include "support/TestSupport.h"
#include "ui/JuceDesktopServices.h"
#include "ui/calculator/PanelTestSupport.h"
#include "ui/x11/WindowStackingSupport.h"
#include "ui/project/CalendarTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

// JUCE's own file choosers, opened from the calculator screen's window as a user opens them, and
// typed into through the X server. Runs under Xvfb through on_screen.sh, with and without a window
// manager.
namespace quorvel
{
using namespace onscreen;

namespace
{
    juce::FileChooserDialogBox* openChooser()
    {
        return dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent());
    }

    // The chooser's fields: the file name box, the file list and the path box's text.
    struct ChooserFields
    {
        juce::TextEditor* nameBox = nullptr;
        juce::Component* list = nullptr;
        juce::Label* path = nullptr;

        explicit ChooserFields (juce::FileChooserDialogBox& chooser)
        {
            if (auto* browser = testing::findFirst<juce::FileBrowserComponent> (chooser))
            {
                for (auto* child : browser->getChildren())
                    if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
                        nameBox = editor;

                list = dynamic_cast<juce::Component*> (browser->getDisplayComponent());

                if (auto* pathBox = testing::findFirst<juce::ComboBox> (*browser))
                    path = testing::findFirst<juce::Label> (*pathBox);
            }
        }
    };

    // A project that can be saved: every field a saved project needs is filled.
    Project filmProject (const std::string& name)
    {
        auto project = testing::makeProject ({ testing::makeCue ("a", "1M1", "Opening") });
        project.info.projectName = name;
        project.info.projectType = "Feature Film";
        project.info.director = "Ada Brandt";
        project.info.composer = "Ilse Maren";
        return project;
    }

    // The calculator screen's window with a project that has no file, a real desktop, and a home of
    // its own, where every chooser starts.
    struct ChooserScene
    {
        testing::ScratchFolder home { "quorvel-choosers-" };
        testing::ScopedHome scopedHome { home.folder };
        JuceDesktopServices desktop;
        ScopedDesktopServices scopedDesktop { desktop };
        std::unique_ptr<OnScreen> screen = std::make_unique<OnScreen>();

        ChooserScene()
        {
            document().newProject (filmProject ("Harbour Lights"));
            screen->access.project().refresh();
        }

        ~ChooserScene()
        {
            desktop.releasePendingChoosers();

            while (auto* modal = juce::Component::getCurrentlyModalComponent())
                modal->exitModalState (0);

            screen.reset();
            testing::pumpPosted();
        }

        TimelineDocument& document() { return screen->access.document(); }

        // Showing, with the keyboard on the screen, where its shortcuts are heard.
        bool show()
        {
            return screen->waitUntilShowing() && pumpUntil ([this] { return screen->screen.hasKeyboardFocus (true); });
        }

        void rename (const std::string& name)
        {
            auto info = document().getProject().getInfo();
            info.projectName = name;
            EXPECT_TRUE (document().updateProjectInfo (info).succeeded());
            screen->access.project().refresh();
        }

        juce::StringArray filesInHome() const
        {
            juce::StringArray names;

            for (const auto& file : home.folder.findChildFiles (juce::File::findFiles, false))
                names.add (file.getFileName());

            names.sort (false);
            return names;
        }

        // Ctrl+S on the screen: a project without a file asks where to save it.
        bool openSaveChooser() { return runXdotool ({ "key", "ctrl+s" }); }
    };

    juce::ComboBox* findExportBox (juce::Component& parent)
    {
        const auto found = testing::findDescendants (parent, [] (juce::Component& c)
        {
            auto* box = dynamic_cast<juce::ComboBox*> (&c);
            return box != nullptr && box->getTextWhenNothingSelected() == "Select Output";
        });

        return found.empty() ? nullptr : dynamic_cast<juce::ComboBox*> (found.front());
    }
} // namespace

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

        juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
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
    // Save As over a project file that exists: the chooser's "File already exists" question is open
    // in front of the chooser, with the keyboard.
    struct OverwriteQuestion
    {
        ChooserScene s;
        juce::File taken = s.home.file ("Taken.qvproj");
        juce::FileChooserDialogBox* chooser = nullptr;
        juce::AlertWindow* box = nullptr;

        static juce::AlertWindow* question()
        {
            auto* box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
            return box != nullptr && box->getName() == "File already exists" ? box : nullptr;
        }

        bool open()
        {
            if (! s.show() || ! taken.replaceWithText ("kept") || ! s.openSaveChooser()
                || ! pumpUntil ([] { return openChooser() != nullptr; }))
                return false;

            chooser = openChooser();
            ChooserFields fields (*chooser);

            if (fields.nameBox == nullptr || ! pumpUntil ([&fields] { return fields.nameBox->hasKeyboardFocus (false); })
                || ! runXdotool ({ "type", "--delay", "40", "Taken.qvproj" }) || ! runXdotool ({ "key", "Return" })
                || ! pumpUntil ([] { return question() != nullptr; }))
                return false;

            box = question();
            return pumpUntil ([this] { return hasKeyboard(); });
        }

        // The window system's focus, and JUCE's inside the question.
        bool hasKeyboard() const
        {
            return box->getPeer() != nullptr && box->getPeer()->isFocused() && box->hasKeyboardFocus (true);
        }

        // Whatever the road that brought a window forward: the question, the window the user must
        // answer, is still open, in front of the chooser, both in front of the main window, and the
        // question has the keyboard. Then Escape, sent wherever the keyboard is, answers the question
        // (Cancel), and a second one closes the chooser: nothing was written.
        void expectQuestionInFrontWithTheKeyboard()
        {
            // What the road set off (the window manager's restacking, the focus moving) has settled.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1500);

            ASSERT_EQ (question(), box);
            EXPECT_TRUE (pumpUntil ([this] { return hasKeyboard(); })) << "the question lost the keyboard";
            // A loaded machine can take longer than that to answer the raises; an order that stays
            // wrong still fails.
            int main = 0, below = 0, front = 0;
            pumpUntil ([&]
            {
                main = testing::stackingPositionOf (s.screen->window);
                below = testing::stackingPositionOf (*chooser);
                front = testing::stackingPositionOf (*box);
                return front > below && below > main;
            });
            EXPECT_GT (front, below) << "the chooser stands in front of its question";
            EXPECT_GT (below, main) << "the chooser went behind the main window";
            EXPECT_GT (front, main) << "the question went behind the main window";

            ASSERT_TRUE (runXdotool ({ "key", "Escape" }));
            EXPECT_TRUE (pumpUntil ([this] { return openChooser() == chooser; })) << "the question did not hear Escape";
            ASSERT_TRUE (pumpUntil ([this] { return chooser->getPeer() != nullptr && chooser->getPeer()->isFocused(); }));
            ASSERT_TRUE (runXdotool ({ "key", "Escape" }));
            EXPECT_TRUE (pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));

            EXPECT_EQ (taken.loadFileAsString(), "kept");
            EXPECT_FALSE (s.document().hasFilePath());
        }
    };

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

    bool underWindowManager()
    {
        const auto* manager = std::getenv ("QUORVEL_WINDOW_MANAGER");
        return manager != nullptr && *manager != '\0';
    }

    juce::String windowIdOf (juce::Component& window)
    {
        auto* peer = window.getPeer();
        return peer != nullptr ? juce::String (static_cast<juce::int64> (reinterpret_cast<juce::pointer_sized_int> (peer->getNativeHandle())))
                               : juce::String();
    }

    // A real click at a point of the window, through the X server.
    bool clickAt (std::pair<juce::Component*, juce::Point<int>> target)
    {
        const auto [window, point] = target;
        return window != nullptr
               && runXdotool ({ "mousemove", "--window", windowIdOf (*window), juce::String (point.x), juce::String (point.y),
                             "click", "1" });
    }
} // namespace

// A close request while the chooser's "File already exists" question is open: the application stays,
// and the question stays in front of the chooser and the main window with the keyboard.
TEST (FileChoosersOnScreen, ACloseRequestLeavesTheQuestionOverAChooserInFrontWithTheKeyboard)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    OverwriteQuestion q;
    ASSERT_TRUE (q.open());

    int closes = 0;
    q.s.screen->screen.requestApplicationClose ([&closes] { ++closes; });

    q.expectQuestionInFrontWithTheKeyboard();
    EXPECT_EQ (closes, 0);
}

// A click on a window that the chooser's "File already exists" question blocks, or another program
// bringing such a window forward: the question stays in front with the keyboard. Were the chooser or
// the main window to rise over it, what the user types there would go to a question nobody sees, and
// Return would overwrite the file.
TEST (FileChoosersOnScreen, AWindowTheQuestionBlocksBroughtForwardLeavesTheQuestionInFrontWithTheKeyboard)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    struct Case
    {
        const char* road;
        std::function<bool (OverwriteQuestion&)> bringForward;
        // Under a window manager, a raise without the focus is never told to the application.
        bool bareServerOnly = false;
    };

    const Case cases[] = {
        { "a click on the chooser's folder box",
          [] (OverwriteQuestion& q) { return clickAt (uncoveredPointOf (*ChooserFields (*q.chooser).path, { q.box })); } },
        { "a click on the chooser's file list",
          [] (OverwriteQuestion& q) { return clickAt (uncoveredPointOf (*ChooserFields (*q.chooser).list, { q.box })); } },
        { "a click on the main window",
          [] (OverwriteQuestion& q) { return clickAt (uncoveredPointOf (q.s.screen->window, { q.chooser, q.box })); } },
        // As a task bar or a window switcher does: through the window manager when there is one,
        // straight from the server when there is none.
        { "another program bringing the main window forward",
          [] (OverwriteQuestion& q)
          {
              const auto id = windowIdOf (q.s.screen->window);
              return underWindowManager() ? runXdotool ({ "windowactivate", id })
                                          : runXdotool ({ "windowraise", id, "windowfocus", id });
          } },
        { "another program raising the main window",
          [] (OverwriteQuestion& q) { return runXdotool ({ "windowraise", windowIdOf (q.s.screen->window) }); }, true },
    };

    for (const auto& c : cases)
    {
        if (c.bareServerOnly && underWindowManager())
            continue;

        SCOPED_TRACE (c.road);
        OverwriteQuestion q;
        ASSERT_TRUE (q.open());
        ASSERT_TRUE (c.bringForward (q));

        q.expectQuestionInFrontWithTheKeyboard();
    }
}

} // namespace quorvel
