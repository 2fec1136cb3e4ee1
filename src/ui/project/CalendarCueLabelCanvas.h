#pragma once

#include "ui/project/CalendarScheduleComponent.h"

namespace quorvel
{

// The fixed column of cue names beside the day grid; its owner paints it and reads its presses.
class CalendarScheduleComponent::CueLabelCanvas : public juce::Component
{
public:
    explicit CueLabelCanvas (CalendarScheduleComponent& ownerToUse);

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

private:
    CalendarScheduleComponent& owner;
};

} // namespace quorvel
