#include "ui/DialogKeyboard.h"
#include "ui/JuceDesktopServices.h"
#include "ui/x11/WindowEventQueue.h"
#include "ui/calculator/MainComponentOnScreenSupport.h"
#include "ui/calculator/PanelTestSupport.h"
#include "ui/calculator/SegmentListComponent.h"
#include "ui/project/CalendarTestSupport.h"
#include "ui/project/ProjectModeComponent.h"
#include "ui/x11/OtherProgramWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

// Every dialog with text fields, opened for real and typed into through the X server the moment it
// shows, as a user types. Runs under Xvfb through on_screen.sh, with and without a window manager.
namespace quorvel
{
namespace
{
    using onscreen::onScreen;

    // A slow machine can take seconds for each step of a dialog.
    template <typename Condition>
    bool pumpUntil (Condition condition, int timeoutMs = 10000)
    {
        return onscreen::pumpUntil (condition, timeoutMs);
    }

    // Runs a tool while the message loop keeps going, so that the keys it sends arrive while the
    // dialog is still on its way to the screen and the focus.
    int runWhilePumping (const juce::StringArray& command)
    {
        juce::ChildProcess process;

        if (! process.start (command, 0))
            return -1;

        pumpUntil ([&process] { return ! process.isRunning(); }, 60000);
        return static_cast<int> (process.getExitCode());
    }

    // Each command ("type", "key") is its own xdotool run, 40 ms between keys: xdotool's "type"
    // takes every word after it as text, so it cannot be chained with a following "key".
    int typeKeys (std::initializer_list<juce::StringArray> commands)
    {
        for (const auto& each : commands)
        {
            if (each.size() < 2)
                continue;

            juce::StringArray command { "xdotool", each[0], "--delay", "40" };
            command.addArray (each, 1);

            if (const auto code = runWhilePumping (command); code != 0)
                return code;
        }

        return 0;
    }

    using onscreen::OtherProgramWindow;

    juce::AlertWindow* openDialog()
    {
        return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    }

    // The real dialogs and boxes; menus answer the scripted item, file choosers are cancelled, and
    // every dialog's answer is kept with the text of its fields.
    struct RealDialogs final : public DesktopServices
    {
        struct Answer
        {
            int result = -1;
            juce::StringPairArray fields;
        };

        JuceDesktopServices real;
        std::vector<Answer> answers;
        juce::StringArray messages;
        int menuAnswer = 0;

        void showMessage (MessageIcon, const juce::String& title, const juce::String& message, juce::Component*) override
        {
            messages.add (title + ": " + message);
        }

        void askOkCancel (MessageIcon, const juce::String& title, const juce::String&, const juce::String&,
                          const juce::String&, juce::Component*, std::function<void (int)> onResult) override
        {
            messages.add (title);
            answerLater (std::move (onResult), 0);
        }

        void askYesNoCancel (MessageIcon, const juce::String& title, const juce::String&, const juce::String&,
                             const juce::String&, const juce::String&, juce::Component*,
                             std::function<void (int)> onResult) override
        {
            messages.add (title);
            answerLater (std::move (onResult), 0);
        }

        void showDialog (std::unique_ptr<juce::AlertWindow> window,
                         std::function<void (int, juce::AlertWindow&)> onResult) override
        {
            real.showDialog (std::move (window), [this, onResult] (int result, juce::AlertWindow& dialog)
            {
                Answer answer { result, {} };

                for (auto* child : dialog.getChildren())
                    if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
                        answer.fields.set (editor->getName(), editor->getText());

                answers.push_back (answer);
                onResult (result, dialog);
            });
        }

        bool bringOpenDialogToFront() override { return real.bringOpenDialogToFront(); }

        void showPopupMenu (const juce::PopupMenu&, const juce::PopupMenu::Options&, std::function<void (int)> onResult) override
        {
            answerLater (std::move (onResult), menuAnswer);
        }

        void chooseFileToSave (const FileDialogRequest&, std::function<void (const juce::File&)> onChosen) override
        {
            juce::MessageManager::callAsync ([onChosen] { onChosen ({}); });
        }

