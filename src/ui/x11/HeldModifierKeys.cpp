#include "ui/x11/JuceXDisplay.h"

#include "ui/x11/HeldModifierKeys.h"

#include "ui/x11/XEventFilter.h"
#include "ui/x11/XEventFilterSteps.h"

namespace quorvel
{
namespace
{
   #if JUCE_LINUX || JUCE_BSD
    // The state bit that Alt sets: X names no Alt modifier, and JUCE reads Alt from the bit that the
    // left Alt key is mapped to (none when it is mapped to none), so this does too.
    unsigned int altMaskOf (::Display* display)
    {
        auto* x11 = juce::X11Symbols::getInstance();
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        const auto altCode = x11->xKeysymToKeycode (display, XK_Alt_L);
        unsigned int mask = 0;

        if (auto* mapping = x11->xGetModifierMapping (display))
        {
            for (int modifier = 0; modifier < 8; ++modifier)
                for (int key = 0; key < mapping->max_keypermod; ++key)
                    if (altCode != 0 && mapping->modifiermap[modifier * mapping->max_keypermod + key] == altCode)
                        mask = 1u << modifier;

            x11->xFreeModifiermap (mapping);
        }

        return mask;
    }

    // JUCE's Shift, Ctrl and Alt set from an X modifier state; the mouse buttons stay.
    void takeHeldKeysFrom (unsigned int state, unsigned int altMask)
    {
        int held = 0;

        if ((state & ShiftMask) != 0)
            held |= juce::ModifierKeys::shiftModifier;

        if ((state & ControlMask) != 0)
            held |= juce::ModifierKeys::ctrlModifier;

        if ((state & altMask) != 0)
            held |= juce::ModifierKeys::altModifier;

        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withOnlyMouseButtons().withFlags (held);
    }

    // X's KeyPress, KeyRelease and MappingNotify, whose first two names JUCE's headers take back for
    // juce::KeyPress.
    constexpr int keyPressEvent = 2;
    constexpr int keyReleaseEvent = 3;
    constexpr int mappingNotifyEvent = 34;

    // Found at the first key, and again at the first key after the keyboard's mapping changed: by
    // then JUCE has read the new mapping in as well, which finding the left Alt key's code needs.
    unsigned int altMask = 0;
    bool altMaskKnown = false;
   #endif
} // namespace

#if JUCE_LINUX || JUCE_BSD
// A step of the X event filter, taken on every event JUCE reads. A key's event carries the modifier
// keys held as it was pressed (its own change not yet in): taken before JUCE handles the key, they
// make the key what the user pressed, even where no news of the focus came (a window manager whose
// Alt+Tab left the focus where it was, on a dialog kept in front of its window).
void followHeldModifierKeys (::Display* display, const XEvent& event)
{
    if (event.type == mappingNotifyEvent && event.xmapping.request != MappingPointer)
        altMaskKnown = false;

    if (event.type == keyPressEvent || event.type == keyReleaseEvent)
    {
        if (! altMaskKnown)
        {
            altMask = altMaskOf (display);
            altMaskKnown = true;
        }

        takeHeldKeysFrom (event.xkey.state, altMask);
    }
}
#endif

struct HeldModifierKeys::Wrap
{
    XEventFilter step { XEventFilter::Step::followHeldModifierKeys };
};

HeldModifierKeys::HeldModifierKeys()
    : wrap (std::make_unique<Wrap>())
{
   #if JUCE_LINUX || JUCE_BSD
    // A mapping changed while none followed the keys was never heard.
    altMaskKnown = false;
   #endif
}

HeldModifierKeys::~HeldModifierKeys() = default;

} // namespace quorvel
