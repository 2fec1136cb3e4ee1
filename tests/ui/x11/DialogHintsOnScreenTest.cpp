// Before Xlib's macros (None, Bool), which its own names clash with.
#include <gtest/gtest.h>

// Xlib's declarations, which JUCE keeps out of its module header unless asked.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "ui/FileChooserOnScreenSupport.h"
#include "ui/x11/X11SymbolWrap.h"

#include <cstdlib>
#include <functional>
#include <map>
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

    // Where the X server shows the window's content, frame or none.
    juce::Rectangle<int> screenBoundsOfWindow (::Window window)
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        ::Window root = 0, child = 0;
        int x = 0, y = 0, screenX = 0, screenY = 0;
        unsigned int width = 0, height = 0, border = 0, depth = 0;

        if (XGetGeometry (display(), window, &root, &x, &y, &width, &height, &border, &depth) == 0
            || XTranslateCoordinates (display(), window, root, 0, 0, &screenX, &screenY, &child) == 0)
            return {};

        return { screenX, screenY, static_cast<int> (width), static_cast<int> (height) };
    }

    // Where the X server shows a component, by where it shows the component's window.
    juce::Rectangle<int> screenBoundsOf (juce::Component& component)
    {
        auto& window = *component.getTopLevelComponent();
        return window.getLocalArea (&component, component.getLocalBounds()) + screenBoundsOfWindow (windowOf (window)).getPosition();
    }

    // At the size it opened at, centred over another component to within a pixel, as the X server
    // shows both.
    bool standsCentredOver (juce::Component& window, juce::Rectangle<int> size, juce::Component& under)
    {
        const auto shown = screenBoundsOf (window);
        const auto offset = shown.getCentre() - screenBoundsOf (under).getCentre();
        return shown.withZeroOrigin() == size && std::abs (offset.x) <= 1 && std::abs (offset.y) <= 1;
    }

    // Where each window of the application stood on the X server and in JUCE's belief, each time
    // that changed, from the moment the watch starts: what a failure needs to say where a box went.
    struct WindowPlaces final : private juce::Timer
    {
        juce::StringArray seen;
        std::map<juce::Component*, juce::String> last;

        WindowPlaces() { startTimer (5); }

        void timerCallback() override
        {
            for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
            {
                auto& window = juce::ComponentPeer::getPeer (i)->getComponent();
                const auto now = screenBoundsOf (window).toString() + " (JUCE " + window.getScreenBounds().toString() + ")";

                if (std::exchange (last[&window], now) != now)
                    seen.add (juce::String (juce::Time::getMillisecondCounter()) + " ms: \"" + window.getName() + "\" " + now);
            }
        }

        juce::String toString() const { return seen.joinIntoString ("\n"); }
    };

    // A window's WM_NORMAL_HINTS as the X server holds them.
    struct SizeHints
    {
        XSizeHints hints {};

        explicit SizeHints (::Window window)
        {
            const juce::XWindowSystemUtilities::ScopedXLock lock;
            long supplied = 0;

            if (XGetWMNormalHints (display(), window, &hints, &supplied) == 0)
                hints.flags = 0;
        }

        SizeHints() = default;

        juce::String limits() const
        {
            juce::String text;

            if ((hints.flags & PMinSize) != 0)
                text << "min " << hints.min_width << "x" << hints.min_height << " ";

            if ((hints.flags & PMaxSize) != 0)
                text << "max " << hints.max_width << "x" << hints.max_height;

            return text.trim();
        }

        juce::String toString() const
        {
            juce::String text ("flags 0x" + juce::String::toHexString (static_cast<int> (hints.flags)));

            if ((hints.flags & (USPosition | PPosition)) != 0)
                text << " at " << hints.x << "," << hints.y;

            return text + " " + limits();
        }
    };

    // What each window carried as the application mapped it: the size hints and the states JUCE had
    // left on it until then, and the size hints a window manager found as it took the window on.
    // Stands above the dialog hints' own wrapper of the map call when installed after the main
    // window (and its keeper) was made.
    struct HintsAtMap
    {
        SizeHints sizeLeftByJuce;
        juce::StringArray statesLeftByJuce;
        SizeHints sizeMapped;
    };

    std::map<::Window, HintsAtMap> hintsAtMap;

    void mapWindowRecordingHints (::Display* display, ::Window window);
    using HintsRecorder = X11SymbolWrap<&juce::X11Symbols::xMapWindow, &mapWindowRecordingHints>;

    void mapWindowRecordingHints (::Display* display, ::Window window)
    {
        if (! HintsRecorder::isInstalled())
            return HintsRecorder::callThrough (display, window);

        // JUCE maps a window again each time it brings it forward with the focus: only the first
        // map, which has a window manager take the window on, counts.
        const auto first = hintsAtMap.count (window) == 0;
        const SizeHints size (window);
        const auto states = atomsOf (window, "_NET_WM_STATE");
        HintsRecorder::callThrough (display, window);

        if (first)
            hintsAtMap[window] = { size, states, SizeHints (window) };
    }

    // A box JUCE itself writes window states for: kept on top (_NET_WM_STATE_ABOVE) and off the task
    // bar (_NET_WM_STATE_SKIP_TASKBAR), where a window manager has made those atoms.
    struct BoxKeptOnTopAndOffTheTaskBar final : public juce::DialogWindow
    {
        BoxKeptOnTopAndOffTheTaskBar() : juce::DialogWindow ("Kept", juce::Colours::darkgrey, true, false) {}

        int getDesktopWindowStyleFlags() const override
        {
            return juce::DialogWindow::getDesktopWindowStyleFlags() & ~juce::ComponentPeer::windowAppearsOnTaskbar;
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

    // The chooser open now, with a name typed into its file name box and Return: what the chooser
    // answers comes next.
    bool chooseInOpenChooser (const char* name)
    {
        if (! pumpUntil ([] { return openChooser() != nullptr; }))
            return false;

        ChooserFields fields (*openChooser());
        return fields.nameBox != nullptr && pumpUntil ([&fields] { return fields.nameBox->hasKeyboardFocus (false); })
               && runXdotool ({ "type", "--delay", "40", name }) && runXdotool ({ "key", "Return" });
    }

    juce::Component* openButtonOf (ChooserScene& s) { return testing::findButton (s.screen->access.project(), "Open"); }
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
        // What it is centred over, when not that window: Preferences stands over the calculator screen.
        std::function<juce::Component* (OverwriteQuestion&)> centredOver = {};
        // JUCE had left size limits on it when it was mapped, and, under a window manager, states.
        bool juceLeftLimitsAndStates = false;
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
    std::unique_ptr<BoxKeptOnTopAndOffTheTaskBar> kept;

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
          mainWindow, [] (OverwriteQuestion& q) -> juce::Component* { return &q.s.screen->screen; } },
        { "a question over Preferences",
          [showsABox, &below] (OverwriteQuestion& q)
          {
              if (! showsABox (q, [&q] { q.s.screen->screen.showPreferencesDialog(); }))
                  return false;

              // Asked from Preferences, as a user asks it: once Preferences stands where it opened,
              // on the screen and in JUCE's eyes, and has the keyboard; and with Preferences as its
              // owner, which it is centred over.
              below.emplace_back (foremostModalWindow());

              if (! pumpUntil ([&below, &q]
                               { return below.back() != nullptr && standsCentredOver (*below.back(), below.back()->getBounds().withZeroOrigin(), q.s.screen->screen)
                                        && below.back()->getScreenBounds() == screenBoundsOf (*below.back())
                                        && below.back()->getPeer()->isFocused(); }))
                  return false;

              q.s.desktop.askOkCancel (MessageIcon::warning, "Reset", "Reset the key?", "Reset", "Cancel", below.back(), {});
              return pumpUntil ([&below] { return foremostModalWindow() != nullptr && foremostModalWindow() != below.back(); });
          },
          [&below] (OverwriteQuestion&) -> juce::Component* { return below.back().getComponent(); } },
        // Resizable within limits, with the window manager's title bar: JUCE writes its size limits
        // alone into the size hints whenever it hears the window changed, here before it is mapped.
        // (The boxes above carry their place alone by then: JUCE's last move wrote only that.)
        { "a box JUCE keeps on top and off the task bar",
          [&kept] (OverwriteQuestion& q)
          {
              if (! q.s.show())
                  return false;

              kept = std::make_unique<BoxKeptOnTopAndOffTheTaskBar>();
              kept->setUsingNativeTitleBar (true);
              kept->setContentOwned (new juce::Component(), false);
              kept->setResizable (true, false);
              kept->setAlwaysOnTop (true);
              kept->setBounds (0, 0, 300, 200);
              kept->addToDesktop();
              kept->setResizeLimits (200, 120, 900, 700);
              kept->centreAroundComponent (&q.s.screen->window, 420, 240);

              if (! pumpUntil ([&kept] { return (SizeHints (windowOf (*kept)).hints.flags & PMinSize) != 0; }))
                  return false;

              kept->enterModalState (true);
              return pumpUntil ([] { return foremostModalWindow() != nullptr; });
          },
          mainWindow, {}, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.window);
        WindowPlaces places;
        OverwriteQuestion q;
        hintsAtMap.clear();
        const HintsRecorder recorder;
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

        // Beside what the box was told here, it keeps what JUCE told of it: its states, and in its
        // size hints its size limits, with its place.
        const auto atMap = hintsAtMap.find (windowOf (*window));
        ASSERT_NE (atMap, hintsAtMap.end()) << "the box was not mapped while watched";
        const auto& [sizeLeft, statesLeft, sizeMapped] = atMap->second;

        for (const auto& state : statesLeft)
            EXPECT_TRUE (hints.states.contains (state)) << state << " is gone: " << hints.states.joinIntoString (" ");

        EXPECT_EQ (sizeMapped.limits(), sizeLeft.limits()) << "JUCE left " << sizeLeft.toString() << ", mapped with "
                                                           << sizeMapped.toString();
        EXPECT_EQ (sizeMapped.hints.flags & (USPosition | USSize), USPosition | USSize) << sizeMapped.toString();

        if (c.juceLeftLimitsAndStates)
        {
            EXPECT_EQ (sizeLeft.hints.flags & (PMinSize | PMaxSize), PMinSize | PMaxSize) << sizeLeft.toString();
            EXPECT_TRUE (! underWindowManager()
                         || (statesLeft.contains ("_NET_WM_STATE_ABOVE") && statesLeft.contains ("_NET_WM_STATE_SKIP_TASKBAR")))
                << statesLeft.joinIntoString (" ");
        }

        // At its size, centred over the window it blocks, whatever frame a window manager drew around it.
        auto& under = c.centredOver != nullptr ? *c.centredOver (q) : *blocked;
        const auto size = window->getBounds().withZeroOrigin();

        EXPECT_TRUE (pumpUntil ([&] { return standsCentredOver (*window, size, under); }))
            << "at " << screenBoundsOf (*window).toString() << " over " << screenBoundsOf (under).toString()
            << "; the windows went:\n" << places.toString();
    }
}

