/*
 * Checks that a Project view filled late cannot be told from one filled at once. A fresh screen
 * goes through some earlier action, such as a sent cue, an opened project or a resize, and then
 * shows the view. The result is compared with a second view built directly on the same document,
 * first control by control and then pixel by pixel. Further tests cover what can reach the view
 * before it shows: its place among the screen's children, a save from the calculator and the
 * guide's marked areas.
 */
#include "MainComponentTestAccess.h"

#include "PanelTestSupport.h"

#include "support/TestSupport.h"
#include "ui/RecordingDesktopServices.h"
#include "ui/project/CalendarTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

// The screen builds the Project view with itself but leaves its layout and its reading of the
// document until the view first shows. Whatever happened to the document or the screen before, the
// view must then look and act as a view filled at once on that document would.
namespace quorvel
{
namespace
{
    using View = MainComponent::AppViewMode;
    using testing::date;

    struct Screen
    {
        testing::RecordingDesktopServices desktop;
        ScopedDesktopServices scopedDesktop { desktop };
        MainComponent screen;
        MainComponentTestAccess access { screen };

        // The fixed size matters: the expected view bounds are worked out from 1280 by 960.
        Screen() { screen.setSize (1280, 960); }
    };

    // Cues of every difficulty and status, scheduled blocks and days off: most of the view has
    // something to show.
    Project filmProject()
    {
        // The values agree with each other: from 01:03:00:00 to 01:04:35:00 is 1 minute 35
        // seconds, the 95 s set as the duration.
        auto chase = testing::makeCue ("cue-2", "1M2", "Harbour Chase", 1, CueDifficulty::difficult, CueStatus::completed);
        chase.timecodeIn = "01:03:00:00";
        chase.timecodeOut = "01:04:35:00";
        chase.durationSeconds = 95.0;
        chase.notes = "Strings enter at the bridge.";

        // The second block runs from 9 to 15 July, so both days off, the 11th and 12th, fall
        // inside it. The third cue has no block, which gives the view an unscheduled cue to show
        // as well.
        auto project = testing::makeProject (
            { testing::makeCue ("cue-1", "1M1", "Opening Titles"), chase,
              testing::makeCue ("cue-3", "2M1", "Night Train", 2, CueDifficulty::complex, CueStatus::inProgress) },
            { testing::block ("cue-1", date (2026, 7, 6), date (2026, 7, 8)),
              testing::block ("cue-2", date (2026, 7, 9), date (2026, 7, 15)) },
            { date (2026, 7, 11), date (2026, 7, 12) });
        project.info.projectName = "Harbour Lights";
        project.info.projectType = "Feature Film";
        project.info.director = "Ada Brandt";
        project.info.composer = "Ilse Maren";
        project.info.reels = 3;
        return project;
    }

    // A cue whose numbers fit together: 12 bars of four beats at 96 BPM last 48 x 60 / 96 = 30 s,
    // the same as the span between its two timecodes.
    SegmentData sentSegment()
    {
        SegmentData segment;
        segment.id = 101;
        segment.cueName = "Chase";
        segment.cueNumber = "1M3";
        segment.hasReelNumber = true;
        segment.reelNumber = 1;
        segment.tempo = 96.0;
        segment.bars = 12;
        segment.effectiveStartTimecode = "01:00:10:00";
        segment.effectiveEndTimecode = "01:00:40:00";
        segment.effectiveDurationSeconds = 30.0;
        return segment;
    }

    // Pumps the message queue after sending, so that updates posted by the send have run before
    // the caller goes on.
    void sendFromTheCalculator (Screen& s)
    {
        s.access.send ({ sentSegment() });
        testing::RecordingDesktopServices::pumpMessages();
    }

    // Puts a component's state into one line, for example: 10 20 80 24 shown button "Guide" on. A
    // component that is none of the four control types gives only its bounds and flags; its
    // children are described separately by the walk below.
    juce::String describe (juce::Component& c)
    {
        auto text = c.getBounds().toString() + (c.isVisible() ? " shown" : " hidden") + (c.isEnabled() ? "" : " disabled");

        if (auto* label = dynamic_cast<juce::Label*> (&c))
            text << " label \"" << label->getText() << "\"";
        else if (auto* editor = dynamic_cast<juce::TextEditor*> (&c))
            text << " field \"" << editor->getText() << "\"";
        else if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
            text << " box item " << box->getSelectedId() << " of " << box->getNumItems() << " \"" << box->getText() << "\"";
        else if (auto* button = dynamic_cast<juce::Button*> (&c))
            text << " button \"" << button->getButtonText() << "\"" << (button->getToggleState() ? " on" : "");

        return text;
    }

