#include "app/MainWindow.h"

#include "ui/DesktopServices.h"
#include "ui/calculator/MainComponent.h"
#include "ui/x11/WindowEventQueue.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace quorvel
{

MainWindow::FirstSize MainWindow::firstSizeFor (std::optional<juce::Rectangle<int>> displayUserArea, int presentWidth,
                                                int presentHeight, int frameHeight)
{
    if (! displayUserArea.has_value())
        return { presentWidth, presentHeight, minimumWidth, minimumHeight };

    const auto area = displayUserArea->reduced (24);
    const auto contentHeight = area.getHeight() - frameHeight;

    FirstSize size;
    // On an area narrower than the minimum the window stays at the minimum and overhangs it.
    size.width = std::max (minimumWidth, std::min (1280, area.getWidth()));
    size.minimumWidth = minimumWidth;
    size.minimumHeight = std::min (minimumHeight, contentHeight);
    size.height = std::max (size.minimumHeight, std::min (920, contentHeight));
    return size;
}

MainWindow::MainWindow (juce::String name, juce::MenuBarModel* linuxMenuBarModel)
    : juce::DocumentWindow (name, juce::Colours::black, juce::DocumentWindow::allButtons, false),
      exitAfterFirstPaint (juce::SystemStats::getEnvironmentVariable ("QUORVEL_EXIT_AFTER_FIRST_PAINT", {}).isNotEmpty()),
      modalWindowKeeper (*this, [] { desktopServices().bringOpenDialogToFront(); })
{
    // The window goes on the desktop only once it has its title bar, flags, content, size and place:
    // changing the title bar or the resizable flags of a window on the desktop makes a new native
    // window, and one shown before its size would first flash up small and empty.
    setUsingNativeTitleBar (true);
    setResizable (true, true);

   #if ! JUCE_MAC
    if (linuxMenuBarModel != nullptr)
        setMenuBar (linuxMenuBarModel);
   #else
    juce::ignoreUnused (linuxMenuBarModel);
   #endif

    // The size rules are the content's; the window adds its frame (the menu bar on Linux) to them.
    const auto frame = getContentComponentBorder();
    const auto setContentLimits = [this, frame] (int minimumContentWidth, int minimumContentHeight)
    {
        setResizeLimits (minimumContentWidth + frame.getLeftAndRight(), minimumContentHeight + frame.getTopAndBottom(),
                         maximumWidth + frame.getLeftAndRight(), maximumHeight + frame.getTopAndBottom());
    };

    setContentLimits (minimumWidth, minimumHeight);
    setContentOwned (new MainComponent(), true);

    std::optional<juce::Rectangle<int>> userArea;

    if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds()))
        userArea = display->userArea;

    auto* content = getContentComponent();
    const auto size = firstSizeFor (userArea, content->getWidth(), content->getHeight(), frame.getTopAndBottom());
    setContentLimits (size.minimumWidth, size.minimumHeight);

    const auto windowWidth = size.width + frame.getLeftAndRight();
    const auto windowHeight = size.height + frame.getTopAndBottom();

    if (userArea.has_value())
        centreWithSize (windowWidth, windowHeight);
    else
        setSize (windowWidth, windowHeight);

    addToDesktop();
    setVisible (true);
    focusContentOnce();
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

MainWindow::~MainWindow()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);

   #if ! JUCE_MAC
    setMenuBar (nullptr);
   #endif
}

// A component can take the keyboard focus only once it is on show, so the screen's own request
// while it was built went unheard, and without this no key would work until the first click. An X11
// window can take the focus only once it is mapped, which it reports by coming to the front.
void MainWindow::focusContentOnce()
{
    auto* content = getContentComponent();

    if (contentFocusedOnce || content == nullptr || ! content->isShowing())
        return;

    content->grabKeyboardFocus();
    contentFocusedOnce = content->hasKeyboardFocus (true);
}

void MainWindow::broughtToFront()
{
    juce::DocumentWindow::broughtToFront();
    focusContentOnce();
}

