/*
 * Draws a header button as a filled rounded rectangle under a translucent outline, showing hover
 * and press by a brighter fill, and sizes its bold label from the button's height.
 */
#include "app/theme/HeaderModeButtonLookAndFeel.h"

#include "app/theme/Theme.h"

#include <algorithm>

namespace quorvel
{

void HeaderModeButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                        const juce::Colour& backgroundColour,
                                                        bool shouldDrawButtonAsHighlighted,
                                                        bool shouldDrawButtonAsDown)
{
    // The outline is 0.8 px wide and centred on this edge, so the half pixel inset keeps its outer
    // 0.4 px inside the button.
    const auto bounds = button.getLocalBounds().toFloat().reduced (0.5f);

    auto fill = backgroundColour;

    // Pressed is tested first, so it wins when both flags are set.
    if (shouldDrawButtonAsDown)
        fill = fill.brighter (0.08f);
    else if (shouldDrawButtonAsHighlighted)
        fill = fill.brighter (0.04f);

    g.setColour (fill);
    g.fillRoundedRectangle (bounds, 2.5f);

    g.setColour (button.findColour (juce::ComboBox::outlineColourId).withAlpha (0.82f));
    g.drawRoundedRectangle (bounds, 2.5f, 0.8f);
}

juce::Font HeaderModeButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // Worked in double so that 30 px gives exactly 12.6, the cap.
    return theme::uiFont (static_cast<float> (std::min (12.6, buttonHeight * 0.42)), juce::Font::bold);
}

} // namespace quorvel
