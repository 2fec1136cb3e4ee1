#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel
{

// A round information badge beside a control of the calculator view. It explains the control through
// its tooltip; a click does nothing else.
class CalculatorInfoButton : public juce::TextButton
{
public:
    CalculatorInfoButton();
    ~CalculatorInfoButton() override;

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // The badge itself, shared with the other information buttons of both views so that all of them
    // look alike: a circle with the button's text in it.
    static void paintInformationBadge (juce::Graphics&, juce::Button&, bool highlighted, bool down);
    // The same badge outlined in another colour (the Project view's blue).
    static void paintInformationBadge (juce::Graphics&, juce::Button&, bool highlighted, bool down, juce::Colour outline);
};

} // namespace quorvel
