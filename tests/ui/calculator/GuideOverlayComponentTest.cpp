#include "ui/calculator/GuideOverlayComponent.h"

#include "app/theme/Theme.h"
#include "ui/RecordingDesktopServices.h"
#include "ui/RepaintRecording.h"
#include "ui/calculator/GuideColours.h"
#include "ui/calculator/GuideTestSupport.h"

#include <gtest/gtest.h>

#include <array>

namespace quorvel
{
namespace
{
    using Section = GuideOverlayComponent::Section;
    using Topic = GuideOverlayComponent::Topic;
    using Areas = std::array<juce::Rectangle<int>, 16>;

    int number (Topic topic) { return static_cast<int> (topic); }

    void setCalculatorAreas (GuideOverlayComponent& overlay, const Areas& a)
    {
        overlay.setCalculatorTopicBounds (a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11],
                                          a[12], a[13], a[14], a[15]);
    }

    // Only the listed topics have an area; the rest are empty, as areas of hidden controls are.
    Areas areasFor (std::initializer_list<std::pair<int, juce::Rectangle<int>>> topics)
    {
        Areas areas;
        for (const auto& [topic, bounds] : topics)
            areas[static_cast<size_t> (topic - 1)] = bounds;
        return areas;
    }

    void press (GuideOverlayComponent& overlay, juce::Point<int> position)
    {
        overlay.mouseDown (testing::mouseEventAt (overlay, position));
    }

    class GuideOverlayTest : public ::testing::Test
    {
    protected:
        GuideOverlayTest()
        {
            overlay.setSize (1280, 760);
            overlay.setAnimationProgress (1.0f);
        }

        juce::Image paint() { return testing::paintedImage (overlay); }

        testing::RecordingDesktopServices desktop;
        ScopedDesktopServices scopedDesktop { desktop };
        GuideOverlayComponent overlay;
    };
} // namespace

TEST_F (GuideOverlayTest, TabsSitAtTheRightEndAndLowerForTheProjectView)
{
    const juce::Rectangle<int> calculatorTabs[] = { { 936, 16, 96, 30 }, { 1036, 16, 104, 30 }, { 1144, 16, 112, 30 } };

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (overlay.getGuideTabBounds (i), calculatorTabs[i]) << i;

    overlay.resetSelection (Section::project);

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (overlay.getGuideTabBounds (i), calculatorTabs[i].translated (0, 53)) << i;
}

TEST_F (GuideOverlayTest, PanelOfTheIntroductionAndOfTheWorkflows)
{
    // Right end of the area inside the margins, a third of the free height down.
    EXPECT_EQ (overlay.getGuidePanelBounds (overlay.getLocalBounds()), juce::Rectangle<int> (836, 200, 420, 180));

    overlay.setActiveSection (Section::workflows);
    EXPECT_EQ (overlay.getGuidePanelBounds (overlay.getLocalBounds()), juce::Rectangle<int> (150, 22, 980, 716));

    // While the overlay slides in, the panel shrinks to the area it has.
    overlay.setSize (1280, 100);
    EXPECT_EQ (overlay.getGuidePanelBounds (overlay.getLocalBounds()), juce::Rectangle<int> (150, 22, 980, 56));
    overlay.setActiveSection (Section::calculator);
    EXPECT_EQ (overlay.getGuidePanelBounds (overlay.getLocalBounds()), juce::Rectangle<int> (836, 22, 420, 56));
}

TEST_F (GuideOverlayTest, EachTopicGroupPrefersItsOwnSideWhenAllSidesScoreAlike)
{
    // Each target is shaped so that all four candidates keep clear of it at equal distances: the
    // first side in the topic's order must win the tie.
    struct Case
    {
        int topic;
        juce::Rectangle<int> target;
        const char* side;
        juce::Rectangle<int> panel;
    };

    const Case cases[] = {
        { 6, { 890, 648, 20, 205 }, "right", { 928, 643, 400, 215 } },
        { 4, { 890, 688, 20, 125 }, "below", { 620, 831, 560, 455 } },
        { 5, { 890, 653, 20, 195 }, "left", { 492, 648, 380, 205 } },
        { 13, { 890, 650, 20, 200 }, "above", { 720, 452, 360, 180 } },
    };

    for (const auto& c : cases)
    {
        GuideOverlayComponent large;
        large.setSize (1800, 1500);
        setCalculatorAreas (large, areasFor ({ { c.topic, c.target } }));
        press (large, c.target.getCentre());
        ASSERT_EQ (number (large.getSelectedTopic()), c.topic);

        EXPECT_EQ (large.getGuidePanelBounds (large.getLocalBounds()), c.panel) << c.topic << " " << c.side;
    }
}

