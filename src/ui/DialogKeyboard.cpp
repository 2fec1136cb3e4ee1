#include "ui/DialogKeyboard.h"

#include "ui/FieldWords.h"
#include "ui/x11/WindowEventQueue.h"

#include <algorithm>

namespace quorvel
{
namespace
{
    // Asked every 20 ms for 10 s: a window manager on a busy machine can take seconds to map a window.
    constexpr int focusPollMs = 20;
    constexpr int focusPollAttempts = 500;

    bool isTab (const juce::KeyPress& key)
    {
        const auto modifiers = key.getModifiers();
        return key.isKeyCode (juce::KeyPress::tabKey) && ! modifiers.isCommandDown() && ! modifiers.isCtrlDown()
               && ! modifiers.isAltDown();
    }

    bool canTakeKeys (const juce::Component* component)
    {
        return component != nullptr && component->isVisible() && component->isEnabled();
    }

    // The helpers of the dialogs that are open, on the message thread only.
    std::vector<DialogKeyboard*>& liveHelpers()
    {
        static std::vector<DialogKeyboard*> helpers;
        return helpers;
    }
} // namespace

DialogKeyboard::DialogKeyboard (juce::AlertWindow& window)
    : dialog (&window)
{
    window.setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    const auto components = focusOrder (window);
    int position = 0;

    for (auto* component : components)
        component->setExplicitFocusOrder (++position);

    start (components, components.empty() ? nullptr : components.front());
}

DialogKeyboard::DialogKeyboard (juce::Component& window, std::vector<juce::Component*> components, juce::Component* first)
    : dialog (&window)
{
    start (std::move (components), first);
}

void DialogKeyboard::start (std::vector<juce::Component*> components, juce::Component* first)
{
    for (auto* component : components)
    {
        if (component == first)
            intended = order.size();

        // Tab selects by itself (moveIntended); any other return of the focus keeps the caret.
        // Every field of a dialog steps over and selects words by the rule of the screens' fields;
        // its listener goes first, so this helper's, heard before it, can hand the focus over first.
        if (auto* editor = dynamic_cast<juce::TextEditor*> (component))
        {
            editor->setSelectAllWhenFocused (false);
            fieldwords::follow (*editor);
        }

        component->addKeyListener (this);
        order.emplace_back (component);
    }

    dialog->addKeyListener (this);
    dialog->addMouseListener (this, true);

    if (auto* editor = dynamic_cast<juce::TextEditor*> (getIntendedComponent()))
        editor->selectAll();

    liveHelpers().push_back (this);
    pollForFocus();
}

DialogKeyboard::~DialogKeyboard()
{
    stopTimer();
    auto& helpers = liveHelpers();
    helpers.erase (std::remove (helpers.begin(), helpers.end(), this), helpers.end());

    for (auto& component : order)
        if (component != nullptr)
            component->removeKeyListener (this);

    if (auto* window = dialog.getComponent())
    {
        window->removeKeyListener (this);
        window->removeMouseListener (this);
    }
}

std::vector<juce::Component*> DialogKeyboard::focusOrder (juce::AlertWindow& window)
{
    std::vector<juce::Component*> fields, buttons;

    for (auto* child : window.getChildren())
        if (child->isVisible() && child->getWantsKeyboardFocus())
            (dynamic_cast<juce::Button*> (child) != nullptr ? buttons : fields).push_back (child);

    std::stable_sort (fields.begin(), fields.end(), [] (const juce::Component* a, const juce::Component* b)
                      { return std::make_pair (a->getY(), a->getX()) < std::make_pair (b->getY(), b->getX()); });
    std::stable_sort (buttons.begin(), buttons.end(), [] (const juce::Component* a, const juce::Component* b)
                      { return std::make_pair (a->getX(), a->getY()) < std::make_pair (b->getX(), b->getY()); });

    fields.insert (fields.end(), buttons.begin(), buttons.end());
    return fields;
}

juce::Component* DialogKeyboard::getIntendedComponent() const
{
    return intended < order.size() ? order[intended].getComponent() : nullptr;
}

bool DialogKeyboard::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    auto* window = dialog.getComponent();

    if (window == nullptr)
        return false;

    if (windowHasFocus())
    {
        if (handedOver && keyboardIsInside())
        {
            followFocus();

            if (! isTab (key))
                return false;

            // Walked here rather than by JUCE, so that the field it lands in has its text selected.
            moveIntended (! key.getModifiers().isShiftDown());

            if (auto* target = getIntendedComponent(); canTakeKeys (target))
                target->grabKeyboardFocus();

            return true;
        }

        // The window got the focus since the last key, and JUCE put it on its default field. Or the
        // keyboard was handed over and then left the dialog's fields: the news of the window's focus,
        // handled after the hand-over (it was queued behind a key typed while the screen had the
        // focus), gives the keyboard to the dialog window itself, which drops text. Either way move it
        // where the typing has gone, with the caret where the typing left it, then deliver the key as
        // if nothing had happened.
        if (handedOver)
            rememberTyping();

        handOver();

        // Nothing inside the dialog could take it: the dialog has the key, as it would have had.
        if (! keyboardIsInside())
            return false;

        if (auto* peer = window->getPeer())
            peer->handleKeyPress (key);

        return true;
    }

