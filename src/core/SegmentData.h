#pragma once

#include "core/CalcMode.h"
#include "core/CalculationResult.h"
#include "core/SelectedPerfectFitOption.h"
#include "core/TimeSignature.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace quorvel
{

// One calculator segment: what the user typed, the cue it belongs to, the chosen recommendation
// and the effective timing that the calculator state derives from the whole list.
struct SegmentData
{
    int id = 1;
    juce::String name = "Segment 1";
    juce::String cueName = "Segment 1";
    juce::String cueNumber;
    juce::String sourceProjectCueId;
    int reelNumber = 1;
    bool hasReelNumber = false;
    juce::String startTimecode = "00:00:00:00";
    juce::String endTimecode = "00:00:10:00";
    juce::String fpsLabel = "24";
    TimeSignature timeSignature;
    double tempo = 120.0;
    int bars = 8;
    CalcMode mode = CalcMode::barsBeats;
    bool isDurationMode = false;
    bool isTapTempoMode = false;
    bool isMusicalMode = true;
    bool isChained = false;
    double cueOptimiserToleranceBpm = 3.0;
    int cueOptimiserTransitionOriginalBars = 0;   // below 1: half the bars, rounded up
    bool cueOptimiserTransitionReversed = false;
    std::optional<CalculationResult::OptimisedExportStrategy> selectedCueOptimiserStrategy;
    std::optional<SelectedPerfectFitOption> selectedPerfectFitOption;
    double durationSeconds = 10.0;
    juce::String effectiveStartTimecode = "00:00:00:00";
    juce::String effectiveEndTimecode = "00:00:10:00";
    double effectiveDurationSeconds = 10.0;   // negative when the end lies before the start
};

} // namespace quorvel
