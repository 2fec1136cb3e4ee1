#include "support/MessageLoop.h"
#include "ui/project/CalendarTestSupport.h"
#include "ui/project/ProjectViewOnScreen.h"

// A selected block hovered with the real pointer on a display, where each cursor the calendar asks for
// is made as a native X cursor: on_screen.sh runs this under Xvfb, in the plain and the sanitized
// build.
namespace quorvel::testing
{

TEST (CalendarHoverOnScreen, ASelectedBlockHoveredShowsTheCalendarsOwnHand)
{
    if (! projectview::onScreen())
        GTEST_SKIP() << "needs a display: run through on_screen.sh";

    CalendarHarness harness (makeProject ({ makeCue ("a", "1", "Alpha") }, { block ("a", date (2026, 7, 6), date (2026, 7, 8)) }));
    juce::DocumentWindow window { "Calendar", juce::Colours::black, 0 };
    window.setContentNonOwned (harness.calendar.get(), true);
    window.setTopLeftPosition (0, 0);
    window.setVisible (true);

    auto& timeline = harness.timeline();
    ASSERT_TRUE (pumpUntil ([&timeline] { return timeline.isShowing() && timeline.getPeer() != nullptr; }, 10000));

    // The middle of the block, then a few pixels on inside it: the move zone, away from its resize edges.
    const auto middle = timeline.localPointToGlobal (harness.at (0, 6)).roundToInt();
    const auto moveTo = [] (juce::Point<int> point)
    { projectview::xdotool ({ "mousemove", juce::String (point.x), juce::String (point.y) }); };

    for (auto attempt = 0; attempt < 10 && harness.selections.empty(); ++attempt)
    {
        moveTo (middle);
        pumpUntil ([&timeline] { return timeline.isMouseOver(); }, 1000);
        projectview::xdotool ({ "click", "1" });
        pumpUntil ([&harness] { return ! harness.selections.empty(); }, 1000);
    }

    ASSERT_FALSE (harness.selections.empty()) << "the click on the block never arrived";
    EXPECT_EQ (harness.selections.back(), std::make_pair (CueId::fromString ("a"), 0));

    const auto isHand = [&timeline]
    {
        const auto shown = timeline.getMouseCursor();
        return ! (shown == juce::MouseCursor::NormalCursor || shown == juce::MouseCursor::LeftRightResizeCursor);
    };

    for (const auto step : { 3, 6, 3 })
    {
        moveTo (middle + juce::Point<int> (step, 1));
        EXPECT_TRUE (pumpUntil (isHand, 3000)) << "no hand after a move of " << step << " px";
    }

    window.clearContentComponent();
    pumpPosted();
}

} // namespace quorvel::testing
