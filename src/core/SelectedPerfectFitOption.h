#pragma once

#include <juce_core/juce_core.h>

namespace quorvel
{

// One whole-bar tempo offered by Perfect Fit; a segment keeps a copy of the one the user chose.
struct SelectedPerfectFitOption
{
    juce::String optionName;
    int bars = 0;
    double bpm = 0.0;
    int meterNumerator = 4;
    int meterDenominator = 4;
    double durationSeconds = 0.0;
    double sourceBpm = 0.0;
    int sourceMeterNumerator = 4;
    int sourceMeterDenominator = 4;
    bool isExportReady = false;
    bool completeWholeBars = false;
};

// True when a stored option still describes the given one: names and whole numbers must match,
// tempi and lengths within 0.001 (inclusive), so a stored choice survives only tiny drifts.
bool samePerfectFitOption (const SelectedPerfectFitOption& a, const SelectedPerfectFitOption& b);

} // namespace quorvel