// A box that opens the moment another closes (the message after the chooser it answers, the chooser
// after the question it answers) names the main window as the window it blocks, never the window
// still closing, which is gone a moment later: a window manager then keeps it in front of the main
// window, and a raise of the main window that gives no focus leaves it in front with the keyboard.
TEST (DialogHintsOnScreen, ABoxOpenedAsAnotherClosesIsADialogOfTheMainWindow)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    struct Case
    {
        const char* box;
        // Ends with the box opening as the window before it closes.
        std::function<bool (ChooserScene&)> open;
        const char* title;
    };

    const auto clickOpen = [] (ChooserScene& s)
    {
        auto* button = dynamic_cast<juce::Button*> (openButtonOf (s));

        if (button == nullptr)
            return false;

        button->triggerClick();
        return true;
    };

    // With unsaved changes to a project that has its file: Open asks first.
    const auto answerUnsavedChanges = [clickOpen] (ChooserScene& s, const char* key)
    {
        if (! s.document().saveProjectAs (s.home.file ("Harbour.qvproj")).succeeded())
            return false;

        s.rename ("Harbour Lights 2");

        if (! clickOpen (s))
            return false;

        const auto question = [] { auto* box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
                                   return box != nullptr && box->getName() == "Unsaved Changes"; };
        return pumpUntil ([&] { return question() && juce::Component::getCurrentlyModalComponent()->getPeer() != nullptr
                                       && juce::Component::getCurrentlyModalComponent()->getPeer()->isFocused(); })
               && runXdotool ({ "key", key });
    };

    const Case cases[] = {
        { "the message that a file does not open, after the Open chooser",
          [clickOpen] (ChooserScene& s)
          {
              return s.home.file ("Broken.qvproj").replaceWithText ("not a project")
                     && s.document().saveProjectAs (s.home.file ("Harbour.qvproj")).succeeded() && clickOpen (s)
                     && chooseInOpenChooser ("Broken.qvproj");
          },
          "Open Project" },
        { "the message after a text export",
          [] (ChooserScene& s)
          {
              auto* box = findExportBox (s.screen->access.project());

              if (box == nullptr)
                  return false;

              box->setSelectedId (5);
              return chooseInOpenChooser ("Typed List");
          },
          "Project Cue List" },
        { "the Open chooser after Don't Save", [answerUnsavedChanges] (ChooserScene& s) { return answerUnsavedChanges (s, "ctrl+d"); },
          "Open Quorvel Project" },
        { "the Open chooser after Save", [answerUnsavedChanges] (ChooserScene& s) { return answerUnsavedChanges (s, "ctrl+s"); },
          "Open Quorvel Project" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.box);
        ChooserScene s;
        ASSERT_TRUE (s.show());
        ASSERT_TRUE (c.open (s));

        juce::Component* box = nullptr;
        ASSERT_TRUE (pumpUntil ([&]
        {
            box = foremostModalWindow();
            return box != nullptr && box->getName() == c.title && box->getPeer()->isFocused();
        })) << "the box did not open with the keyboard";

        auto& main = s.screen->window;
        EXPECT_TRUE (pumpUntil ([&] { return Hints (windowOf (*box)).transientFor == windowOf (main); }, 3000))
            << "WM_TRANSIENT_FOR names " << Hints (windowOf (*box)).transientFor << ", the main window is " << windowOf (main);

        // As another program may, without the focus.
        ASSERT_TRUE (runXdotool ({ "windowraise", windowIdOf (main) }));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1000);
        EXPECT_EQ (foremostModalWindow(), box);
        EXPECT_TRUE (pumpUntil ([&] { return testing::stackingPositionOf (*box) > testing::stackingPositionOf (main); }))
            << "the box went behind the main window";
        EXPECT_TRUE (box->getPeer()->isFocused()) << "the box lost the keyboard";

        ASSERT_TRUE (runXdotool ({ "key", "Escape" }));
        EXPECT_TRUE (pumpUntil ([] { return foremostModalWindow() == nullptr; })) << "Escape left the box open";
    }
}

