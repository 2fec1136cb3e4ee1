#pragma once

#include "project/ScheduleValidationError.h"

#include <vector>

namespace quorvel
{

// Every schedule rule a block breaks, in the order found; empty means the block may stand.
struct ScheduleResult
{
    std::vector<ScheduleValidationError> errors;

    bool succeeded() const { return errors.empty(); }

    void addError (ScheduleValidationErrorCode code, std::string message)
    {
        errors.push_back ({ code, std::move (message) });
    }
};

} // namespace quorvel
