#pragma once

#include "ui/project/CalendarScheduleComponent.h"

#include <optional>

namespace quorvel
{

// The day grid, or the window of it that follows the view; its owner paints it and handles the
// presses and drags on its blocks.
class CalendarScheduleComponent::TimelineCanvas : public juce::Component
{
public:
    explicit TimelineCanvas (CalendarScheduleComponent& ownerToUse);

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;

    void updateMouseCursorForPosition (juce::Point<float> position);
    // The hand shown over the middle of the selected block, made on first use.
    const juce::MouseCursor& handCursor();

private:
    CalendarScheduleComponent& owner;
    std::optional<juce::MouseCursor> hand;
};

} // namespace quorvel
