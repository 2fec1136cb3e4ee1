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

    constexpr auto stepCount = static_cast<std::size_t> (Step::count);

    // How many live instances take each step.
    std::array<int, stepCount> takers {};

    bool isTaken (Step step)
    {
        return takers[static_cast<std::size_t> (step)] > 0;
    }

    // The order: the steps that only read the event come first, and the ones that may rewrite it come
    // last, so that each reader sees the event as the X server sent it and JUCE handles what the
    // rewrites left.
    //
    // Two of them read key events: the held modifier keys set JUCE's Shift, Ctrl and Alt from each,
    // and the minimised boxes' step drops one that JUCE would hand to a box off the screen. Taken
    // first, the held keys follow a dropped key as they follow any, and JUCE believes held what was
    // held as it was typed (its own change not yet in). Either way round, the next key that reaches
    // JUCE comes with the keys held as it was typed, and each pointer event carries them too: what JUCE
    // believes in between is read on no road a user takes. A restack is news from the root window, a
    // minimised box's news comes from the box itself, and the news of a window that has not moved is a
    // ConfigureNotify a window manager sends to the window itself: no other two steps share events.
    constexpr std::array<Step, stepCount> order { Step::noticeRestacks, Step::followHeldModifierKeys,
                                                  Step::keepMinimisedModalWindows, Step::passUnmovedWindowNews };

    constexpr bool eachStepHasOnePlaceIn (const std::array<Step, stepCount>& steps)
    {
        for (std::size_t i = 0; i < steps.size(); ++i)
        {
            if (steps[i] == Step::count)
                return false;

            for (std::size_t j = i + 1; j < steps.size(); ++j)
                if (steps[i] == steps[j])
                    return false;
        }

        return true;
    }

    static_assert (eachStepHasOnePlaceIn (order), "every step is taken at one place in the order");

    // A step added to the enumeration and not here is a warning, which the build takes for an error.
    void take (Step step, ::Display* display, XEvent& event)
    {
        switch (step)
        {
            case Step::noticeRestacks:            noticeRestacks (display, event); return;
            case Step::followHeldModifierKeys:    followHeldModifierKeys (display, event); return;
            case Step::keepMinimisedModalWindows: keepMinimisedModalWindows (display, event); return;
            case Step::passUnmovedWindowNews:     passUnmovedWindowNews (display, event); return;
            case Step::count:                     return;
        }
    }

    int nextEventFiltered (::Display* display, XEvent* event);
    using NextEventWrap = X11SymbolWrap<&juce::X11Symbols::xNextEvent, &nextEventFiltered>;

    // JUCE reads every X event through this one symbol, whether its event loop found the connection
    // readable or WindowEventQueue found events waiting in Xlib's queue.
    int nextEventFiltered (::Display* display, XEvent* event)
    {
        const auto result = NextEventWrap::callThrough (display, event);

        if (! NextEventWrap::isInstalled() || event == nullptr)
            return result;

        for (auto step : order)
            if (isTaken (step))
                take (step, display, *event);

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
    // The count is no step.
    jassert (step < Step::count);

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
