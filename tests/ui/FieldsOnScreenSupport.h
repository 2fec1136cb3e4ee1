#pragma once

#include "ui/FileChooserOnScreenSupport.h"
#include "ui/LongTextEditor.h"

#include <functional>
#include <memory>

// The kinds of field the window checks type into (the main window's single-line fields, NOTES, a
// dialog's field, the file chooser's name box), each reached as a user reaches it, through the X
// server. Run under Xvfb through on_screen.sh.
namespace quorvel::onscreen
{
    using View = MainComponent::AppViewMode;

    // A window, a dialog or the focus can take seconds to come on a busy machine.
    inline constexpr int slowStepMs = 10000;

    // Each run of keys is one xdotool run, 40 ms between keys.
    inline bool pressKeys (const juce::String& keys)
    {
        juce::StringArray arguments { "key", "--delay", "40" };
        arguments.addTokens (keys, " ", {});
        return runXdotool (arguments);
    }

    inline juce::TopLevelWindow* preferencesWindow()
    {
        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (auto* window = juce::TopLevelWindow::getTopLevelWindow (i); window != nullptr && window->getName() == "Preferences")
                return window;

        return nullptr;
    }

    // The field that has the keyboard. NOTES answers juce::TextEditor's text calls with its own,
    // which the base class's do not reach.
    struct Field
    {
        juce::TextEditor* editor = nullptr;
        LongTextEditor* notes = nullptr;

        juce::String text() const { return notes != nullptr ? notes->getText() : editor->getText(); }

        void setText (const juce::String& text)
        {
            if (notes != nullptr)
                notes->setText (text, false);
            else
                editor->setText (text, false);
        }

        bool hasKeyboard() const
        {
            auto* peer = editor->getPeer();
            return peer != nullptr && peer->isFocused() && editor->hasKeyboardFocus (true);
        }

        bool caretAtEnd() const
        {
            return editor->getHighlightedRegion().isEmpty() && editor->getCaretPosition() == editor->getTotalNumChars();
        }

        // End, through the server: a dialog's keyboard helper completes its hand-over on a key that
        // arrives once its window has the focus, and puts back the selection typed so far.
        bool caretToEnd() { return pressKeys ("End") && pumpUntil ([this] { return caretAtEnd(); }); }
    };

    struct Kind;

    // The calculator screen's window on a project with one cue, saved unless told otherwise, with the
    // real dialogs and file choosers.
    struct Scene
    {
        JuceDesktopServices desktop;
        ScopedDesktopServices scopedDesktop { desktop };
        std::unique_ptr<EditingSavedProject> screen = std::make_unique<EditingSavedProject>();
        // Unsaved, Ctrl+S asks where to save.
        bool savedProject = true;

        // The window on show, with its project: true once it is.
        bool show()
        {
            return savedProject ? screen->show()
                                : screen->waitUntilShowing() && screen->access.document().addCue (testing::openingCue()).succeeded();
        }

        // The keyboard in the field of a window on show, with the caret at its end; no editor when
        // that could not be done.
        Field focus (const Kind& kind);

        // Both of the above.
        Field keyboardInto (const Kind& kind) { return show() ? focus (kind) : Field {}; }

        ~Scene()
        {
            desktop.releasePendingChoosers();

            while (auto* modal = juce::Component::getCurrentlyModalComponent())
                modal->exitModalState (0);

            screen.reset();
            pumpPosted();
        }
    };

    inline Field clickInto (EditingSavedProject& s, View view, juce::TextEditor& editor)
    {
        s.showView (view);

        if (! editor.isShowing() || ! editor.isEnabled())
            return {};

        clickOnScreen (editor);
        return pumpUntil ([&editor] { return editor.hasKeyboardFocus (true); }, slowStepMs) ? Field { &editor } : Field {};
    }

    struct Kind
    {
        const char* name;
        // Puts the keyboard in the field: no editor when it could not.
        std::function<Field (EditingSavedProject&)> focus;
    };