TEST_F (GuideOverlayTest, ADotUnderACandidateCostsMoreThanDistance)
{
    GuideOverlayComponent large;
    large.setSize (1800, 1500);
    const juce::Rectangle<int> target (890, 648, 20, 205);

    // Topic 7's dot lies under the right-hand candidate, so the next side in the order, below, wins.
    setCalculatorAreas (large, areasFor ({ { 6, target }, { 7, { 1000, 700, 50, 50 } } }));
    press (large, target.getCentre());
    EXPECT_EQ (large.getGuidePanelBounds (large.getLocalBounds()), juce::Rectangle<int> (700, 871, 400, 215));
}

TEST_F (GuideOverlayTest, APanelClearOfItsAreaBeatsACloserOneOverIt)
{
    // Near the top-left corner the left and upper panels would be pushed over the area; below is
    // nearer than right.
    setCalculatorAreas (overlay, areasFor ({ { 6, { 100, 100, 200, 100 } } }));
    press (overlay, { 150, 150 });
    EXPECT_EQ (overlay.getGuidePanelBounds (overlay.getLocalBounds()), juce::Rectangle<int> (24, 218, 400, 215));
}

TEST_F (GuideOverlayTest, APressSelectsTheSmallestAreaUnderIt)
{
    setCalculatorAreas (overlay, areasFor ({ { 2, { 0, 0, 400, 400 } },   // a large panel
                                             { 5, { 100, 100, 50, 50 } },  // inside it, equal in size to 9
                                             { 9, { 100, 100, 50, 50 } },
                                             { 12, { 300, 300, 60, 20 } } }));

    struct Step
    {
        juce::Point<int> position;
        int selected;
    };

    const Step steps[] = {
        { { 10, 10 }, 2 },     // only the large one
        { { 120, 120 }, 5 },   // two equal smaller ones: the earlier in the list
        { { 310, 310 }, 12 },  // the smaller of two
        { { 900, 500 }, 12 },  // outside every area: the selection stays
        { { 400, 200 }, 12 },  // the right edge is outside
        { { 399, 399 }, 2 },
    };

    for (const auto& step : steps)
    {
        press (overlay, step.position);
        EXPECT_EQ (number (overlay.getSelectedTopic()), step.selected) << step.position.toString();
    }
}

TEST_F (GuideOverlayTest, BeforeAnyLayoutNothingCanBeSelected)
{
    press (overlay, { 100, 100 });
    EXPECT_EQ (overlay.getSelectedTopic(), Topic::introduction);
    EXPECT_TRUE (overlay.getActiveTargets().empty());
    EXPECT_EQ (overlay.getGuidePanelBounds (overlay.getLocalBounds()), juce::Rectangle<int> (836, 200, 420, 180));
}

TEST_F (GuideOverlayTest, ProjectAreasMoveIntoTheOverlayAndEmptyOnesAreNeverPressed)
{
    ProjectModeComponent::GuideTopicBounds areas;
    areas.projectInfoArea = { 10, 10, 100, 40 };
    areas.cueListArea = {};
    areas.cueViewModeArea = { 10, 60, 100, 40 };
    areas.deadlineArea = { 500, 300, 80, 40 };
    overlay.resetSelection (Section::project);
    // The project screen starts 116 px down the calculator screen; the overlay 100 px down.
    overlay.setProjectTopicBounds (areas, { 0, 116 }, 100);

    const auto& targets = overlay.getActiveTargets();
    ASSERT_EQ (targets.size(), 17u);
    EXPECT_EQ (number (targets.front().topic), 17);
    EXPECT_EQ (number (targets.back().topic), 33);
    EXPECT_EQ (targets[0].bounds, juce::Rectangle<int> (10, 26, 100, 40));
    EXPECT_EQ (targets[16].bounds, juce::Rectangle<int> (500, 316, 80, 40));

    press (overlay, { 50, 86 });
    EXPECT_EQ (number (overlay.getSelectedTopic()), 19);
    press (overlay, { 16, 16 }); // where topic 18 would be, were its area not empty
    EXPECT_EQ (number (overlay.getSelectedTopic()), 19);
    press (overlay, { 510, 320 });
    EXPECT_EQ (number (overlay.getSelectedTopic()), 33);

    // The calculator's areas are not the project view's.
    setCalculatorAreas (overlay, areasFor ({ { 1, { 600, 500, 40, 40 } } }));
    press (overlay, { 610, 510 });
    EXPECT_EQ (number (overlay.getSelectedTopic()), 33);
}

