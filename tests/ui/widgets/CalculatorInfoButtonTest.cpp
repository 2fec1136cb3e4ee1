/*
 * Paints the button into an off-screen image and judges the badge by single pixels, by the width
 * of its middle row and by the font heights recorded while it paints. Hover and press are passed
 * to the paint call as arguments, so no pointer is needed. The one test that clicks has to run the
 * message loop before it looks at the result.
 */
#include "ui/widgets/CalculatorInfoButton.h"

#include "app/theme/Theme.h"
#include "ui/calculator/GuideTestSupport.h"

#include <gtest/gtest.h>

namespace quorvel
{
namespace
{
    struct Painted
    {
        juce::Image image;
        std::vector<float> fontHeights;
    };

    Painted paintButton (CalculatorInfoButton& button, bool highlighted, bool down)
    {
        // The image starts fully transparent, so alpha above 0 later means that the button painted
        // there.
        Painted painted { juce::Image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true), {} };
        testing::FontRecordingContext context (painted.image);
        {
            juce::Graphics g (context);
            button.paintButton (g, highlighted, down);
        }
        painted.fontHeights = context.fontHeights;
        return painted;
    }

    // Columns of the middle row that the badge touches, anti-aliased edges included.
    int paintedWidthOfMiddleRow (const juce::Image& image)
    {
        int first = -1, last = -1;

        for (int x = 0; x < image.getWidth(); ++x)
        {
            if (image.getPixelAt (x, image.getHeight() / 2).getAlpha() > 0)
            {
                if (first < 0)
                    first = x;
                last = x;
            }
        }

        return first < 0 ? 0 : last - first + 1;
    }
} // namespace

TEST (CalculatorInfoButton, CircleFitsTheBoundsLessOnePixelAndTheLabelFollowsItsSize)
{
    struct Case
    {
        int width, height;
        // The shorter side less one pixel at either edge: 40 x 18 gives 18 - 2 = 16.
        int diameter;
        float labelHeight;
    };

    const Case cases[] = {
        { 40, 18, 16, 16.0f * 0.68f }, // 10.88
        { 30, 30, 28, 13.0f },         // 19.04 held at the upper limit
        { 12, 12, 10, 9.0f },          // 6.8 raised to the lower limit
    };

    for (const auto& c : cases)
    {
        CalculatorInfoButton button;
        button.setSize (c.width, c.height);
        const auto painted = paintButton (button, false, false);

        // The outline, 0.95 px wide, runs on the circle's edge: half a pixel of it shows outside.
        EXPECT_EQ (paintedWidthOfMiddleRow (painted.image), c.diameter + 2) << c.width << " x " << c.height;
        ASSERT_FALSE (painted.fontHeights.empty());
        EXPECT_FLOAT_EQ (painted.fontHeights.back(), c.labelHeight) << c.width << " x " << c.height;
    }
}

TEST (CalculatorInfoButton, FillStrengthensWhenHoveredAndMoreWhenPressed)
{
    struct Case
    {
        bool highlighted, down;
        float fillAlpha;
    };

    const Case cases[] = { { false, false, 0.10f }, { true, false, 0.24f }, { true, true, 0.34f } };

    for (const auto& c : cases)
    {
        CalculatorInfoButton button;
        button.setSize (30, 30);
        const auto painted = paintButton (button, c.highlighted, c.down);

        // Inside the circle, left of the label.
        const auto pixel = painted.image.getPixelAt (7, 15);
        // At 30 x 30 the centre is at 15 and the radius is 14, so x = 7 lies well inside the
        // outline. At rest the fill alone gives 0.10 x 255 = 25.5.
        EXPECT_NEAR (pixel.getAlpha(), c.fillAlpha * 255.0f, 2.0f) << c.highlighted << c.down;
        // The image stores red multiplied by alpha, and at an alpha near 26 the rounding can move
        // the recovered red by a few steps.
        EXPECT_NEAR (pixel.getRed(), theme::backgroundLift.getRed(), 4);
    }
}

TEST (CalculatorInfoButton, IsLabelledIAndNeverStaysToggled)
{
    CalculatorInfoButton button;
    EXPECT_EQ (button.getButtonText(), "i");

    int clicks = 0;
    button.onClick = [&clicks] { ++clicks; };
    button.triggerClick();
    // triggerClick posts the click, so it arrives only while the message loop runs.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    EXPECT_EQ (clicks, 1);
    EXPECT_FALSE (button.getToggleState());
}

TEST (CalculatorInfoButton, DrawsTheInformationSymbolThatTheFontLacks)
{
    CalculatorInfoButton button;
    button.setSize (30, 30);
    button.setButtonText (juce::String::charToString (static_cast<juce::juce_wchar> (0x2139)));
    const auto painted = paintButton (button, false, false);

    // The symbol's stem is a solid path in the label colour through the middle of the badge.
    const auto stem = painted.image.getPixelAt (15, 17);
    // The fill at rest gives an alpha of about 26, so a value above 120 can only come from the
    // symbol.
    EXPECT_GT (stem.getAlpha(), 120);
    EXPECT_NEAR (stem.getGreen(), theme::textMuted.getGreen(), 12);
}

} // namespace quorvel
