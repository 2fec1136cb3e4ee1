/*
 * Opens project cues in a real MainComponent and reads back the segments, the active index, the
 * view and any message box. A cue with a stored session adds that session's segments, a cue
 * without one adds a single segment made from its timing, and an unreadable session only raises a
 * warning. Opened segments go behind those already there, so index 0 is the segment the screen
 * starts with. Values that are out of range are checked on both paths, from the cue itself and
 * from its stored session.
 */
#include "MainComponentTestAccess.h"

#include "calculator/CalculatorSessionSnapshot.h"
#include "calculator/RestoredSegmentLimits.h"
#include "ui/RecordingDesktopServices.h"

#include <gtest/gtest.h>

#include <limits>

namespace quorvel
{
namespace
{
    using testing::RecordingDesktopServices;

    // The order of the members matters. They are built from top to bottom and destroyed in
    // reverse, so the recording services are in place before MainComponent exists and are removed
    // only after it is gone.
    struct Screen
    {
        RecordingDesktopServices desktop;
        ScopedDesktopServices scopedDesktop { desktop };
        MainComponent screen;
        MainComponentTestAccess access { screen };

        const std::vector<SegmentData>& segments() { return access.state().getSegments(); }
    };

    // A segment as it was stored in a session. It carries an older cue name, number and reel, so a
    // test can tell whether these were replaced by the cue's own on opening. The source cue id is
    // not set here.
    SegmentData sentSegment (const char* name, double tempo, int bars, bool chained)
    {
        auto segment = makeDefaultSegment (1);
        segment.name = name;
        segment.cueName = "Main Title";
        segment.cueNumber = "1M1";
        segment.reelNumber = 1;
        segment.tempo = tempo;
        segment.bars = bars;
        segment.isChained = chained;
        segment.mode = CalcMode::tempo;
        return segment;
    }

    // A cue with timing but no calculatorSession. The id is fixed because expectIdentity looks for
    // the same one.
    Cue cueWithoutSession (const char* name, const char* number, int reel, double seconds)
    {
        Cue cue;
        cue.id = CueId::fromString ("cue-7f3a");
        cue.cueName = name;
        cue.cueNumber = number;
        cue.reelNumber = reel;
        cue.timecodeIn = "00:00:10:00";
        // The two timecodes lie 10 seconds and 12 frames apart, which is 10.5 s at 24 fps. That is
        // the length expected wherever the cue's own seconds are not usable.
        cue.timecodeOut = "00:00:20:12";
        cue.durationSeconds = seconds;
        return cue;
    }

