#include "ui/x11/JuceXDisplay.h"

#include "ui/x11/MinimisedModalWindows.h"

#include "ui/x11/X11SymbolWrap.h"

namespace quorvel
{
namespace
{
   #if JUCE_LINUX || JUCE_BSD
    // The peer of the modal window that the X window belongs to; null for any other window.
    juce::ComponentPeer* modalWindowPeer (::Window window)
    {
        auto& modal = *juce::ModalComponentManager::getInstance();

        for (int i = 0; i < modal.getNumModalComponents(); ++i)
            if (auto* peer = modal.getModalComponent (i)->getPeer();
                peer != nullptr && reinterpret_cast<::Window> (peer->getNativeHandle()) == window)
                return peer;

        return nullptr;
    }

    bool isNewsOfPlaceOrFrame (const XEvent& event)
    {
        return event.type == ConfigureNotify || event.type == GravityNotify || event.type == ReparentNotify;
    }

    int nextEventKeepingMinimisedModalWindows (::Display* display, XEvent* event);
    using NextEventWrap = X11SymbolWrap<&juce::X11Symbols::xNextEvent, &nextEventKeepingMinimisedModalWindows>;

    // JUCE reads every X event through this one symbol. The news is turned into an event that JUCE
    // hears for the window and ignores: it must get an event, and no other may be waiting.
    int nextEventKeepingMinimisedModalWindows (::Display* display, XEvent* event)
    {
        const auto result = NextEventWrap::callThrough (display, event);

        if (NextEventWrap::isInstalled() && event != nullptr && isNewsOfPlaceOrFrame (*event))
            if (auto* peer = modalWindowPeer (event->xany.window); peer != nullptr && peer->isMinimised())
                event->type = CirculateNotify;

        return result;
    }
   #endif
} // namespace

#if JUCE_LINUX || JUCE_BSD
struct MinimisedModalWindows::Wrap
{
    NextEventWrap nextEvent;
};
#else
struct MinimisedModalWindows::Wrap
{
};
#endif

MinimisedModalWindows::MinimisedModalWindows()
    : wrap (std::make_unique<Wrap>())
{
}

MinimisedModalWindows::~MinimisedModalWindows() = default;

} // namespace quorvel
