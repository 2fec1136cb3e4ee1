#include "ui/project/ProjectPanelPainting.h"

#include "app/theme/Theme.h"

namespace quorvel
{

namespace
{
    constexpr float cornerRadius = 1.6f;
    constexpr float outlineThickness = 0.65f;

    // Where every layer covers the pixel fully: clear of the rounded corners, the outline and the
    // inner highlight (2 px), and of the top of the shadow, which starts 4 px below the card.
    juce::Rectangle<int> fullyCoveredPart (juce::Rectangle<int> card)
    {
        return card.withTrimmedLeft (3).withTrimmedRight (3).withTrimmedTop (5).withTrimmedBottom (3);
    }
} // namespace

void paintProjectPanels (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour background,
                         const std::vector<ProjectPanelFill>& panels)
{
    {
        const juce::Graphics::ScopedSaveState state (g);

        for (const auto& panel : panels)
            g.excludeClipRegion (fullyCoveredPart (panel.bounds));

        g.setColour (background);
        g.fillRoundedRectangle (area.toFloat(), cornerRadius);

        for (const auto& panel : panels)
            theme::drawPanel (g, panel.bounds.toFloat(), panel.top, panel.bottom, panel.outline, cornerRadius,
                              outlineThickness);
    }

    // The shadow's colour as theme::drawPanel paints it.
    const auto underBody = background.overlaidWith (theme::shadow.withAlpha (0.4f));

    for (const auto& panel : panels)
    {
        const auto inside = fullyCoveredPart (panel.bounds).getIntersection (area);

        if (inside.isEmpty())
            continue;

        // The gradient is vertical, so each row is one colour: a solid row costs a fraction of
        // what the renderer's gradient filler spends on every pixel.
        const auto gradient = theme::verticalGradient (panel.bounds.toFloat(), underBody.overlaidWith (panel.top),
                                                       underBody.overlaidWith (panel.bottom));
        const auto height = static_cast<double> (panel.bounds.getHeight());

        for (int y = inside.getY(); y < inside.getBottom(); ++y)
        {
            g.setColour (gradient.getColourAtPosition ((y + 0.5 - panel.bounds.getY()) / height));
            g.fillRect (inside.getX(), y, inside.getWidth(), 1);
        }
    }
}

} // namespace quorvel
