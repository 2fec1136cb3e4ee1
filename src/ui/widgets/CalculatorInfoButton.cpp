/*
 * Paints a round badge with the button's text or the information symbol in it. The class's own
 * painting goes through the static overloads, which take a plain juce::Button so that other
 * buttons can use them; the shorter one supplies the default outline colour.
 */
#include "ui/widgets/CalculatorInfoButton.h"

#include "app/theme/Theme.h"

namespace quorvel
{
namespace
{
    const juce::String informationSource = juce::String::charToString (static_cast<juce::juce_wchar> (0x2139));
} // namespace

CalculatorInfoButton::CalculatorInfoButton()
    : juce::TextButton ("i")
{
    setClickingTogglesState (false);
}

CalculatorInfoButton::~CalculatorInfoButton() = default;

void CalculatorInfoButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    paintInformationBadge (g, *this, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
}

void CalculatorInfoButton::paintInformationBadge (juce::Graphics& g, juce::Button& button, bool highlighted, bool down)
{
    paintInformationBadge (g, button, highlighted, down, theme::accentGlow);
}

void CalculatorInfoButton::paintInformationBadge (juce::Graphics& g, juce::Button& button, bool highlighted, bool down,
                                                  juce::Colour outline)
{
    const auto bounds = button.getLocalBounds();
    // The inset leaves room for the outline, whose stroke reaches at most 0.6 px outside the
    // circle.
    const auto reduced = bounds.toFloat().reduced (1.0f);
    // The shorter side sets the diameter, so an oblong button still gets a centred circle: 30 by
    // 18 is 28 by 16 after the inset, and the circle is 16 across.
    const auto diameter = juce::jmin (reduced.getWidth(), reduced.getHeight());
    const auto circle = juce::Rectangle<float> (diameter, diameter).withCentre (reduced.getCentre());

    // A press outranks hovering here; the outline and text react to hovering alone.
    const auto fillAlpha = down ? 0.34f : (highlighted ? 0.24f : 0.10f);
    g.setColour (theme::backgroundLift.withAlpha (fillAlpha));
    g.fillEllipse (circle);

    g.setColour (outline.withAlpha (highlighted ? 0.78f : 0.52f));
    g.drawEllipse (circle, highlighted ? 1.2f : 0.95f);

    g.setColour (theme::textMuted.withAlpha (highlighted ? 0.98f : 0.82f));
    // A diameter of 16 gives 10.88; below about 13.2 the height stays at 9, above about 19.1 at
    // 13.
    const auto font = theme::uiFont (juce::jlimit (9.0f, 13.0f, diameter * 0.68f), juce::Font::bold);
    g.setFont (font);

    // The embedded faces have no glyph for the information source symbol: it is drawn as a path.
    if (button.getButtonText() == informationSource)
        theme::drawInformationSymbol (g, bounds.toFloat(), font);
    else
        g.drawText (button.getButtonText(), bounds, juce::Justification::centred, false);
}

} // namespace quorvel
