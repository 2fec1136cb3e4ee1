#include "ui/calculator/MainComponent.h"

// Typing into the input column, the steppers, the input-mode switches and the recommendation
// choices. The screen's structure wires these; their behaviour comes with the editing road.
namespace quorvel
{

void MainComponent::updateTimecodeField (juce::TextEditor&, TextFieldSetter) {}

void MainComponent::updateDoubleField (juce::TextEditor&, DecimalFieldSetter) {}

void MainComponent::updateIntegerField (juce::TextEditor&, IntegerFieldSetter) {}

void MainComponent::commitFocusedInputField() {}

void MainComponent::nudgeTempoField (double) {}

void MainComponent::nudgeBarsField (int) {}

void MainComponent::setInputDurationMode (bool) {}

void MainComponent::setInputTapTempoMode() {}

void MainComponent::selectPerfectFitOption (int) {}

void MainComponent::selectMidiOptimiserStrategy (int) {}

} // namespace quorvel
