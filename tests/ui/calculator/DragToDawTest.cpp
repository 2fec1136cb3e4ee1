#include "ui/calculator/SegmentListComponent.h"

#include "calculator/DragToDawExportPreferences.h"
#include "calculator/ExternalReader.h"
#include "core/PrivateTemporaryFolder.h"
#include "ui/RecordingDesktopServices.h"
#include "ui/calculator/PanelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include <sys/stat.h>
#include <unistd.h>

namespace quorvel
{
namespace
{
    using Desktop = testing::RecordingDesktopServices;
    using Strategy = CalculationResult::OptimisedExportStrategy;

    // Builds a strategy with every readiness flag set, so a test can spoil one property and know
    // what turned the button off. The total is fixed at 10 s, whatever the regions add up to.
    Strategy strategyOf (std::vector<CalculationResult::OptimisedExportRegion> regions)
    {
        Strategy strategy;
        strategy.strategyName = "Transition Point";
        strategy.regions = std::move (regions);
        strategy.totalDurationSeconds = 10.0;
        strategy.isExportReady = true;
        strategy.completeMusicalStructure = true;
        return strategy;
    }

    CalculationResult::OptimisedExportRegion region (int bars, double bpm, int numerator, int denominator, double seconds)
    {
        CalculationResult::OptimisedExportRegion r;
        r.regionName = "Region";
        r.bars = bars;
        r.bpm = bpm;
        r.meterNumerator = numerator;
        r.meterDenominator = denominator;
        r.durationSeconds = seconds;
        return r;
    }

    // Holds one panel with its state and a recorded desktop, plus helpers that play a mouse
    // gesture step by step.
    class DragToDawTest : public ::testing::Test
    {
    protected:
        DragToDawTest()
        {
            // Default preferences and no leftover folder: an old file with the same time stamp
            // would change the names that the tests expect.
            DragToDawExportPreferences::save ({});
            dragFolder().deleteRecursively();
            panel.setSize (360, 760);
        }

        ~DragToDawTest() override
        {
            // The preferences are stored outside the fixture, so markers switched on in one test
            // would otherwise carry over to later ones.
            DragToDawExportPreferences::save ({});
        }

        static juce::File dragFolder() { return privateTemporaryFolder ("quorvel-drag"); }

        DragToDawButton& dragButton()
        {
            return *dynamic_cast<DragToDawButton*> (testing::findButton (panel, "DRAG TO DAW"));
        }

        // The engine's own Keep Tempo option for the active segment (10 s at 120 BPM in 4/4: 5 bars).
        void chooseKeepTempo()
        {
            // The mode is switched first, because the options are then taken from the result
            // calculated for that mode. The wanted one follows from 5 bars x 4 beats x 0.5 s = 10
            // s.
            state.updateActiveSegment ([] (SegmentData& s) { s.mode = CalcMode::perfectFit; });
            const auto result = state.getActiveResult();

            for (const auto& option : result.perfectFitOptions)
            {
                // Tempo is compared with a small tolerance because it is a floating-point value.
                if (option.bars == 5 && std::abs (option.bpm - 120.0) < 1.0e-9)
                {
                    state.selectActivePerfectFitOption (option);
                    // Selecting changes only the state; the refresh is what enables the button.
                    panel.refresh();
                    return;
                }
            }

            FAIL() << "no 5-bar option at 120 BPM";
        }

        void press() { dragButton().mouseDown (testing::mouseEventAt (dragButton(), start)); }
        // The distance counts from the press point and not from the previous move: moveBy (3)
        // followed by moveBy (4) ends 4 pixels from the start, not 7.
        void moveBy (int dx) { dragButton().mouseDrag (testing::mouseEventAt (dragButton(), start + juce::Point<int> (dx, 0), start, true)); }
        void release() { dragButton().mouseUp (testing::mouseEventAt (dragButton(), start, start, true)); }

