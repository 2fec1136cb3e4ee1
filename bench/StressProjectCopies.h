#pragma once

#include "project/ProjectStressTestGenerator.h"

namespace quorvel::bench
{

// The stress project's cues and blocks copied under new ids until the project holds `cueCount`
// cues: the same calendar and the same kind of schedule, a hundred times over.
inline Project stressProjectWithCues (int cueCount)
{
    return ProjectStressTestGenerator::createProjectWithCues (cueCount, false);
}

} // namespace quorvel::bench