    // Child by child, where the two views differ in place, visibility or what a control shows.
    void collectDifferences (juce::Component& shown, juce::Component& reference, const juce::String& path,
                             juce::StringArray& differences)
    {
        // The component itself is compared before its children, so the two roots must also agree
        // in bounds and visibility. The path counts children from 0: "view/3/0" is the first child
        // of the view's fourth child.
        if (describe (shown) != describe (reference))
            differences.add (path + ": " + describe (shown) + " instead of " + describe (reference));

        if (shown.getNumChildComponents() != reference.getNumChildComponents())
        {
            // Children are paired by index, so with unequal counts the pairs would no longer
            // match. The branch ends here with one entry instead of a string of misleading ones.
            differences.add (path + ": " + juce::String (shown.getNumChildComponents()) + " children instead of "
                             + juce::String (reference.getNumChildComponents()));
            return;
        }

        for (int i = 0; i < shown.getNumChildComponents(); ++i)
            collectDifferences (*shown.getChildComponent (i), *reference.getChildComponent (i),
                                path + "/" + juce::String (i), differences);
    }
} // namespace

// The Project view is one of the screen's children from the start: above the segment list, given the
// present size and hidden until it is chosen.
TEST (MainComponentProjectFirstShow, TheViewIsThereFromTheStartInItsPlace)
{
    Screen s;
    auto& view = s.access.projectView();
    EXPECT_EQ (s.screen.getIndexOfChildComponent (&view), s.screen.getIndexOfChildComponent (&s.access.segmentList()) + 1);
    // In a screen of 1280 by 960 this leaves 28 pixels on either side (1280 - 2 x 28 = 1224) and
    // 12 below (116 + 832 = 948).
    EXPECT_EQ (view.getBounds(), juce::Rectangle<int> (28, 116, 1224, 832));
    EXPECT_FALSE (view.isVisible());

    s.access.setViewMode (View::project);
    EXPECT_TRUE (view.isVisible());
    EXPECT_EQ (view.getBounds(), juce::Rectangle<int> (28, 116, 1224, 832));
}

TEST (MainComponentProjectFirstShow, TheViewFirstShowsAsAViewFilledAtOnceWouldWhateverCameBefore)
{
    const testing::ScratchFolder scratch;
    const auto film = scratch.file ("film.qvproj");
    {
        // The film is written once by a document of its own, which is gone before any screen opens
        // the file. The roads therefore share only what is on disk.
        TimelineDocument saved;
        saved.newProject (filmProject());
        const auto result = saved.saveProjectAs (film);
        ASSERT_TRUE (result.succeeded()) << result.message << (result.details.empty() ? "" : " " + result.details.front());
    }

    struct Road
    {
        // What is done to a fresh screen before its Project view first shows. A failed ASSERT
        // inside such a function leaves only that function, not the test.
        const char* what;
        std::function<void (Screen&)> before;
    };

    const Road roads[] = {
        { "nothing", [] (Screen&) {} },
        { "a cue sent from the calculator", sendFromTheCalculator },
        { "a cue sent, then undone with Ctrl+Z",
          [] (Screen& s)
          {
              // The undo key goes through the screen's own shortcut handling, and the view must
              // still be waiting for its first show afterwards.
              sendFromTheCalculator (s);
              s.screen.keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0));
          } },
        { "a project opened into the document",
          [&film] (Screen& s) { ASSERT_TRUE (s.access.document().openProject (film).succeeded()); } },
        { "a project opened, then the window resized",
          [&film] (Screen& s)
          {
              ASSERT_TRUE (s.access.document().openProject (film).succeeded());
              // The size changes while the view is hidden and not laid out, so its first layout
              // has to use the new size, not the one it was built with.
              s.screen.setSize (1500, 1040);
          } },
    };

    for (const auto& road : roads)
    {
        SCOPED_TRACE (road.what);
        // A new screen for each road: a view can show for the first time only once.
        Screen s;
        auto& view = s.access.project();
        road.before (s);
        EXPECT_TRUE (view.isWaitingForFirstShow()) << "nothing before needed the view filled";

        s.access.setViewMode (View::project);
        ASSERT_TRUE (view.isVisible());
        EXPECT_FALSE (view.isWaitingForFirstShow());

        // Built after the switch and on the same document, so both views read the same data. It is
        // not a child of the screen, so it has to be given the look and feel, the bounds and the
        // visibility that the shown view has.
        ProjectModeComponent reference { s.access.document() };
        reference.setLookAndFeel (&s.screen.getLookAndFeel());
        reference.setBounds (view.getBounds());
        reference.setVisible (true);

        // The walk names the control that differs. The pixel comparison after it also catches what
        // the descriptions leave out, such as colours and custom drawing.
        juce::StringArray differences;
        collectDifferences (view, reference, "view", differences);
        EXPECT_TRUE (differences.isEmpty()) << differences.joinIntoString ("\n");
        EXPECT_TRUE (testing::samePixels (testing::paintOnGround (view), testing::paintOnGround (reference)));
        // The look and feel is only borrowed from the screen, so it is detached before the
        // reference is destroyed.
        reference.setLookAndFeel (nullptr);
    }
}

