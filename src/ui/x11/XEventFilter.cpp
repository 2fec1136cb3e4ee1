#include "ui/x11/JuceXDisplay.h"

#include "ui/x11/XEventFilter.h"

#include "ui/x11/X11SymbolWrap.h"
#include "ui/x11/XEventFilterSteps.h"

#include <array>

namespace quorvel
{
namespace
{
   #if JUCE_LINUX || JUCE_BSD
    using Step = XEventFilter::Step;

    // How many live instances take each step.
    std::array<int, static_cast<std::size_t> (Step::keepMinimisedModalWindows) + 1> takers {};

    bool isTaken (Step step)
    {
        return takers[static_cast<std::size_t> (step)] > 0;
    }

    int nextEventFiltered (::Display* display, XEvent* event);
    using NextEventWrap = X11SymbolWrap<&juce::X11Symbols::xNextEvent, &nextEventFiltered>;

    // JUCE reads every X event through this one symbol, whether its event loop found the connection
    // readable or WindowEventQueue found events waiting in Xlib's queue.
    //
    // The order: the steps that only read the event come first, and the ones that may rewrite it come
    // last, so that each reader sees the event as the X server sent it and JUCE handles what the
    // rewrite left. Were a key or a restack ever kept from JUCE, it would still set the modifiers
    // held and still reach the keepers. (Today no two steps look at the same events: a restack is
    // news from the root window, a minimised box's news comes from the box itself, and the news of
    // a window that has not moved is a ConfigureNotify a window manager sends to the window itself.)
    int nextEventFiltered (::Display* display, XEvent* event)
    {
        const auto result = NextEventWrap::callThrough (display, event);

        if (! NextEventWrap::isInstalled() || event == nullptr)
            return result;

        if (isTaken (Step::noticeRestacks))
            noticeRestacks (display, *event);

        if (isTaken (Step::followHeldModifierKeys))
            followHeldModifierKeys (display, *event);

        if (isTaken (Step::keepMinimisedModalWindows))
            keepMinimisedModalWindows (display, *event);

        if (isTaken (Step::passUnmovedWindowNews))
            passUnmovedWindowNews (display, *event);

        return result;
    }
   #endif
} // namespace

#if JUCE_LINUX || JUCE_BSD
struct XEventFilter::Wrap
{
    NextEventWrap nextEvent;
};
#else
struct XEventFilter::Wrap
{
};
#endif

XEventFilter::XEventFilter (Step stepToTake)
    : step (stepToTake), wrap (std::make_unique<Wrap>())
{
   #if JUCE_LINUX || JUCE_BSD
    ++takers[static_cast<std::size_t> (step)];
   #endif
}

XEventFilter::~XEventFilter()
{
   #if JUCE_LINUX || JUCE_BSD
    --takers[static_cast<std::size_t> (step)];
   #endif
}

} // namespace quorvel
