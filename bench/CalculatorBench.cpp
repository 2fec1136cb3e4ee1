/*
 * Times four calculator jobs at fixed sizes: rebuilding the timeline after an edit, building the
 * CSV export, a session text round trip, and writing a MIDI file. Each benchmark fills an AppState
 * from the same deterministic segment generator before its timed loop, so that setup stays out of
 * the figures. The session and MIDI runs then read the segments back from the AppState instead of
 * using the generated list directly.
 */
#include <benchmark/benchmark.h>

#include "calculator/AppState.h"
#include "calculator/CalculatorSessionSnapshot.h"
#include "calculator/MidiTempoMapExporter.h"
#include "calculator/SegmentToCueConverter.h"
#include "core/FrameRateOption.h"
#include "core/Timecode.h"

using namespace quorvel;

namespace
{
// A working calculator list: consecutive timecode segments at a few frame rates, every third
// one chained, with varied meters and modes.
std::vector<SegmentData> makeSegments (int count)
{
    // Rates repeat every four segments, modes every three and meters every ten, so a combination
    // of the three comes round again only after 60 segments.
    const char* rates[] = { "24", "25", "29.97 DF", "23.976" };
    const CalcMode modes[] = { CalcMode::barsBeats, CalcMode::tempo, CalcMode::duration };
    std::vector<SegmentData> segments;

    for (int i = 0; i < count; ++i)
    {
        auto segment = makeDefaultSegment (i + 1);
        const auto& rate = findFrameRate (rates[i % 4]);
        segment.fpsLabel = rate.label;
        // Starts lie 7.5 s apart and each segment lasts 7.25 s, which leaves a quarter-second gap:
        // i = 2 runs from 15.0 s to 22.25 s.
        segment.startTimecode = Timecode::fromSeconds (i * 7.5, rate);
        segment.endTimecode = Timecode::fromSeconds (i * 7.5 + 7.25, rate);
        segment.isChained = i % 3 == 0;
        segment.mode = modes[i % 3];
        segment.tempo = 90.0 + i % 40;
        // Numerators run from 3 to 7 over 4 or 8; i = 7 gives 5/8.
        segment.timeSignature = { 3 + i % 5, i % 2 == 0 ? 4 : 8 };
        segments.push_back (segment);
    }

    return segments;
}

void appStateTimelineRebuild (benchmark::State& state)
{
    AppState appState;
    appState.replaceSegments (makeSegments (static_cast<int> (state.range (0))));

    for (auto _ : state)
    {
        // The added millisecond is never taken back, so no pass repeats the input of the one
        // before it.
        appState.updateSegment (0, [] (SegmentData& s) { s.durationSeconds += 0.001; });
        benchmark::DoNotOptimize (appState.getTotalTimelineSeconds());
    }

    // Counting segments as items gives a per-segment rate that can be compared across the three
    // list sizes.
    state.SetItemsProcessed (state.iterations() * state.range (0));
}
BENCHMARK (appStateTimelineRebuild)->Arg (10)->Arg (100)->Arg (1000);

void csvExportOf1000Segments (benchmark::State& state)
{
    AppState appState;
    appState.replaceSegments (makeSegments (1000));

    for (auto _ : state)
        benchmark::DoNotOptimize (appState.buildCsvExport());
}
BENCHMARK (csvExportOf1000Segments)->Unit (benchmark::kMillisecond);

void sessionDocumentRoundTripOf1000Segments (benchmark::State& state)
{
    AppState appState;
    appState.replaceSegments (makeSegments (1000));
    const auto segments = appState.getSegments();
    std::vector<SegmentData> restored;

    for (auto _ : state)
    {
        const auto text = serializeCalculatorSession (segments);
        benchmark::DoNotOptimize (deserializeCalculatorSession (text, restored));
    }
}
BENCHMARK (sessionDocumentRoundTripOf1000Segments)->Unit (benchmark::kMillisecond);

void midiWritingOf200RegionCue (benchmark::State& state)
{
    // 200 chained calculator segments, all markers on: the marker names read the whole session.
    auto segments = makeSegments (200);
    for (auto& segment : segments)
        segment.isChained = true;

    AppState appState;
    appState.replaceSegments (segments);
    const auto conversion = SegmentToCueConverter().convert (appState.getSegments());

    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("quorvel-bench-", "", false);
    // getNonexistentChildFile only picks an unused name, so the folder has to be created before
    // the exporter can write into it.
    folder.createDirectory();
    const auto file = folder.getChildFile ("cue.mid");
    const MidiExportOptions everything { true, true, true };

    for (auto _ : state)
        benchmark::DoNotOptimize (MidiTempoMapExporter().writeTempoMap (conversion.cue, file, everything));

    folder.deleteRecursively();
}
BENCHMARK (midiWritingOf200RegionCue)->Unit (benchmark::kMicrosecond);
} // namespace
