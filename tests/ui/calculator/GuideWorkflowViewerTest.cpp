/*
 * Checks how the guide overlay pages through its workflows, scrolls a long chain of steps and
 * hands unused wheel events to its parent. The fixture puts a real overlay inside a parent that
 * counts wheel events, opens the workflows section and paints once. Tests then send mouse events
 * straight to the overlay and compare its index, scroll offset, bounds and painted pixels. Presses
 * and page changes are followed by a paint, so what is read next belongs to a painted state.
 * Positions are in the overlay's own coordinates.
 */
#include "ui/calculator/GuideOverlayComponent.h"

#include "ui/RecordingDesktopServices.h"
#include "ui/calculator/GuideColours.h"
#include "ui/calculator/GuideTestSupport.h"

#include <gtest/gtest.h>

namespace quorvel
{
namespace
{
    using Section = GuideOverlayComponent::Section;

    // Records the wheel events that reach the overlay's owner.
    struct WheelRecordingParent : juce::Component
    {
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheelEvents; }
        int wheelEvents = 0;
    };

    class GuideWorkflowViewerTest : public ::testing::Test
    {
    protected:
        GuideWorkflowViewerTest()
        {
            parent.setSize (1280, 860);
            parent.addAndMakeVisible (overlay);
            // The overlay sits 100 px down its parent, yet the expected bounds below ignore that
            // offset because they are local to the overlay.
            overlay.setBounds (0, 100, 1280, 760);
            // Full progress is needed for the pixel checks: at zero the overlay paints its
            // backdrop without the rest.
            overlay.setAnimationProgress (1.0f);
            overlay.setActiveSection (Section::workflows);
            paint();
        }

        juce::Image paint() { return testing::paintedImage (overlay); }

        void press (juce::Rectangle<int> button)
        {
            overlay.mouseDown (testing::mouseEventAt (overlay, button.getCentre()));
            paint();
        }

        void wheel (float deltaY, juce::Point<int> position)
        {
            // Value-initialised, so the horizontal delta is zero and the flags are false; a
            // negative deltaY moves the chain towards its end.
            juce::MouseWheelDetails details {};
            details.deltaY = deltaY;
            overlay.mouseWheelMove (testing::mouseEventAt (overlay, position), details);
        }

        void showWorkflow (int index)
        {
            // Advancing is relative, so the target index is turned into a difference: from 2,
            // asking for 5 advances by 3.
            overlay.advanceWorkflow (index - overlay.getWorkflowIndex());
            paint();
        }

        // Declaration order matters: desktop must exist before scopedDesktop takes it, and the
        // overlay, declared last, is destroyed before its parent and the desktop services.
        testing::RecordingDesktopServices desktop;
        ScopedDesktopServices scopedDesktop { desktop };
        WheelRecordingParent parent;
        GuideOverlayComponent overlay;
    };
} // namespace

TEST_F (GuideWorkflowViewerTest, FirstWorkflowHasOnlyTheNextButton)
{
    // The panel is 980 x 716 at (150, 22).
    EXPECT_EQ (overlay.getWorkflowIndex(), 0);
    EXPECT_TRUE (overlay.getPreviousButtonBounds().isEmpty());
    // Both buttons end at x = 1112, 18 px inside the panel's right edge at 1130; this one is
    // centred on the panel's height, 22 + 358 = 380.
    EXPECT_EQ (overlay.getNextButtonBounds(), juce::Rectangle<int> (1054, 351, 58, 58));
    EXPECT_EQ (overlay.getCloseButtonBounds(), juce::Rectangle<int> (1078, 44, 34, 34));
    // 14 px off the content's left, 58 px off its right, 12 more on each side for the chain.
    EXPECT_EQ (overlay.getStepListBounds().getX(), 150 + 34 + 14 + 12);
    EXPECT_EQ (overlay.getStepListBounds().getRight(), 150 + 980 - 34 - 58 - 12);

    // Where the previous button would be, a press does nothing.
    press ({ 168, 351, 58, 58 });
    EXPECT_EQ (overlay.getWorkflowIndex(), 0);
}

TEST_F (GuideWorkflowViewerTest, PagingStopsAtTheLastWorkflow)
{
    showWorkflow (5);
    // A copy of the bounds, so the same spot can be pressed again once the button has gone.
    const auto next = overlay.getNextButtonBounds();
    ASSERT_FALSE (next.isEmpty());
    EXPECT_EQ (overlay.getPreviousButtonBounds(), juce::Rectangle<int> (168, 351, 58, 58));

    press (next);
    EXPECT_EQ (overlay.getWorkflowIndex(), 6); // "Workflow 7 of 7"
    EXPECT_TRUE (overlay.getNextButtonBounds().isEmpty());
    EXPECT_FALSE (overlay.getPreviousButtonBounds().isEmpty());
    EXPECT_EQ (overlay.getStepListBounds().getRight(), 150 + 980 - 34 - 14 - 12);

    // The spot of the vanished button must not wrap round to workflow 0, as advanceWorkflow would.
    press (next);
    EXPECT_EQ (overlay.getWorkflowIndex(), 6);

    press (overlay.getPreviousButtonBounds());
    EXPECT_EQ (overlay.getWorkflowIndex(), 5);
}

TEST_F (GuideWorkflowViewerTest, AdvancingWrapsAroundOutsideTheButtons)
{
    overlay.advanceWorkflow (-1);
    EXPECT_EQ (overlay.getWorkflowIndex(), 6);
    overlay.advanceWorkflow (1);
    EXPECT_EQ (overlay.getWorkflowIndex(), 0);
}

