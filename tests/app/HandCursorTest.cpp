#include "app/theme/HandCursor.h"

#include <gtest/gtest.h>

namespace quorvel
{
namespace
{
    bool covered (const juce::Image& image, int x, int y)
    {
        return image.getBounds().contains (x, y) && image.getPixelAt (x, y).getAlpha() >= 128;
    }
} // namespace

// The point of the pointer lies on the hand itself, and the hand stands out on any backdrop: white
// inside, and wherever it meets the transparent surround, its outline is dark.
TEST (HandCursor, AWhiteHandWithADarkOutlineAroundItsHotSpot)
{
    const auto image = theme::makeHandCursorImage();
    ASSERT_EQ (image.getWidth(), theme::handCursorSize);
    ASSERT_EQ (image.getHeight(), theme::handCursorSize);

    const auto middle = theme::handCursorSize / 2;
    EXPECT_EQ (image.getPixelAt (middle, middle), juce::Colours::white);

    int white = 0, edges = 0;

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            if (! covered (image, x, y))
                continue;

            const auto colour = image.getPixelAt (x, y);
            white += colour.getBrightness() > 0.9f ? 1 : 0;

            if (! covered (image, x - 1, y) || ! covered (image, x + 1, y) || ! covered (image, x, y - 1)
                || ! covered (image, x, y + 1))
            {
                ++edges;
                EXPECT_LT (colour.getBrightness(), 0.5f) << x << "," << y;
            }
        }
    }

    EXPECT_GT (white, 60);
    EXPECT_GT (edges, 40);

    for (const auto corner : { juce::Point<int> { 0, 0 }, { theme::handCursorSize - 1, 0 },
                               { 0, theme::handCursorSize - 1 }, { theme::handCursorSize - 1, theme::handCursorSize - 1 } })
        EXPECT_EQ (image.getPixelAt (corner.x, corner.y).getAlpha(), 0) << corner.toString();
}

} // namespace quorvel
