/*
 * Checks what the calendar hands to the outside: the text it copies to the clipboard, and the MIDI
 * tempo map it exports for a cue. Each test builds a project, wraps it in a CalendarHarness and
 * calls the calendar directly. The harness's desktop keeps the clipboard and records message boxes
 * and dialogs as requests, which the tests then inspect or answer. An export therefore runs in two
 * halves: the call opens a save dialog, and the file is written once chooseFile answers it.
 */
#include "calculator/CueClipboardText.h"
#include "calculator/DragToDawExportPreferences.h"
#include "calculator/ExternalReader.h"
#include "calculator/StructuredCueFixture.h"
#include "ui/project/CalendarTestSupport.h"

#include <cstdlib>

namespace quorvel::testing
{
namespace
{
    using Kind = RecordingDesktopServices::Kind;


    // The duration fits the timecodes at 24 fps: from 10:00 to 40:12 is 30 seconds and 12 frames,
    // and 12 / 24 makes the half second. It ends in a single newline, so a caller adds one more
    // for the blank line.
    const std::string cueHeader = "Cue: R2 C1M1 - Opening\nTimecode In: 01:00:10:00\nTimecode Out: 01:00:40:12\nDuration: 30.500 s\n";

    // Builds a harness of its own for each call, so no text from an earlier copy can be mistaken
    // for this one.
    std::string copiedStructure (const Cue& cue, const std::string& frameRateLabel = "24", double fps = 24.0)
    {
        auto project = makeProject ({ cue });
        project.info.fps = { frameRateLabel, fps, false };
        CalendarHarness harness (project);
        harness.calendar->copyMusicalStructure (cue.id);
        return harness.desktop.clipboard.toStdString();
    }
} // namespace

TEST (CalendarClipboard, TimecodesAndAHeaderForCuesWithoutStructure)
{
    auto cue = structuredCue ({});
    cue.musicalStructure.reset();
    // The fallbacks: reel 0 is written as R1, a number of nothing but spaces as C-, and a zero
    // duration puts Timecode Out on Timecode In.
    auto blank = makeCue ("z", "   ", "Nameless", 0);
    blank.durationSeconds = 0.0;
    CalendarHarness harness (makeProject ({ cue, blank }));

    harness.calendar->copyCueTimecodes (cue.id);
    EXPECT_EQ (harness.desktop.clipboard, "Timecode In: 01:00:10:00\nTimecode Out: 01:00:40:12\nDuration: 30.500 s");

    harness.calendar->copyMusicalStructure (cue.id);
    EXPECT_EQ (harness.desktop.clipboard.toStdString(), cueHeader + "\nNo musical structure.");

    harness.calendar->copyMusicalStructure (blank.id);
    EXPECT_EQ (harness.desktop.clipboard.toStdString(),
               "Cue: R1 C- - Nameless\nTimecode In: 00:00:00:00\nTimecode Out: 00:00:00:00\nDuration: 0.000 s\n\nNo musical structure.");

    // A marker text: an unknown cue must leave the clipboard as it is, neither emptied nor
    // overwritten, and must do so without a message.
    harness.desktop.clipboard = "kept";
    harness.calendar->copyCueTimecodes (CueId::fromString ("nobody"));
    harness.calendar->copyMusicalStructure (CueId::fromString ("nobody"));
    EXPECT_EQ (harness.desktop.clipboard, "kept");
    EXPECT_TRUE (harness.desktop.requests.empty());
}

// The texts themselves are checked where they are built; here, that the copy reads the project's
// frame rate.
TEST (CalendarClipboard, CopiedStructureReadsTheProjectFrameRate)
{
    const auto cue = structuredCue ({ region ("Segment 1", 120.0, 4, 4, 2.018) });
    const auto at30 = cueMusicalStructureText (cue, 30.0).toStdString();
    // Without a difference between the two rates, the comparisons below would pass even if the
    // copy ignored the project's rate.
    ASSERT_NE (at30, cueMusicalStructureText (cue, 24.0).toStdString());
    EXPECT_EQ (copiedStructure (cue, "30", 30.0), at30);
    EXPECT_EQ (copiedStructure (cue), cueMusicalStructureText (cue, 24.0).toStdString());
}

TEST (CalendarClipboard, TempoMapFileNames)
{
    struct Case
    {
        int reel;
        const char* number;
        const char* expected;
    };

    // Each unsuitable character becomes one underscore with no runs joined, so "3 / A" (space,
    // slash, space) gives three. Spaces and tabs at the ends are trimmed first, while dots,
    // hyphens and letters beyond ASCII stay.
    const Case cases[] = {
        { 2, "1M3", "R2_C1M3_TempoMap.mid" },
        { 0, "", "R1_C-_TempoMap.mid" },
        { 1, "3 / A", "R1_C3___A_TempoMap.mid" },
        { 1, "a\\b/c:d*e?f\"g<h>i|j", "R1_Ca_b_c_d_e_f_g_h_i_j_TempoMap.mid" },
        { 1, " x.y-\xc3\xbc\t ", "R1_Cx.y-\xc3\xbc_TempoMap.mid" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (CalendarScheduleComponent::suggestedTempoMapFilename (makeCue ("c", c.number, "n", c.reel)),
                   juce::String::fromUTF8 (c.expected))
            << c.number;
}

TEST (CalendarClipboard, ExportRefusesCuesItCannotWrite)
{
    auto good = structuredCue ({ region ("Segment 1") });
    auto none = makeCue ("none", "2", "No Structure");
    auto broken = structuredCue ({ region ("Segment 1", 0.0) });
    // Both structured cues come from the same builder, so this one needs an id of its own to be
    // found by.
    broken.id = CueId::fromString ("broken");
    CalendarHarness harness (makeProject ({ good, none, broken }));

    struct Case
    {
        const char* id;
        const char* title;
        const char* message;
    };

    const Case cases[] = {
        { "", "No Cue Selected", "Select a cue with musical structure before exporting a tempo map." },
        { "nobody", "No Cue Selected", "Select a cue with musical structure before exporting a tempo map." },
        { "none", "No Musical Structure",
          "This cue does not contain Calculator-generated musical structure.\n\nOpen the cue in Calculator or send it from "
          "Calculator before exporting a tempo map." },
        { "broken", "Export MIDI Tempo Map", "A musical segment contains an invalid BPM value." },
    };

    for (const auto& c : cases)
    {
        harness.calendar->exportMidiTempoMap (CueId::fromString (c.id));
        auto* box = harness.desktop.last();
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->kind, Kind::message) << c.id;
        EXPECT_EQ (box->icon, MessageIcon::warning) << c.id;
        EXPECT_EQ (box->title, c.title) << c.id;
        EXPECT_EQ (box->message, c.message) << c.id;
    }

    // Each refusal comes before the save dialog, so nobody picks a file for an export that cannot
    // succeed.
    EXPECT_TRUE (harness.desktop.requestsOf (Kind::saveDialog).empty());
}

TEST (CalendarClipboard, ExportWritesTempoAndMeterButNoMarkers)
{
    // HOME points into the scratch folder so that the preferences saved below land there. The
    // isAChildOf check covers the case where the properties file still lies elsewhere: then
    // nothing is saved, and the user's own settings stay untouched.
    ScratchFolder scratch;
    ::setenv ("HOME", scratch.folder.getFullPathName().toRawUTF8(), 1);

    // Markers switched on for Drag to DAW must not reach this export.
    if (DragToDawExportPreferences::properties().getFile().isAChildOf (scratch.folder))
        DragToDawExportPreferences::save ({ true, true, true });

    auto cue = structuredCue ({ region ("Segment 1", 120.0, 4, 4, 8.0), region ("Segment 2", 90.0, 3, 4, 4.0) });
    CalendarHarness harness (makeProject ({ cue, makeCue ("b", "2", "Beta") }));

    harness.calendar->exportMidiTempoMap (cue.id);
    auto* dialog = harness.desktop.lastOf (Kind::saveDialog);
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->fileRequest.title, "Export MIDI Tempo Map");
    EXPECT_EQ (dialog->fileRequest.patterns, "*.mid;*.midi");
    EXPECT_TRUE (dialog->fileRequest.warnAboutOverwriting);
    EXPECT_EQ (dialog->fileRequest.initialFileOrFolder, defaultDialogFolder().getChildFile ("R2_C1M1_TempoMap.mid"));

    // Written where the dialog said, without an extension added, replacing what was there.
    const auto target = scratch.file ("chosen name");
    // The old content makes the target an existing file, so the read below also shows that it was
    // replaced.
    ASSERT_TRUE (target.replaceWithText ("old"));
    harness.desktop.chooseFile (target);
    EXPECT_TRUE (harness.desktop.requestsOf (Kind::message).empty());

    // An external script reads the file back, so the check does not lean on the code that wrote
    // it.
    const auto dump = runReaderScript ("midi_dump.py", target);
    ASSERT_EQ (dump.exitCode, 0) << dump.output;
    const auto parsed = juce::JSON::parse (dump.output);
    juce::StringArray types;

    // If the events are missing, types stays empty and the two EXPECT_TRUE checks below fail, so
    // an unreadable dump cannot pass.
    if (auto* events = parsed.getProperty ("events", {}).getArray())
        for (const auto& event : *events)
            types.addIfNotAlreadyThere (event.getProperty ("type", {}).toString());

    EXPECT_TRUE (types.contains ("set_tempo")) << dump.output;
    EXPECT_TRUE (types.contains ("time_signature")) << dump.output;
    EXPECT_FALSE (types.contains ("marker")) << dump.output;

    // Cancelled: nothing written, nothing shown.
    const auto cancelled = scratch.file ("cancelled.mid");
    harness.calendar->exportMidiTempoMap (cue.id);
    harness.desktop.chooseFile ({});
    EXPECT_FALSE (cancelled.exists());
    EXPECT_TRUE (harness.desktop.requestsOf (Kind::message).empty());

    // The cue deleted while the dialog was open: said, not silently skipped.
    harness.calendar->exportMidiTempoMap (cue.id);
    // The dialog was opened for a cue that existed, so the cue has to be looked up again when the
    // answer arrives.
    ASSERT_TRUE (harness.document.removeCue (cue.id).succeeded());
    harness.desktop.chooseFile (scratch.file ("late.mid"));
    EXPECT_FALSE (scratch.file ("late.mid").exists());
    ASSERT_NE (harness.desktop.lastOf (Kind::message), nullptr);
    EXPECT_EQ (harness.desktop.lastOf (Kind::message)->title, "Export MIDI Tempo Map");
    EXPECT_EQ (harness.desktop.lastOf (Kind::message)->message, "The cue is no longer in the project.");
}

} // namespace quorvel::testing