        void chooseFileToOpen (const FileDialogRequest&, std::function<void (const juce::File&)> onChosen) override
        {
            juce::MessageManager::callAsync ([onChosen] { onChosen ({}); });
        }

        void copyTextToClipboard (const juce::String&) override {}
        juce::String getTextFromClipboard() override { return {}; }
        juce::Time getCurrentTime() override { return juce::Time (2026, 0, 15, 12, 0); }
        double getMillisecondCounterHiRes() override { return juce::Time::getMillisecondCounterHiRes(); }
        bool isKeyCurrentlyDown (int) override { return false; }
        void openWebAddress (const juce::String&, std::function<void (bool)> onOutcome) override { onOutcome (false); }
        bool performExternalDragDropOfFiles (const juce::StringArray&, bool, juce::Component*, std::function<void()>) override
        {
            return false;
        }

        static void answerLater (std::function<void (int)> onResult, int answer)
        {
            juce::MessageManager::callAsync ([onResult, answer] { if (onResult != nullptr) onResult (answer); });
        }
    };

    // A screen in a real window that has the keyboard, as the user's window has when a dialog opens.
    struct Scene
    {
        virtual ~Scene() = default;
        virtual void open() = 0;
        // What the dialog's first two fields change, and how many things it made.
        virtual juce::StringArray stored() = 0;

        juce::DocumentWindow window { "Dialogs", juce::Colours::black, 0 };
        // As the application's screen keeps one: without it, the news that a closed dialog uncovered
        // the window can wait in Xlib's queue, and the dialog's picture stays.
        WindowEventQueue windowEvents;

        void show (juce::Component& content)
        {
            content.setWantsKeyboardFocus (true);
            window.setContentNonOwned (&content, true);
            window.setTopLeftPosition (40, 40);
            window.setVisible (true);
        }

        // Asks for the focus until the window has it: with no window manager nobody else gives it.
        bool takeKeyboard()
        {
            return pumpUntil ([this]
                              {
                                  auto* peer = window.getPeer();

                                  if (peer == nullptr || ! window.isShowing())
                                      return false;

                                  if (! peer->isFocused())
                                      window.getContentComponent()->grabKeyboardFocus();

                                  return peer->isFocused();
                              });
        }

        void closeWindow()
        {
            window.clearContentComponent();
            onscreen::pumpPosted();
        }
    };

    juce::String displayDate (const LocalDate& date)
    {
        return juce::String::formatted ("%02d-%02d-%04d", date.day, date.month, date.year);
    }

    struct EditCueScene final : public Scene
    {
        AppState state;
        SegmentListComponent list { state, {} };

        EditCueScene()
        {
            list.setSize (900, 500);
            show (list);
        }

        ~EditCueScene() override { closeWindow(); }

        void open() override { testing::findButton (list, "EDIT CUE")->triggerClick(); }

        juce::StringArray stored() override
        {
            const auto& segment = state.getActiveSegment();
            return { segment.cueName, segment.cueNumber, juce::String (state.getSegments().size()) };
        }
    };

    juce::ComboBox* findExportBox (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* box = dynamic_cast<juce::ComboBox*> (child); box != nullptr && box->indexOfItemId (6) >= 0)
                return box;

            if (auto* deeper = findExportBox (*child))
                return deeper;
        }

