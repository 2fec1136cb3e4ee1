/*
 * Holds the state of a tap-tempo run and the values derived from it. The caller feeds taps through
 * registerTap and polls finishIfIdle with the current time, both on the same clock, since the
 * times are subtracted from each other.
 */
#pragma once

#include <vector>

namespace quorvel
{

// One run of tapped beats. It owns no clock: every time comes from the caller in milliseconds,
// so the screen passes its hi-res counter and tests pass plain numbers.
class TapSession
{
public:
    enum class State : int
    {
        idle = 0,
        recording = 1,
        ended = 2
    };

    enum class Source : int
    {
        keyboard = 0,
        mouse = 1,
        midi = 2
    };

    TapSession() = default;

    void reset();
    void registerTap (double tapTimeMs, Source tapSource, double resetGapMs);
    // Returns true only on the call that ends the session, so a poller can react once.
    bool finishIfIdle (double nowMs, double idleTimeMs);
    void finishSession (double endTimeMs);

    bool hasTaps() const { return ! tapTimesMs.empty(); }
    State getState() const { return state; }
    Source getTapSource() const { return source; }
    bool isRecording() const { return state == State::recording; }
    bool hasEnded() const { return state == State::ended; }
    int getTapCount() const { return static_cast<int> (tapTimesMs.size()); }

    double getRecordingStartTimeMs() const { return recordingStartTimeMs; }
    // Stays 0 until the session ends, then holds the time passed in by the caller, not that of the
    // last tap.
    double getRecordingEndTimeMs() const { return recordingEndTimeMs; }
    double getLastTapTimeMs() const { return lastTapTimeMs; }
    // Measured from first to last tap, so the idle wait before the end is not counted.
    double getElapsedSeconds() const { return elapsedSeconds; }
    double getAverageBpm() const { return averageBpm; }

private:
    void beginSession (double tapTimeMs, Source tapSource);
    void recalculateDerivedValues();

    // Empty exactly when the state is idle.
    std::vector<double> tapTimesMs;
    State state = State::idle;
    Source source = Source::mouse;
    double recordingStartTimeMs = 0.0;
    double recordingEndTimeMs = 0.0;
    double lastTapTimeMs = 0.0;
    double elapsedSeconds = 0.0;
    double averageBpm = 0.0;
};

} // namespace quorvel
