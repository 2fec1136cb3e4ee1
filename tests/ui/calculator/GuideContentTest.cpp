/*
 * Checks the texts, card sizes and workflow lists of the guide overlay. Topics are plain numbers
 * cast to the enum, and the selected one, together with the active section, decides the card size.
 * To select a topic the tests first give the overlay the topic areas and then press inside one, so
 * the bounds must be set before the mouse event. Texts can be asked for by number without
 * selecting anything.
 */
#include "ui/calculator/GuideOverlayComponent.h"

#include "ui/calculator/GuideTestSupport.h"

#include <gtest/gtest.h>

namespace quorvel
{
namespace
{
    using Topic = GuideOverlayComponent::Topic;
    using Section = GuideOverlayComponent::Section;

    // Accepts numbers outside the topics on purpose, so tests can ask for -1 or 34 and expect
    // empty text.
    Topic topic (int number) { return static_cast<Topic> (number); }

    // Selects a topic the way a user does: by pressing its area.
    void selectCalculatorTopic (GuideOverlayComponent& overlay, int number)
    {
        // Works for topics 1 to 16, stored at number - 1. The other areas stay empty and cannot
        // contain the press, so (120, 120) hits only the square from 100 to 150.
        juce::Rectangle<int> areas[16];
        areas[number - 1] = { 100, 100, 50, 50 };
        overlay.setCalculatorTopicBounds (areas[0], areas[1], areas[2], areas[3], areas[4], areas[5], areas[6],
                                          areas[7], areas[8], areas[9], areas[10], areas[11], areas[12], areas[13],
                                          areas[14], areas[15]);
        overlay.mouseDown (testing::mouseEventAt (overlay, { 120, 120 }));
    }
} // namespace

TEST (GuideContent, TopicTitles)
{
    GuideOverlayComponent overlay;
    // Samples both ends of the range: 0 and 33 have titles, while -1 and 34, just beyond them,
    // give an empty string.
    const std::pair<int, const char*> cases[] = {
        { 0, "Calculator" },   { 1, "Input Mode" },      { 4, "Musical Parameters" }, { 12, "Drag to DAW" },
        { 16, "Musical Mode" }, { 17, "Project Info" },  { 20, "+ New Shell Cue" },  { 24, "Drag to DAW" },
        { 30, "Avg. Output / Day" }, { 33, "Deadline" }, { 34, "" },                 { -1, "" },
    };

    for (const auto& [number, title] : cases)
        EXPECT_EQ (overlay.titleForTopic (topic (number)), title) << number;
}

TEST (GuideContent, DescriptionsKeepTheirLineBreaksAndEndOutsideTheTopics)
{
    GuideOverlayComponent overlay;
    EXPECT_EQ (overlay.bodyForTopic (topic (0)), "Select any highlighted Calculator section to display its description.");
    EXPECT_EQ (overlay.bodyForTopic (topic (15)), "Exports the Calculator segment list as a CSV file.");
    EXPECT_EQ (overlay.bodyForTopic (topic (31)),
               "Provides project export formats.\n\nCurrent format\nProject TXT\n\nAdditional formats may be added in "
               "future updates.");
    EXPECT_TRUE (overlay.bodyForTopic (topic (28)).startsWith ("Changes only the calendar view.\n\nDay\nClose detail."));
    EXPECT_EQ (overlay.bodyForTopic (topic (34)), "");
    EXPECT_EQ (overlay.bodyForTopic (topic (-3)), "");
}

TEST (GuideContent, TopicsTwelveAndTwentyFourShareTheTitleOnly)
{
    GuideOverlayComponent overlay;
    // The titles are compared with each other, so the test holds even if the shared wording
    // changes. The bodies show that the two remain separate topics.
    EXPECT_EQ (overlay.titleForTopic (topic (12)), overlay.titleForTopic (topic (24)));
    EXPECT_TRUE (overlay.bodyForTopic (topic (12)).startsWith ("Creates a Standard MIDI File."));
    EXPECT_TRUE (overlay.bodyForTopic (topic (24)).startsWith ("Exports the selected cue as a Standard MIDI File."));
}

TEST (GuideContent, PanelSizeFollowsTheSelectedTopicOrTheWorkflows)
{
    struct Case
    {
        int topic;
        int width, height;
    };

    const Case calculatorCases[] = { { 0, 420, 180 }, { 1, 430, 360 }, { 3, 520, 470 }, { 5, 380, 205 },
                                     { 12, 440, 210 }, { 16, 360, 180 } };

    for (const auto& c : calculatorCases)
    {
        GuideOverlayComponent overlay;
        overlay.setSize (1280, 760);

        // Topic 0 is the state of a new overlay with nothing selected, so it needs no press.
        if (c.topic > 0)
            selectCalculatorTopic (overlay, c.topic);

        ASSERT_EQ (static_cast<int> (overlay.getSelectedTopic()), c.topic);
        EXPECT_EQ (overlay.getGuideCardSize(), juce::Rectangle<int> (c.width, c.height)) << c.topic;

        // In the workflows section the card is 980 x 720, whichever topic was selected before.
        overlay.setActiveSection (Section::workflows);
        EXPECT_EQ (overlay.getGuideCardSize(), juce::Rectangle<int> (980, 720)) << c.topic;
    }
}

TEST (GuideContent, ProjectPanelSizesIncludingTheSecondDragToDaw)
{
    GuideOverlayComponent overlay;
    overlay.setSize (1280, 760);
    // Moves the overlay to the project section first, so the presses below are matched against
    // project areas.
    overlay.resetSelection (Section::project);

    ProjectModeComponent::GuideTopicBounds areas;
    // Two areas that do not overlap: (310, 310) lies only in the first and (610, 310) only in the
    // second. The remaining areas keep their default bounds.
    areas.dragToDawArea = { 300, 300, 40, 40 };
    areas.workingDaysArea = { 600, 300, 40, 40 };
    overlay.setProjectTopicBounds (areas, {}, 0);

    const std::tuple<juce::Point<int>, int, juce::Rectangle<int>> cases[] = {
        { { 310, 310 }, 24, { 500, 285 } },
        { { 610, 310 }, 27, { 540, 455 } },
    };

    // One overlay serves both cases, so the second press also shows that a new selection replaces
    // the old one.
    for (const auto& [press, expectedTopic, size] : cases)
    {
        overlay.mouseDown (testing::mouseEventAt (overlay, press));
        EXPECT_EQ (static_cast<int> (overlay.getSelectedTopic()), expectedTopic);
        EXPECT_EQ (overlay.getGuideCardSize(), size) << expectedTopic;
    }
}

TEST (GuideContent, SevenWorkflowsWithTheirSteps)
{
    GuideOverlayComponent overlay;
    const auto& workflows = overlay.getWorkflows();
    // Must be fatal: the loop runs over the workflows but indexes the seven expected entries.
    ASSERT_EQ (workflows.size(), 7u);

    const std::pair<const char*, size_t> expected[] = {
        { "In and Out, Quickly", 6 },
        { "From Timecodes to DAW in 2 Minutes", 7 },
        { "Hitpoints? No Problem", 14 },
        { "Can I Actually Finish This On Time?", 9 },
        { "Tap Tempo Goodness", 8 },
        { "From Project to DAW", 8 },
        { "The Full Project Schedule", 9 },
    };

    for (size_t i = 0; i < workflows.size(); ++i)
    {
        EXPECT_EQ (workflows[i].title, expected[i].first);
        EXPECT_EQ (workflows[i].steps.size(), expected[i].second) << expected[i].first;
    }

    // Spot checks at several depths, including a step without a detail, which must be empty text.
    EXPECT_EQ (workflows[0].resultText, "16 Bars\n120 BPM\nCue ready for composition.");
    EXPECT_EQ (workflows[2].steps[8].title, "Cue Perfect Fit");
    EXPECT_EQ (workflows[3].steps[5].detail, "Click \"Assign Schedule\"");
    EXPECT_EQ (workflows[6].steps[2].detail, "or import cues from Calculator using \"Send to Project\"");
    EXPECT_TRUE (workflows[0].steps[0].detail.isEmpty());
}

TEST (GuideContent, MarkerKeyLabelRewritesOnlyTheTapTempoStepTitle)
{
    GuideOverlayComponent overlay;
    // The reference is kept across the label changes, so the new title must be written into the
    // existing step and not into a rebuilt list.
    const auto& step = overlay.getWorkflows()[4].steps[3];
    EXPECT_EQ (step.title, "Press M While Tapping");

    overlay.setTapTempoMarkerKeyLabel ("F");
    EXPECT_EQ (step.title, "Press F While Tapping");
    EXPECT_EQ (step.detail, "Add Segment");

    // The second change starts from a title that no longer contains "M", so the rewrite cannot
    // depend on finding the first key name.
    overlay.setTapTempoMarkerKeyLabel ("cursor up");
    EXPECT_EQ (step.title, "Press cursor up While Tapping");
    // The step at the same index in another workflow keeps its title.
    EXPECT_EQ (overlay.getWorkflows()[0].steps[3].title, "Choose Calculation Mode");
}

} // namespace quorvel
