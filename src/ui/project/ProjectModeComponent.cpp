#include "ui/project/ProjectModeComponent.h"

#include "core/FrameRateOption.h"

namespace quorvel
{

ProjectModeComponent::ProjectModeComponent (TimelineDocument& sharedDocument)
    : document (sharedDocument)
{
    if (! document.hasOpenProject())
        document.newProject (makeDefaultProject());

    setOpaque (false);
}

ProjectModeComponent::~ProjectModeComponent() = default;

void ProjectModeComponent::paint (juce::Graphics&) {}
void ProjectModeComponent::resized() {}

int ProjectModeComponent::getNumRows()
{
    return static_cast<int> (document.getProject().getCues().size());
}

void ProjectModeComponent::paintListBoxItem (int, juce::Graphics&, int, int, bool) {}
void ProjectModeComponent::selectedRowsChanged (int) {}
void ProjectModeComponent::refresh() {}

ProjectModeComponent::GuideTopicBounds ProjectModeComponent::getGuideTopicBounds() const
{
    return {};
}

void ProjectModeComponent::saveCurrentProject() {}

void ProjectModeComponent::confirmApplicationClose (std::function<void()> closeAction, juce::Component*)
{
    if (closeAction)
        closeAction();
}

Project ProjectModeComponent::makeDefaultProject()
{
    const auto today = localDateFromTime (juce::Time::getCurrentTime());

    ProjectInfo info;
    info.projectName = "Untitled Project";
    info.projectType = "Feature Film";
    info.director = "Unknown Director";
    info.composer = "Unknown Composer";
    info.fps = frameRateFromLabel ("24");
    info.reels = 1;
    info.startDate = today;
    info.deadline = today;

    ScheduleCalendar calendar;
    calendar.setStartDate (today);
    calendar.setDeadline (today);

    Project project;
    project.setInfo (info);
    project.setCalendar (calendar);
    return project;
}

LocalDate ProjectModeComponent::localDateFromTime (const juce::Time& time)
{
    return { time.getYear(), time.getMonth() + 1, time.getDayOfMonth() };
}

FrameRateSetting ProjectModeComponent::frameRateFromLabel (const juce::String& label)
{
    const auto& option = findFrameRate (label);
    FrameRateSetting setting;
    setting.label = option.label.toStdString();
    setting.framesPerSecond = option.framesPerSecond;
    setting.dropFrame = option.dropFrame;
    return setting;
}

} // namespace quorvel
