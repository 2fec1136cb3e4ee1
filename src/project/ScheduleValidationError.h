/*
 * Pairs a code for a broken schedule rule with a readable message.
 */
#pragma once

#include "project/ScheduleValidationErrorCode.h"

#include <string>

namespace quorvel
{

struct ScheduleValidationError
{
    ScheduleValidationErrorCode code = ScheduleValidationErrorCode::invalidAssignmentRange;
    std::string message;
};

} // namespace quorvel