// JUCE writes a window's place into its size hints as it moves the window, and writes them anew
// with its size limits alone whenever it hears the window changed: a box shown after such a change
// carried no place, and a window manager put it where it liked. Here the box's hints are left as
// JUCE leaves them then; it must still stand where it was placed, at its size.
TEST (DialogHintsOnScreen, ABoxStandsWhereItWasPlacedWhateverSizeHintsJuceLeftOnIt)
{
    if (! onScreen())
        GTEST_SKIP() << "needs a display; run by on_screen.sh";

    ChooserScene s;
    ASSERT_TRUE (s.show());

    // Well away from where a window manager would put a box of its own accord: centred over the
    // window it blocks, or in the first free corner.
    const juce::Rectangle<int> placed (150, 90, 320, 180);
    juce::DialogWindow box ("Placed", juce::Colours::darkgrey, true, false);
    box.setUsingNativeTitleBar (true);
    box.setContentOwned (new juce::Component(), false);
    box.setResizable (false, false);
    box.setBounds (placed);
    box.addToDesktop();

    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        XSizeHints hints {};
        hints.flags = PMinSize | PMaxSize;
        hints.min_width = hints.max_width = placed.getWidth();
        hints.min_height = hints.max_height = placed.getHeight();
        XSetWMNormalHints (display(), windowOf (box), &hints);
    }

    WindowPlaces places;
    box.enterModalState (true);
    EXPECT_TRUE (pumpUntil ([&] { return screenBoundsOf (box) == placed; }))
        << "at " << screenBoundsOf (box).toString() << "; the windows went:\n" << places.toString();

    box.exitModalState (0);
}

} // namespace quorvel
