/*
 * Plain values describing a production, stored without any checks, so a deadline before the start
 * date is accepted here.
 */
#pragma once

#include "core/FrameRateSetting.h"
#include "core/LocalDate.h"

#include <cstdint>
#include <string>

namespace quorvel
{

// The header of a production.
struct ProjectInfo
{
    std::string projectName;
    std::string projectType;
    std::string director;
    std::string composer;
    FrameRateSetting fps;
    std::int32_t reels = 1;
    LocalDate startDate;
    LocalDate deadline;
};

} // namespace quorvel