// Ctrl+S commits the Project view's form before saving, even untouched: a view that has not shown
// yet must hold the document's values by then, or the save would write empty ones or refuse them.
TEST (MainComponentProjectFirstShow, ASaveFromTheCalculatorBeforeTheViewShowsKeepsTheProjectAsItIs)
{
    const testing::ScratchFolder scratch;
    const auto film = scratch.file ("film.qvproj");
    Screen s;
    auto& document = s.access.document();
    document.newProject (filmProject());
    ASSERT_TRUE (document.saveProjectAs (film).succeeded());
    // Gives the save something to write while the Project view stays hidden; without it the
    // document would still be clean from the save above.
    sendFromTheCalculator (s);
    ASSERT_TRUE (document.isDirty());
    // Sending the cue may itself have made desktop requests, so only those added by the save are
    // counted.
    const auto messagesBefore = s.desktop.requests.size();

    s.screen.keyPressed (juce::KeyPress ('s', juce::ModifierKeys::commandModifier, 0));

    EXPECT_FALSE (document.isDirty());
    EXPECT_EQ (s.desktop.requests.size(), messagesBefore) << "no refusal, no dialog";
    // Read back through a second document, so the checks see what was written to the file and not
    // what the first document holds in memory.
    TimelineDocument reopened;
    ASSERT_TRUE (reopened.openProject (film).succeeded());
    const auto info = reopened.getProject().getInfo();
    // The expected values come from a newly built film project, so a value changed in the open
    // document cannot pass as the expected one.
    const auto expected = filmProject().getInfo();
    EXPECT_EQ (info.projectName, expected.projectName);
    EXPECT_EQ (info.projectType, expected.projectType);
    EXPECT_EQ (info.director, expected.director);
    EXPECT_EQ (info.composer, expected.composer);
    EXPECT_EQ (info.reels, expected.reels);
    EXPECT_TRUE (info.startDate == expected.startDate && info.deadline == expected.deadline);
    // The three cues of the film and the one sent from the calculator.
    EXPECT_EQ (reopened.getProject().getCues().size(), 4u);
}

// The guide marks the Project view's areas over either view: opened over the calculator before the
// Project view has shown, it marks them where the view shows them.
TEST (MainComponentProjectFirstShow, TheGuideOpenedFirstMarksTheProjectAreasWhereTheViewShowsThem)
{
    // Returns the bounds of the guide's Project targets from a screen of its own. Both variants
    // open the guide over the calculator; they differ only in whether the Project view has been
    // shown and left before.
    const auto projectTargets = [] (bool viewShownFirst)
    {
        Screen s;

        if (viewShownFirst)
        {
            s.access.setViewMode (View::project);
            s.access.setViewMode (View::calculator);
        }

        s.access.showGuide();
        s.access.guide().setActiveSection (GuideOverlayComponent::Section::project);
        std::vector<juce::Rectangle<int>> areas;

        for (const auto& target : s.access.guide().getActiveTargets())
            areas.push_back (target.bounds);

        return areas;
    };

    const auto afterShowing = projectTargets (true);
    ASSERT_EQ (afterShowing.size(), 17u);
    // Guards the comparison below: two views that were never laid out could agree on empty areas,
    // so the first area must have a real width.
    EXPECT_GT (afterShowing.front().getWidth(), 100);
    EXPECT_EQ (projectTargets (false), afterShowing);
}

} // namespace quorvel
