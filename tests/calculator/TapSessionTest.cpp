/*
 * Checks how a tap-tempo session counts taps, derives a tempo from them and moves between idle,
 * recording and ended. Times are plain millisecond values handed in by the caller, so the tests
 * run without a clock. Sessions with taps are built through tapsAt, which registers a list of
 * times with one shared reset gap; the tests then finish, reset or extend the session and read its
 * getters. The gap decides whether a tap extends the running session or starts a new one.
 */
#include <gtest/gtest.h>

#include "calculator/TapSession.h"

using quorvel::TapSession;

namespace
{
constexpr double gapMs = 2500.0;

// Feeds the times in the order given, without sorting, so a test can also pass equal or falling
// times.
TapSession tapsAt (std::initializer_list<double> times, TapSession::Source source = TapSession::Source::keyboard)
{
    TapSession session;
    for (auto t : times)
        session.registerTap (t, source, gapMs);
    return session;
}
} // namespace

TEST (TapSession, StartsIdleWithMouseSourceAndNoValues)
{
    TapSession session;
    EXPECT_EQ (session.getState(), TapSession::State::idle);
    EXPECT_EQ (session.getTapSource(), TapSession::Source::mouse);
    EXPECT_FALSE (session.hasTaps());
    EXPECT_EQ (session.getTapCount(), 0);
    EXPECT_EQ (session.getAverageBpm(), 0.0);
}

TEST (TapSession, SingleTapRecordsWithoutTempo)
{
    const auto session = tapsAt ({ 1000.0 });
    EXPECT_TRUE (session.isRecording());
    EXPECT_EQ (session.getTapCount(), 1);
    EXPECT_EQ (session.getElapsedSeconds(), 0.0);
    EXPECT_EQ (session.getAverageBpm(), 0.0);
    EXPECT_EQ (session.getRecordingStartTimeMs(), 1000.0);
    EXPECT_EQ (session.getLastTapTimeMs(), 1000.0);
}

TEST (TapSession, FourTapsHalfASecondApartGive120Bpm)
{
    // Four taps span three intervals, and the intervals set the tempo: 3 * 60 / 1.5 s = 120 BPM.
    const auto session = tapsAt ({ 0.0, 500.0, 1000.0, 1500.0 });
    EXPECT_EQ (session.getTapCount(), 4);
    EXPECT_DOUBLE_EQ (session.getElapsedSeconds(), 1.5);
    EXPECT_DOUBLE_EQ (session.getAverageBpm(), 120.0);
}

TEST (TapSession, GapEqualToResetGapContinuesLongerGapRestarts)
{
    auto session = tapsAt ({ 0.0, 2500.0 });
    EXPECT_EQ (session.getTapCount(), 2);

    // 5001 is 2501 ms after the last tap, 1 ms over the gap, so the old taps are dropped and both
    // start time and source come from this tap.
    session.registerTap (5001.0, TapSession::Source::midi, gapMs);
    EXPECT_EQ (session.getTapCount(), 1);
    EXPECT_EQ (session.getRecordingStartTimeMs(), 5001.0);
    EXPECT_EQ (session.getTapSource(), TapSession::Source::midi);
    EXPECT_EQ (session.getAverageBpm(), 0.0);
}

TEST (TapSession, TapAfterFinishAlwaysStartsNewSession)
{
    auto session = tapsAt ({ 0.0, 500.0, 1000.0 });
    session.finishSession (1100.0);
    EXPECT_TRUE (session.hasEnded());
    EXPECT_EQ (session.getRecordingEndTimeMs(), 1100.0);
    EXPECT_EQ (session.getTapCount(), 3);
    EXPECT_DOUBLE_EQ (session.getAverageBpm(), 120.0);

    // Only 100 ms have passed since the last tap, well inside the gap, so it is the ended state
    // that forces the restart. The end time goes back to 0.
    session.registerTap (1100.0, TapSession::Source::mouse, gapMs);
    EXPECT_TRUE (session.isRecording());
    EXPECT_EQ (session.getTapCount(), 1);
    EXPECT_EQ (session.getRecordingEndTimeMs(), 0.0);
}

TEST (TapSession, FinishIfIdleEndsOnlyARecordingSessionIdleLongEnough)
{
    struct Case { double now; bool finishes; };
    // The last tap is at 1000, so the idle limit falls at 3500. A wait of exactly the gap already
    // finishes the session here, whereas registerTap still accepts a tap at that distance.
    const Case cases[] = { { 3499.0, false }, { 3500.0, true }, { 9000.0, true } };

    for (const auto& c : cases)
    {
        auto session = tapsAt ({ 500.0, 1000.0 });
        EXPECT_EQ (session.finishIfIdle (c.now, gapMs), c.finishes) << c.now;
        EXPECT_EQ (session.hasEnded(), c.finishes) << c.now;
        EXPECT_EQ (session.getRecordingEndTimeMs(), c.finishes ? c.now : 0.0) << c.now;
    }

    TapSession idle;
    EXPECT_FALSE (idle.finishIfIdle (1.0e9, gapMs));
    EXPECT_EQ (idle.getState(), TapSession::State::idle);

    auto ended = tapsAt ({ 0.0 });
    ended.finishSession (10.0);
    EXPECT_FALSE (ended.finishIfIdle (1.0e9, gapMs));
    EXPECT_EQ (ended.getRecordingEndTimeMs(), 10.0);
}

TEST (TapSession, FinishWithoutTapsResetsToIdleMouse)
{
    TapSession session;
    session.finishSession (50.0);
    EXPECT_EQ (session.getState(), TapSession::State::idle);
    EXPECT_EQ (session.getTapSource(), TapSession::Source::mouse);
    EXPECT_EQ (session.getRecordingEndTimeMs(), 0.0);
}

TEST (TapSession, ResetClearsEverythingAndSourceBecomesMouse)
{
    auto session = tapsAt ({ 0.0, 400.0 }, TapSession::Source::keyboard);
    session.reset();
    EXPECT_EQ (session.getState(), TapSession::State::idle);
    EXPECT_EQ (session.getTapSource(), TapSession::Source::mouse);
    EXPECT_EQ (session.getTapCount(), 0);
    EXPECT_EQ (session.getElapsedSeconds(), 0.0);
    EXPECT_EQ (session.getAverageBpm(), 0.0);
    EXPECT_EQ (session.getLastTapTimeMs(), 0.0);
    EXPECT_EQ (session.getRecordingStartTimeMs(), 0.0);
}

TEST (TapSession, OutOfOrderAndEqualTimesNeverDivideByZero)
{
    const auto equal = tapsAt ({ 100.0, 100.0 });
    EXPECT_EQ (equal.getElapsedSeconds(), 0.0);
    EXPECT_EQ (equal.getAverageBpm(), 0.0);

    // Elapsed time is last minus first, so a tap time that steps back gives (400 - 1000) / 1000 =
    // -0.6 s. The tempo then stays 0 instead of turning negative.
    const auto backwards = tapsAt ({ 1000.0, 400.0 });
    EXPECT_DOUBLE_EQ (backwards.getElapsedSeconds(), -0.6);
    EXPECT_EQ (backwards.getAverageBpm(), 0.0);
}