        return nullptr;
    }

    struct ProjectScene : public Scene
    {
        TimelineDocument document;
        std::unique_ptr<ProjectModeComponent> view;

        ProjectScene()
        {
            document.newProject (testing::makeProject ({ testing::makeCue ("a", "1M1", "Opening") },
                                                       { testing::block ("a", testing::date (2026, 7, 6), testing::date (2026, 7, 8)) }));
            view = std::make_unique<ProjectModeComponent> (document);
            view->setSize (1272, 700);
            show (*view);
        }

        ~ProjectScene() override
        {
            closeWindow();
            view.reset();
        }
    };

    struct NewShellCueScene final : public ProjectScene
    {
        void open() override { testing::findButton (*view, "+ New Shell Cue")->triggerClick(); }

        juce::StringArray stored() override
        {
            const auto& cues = document.getProject().getCues();
            return { cues.back().cueName, cues.back().cueNumber, juce::String (cues.size()) };
        }
    };

    // The export details dialogs: Continue hands on what the fields hold.
    struct DetailsScene final : public ProjectScene
    {
        explicit DetailsScene (int idOfExport) : exportId (idOfExport) {}

        void open() override { findExportBox (*view)->setSelectedId (exportId, juce::sendNotificationSync); }

        RealDialogs* desktop = nullptr;
        int exportId;

        juce::StringArray stored() override
        {
            int continued = 0;
            RealDialogs::Answer last;

            for (const auto& answer : desktop->answers)
            {
                if (answer.result == 1)
                {
                    last = answer;
                    ++continued;
                }
            }

            return { last.fields["composer"], last.fields["director"], juce::String (continued) };
        }
    };

    struct AddScheduleBlockScene final : public Scene
    {
        TimelineDocument document;
        std::unique_ptr<CalendarScheduleComponent> calendar;

        AddScheduleBlockScene()
        {
            document.newProject (testing::makeProject ({ testing::makeCue ("a", "1M1", "Opening") },
                                                       { testing::block ("a", testing::date (2026, 7, 3), testing::date (2026, 7, 6)) }));
            calendar = std::make_unique<CalendarScheduleComponent> (document);
            calendar->setSize (1000, 500);
            show (*calendar);
        }

        ~AddScheduleBlockScene() override
        {
            closeWindow();
            calendar.reset();
        }

        // The block's menu, from a right-click on its first day; the desktop answers its add item.
        void open() override
        {
            juce::Viewport* timeline = nullptr;
            int viewports = 0;

            for (auto* child : calendar->getChildren())
                if (auto* viewport = dynamic_cast<juce::Viewport*> (child))
                    if (++viewports == 2)
                        timeline = viewport;

            auto& target = *timeline->getViewedComponent();
            const juce::Point<float> at { 2.0f * calendar->getDayWidth() + 24.0f, 61.0f };
            target.mouseDown (testing::CalendarHarness::event (target, at, at,
                                                               juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
                                                               false));
        }

        juce::StringArray stored() override
        {
            // The blocks added here are the latest ones.
            const auto& blocks = document.getProject().getScheduleAssignments();
            const auto latest = std::max_element (blocks.begin(), blocks.end(), [] (const auto& a, const auto& b)
                                                  { return a.startDate < b.startDate; });
            return { displayDate (latest->startDate), displayDate (latest->endDate), juce::String (blocks.size()) };
        }
    };

    struct DialogCase
    {
        const char* title;
        std::function<std::unique_ptr<Scene> (RealDialogs&)> make;
        // Tabs from the first typed field to the second: a combo box may stand between them.
        int tabsBetween;
        const char* first;
        const char* second;
        const char* otherFirst;
        const char* otherSecond;
        // The third value of stored() after each of the two dialogs that were answered.
        const char* countAfterFirst;
        const char* countAfterSecond;
    };

    const DialogCase dialogCases[] = {
        { "Edit Cue", [] (RealDialogs&) { return std::make_unique<EditCueScene>(); }, 1, "Theme", "1M7", "Chase", "2M2", "1", "1" },
        { "New Shell Cue", [] (RealDialogs&) { return std::make_unique<NewShellCueScene>(); }, 2, "Storm", "1M4", "Calm", "1M5", "2", "3" },
        { "Add Schedule Block", [] (RealDialogs& desktop) { desktop.menuAnswer = 7; return std::make_unique<AddScheduleBlockScene>(); },
          1, "13-07-2026", "15-07-2026", "20-07-2026", "22-07-2026", "2", "3" },
        { "Project Report Details", [] (RealDialogs& desktop)
          {
              auto scene = std::make_unique<DetailsScene> (4);
              scene->desktop = &desktop;
              return scene;
          },
          1, "Ann Lee", "Bo Park", "Cy Moss", "Di Vale", "1", "2" },
        { "Cue Sheet Details", [] (RealDialogs& desktop)
          {
              auto scene = std::make_unique<DetailsScene> (6);
              scene->desktop = &desktop;
              return scene;
          },
          1, "Ann Lee", "Bo Park", "Cy Moss", "Di Vale", "1", "2" },
    };

    juce::StringArray tabs (int count, const char* key = "Tab")
    {
        juce::StringArray keys { "key" };

        for (int i = 0; i < count; ++i)
            keys.add (key);

        return keys;
    }
    // The screen's picture of an area, through the X server; invalid when it could not be read.
    juce::Image screenPicture (juce::Rectangle<int> area)
    {
        juce::TemporaryFile shot (".png");

        if (runWhilePumping ({ "import", "-window", "root", "-crop",
                               juce::String (area.getWidth()) + "x" + juce::String (area.getHeight()) + "+"
                                   + juce::String (area.getX()) + "+" + juce::String (area.getY()),
                               shot.getFile().getFullPathName() })
            != 0)
            return {};

        return juce::ImageFileFormat::loadFrom (shot.getFile());
    }

    // Whether two pixels differ by more than a shade: a line drawn at a fractional place comes out a
    // shade lighter or darker when only part of the screen is painted again.
    bool clearlyDiffer (juce::Colour a, juce::Colour b)
    {
        const auto apart = [] (juce::uint8 x, juce::uint8 y) { return std::abs (static_cast<int> (x) - static_cast<int> (y)) > 24; };
        return apart (a.getRed(), b.getRed()) || apart (a.getGreen(), b.getGreen()) || apart (a.getBlue(), b.getBlue());
    }

    // How many pixels (every fourth, each way) clearly differ between two pictures of the same area.
    int differingPixels (const juce::Image& a, const juce::Image& b)
    {
        if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
            return std::numeric_limits<int>::max();

        int differing = 0;

        for (int y = 0; y < a.getHeight(); y += 4)
            for (int x = 0; x < a.getWidth(); x += 4)
                if (clearlyDiffer (a.getPixelAt (x, y), b.getPixelAt (x, y)))
                    ++differing;

        return differing;
    }

    // The area once what was changed last has reached the screen: two pictures in a row agree.
    juce::Image settledPicture (juce::Rectangle<int> area)
    {
        auto last = screenPicture (area);

        for (auto attempt = 0; attempt < 50 && last.isValid(); ++attempt)
        {
            onscreen::pumpPosted();
            auto now = screenPicture (area);

            if (differingPixels (now, last) == 0)
                return now;

            last = now;
        }

        return {};
    }
} // namespace

