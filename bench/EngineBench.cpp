/*
 * Times the calculation engine's solving for three modes, timecode conversion at every frame rate
 * in the table, and the clipboard summary of 100 segments. benchSegment builds the input for both
 * the solver and the summary runs. The solver runs share solveMode and differ only in the mode
 * passed to it, while lengthsAndTempi and everyRate supply the arguments when the benchmarks are
 * registered.
 */
#include "core/CalculationEngine.h"
#include "core/Timecode.h"

#include <benchmark/benchmark.h>

namespace
{
    using namespace quorvel;

    SegmentData benchSegment (CalcMode mode, double seconds, double tempo)
    {
        SegmentData segment;
        segment.mode = mode;
        segment.effectiveDurationSeconds = seconds;
        segment.tempo = tempo;
        // An off-grid tempo and a bar count that fills about the same length, so the musical text
        // has beats, note values and a frame remainder to write.
        segment.tempo += 0.37;
        // In 4/4 a bar lasts 240 / tempo seconds, so 600 s at 120 BPM holds 300 bars and gets 301.
        // The count uses the tempo as passed in, without the 0.37 offset.
        segment.bars = (int) (seconds * tempo / 240.0) + 1;
        return segment;
    }

    // Arguments: length in seconds, tempo in BPM.
    void solveMode (benchmark::State& state, CalcMode mode)
    {
        const CalculationEngine engine;
        const auto segment = benchSegment (mode, (double) state.range (0), (double) state.range (1));

        for (auto _ : state)
            benchmark::DoNotOptimize (engine.calculate (segment));
    }

    void lengthsAndTempi (benchmark::internal::Benchmark* bench)
    {
        // Four lengths times two tempi make eight runs for each mode.
        for (const auto seconds : { 10, 600, 7200, 36000 })
            for (const auto tempo : { 120, 300 })
                bench->Args ({ seconds, tempo });
    }

    void barsBeats (benchmark::State& state) { solveMode (state, CalcMode::barsBeats); }
    void tempo (benchmark::State& state) { solveMode (state, CalcMode::tempo); }
    void duration (benchmark::State& state) { solveMode (state, CalcMode::duration); }

    // Argument: position in the frame-rate table. One iteration is one time to text and back.
    void timecodeRoundTrip (benchmark::State& state)
    {
        const auto& rate = getFrameRateOptions()[(size_t) state.range (0)];
        double seconds = 3723.417;

        for (auto _ : state)
        {
            const auto text = Timecode::fromSeconds (seconds, rate);
            // The parsed time plus an offset becomes the next input, so each pass converts a
            // different time and depends on the result of the one before.
            seconds = Timecode::toSeconds (text, rate) + 0.731;
            benchmark::DoNotOptimize (seconds);
        }

        state.SetLabel (rate.label.toStdString());
    }

    void everyRate (benchmark::internal::Benchmark* bench)
    {
        // The table's size is read at registration, so a rate added to it gets its own run without
        // a change here.
        for (int i = 0; i < (int) getFrameRateOptions().size(); ++i)
            bench->Arg (i);
    }

    void clipboardSummary (benchmark::State& state)
    {
        const CalcMode modes[] = { CalcMode::barsBeats, CalcMode::tempo, CalcMode::duration,
                                   CalcMode::perfectFit, CalcMode::cueOptimiser };
        std::vector<SegmentData> segments;

        for (int i = 0; i < 100; ++i)
        {
            // Each of the five modes gets 20 segments, with lengths rising from 5 s to 727.7 s.
            auto segment = benchSegment (modes[i % 5], 5.0 + i * 7.3, 90.0 + i);
            segment.id = i + 1;
            segment.name = "Segment " + juce::String (i + 1);
            segments.push_back (segment);
        }

        const CalculationEngine engine;
        for (auto _ : state)
            benchmark::DoNotOptimize (engine.buildClipboardSummary (segments));
    }
} // namespace

BENCHMARK (barsBeats)->Apply (lengthsAndTempi);
BENCHMARK (tempo)->Apply (lengthsAndTempi);
BENCHMARK (duration)->Apply (lengthsAndTempi);
BENCHMARK (timecodeRoundTrip)->Apply (everyRate);
BENCHMARK (clipboardSummary)->Unit (benchmark::kMicrosecond);
