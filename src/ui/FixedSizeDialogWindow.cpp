#include "ui/FixedSizeDialogWindow.h"

#include "app/theme/Theme.h"

namespace quorvel
{

FixedSizeDialogWindow::FixedSizeDialogWindow (const juce::String& title, std::unique_ptr<juce::Component> content,
                                              juce::Component* centreAround)
    : juce::DialogWindow (title, theme::background, true, true)
{
    setUsingNativeTitleBar (true);
    setContentOwned (content.release(), true);
    setResizable (false, false);
    centreAroundComponent (centreAround, getWidth(), getHeight());
}

void FixedSizeDialogWindow::closeButtonPressed()
{
    setVisible (false);
}

FixedSizeDialogWindow* FixedSizeDialogWindow::launchAsync (const juce::String& title,
                                                           std::unique_ptr<juce::Component> content,
                                                           juce::Component* centreAround)
{
    // JUCE 7 gives the focus to the top-level window when a modal window closes, where a screen that
    // listens only to itself hears no key: hand it back to whoever had it, or to the owner.
    juce::Component::SafePointer<juce::Component> focusAfterClose (juce::Component::getCurrentlyFocusedComponent());

    if (focusAfterClose == nullptr)
        focusAfterClose = centreAround;

    auto* window = new FixedSizeDialogWindow (title, std::move (content), centreAround);
    window->enterModalState (true, juce::ModalCallbackFunction::create ([focusAfterClose] (int)
                                                                        {
                                                                            if (auto* target = focusAfterClose.getComponent())
                                                                                if (target->isShowing())
                                                                                    target->grabKeyboardFocus();
                                                                        }),
                             true);
    return window;
}

} // namespace quorvel