TEST (DialogsOnScreen, AClosedBoxLeavesNoPictureBehindWithoutThePointerMoving)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    testing::ensureHeadlessMonitor();

    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<Scene>()> make;
        // Changes the screen may show on its own, made before its picture is taken.
        std::function<void (Scene&)> prepare;
        std::function<void (Scene&, JuceDesktopServices&)> open;
        const char* closingKey;
    };

    const Case cases[] = {
        { "Edit Cue", [] { return std::make_unique<EditCueScene>(); }, nullptr,
          [] (Scene& scene, JuceDesktopServices&) { scene.open(); }, "Escape" },
        { "Unsaved Changes", [] { return std::make_unique<NewShellCueScene>(); },
          [] (Scene& scene)
          {
              auto& project = dynamic_cast<ProjectScene&> (scene);
              auto info = project.document.getProject().getInfo();
              info.projectName = "Harbour Lights";
              EXPECT_TRUE (project.document.updateProjectInfo (info).succeeded());
          },
          [] (Scene& scene, JuceDesktopServices&) { dynamic_cast<ProjectScene&> (scene).view->confirmApplicationClose ([] {}, nullptr); },
          "Escape" },
        { "message box", [] { return std::make_unique<EditCueScene>(); }, nullptr,
          [] (Scene&, JuceDesktopServices& desktop) { desktop.showMessage (MessageIcon::warning, "Cue Name", "Cue name cannot be empty.", nullptr); },
          "Return" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        JuceDesktopServices desktop;
        ScopedDesktopServices scopedDesktop { desktop };
        auto scene = c.make();
        ASSERT_TRUE (scene->takeKeyboard());

        if (c.prepare != nullptr)
            c.prepare (*scene);

        const auto area = scene->window.getContentComponent()->getScreenBounds();
        const auto before = settledPicture (area);
        ASSERT_TRUE (before.isValid());

        c.open (*scene, desktop);
        ASSERT_TRUE (pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() != nullptr; }));
        auto* box = juce::Component::getCurrentlyModalComponent();
        ASSERT_TRUE (pumpUntil ([box] { return box->isShowing() && box->getPeer() != nullptr && box->getPeer()->isFocused(); }));
        ASSERT_TRUE (pumpUntil ([&] { return differingPixels (screenPicture (area), before) > 100; })) << "the box never showed";

        // Only where the box stood: answering it may change the screen elsewhere (a Save button
        // that lights up once there is something to save).
        const auto boxArea = box->getScreenBounds().getIntersection (area);
        const auto beforeUnderBox = before.getClippedImage (boxArea - area.getPosition()).createCopy();
        typeKeys ({ { "key", c.closingKey } });
        ASSERT_TRUE (pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));

        // A blinking caret or a focus ring may differ; a box's picture is thousands of pixels.
        int left = 0;
        EXPECT_TRUE (pumpUntil ([&] { return (left = differingPixels (screenPicture (boxArea), beforeUnderBox)) < 40; }, 5000))
            << left;
        desktop.releasePendingChoosers();
    }
}