TEST_F (GuideOverlayTest, DotsMarkEveryAreaButTheEmptyOnes)
{
    setCalculatorAreas (overlay, areasFor ({ { 1, { 100, 300, 80, 60 } }, { 3, { 300, 300, 80, 60 } } }));
    press (overlay, { 310, 350 });
    const auto image = paint();

    // Near the ring, clear of the number: the selected dot is light amber, the other the deeper one.
    const auto plainDot = image.getPixelAt (100 + 8 + 4, 300 + 8 + 9);
    const auto selectedDot = image.getPixelAt (300 + 8 + 4, 300 + 8 + 9);
    EXPECT_NEAR (plainDot.getRed(), guideAmber.getRed(), 30);
    EXPECT_LT (plainDot.getBlue(), 90);
    EXPECT_GT (selectedDot.getBlue(), plainDot.getBlue() + 25);

    // Topic 2 has no area, so no dot is drawn where an empty area's dot would sit.
    const auto empty = image.getPixelAt (8 + 4, 8 + 9);
    EXPECT_LT (empty.getRed(), 100);

    overlay.setActiveSection (Section::workflows);
    EXPECT_LT (paint().getPixelAt (100 + 8 + 4, 300 + 8 + 9).getRed(), 100);
}

TEST_F (GuideOverlayTest, SectionsFollowTheTabsTheCloseButtonAndTheOwner)
{
    setCalculatorAreas (overlay, areasFor ({ { 3, { 100, 300, 80, 60 } } }));
    const auto tab0 = overlay.getGuideTabBounds (0).getCentre();
    const auto tab1 = overlay.getGuideTabBounds (1).getCentre();

    press (overlay, { 110, 310 });
    ASSERT_EQ (number (overlay.getSelectedTopic()), 3);

    // The workflows tab remembers where the user came from; the close button goes back there.
    press (overlay, tab1);
    EXPECT_EQ (overlay.getActiveSection(), Section::workflows);
    EXPECT_EQ (overlay.getSelectedTopic(), Topic::introduction);
    paint();
    press (overlay, overlay.getCloseButtonBounds().getCentre());
    EXPECT_EQ (overlay.getActiveSection(), Section::calculator);
    EXPECT_EQ (number (overlay.getSelectedTopic()), 3);

    // The home tab always returns to the introduction.
    press (overlay, tab0);
    EXPECT_EQ (overlay.getActiveSection(), Section::calculator);
    EXPECT_EQ (overlay.getSelectedTopic(), Topic::introduction);

    // The owner's section buttons remember nothing: close returns to what the tab remembered.
    press (overlay, { 110, 310 });
    overlay.setActiveSection (Section::workflows);
    EXPECT_EQ (overlay.getSelectedTopic(), Topic::introduction);
    EXPECT_EQ (overlay.getHomeSection(), Section::calculator);
    paint();
    press (overlay, overlay.getCloseButtonBounds().getCentre());
    EXPECT_EQ (overlay.getActiveSection(), Section::calculator);
    EXPECT_EQ (number (overlay.getSelectedTopic()), 3);

    // The workflows tab pressed again in the workflows section keeps what was remembered.
    press (overlay, tab1);
    press (overlay, tab1);
    paint();
    press (overlay, overlay.getCloseButtonBounds().getCentre());
    EXPECT_EQ (overlay.getActiveSection(), Section::calculator);
    EXPECT_EQ (number (overlay.getSelectedTopic()), 3);

    // Opening the guide on the project view makes it home; the first tab then leads there.
    overlay.resetSelection (Section::project);
    EXPECT_EQ (overlay.getHomeSection(), Section::project);
    EXPECT_EQ (overlay.getActiveSection(), Section::project);
    press (overlay, overlay.getGuideTabBounds (1).getCentre());
    press (overlay, overlay.getGuideTabBounds (0).getCentre());
    EXPECT_EQ (overlay.getActiveSection(), Section::project);
}

