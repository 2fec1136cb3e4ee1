#include <benchmark/benchmark.h>

#include <juce_core/juce_core.h>

// Baseline for the UTF-8 boundary between the project model and the calculator model.
static void utf8RoundTrip (benchmark::State& state)
{
    const std::string text = "R3 C12A \xe2\x80\x94 Jos\xc3\xa9 M\xc3\xbcller";
    for (auto _ : state)
        benchmark::DoNotOptimize (juce::String::fromUTF8 (text.c_str()).toStdString());
}
BENCHMARK (utf8RoundTrip);
