#pragma once

#include "project/ProjectStressTestGenerator.h"

#include <array>

namespace quorvel::testing
{

// The two versions of a project that the save-kill test's child process saves in turn; the
// generated 100-cue project makes each save long enough to be killed part-way.
inline std::array<Project, 2> makeSaveLoopVersions()
{
    auto first = ProjectStressTestGenerator::create100CueProject();
    auto second = first;
    second.getInfo().projectName += " (second version)";
    second.getCues().back().notes = "Changed in the second version.";
    return { first, second };
}

} // namespace quorvel::testing
