/*
 * Pins the pixel rectangles of the calculator screen: one table at 1280 by 860, then how they
 * change when the screen grows, switches mode or view, or gets a longer title. The fixture
 * installs a recording desktop, builds a MainComponent on it and reaches the children through an
 * access object, so a test triggers a layout pass and compares rectangles. Values that depend on
 * the title's width are computed from a font measurement, since that width varies with the font.
 * fitResultBox is tested apart with made-up height functions, then through the real viewport.
 */
#include "MainComponentTestAccess.h"

#include "app/theme/Theme.h"
#include "ui/RecordingDesktopServices.h"
#include "ui/calculator/CalculatorScreenLayout.h"
#include "ui/calculator/GuideOverlayComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace quorvel
{
namespace
{
    using Rect = juce::Rectangle<int>;

    // The title's width depends on the font the machine supplies, so it is measured here, not
    // hard-coded. It is taken with no extra kerning and rounded up, because the title's box must
    // match it to the pixel.
    int measuredTitleWidth (const juce::String& text)
    {
        auto font = theme::numericFont (20.5f, juce::Font::bold);
        font.setExtraKerningFactor (0.0f);
        return (int) std::ceil (measureTextWidth (font, text));
    }

    // Members are built in this order and destroyed in reverse: the recording desktop is installed
    // before the screen exists and is removed only after the screen is gone.
    struct MainComponentLayout : public ::testing::Test
    {
        testing::RecordingDesktopServices desktop;
        ScopedDesktopServices scopedDesktop { desktop };
        MainComponent screen;
        MainComponentTestAccess access { screen };

        std::map<juce::Component*, Rect> allBounds()
        {
            std::map<juce::Component*, Rect> bounds;

            for (auto* child : access.childrenInOrder())
                bounds[child] = child->getBounds();

            return bounds;
        }

        // Returns the first active target for the topic, in the overlay's own coordinates. A
        // missing topic records a failure and gives an empty rectangle, so the calling test still
        // goes on to its other topics.
        Rect calculatorTopic (GuideOverlayComponent::Topic topic)
        {
            auto& overlay = static_cast<GuideOverlayComponent&> (access.guideOverlay());

            for (const auto& target : overlay.getActiveTargets())
                if (target.topic == topic)
                    return target.bounds;

            ADD_FAILURE() << "no area for topic " << (int) topic;
            return {};
        }
    };
} // namespace

TEST_F (MainComponentLayout, ReferenceLayoutAt1280By860)
{
    ASSERT_EQ (screen.getBounds(), Rect (0, 0, 1280, 860));

    // The title block is the text plus 12 px, centred on x = 640. With t = 100 it is 112 px wide:
    // the title starts at 584 and titleRight is 696, 12 px beyond the text's own right edge at
    // 684.
    const auto t = measuredTitleWidth ("QUORVEL");
    const auto titleRight = 640 + (t + 12) / 2;

    // Rectangles are x, y, width and height in the screen's coordinates. The empty ones belong to
    // children that get no room in this layout, and the guide overlay has height 0 because the
    // guide is closed.
    const std::pair<juce::Component*, Rect> expected[] = {
        { &access.logo(), { 557, 21, 166, 34 } },
        { &access.title(), { 640 - (t + 12) / 2, 56, t, 24 } },
        { &access.titleSuperscript(), {} },
        { &access.subtitle(), {} },
        { &access.calculatorViewButton(), { 64, 43, 96, 30 } },
        { &access.projectViewButton(), { 162, 43, 96, 30 } },
        { &access.guideButton(), { 314, 43, 78, 30 } },
        { &access.targetCaption(), { 1042, 31, 210, 16 } },
        { &access.targetValue(), { 1042, 51, 210, 34 } },
        { &access.projectView(), { 28, 116, 1224, 732 } },
        { &access.segmentList(), { 14, 120, 250, 719 } },
        { &access.stepMarker (1), { 286, 131, 22, 28 } },
        { &access.inputModeLabel(), { 308, 131, 110, 28 } },
        { &access.timecodeButton(), { 418, 131, 100, 28 } },
        { &access.durationButton(), { 526, 131, 100, 28 } },
        { &access.tapTempoButton(), { 634, 131, 100, 28 } },
        { &access.tapTempoInfo(), { 710, 111, 16, 16 } },
        { &access.tapReadout(), { 746, 131, 170, 28 } },
        { &access.tapStatus(), { 916, 131, 150, 28 } },
        { &access.stepMarker (2), { 287, 193, 22, 46 } },
        { &access.startLabel(), { 313, 175, 222, 18 } },
        { &access.startEditor(), { 313, 193, 222, 38 } },
        { &access.endLabel(), { 549, 175, 222, 18 } },
        { &access.endEditor(), { 549, 193, 222, 38 } },
        { &access.durationLabel(), { 785, 175, 222, 18 } },
        { &access.durationEditor(), { 785, 193, 222, 38 } },
        { &access.frameRateLabel(), { 1021, 175, 222, 18 } },
        { &access.fpsCombo(), { 1021, 193, 222, 38 } },
        { &access.stepMarker (3), { 288, 261, 22, 58 } },
        { &access.modeSelector(), { 314, 261, 928, 58 } },
        { &access.stepMarker (4), { 287, 341, 22, 64 } },
        { &access.timeSignatureLabel(), { 316, 341, 202, 18 } },
        { &access.numeratorEditor(), { 316, 359, 93, 38 } },
        { &access.denominatorCombo(), { 425, 359, 93, 38 } },
        { &access.tempoInfo(), { 741, 340, 16, 16 } },
        { &access.tempoLabel(), { 556, 341, 184, 18 } },
        { &access.tempoEditor(), { 556, 359, 202, 38 } },
        { &access.tempoUp(), { 740, 363, 16, 15 } },
        { &access.tempoDown(), { 740, 378, 16, 15 } },
        { &access.barsLabel(), { 796, 341, 202, 18 } },
        { &access.barsEditor(), { 796, 359, 202, 38 } },
        { &access.barsUp(), { 980, 363, 16, 15 } },
        { &access.barsDown(), { 980, 378, 16, 15 } },
        { &access.toleranceInfo(), { 1223, 342, 16, 16 } },
        { &access.toleranceLabel(), { 1036, 341, 186, 18 } },
        { &access.toleranceSlider(), { 1036, 359, 204, 38 } },
        { &access.toleranceScale(), { 1036, 397, 204, 8 } },
        { &access.resultViewport(), { 278, 422, 974, 364 } },
        { &access.stepMarker (5), { 288, 432, 22, 344 } },
        { &access.clearAll(), { 278, 802, 118, 34 } },
        { &access.copyResult(), { 412, 802, 118, 34 } },
        { &access.exportCsv(), { 546, 802, 118, 34 } },
        { &access.musicalMode(), { 1108, 802, 144, 34 } },
        { &access.guideOverlay(), { 0, 100, 1280, 0 } },
        { &access.saveToast(), { 576, 407, 128, 46 } },
    };

    for (const auto& [component, bounds] : expected)
        EXPECT_EQ (component->getBounds(), bounds) << component->getName() << " " << component->getBounds().toString();

    // The MIDI block is centred between the title and the target duration, 210 px wide while the
    // gap allows.
    const auto midiWidth = juce::jlimit (150, 210, 998 - titleRight);
    // With titleRight = 700 the width is 210 and x = (700 + 1042 - 210) / 2 = 766, leaving 66 px
    // on both sides. The std::max keeps the upper limit from falling below the lower one: at
    // titleRight = 880 the width is 150, 1042 - 150 - 18 = 874 lies left of 902, and both limits
    // become 902.
    const auto midiX = juce::jlimit (titleRight + 22, std::max (titleRight + 22, 1042 - midiWidth - 18),
                                     (titleRight + 1042 - midiWidth) / 2);
    // A third of the block, held to 46..58: a width of 210 gives 58 and 150 gives 50. The combo
    // takes what is left after a 5 px space.
    const auto learnWidth = std::min (58, std::max (46, midiWidth / 3));
    EXPECT_EQ (access.midiIn().getBounds(), Rect (midiX, 29, midiWidth, 12));
    EXPECT_EQ (access.midiCombo().getBounds(), Rect (midiX, 41, midiWidth - learnWidth - 5, 22));
    EXPECT_EQ (access.learnButton().getBounds(), Rect (midiX + midiWidth - learnWidth, 41, learnWidth, 22));
    EXPECT_EQ (access.midiTrigger().getBounds(), Rect (midiX, 66, midiWidth, 21));
}

TEST_F (MainComponentLayout, GuideTopicsInTheOverlaysCoordinates)
{
    using Topic = GuideOverlayComponent::Topic;
    // The overlay starts at y = 100, so that is taken off each y. Clear All at { 278, 802, 118, 34
    // } also grows by 4 px on every side to { 274, 698, 126, 42 }, while the segment list loses 2
    // px at left and right.
    const std::pair<Topic, Rect> expected[] = {
        { Topic::inputMode, { 274, 26, 982, 38 } },       { Topic::timeInputs, { 274, 65, 982, 84 } },
        { Topic::calculationMode, { 274, 151, 982, 78 } }, { Topic::musicalParameters, { 274, 231, 982, 84 } },
        { Topic::results, { 274, 318, 982, 372 } },        { Topic::segmentList, { 16, 20, 246, 539 } },
        { Topic::timelineTotal, { 26, 551, 226, 64 } },    { Topic::addSegment, { 26, 615, 113, 36 } },
        { Topic::removeSegment, { 139, 615, 113, 36 } },   { Topic::editCue, { 26, 650, 113, 36 } },
        { Topic::sendToProject, { 139, 650, 113, 36 } },   { Topic::calculatorDragToDaw, { 26, 686, 226, 38 } },
        { Topic::clearAll, { 274, 698, 126, 42 } },        { Topic::copyResult, { 408, 698, 126, 42 } },
        { Topic::exportCsv, { 542, 698, 126, 42 } },       { Topic::musicalMode, { 1104, 698, 152, 42 } },
    };

    for (const auto& [topic, bounds] : expected)
        EXPECT_EQ (calculatorTopic (topic), bounds) << (int) topic;
}

TEST_F (MainComponentLayout, GrowingTheScreenMovesOnlyWhatFollowsTheEdges)
{
    const auto before = allBounds();

    // The extra 100 px is split evenly over four columns, 25 px each, so the second column moves
    // by 25, the third by 50 and the fourth by 75. The centred logo moves by half, 50.
    screen.setSize (1380, 860);
    auto wider = allBounds();
    const auto movedRight = [&] (juce::Component& c, int dx) { EXPECT_EQ (wider[&c], before.at (&c).translated (dx, 0)); };
    const auto widened = [&] (juce::Component& c, int dw) { EXPECT_EQ (wider[&c].getWidth(), before.at (&c).getWidth() + dw); };
    const auto unchanged = [&] (juce::Component& c) { EXPECT_EQ (wider[&c], before.at (&c)); };

    movedRight (access.targetValue(), 100);
    movedRight (access.targetCaption(), 100);
    movedRight (access.musicalMode(), 100);
    movedRight (access.logo(), 50);
    widened (access.startEditor(), 25);
    widened (access.fpsCombo(), 25);
    widened (access.tempoEditor(), 25);
    widened (access.toleranceSlider(), 25);
    // Each column starts further right by the growth of the columns before it.
    EXPECT_EQ (wider[&access.startEditor()].getX(), before.at (&access.startEditor()).getX());
    EXPECT_EQ (wider[&access.endEditor()].getX(), before.at (&access.endEditor()).getX() + 25);
    EXPECT_EQ (wider[&access.fpsCombo()].getX(), before.at (&access.fpsCombo()).getX() + 75);
    EXPECT_EQ (wider[&access.barsEditor()].getX(), before.at (&access.barsEditor()).getX() + 50);
    unchanged (access.calculatorViewButton());
    unchanged (access.projectViewButton());
    unchanged (access.guideButton());
    unchanged (access.segmentList());
    unchanged (access.clearAll());

    // The width goes back to 1280 in the same call, so differences from the first snapshot come
    // from the added 100 px of height alone.
    screen.setSize (1280, 960);
    auto taller = allBounds();
    const auto grown = [&] (juce::Component& c) { EXPECT_EQ (taller[&c], before.at (&c).withHeight (before.at (&c).getHeight() + 100)); };
    const auto movedDown = [&] (juce::Component& c) { EXPECT_EQ (taller[&c], before.at (&c).translated (0, 100)); };

    grown (access.resultViewport());
    grown (access.segmentList());
    grown (access.projectView());
    movedDown (access.clearAll());
    movedDown (access.musicalMode());

    for (auto* fixed : std::initializer_list<juce::Component*> { &access.logo(), &access.targetValue(), &access.startEditor(),
                                                                 &access.modeSelector(), &access.tempoEditor(),
                                                                 &access.toleranceScale(), &access.timecodeButton() })
        EXPECT_EQ (taller[fixed], before.at (fixed));
}

TEST_F (MainComponentLayout, ModesAndViewsLeaveEveryRectangleWhereItWas)
{
    const auto before = allBounds();

    // Three settings change at once and the queued messages are then run, so a layout that reacts
    // to the change has happened before the comparison.
    access.state().updateActiveSegment ([] (SegmentData& s)
                                        {
                                            s.mode = CalcMode::cueOptimiser;
                                            s.isDurationMode = true;
                                            s.isTapTempoMode = true;
                                        });
    testing::RecordingDesktopServices::pumpMessages();
    access.showView (MainComponent::AppViewMode::project);
    screen.resized();

    EXPECT_EQ (allBounds(), before);
}

// The MIDI block's place by the gap between the title block and the target duration.
TEST_F (MainComponentLayout, MidiBlockByTheRoomBesideTheTitle)
{
    const auto targetX = 1042;
    // Counts how often each of the three gap ranges is met. The title's width depends on the font,
    // so the checks at the end make sure the growing text passed through all three.
    int seen[3] = {};

    for (int extra = 0; extra < 60; ++extra)
    {
        const auto text = "QUORVEL" + juce::String::repeatedString ("W", extra);
        access.title().setText (text, juce::dontSendNotification);
        screen.resized();

        const auto t = measuredTitleWidth (text);
        const auto titleRight = 640 + (t + 12) / 2;
        const auto gap = targetX - titleRight;
        const auto block = access.midiIn().getBounds().withBottom (access.midiTrigger().getBottom());
        const auto learn = access.learnButton().getWidth();
        SCOPED_TRACE ("gap " + juce::String (gap).toStdString());

        EXPECT_EQ (access.title().getX(), 640 - (t + 12) / 2);
        EXPECT_EQ (block.getY(), 29);
        EXPECT_EQ (block.getHeight(), 58);

        // 254 is the full 210 px plus 22 px on each side. Above it the block is centred, and
        // halving an odd remainder leaves the sides 1 px apart: a gap of 261 leaves 51 px, split
        // into 25 and 26.
        if (gap > 254)
        {
            ++seen[0];
            EXPECT_EQ (block.getWidth(), 210);
            EXPECT_LE (std::abs ((block.getX() - titleRight) - (targetX - block.getRight())), 1);
            EXPECT_EQ (learn, 58);
        }
        else if (gap >= 194)
        {
            // From 194 to 254 the block gives up width to keep 22 px on both sides. A gap of 200
            // gives a width of 156 and a learn button of 52.
            ++seen[1];
            EXPECT_EQ (block.getWidth(), gap - 44);
            EXPECT_EQ (block.getX(), titleRight + 22);
            EXPECT_EQ (block.getRight(), targetX - 22);
            EXPECT_EQ (learn, std::min (58, std::max (46, (gap - 44) / 3)));
        }
        else
        {
            // At the minimum of 150 px the 22 px on the left are kept and the right side gives
            // way: its distance is gap - 172, so 8 px at a gap of 180 and negative below 172.
            ++seen[2];
            EXPECT_EQ (block.getWidth(), 150);
            EXPECT_EQ (block.getX(), titleRight + 22);
            EXPECT_EQ (targetX - block.getRight(), gap - 172);
            EXPECT_EQ (learn, 50);
        }
    }

    EXPECT_GT (seen[0], 0);
    EXPECT_GT (seen[1], 0);
    EXPECT_GT (seen[2], 0);
}

TEST_F (MainComponentLayout, ToastAndGuideOverlayPlacement)
{
    // An odd width tests the rounding: (1281 - 128) / 2 is 576 in whole pixels, the same x as at
    // 1280.
    screen.setSize (1281, 860);
    EXPECT_EQ (access.saveToast().getBounds(), Rect (576, 407, 128, 46));

    screen.setSize (1280, 860);
    // The fully open overlay fills the 760 px below y = 100. Its height is that times the
    // progress, while its top stays put.
    const std::pair<float, Rect> overlay[] = {
        { 0.0f, { 0, 100, 1280, 0 } }, { 0.5f, { 0, 100, 1280, 380 } }, { 1.0f, { 0, 100, 1280, 760 } }
    };

    for (const auto& [progress, bounds] : overlay)
    {
        access.setGuideProgress (progress);
        EXPECT_EQ (access.guideOverlay().getBounds(), bounds) << progress;
    }

    // A layout pass keeps the slide where it is.
    access.setGuideProgress (0.5f);
    screen.resized();
    EXPECT_EQ (access.guideOverlay().getBounds(), Rect (0, 100, 1280, 380));
}

TEST (ResultBoxFit, ScrollBarOnlyForATallResult)
{
    struct Case
    {
        const char* what;
        int viewHeight;
        std::function<int (int)> preferred;
        ResultBoxFit expected;
    };

    // Up to 2 px of excess counts as fitting, and the box then takes the viewport's height. Beyond
    // that, the preferred height at 974 - 8 = 966 decides. The fourth case needs 400 at 974 but
    // 360 at 966: it gets no scroll bar, yet keeps the narrower width. An empty viewport still
    // yields a height of 1.
    const Case cases[] = {
        { "fits within 2 px", 364, [] (int) { return 366; }, { 974, 364, false } },
        { "taller by 3 px", 364, [] (int) { return 367; }, { 966, 367, true } },
        { "taller at the narrower width", 364, [] (int w) { return w < 974 ? 600 : 500; }, { 966, 600, true } },
        { "too tall only at the full width", 364, [] (int w) { return w < 974 ? 360 : 400; }, { 966, 364, false } },
        { "empty viewport", 0, [] (int) { return 0; }, { 974, 1, false } },
    };

    for (const auto& c : cases)
    {
        const auto fit = fitResultBox (974, c.viewHeight, 8, c.preferred);
        EXPECT_EQ (fit.contentWidth, c.expected.contentWidth) << c.what;
        EXPECT_EQ (fit.height, c.expected.height) << c.what;
        EXPECT_EQ (fit.needsScroll, c.expected.needsScroll) << c.what;
    }
}

TEST_F (MainComponentLayout, ResultBoxFillsItsViewportWhenItFits)
{
    auto& viewport = access.resultViewport();
    EXPECT_EQ (viewport.getScrollBarThickness(), 8);

    // At a screen height of 860 the viewport is 364 px high, so the rest of the layout takes 496.
    // A screen of 496 + h therefore gives a viewport of h.
    const auto preferred = static_cast<ResultBoxComponent&> (access.resultBox()).getPreferredHeightForWidth (974);

    // Make the viewport just high enough, then 3 px too short for the box.
    screen.setSize (1280, 496 + preferred - 2);
    EXPECT_FALSE (viewport.isVerticalScrollBarShown());
    EXPECT_EQ (access.resultBox().getBounds(), Rect (0, 0, 974, preferred - 2));

    screen.setSize (1280, 496 + preferred - 3);
    EXPECT_TRUE (viewport.isVerticalScrollBarShown());
    EXPECT_EQ (access.resultBox().getWidth(), 966);
}

} // namespace quorvel