    inline const Kind projectName { "PROJECT NAME",
                             [] (EditingSavedProject& s) { return clickInto (s, View::project, s.project.projectName()); } };
    inline const Kind tempo { "TEMPO", [] (EditingSavedProject& s) { return clickInto (s, View::calculator, s.access.tempoEditor()); } };
    inline const Kind startTimecode { "START TIMECODE",
                               [] (EditingSavedProject& s) { return clickInto (s, View::calculator, s.access.startEditor()); } };

    inline const Kind notes { "NOTES", [] (EditingSavedProject& s)
    {
        s.showView (View::project);
        auto& field = s.project.notes();
        return s.clickIntoNotes() ? Field { &field, &field } : Field {};
    } };

    inline juce::AlertWindow* openDialog()
    {
        return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    }

    // A field of the box on show, with the keyboard: the box gives it to its first field, a click
    // to any other.
    inline Field fieldOfOpenDialog (const juce::String& name)
    {
        auto* dialog = openDialog();
        Field field { dialog != nullptr ? dialog->getTextEditor (name) : nullptr };

        if (field.editor == nullptr)
            return {};

        if (! pumpUntil ([&field] { return field.hasKeyboard(); }, 2000))
            clickOnScreen (*field.editor);

        return pumpUntil ([&field] { return field.hasKeyboard(); }, slowStepMs) ? field : Field {};
    }

    // The box a button opens, and its field.
    inline Field fieldOfDialogOpenedBy (juce::Button* button, const juce::String& name)
    {
        if (button == nullptr)
            return {};

        button->triggerClick();
        return pumpUntil ([] { return openDialog() != nullptr; }, slowStepMs) ? fieldOfOpenDialog (name) : Field {};
    }

    inline const Kind newShellCue { "New Shell Cue's name", [] (EditingSavedProject& s)
    {
        s.showView (View::project);
        return fieldOfDialogOpenedBy (testing::findButton (s.access.project(), "+ New Shell Cue"), "cueName");
    } };

    // The calculator's Edit Cue box, for the selected segment.
    inline Field editCueField (EditingSavedProject& s, const juce::String& name)
    {
        s.showView (View::calculator);
        return fieldOfDialogOpenedBy (testing::findButton (s.screen, "EDIT CUE"), name);
    }

    inline const Kind editCueName { "Edit Cue's name", [] (EditingSavedProject& s) { return editCueField (s, "cueName"); } };
    inline const Kind editCueNumber { "Edit Cue's number", [] (EditingSavedProject& s) { return editCueField (s, "cueNumber"); } };
    inline const Kind editCueReel { "Edit Cue's reel", [] (EditingSavedProject& s) { return editCueField (s, "reelNumber"); } };

    inline const Kind chooserName { "the file chooser's name box", [] (EditingSavedProject& s)
    {
        // The Project view fills its form, which Save As commits first, once it shows.
        s.showView (View::project);
        s.project.saveAs();

        if (! pumpUntil ([] { return openChooser() != nullptr; }, slowStepMs))
            return Field {};

        Field field { ChooserFields (*openChooser()).nameBox };
        return field.editor != nullptr && pumpUntil ([&field] { return field.hasKeyboard(); }, slowStepMs) ? field : Field {};
    } };

    // The New Folder box that the Save As chooser's own button opens, which JUCE makes itself.
    inline const Kind newFolderName { "New Folder's name", [] (EditingSavedProject& s)
    {
        if (chooserName.focus (s).editor == nullptr)
            return Field {};

        return fieldOfDialogOpenedBy (testing::findButton (*openChooser(), "New Folder"), "Folder Name");
    } };

    inline Field Scene::focus (const Kind& kind)
    {
        auto field = kind.focus (*screen);
        return field.editor != nullptr && field.caretToEnd() ? field : Field {};
    }
} // namespace quorvel::onscreen
