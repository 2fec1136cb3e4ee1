#include "ui/x11/JuceXDisplay.h"

#include "ui/x11/UnmovedWindowNews.h"

#include "ui/x11/ApplicationPeer.h"
#include "ui/x11/XEventFilter.h"
#include "ui/x11/XEventFilterSteps.h"

namespace quorvel
{
namespace
{
   #if JUCE_LINUX || JUCE_BSD
    // The application's peer for the X window when the window has a title bar: the only kind whose
    // ConfigureNotify JUCE reads as a drag. Null for any other window.
    juce::ComponentPeer* titledApplicationWindow (::Window window)
    {
        auto* peer = applicationPeerOf (window);
        return peer != nullptr && (peer->getStyleFlags() & juce::ComponentPeer::windowHasTitleBar) != 0 ? peer : nullptr;
    }

    // A window manager's news, sent to the window itself, that it stands where JUCE already has it, at
    // the size JUCE already has. A window manager names the place in the root window's coordinates
    // (ICCCM), as JUCE keeps a window's bounds. News that names a sibling tells of a restack, which
    // JUCE hears from it as well: it passes as it came.
    bool isUnmovedWindowNews (const XEvent& event)
    {
        const auto& news = event.xconfigure;

        if (event.type != ConfigureNotify || event.xany.send_event == False || news.event != news.window || news.above != None)
            return false;

        auto* peer = titledApplicationWindow (news.window);

        return peer != nullptr
               && juce::Desktop::getInstance().getDisplays().logicalToPhysical (peer->getBounds())
                      == juce::Rectangle<int> (news.x, news.y, news.width, news.height);
    }
   #endif
} // namespace

#if JUCE_LINUX || JUCE_BSD
// A step of the X event filter, taken on every event JUCE reads. A GravityNotify starts as a
// ConfigureNotify does (the windows it names stand in the same places), and JUCE handles it for the
// window as it handles a ConfigureNotify that names no sibling, but for the closing of menus.
void passUnmovedWindowNews (::Display*, XEvent& event)
{
    if (isUnmovedWindowNews (event))
        event.type = GravityNotify;
}
#endif

struct UnmovedWindowNews::Wrap
{
    XEventFilter step { XEventFilter::Step::passUnmovedWindowNews };
};

UnmovedWindowNews::UnmovedWindowNews()
    : wrap (std::make_unique<Wrap>())
{
}

UnmovedWindowNews::~UnmovedWindowNews() = default;

} // namespace quorvel
