#include "ui/project/CalendarScheduleComponent.h"

namespace quorvel
{

// Placeholder bodies: the interface compiles and paints nothing until the calendar is filled in.

class CalendarScheduleComponent::CueLabelCanvas : public juce::Component
{
};

class CalendarScheduleComponent::TimelineCanvas : public juce::Component
{
};

class CalendarScheduleComponent::ScheduleViewport : public juce::Viewport
{
};

class CalendarScheduleComponent::DragKeyGuard
{
};

CalendarScheduleComponent::CalendarScheduleComponent (TimelineDocument& documentToShow) : document (documentToShow)
{
    setOpaque (false);
}

CalendarScheduleComponent::~CalendarScheduleComponent() = default;

void CalendarScheduleComponent::refresh() {}
void CalendarScheduleComponent::setSelectedCueId (const CueId& cueId) { selectedCueId = cueId; }
void CalendarScheduleComponent::setHeaderVisible (bool shouldBeVisible) { headerVisible = shouldBeVisible; }
void CalendarScheduleComponent::zoomDay() { zoomLevel = ZoomLevel::day; }
void CalendarScheduleComponent::zoomWeek() { zoomLevel = ZoomLevel::week; }
void CalendarScheduleComponent::zoomMonth() { zoomLevel = ZoomLevel::month; }
void CalendarScheduleComponent::showCueOrderView() { viewMode = ViewMode::cueOrder; }
void CalendarScheduleComponent::showScheduleView() { viewMode = ViewMode::schedule; }
void CalendarScheduleComponent::clearSelectedDateRange() {}
std::vector<LocalDate> CalendarScheduleComponent::getSelectedDates() const { return {}; }
void CalendarScheduleComponent::resized() {}

float CalendarScheduleComponent::getDayWidth() const { return 48.0f; }
int CalendarScheduleComponent::getContentHeight() const { return dateHeaderHeight; }
juce::Rectangle<float> CalendarScheduleComponent::getCueBlockBounds (const Cue&, const ScheduleAssignment&) const { return {}; }

void CalendarScheduleComponent::showCueContextMenu (const CueId&, juce::Point<int>, bool, int) {}
void CalendarScheduleComponent::deleteScheduleBlock (const CueId&, int) {}
void CalendarScheduleComponent::showSplitScheduleDialog (const CueId&, int) {}
ProjectDocumentResult CalendarScheduleComponent::addSplitScheduleBlock (const CueId&, LocalDate, LocalDate) { return {}; }
void CalendarScheduleComponent::duplicateCue (const CueId&) {}
void CalendarScheduleComponent::deleteCue (const CueId&) {}
CueId CalendarScheduleComponent::makeUniqueCueId (const Project&) { return {}; }
void CalendarScheduleComponent::copyCueTimecodes (const CueId&) {}
void CalendarScheduleComponent::copyMusicalStructure (const CueId&) {}
void CalendarScheduleComponent::exportMidiTempoMap (const CueId&) {}
juce::String CalendarScheduleComponent::suggestedTempoMapFilename (const Cue&) { return {}; }
juce::Colour CalendarScheduleComponent::colourForCue (const Cue&) { return {}; }
juce::String CalendarScheduleComponent::formatDateLabel (LocalDate) { return {}; }
juce::String CalendarScheduleComponent::formatWeekdayLabel (LocalDate) { return {}; }
juce::String CalendarScheduleComponent::blockTextForCue (const Cue&, int) { return {}; }
juce::String CalendarScheduleComponent::formatRangeLabel (LocalDate, LocalDate) { return {}; }

} // namespace quorvel
