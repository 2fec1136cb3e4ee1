#include "ui/x11/JuceXDisplay.h"

#include "ui/x11/MinimisedModalWindows.h"

#include "ui/x11/XEventFilter.h"
#include "ui/x11/XEventFilterSteps.h"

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

   #endif
} // namespace

#if JUCE_LINUX || JUCE_BSD
// A step of the X event filter, taken on every event JUCE reads. The news is turned into an event
// that JUCE hears for the window and ignores: it must get an event, and no other may be waiting.
void keepMinimisedModalWindows (::Display*, XEvent& event)
{
    if (isNewsOfPlaceOrFrame (event))
        if (auto* peer = modalWindowPeer (event.xany.window); peer != nullptr && peer->isMinimised())
            event.type = CirculateNotify;
}
#endif

struct MinimisedModalWindows::Wrap
{
    XEventFilter step { XEventFilter::Step::keepMinimisedModalWindows };
};

MinimisedModalWindows::MinimisedModalWindows()
    : wrap (std::make_unique<Wrap>())
{
}

MinimisedModalWindows::~MinimisedModalWindows() = default;

} // namespace quorvel
