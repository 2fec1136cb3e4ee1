/*
 * Paints the same translucent cards twice, layer by layer and through one paintProjectPanels call,
 * then compares the two images pixel by pixel. The comparison returns the worst channel difference
 * and its position, so a failure names the pixel to look at.
 */
#include "ui/project/ProjectPanelPainting.h"

#include "app/theme/Theme.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quorvel
{

namespace
{
    // Loops over a's size and reads b at the same coordinates, so both images need equal
    // dimensions. On a tie the first pixel in row order stays in where, and identical images leave
    // where untouched.
    int largestChannelDifference (const juce::Image& a, const juce::Image& b, juce::Point<int>& where)
    {
        int largest = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y);
                const auto q = b.getPixelAt (x, y);
                // The channels promote to int before subtracting, so 10 - 13 gives -3 and counts
                // as 3.
                const auto difference = std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                                    std::abs (p.getBlue() - q.getBlue()),
                                                    std::abs (p.getAlpha() - q.getAlpha()) });

                if (difference > largest)
                {
                    largest = difference;
                    where = { x, y };
                }
            }

        return largest;
    }
} // namespace

// The one-pass interiors must look like the layers painted one by one, over an empty image and over
// an opaque backdrop, for cards touching each other and the area's edge.
TEST (ProjectPanelPainting, LooksLikeTheLayersPaintedOneByOne)
{
    const juce::Rectangle<int> area (0, 0, 160, 120);
    const auto background = theme::background.withAlpha (0.96f);
    // The third card runs from y 68 to 120, ending exactly on the area's bottom edge.
    const std::vector<ProjectPanelFill> panels {
        { { 4, 4, 152, 60 }, juce::Colour (0xc7102040), juce::Colour (0x80203050), juce::Colour (0x85607080) },
        { { 4, 68, 70, 48 }, juce::Colour (0xa8304050), juce::Colour (0x6b102040), juce::Colour (0x6b607080) },
        { { 79, 68, 77, 52 }, juce::Colour (0x8a405060), juce::Colour (0x5c102040), juce::Colour (0x5c607080) },
    };

    for (const auto backdrop : { juce::Colours::transparentBlack, juce::Colour (0xff2a3140) })
    {
        juce::Image layered (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        juce::Image onePass (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
        layered.clear (area, backdrop);
        onePass.clear (area, backdrop);

        {
            juce::Graphics g (layered);
            g.setColour (background);
            g.fillRoundedRectangle (area.toFloat(), 1.6f);

            // paintProjectPanels is not passed 1.6f or 0.65f, so these must stay in step with what
            // it draws.
            for (const auto& panel : panels)
                theme::drawPanel (g, panel.bounds.toFloat(), panel.top, panel.bottom, panel.outline, 1.6f, 0.65f);
        }
        {
            juce::Graphics g (onePass);
            paintProjectPanels (g, area, background, panels);
        }

        juce::Point<int> where;
        // The call fills where before the failure message reads it; a difference of 3 passes, 4
        // fails.
        EXPECT_LE (largestChannelDifference (layered, onePass, where), 3)
            << "at " << where.toString() << " over " << backdrop.toDisplayString (true);
    }
}

} // namespace quorvel