    // The window lost the focus again after it had it: feed the component that had it.
    if (handedOver)
    {
        handedOver = false;
        pollForFocus();
    }

    if (isTab (key))
    {
        moveIntended (! key.getModifiers().isShiftDown());
        return true;
    }

    // Fed straight to the field, the key passes by the field's listeners: what they do first is
    // done here for them.
    auto* target = getIntendedComponent();
    auto* editor = dynamic_cast<juce::TextEditor*> (target);

    if (canTakeKeys (target) && ((editor != nullptr && fieldwords::performWordOrCtrlKey (*editor, key)) || target->keyPressed (key)))
    {
        rememberTyping();
        return true;
    }

    return false;
}

void DialogKeyboard::mouseDown (const juce::MouseEvent& event)
{
    // Once handed over, the click has moved the focus and the caret itself: only follow it.
    for (std::size_t i = 0; i < order.size(); ++i)
    {
        if (auto* component = order[i].getComponent();
            component != nullptr && (component == event.eventComponent || component->isParentOf (event.eventComponent)))
        {
            intended = i;

            if (! handedOver)
                rememberTyping();

            return;
        }
    }
}

void DialogKeyboard::timerCallback()
{
    auto* window = dialog.getComponent();

    if (window == nullptr || handedOver)
    {
        stopTimer();
        return;
    }

    if (windowHasFocus())
    {
        // Asking has read the news of that focus into Xlib's queue. Handled after the hand-over, it
        // would give the focus to the dialog window itself, away from the field. A key among those
        // events may make the hand-over itself, or close the dialog.
        const juce::WeakReference<DialogKeyboard> self (this);
        WindowEventQueue::deliverEventsAlreadyRead();

        if (self != nullptr && ! handedOver && dialog.getComponent() != nullptr)
            handOver();

        return;
    }

    // The grab JUCE made when the dialog opened came before the window could take the focus; on a
    // bare X server nobody else gives it.
    if (auto* peer = window->getPeer(); peer != nullptr && peer->getNativeHandle() != nullptr)
        peer->grabFocus();

    if (--attemptsLeft <= 0)
        stopTimer();
}

bool DialogKeyboard::keyboardIsInside() const
{
    const auto* window = dialog.getComponent();
    const auto* focused = juce::Component::getCurrentlyFocusedComponent();
    return window != nullptr && focused != nullptr && window->isParentOf (focused);
}

bool DialogKeyboard::windowHasFocus() const
{
    auto* window = dialog.getComponent();
    auto* peer = window != nullptr ? window->getPeer() : nullptr;
    // Without a display the peer has no native window to ask about.
    return peer != nullptr && peer->getNativeHandle() != nullptr && peer->isFocused();
}

void DialogKeyboard::handOver()
{
    handedOver = true;
    stopTimer();

    auto* target = getIntendedComponent();

    if (! canTakeKeys (target))
        return;

    const auto selection = typedSelection;

    if (! target->hasKeyboardFocus (false))
        target->grabKeyboardFocus();

    // Taking the focus selects a field's whole text, which would make the next key replace what was
    // typed before.
    if (auto* editor = dynamic_cast<juce::TextEditor*> (target))
        editor->setHighlightedRegion (selection);
}

void DialogKeyboard::followFocus()
{
    const auto* focused = juce::Component::getCurrentlyFocusedComponent();

    for (std::size_t i = 0; i < order.size(); ++i)
        if (auto* component = order[i].getComponent(); component != nullptr && component == focused)
            intended = i;
}

void DialogKeyboard::moveIntended (bool forwards)
{
    const auto count = order.size();

    for (std::size_t step = 1; step <= count; ++step)
    {
        const auto next = forwards ? (intended + step) % count : (intended + count - step) % count;

        if (canTakeKeys (order[next].getComponent()))
        {
            intended = next;
            break;
        }
    }

    if (auto* editor = dynamic_cast<juce::TextEditor*> (getIntendedComponent()))
        editor->selectAll();

    rememberTyping();
}

bool DialogKeyboard::takeKeyboardBackInForemostDialog()
{
    // Only starts asking for the focus: no helper comes or goes meanwhile.
    auto taken = false;

    for (auto* helper : liveHelpers())
        taken = helper->takeKeyboardBack() || taken;

    return taken;
}

bool DialogKeyboard::takeKeyboardBack()
{
    auto* window = dialog.getComponent();

    if (window == nullptr || ! window->isCurrentlyModal (true))
        return false;

    if (handedOver && windowHasFocus())
        return true;

    // The window's focus went elsewhere while the keyboard was handed over (JUCE then forgets the
    // focused component): the one that had it is whichever was intended last.
    handedOver = false;
    pollForFocus();
    return true;
}

void DialogKeyboard::pollForFocus()
{
    rememberTyping();
    attemptsLeft = focusPollAttempts;
    startTimer (focusPollMs);
}

void DialogKeyboard::rememberTyping()
{
    if (auto* editor = dynamic_cast<juce::TextEditor*> (getIntendedComponent()))
    {
        const auto highlighted = editor->getHighlightedRegion();
        typedSelection = highlighted.isEmpty() ? juce::Range<int>::emptyRange (editor->getCaretPosition()) : highlighted;
    }
}

} // namespace quorvel