TEST (DialogsOnScreen, TypingStartsAtOnceTabWalksTheFieldsAndEscapeChangesNothing)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    testing::ensureHeadlessMonitor();

    for (const auto& c : dialogCases)
    {
        SCOPED_TRACE (c.title);
        RealDialogs desktop;
        ScopedDesktopServices scopedDesktop { desktop };
        auto scene = c.make (desktop);

        // Opens the dialog from a window that has the keyboard and types the keys the moment the
        // dialog exists, while it still comes to the screen; true once the keys closed it.
        const auto openAndType = [&scene, &c] (std::initializer_list<juce::StringArray> keys)
        {
            if (! scene->takeKeyboard())
                return ::testing::AssertionFailure() << "the window never had the keyboard";

            scene->open();

            if (! pumpUntil ([] { return openDialog() != nullptr; }))
                return ::testing::AssertionFailure() << "the dialog did not open";

            if (openDialog()->getName() != c.title)
                return ::testing::AssertionFailure() << "opened " << openDialog()->getName();

            typeKeys (keys);

            if (! pumpUntil ([] { return openDialog() == nullptr; }))
                return ::testing::AssertionFailure() << "the keys did not close the dialog";

            // The dialog's answer comes through the message loop after it closed.
            onscreen::pumpPosted();
            return ::testing::AssertionSuccess();
        };

        // Typed at once, Tab, typed, Return: the typed values are stored.
        ASSERT_TRUE (openAndType ({ { "type", c.first }, tabs (c.tabsBetween), { "type", c.second }, { "key", "Return" } }));
        EXPECT_EQ (scene->stored(), juce::StringArray (c.first, c.second, c.countAfterFirst)) << desktop.messages.joinIntoString ("|");

        // Shift+Tab goes back to the first field, whose text is selected again.
        ASSERT_TRUE (openAndType ({ { "type", "wrong" }, tabs (c.tabsBetween), { "type", c.otherSecond },
                                    tabs (c.tabsBetween, "shift+Tab"), { "type", c.otherFirst }, { "key", "Return" } }));
        EXPECT_EQ (scene->stored(), juce::StringArray (c.otherFirst, c.otherSecond, c.countAfterSecond))
            << desktop.messages.joinIntoString ("|");

        // Once the dialog has the focus, its first field has it, with a visible caret and its text
        // selected; Escape then leaves everything as it was.
        ASSERT_TRUE (scene->takeKeyboard());
        scene->open();
        ASSERT_TRUE (pumpUntil ([] { return openDialog() != nullptr; }));
        auto* dialog = openDialog();
        auto* first = dynamic_cast<juce::TextEditor*> (DialogKeyboard::focusOrder (*dialog).front());
        ASSERT_NE (first, nullptr);
        EXPECT_TRUE (pumpUntil ([first] { return first->hasKeyboardFocus (false); }));
        auto* caret = testing::findFirst<juce::CaretComponent> (*first);
        ASSERT_NE (caret, nullptr);
        EXPECT_TRUE (pumpUntil ([caret] { return caret->isVisible(); }, 2000));
        EXPECT_EQ (first->getHighlightedText(), first->getText());
        typeKeys ({ { "type", "lost" }, tabs (c.tabsBetween), { "type", "also lost" }, { "key", "Escape" } });
        ASSERT_TRUE (pumpUntil ([] { return openDialog() == nullptr; }));
        onscreen::pumpPosted();
        EXPECT_EQ (scene->stored(), juce::StringArray (c.otherFirst, c.otherSecond, c.countAfterSecond));
        EXPECT_TRUE (desktop.messages.isEmpty()) << desktop.messages.joinIntoString ("|");
    }
}

