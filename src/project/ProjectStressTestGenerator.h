#pragma once

#include "core/Project.h"
#include "core/ProjectDocumentResult.h"

#include <juce_core/juce_core.h>

namespace quorvel
{

// A fixed, generated 100-cue production and an end-to-end run of every project export and the
// project file over it: the application's built-in check of the whole project side.
class ProjectStressTestGenerator
{
public:
    // The same project on every call: a seeded generator with a hand-written mapping to real
    // numbers, so that every standard library produces identical durations and gaps.
    static Project create100CueProject();

    // That project's cues and blocks copied under new ids, a hundred at a time, until it holds at
    // least cueCount cues: the same calendar and kind of schedule, many times over. With calculator sessions, each cue carries
    // the largest session the calculator stores for a cue: two segments, each with a chosen
    // Cue Optimiser strategy of two regions and a chosen Perfect Fit option.
    static Project createProjectWithCues (int cueCount, bool withCalculatorSessions);

    // Checks the project, writes the PDF report, the cue list, the cue sheet and the project file
    // into the folder, reopens the project file and checks it again. The first failing step's
    // result comes back unchanged.
    static ProjectDocumentResult runExportSmokeTest (const Project& project, const juce::File& outputFolder);
};

} // namespace quorvel
