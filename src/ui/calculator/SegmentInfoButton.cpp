#include "ui/calculator/SegmentInfoButton.h"

#include "app/theme/Theme.h"

namespace quorvel
{
namespace
{
    // One painting for every information button of the calculator view.
    void paintInformationButton (juce::Graphics& g, juce::Button& button, bool highlighted, bool down)
    {
        const auto bounds = button.getLocalBounds();
        const auto reduced = bounds.toFloat().reduced (1.0f);
        const auto side = juce::jmin (reduced.getWidth(), reduced.getHeight());
        const auto circle = juce::Rectangle<float> (side, side).withCentre (reduced.getCentre());

        g.setColour (theme::backgroundLift.withAlpha (down ? 0.34f : (highlighted ? 0.24f : 0.10f)));
        g.fillEllipse (circle);

        g.setColour (theme::accentGlow.withAlpha (highlighted ? 0.78f : 0.52f));
        g.drawEllipse (circle, highlighted ? 1.2f : 0.95f);

        g.setColour (theme::textMuted.withAlpha (highlighted ? 0.98f : 0.82f));
        const auto font = theme::uiFont (juce::jlimit (9.0f, 13.0f, side * 0.68f), juce::Font::bold);
        g.setFont (font);

        // The embedded faces lack U+2139, so the symbol is drawn as a path.
        if (button.getButtonText() == juce::String::charToString (static_cast<juce::juce_wchar> (0x2139)))
            theme::drawInformationSymbol (g, bounds.toFloat(), font);
        else
            g.drawText (button.getButtonText(), bounds, juce::Justification::centred, false);
    }
} // namespace

SegmentInfoButton::SegmentInfoButton()
    : juce::TextButton (juce::String::charToString (static_cast<juce::juce_wchar> (0x2139)))
{
    setClickingTogglesState (false);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

SegmentInfoButton::~SegmentInfoButton() = default;

void SegmentInfoButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    paintInformationButton (g, *this, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
}

} // namespace quorvel