// Typing goes on where it stopped after what interrupts a dialog: the focus going to another
// program, a close request of the application meanwhile (which leaves the dialog up and gives it the
// keyboard back instead of quitting), and the user clicking back into the dialog.
TEST (DialogsOnScreen, TypingGoesOnWhereItStoppedAfterACloseRequestOrAnotherProgram)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    testing::ensureHeadlessMonitor();
    OtherProgramWindow other;
    ASSERT_TRUE (other.show()) << "the probe's window did not show";

    for (const auto& c : dialogCases)
    {
        SCOPED_TRACE (c.title);
        RealDialogs desktop;
        ScopedDesktopServices scopedDesktop { desktop };
        auto scene = c.make (desktop);
        ASSERT_TRUE (scene->takeKeyboard());
        scene->open();
        ASSERT_TRUE (pumpUntil ([] { return openDialog() != nullptr; }));
        auto* dialog = openDialog();
        auto* field = dynamic_cast<juce::TextEditor*> (DialogKeyboard::focusOrder (*dialog).front());
        ASSERT_NE (field, nullptr);
        const auto hasKeyboard = [dialog, field]
        {
            return dialog->getPeer() != nullptr && dialog->getPeer()->isFocused() && field->hasKeyboardFocus (false);
        };
        ASSERT_TRUE (pumpUntil (hasKeyboard));

        const juce::String whole (c.first);
        const auto third = whole.length() / 3;
        const juce::String pieces[] = { whole.substring (0, third), whole.substring (third, 2 * third),
                                        whole.substring (2 * third) };

        typeKeys ({ { "type", pieces[0] } });
        ASSERT_TRUE (pumpUntil ([&] { return field->getText() == pieces[0]; }));

        // Another program takes the focus; meanwhile the application is asked to close.
        ASSERT_TRUE (other.takeKeyboard());
        ASSERT_TRUE (pumpUntil ([dialog] { return dialog->getPeer() != nullptr && ! dialog->getPeer()->isFocused(); }));
        int closes = 0;
        MainComponent application;
        application.requestApplicationClose ([&closes] { ++closes; });
        EXPECT_TRUE (pumpUntil (hasKeyboard)) << "the dialog did not take the keyboard back";
        EXPECT_EQ (openDialog(), dialog);
        EXPECT_EQ (field->getText(), pieces[0]);
        EXPECT_TRUE (field->getHighlightedRegion().isEmpty());
        typeKeys ({ { "type", pieces[1] } });
        ASSERT_TRUE (pumpUntil ([&] { return field->getText() == pieces[0] + pieces[1]; })) << field->getText();

        // Out to the other program and back, as a user clicks.
        ASSERT_TRUE (other.takeKeyboard());
        ASSERT_TRUE (pumpUntil ([dialog] { return dialog->getPeer() != nullptr && ! dialog->getPeer()->isFocused(); }));
        ASSERT_TRUE (OtherProgramWindow::giveKeyboardTo (onscreen::windowIdOf (*dialog)));
        EXPECT_TRUE (pumpUntil (hasKeyboard));
        EXPECT_TRUE (field->getHighlightedRegion().isEmpty());
        typeKeys ({ { "type", pieces[2] }, tabs (c.tabsBetween), { "type", c.second }, { "key", "Return" } });

        ASSERT_TRUE (pumpUntil ([] { return openDialog() == nullptr; }));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (testing::scaledMs (50));
        EXPECT_EQ (scene->stored(), juce::StringArray (c.first, c.second, c.countAfterFirst)) << desktop.messages.joinIntoString ("|");
        EXPECT_EQ (closes, 0);
    }
}

