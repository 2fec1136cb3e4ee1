#include "ui/x11/JuceXDisplay.h"

#include "ui/x11/HeldModifierKeys.h"

namespace quorvel
{
namespace
{
   #if JUCE_LINUX || JUCE_BSD
    // The state bit that Alt sets: X names no Alt modifier, and JUCE reads Alt from the bit that the
    // left Alt key is mapped to, so this does too. Mod1 is the usual one.
    unsigned int altMaskOf (::Display* display)
    {
        auto* x11 = juce::X11Symbols::getInstance();
        const auto altCode = x11->xKeysymToKeycode (display, XK_Alt_L);
        unsigned int mask = Mod1Mask;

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

    // JUCE reads every X event through this one symbol. A key's event carries the modifier keys held
    // as it was pressed (its own change not yet in): taken before JUCE handles the key, they make the
    // key what the user pressed, even where no news of the focus came (a window manager whose Alt+Tab
    // left the focus where it was, on a dialog kept in front of its window).
    juce::X11Symbols::XNextEvent nextEventAsJuceReadsIt = nullptr;
    unsigned int altMaskForEvents = Mod1Mask;
    int keyEventsFollowed = 0;

    // X's KeyPress and KeyRelease, whose names JUCE's headers take back for juce::KeyPress.
    constexpr int keyPressEvent = 2;
    constexpr int keyReleaseEvent = 3;

    int nextEventWithHeldKeys (::Display* display, XEvent* event)
    {
        const auto result = nextEventAsJuceReadsIt (display, event);

        if (event != nullptr && (event->type == keyPressEvent || event->type == keyReleaseEvent))
            takeHeldKeysFrom (event->xkey.state, altMaskForEvents);

        return result;
    }
   #endif
} // namespace

HeldModifierKeys::HeldModifierKeys()
{
    juce::Desktop::getInstance().addFocusChangeListener (this);

   #if JUCE_LINUX || JUCE_BSD
    auto* display = juceXDisplay();

    if (display == nullptr)
        return;

    followingKeyEvents = true;

    if (keyEventsFollowed++ > 0)
        return;

    auto* x11 = juce::X11Symbols::getInstance();

    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        altMaskForEvents = altMaskOf (display);
    }

    nextEventAsJuceReadsIt = x11->xNextEvent;
    x11->xNextEvent = nextEventWithHeldKeys;
   #endif
}

HeldModifierKeys::~HeldModifierKeys()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);

   #if JUCE_LINUX || JUCE_BSD
    if (! followingKeyEvents || --keyEventsFollowed > 0)
        return;

    auto* x11 = juce::X11Symbols::getInstance();

    // Something that took the symbol over since still calls through to this one.
    if (x11->xNextEvent == nextEventWithHeldKeys)
        x11->xNextEvent = nextEventAsJuceReadsIt;
   #endif
}

bool HeldModifierKeys::followKeyboard()
{
   #if JUCE_LINUX || JUCE_BSD
    auto* display = juceXDisplay();

    if (display == nullptr)
        return false;

    auto* x11 = juce::X11Symbols::getInstance();
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int state = 0, altMask = 0;

    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;

        // The pointer's answer carries the keyboard's modifier state, whichever window has the focus.
        if (x11->xQueryPointer (display, x11->xDefaultRootWindow (display), &root, &child, &rootX, &rootY, &x, &y, &state) == False)
            return false;

        altMask = altMaskOf (display);
    }

    takeHeldKeysFrom (state, altMask);
    return true;
   #else
    return false;
   #endif
}

void HeldModifierKeys::globalFocusChanged (juce::Component* focusedComponent)
{
    // JUCE tells the news late, and once for a loss and a gain handled together (an Alt+Tab back to
    // the same window): every arrival of the focus counts, even where it seems not to have moved.
    if (focusedComponent != nullptr)
        followKeyboard();
}

} // namespace quorvel
