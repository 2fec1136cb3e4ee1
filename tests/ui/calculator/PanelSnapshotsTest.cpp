/*
 * Puts each panel into a chosen state and paints it into an off-screen image, without a window. A
 * panel needs its size before each picture, because the image takes its dimensions from it, and
 * the segment list is refreshed after each change to its AppState. How the pictures look is not
 * asserted: the test fails only when the folder or a file cannot be created or written. Within a
 * block the pictures build on each other, so their order matters.
 */
#include "app/theme/AppLookAndFeel.h"
#include "app/theme/Theme.h"
#include "ui/calculator/ModeSelectorComponent.h"
#include "ui/calculator/ResultBoxComponent.h"
#include "ui/calculator/SegmentListComponent.h"
#include "ui/RecordingDesktopServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

// Pictures of the three calculator panels in a few states, for a person to look at: written as PNG
// files into the folder QUORVEL_PANEL_SNAPSHOTS names, and skipped without it.
namespace quorvel
{
namespace
{
    juce::File snapshotFolder()
    {
        const auto* folder = std::getenv ("QUORVEL_PANEL_SNAPSHOTS");
        // An unset and an empty variable both give a default juce::File, which the test compares
        // against to decide whether to skip.
        return folder != nullptr && *folder != 0 ? juce::File (juce::String (folder)) : juce::File();
    }

    // The panel in the application's look on the screen's background, at the given pixel scale.
    void writeSnapshot (juce::Component& panel, const juce::String& name, float scale = 1.0f)
    {
        theme::AppLookAndFeel lookAndFeel;
        panel.setLookAndFeel (&lookAndFeel);

        // The scale enlarges the image, not the panel: 360 x 640 at scale 2 gives 720 x 1280
        // pixels with an unchanged layout.
        juce::Image image (juce::Image::RGB, juce::roundToInt ((float) panel.getWidth() * scale),
                           juce::roundToInt ((float) panel.getHeight() * scale), true);
        {
            // The graphics context lives in its own block so that drawing is finished before the
            // image is encoded.
            juce::Graphics g (image);
            // Set before anything is drawn, so text and lines are rendered at the larger size
            // instead of being stretched afterwards.
            g.addTransform (juce::AffineTransform::scale (scale));
            g.setGradientFill (theme::verticalGradient (panel.getLocalBounds().toFloat(), theme::backgroundMid, theme::background));
            g.fillAll();
            // Paints the child components as well; the true leaves out the panel's own alpha.
            panel.paintEntireComponent (g, true);
        }

        // The look and feel is a local object and the panel outlives it, so the panel has to let
        // go of it before this function returns.
        panel.setLookAndFeel (nullptr);

        const auto file = snapshotFolder().getChildFile (name + ".png");
        // FileOutputStream appends to an existing file, so without this a new picture would land
        // behind the old one and not be seen.
        file.deleteFile();
        juce::FileOutputStream stream (file);
        // Leaves only this function; the test goes on with the next picture.
        ASSERT_TRUE (stream.openedOk()) << file.getFullPathName();
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
    }

    // Changes the active segment for good, not just for this result, so later results from the
    // same state build on this tempo and end.
    CalculationResult perfectFitResult (AppState& state)
    {
        state.updateActiveSegment ([] (SegmentData& s)
        {
            s.mode = CalcMode::perfectFit;
            s.tempo = 118.0;
            s.endTimecode = "00:01:35:12";
        });
        return state.getActiveResult();
    }

