/*
 * Drives the main screen through view switches, the sliding guide, the save toast and the manual
 * link, on a clock that the tests advance themselves. A test triggers an action, steps the clock
 * and calls the timer handler by hand, so progress can be checked at exact milliseconds. Requests
 * for a browser or a message box go to the recording desktop, where tests script the answer and
 * read back what was asked. Queued work has to be pumped before its result is checked.
 */
#include "MainComponentTestAccess.h"

#include "core/MakerContacts.h"
#include "ui/RecordingDesktopServices.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvel
{
namespace
{
    using View = MainComponent::AppViewMode;
    using Section = GuideOverlayComponent::Section;
    using Kind = testing::RecordingDesktopServices::Kind;

    // The desktop comes first so that it is installed before the screen is built and outlives it.
    // Tests that need a fresh start per case build a new one in each loop pass, so no recorded
    // call or guide state carries over.
    struct Screen
    {
        testing::RecordingDesktopServices desktop;
        ScopedDesktopServices scopedDesktop { desktop };
        MainComponent screen;
        MainComponentTestAccess access { screen };

        void clickGuide() { access.guideButton().onClick(); }

        // Moves the clock and lets the screen's timer tick once.
        void tickAfter (double ms)
        {
            // The clock has to move before the tick, which takes the slide's progress from it.
            // With 0 ms the tick just applies the state as it stands.
            desktop.advanceMilliseconds (ms);
            access.tickGuide();
        }
    };

    // The project view's cue list, found among its children: its content is as tall as the rows it
    // was last refreshed with.
    juce::ListBox* findListBox (juce::Component& parent)
    {
        // Searches depth first and returns the first list found. Null means there is none, which
        // the calling test asserts against before it counts rows.
        for (auto* child : parent.getChildren())
        {
            if (auto* list = dynamic_cast<juce::ListBox*> (child))
                return list;

            if (auto* nested = findListBox (*child))
                return nested;
        }

        return nullptr;
    }

    int shownRows (juce::ListBox& list)
    {
        return list.getViewport()->getViewedComponent()->getHeight() / list.getRowHeight();
    }

    Cue cueNumbered (const std::string& id)
    {
        Cue cue;
        cue.id = CueId (id);
        cue.cueName = "Cue " + id;
        return cue;
    }

    // Cubic ease-out over 220 ms, held at 1 afterwards. At 110 ms t is 0.5 and the result is 1 -
    // 0.125 = 0.875. Closing mirrors it: 1 - easedOpen leaves (1 - t) cubed, 0.125 at the same
    // moment.
    double easedOpen (double elapsedMs)
    {
        const auto t = std::min (1.0, elapsedMs / 220.0);
        return 1.0 - (1.0 - t) * (1.0 - t) * (1.0 - t);
    }
} // namespace

TEST (MainComponentViewSwitch, TheViewAlreadyShownChangesNothing)
{
    Screen s;
    auto& a = s.access;
    s.clickGuide();
    a.guide().setActiveSection (Section::workflows);
    // These odd bounds serve as a marker: a layout pass would overwrite them, just as a guide
    // reset would replace the workflows section set above.
    a.segmentList().setBounds (1, 2, 3, 4);

    a.setViewMode (View::calculator);

    EXPECT_EQ (a.segmentList().getBounds(), juce::Rectangle<int> (1, 2, 3, 4)) << "no layout pass";
    EXPECT_EQ (a.guide().getActiveSection(), Section::workflows) << "no guide reset";
    EXPECT_EQ (a.viewMode(), View::calculator);
}

TEST (MainComponentViewSwitch, EachEntryToTheProjectViewRefreshesItLeavingDoesNot)
{
    Screen s;
    auto& a = s.access;
    auto* list = findListBox (a.projectView());
    ASSERT_NE (list, nullptr);

    a.document().addCue (cueNumbered ("a"));
    a.setViewMode (View::project);
    EXPECT_TRUE (a.projectView().isVisible());
    EXPECT_EQ (shownRows (*list), 1);

    a.setViewMode (View::calculator);
    EXPECT_FALSE (a.projectView().isVisible());
    // Adding the cue does not refresh the list by itself, and neither does selecting the
    // calculator again, so the count stays at 1 until the project view is entered.
    a.document().addCue (cueNumbered ("b"));
    a.setViewMode (View::calculator);
    EXPECT_EQ (shownRows (*list), 1);

    a.setViewMode (View::project);
    EXPECT_EQ (shownRows (*list), 2);
}

TEST (MainComponentViewSwitch, TheOpenGuideStartsAgainAtTheNewViewsIntroduction)
{
    Screen s;
    auto& a = s.access;
    s.clickGuide();
    s.tickAfter (300.0);
    a.guide().setActiveSection (Section::workflows);

    struct Step
    {
        View view;
        Section section;
    };

    for (const auto& step : { Step { View::project, Section::project }, Step { View::calculator, Section::calculator } })
    {
        a.setViewMode (step.view);
        EXPECT_EQ (a.guide().getActiveSection(), step.section);
        EXPECT_EQ (a.guide().getHomeSection(), step.section);
        EXPECT_EQ (static_cast<int> (a.guide().getSelectedTopic()), 0);
        EXPECT_TRUE (a.guide().isVisible());
        EXPECT_TRUE (a.guideTargetOpen());
        EXPECT_EQ (a.guideProgress(), 1.0f);
        // Moves off the introduction again, so that the next step has something to reset and the
        // closed case after the loop has something to keep.
        a.guide().setActiveSection (Section::workflows);
    }

    // Closed, the guide keeps what it showed last.
    s.clickGuide();
    s.tickAfter (220.0);
    ASSERT_FALSE (a.guide().isVisible());
    a.setViewMode (View::project);
    EXPECT_EQ (a.guide().getActiveSection(), Section::workflows);
}

TEST (MainComponentGuideSlide, OpensAndClosesIn220MsOnTheClockReadingGuideOnThroughout)
{
    Screen s;
    auto& a = s.access;
    EXPECT_EQ (a.guideButton().getButtonText(), "Guide");

    s.clickGuide();
    EXPECT_TRUE (a.guide().isVisible());
    EXPECT_TRUE (a.timer().isTimerRunning());
    EXPECT_EQ (a.timer().getTimerInterval(), 1000 / 60);
    EXPECT_EQ (a.guideButton().getButtonText(), "Guide: ON");

    // Elapsed since the click, and the progress the slide must show then.
    const double opening[][2] = { { 0.0, 0.0 }, { 55.0, easedOpen (55.0) }, { 110.0, 0.875 }, { 219.0, easedOpen (219.0) },
                                  { 220.0, 1.0 }, { 400.0, 1.0 } };
    double elapsed = 0.0;

    for (const auto& [at, expected] : opening)
    {
        // The table holds times since the click while the clock takes steps, so only the
        // difference is advanced: 55 - 0, then 110 - 55.
        s.tickAfter (at - elapsed);
        elapsed = at;
        EXPECT_FLOAT_EQ (a.guideProgress(), (float) expected) << at << " ms";
        EXPECT_FLOAT_EQ (a.guide().getAnimationProgress(), (float) expected) << at << " ms";
        EXPECT_EQ (a.guideButton().getButtonText(), "Guide: ON") << at << " ms";
    }

    EXPECT_EQ (a.guideProgress(), 1.0f) << "exactly open";
    const auto fullHeight = a.guide().getHeight();
    EXPECT_GT (fullHeight, 0);

    s.clickGuide();
    EXPECT_FALSE (a.guideTargetOpen());

    // At 219 ms only about 1e-7 of the slide is left, yet the guide must still be visible and its
    // button must read as on. One more millisecond ends it.
    const double closing[][2] = { { 110.0, 0.125 }, { 219.0, 1.0 - easedOpen (219.0) } };
    elapsed = 0.0;

    for (const auto& [at, expected] : closing)
    {
        s.tickAfter (at - elapsed);
        elapsed = at;
        EXPECT_FLOAT_EQ (a.guideProgress(), (float) expected) << at << " ms";
        EXPECT_TRUE (a.guide().isVisible());
        EXPECT_EQ (a.guideButton().getButtonText(), "Guide: ON") << at << " ms";
    }

    EXPECT_LT (a.guide().getHeight(), fullHeight / 10) << "the overlay shrinks with the slide";

    s.tickAfter (1.0);
    EXPECT_EQ (a.guideProgress(), 0.0f) << "exactly closed";
    EXPECT_FALSE (a.guide().isVisible());
    EXPECT_EQ (a.guide().getHeight(), 0);
    EXPECT_EQ (a.guideButton().getButtonText(), "Guide");

    // A tick once closed changes nothing.
    s.tickAfter (50.0);
    EXPECT_FALSE (a.guide().isVisible());
}

TEST (MainComponentGuideSlide, AReversalRestartsFromTheEasedProgress)
{
    struct Case
    {
        const char* name;
        bool openingBefore;
        float progressBefore;
        float progressAfter;
        double remainingMs;
    };

    // The eased progress p becomes the new starting t, or 1 - p when closing, so the shown
    // progress changes at once. Opening from 0.5 gives 1 - 0.5 cubed = 0.875, with 220 * 0.5 = 110
    // ms left. Closing from 0.875 starts at t = 0.125, shows 0.875 cubed = 0.669921875 and has
    // 192.5 ms left.
    const Case cases[] = {
        { "closing at 0.5, opened again", false, 0.5f, 0.875f, 110.0 },
        { "opening at 0.875, closed again", true, 0.875f, 0.669921875f, 192.5 },
    };

    for (const auto& c : cases)
    {
        Screen s;
        auto& a = s.access;
        s.clickGuide();

        if (! c.openingBefore)
        {
            s.tickAfter (220.0);
            s.clickGuide();
        }

        a.setGuideProgress (c.progressBefore);
        // Only the screen itself reopens a guide that is sliding out: the Guide button closes it again.
        if (c.openingBefore)
            s.clickGuide();
        else
            a.showGuide();

        EXPECT_EQ (a.guideTargetOpen(), ! c.openingBefore) << c.name;

        s.tickAfter (0.0);
        EXPECT_FLOAT_EQ (a.guideProgress(), c.progressAfter) << c.name;

        s.tickAfter (c.remainingMs - 5.0);
        EXPECT_TRUE (a.guide().isVisible()) << c.name;
        EXPECT_NE (a.guideProgress(), c.openingBefore ? 0.0f : 1.0f) << c.name;

        s.tickAfter (5.0);
        EXPECT_EQ (a.guideProgress(), c.openingBefore ? 0.0f : 1.0f) << c.name;
        EXPECT_EQ (a.guide().isVisible(), ! c.openingBefore) << c.name;
    }
}

TEST (MainComponentGuideSlide, AClickDuringTheSlideOutDoesNotReopen)
{
    Screen s;
    auto& a = s.access;
    s.clickGuide();
    s.tickAfter (220.0);
    s.clickGuide();
    s.tickAfter (100.0);
    const auto before = a.guideProgress();

    s.clickGuide();
    EXPECT_FALSE (a.guideTargetOpen());
    s.tickAfter (0.0);
    // Closing restarts at t = 1 - progress, as every restart does: still closing, nearer the end.
    EXPECT_FLOAT_EQ (a.guideProgress(), before * before * before);
    EXPECT_TRUE (a.guide().isVisible());

    // After the first 100 ms the progress is about 0.162. Restarted at t = 1 - 0.162, the slide
    // has 220 * 0.162, about 36 ms, to go.
    s.tickAfter (220.0 * before);
    EXPECT_EQ (a.guideProgress(), 0.0f);
    EXPECT_FALSE (a.guide().isVisible());
}

TEST (MainComponentGuideSlide, ASlowerTimerGivesFewerFramesButTheSameDuration)
{
    Screen s;
    auto& a = s.access;
    s.clickGuide();

    // The tap feedback asks for 30 Hz while the guide slides in.
    a.timer().startTimerHz (30);
    const auto frameMs = 1000.0 / 30.0;
    int frames = 0;

    // The bound of 100 frames ends the loop if the slide never completes. At 33.3 ms a frame, six
    // frames make 200 ms and the seventh makes 233.3, the first past 220.
    while (a.guideProgress() < 1.0f && frames < 100)
    {
        s.tickAfter (frameMs);
        ++frames;

        if (a.guideProgress() < 1.0f)
        {
            EXPECT_FLOAT_EQ (a.guideProgress(), (float) easedOpen (frames * frameMs)) << "frame " << frames;
        }
    }

    EXPECT_EQ (frames, 7) << "the first frame at or after 220 ms ends it";
    EXPECT_EQ (a.timer().getTimerInterval(), 1000 / 30) << "the slide keeps the rate it was given";
}

TEST (MainComponentGuideSlide, TheScreensTimerDrivesTheSlideAndStopsOnceTheGuideIsClosed)
{
    Screen s;
    auto& a = s.access;
    s.clickGuide();
    s.desktop.advanceMilliseconds (220.0);
    // Calls the screen's own timer callback instead of the guide tick, since stopping the timer is
    // part of what is tested.
    s.screen.timerCallback();
    EXPECT_EQ (a.guideProgress(), 1.0f);
    EXPECT_TRUE (a.timer().isTimerRunning()) << "an open guide keeps the timer running";

    s.clickGuide();
    s.desktop.advanceMilliseconds (220.0);
    s.screen.timerCallback();
    EXPECT_FALSE (a.guide().isVisible());
    EXPECT_FALSE (a.timer().isTimerRunning());
}

TEST (MainComponentSaveToast, ASecondSaveShowsItAgainAndItGoes2000MsAfterThat)
{
    Screen s;
    auto& a = s.access;
    auto& toast = a.toast();

    a.projectSaved();
    EXPECT_TRUE (toast.isVisible());
    EXPECT_EQ (toast.getBounds(), a.screen.getLocalBounds().withSizeKeepingCentre (128, 46));
    EXPECT_EQ (a.screen.getIndexOfChildComponent (&toast), a.screen.getNumChildComponents() - 2)
        << "in front of everything but the tooltip window";

    s.desktop.advanceMilliseconds (1000.0);
    a.projectSaved();
    toast.timerCallback();
    EXPECT_FLOAT_EQ (toast.getAlpha(), 1.0f);

    // Times run from the second save. At 1399 ms the first save is already 2399 ms old, so the
    // toast must have restarted. The -1 marks a moment where only visibility is checked: it skips
    // the alpha comparison but, not being 0, still expects the toast to show.
    const double after[][2] = { { 1399.0, 1.0 }, { 1700.0, 0.5 }, { 1999.0, -1.0 }, { 2000.0, 0.0 } };
    double elapsed = 0.0;

    for (const auto& [at, alpha] : after)
    {
        s.desktop.advanceMilliseconds (at - elapsed);
        elapsed = at;
        toast.timerCallback();

        if (alpha > 0.0)
        {
            EXPECT_NEAR (toast.getAlpha(), alpha, 0.01) << at << " ms after the second save";
        }

        EXPECT_EQ (toast.isVisible(), alpha != 0.0) << at << " ms after the second save";
    }
}

TEST (MainComponentManual, OpensTheFixedAddressAndWarnsOnlyWhenNoBrowserTookIt)
{
    for (const auto opened : { true, false })
    {
        Screen s;
        auto& a = s.access;
        s.clickGuide();
        s.tickAfter (220.0);
        s.desktop.scriptedWebOpens.push_back (opened);

        a.clickUserManualTab();
        ASSERT_EQ (s.desktop.openedWebAddresses.size(), 1);
        EXPECT_EQ (s.desktop.openedWebAddresses[0], juce::String (MakerContacts::userManual));
        EXPECT_TRUE (s.desktop.openedWebAddresses[0].startsWith ("https://"));
        EXPECT_FALSE (s.desktop.openedWebAddresses[0].containsAnyOf (" ;&|$`'\"\\<>()*?"));

        // The warning arrives through the message queue. Without the pump, the empty check in the
        // success case would pass even if a warning were on its way.
        testing::RecordingDesktopServices::pumpMessages();

        if (opened)
        {
            EXPECT_TRUE (s.desktop.requests.empty());
        }
        else
        {
            ASSERT_EQ (s.desktop.requests.size(), 1u);
            const auto& box = *s.desktop.requests.front();
            EXPECT_EQ (box.kind, Kind::message);
            EXPECT_EQ (box.icon, MessageIcon::warning);
            EXPECT_EQ (box.title, "Help");
            EXPECT_EQ (box.message, "The user manual could not be opened in the default browser.");
            EXPECT_EQ (box.associatedComponent, nullptr);
        }

        EXPECT_TRUE (a.guide().isVisible()) << "the guide stays as it was";
        EXPECT_EQ (a.guideProgress(), 1.0f);
    }
}

TEST (MainComponentManual, TheAnswerArrivingAfterTheScreenIsGoneIsHarmless)
{
    // The desktop sits outside the inner block because it must outlive the screen to record the
    // late warning. Screen would destroy both together.
    testing::RecordingDesktopServices desktop;
    ScopedDesktopServices scoped { desktop };
    desktop.scriptedWebOpens.push_back (false);

    {
        MainComponent screen;
        MainComponentTestAccess (screen).clickUserManualTab();
    }

    // By now the screen is gone, so the warning must not depend on it. That the box is still
    // recorded shows the answer was handled without the screen.
    testing::RecordingDesktopServices::pumpMessages();
    ASSERT_EQ (desktop.requests.size(), 1u);
    EXPECT_EQ (desktop.requests.front()->title, "Help");
}

} // namespace quorvel
