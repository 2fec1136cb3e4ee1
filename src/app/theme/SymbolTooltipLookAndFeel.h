#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel::theme
{

// Tooltips as the framework draws them, except that the symbols the embedded faces lack and JUCE 7
// cannot borrow from another face (the eighth note) are drawn as the theme's paths in the places
// their glyphs take in the text. A tooltip without such a symbol is left wholly to the framework.
class SymbolTooltipLookAndFeel : public juce::LookAndFeel_V4
{
public:
    SymbolTooltipLookAndFeel() = default;
    ~SymbolTooltipLookAndFeel() override = default;

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& tipText, int width, int height) override;
};

} // namespace quorvel::theme
