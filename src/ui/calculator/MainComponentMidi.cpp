#include "ui/calculator/MainComponent.h"

// The MIDI input that taps the tempo: the device choice, learning a trigger and the hand-over of
// messages from the device's thread.
namespace quorvel
{

void MainComponent::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&) {}

void MainComponent::refreshMidiInputDevices() {}

void MainComponent::loadMidiTapPreferences() {}

void MainComponent::saveMidiTapPreferences() {}

void MainComponent::openSelectedMidiInput() {}

void MainComponent::closeMidiInput() {}

void MainComponent::updateMidiTapDisplay() {}

} // namespace quorvel
