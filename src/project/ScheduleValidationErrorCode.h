/*
 * Gives each kind of schedule rule failure a fixed number, starting at 1.
 */
#pragma once

#include <cstdint>

namespace quorvel
{

enum class ScheduleValidationErrorCode : std::int32_t
{
    invalidAssignmentRange = 1,
    outsideProjectRange = 2,
    nonWorkingDay = 3,
    missingCueId = 4,
    unknownCue = 5,
    invalidCalendarRange = 6
};

} // namespace quorvel
