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
   #endif
} // namespace

HeldModifierKeys::HeldModifierKeys()
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

HeldModifierKeys::~HeldModifierKeys()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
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

    int held = 0;

    if ((state & ShiftMask) != 0)
        held |= juce::ModifierKeys::shiftModifier;

    if ((state & ControlMask) != 0)
        held |= juce::ModifierKeys::ctrlModifier;

    if ((state & altMask) != 0)
        held |= juce::ModifierKeys::altModifier;

    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withOnlyMouseButtons().withFlags (held);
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
