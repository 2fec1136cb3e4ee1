#include "ui/calculator/MainComponent.h"

// Tapping a tempo with the Space bar, the mouse or a MIDI trigger, and the timer that drives the
// tap feedback and the guide's slide. The screen's structure wires these; their behaviour comes
// with the tapping road.
namespace quorvel
{

void MainComponent::timerCallback() {}

void MainComponent::registerTapTempoTap (TapSession::Source, bool) {}

void MainComponent::resetTapTempoSession() {}

void MainComponent::updateTapTempoStatusDisplay() {}

} // namespace quorvel
