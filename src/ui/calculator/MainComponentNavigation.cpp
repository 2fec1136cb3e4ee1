#include "ui/calculator/MainComponent.h"

// The view switch, the guide's slide, the save toast, the manual and the roads between the
// calculator and the open project.
namespace quorvel
{

void MainComponent::setAppViewMode (AppViewMode) {}

void MainComponent::showGuideOverlay() {}

void MainComponent::hideGuideOverlay() {}

void MainComponent::showSaveToast() {}

void MainComponent::openManual() {}

void MainComponent::sendSegmentsToProject (const std::vector<SegmentData>&) {}

} // namespace quorvel
