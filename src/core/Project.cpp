#include "core/Project.h"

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

    if (workingDaysLeft > 0)
        stats.requiredSecondsPerDay = stats.remainingSeconds / workingDaysLeft;

    return stats;
}

} // namespace quorvel
