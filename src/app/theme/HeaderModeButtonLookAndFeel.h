#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel
{

// Flat rounded header buttons with a thin outline and a small bold label; the buttons set the
// button and outline colours this reads on themselves.
class HeaderModeButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    HeaderModeButtonLookAndFeel() = default;
    ~HeaderModeButtonLookAndFeel() override = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
};

} // namespace quorvel
