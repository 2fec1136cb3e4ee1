#pragma once

#include "project/ProjectStressTestGenerator.h"

#include <string>

namespace quorvel::bench
{

// The stress project's cues and blocks copied under new ids until the project holds `cueCount`
// cues: the same calendar and the same kind of schedule, a hundred times over.
inline Project stressProjectWithCues (int cueCount)
{
    const auto stress = ProjectStressTestGenerator::create100CueProject();

    if (cueCount <= static_cast<int> (stress.cues.size()))
        return stress;

    Project project = stress;
    project.cues.clear();
    project.scheduleAssignments.clear();

    for (int copy = 0; static_cast<int> (project.cues.size()) < cueCount; ++copy)
    {
        const auto suffix = "-" + std::to_string (copy);

        for (const auto& cue : stress.cues)
        {
            auto copied = cue;
            copied.id = CueId (cue.id.toString() + suffix);
            project.cues.push_back (std::move (copied));
        }

        for (const auto& block : stress.scheduleAssignments)
            project.scheduleAssignments.push_back ({ CueId (block.cueId.toString() + suffix), block.startDate,
                                                     block.endDate });
    }

    return project;
}

} // namespace quorvel::bench
