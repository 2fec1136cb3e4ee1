#include "ui/project/ProjectModeComponent.h"

// New, open, save and save as, the close question, the exports and the drag of a cue's tempo map.
namespace quorvel
{

void ProjectModeComponent::handleExportFormatSelected() {}
void ProjectModeComponent::resetExportFormatBox() {}
void ProjectModeComponent::createNewProject() {}
void ProjectModeComponent::createNewProjectNow() {}
void ProjectModeComponent::openProject() {}
void ProjectModeComponent::openProjectNow() {}
void ProjectModeComponent::saveProject (std::function<void()>) {}
void ProjectModeComponent::saveProjectAs (std::function<void()>) {}
void ProjectModeComponent::runAfterUnsavedChangesChoice (std::function<void()>, const juce::String&, juce::Component*) {}
void ProjectModeComponent::refreshDragToDawState() {}
juce::File ProjectModeComponent::createTemporaryMidiFileForSelectedCue() const { return {}; }
bool ProjectModeComponent::startDragToDaw() { return false; }

void ProjectModeComponent::saveCurrentProject()
{
    saveProject ({});
}

void ProjectModeComponent::confirmApplicationClose (std::function<void()> closeAction, juce::Component*)
{
    if (closeAction)
        closeAction();
}

} // namespace quorvel
