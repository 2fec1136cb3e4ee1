#include "ui/calculator/MainComponent.h"

#include "ui/DesktopServices.h"

// The screen's keyboard: the tap keys and the window's shortcuts, heard wherever the focus is.
namespace quorvel
{

bool MainComponent::keyPressed (const juce::KeyPress& key)
{
    if (handleTapTempoMarkerKeyPress (key))
        return true;

    const auto code = key.getKeyCode();

    // Space taps with any modifiers held; a Space that may not tap matches nothing below.
    if (code == juce::KeyPress::spaceKey && canRegisterTapTempoFromKeyboard())
    {
        registerTapTempoTap (TapSession::Source::keyboard, true);
        return true;
    }

    const auto modifiers = key.getModifiers();

    if (! modifiers.isCommandDown())
        return false;

    if (code == 's' || code == 'S')
    {
        if (commitPendingEdit())
            projectView.saveCurrentProject();

        return true;
    }

    if (code == ',')
    {
        showPreferencesDialog();
        return true;
    }

    if (code == 'z' || code == 'Z')
    {
        if (! commitPendingEdit())
            return true;

        // The calculator has no undo of its own: both views undo the project.
        const auto changed = modifiers.isShiftDown() ? timelineDocument.redo() : timelineDocument.undo();

        if (changed)
        {
            projectView.refresh();
            refreshModeButtons();
            repaint();
        }

        return true;
    }

    return false;
}

bool MainComponent::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    return handleTapTempoMarkerKeyPress (key);
}

void MainComponent::addKeyListenerRecursively (juce::Component& component, juce::KeyListener& listener)
{
    component.addKeyListener (&listener);

    for (int i = 0; i < component.getNumChildComponents(); ++i)
        if (auto* child = component.getChildComponent (i))
            addKeyListenerRecursively (*child, listener);
}

void MainComponent::requestApplicationClose (std::function<void()> onMayClose)
{
    // A box or dialog still open holds an answer or typing the user has not given yet: it comes back
    // to the front as it was, and the user closes again once it is finished or cancelled. A second
    // question over it would bury it, and quitting would drop it.
    if (desktopServices().bringOpenDialogToFront())
        return;

    // Committed first, so that the dirty flag that decides on the question counts what was typed.
    if (! commitPendingEdit())
        return;

    projectView.confirmApplicationClose (std::move (onMayClose), this);
}

} // namespace quorvel
