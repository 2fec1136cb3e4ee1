#include "core/CalculationEngine.h"

#include <benchmark/benchmark.h>

namespace
{
    // Cue lengths in seconds (10 s, 10 minutes, 2 hours, 10 hours) times the two tempi.
    void cueShapes (benchmark::internal::Benchmark* bench)
    {
        for (const auto seconds : { 10, 600, 7200, 36000 })
            for (const auto tempo : { 120, 300 })
                bench->Args ({ seconds, tempo });
    }

    quorvel::SegmentData segmentFor (const benchmark::State& state, quorvel::CalcMode mode)
    {
        quorvel::SegmentData segment;
        segment.mode = mode;
        segment.effectiveDurationSeconds = (double) state.range (0);
        segment.tempo = (double) state.range (1);
        return segment;
    }

    void solve (benchmark::State& state, const quorvel::SegmentData& segment)
    {
        const quorvel::CalculationEngine engine;

        for (auto _ : state)
            benchmark::DoNotOptimize (engine.calculate (segment));
    }

    void perfectFit (benchmark::State& state)
    {
        solve (state, segmentFor (state, quorvel::CalcMode::perfectFit));
    }

    void cueOptimiser (benchmark::State& state)
    {
        solve (state, segmentFor (state, quorvel::CalcMode::cueOptimiser));
    }

    // Tolerance 0 at a tempo that no whole bar and no sixteenth of the grid reaches: a full walk
    // would visit every bar and then every sixteenth of the cue before giving up.
    void cueOptimiserWorstCase (benchmark::State& state)
    {
        auto segment = segmentFor (state, quorvel::CalcMode::cueOptimiser);
        segment.tempo += 0.0123457;
        segment.cueOptimiserToleranceBpm = 0.0;
        solve (state, segment);
    }

    // The finest meter a real cue uses makes the longest bar search.
    void cueOptimiserWorstCaseSixteenths (benchmark::State& state)
    {
        auto segment = segmentFor (state, quorvel::CalcMode::cueOptimiser);
        segment.tempo += 0.0123457;
        segment.cueOptimiserToleranceBpm = 0.0;
        segment.timeSignature = { 1, 16 };
        solve (state, segment);
    }
} // namespace

BENCHMARK (perfectFit)->Apply (cueShapes);
BENCHMARK (cueOptimiser)->Apply (cueShapes);
BENCHMARK (cueOptimiserWorstCase)->Apply (cueShapes);
BENCHMARK (cueOptimiserWorstCaseSixteenths)->Apply (cueShapes);
