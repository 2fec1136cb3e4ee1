/*
 * Moves a tap session from idle through recording to ended, and recomputes length and average
 * tempo after each tap. Ending a session keeps its taps and results readable until a reset or the
 * next tap clears them.
 */
#include "calculator/TapSession.h"

namespace quorvel
{

void TapSession::reset()
{
    tapTimesMs.clear();
    state = State::idle;
    source = Source::mouse;
    recordingStartTimeMs = 0.0;
    recordingEndTimeMs = 0.0;
    lastTapTimeMs = 0.0;
    elapsedSeconds = 0.0;
    averageBpm = 0.0;
}

// Does not store the tap itself; registerTap appends it right after, which is also what makes
// hasTaps true.
void TapSession::beginSession (double tapTimeMs, Source tapSource)
{
    state = State::recording;
    source = tapSource;
    recordingStartTimeMs = tapTimeMs;
    recordingEndTimeMs = 0.0;
    lastTapTimeMs = tapTimeMs;
    elapsedSeconds = 0.0;
    averageBpm = 0.0;
}

void TapSession::registerTap (double tapTimeMs, Source tapSource, double resetGapMs)
{
    // A tap after a finished session, or after a pause longer than the gap, starts afresh.
    if (state == State::ended || (hasTaps() && tapTimeMs - lastTapTimeMs > resetGapMs))
        reset();

    if (! hasTaps())
        beginSession (tapTimeMs, tapSource);

    // The latest tap decides the source, so a session may change device midway.
    source = tapSource;
    tapTimesMs.push_back (tapTimeMs);
    lastTapTimeMs = tapTimeMs;
    recordingEndTimeMs = 0.0;
    state = State::recording;
    recalculateDerivedValues();
}

bool TapSession::finishIfIdle (double nowMs, double idleTimeMs)
{
    // A pause of exactly idleTimeMs already ends the session, whereas registerTap restarts only
    // when the gap exceeds its limit.
    if (state != State::recording || ! hasTaps() || nowMs - lastTapTimeMs < idleTimeMs)
        return false;

    finishSession (nowMs);
    return true;
}

void TapSession::finishSession (double endTimeMs)
{
    if (! hasTaps())
    {
        reset();
        return;
    }

    recordingEndTimeMs = endTimeMs;
    state = State::ended;
}

void TapSession::recalculateDerivedValues()
{
    const auto count = tapTimesMs.size();
    elapsedSeconds = count >= 2 ? (tapTimesMs.back() - tapTimesMs.front()) / 1000.0 : 0.0;

    // n taps span n - 1 beat intervals.
    averageBpm = (count > 1 && elapsedSeconds > 0.0)
                     ? static_cast<double> (count - 1) * 60.0 / elapsedSeconds
                     : 0.0;
}

} // namespace quorvel
