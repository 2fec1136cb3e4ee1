#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel
{

// The round information button on the drag button: it exists for its tooltip and does nothing
// when clicked. It looks exactly like the calculator screen's other information buttons.
class SegmentInfoButton : public juce::TextButton
{
public:
    SegmentInfoButton();
    ~SegmentInfoButton() override;

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SegmentInfoButton)
};

} // namespace quorvel
