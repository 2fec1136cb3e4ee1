#include "ui/calculator/MainComponent.h"

// Loading a project cue's segments, session and identity into the calculator.
namespace quorvel
{

void MainComponent::openProjectCueInCalculator (const Cue&) {}

} // namespace quorvel
