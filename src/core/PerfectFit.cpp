#include "core/CalculationEngine.h"
#include "core/EngineText.h"
#include "core/MusicalDurationFormatter.h"
#include "core/RecommendationSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace quorvel
{

namespace
{
    using engine::beatsToSeconds;
    using engine::formatSeconds;
    using engine::meterText;
    using engine::secondsToBeats;
    using engine::withDecimals;

    // Tempi and distances closer than this count as equal, so a length typed in decimal that is
    // "exactly" a whole-bar tempo is not split into slower and faster by binary rounding.
    constexpr double tieTolerance = 0.000001;

    // Below this many quarter notes the cue already ends on a barline.
    constexpr double barlineTolerance = 0.001;

    // A count printed from a double: integers stay exact below 2^53.
    constexpr double maxPrintableCount = 9.0e15;

    struct CompleteBarCandidate
    {
        int bars = 0;
        double bpm = 0.0;
        double distance = 0.0;
    };

    // The candidates are the tempi at which 1 to maxBars whole bars fill the length, ordered by
    // their distance from the current tempo, near-equal distances (within tieTolerance) by fewer
    // bars. Because the tempo rises with the bar count, the distance falls up to the current
    // tempo and rises after it, so the few candidates the order puts first are found by bisection
    // instead of building and sorting up to millions of candidates on every refresh.
    class WholeBarCandidates
    {
    public:
        WholeBarCandidates (double lengthSeconds, double quarterNotesPerBar, double currentTempo,
                            std::int64_t maxBars)
            : seconds (lengthSeconds), barLength (quarterNotesPerBar), current (currentTempo),
              lastBars (maxBars)
        {
        }

        std::optional<CompleteBarCandidate> nearest() const
        {
            const auto firstNotSlower = firstWhere ([this] (auto b) { return tempoOf (b) >= current; });
            auto closest = firstNotSlower;

            if (firstNotSlower > lastBars
                || (firstNotSlower > 1 && distanceOf (firstNotSlower - 1) <= distanceOf (firstNotSlower)))
                closest = firstNotSlower - 1;

            return fewestBarsTiedWith (closest);
        }

        std::optional<CompleteBarCandidate> slower() const
        {
            const auto lastSlower = firstWhere ([this] (auto b) { return tempoOf (b) >= current - tieTolerance; }) - 1;
            return fewestBarsTiedWith (lastSlower);
        }

        std::optional<CompleteBarCandidate> faster() const
        {
            const auto firstFaster = firstWhere ([this] (auto b) { return tempoOf (b) > current + tieTolerance; });

            if (firstFaster > lastBars)
                return std::nullopt;

            return candidate (firstFaster);
        }

    private:
        double seconds;
        double barLength;
        double current;
        std::int64_t lastBars;

        double tempoOf (std::int64_t bars) const
        {
            return (double) bars * barLength * 60.0 / seconds;
        }

        double distanceOf (std::int64_t bars) const
        {
            return std::abs (tempoOf (bars) - current);
        }

        CompleteBarCandidate candidate (std::int64_t bars) const
        {
            return { (int) bars, tempoOf (bars), distanceOf (bars) };
        }

        template <typename Predicate>
        std::int64_t firstWhere (Predicate&& holds) const
        {
            return recommendation::firstWhere (1, lastBars, holds);
        }

        // Among the candidates up to `bars`, whose distance falls as the bar count rises, the
        // one with the fewest bars whose distance is near-equal to that of `bars`.
        std::optional<CompleteBarCandidate> fewestBarsTiedWith (std::int64_t bars) const
        {
            if (bars < 1)
                return std::nullopt;

            const auto distance = distanceOf (bars);
            return candidate (recommendation::firstWhere (1, bars, [this, distance] (auto b)
                                                          {
                                                              return ! (std::abs (distanceOf (b) - distance) > tieTolerance);
                                                          }));
        }
    };

    CalculationResult::Section keepTempoSection (const SegmentData& segment, double lengthSeconds,
                                                 double beats, double quarterNotesPerBar,
                                                 const FrameRateOption& rate)
    {
        const auto barsExact = beats / quarterNotesPerBar;
        const auto wholeBars = std::max (0.0, std::floor (barsExact + tieTolerance));
        const auto remainder = std::max (0.0, beats - wholeBars * quarterNotesPerBar);

        CalculationResult::Section section;
        section.title = "Keep Tempo";
        section.description = "Reference-only view of the cue at the current tempo. Complete-bar options are shown separately.";

        if (remainder < barlineTolerance)
        {
            const auto printable = (juce::int64) std::min (wholeBars, maxPrintableCount);
            section.value = juce::String (printable) + " full bars at the current tempo";
            section.lines.add ("No ending bar adjustment needed");
        }
        else
        {
            const auto& tempo = segment.tempo;
            section.value = formatMusicalDuration (lengthSeconds, tempo, segment.timeSignature, rate).text;
            section.lines.add ("Ending bar: "
                               + formatMusicalDuration (beatsToSeconds (remainder, tempo), tempo,
                                                        segment.timeSignature, rate).text);
        }

        section.lines.add ("Reference Only");
        return section;
    }
} // namespace

CalculationResult CalculationEngine::solvePerfectFit (const SegmentData& segment, double durationSeconds,
                                                      const FrameRateOption& rate) const
{
    const auto tempo = segment.tempo;
    const auto numerator = std::max (1, segment.timeSignature.numerator);
    const auto denominator = std::max (1, segment.timeSignature.denominator);
    const auto quarterNotesPerBar = numerator * (4.0 / denominator);

    // An infinite length or tempo has no bar reading at all; it is shown as an empty cue.
    auto beats = secondsToBeats (durationSeconds, tempo);
    const auto readable = std::isfinite (beats);
    if (! readable)
        beats = 0.0;

    const auto barsExact = beats / quarterNotesPerBar;

    CalculationResult result;
    result.headline = "Perfect Fit";
    result.recommendationView = true;
    result.contextLine = "Target " + formatSeconds (durationSeconds, 3) + "  |  Current Tempo "
                       + withDecimals (tempo, 3) + " BPM" + "  |  " + meterText (numerator, denominator);
    result.sections.push_back (keepTempoSection (segment, durationSeconds, beats, quarterNotesPerBar, rate));

    const auto maxBars = std::max (64.0, std::ceil (barsExact) + 16.0);
    if (! readable || durationSeconds <= 0.0 || ! (maxBars <= (double) recommendation::maxSearchSteps))
        return result;

    const WholeBarCandidates candidates (durationSeconds, quarterNotesPerBar, tempo, (std::int64_t) maxBars);

    struct OptionSource
    {
        const char* name;
        std::optional<CompleteBarCandidate> candidate;
    };

    const OptionSource sources[] = { { "Slower Complete Fit", candidates.slower() },
                                     { "Nearest Complete Fit", candidates.nearest() },
                                     { "Faster Complete Fit", candidates.faster() } };

    for (const auto& source : sources)
    {
        const auto& candidate = source.candidate;

        if (! candidate || candidate->bars <= 0 || candidate->bpm <= 0.0)
            continue;

        const auto alreadyOffered = std::any_of (result.perfectFitOptions.begin(), result.perfectFitOptions.end(),
                                                 [&] (const auto& offered) { return offered.bars == candidate->bars; });
        if (alreadyOffered)
            continue;

        SelectedPerfectFitOption option;
        option.optionName = source.name;
        option.bars = candidate->bars;
        option.bpm = candidate->bpm;
        option.meterNumerator = numerator;
        option.meterDenominator = denominator;
        option.durationSeconds = durationSeconds;
        option.sourceBpm = tempo;
        option.sourceMeterNumerator = numerator;
        option.sourceMeterDenominator = denominator;
        option.isExportReady = true;
        option.completeWholeBars = true;

        CalculationResult::Section section;
        section.title = option.optionName;
        section.value = juce::String (option.bars) + (option.bars == 1 ? " Bar" : " Bars");
        section.lines.add (withDecimals (option.bpm, 3) + " BPM, " + meterText (numerator, denominator));
        section.lines.add ("Tempo distance: " + withDecimals (candidate->distance, 3) + " BPM");
        section.lines.add ("Complete whole-bar solution");
        section.optionIndex = (int) result.perfectFitOptions.size();
        section.selectable = true;
        section.selected = segment.selectedPerfectFitOption.has_value()
                        && samePerfectFitOption (*segment.selectedPerfectFitOption, option);

        result.perfectFitOptions.push_back (option);
        result.sections.push_back (section);
    }

    return result;
}

} // namespace quorvel
