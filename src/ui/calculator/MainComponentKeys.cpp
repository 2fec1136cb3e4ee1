#include "ui/calculator/MainComponent.h"

// The screen's keyboard: the tap keys and the window's shortcuts, heard wherever the focus is.
namespace quorvel
{

bool MainComponent::keyPressed (const juce::KeyPress&)
{
    return false;
}

bool MainComponent::keyPressed (const juce::KeyPress&, juce::Component*)
{
    return false;
}

void MainComponent::addKeyListenerRecursively (juce::Component&, juce::KeyListener&) {}

} // namespace quorvel