    void expectIdentity (const SegmentData& segment, const char* cueName, const char* cueNumber, int reel)
    {
        EXPECT_EQ (segment.sourceProjectCueId, "cue-7f3a") << segment.name;
        // The name may hold accented letters as UTF-8 bytes, and juce::String's plain const char*
        // constructor is meant for ASCII only.
        EXPECT_EQ (segment.cueName, juce::String::fromUTF8 (cueName)) << segment.name;
        EXPECT_EQ (segment.cueNumber, cueNumber) << segment.name;
        EXPECT_EQ (segment.reelNumber, reel) << segment.name;
        EXPECT_TRUE (segment.hasReelNumber) << segment.name;
    }
} // namespace

TEST (OpenProjectCue, StoredSegmentsAppendEachTimeWithTheCuesIdentityNow)
{
    Screen s;
    // An unusual tempo marks the starting segment, so it can be recognised as untouched after both
    // openings.
    s.access.state().updateActiveSegment ([] (SegmentData& segment) { segment.tempo = 97.0; });

    // Sent as "Main Title", renamed and moved in the project since.
    auto cue = cueWithoutSession ("Ouverture \xc3\xa9t\xc3\xa9", "2M4", 4, 30.0);
    cue.calculatorSession = serializeCalculatorSession (
        { sentSegment ("Intro", 90.0, 4, false), sentSegment ("Build", 104.0, 8, true),
          sentSegment ("Hit", 132.0, 2, true) })
                                .toStdString();

    s.access.openProjectCue (cue);
    // Opening the same cue again adds a second batch and does not replace the first: 1 + 3 + 3 = 7
    // segments.
    s.access.openProjectCue (cue);

    const auto& segments = s.segments();
    ASSERT_EQ (segments.size(), 7u);
    EXPECT_EQ (segments[0].tempo, 97.0);
    EXPECT_TRUE (segments[0].sourceProjectCueId.isEmpty());
    // Index 4 is the first segment of the second batch, after the starting one and the three of
    // the first batch.
    EXPECT_EQ (s.access.state().getActiveIndex(), 4);
    EXPECT_EQ (s.access.viewMode(), MainComponent::AppViewMode::calculator);

    const char* names[] = { "Intro", "Build", "Hit" };
    const double tempi[] = { 90.0, 104.0, 132.0 };

    for (size_t i = 1; i < segments.size(); ++i)
    {
        const auto& segment = segments[i];
        // Ids run on over both batches, from 2 to 7, so opening a cue twice gives no duplicates.
        EXPECT_EQ (segment.id, (int) i + 1);
        // Maps both batches onto the same three entries: i = 1 and i = 4 both give "Intro".
        EXPECT_EQ (segment.name, names[(i - 1) % 3]);
        EXPECT_EQ (segment.tempo, tempi[(i - 1) % 3]);
        EXPECT_EQ (segment.mode, CalcMode::tempo);
        expectIdentity (segment, "Ouverture \xc3\xa9t\xc3\xa9", "2M4", 4);
    }

    // The refresh shows the first opened segment.
    EXPECT_EQ (s.access.tempoEditor().getText(), "90.000");
}

TEST (OpenProjectCue, CueWithoutSessionOpensAsOneSegmentOfItsTiming)
{
    // durationSeconds is what the segment stores, effectiveSeconds the length it ends up with.
    // They agree when durationInput is set; otherwise the length comes from the timecodes.
    struct Case
    {
        const char* what;
        Cue cue;
        const char* name;
        int reel;
        bool durationInput;
        double durationSeconds;
        double effectiveSeconds;
    };

    auto emptySession = cueWithoutSession ("Chase", "5M2", 2, 12.0);
    // A session set to an empty string is handled like a missing one, not like unreadable text,
    // which would warn.
    emptySession.calculatorSession = std::string();

    // A blank name is replaced by "R", the reel, " C" and the trimmed cue number, with reels below
    // 1 raised to 1: reel 0 and " 3M1 " give "R1 C3M1". A length of zero or NaN leaves duration
    // input off, while one that is too large is cut to the limit and still used.
    const Case cases[] = {
        { "trimmed name", cueWithoutSession ("  Opening Titles  ", "1M1", 1, 42.5), "Opening Titles", 1, true, 42.5,
          42.5 },
        // 12 frames at the default 24 fps are half a second.
        { "made-up name", cueWithoutSession ("", "7", 3, 0.0), "R3 C7", 3, false, 0.0, 10.5 },
        { "reel 0", cueWithoutSession (" ", " 3M1 ", 0, 0.0), "R1 C3M1", 1, false, 0.0, 10.5 },
        { "no cue number", cueWithoutSession ("", "", -4, 0.0), "R1 C", 1, false, 0.0, 10.5 },
        { "empty session", emptySession, "Chase", 2, true, 12.0, 12.0 },
        { "length not a number", cueWithoutSession ("Drift", "", 1, std::numeric_limits<double>::quiet_NaN()),
          "Drift", 1, false, 0.0, 10.5 },
        { "absurd length", cueWithoutSession ("Drone", "", 1, 1e300), "Drone", 1, true, maximumRestoredSeconds,
          maximumRestoredSeconds },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Screen s;
        s.access.openProjectCue (c.cue);

        ASSERT_EQ (s.segments().size(), 2u);
        const auto& segment = s.segments()[1];
        EXPECT_EQ (s.access.state().getActiveIndex(), 1);
        EXPECT_EQ (segment.id, 2);
        EXPECT_EQ (segment.name, c.name);
        // Compares with the cue's untrimmed texts: only the segment's own name is trimmed, cueName
        // and cueNumber keep their spaces.
        expectIdentity (segment, c.cue.cueName.c_str(), c.cue.cueNumber.c_str(), c.reel);
        EXPECT_EQ (segment.isDurationMode, c.durationInput);
        EXPECT_FALSE (segment.isTapTempoMode);
        EXPECT_FALSE (segment.isChained);
        EXPECT_EQ (segment.durationSeconds, c.durationSeconds);
        EXPECT_EQ (segment.startTimecode, "00:00:10:00");
        EXPECT_EQ (segment.endTimecode, "00:00:20:12");
        // The cue gives no frame rate, tempo, bar count or mode, so this and the values below are
        // what such a segment gets by default.
        EXPECT_EQ (segment.fpsLabel, "24");
        EXPECT_EQ (segment.tempo, 120.0);
        EXPECT_EQ (segment.bars, 8);
        EXPECT_EQ (segment.mode, CalcMode::barsBeats);
        EXPECT_DOUBLE_EQ (segment.effectiveDurationSeconds, c.effectiveSeconds);
    }
}

TEST (OpenProjectCue, UnreadableSessionWarnsAndChangesNothing)
{
    // The altered documents start from a real serialized session, so each differs from a readable
    // one in a single respect.
    const auto valid = serializeCalculatorSession ({ makeDefaultSegment (1) });
    const auto withFormat = [&valid] (const char* from, const char* to) { return valid.replace (from, to); };

    // In order: no JSON at all, the wrong top-level type, no segments, another format version,
    // another format name, and a document cut off halfway.
    const juce::String sessions[] = {
        "not a session",
        "[]",
        "{\"format\": \"com.ostrell.quorvel.calculatorSession\", \"formatVersion\": 1, \"segments\": []}",
        withFormat ("\"formatVersion\": 1", "\"formatVersion\": 2"),
        withFormat ("com.ostrell.quorvel.calculatorSession", "com.ostrell.quorvel.project"),
        valid.substring (0, valid.length() / 2),
    };

    // The replacements above must have changed the document, or the table proves nothing.
    ASSERT_NE (sessions[3], valid);
    ASSERT_NE (sessions[4], valid);

    for (const auto& session : sessions)
    {
        SCOPED_TRACE (session.substring (0, 60));
        Screen s;
        // Two segments, the first one active and the project view showing: a successful opening
        // would change all three, so a partial one would be noticed.
        s.access.state().addSegment();
        s.access.state().setActiveIndex (0);
        s.access.showView (MainComponent::AppViewMode::project);

        auto cue = cueWithoutSession ("Chase", "5M2", 2, 12.0);
        cue.calculatorSession = session.toStdString();
        s.access.openProjectCue (cue);

        EXPECT_EQ (s.segments().size(), 2u);
        EXPECT_EQ (s.access.state().getActiveIndex(), 0);
        EXPECT_EQ (s.access.viewMode(), MainComponent::AppViewMode::project);

        // Has to stop the test on failure, since front() below needs a non-empty list.
        ASSERT_EQ (s.desktop.requests.size(), 1u);
        const auto& box = *s.desktop.requests.front();
        EXPECT_EQ (box.kind, RecordingDesktopServices::Kind::message);
        EXPECT_EQ (box.icon, MessageIcon::warning);
        EXPECT_EQ (box.title, "Open in Calculator");
        EXPECT_EQ (box.message, "The saved Calculator session could not be restored.");
        EXPECT_EQ (box.buttons, juce::StringArray ({ "OK" }));
    }
}

TEST (OpenProjectCue, RestoredValuesAreHeldToWhatTheCalculatorCanShow)
{
    Screen s;
    auto absurd = sentSegment ("Drone", 1e300, std::numeric_limits<int>::max(), false);
    absurd.durationSeconds = 1e300;
    absurd.isDurationMode = true;

    // The cue's own length is 0, so the limited duration checked below can only come from the
    // stored segment.
    auto cue = cueWithoutSession ("Drone", "9M9", 1, 0.0);
    cue.calculatorSession = serializeCalculatorSession ({ absurd }).toStdString();
    s.access.openProjectCue (cue);

    ASSERT_EQ (s.segments().size(), 2u);
    const auto& segment = s.segments()[1];
    EXPECT_EQ (segment.tempo, maximumRestoredTempoBpm);
    EXPECT_EQ (segment.durationSeconds, maximumRestoredSeconds);
    // Only shows that the bar count was reduced; the exact limit is left open here.
    EXPECT_LT (segment.bars, std::numeric_limits<int>::max());
    EXPECT_EQ (s.access.tempoEditor().getText(), "10000.000");
}

} // namespace quorvel
