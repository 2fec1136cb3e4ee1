#pragma once

#include <cstdint>

namespace quorvel
{

// Summary figures of a project; the working-day count comes from the caller.
struct ProjectStats
{
    double totalSeconds = 0.0;
    double completedSeconds = 0.0;
    double remainingSeconds = 0.0;
    std::int32_t totalCues = 0;
    std::int32_t completedCues = 0;
    std::int32_t remainingCues = 0;
    std::int32_t workingDaysLeft = 0;
    double requiredSecondsPerDay = 0.0;

    // By music length, not by cue count.
    double completionRatio() const { return totalSeconds > 0.0 ? completedSeconds / totalSeconds : 0.0; }
};

} // namespace quorvel
