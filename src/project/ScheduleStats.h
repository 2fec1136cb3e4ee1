/*
 * Carries the counts and percentage that TimelineDocument::calculateScheduleStats returns, all
 * zero until filled.
 */
#pragma once

#include <cstdint>

namespace quorvel
{

struct ScheduleStats
{
    std::int32_t workingDays = 0;
    std::int32_t scheduledCues = 0;
    std::int32_t unscheduledCues = 0;
    std::int32_t unscheduledWorkingDays = 0;
    double scheduledPercent = 0.0;
};

} // namespace quorvel
