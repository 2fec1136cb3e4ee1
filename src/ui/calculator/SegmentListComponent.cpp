#include "ui/calculator/SegmentListComponent.h"

namespace quorvel
{

SegmentListComponent::SegmentListComponent (AppState& state, SendToProjectCallback sendToProject)
    : appState (state), onSendToProject (std::move (sendToProject))
{
}

SegmentListComponent::~SegmentListComponent() = default;

void SegmentListComponent::refresh() {}
void SegmentListComponent::resized() {}

int SegmentListComponent::getNumRows() { return static_cast<int> (appState.getSegments().size()); }
void SegmentListComponent::paintListBoxItem (int, juce::Graphics&, int, int, bool) {}

juce::Component* SegmentListComponent::refreshComponentForRow (int, bool, juce::Component* existing)
{
    return existing;
}

void SegmentListComponent::selectedRowsChanged (int) {}
void SegmentListComponent::showCueEditor() {}

void SegmentListComponent::sendActiveSegmentToProject()
{
    if (onSendToProject != nullptr)
        onSendToProject (appState.getActiveCueSegments());
}

void SegmentListComponent::refreshDragToDawState() {}
bool SegmentListComponent::canDragActiveCueToDaw() const { return false; }
juce::File SegmentListComponent::createTemporaryMidiFile() const { return {}; }
bool SegmentListComponent::startDragToDaw() { return false; }

} // namespace quorvel
