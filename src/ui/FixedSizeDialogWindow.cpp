#include "ui/FixedSizeDialogWindow.h"

#include "app/theme/Theme.h"
#include "ui/KeyboardReturn.h"

namespace quorvel
{

FixedSizeDialogWindow::FixedSizeDialogWindow (const juce::String& title, std::unique_ptr<juce::Component> content,
                                              juce::Component* centreAround)
    : juce::DialogWindow (title, theme::background, true, false)
{
    // The window goes on the desktop only once it has its title bar, flags, content, size and place.
    // Put there first, it was made at the 128 x 128 the frame starts its limits with, and made anew
    // with each change of the title bar and the flags: a window manager that had seen one of those
    // windows now and then framed the dialog at 128 x 128 in the screen's corner, or sized it back
    // to that late, after it had shown at its size.
    setUsingNativeTitleBar (true);
    setContentOwned (content.release(), true);
    setResizable (false, false);
    centreAroundComponent (centreAround, getWidth(), getHeight());
    addToDesktop();
}

void FixedSizeDialogWindow::closeButtonPressed()
{
    setVisible (false);
}

FixedSizeDialogWindow* FixedSizeDialogWindow::launchAsync (const juce::String& title,
                                                           std::unique_ptr<juce::Component> content,
                                                           juce::Component* centreAround)
{
    auto giveKeyboardBack = keepKeyboardForReturn (OpeningBox::takesTheKeyboard);
    auto* window = new FixedSizeDialogWindow (title, std::move (content), centreAround);
    window->enterModalState (true, juce::ModalCallbackFunction::create ([giveKeyboardBack] (int) { giveKeyboardBack(); }), true);
    return window;
}

} // namespace quorvel