TEST_F (GuideOverlayTest, TheManualTabOnlyCallsTheOwner)
{
    const auto manualTab = overlay.getGuideTabBounds (2).getCentre();
    setCalculatorAreas (overlay, areasFor ({ { 3, { 100, 300, 80, 60 } } }));
    press (overlay, { 110, 310 });

    press (overlay, manualTab);
    EXPECT_EQ (overlay.getActiveSection(), Section::calculator);
    EXPECT_EQ (number (overlay.getSelectedTopic()), 3);

    int calls = 0;
    overlay.onOpenManual = [&calls] { ++calls; };
    press (overlay, manualTab);
    EXPECT_EQ (calls, 1);
    EXPECT_EQ (overlay.getActiveSection(), Section::calculator);
    EXPECT_EQ (number (overlay.getSelectedTopic()), 3);
}

TEST_F (GuideOverlayTest, ProgressIsLimitedAndFadesAllButTheBackdrop)
{
    overlay.setAnimationProgress (2.0f);
    EXPECT_FLOAT_EQ (overlay.getAnimationProgress(), 1.0f);
    const auto shown = paint();

    overlay.setAnimationProgress (-1.0f);
    EXPECT_FLOAT_EQ (overlay.getAnimationProgress(), 0.0f);
    const auto hidden = paint();

    // The amber frame 10.5 px inside the edge is there at full progress only; the backdrop always.
    const auto frameAtFull = shown.getPixelAt (10, 380);
    const auto frameAtZero = hidden.getPixelAt (10, 380);
    EXPECT_GT (frameAtFull.getRed(), frameAtZero.getRed() + 40);
    EXPECT_GT (frameAtZero.getAlpha(), 100);
    EXPECT_EQ (hidden.getPixelAt (10, 380), hidden.getPixelAt (640, 380));
}

TEST_F (GuideOverlayTest, AnOpenGuideRepaintsOnlyWhatItsPulseChanges)
{
    const juce::Rectangle<int> results (274, 318, 982, 372), clearAll (274, 698, 126, 42), small (600, 100, 20, 14);
    setCalculatorAreas (overlay, areasFor ({ { 5, results }, { 13, clearAll }, { 14, small } }));
    overlay.setVisible (true);

    struct Case
    {
        const char* what;
        juce::Rectangle<int> selected; // empty: the introduction stays selected
    };

    const Case cases[] = { { "introduction", {} }, { "a large area", results }, { "a short area", clearAll },
                           { "an area smaller than the band", small } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        overlay.resetSelection (Section::calculator);

        if (! c.selected.isEmpty())
            press (overlay, c.selected.getCentre());

        desktop.milliseconds = 1000.0;
        const auto before = paint();
        // The owner's timer passes the unchanged progress on every tick.
        const auto repainted = testing::repaintsOf (overlay, [this] { overlay.setAnimationProgress (1.0f); });
        desktop.milliseconds = 1500.0;
        const auto after = paint();

        const auto changed = testing::differingPixels (before, after);
        for (const auto point : changed)
            ASSERT_TRUE (repainted.containsPoint (point)) << "the pulse changed " << point.toString()
                                                          << " but it was not repainted";

        if (c.selected.isEmpty())
        {
            EXPECT_TRUE (changed.empty());
            EXPECT_TRUE (repainted.isEmpty());
        }
        else
        {
            EXPECT_FALSE (changed.empty());
            EXPECT_FALSE (repainted.containsRectangle (overlay.getLocalBounds()));
        }
    }

    // The inside of a large area keeps its pixels, so it is left alone.
    press (overlay, results.getCentre());
    const auto repainted = testing::repaintsOf (overlay, [this] { overlay.setAnimationProgress (1.0f); });
    EXPECT_FALSE (repainted.intersects (results.reduced (20)));

    // A new progress fades everything.
    EXPECT_TRUE (testing::repaintsOf (overlay, [this] { overlay.setAnimationProgress (0.5f); })
                     .containsRectangle (overlay.getLocalBounds()));
}

} // namespace quorvel