// A dialog's name field steps over words and selects them as the screens' fields do: Ctrl+Shift+Right
// from the start takes "café" whole (JUCE's own rule stops at "caf"), and a double-click takes
// "café" up to a dash (JUCE's own takes every character beyond ASCII into the word). What got
// selected is typed over, and the cue the dialog makes is read back.
TEST (DialogsOnScreen, ADialogsNameFieldTakesAccentedWordsWhole)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    testing::ensureHeadlessMonitor();
    RealDialogs desktop;
    ScopedDesktopServices scopedDesktop { desktop };
    NewShellCueScene scene;

    // The dialog open, its name field holding the keyboard and the text, the caret at the start.
    const auto openWith = [&scene] (const char* utf8) -> juce::TextEditor*
    {
        if (! scene.takeKeyboard())
            return nullptr;

        scene.open();

        if (! pumpUntil ([] { return openDialog() != nullptr; }))
            return nullptr;

        auto* dialog = openDialog();
        auto* field = dialog->getTextEditor ("cueName");

        if (field == nullptr
            || ! pumpUntil ([dialog, field]
                            { return dialog->getPeer() != nullptr && dialog->getPeer()->isFocused() && field->hasKeyboardFocus (false); }))
            return nullptr;

        // A key that arrives once the window has the focus completes the keyboard's hand-over,
        // which puts back the selection typed so far: after it, the text set here stays as set.
        typeKeys ({ { "key", "End" } });

        if (! pumpUntil ([field] { return field->getHighlightedRegion().isEmpty() && field->getCaretPosition() == field->getTotalNumChars(); }))
            return nullptr;

        field->setText (juce::String::fromUTF8 (utf8), false);
        field->setCaretPosition (0);
        return field;
    };

    const auto typeOverAndCreate = [&scene]
    {
        typeKeys ({ { "type", "X" }, { "key", "Return" } });

        if (! pumpUntil ([] { return openDialog() == nullptr; }))
            return std::string ("the dialog did not close");

        onscreen::pumpPosted();
        return scene.document.getProject().getCues().back().cueName;
    };

    ASSERT_NE (openWith ("caf\xc3\xa9 cr\xc3\xa8me"), nullptr);
    typeKeys ({ { "key", "ctrl+shift+Right" } });
    EXPECT_EQ (typeOverAndCreate(), "X cr\xc3\xa8me");

    auto* field = openWith ("solo caf\xc3\xa9\xe2\x80\x94" "cr\xc3\xa8me");
    ASSERT_NE (field, nullptr);
    const auto a = field->getCaretRectangleForCharIndex (6);
    const auto f = field->getCaretRectangleForCharIndex (7);
    const auto point = field->localPointToGlobal (juce::Point<int> ((a.getX() + f.getX()) / 2, a.getCentreY()));
    runWhilePumping ({ "xdotool", "mousemove", juce::String (point.x), juce::String (point.y) });
    pumpUntil ([field] { return field->isMouseOver (true); }, 1000);
    runWhilePumping ({ "xdotool", "click", "--repeat", "2", "--delay", "60", "1" });
    ASSERT_TRUE (pumpUntil ([field] { return field->getHighlightedRegion().getLength() > 1; }, 3000));
    EXPECT_EQ (typeOverAndCreate(), "solo X\xe2\x80\x94" "cr\xc3\xa8me");
}

} // namespace quorvel
