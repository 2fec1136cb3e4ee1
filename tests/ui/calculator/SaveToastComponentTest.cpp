/*
 * Drives the save toast through simulated time: the fixture moves the recording desktop's clock
 * and calls the toast's timer callback by hand, so no test has to wait. The tests pin down the
 * opaque hold, the fade, the hiding at the end and the restart by a second showing. Two more check
 * that a click reaches the control underneath and what the toast paints. Timed tests read the
 * clock before showing the toast and measure each tick from that start.
 */
#include "ui/calculator/SaveToastComponent.h"

#include "app/theme/Theme.h"
#include "ui/RecordingDesktopServices.h"
#include "ui/calculator/GuideTestSupport.h"

#include <gtest/gtest.h>

namespace quorvel
{
namespace
{
    // A component keeps its alpha in 8 bits.
    constexpr float alphaStep = 1.0f / 255.0f;

    class SaveToastTest : public ::testing::Test
    {
    protected:
        testing::RecordingDesktopServices desktop;
        // Members are built in this order and destroyed in reverse, so the toast lives entirely
        // while the recording desktop is installed.
        ScopedDesktopServices scopedDesktop { desktop };
        SaveToastComponent toast;

        void tickAt (double millisecondsAfterStart, double start)
        {
            // The offset counts from start, not from the previous tick, so steps do not add up.
            desktop.milliseconds = start + millisecondsAfterStart;
            toast.timerCallback();
        }
    };
} // namespace

TEST_F (SaveToastTest, StartsHiddenAndShowsOpaque)
{
    EXPECT_FALSE (toast.isVisible());
    toast.showToast();
    EXPECT_TRUE (toast.isVisible());
    EXPECT_FLOAT_EQ (toast.getAlpha(), 1.0f);
}

TEST_F (SaveToastTest, StaysOpaqueThenFadesAndHidesAtTwoSeconds)
{
    struct Step
    {
        double elapsedMs;
        bool visible;
        float alpha;
    };

    // The fade runs from 1400 to 2000 ms: at 1550, 150 of 600 ms have passed, leaving 0.75. At
    // 2000 the toast hides and its alpha is back at 1, ready for the next showing.
    const Step steps[] = {
        { 16.0, true, 1.0f },   { 1400.0, true, 1.0f },  { 1550.0, true, 0.75f },
        { 1700.0, true, 0.5f }, { 1999.0, true, 1.0f / 600.0f }, { 2000.0, false, 1.0f },
    };

    const auto start = desktop.milliseconds;
    toast.showToast();

    for (const auto& step : steps)
    {
        tickAt (step.elapsedMs, start);
        EXPECT_EQ (toast.isVisible(), step.visible) << step.elapsedMs;
        EXPECT_NEAR (toast.getAlpha(), step.alpha, alphaStep) << step.elapsedMs;
    }
}

TEST_F (SaveToastTest, ASecondShowingRestartsTheTime)
{
    const auto start = desktop.milliseconds;
    toast.showToast();
    tickAt (1000.0, start);
    toast.showToast();

    // 2400 is 1400 ms after the second showing at 1000, so still opaque; counted from the first
    // showing, the toast would already be hidden.
    tickAt (2400.0, start);
    EXPECT_TRUE (toast.isVisible());
    EXPECT_FLOAT_EQ (toast.getAlpha(), 1.0f);

    tickAt (2700.0, start);
    EXPECT_NEAR (toast.getAlpha(), 0.5f, alphaStep);

    tickAt (3000.0, start);
    EXPECT_FALSE (toast.isVisible());
    EXPECT_FLOAT_EQ (toast.getAlpha(), 1.0f);
}

TEST_F (SaveToastTest, ShowingDuringTheFadeMakesItOpaqueAgain)
{
    const auto start = desktop.milliseconds;
    toast.showToast();
    tickAt (1850.0, start);
    ASSERT_LT (toast.getAlpha(), 1.0f);

    toast.showToast();
    EXPECT_FLOAT_EQ (toast.getAlpha(), 1.0f);
    tickAt (1850.0 + 1400.0, start);
    EXPECT_FLOAT_EQ (toast.getAlpha(), 1.0f);
}

TEST_F (SaveToastTest, ClicksPassThroughToTheControlBelow)
{
    juce::Component screen;
    screen.setSize (400, 300);
    screen.setVisible (true);
    juce::TextButton below ("Below");
    screen.addAndMakeVisible (below);
    below.setBounds (100, 100, 200, 100);
    screen.addChildComponent (toast);
    // The toast spans x 136 to 264 and y 127 to 173, so the point (200, 150) tested below lies in
    // both it and the button.
    toast.setBounds (136, 127, 128, 46);
    toast.showToast();

    ASSERT_TRUE (toast.isVisible());
    EXPECT_EQ (screen.getComponentAt (200, 150), &below);
}

TEST_F (SaveToastTest, PaintsADarkRoundedBodyWithTheLabel)
{
    toast.setSize (128, 46);
    juce::Image image (juce::Image::ARGB, 128, 46, true);
    testing::FontRecordingContext context (image);
    {
        juce::Graphics g (context);
        toast.paint (g);
    }

    // Black at 0.72 inside the body, clear beyond the rounded corner.
    const auto body = image.getPixelAt (10, 23);
    EXPECT_NEAR (body.getAlpha(), 0.72f * 255.0f, 2.0f);
    EXPECT_LT (body.getRed(), 3);
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    ASSERT_FALSE (context.fontHeights.empty());
    EXPECT_FLOAT_EQ (context.fontHeights.back(), 17.0f);
}

} // namespace quorvel
