#pragma once

#include "ui/calculator/MainComponentOnScreenSupport.h"

#include "support/TestSupport.h"
#include "ui/JuceDesktopServices.h"
#include "ui/calculator/PanelTestSupport.h"
#include "ui/x11/WindowStackingSupport.h"
#include "ui/project/CalendarTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

// JUCE's own file chooser opened from the calculator screen's window, and its "File already exists"
// question, for the window checks that run under Xvfb through on_screen.sh.
namespace quorvel::onscreen
{
    inline juce::FileChooserDialogBox* openChooser()
    {
        return dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent());
    }

    // The window the window manager has made active, as it last said (_NET_ACTIVE_WINDOW).
    inline juce::String activeWindowId()
    {
        return runWhilePumping ({ "xdotool", "getactivewindow" }).trim();
    }

    // Each modal component from the front, and where the keyboard is: what a failed Escape left.
    inline std::string modalWindowsAndKeyboard()
    {
        juce::String said;
        auto& modal = *juce::ModalComponentManager::getInstance();

        for (int i = 0; i < modal.getNumModalComponents(); ++i)
        {
            auto* component = modal.getModalComponent (i);
            auto* peer = component->getPeer();
            said << "modal " << i << ": " << typeid (*component).name() << " \"" << component->getName() << "\""
                 << (component->isShowing() ? " showing" : " not showing")
                 << (peer != nullptr && peer->isFocused() ? ", its window has the keyboard" : "") << "; ";
        }

        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        said << "focused: " << (focused != nullptr ? juce::String (typeid (*focused).name()) : juce::String ("nothing"));
        return said.toStdString();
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

    // The Project view's export box, whose choice opens the export's chooser.
    inline juce::ComboBox* findExportBox (juce::Component& parent)
    {
        const auto found = testing::findDescendants (parent, [] (juce::Component& c)
        {
            auto* box = dynamic_cast<juce::ComboBox*> (&c);
            return box != nullptr && box->getTextWhenNothingSelected() == "Select Output";
        });

        return found.empty() ? nullptr : dynamic_cast<juce::ComboBox*> (found.front());
    }

    // A project that can be saved: every field a saved project needs is filled.
    inline Project filmProject (const std::string& name)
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
            juce::MessageManager::getInstance()->runDispatchLoopUntil (testing::scaledMs (1500));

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
            // A window manager busy with other work handles the question's going late, and its own
            // choice of a window to focus then can move the keyboard away from the chooser for a
            // moment, which a key sent in it reaches no window. Once it says the chooser is its active
            // window, it has done so.
            if (underWindowManager())
            {
                EXPECT_TRUE (pumpUntil ([this] { return activeWindowId() == windowIdOf (*chooser); }))
                    << "the window manager's active window is " << activeWindowId() << ", not the chooser";
            }

            ASSERT_TRUE (runXdotool ({ "key", "Escape" }));
            EXPECT_TRUE (pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }))
                << "after the second Escape: " << modalWindowsAndKeyboard();

            EXPECT_EQ (taken.loadFileAsString(), "kept");
            EXPECT_FALSE (s.document().hasFilePath());
        }
    };

} // namespace quorvel::onscreen
