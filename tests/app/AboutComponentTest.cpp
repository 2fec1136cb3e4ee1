/*
 * Builds the about panel from a version string and checks its layout, its painting and its close
 * button. The component has its full size once constructed, so layout and pixels are read without
 * a window, the pixels from a snapshot compared with theme::background. The last two tests call
 * the close button's onClick directly, once inside a modal dialog and once under a plain parent,
 * to cover both outcomes.
 */
#include "app/AboutComponent.h"
#include "app/theme/Theme.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace quorvel
{
namespace
{
    // True when any pixel of the row band differs from the background: something was drawn there.
    bool bandHasInk (const juce::Image& image, int top, int bottom, int left = 38, int right = 462)
    {
        // bottom and right are exclusive. The default columns, 38 to 461, lie inside the frame's
        // left edge at x 34 and its mirror on the 500 px width, so the frame itself never counts
        // as ink.
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (image.getPixelAt (x, y) != theme::background)
                    return true;

        return false;
    }
} // namespace

TEST (AboutComponent, FixedSizeAndButtonRow)
{
    AboutComponent about ("1.0.0");
    EXPECT_EQ (about.getWidth(), 500);
    EXPECT_EQ (about.getHeight(), 680);

    // Three 96 px buttons with 20 px gaps: 85 + 96 + 20 = 201, and 201 + 96 + 20 = 317.
    EXPECT_EQ (about.getCloseButton().getBounds(), juce::Rectangle<int> (85, 637, 96, 30));
    EXPECT_EQ (about.getWebsiteButton().getBounds(), juce::Rectangle<int> (201, 637, 96, 30));
    EXPECT_EQ (about.getSupportButton().getBounds(), juce::Rectangle<int> (317, 637, 96, 30));
    EXPECT_EQ (about.getCloseButton().getButtonText(), "Close");
    EXPECT_EQ (about.getWebsiteButton().getButtonText(), "Website");
    EXPECT_EQ (about.getSupportButton().getButtonText(), "Support");

    for (auto* button : { &about.getCloseButton(), &about.getWebsiteButton(), &about.getSupportButton() })
    {
        EXPECT_TRUE (button->isVisible());
        EXPECT_EQ (button->findColour (juce::TextButton::buttonColourId), theme::cardElevated);
        EXPECT_EQ (button->findColour (juce::TextButton::buttonOnColourId), theme::accent);
        EXPECT_EQ (button->findColour (juce::TextButton::textColourOffId), theme::text);
        EXPECT_EQ (button->findColour (juce::TextButton::textColourOnId), theme::background);
    }
}

TEST (AboutComponent, PaintsFrameDividersAndTextRows)
{
    AboutComponent about ("1.0.0");
    const auto image = about.createComponentSnapshot (about.getLocalBounds(), false);

    EXPECT_EQ (image.getPixelAt (5, 5), theme::background);

    // The frame's left edge at x 34 and its top at y 26.
    EXPECT_NE (image.getPixelAt (34, 300), theme::background);
    // Two pixels inside the edge the background is back, which keeps the frame a thin outline and
    // not a filled panel.
    EXPECT_EQ (image.getPixelAt (36, 300), theme::background);
    EXPECT_NE (image.getPixelAt (250, 26), theme::background);

    // Dividers from x 96 to width - 96 on rows 216, 334, 413 and 527.
    for (const int y : { 216, 334, 413, 527 })
    {
        // The ends are at 96 and 500 - 96 = 404; sampling a few pixels to either side leaves room
        // for soft edges.
        EXPECT_NE (image.getPixelAt (100, y), theme::background) << y;
        EXPECT_NE (image.getPixelAt (399, y), theme::background) << y;
        EXPECT_EQ (image.getPixelAt (90, y), theme::background) << y;
        EXPECT_EQ (image.getPixelAt (410, y), theme::background) << y;
    }

    // Text rows carry ink; the gaps between the title block and the first divider stay empty.
    for (const int y : { 48, 82, 126, 142, 168, 184, 359, 381, 439, 455, 480, 496, 551, 571, 595 })
        EXPECT_TRUE (bandHasInk (image, y, y + 22)) << y;

    // The text band that starts at 184 ends before row 206, and the divider is on 216, so rows 207
    // to 214 belong to neither.
    EXPECT_FALSE (bandHasInk (image, 207, 215));
    EXPECT_FALSE (bandHasInk (image, 620, 636));

    // The website and support rows are in the accent colour: their greenest pixel leans green.
    int greenest = 0;
    // Green minus red measures the tint: a neutral grey or white pixel gives 0 however bright it
    // is.
    for (int y = 455; y < 477; ++y)
        for (int x = 38; x < 462; ++x)
            greenest = std::max (greenest, image.getPixelAt (x, y).getGreen() - image.getPixelAt (x, y).getRed());
    EXPECT_GT (greenest, 25);
}

TEST (AboutComponent, CloseEndsTheDialogWithResultZero)
{
    juce::DialogWindow dialog ("Quorvel 2", theme::background, true, false);
    auto* about = new AboutComponent ("1.0.0");
    // The dialog takes ownership of the panel and deletes it, hence the bare new; true sizes the
    // dialog to its content.
    dialog.setContentOwned (about, true);

    // Starts at a value other than the expected 0, so that the wait below can tell when the
    // callback has run.
    int result = -1;
    // The last false keeps JUCE from deleting the dialog when it is dismissed, since it lives on
    // the stack.
    dialog.enterModalState (false, juce::ModalCallbackFunction::create ([&result] (int r) { result = r; }), false);
    ASSERT_TRUE (dialog.isCurrentlyModal());

    about->getCloseButton().onClick();
    // The modal callback arrives posted.
    ASSERT_TRUE (testing::pumpUntil ([&result] { return result != -1; }));

    EXPECT_FALSE (dialog.isCurrentlyModal());
    EXPECT_EQ (result, 0);
}

TEST (AboutComponent, CloseWithoutADialogDoesNothing)
{
    // Declared before the panel, so the panel is destroyed first and leaves a parent that still
    // exists.
    juce::Component parent;
    AboutComponent about ("1.0.0");
    parent.addAndMakeVisible (about);

    about.getCloseButton().onClick();
    EXPECT_EQ (about.getParentComponent(), &parent);
    EXPECT_TRUE (about.isVisible());
}

} // namespace quorvel
