/*
 * Sets up a button labelled with the character U+2139 that keeps no toggle state, and hands its
 * painting to the badge it shares with other buttons.
 */
#include "ui/calculator/SegmentInfoButton.h"

#include "ui/widgets/CalculatorInfoButton.h"

namespace quorvel
{

SegmentInfoButton::SegmentInfoButton()
    : juce::TextButton (juce::String::charToString (static_cast<juce::juce_wchar> (0x2139)))
{
    setClickingTogglesState (false);
    // Together with the next call this keeps a click from taking the focus from a text field.
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

SegmentInfoButton::~SegmentInfoButton() = default;

void SegmentInfoButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // One painting for every information button of the calculator view.
    CalculatorInfoButton::paintInformationBadge (g, *this, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
}

} // namespace quorvel