// The window system's focus arrives at the window itself when there is no earlier focus inside it to
// give back, and no key reaches the screen's shortcuts from there: hand it on to the screen.
void MainWindow::focusGained (FocusChangeType cause)
{
    juce::DocumentWindow::focusGained (cause);
    auto* content = getContentComponent();

    if (content != nullptr && content->isShowing() && hasKeyboardFocus (false))
        content->grabKeyboardFocus();
}

// A control that is disabled or hidden while it has the keyboard focus (Remove Schedule, once its
// block is gone) offers the focus to its parent, which takes none, and JUCE then leaves it on no
// component: keys would reach only this window, where the screen's shortcuts are not heard. The screen
// takes it, as it does after Return in a field. A window that lost the window system's focus, or a
// dialog that is open, leaves it alone.
//
// A window that has its focus back, but whose news of it JUCE has not read yet, has nothing focused
// too. A window that takes the window system's focus and goes at once leads there: JUCE notes the
// field that had the keyboard as this window loses it, and the window manager hands the focus back as
// the other goes. (A clicked popup menu item did this until menus were kept from the focus, see
// KeylessWindowFocus.) The question just asked of the server has read that news into Xlib's queue;
// read by JUCE, it gives the keyboard back to the field it noted. Taken by the screen before that, a
// box opened in the meantime would note the screen as the keyboard's owner and give it back there.
void MainWindow::globalFocusChanged (juce::Component* focusedComponent)
{
    auto* content = getContentComponent();
    auto* peer = getPeer();

    if (focusedComponent != nullptr || content == nullptr || ! content->isShowing() || peer == nullptr
        || juce::Component::getCurrentlyModalComponent() != nullptr || ! peer->isFocused())
        return;

    WindowEventQueue::deliverEventsAlreadyRead();

    if (juce::Component::getCurrentlyFocusedComponent() == nullptr && juce::Component::getCurrentlyModalComponent() == nullptr
        && content->isShowing())
        content->grabKeyboardFocus();
}

bool MainWindow::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress ('q', juce::ModifierKeys::commandModifier, 0))
    {
        closeButtonPressed();
        return true;
    }

    return juce::DocumentWindow::keyPressed (key);
}

void MainWindow::paintOverChildren (juce::Graphics& g)
{
    juce::DocumentWindow::paintOverChildren (g);

    // Start-up timing reads the moment the window has been painted whole for the first time,
    // children included, from this line, and the process's peak memory at its end, the given number
    // of milliseconds later, so that it measures the start and nothing of the shutdown.
    if (exitAfterFirstPaint && g.getClipBounds().contains (getLocalBounds()))
    {
        exitAfterFirstPaint = false;
        std::fputs ("first paint\n", stdout);
        std::fflush (stdout);
        const auto delay = juce::SystemStats::getEnvironmentVariable ("QUORVEL_EXIT_AFTER_FIRST_PAINT", {}).getIntValue();

        // JUCE gives the window image's shared memory back to the system only when the window
        // leaves the desktop; after a bare _Exit it stays behind until the machine restarts.
        juce::Timer::callAfterDelay (std::max (0, delay), [window = juce::Component::SafePointer<MainWindow> (this)] {
            if (window != nullptr)
                window->removeFromDesktop();

            std::_Exit (0);
        });
    }

    if (preparationsRequested)
        return;

    // The first paint painted the screen directly, so that the window showed without waiting for
    // pictures of it or for the list of MIDI inputs. Both are made now, while the user takes in the
    // window, so that the repaints that follow only copy the pictures and the MIDI menu is there.
    preparationsRequested = true;
    juce::MessageManager::callAsync ([window = juce::Component::SafePointer<MainWindow> (this)]
    {
        if (window == nullptr)
            return;

        auto* screen = dynamic_cast<MainComponent*> (window->getContentComponent());
        auto* peer = window->getPeer();

        if (screen != nullptr && peer != nullptr)
        {
            screen->preparePictures ((float) peer->getPlatformScaleFactor());
            screen->prepareMidiInputs();
        }
    });
}

void MainWindow::closeButtonPressed()
{
    if (auto* application = juce::JUCEApplication::getInstance())
        application->systemRequestedQuit();
}

} // namespace quorvel
