// Before Xlib's macros (None, Bool), which its own names clash with.
#include <gtest/gtest.h>

// Xlib's declarations, which JUCE keeps out of its module header unless asked.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "ui/FileChooserOnScreenSupport.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// What each modal window tells the window manager, read back from the X server. Runs under Xvfb
// through on_screen.sh, with and without a window manager.
namespace quorvel
{
using namespace onscreen;

namespace
{
    ::Display* display()
    {
        auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
        return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    }

    ::Window windowOf (juce::Component& window)
    {
        auto* peer = window.getPeer();
        return peer != nullptr ? reinterpret_cast<::Window> (peer->getNativeHandle()) : 0;
    }

    juce::String atomName (::Atom atom)
    {
        auto* name = XGetAtomName (display(), atom);
        const juce::String text (name != nullptr ? name : "");
        XFree (name);
        return text;
    }

    juce::StringArray atomsOf (::Window window, const char* property)
    {
        ::Atom type = 0;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        juce::StringArray names;

        if (XGetWindowProperty (display(), window, XInternAtom (display(), property, False), 0, 64, False, XA_ATOM, &type,
                                &format, &count, &remaining, &data)
                == Success
            && data != nullptr)
        {
            for (unsigned long i = 0; i < count; ++i)
                names.add (atomName (reinterpret_cast<const ::Atom*> (data)[i]));

            XFree (data);
        }

        return names;
    }

    // What the X server holds for the window, as a window manager reads it.
    struct Hints
    {
        ::Window transientFor = 0;
        juce::StringArray types;
        juce::StringArray states;

        explicit Hints (::Window window)
        {
            const juce::XWindowSystemUtilities::ScopedXLock lock;

            if (XGetTransientForHint (display(), window, &transientFor) == 0)
                transientFor = 0;

            types = atomsOf (window, "_NET_WM_WINDOW_TYPE");
            states = atomsOf (window, "_NET_WM_STATE");
        }

        bool areADialogsOf (::Window blocked) const
        {
            return transientFor == blocked && types == juce::StringArray { "_NET_WM_WINDOW_TYPE_DIALOG" }
                   && states.contains ("_NET_WM_STATE_MODAL");
        }
    };

    juce::Component* foremostModalWindow()
    {
        auto* modal = juce::Component::getCurrentlyModalComponent();
        return dynamic_cast<juce::TopLevelWindow*> (modal) != nullptr && modal->isShowing() && windowOf (*modal) != 0 ? modal : nullptr;
    }

    std::unique_ptr<juce::AlertWindow> dialogWithAField()
    {
        auto window = std::make_unique<juce::AlertWindow> ("Edit Cue", "A field to fill.", juce::MessageBoxIconType::NoIcon);
        window->addTextEditor ("name", "1M1", "Cue");
        window->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
        window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
        return window;
    }
} // namespace

// Each kind of modal window the application opens, opened as the application opens it: WM_TRANSIENT_FOR
// names the window it blocks (the one below it in the modal order), its type is a dialog and its state
// modal. A window manager that reads them keeps the box in front of that window, whatever raises it.
TEST (DialogHintsOnScreen, EachModalWindowIsAModalDialogOfTheWindowItBlocks)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    struct Case
    {
        const char* window;
        // Opens it; true once it is open.
        std::function<bool (OverwriteQuestion&)> open;
        // The window it blocks.
        std::function<juce::Component* (OverwriteQuestion&)> blocked;
    };

    const auto mainWindow = [] (OverwriteQuestion& q) -> juce::Component* { return &q.s.screen->window; };
    const auto showsABox = [] (OverwriteQuestion& q, const std::function<void()>& show)
    {
        if (! q.s.show())
            return false;

        show();
        return pumpUntil ([] { return foremostModalWindow() != nullptr; });
    };

    std::vector<juce::Component::SafePointer<juce::Component>> below;

    const Case cases[] = {
        { "the file chooser", [] (OverwriteQuestion& q) { return q.s.show() && q.s.openSaveChooser() && pumpUntil ([] { return openChooser() != nullptr; }); },
          mainWindow },
        { "the chooser's \"File already exists\" question", [] (OverwriteQuestion& q) { return q.open(); },
          [] (OverwriteQuestion& q) -> juce::Component* { return q.chooser; } },
        { "a message box",
          [showsABox] (OverwriteQuestion& q)
          { return showsABox (q, [&q] { q.s.desktop.showMessage (MessageIcon::information, "Saved", "The project was saved.", nullptr); }); },
          mainWindow },
        { "a dialog with fields",
          [showsABox] (OverwriteQuestion& q) { return showsABox (q, [&q] { q.s.desktop.showDialog (dialogWithAField(), {}); }); },
          mainWindow },
        { "Preferences",
          [showsABox] (OverwriteQuestion& q) { return showsABox (q, [&q] { q.s.screen->screen.showPreferencesDialog(); }); },
          mainWindow },
        { "a question over Preferences",
          [showsABox, &below] (OverwriteQuestion& q)
          {
              if (! showsABox (q, [&q] { q.s.screen->screen.showPreferencesDialog(); }))
                  return false;

              below.emplace_back (foremostModalWindow());
              q.s.desktop.askOkCancel (MessageIcon::warning, "Reset", "Reset the key?", "Reset", "Cancel", nullptr, {});
              return pumpUntil ([&below] { return foremostModalWindow() != nullptr && foremostModalWindow() != below.back(); });
          },
          [&below] (OverwriteQuestion&) -> juce::Component* { return below.back().getComponent(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.window);
        OverwriteQuestion q;
        ASSERT_TRUE (c.open (q));
        auto* window = foremostModalWindow();
        auto* blocked = c.blocked (q);
        ASSERT_NE (window, nullptr);
        ASSERT_NE (blocked, nullptr);
        ASSERT_NE (windowOf (*blocked), 0u);

        // A window manager writes the state it took from the window back into it once it has taken
        // the window on.
        EXPECT_TRUE (pumpUntil ([&] { return Hints (windowOf (*window)).areADialogsOf (windowOf (*blocked)); }, 3000));
        const Hints hints (windowOf (*window));
        EXPECT_EQ (hints.transientFor, windowOf (*blocked)) << "WM_TRANSIENT_FOR";
        EXPECT_EQ (hints.types.joinIntoString (" ").toStdString(), "_NET_WM_WINDOW_TYPE_DIALOG");
        EXPECT_TRUE (hints.states.contains ("_NET_WM_STATE_MODAL")) << hints.states.joinIntoString (" ");
    }
}

} // namespace quorvel
