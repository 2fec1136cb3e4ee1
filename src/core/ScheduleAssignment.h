#pragma once

#include "core/CueId.h"
#include "core/LocalDate.h"

namespace quorvel
{

// One schedule block of a cue; both dates are included.
struct ScheduleAssignment
{
    CueId cueId;
    LocalDate startDate;
    LocalDate endDate;

    bool hasValidDateRange() const
    {
        return cueId.isValid() && startDate.isValid() && endDate.isValid() && startDate <= endDate;
    }
};

} // namespace quorvel
