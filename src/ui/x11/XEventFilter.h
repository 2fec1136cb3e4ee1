#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace quorvel
{

// The one filter the application puts on JUCE's read of X events: each event JUCE reads passes its
// steps, in one fixed order, before JUCE handles it. The order is written out, and explained, in
// XEventFilter.cpp alone; it no longer depends on which of the steps' owners was made first.
//
// A step is taken while at least one instance naming it lives, by whichever owner needs it; the
// filter stands in JUCE's read while any step is taken. Without an X display it does nothing.
class XEventFilter final
{
public:
    // Each step's decision stays beside the piece it serves.
    enum class Step
    {
        // A window restacked on the screen, heard by the modal windows' keepers (WindowStacking).
        noticeRestacks,
        // JUCE's held Shift, Ctrl and Alt set from each key's event (HeldModifierKeys).
        followHeldModifierKeys,
        // A key that JUCE would hand to a modal window off the screen kept from it, and the news of
        // the application's windows minimised or back heard (MinimisedModalWindows).
        keepMinimisedModalWindows,
        // A window manager's news that a window has not moved, kept from closing an open menu
        // (UnmovedWindowNews).
        passUnmovedWindowNews,
        // Kept last: how many steps there are. A step added is a step before it.
        count
    };

    explicit XEventFilter (Step stepToTake);
    ~XEventFilter();

private:
    struct Wrap;

    Step step;
    std::unique_ptr<Wrap> wrap;

    JUCE_DECLARE_NON_COPYABLE (XEventFilter)
};

} // namespace quorvel