        // The index counts drag attempts, refused ones included, in the order they were made. Each
        // attempt carries its file as the first URI.
        juce::File draggedFile (size_t index) const
        {
            return juce::URL (desktop.drags.at (index)[0]).getLocalFile();
        }

        juce::Array<juce::File> filesInDragFolder() const
        {
            return dragFolder().findChildFiles (juce::File::findFiles, false);
        }

        // Leaves room to the left as well, so a move of -5 still has a positive x.
        const juce::Point<int> start { 40, 15 };
        // Declaration order matters from here on: scopedDesktop refers to desktop, and panel
        // refers to state. Members are destroyed in reverse, so each user goes before what it
        // uses.
        Desktop desktop;
        ScopedDesktopServices scopedDesktop { desktop };
        AppState state;
        SegmentListComponent panel { state, {} };
    };
} // namespace

TEST_F (DragToDawTest, ButtonIsOfferedOnlyForExportReadyChoices)
{
    // Each bad strategy differs from a usable one in a single respect. The good one splits the
    // same 5 bars into 3 + 2, lasting 6 s + 4 s, to show that several regions are accepted.
    auto badDenominator = strategyOf ({ region (5, 120.0, 4, 0, 10.0) });
    auto zeroBars = strategyOf ({ region (0, 120.0, 4, 4, 10.0) });
    auto endlessRegion = strategyOf ({ region (5, 120.0, 4, 4, std::numeric_limits<double>::infinity()) });
    auto notReady = strategyOf ({ region (5, 120.0, 4, 4, 10.0) });
    notReady.isExportReady = false;
    auto incomplete = strategyOf ({ region (5, 120.0, 4, 4, 10.0) });
    incomplete.completeMusicalStructure = false;
    auto noRegions = strategyOf ({});
    auto good = strategyOf ({ region (3, 120.0, 4, 4, 6.0), region (2, 120.0, 4, 4, 4.0) });

    struct Case
    {
        const char* name;
        // Empty means that no strategy has been chosen for the segment.
        std::optional<Strategy> strategy;
        bool ready;
    };
    const Case cases[] = {
        { "raw calculator reading", std::nullopt, false },
        { "two good regions", good, true },
        { "region of 0 bars", zeroBars, false },
        { "meter denominator 0", badDenominator, false },
        { "region length not finite", endlessRegion, false },
        { "not export ready", notReady, false },
        { "incomplete structure", incomplete, false },
        { "no regions", noRegions, false },
    };

    for (const auto& c : cases)
    {
        // Every case overwrites the choice on the same segment, so a ready case followed by a bad
        // one also checks that the button is switched off again.
        state.updateSegment (0, [&c] (SegmentData& s) { s.selectedCueOptimiserStrategy = c.strategy; });
        panel.refresh();

        EXPECT_EQ (dragButton().isEnabled(), c.ready) << c.name;
        // JUCE keeps a component's alpha in 8 bits, so 0.44 comes back as 112 / 255, about 0.439.
        // The tolerance is one such step.
        EXPECT_NEAR (dragButton().getAlpha(), c.ready ? 1.0f : 0.44f, 1.0f / 255.0f) << c.name;
        EXPECT_EQ (dragButton().getTooltip(), c.ready ? "Drag tempo map into your DAW."
                                                      : "Select a complete Perfect Fit or Cue Optimiser interpretation before dragging to DAW.")
            << c.name;
    }
}

TEST_F (DragToDawTest, ChainedCueNeedsAChoiceOnEverySegment)
{
    chooseKeepTempo();
    EXPECT_TRUE (dragButton().isEnabled());

    // Joins a second segment without a choice to the ready one. The active segment still has its
    // own choice, so the button can only be disabled because of the other one.
    state.addSegment();
    state.updateSegment (0, [] (SegmentData& s) { s.isChained = true; });
    state.updateSegment (1, [] (SegmentData& s) { s.isChained = true; });
    state.setActiveIndex (0);
    panel.refresh();
    EXPECT_FALSE (dragButton().isEnabled());

    // The two choices need not be of the same kind: a Keep Tempo option and a strategy together
    // make the chain ready. The region is consistent, as 5 bars of 3/4 at 90 BPM last 10 s.
    state.updateSegment (1, [] (SegmentData& s) { s.selectedCueOptimiserStrategy = strategyOf ({ region (5, 90.0, 3, 4, 10.0) }); });
    panel.refresh();
    EXPECT_TRUE (dragButton().isEnabled());

    // An input edit clears the choice of the active segment.
    state.updateActiveSegment ([] (SegmentData& s) { s.tempo = 100.0; });
    panel.refresh();
    EXPECT_FALSE (dragButton().isEnabled());
}

TEST_F (DragToDawTest, GestureStartsOneDragFromFourPixels)
{
    chooseKeepTempo();

    // Three pixels is below the threshold and four reaches it. Later moves in the same gesture
    // must not start a second drag.
    press();
    moveBy (3);
    EXPECT_TRUE (desktop.drags.empty());

    moveBy (4);
    ASSERT_EQ (desktop.drags.size(), 1u);

    moveBy (9);
    moveBy (30);
    release();
    EXPECT_EQ (desktop.drags.size(), 1u);

    // Press and release without moving does nothing; a new gesture drags again.
    press();
    release();
    EXPECT_EQ (desktop.drags.size(), 1u);
    press();
    // Movement to the left counts too: the threshold is about distance, not direction.
    moveBy (-5);
    release();
    EXPECT_EQ (desktop.drags.size(), 2u);

    // The same millisecond never reuses a name.
    const auto stamp = juce::String (desktop.now.toMilliseconds());
    // Both drags read the same recorded time, so the second name gets "-2" instead of replacing
    // the first file.
    EXPECT_EQ (draggedFile (0).getFileName(), "Quorvel_Cue_" + stamp + ".mid");
    EXPECT_EQ (draggedFile (1).getFileName(), "Quorvel_Cue_" + stamp + "-2.mid");
    EXPECT_EQ (draggedFile (0).getParentDirectory(), dragFolder());
    EXPECT_TRUE (draggedFile (0).existsAsFile());
    EXPECT_TRUE (draggedFile (1).existsAsFile());

    struct stat info {};
    // lstat does not follow a symbolic link, so the mode belongs to the entry itself. 0700 gives
    // access to the owner alone.
    ASSERT_EQ (::lstat (dragFolder().getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0700u);
}

TEST_F (DragToDawTest, DisabledButtonNeverDrags)
{
    press();
    moveBy (40);
    release();
    EXPECT_TRUE (desktop.drags.empty());
    // The refusal comes before any file work, so not even the folder is created.
    EXPECT_FALSE (dragFolder().exists());
}

TEST_F (DragToDawTest, RefusedDragIsRetriedOnceAndItsFileDeleted)
{
    chooseKeepTempo();
    // One result per attempt, across both gestures: the first gesture uses two refusals, the
    // second one refusal and then a success.
    desktop.scriptedDragStarts = { false, false, false, true };

    press();
    moveBy (4);
    moveBy (5);
    moveBy (6);
    moveBy (7);
    release();

    // Four moves past the threshold still give only two attempts, and neither leaves its file
    // behind.
    EXPECT_EQ (desktop.drags.size(), 2u);
    EXPECT_TRUE (filesInDragFolder().isEmpty());

    press();
    moveBy (4);
    moveBy (5);
    release();
    // The count includes refused attempts, so the accepted drag is the fourth, at index 3. Its
    // file is the only one kept.
    ASSERT_EQ (desktop.drags.size(), 4u);
    EXPECT_EQ (filesInDragFolder().size(), 1);
    EXPECT_TRUE (draggedFile (3).existsAsFile());
}

TEST_F (DragToDawTest, FileIsTheTempoMapByteForByteAndReadsInMido)
{
    chooseKeepTempo();
    press();
    moveBy (4);
    release();
    ASSERT_EQ (desktop.drags.size(), 1u);

    juce::MemoryBlock bytes;
    ASSERT_TRUE (draggedFile (0).loadFileAsData (bytes));

    // 120 BPM (500,000 us per quarter note) and 4/4 at tick 0; the track ends after 5 bars of
    // 4 x 480 ticks, 9,600 ticks (variable-length 0xCB 0x00).
    const std::vector<std::uint8_t> expected {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0,
        'M', 'T', 'r', 'k', 0, 0, 0, 0x14,
        0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,
        0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08,
        0xCB, 0x00, 0xFF, 0x2F, 0x00,
    };
    // The header announces one track at 0x01E0 = 480 ticks per quarter note. The track length 0x14
    // = 20 is the sum of its events: 7 bytes for tempo, 8 for meter and 5 for the end.
    EXPECT_EQ (std::vector<std::uint8_t> (static_cast<const std::uint8_t*> (bytes.getData()),
                                          static_cast<const std::uint8_t*> (bytes.getData()) + bytes.getSize()),
               expected);

    // A separate reader confirms that the bytes also make sense as MIDI, which a comparison with
    // handwritten bytes cannot show.
    const auto read = testing::runReaderScript ("midi_dump.py", draggedFile (0));
    ASSERT_EQ (read.exitCode, 0) << read.output;
    const auto parsed = juce::JSON::parse (read.output);
    const auto* events = parsed["events"].getArray();
    ASSERT_NE (events, nullptr);
    // Must be fatal, since the checks below index up to the third event.
    ASSERT_EQ (events->size(), 3);
    EXPECT_EQ ((*events)[0]["type"].toString(), "set_tempo");
    EXPECT_EQ (static_cast<int> ((*events)[0]["tempo"]), 500000);
    EXPECT_EQ ((*events)[1]["type"].toString(), "time_signature");
    EXPECT_EQ ((*events)[2]["type"].toString(), "end_of_track");
    EXPECT_EQ (static_cast<int> ((*events)[2]["tick"]), 9600);
}

TEST_F (DragToDawTest, SwitchesAreReadAtEachDrag)
{
    chooseKeepTempo();

    MidiExportOptions markers;
    markers.exportMarkers = true;
    // Saved after the last refresh, so the marker can reach the file only if the options are read
    // when the drag starts.
    DragToDawExportPreferences::save (markers);

    press();
    moveBy (4);
    release();
    ASSERT_EQ (desktop.drags.size(), 1u);

    const auto read = testing::runReaderScript ("midi_dump.py", draggedFile (0));
    ASSERT_EQ (read.exitCode, 0) << read.output;
    EXPECT_TRUE (read.output.contains ("\"marker\"")) << read.output;
    // Turning markers on leaves the tempo map in the export.
    EXPECT_TRUE (read.output.contains ("\"set_tempo\"")) << read.output;
}

TEST_F (DragToDawTest, UnsafeFolderIsRefusedWithTheFailureTooltip)
{
    chooseKeepTempo();
    // Target for the symbolic link. It stays empty if the export refuses to write through the
    // link.
    const auto elsewhere = dragFolder().getSiblingFile ("elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory());

    struct Case
    {
        const char* name;
        std::function<void()> plant;
    };
    const Case cases[] = {
        { "symbolic link", [&] { ASSERT_EQ (::symlink (elsewhere.getFullPathName().toRawUTF8(), dragFolder().getFullPathName().toRawUTF8()), 0); } },
        { "a file", [&] { ASSERT_TRUE (dragFolder().replaceWithText ("not a folder")); } },
    };

    // unlink removes a link or a plain file by its own name and leaves a link's target alone, so
    // each case can plant its obstacle on a free path.
    for (const auto& c : cases)
    {
        ::unlink (dragFolder().getFullPathName().toRawUTF8());
        c.plant();
        // Brings back the normal tooltip, so the failure text checked below must come from this
        // case's gesture.
        panel.refresh();

        press();
        moveBy (4);
        release();

        EXPECT_TRUE (desktop.drags.empty()) << c.name;
        EXPECT_EQ (dragButton().getTooltip(), "Could not create a MIDI tempo map for this cue.") << c.name;
        EXPECT_TRUE (elsewhere.findChildFiles (juce::File::findFiles, false).isEmpty()) << c.name;
    }

    ::unlink (dragFolder().getFullPathName().toRawUTF8());
    // With the obstacle gone, a refresh is enough to clear the failure text.
    panel.refresh();
    EXPECT_EQ (dragButton().getTooltip(), "Drag tempo map into your DAW.");
}

TEST_F (DragToDawTest, FolderOfAnotherUserIsRefused)
{
    // Only root may give a folder away with chown, so the test is skipped for other users.
    if (::geteuid() != 0)
        GTEST_SKIP() << "handing a folder to another user needs root";

    chooseKeepTempo();
    ASSERT_TRUE (dragFolder().createDirectory());
    ASSERT_EQ (::chown (dragFolder().getFullPathName().toRawUTF8(), 4242, 4242), 0);

    press();
    moveBy (4);
    release();
    EXPECT_TRUE (desktop.drags.empty());
    EXPECT_TRUE (filesInDragFolder().isEmpty());
}

TEST_F (DragToDawTest, TemporaryFolderWithSpacesGivesAnEncodedUri)
{
    chooseKeepTempo();
    // Read before TMPDIR changes, because JUCE takes the temporary folder from that variable and
    // the old value is needed to restore it.
    const auto previous = juce::File::getSpecialLocation (juce::File::tempDirectory);
    const auto spaced = previous.getChildFile ("with space & more");
    ASSERT_TRUE (spaced.createDirectory());
    ::setenv ("TMPDIR", spaced.getFullPathName().toRawUTF8(), 1);

    press();
    moveBy (4);
    release();
    ::setenv ("TMPDIR", previous.getFullPathName().toRawUTF8(), 1);

    // Comes after TMPDIR is restored, so a fatal failure here cannot leave later tests with the
    // changed folder.
    ASSERT_EQ (desktop.drags.size(), 1u);
    const auto uri = desktop.drags[0][0];
    EXPECT_TRUE (uri.startsWith ("file:///")) << uri;
    EXPECT_FALSE (uri.containsChar (' ')) << uri;
    EXPECT_TRUE (uri.contains ("with%20space")) << uri;
    // Decoding the URI must lead back to the real path with its spaces and ampersand.
    EXPECT_TRUE (draggedFile (0).existsAsFile()) << uri;
    EXPECT_TRUE (draggedFile (0).isAChildOf (spaced));
}

TEST_F (DragToDawTest, StartUpRemovesDragFilesOlderThanAWeek)
{
    ASSERT_EQ (preparePrivateFolder (dragFolder()), PrivateFolderStatus::ready);
    const auto old = dragFolder().getChildFile ("Quorvel_Cue_1.mid");
    const auto recent = dragFolder().getChildFile ("Quorvel_Cue_2.mid");
    ASSERT_TRUE (old.replaceWithText ("old"));
    ASSERT_TRUE (recent.replaceWithText ("recent"));
    // Ages are measured from the recorded clock, not the real one. At 7.1 and 6.9 days the two
    // files lie just either side of the limit.
    ASSERT_TRUE (old.setLastModificationTime (desktop.now - juce::RelativeTime::days (7.1)));
    ASSERT_TRUE (recent.setLastModificationTime (desktop.now - juce::RelativeTime::days (6.9)));

    // The clean-up runs while a panel is constructed. The fixture's own panel was built before
    // these files existed, so a second one is needed.
    SegmentListComponent startingPanel (state, {});
    EXPECT_FALSE (old.exists());
    EXPECT_TRUE (recent.existsAsFile());
}

} // namespace quorvel
