#include "ui/project/ProjectModeComponent.h"

// The selected cue's details, new shell cues, working days and the schedule controls.
namespace quorvel
{

void ProjectModeComponent::refreshCueDetails() {}
void ProjectModeComponent::commitCueDetails() {}
CueDifficulty ProjectModeComponent::difficultyFromIndex (int) { return CueDifficulty::standard; }
CueStatus ProjectModeComponent::statusFromIndex (int) { return CueStatus::inProgress; }
void ProjectModeComponent::showNewCueDialog() {}
void ProjectModeComponent::createEmptyCueFromDialog (const juce::String&, int, const juce::String&, const juce::String&) {}
void ProjectModeComponent::showWorkingDaysMenu() {}
void ProjectModeComponent::toggleSelectedWorkingDays() {}
void ProjectModeComponent::toggleWeekendWorkingDays() {}
void ProjectModeComponent::clearNonWorkingDays() {}
void ProjectModeComponent::assignSelectedCueSchedule() {}
void ProjectModeComponent::removeSelectedCueSchedule() {}
void ProjectModeComponent::refreshScheduleBlockSelector (const Cue*) {}

} // namespace quorvel
