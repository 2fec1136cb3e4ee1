/*
 * Times the generated stress project twice: built alone, and built then put through the export
 * smoke test, which needs a folder on disk.
 */
#include <benchmark/benchmark.h>

#include "project/ProjectStressTestGenerator.h"

using namespace quorvel;

// The whole smoke run as the command line runs it: generate, check, three exports, save, reopen, check.
static void smokeRun (benchmark::State& state)
{
    // One folder serves every iteration; the random UUID keeps concurrent runs apart.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("quorvel-bench-smoke-" + juce::Uuid().toString());
    for (auto _ : state)
    {
        const auto project = ProjectStressTestGenerator::create100CueProject();
        const auto result = ProjectStressTestGenerator::runExportSmokeTest (project, folder);
        // A failure is reported as an error with its message, not as a timing.
        if (! result.succeeded())
            state.SkipWithError (result.message.c_str());
    }
    // Outside the loop, so deletion is not timed.
    folder.deleteRecursively();
}
BENCHMARK (smokeRun)->Unit (benchmark::kMillisecond);

static void generateStressProject (benchmark::State& state)
{
    // DoNotOptimize keeps the otherwise unused project from being optimised away.
    for (auto _ : state)
        benchmark::DoNotOptimize (ProjectStressTestGenerator::create100CueProject());
}
BENCHMARK (generateStressProject)->Unit (benchmark::kMicrosecond);
