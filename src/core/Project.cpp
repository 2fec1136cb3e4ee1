/*
 * Totals cue counts and lengths in one pass, then derives the remainder and daily pace; the dated
 * variant supplies the day count.
 */
#include "core/Project.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace quorvel
{

ProjectStats Project::calculateStats (int workingDaysLeft) const
{
    ProjectStats stats;
    stats.totalCues = static_cast<std::int32_t> (cues.size());
    stats.workingDaysLeft = workingDaysLeft;

    for (const auto& cue : cues)
    {
        stats.totalSeconds += cue.durationSeconds;

        if (cue.isCompleted())
        {
            ++stats.completedCues;
            stats.completedSeconds += cue.durationSeconds;
        }
    }

    stats.remainingCues = stats.totalCues - stats.completedCues;
    stats.remainingSeconds = stats.totalSeconds - stats.completedSeconds;

    // With zero or negative days the pace stays 0.0; otherwise 600 seconds over 5 days gives 120.
    if (workingDaysLeft > 0)
        stats.requiredSecondsPerDay = stats.remainingSeconds / workingDaysLeft;

    return stats;
}

ProjectStats Project::calculateStatsFrom (LocalDate today) const
{
    // Capped while still 64 bits wide, so a huge count cannot wrap in the cast.
    const auto left = std::min<std::int64_t> (calendar.countWorkingDaysLeft (today), std::numeric_limits<int>::max());
    return calculateStats (static_cast<int> (left));
}

} // namespace quorvel