    // Changes the mode alone and keeps the tempo and timecodes the state already has.
    CalculationResult cueOptimiserResult (AppState& state)
    {
        state.updateActiveSegment ([] (SegmentData& s) { s.mode = CalcMode::cueOptimiser; });
        return state.getActiveResult();
    }
} // namespace

TEST (PanelSnapshots, WritesEachPanelInSeveralStates)
{
    if (snapshotFolder() == juce::File())
        GTEST_SKIP() << "set QUORVEL_PANEL_SNAPSHOTS to a folder to write the pictures";

    ASSERT_TRUE (snapshotFolder().createDirectory());
    testing::RecordingDesktopServices desktop;
    // Stays in place until the test ends, so it outlasts the panels, which live in the blocks
    // below.
    ScopedDesktopServices scopedDesktop (desktop);

    // Segment list: a chained pair (active), a single segment and a reversed one.
    {
        AppState state;
        SegmentListComponent list (state, {});
        list.setSize (360, 640);
        // Three more besides the one AppState starts with, for the indices 0 to 3 used below.
        state.addSegment();
        state.addSegment();
        state.addSegment();
        state.updateSegment (0, [] (SegmentData& s) { s.isChained = true; s.cueName = "Main Title"; s.cueNumber = "1M1"; s.hasReelNumber = true; s.reelNumber = 1; });
        // The second half of the pair gets no cue name or number, unlike the first.
        state.updateSegment (1, [] (SegmentData& s) { s.isChained = true; });
        state.updateSegment (2, [] (SegmentData& s) { s.cueNumber = "1M3"; s.hasReelNumber = true; s.reelNumber = 2; });
        state.updateSegment (3, [] (SegmentData& s) { s.startTimecode = "00:00:10:00"; s.endTimecode = "00:00:07:12"; });
        state.setActiveIndex (0);
        list.refresh();
        writeSnapshot (list, "segment-list-chained-active");

        state.setActiveIndex (2);
        list.refresh();
        writeSnapshot (list, "segment-list-single-active");

        // An export-ready choice (5 bars of 120 BPM for a 10 s cue) enables DRAG TO DAW.
        state.updateActiveSegment ([] (SegmentData& s) { s.endTimecode = "00:00:20:00"; s.mode = CalcMode::perfectFit; });
        for (const auto& option : state.getActiveResult().perfectFitOptions)
        {
            // The tempo is a computed double, so it is compared with a small tolerance.
            if (option.bars == 5 && std::abs (option.bpm - 120.0) < 1.0e-9)
            {
                state.selectActivePerfectFitOption (option);
                // Leaves at once, because the selection may change the result this loop runs over.
                break;
            }
        }
        list.refresh();
        writeSnapshot (list, "segment-list-drag-ready");
        writeSnapshot (list, "segment-list-drag-ready-scale-2", 2.0f);
    }

    // Mode selector: Perfect Fit active; Time Length active but unavailable.
    {
        ModeSelectorComponent selector ({});
        // 57 is the smallest height at which the buttons keep their full 29 pixels.
        selector.setSize (520, 57);
        selector.setActiveMode (CalcMode::perfectFit);
        writeSnapshot (selector, "mode-selector-perfect-fit");

        selector.setDurationModeAvailable (false);
        selector.setActiveMode (CalcMode::duration);
        writeSnapshot (selector, "mode-selector-time-length-unavailable");
    }

    // Result box: waiting, a plain result, Perfect Fit and Cue Optimiser cards at 974 px.
    {
        ResultBoxComponent box;
        box.setSize (974, 250);
        // Taken before any result is set, which is what makes the box show its waiting state.
        writeSnapshot (box, "result-box-waiting");

        AppState state;
        state.updateActiveSegment ([] (SegmentData& s) { s.endTimecode = "00:01:35:12"; s.tempo = 118.0; });
        box.setResult (state.getActiveResult());
        writeSnapshot (box, "result-box-plain");

        auto perfectFit = perfectFitResult (state);
        if (! perfectFit.sections.empty())
            perfectFit.sections[1].selected = true;
        box.setResult (perfectFit);
        // The preferred height depends on the content, so it is asked for after setResult.
        box.setSize (974, box.getPreferredHeightForWidth (974));
        writeSnapshot (box, "result-box-perfect-fit-974");

        // Still uses the 118 BPM and the end timecode set for the pictures before.
        box.setResult (cueOptimiserResult (state));
        box.setTransitionPointState (8, 40, 24, 47, false);
        // Asked for again at the new width, once both the result and the transition point are in
        // place.
        box.setSize (1200, box.getPreferredHeightForWidth (1200));
        writeSnapshot (box, "result-box-cue-optimiser-1200");
    }
}

} // namespace quorvel
