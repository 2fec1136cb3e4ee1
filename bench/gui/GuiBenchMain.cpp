#include "app/HeapSettings.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

// The views need JUCE's GUI side (fonts, the message manager) but no display: they paint into images.
int main (int argc, char** argv)
{
    quorvel::useApplicationHeapSettings();
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
