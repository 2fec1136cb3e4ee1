#pragma once

#include "core/SelectedPerfectFitOption.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace quorvel
{

// What the engine returns for one segment: a headline with detail lines for the plain modes, or
// recommendation cards backed by Perfect Fit options or Cue Optimiser strategies.
struct CalculationResult
{
    // One constant-tempo stretch of an export strategy.
    struct OptimisedExportRegion
    {
        int regionIndex = 0;
        juce::String regionName;
        int bars = 0;
        double bpm = 0.0;
        int meterNumerator = 4;
        int meterDenominator = 4;
        double durationSeconds = 0.0;
    };

    // One export-ready tempo map; a segment keeps a copy of the one the user chose.
    struct OptimisedExportStrategy
    {
        juce::String strategyName;
        juce::String recommendationName;
        std::vector<OptimisedExportRegion> regions;
        int bars = 0;
        double bpm = 0.0;
        int meterNumerator = 4;
        int meterDenominator = 4;
        double totalDurationSeconds = 0.0;
        double startTimeSeconds = 0.0;
        double endTimeSeconds = 0.0;
        double transitionPointSeconds = 0.0;
        double transitionPercent = 0.0;
        juce::String notes;
        juce::String label;
        double sourceBpm = 0.0;
        int sourceMeterNumerator = 4;
        int sourceMeterDenominator = 4;
        bool isExportReady = false;
        bool completeMusicalStructure = false;
    };

    // One recommendation card.
    struct Section
    {
        juce::String title;
        juce::String value;
        juce::StringArray lines;
        int optionIndex = -1;   // into perfectFitOptions or strategies; -1 offers no choice
        bool selectable = false;
        bool selected = false;
        juce::String rating;
        juce::String description;
    };

    juce::String headline;
    juce::StringArray lines;
    bool recommendationView = false;
    juce::String heading;
    juce::String contextLine;
    std::vector<Section> sections;
    std::vector<OptimisedExportStrategy> strategies;
    std::vector<SelectedPerfectFitOption> perfectFitOptions;
};

// True when a stored strategy still describes the given one. Only the name and the regions'
// names, bars, meters, tempi and lengths count (tempi and lengths within 0.001, inclusive);
// labels, notes, totals and region indexes are presentation and are ignored.
bool sameStrategy (const CalculationResult::OptimisedExportStrategy& a,
                   const CalculationResult::OptimisedExportStrategy& b);

} // namespace quorvel