TEST_F (GuideWorkflowViewerTest, TheLongestChainScrollsToItsEnd)
{
    showWorkflow (2);
    const auto viewport = overlay.getStepListBounds();
    // 14 steps: 14 x 60 + 102 = 942 px of chain.
    EXPECT_EQ (viewport, juce::Rectangle<int> (254, 160, 772, 556));
    // The largest offset is what the viewport cannot show, here 386 px.
    EXPECT_EQ (overlay.getMaxStepScroll(), 942 - 556);

    // A quarter of a wheel unit moves the chain 40 px, and the sign of the delta gives the
    // direction.
    wheel (-0.25f, viewport.getCentre());
    EXPECT_EQ (overlay.getStepScroll(), 40);
    wheel (-0.25f, viewport.getCentre());
    EXPECT_EQ (overlay.getStepScroll(), 80);
    wheel (0.25f, viewport.getCentre());
    EXPECT_EQ (overlay.getStepScroll(), 40);

    for (int i = 0; i < 20; ++i)
        wheel (-0.25f, viewport.getCentre());

    // Twenty more notches from 40 would reach 840, so the offset stops at 386 on the ninth; the
    // other eleven are still consumed, which is why the parent counts none.
    EXPECT_EQ (overlay.getStepScroll(), 386);
    EXPECT_EQ (parent.wheelEvents, 0);

    // The thumb reaches the end of its track, 4 px above the viewport's bottom.
    const auto image = paint();
    const auto thumbX = viewport.getRight() - 5;
    // Six pixels up is just inside the track's end, so this pixel belongs to the thumb only if it
    // went all the way down.
    const auto bottomOfThumb = image.getPixelAt (thumbX, viewport.getBottom() - 6);
    const auto topOfTrack = image.getPixelAt (thumbX, viewport.getY() + 6);
    EXPECT_GT (bottomOfThumb.getRed(), topOfTrack.getRed() + 60);
    // Red far above blue tells an amber thumb from a grey or white one.
    EXPECT_GT (bottomOfThumb.getRed(), bottomOfThumb.getBlue() + 40);

    // The result card ends 12 px above the viewport's bottom: its outline is there, the panel below it.
    const auto x = viewport.getCentreX() + 60;
    // A card ending 12 px above the bottom has its last pixel row at 13, since getBottom() is one
    // past the last row.
    const auto outline = image.getPixelAt (x, viewport.getBottom() - 13);
    EXPECT_GT (outline.getGreen(), outline.getRed() + 25);
    const auto below = image.getPixelAt (x, viewport.getBottom() - 2);
    EXPECT_LT (below.getGreen(), outline.getGreen() - 25);
}

TEST_F (GuideWorkflowViewerTest, WheelOutsideALongChainGoesToTheParent)
{
    showWorkflow (2);
    // Inside the panel but left of the step list, which starts at x = 254 here.
    wheel (-0.25f, { 200, 400 });
    EXPECT_EQ (overlay.getStepScroll(), 0);
    EXPECT_EQ (parent.wheelEvents, 1);
}

TEST_F (GuideWorkflowViewerTest, AShortChainIsCentredAndLeavesTheWheelToTheParent)
{
    // Six steps: 462 px in a 556 px viewport.
    EXPECT_EQ (overlay.getMaxStepScroll(), 0);
    // Even over the list, a chain with nothing to scroll must let the wheel through: 6 x 60 + 102
    // = 462 px fits.
    wheel (-0.25f, overlay.getStepListBounds().getCentre());
    EXPECT_EQ (overlay.getStepScroll(), 0);
    EXPECT_EQ (parent.wheelEvents, 1);

    // No scroll bar, and the first card starts (556 - 462) / 2 + 12 = 59 px into the viewport.
    const auto image = paint();
    const auto viewport = overlay.getStepListBounds();
    // The same column where the long chain shows its scroll bar; a low red value means the dark
    // panel is all there is.
    const auto track = image.getPixelAt (viewport.getRight() - 5, viewport.getCentreY());
    EXPECT_LT (track.getRed(), 100);
    const auto cardOutline = image.getPixelAt (viewport.getCentreX() + 60, viewport.getY() + 59);
    // Nine pixels above the card but already within the chain, which starts 47 px down.
    const auto aboveCard = image.getPixelAt (viewport.getCentreX() + 60, viewport.getY() + 50);
    EXPECT_GT (cardOutline.getRed(), aboveCard.getRed() + 60);
}

TEST_F (GuideWorkflowViewerTest, PagingAndLeavingScrollBackToTheTopButKeepTheWorkflow)
{
    showWorkflow (2);
    wheel (-0.25f, overlay.getStepListBounds().getCentre());
    ASSERT_EQ (overlay.getStepScroll(), 40);

    // Pressing the workflows tab again only scrolls back up.
    press (overlay.getGuideTabBounds (1));
    EXPECT_EQ (overlay.getWorkflowIndex(), 2);
    EXPECT_EQ (overlay.getStepScroll(), 0);

    // Scrolls again because the tab press reset the offset; otherwise the zero after paging would
    // prove nothing.
    wheel (-0.25f, overlay.getStepListBounds().getCentre());
    press (overlay.getNextButtonBounds());
    EXPECT_EQ (overlay.getWorkflowIndex(), 3);
    EXPECT_EQ (overlay.getStepScroll(), 0);

    // Closing and reopening the guide comes back to the same workflow.
    overlay.resetSelection (Section::calculator);
    // Read without a paint in between: leaving the section must itself clear the button's bounds.
    EXPECT_TRUE (overlay.getNextButtonBounds().isEmpty());
    overlay.setActiveSection (Section::workflows);
    EXPECT_EQ (overlay.getWorkflowIndex(), 3);
}

} // namespace quorvel
