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
    auto* window = new FixedSizeDialogWindow (title, std::move (content), centreAround);
    window->enterModalState (true, nullptr, true);
    return window;
}

} // namespace quorvel
