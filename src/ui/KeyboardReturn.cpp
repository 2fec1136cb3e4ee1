#include "ui/KeyboardReturn.h"

#include "ui/ApplicationWindows.h"

namespace quorvel
{

// JUCE hands the keyboard to the top-level window itself when a box closes, and a screen that
// listens only to itself and its children then hears no shortcut until the user clicks; the answer
// gives it back.
//
// That alone is not enough. When the window system hands the window its focus back, JUCE gives the
// keyboard to the component the window last had focused, which it notes only when the window loses
// the window system's focus while a component inside it holds the keyboard. A box opened from a key
// (Ctrl+comma in a field) takes the keyboard inside the application before the window system moves
// its focus, so the window noted nothing, and its note was whatever an earlier loss left: another
// field, which then took the keyboard after the answer had given it back, or no field. The window is
// told now, while the component still holds the keyboard, as the window system tells it when the
// window loses its focus.
std::function<void()> keepKeyboardForReturn (OpeningBox box)
{
    juce::Component* owner = juce::Component::getCurrentlyFocusedComponent();

    if (owner == nullptr)
    {
        // Nothing has the keyboard (the window system's focus went elsewhere before the box was
        // asked for): the window noted what had it when it lost that focus, or names itself when
        // nothing did. A window in front always has its peer.
        if (auto* window = frontApplicationWindow())
            owner = window->getPeer()->getLastFocusedSubcomponent();
    }
    else if (box == OpeningBox::takesTheKeyboard)
    {
        if (auto* peer = owner->getPeer())
            peer->handleFocusLoss();
    }

    return [target = juce::Component::SafePointer<juce::Component> (owner)]
    {
        if (auto* component = target.getComponent())
            if (component->isShowing() && ! component->hasKeyboardFocus (false))
                component->grabKeyboardFocus();
    };
}

} // namespace quorvel
