/*
 * Builds the Cue Optimiser result: up to three tempo maps that make a segment end exactly with its
 * music, worked out from the segment's own tempo. solveMidiOptimiser clamps the segment's values
 * once into an OptimiserInput, and the three add functions read that shared input and append to
 * one result in card order. Each adds one section, but a strategy only when a usable tempo is
 * found, so a card that fails still shows its reason. The search limit must be checked before
 * them, because they turn bar counts into integers and size their searches from them.
 */
#include "core/CalculationEngine.h"
#include "core/EngineText.h"
#include "core/RecommendationSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace quorvel
{

namespace
{
    using engine::beatsToSeconds;
    using engine::floorToIntSaturating;
    using engine::secondsToBeats;
    using engine::withDecimals;
    using Region = CalculationResult::OptimisedExportRegion;
    using Strategy = CalculationResult::OptimisedExportStrategy;

    // Added before whole-number divisions so a length that is a whole count in decimal is not
    // rounded down by binary arithmetic.
    constexpr double countTolerance = 0.000001;

    constexpr double maxToleranceBpm = 15.0;

    // The slowest tempo a map may use: a tempo map cannot hold 0 BPM.
    constexpr double minTempoBpm = 0.001;

    constexpr double sixteenthInQuarterNotes = 0.25;

    // The first three names serve both as card title and as strategyName, which addStrategy copies
    // into recommendationName when that is empty. The last two label the regions of the transition
    // map.
    const juce::String oneTempoName { "One Tempo for Entire Cue" };
    const juce::String cleanTailName { "Clean Tail Bar" };
    const juce::String transitionName { "Transition Point" };
    const juce::String originalTempoName { "Original Tempo" };
    const juce::String engineeredTempoName { "Engineered Tempo" };

    juce::String formatBpm (double tempo)
    {
        return withDecimals (tempo, 3) + " BPM";
    }

    // Only ever given the clamped tolerance, so the rounded value fits an int.
    juce::String formatWholeBpm (double tempo)
    {
        return juce::String ((int) std::round (tempo)) + " BPM";
    }

    double bpmDelta (double tempo, double sourceTempo)
    {
        return tempo - sourceTempo;
    }

    // Zero and positive shifts get a plus sign, while a minus comes from withDecimals, so a shift
    // of -0.0001 reads "-0.000 BPM".
    juce::String formatSignedBpmDelta (double delta)
    {
        return juce::String (delta >= 0.0 ? "+" : "") + withDecimals (delta, 3) + " BPM";
    }

    juce::String starsForRating (int rating)
    {
        const auto filled = juce::jlimit (1, 5, rating);
        juce::String stars;

        for (int i = 0; i < 5; ++i)
            stars += juce::String::charToString (i < filled ? (juce::juce_wchar) 0x2605 : (juce::juce_wchar) 0x2606);

        return stars;
    }

    // Bar counts times numerators are formed in double: their int product can overflow for
    // absurd meters, and every count here stays exact below 2^53.
    double quarterNotesIn (int bars, int numerator, int denominator)
    {
        // The factor 4 / denominator turns the meter's beat unit into quarter notes: two bars of
        // 7/8 are 2 * 7 * 0.5 = 7. Meter parts below 1 count as 1, which keeps the division
        // defined.
        return (double) bars * std::max (1, numerator) * (4.0 / std::max (1, denominator));
    }

    // Negative bar counts last no time. At 120 BPM, 31 bars of 4/4 are 124 quarter notes, or 62
    // seconds.
    double barDurationSeconds (int bars, double tempo, int numerator, int denominator)
    {
        return beatsToSeconds (quarterNotesIn (std::max (0, bars), numerator, denominator), tempo);
    }

    // Inverse of barDurationSeconds: the tempo at which the bars fill the length, so 31 bars of
    // 4/4 in 62.5 s need 124 * 60 / 62.5 = 119.04 BPM. 0 stands for no tempo, and
    // addTransitionPoint tests for it.
    double bpmForBarsAndDuration (int bars, double seconds, int numerator, int denominator)
    {
        if (seconds <= 0.0 || bars <= 0)
            return 0.0;

        return quarterNotesIn (bars, numerator, denominator) * 60.0 / seconds;
    }

    juce::String formatRegionLine (const Region& region)
    {
        return region.regionName + ": " + juce::String (region.bars) + (region.bars == 1 ? " bar" : " bars")
             + " @ " + formatBpm (region.bpm) + ", " + engine::meterText (region.meterNumerator, region.meterDenominator);
    }

    // Leaves optionIndex and selectable untouched, as no strategy stands behind this card.
    CalculationResult::Section unavailableSection (const juce::String& title, const juce::String& reason)
    {
        CalculationResult::Section section;
        section.title = title;
        section.value = "Unavailable with current Tempo Tolerance";
        section.rating = starsForRating (3);
        section.lines.add (reason);
        section.lines.add ("Increase tolerance or choose another recommendation.");
        section.description = "Recommendation unavailable for this duration and tolerance.";
        return section;
    }

    Region makeRegion (const juce::String& name, int bars, double bpm, int numerator, int denominator,
                       double seconds)
    {
        Region region;
        region.regionName = name;
        region.bars = bars;
        region.bpm = bpm;
        region.meterNumerator = numerator;
        region.meterDenominator = denominator;
        region.durationSeconds = seconds;
        return region;
    }

    // Tempi a strategy may use: the source tempo plus or minus the tolerance, both ends included,
    // never below minTempoBpm; not-a-number is outside.
    struct TempoWindow
    {
        double low = minTempoBpm;
        double high = minTempoBpm;

        bool contains (double tempo) const
        {
            return low <= tempo && tempo <= high;
        }
    };

    // Everything the three strategies read from the segment, with their clamping done once.
    struct OptimiserInput
    {
        double lengthSeconds = 0.0;
        double sourceTempo = 0.0;
        double toleranceBpm = 0.0;
        int numerator = 4;
        int denominator = 4;
        double quarterNotesPerBar = 4.0;
        // At the source tempo: 62.5 s at 120 BPM gives 125 quarter notes and, in 4/4, 31.25 bars.
        double beats = 0.0;
        double barsExact = 0.0;
        TempoWindow window;
    };

    // Of the steps first..last, whose tempo rises with the step, the one whose tempo is inside the
    // window and closest to the source tempo; the lower step wins a tie. Returns 0 when no tempo
    // is inside. Bisection finds the window's edges and the source tempo's place, so the cost
    // stays a few dozen divisions for any length, where walking every bar would not.
    template <typename TempoOfStep>
    std::int64_t closestStepInside (std::int64_t last, const TempoWindow& window, double sourceTempo,
                                    TempoOfStep&& tempoOf)
    {
        using recommendation::firstWhere;
        // Both edges rely on tempoOf rising with the step; bisection could land on a wrong step
        // otherwise. Subtracting one turns the first step above the window into the last one at or
        // below its upper end.
        const auto firstInside = firstWhere (1, last, [&] (auto s) { return tempoOf (s) >= window.low; });
        const auto lastInside = firstWhere (1, last, [&] (auto s) { return tempoOf (s) > window.high; }) - 1;

        if (firstInside > lastInside)
            return 0;

        const auto firstNotSlower = firstWhere (1, last, [&] (auto s) { return tempoOf (s) >= sourceTempo; });
        // The source tempo lies between these two neighbouring steps, so no other step can be
        // closer. Clamping keeps both candidates inside the window when a neighbour falls outside
        // it or outside 1..last.
        const auto lower = juce::jlimit (firstInside, lastInside, firstNotSlower - 1);
        const auto upper = juce::jlimit (firstInside, lastInside, firstNotSlower);
        const auto distanceOf = [&] (auto s) { return std::abs (tempoOf (s) - sourceTempo); };

        return distanceOf (upper) < distanceOf (lower) ? upper : lower;
    }

    // Completes a strategy from its regions and its card, then stores both. Callers supply the
    // name and the regions in playing order; totals, source values and the transition point are
    // derived here.
    void addStrategy (CalculationResult& result, const SegmentData& segment, const OptimiserInput& input,
                      Strategy strategy, CalculationResult::Section section)
    {
        if (strategy.recommendationName.isEmpty())
            strategy.recommendationName = strategy.strategyName;

        strategy.label = section.value;
        strategy.notes = section.description;

        const auto hasRegions = ! strategy.regions.empty();
        strategy.isExportReady = hasRegions;
        strategy.completeMusicalStructure = hasRegions;
        strategy.totalDurationSeconds = input.lengthSeconds;
        strategy.startTimeSeconds = 0.0;
        strategy.endTimeSeconds = strategy.totalDurationSeconds;
        strategy.sourceBpm = input.sourceTempo;
        strategy.sourceMeterNumerator = input.numerator;
        strategy.sourceMeterDenominator = input.denominator;

        for (size_t i = 0; i < strategy.regions.size(); ++i)
            strategy.regions[i].regionIndex = (int) i + 1;

        if (hasRegions)
        {
            const auto& first = strategy.regions.front();
            strategy.bars = 0;

            for (const auto& region : strategy.regions)
                strategy.bars += region.bars;

            // A map with two regions reports the tempo and meter of the first, so a reversed
            // transition reports the engineered tempo.
            strategy.bpm = first.bpm;
            strategy.meterNumerator = first.meterNumerator;
            strategy.meterDenominator = first.meterDenominator;

            if (strategy.regions.size() >= 2)
            {
                strategy.transitionPointSeconds = first.durationSeconds;
                strategy.transitionPercent = strategy.totalDurationSeconds > 0.0
                                           ? strategy.transitionPointSeconds / strategy.totalDurationSeconds * 100.0
                                           : 0.0;
            }
        }

        // Read before the push below, so it is the strategy's own place in result.strategies.
        // Unavailable cards take no place there: if the first card fails, the second gets index 0.
        section.optionIndex = (int) result.strategies.size();
        section.selectable = true;
        // Compared while the strategy is still whole; the move below gives its contents away.
        section.selected = segment.selectedCueOptimiserStrategy.has_value()
                        && sameStrategy (*segment.selectedCueOptimiserStrategy, strategy);

        result.strategies.push_back (std::move (strategy));
        result.sections.push_back (std::move (section));
    }

    // Finds one tempo at which whole bars fill the cue. For 62.5 s of 4/4 at 120 BPM, 31 bars need
    // 119.04 BPM and 32 need 122.88, so a tolerance of 1 gives 31 bars and a tolerance of 0.5 goes
    // on to the sixteenth-note search.
    void addOneTempo (CalculationResult& result, const SegmentData& segment, const OptimiserInput& in)
    {
        const auto seconds = in.lengthSeconds;
        auto bestBars = 0;
        auto found = false;

        if (seconds > 0.0)
        {
            // The step closest to the source tempo is the exact bar count rounded down or up, so a
            // bound two past the rounded-up count includes it. withinSearchLimit repeats this
            // formula and the one for lastStep, and must change with them.
            const auto lastBars = (std::int64_t) std::max (1.0, std::ceil (in.barsExact) + 2.0);
            const auto bars = closestStepInside (lastBars, in.window, in.sourceTempo, [&] (auto b)
                                                 { return (double) b * in.quarterNotesPerBar * 60.0 / seconds; });

            if (bars > 0)
            {
                bestBars = (int) bars;
                found = true;
            }
            else
            {
                // No whole-bar tempo fits: look for a tempo on the sixteenth-note grid instead and
                // take the whole bars it holds. The map then uses the tempo at which those bars
                // fill the cue, which may lie outside the window.
                const auto lastStep = (std::int64_t) std::max (1.0, std::ceil (4.0 * in.beats) + 8.0);
                const auto step = closestStepInside (lastStep, in.window, in.sourceTempo, [&] (auto k)
                                                     { return 60.0 * ((double) k * sixteenthInQuarterNotes) / seconds; });

                if (step > 0)
                {
                    // For 10.6 s of 4/4 at 120 BPM with a tolerance of 2, five bars are too slow
                    // and six too fast. Step 85 gives 120.28 BPM and 21.25 quarter notes, hence 5
                    // bars, which then need 113.21 BPM. A grid length shorter than a bar still
                    // yields one bar.
                    const auto gridQuarterNotes = (double) step * sixteenthInQuarterNotes;
                    bestBars = std::max (1, floorToIntSaturating ((gridQuarterNotes + countTolerance) / in.quarterNotesPerBar));
                    found = true;
                }
            }
        }

        if (! found)
        {
            result.sections.push_back (unavailableSection (oneTempoName, "No single-tempo clean ending found within tolerance."));
            return;
        }

        const auto tempo = bpmForBarsAndDuration (bestBars, seconds, in.numerator, in.denominator);

        Strategy strategy;
        strategy.strategyName = oneTempoName;
        strategy.regions.push_back (makeRegion ("Entire Cue", bestBars, tempo, in.numerator, in.denominator, seconds));

        CalculationResult::Section section;
        section.title = oneTempoName;
        section.value = juce::String (bestBars) + (bestBars == 1 ? " Bar" : " Bars");
        section.rating = starsForRating (std::abs (tempo - in.sourceTempo) <= 0.25 ? 5 : 4);
        section.description = "The simplest possible one-tempo tempo map for the selected cue.";
        section.lines.add (formatBpm (tempo) + ", " + engine::meterText (in.numerator, in.denominator));
        section.lines.add ("Tempo shift: " + formatSignedBpmDelta (bpmDelta (tempo, in.sourceTempo)));
        section.lines.add ("Result: Ends precisely on a complete barline.");

        addStrategy (result, segment, in, std::move (strategy), std::move (section));
    }

    // bpm stays 0 until a meter fits the window, which addCleanTail reads as nothing found. The
    // largest double as score lets the first fit win.
    struct TailCandidate
    {
        int numerator = 0;
        int denominator = 4;
        double bpm = 0.0;
        double score = std::numeric_limits<double>::max();
    };

    // Keeps the full bars at the source tempo and puts what is left into one bar with its own
    // meter and tempo. For 62.5 s of 4/4 at 120 BPM that is 31 bars lasting 62 s and a 1/4 tail of
    // 0.5 s, still at 120 BPM.
    void addCleanTail (CalculationResult& result, const SegmentData& segment, const OptimiserInput& in)
    {
        const auto mainBars = floorToIntSaturating (in.barsExact + countTolerance);
        const auto mainSeconds = barDurationSeconds (mainBars, in.sourceTempo, in.numerator, in.denominator);
        // countTolerance can push the count up to the next whole bar, which makes the main part a
        // hair longer than the cue; the maximum turns that into an empty tail.
        const auto tailSeconds = std::max (0.0, in.lengthSeconds - mainSeconds);

        // The segment's own beat unit first; other units carry a penalty so the tail keeps the
        // cue's meter whenever a tempo in the window allows it.
        const int units[] = { in.denominator, 16, 8, 4, 2 };
        TailCandidate best;

        for (const auto unit : units)
        {
            // Units coarser than the segment's are skipped, as are those finer than sixteenths. A
            // denominator above 16 leaves no unit to try, so the card is then unavailable.
            if (unit < in.denominator || unit > 16)
                continue;

            for (int count = 1; count <= 16; ++count)
            {
                const auto quarterNotes = count * (4.0 / unit);
                const auto tempo = tailSeconds > 0.0 ? 60.0 * quarterNotes / tailSeconds : 0.0;

                if (! in.window.contains (tempo))
                    continue;

                // The penalty weighs as much as 1 BPM of distance. At 120 BPM in 4/4 with a
                // tolerance of 2, a 0.76 s tail fits no count of quarters and becomes 6/16 at
                // 118.42 BPM; 3/8 scores the same but is tried later, and only a strictly lower
                // score replaces the best.
                const auto score = std::abs (tempo - in.sourceTempo) + (unit != in.denominator ? 1.0 : 0.0);

                if (score < best.score)
                    best = { count, unit, tempo, score };
            }
        }

        // A tail needs at least one full bar before it, and a remainder of a millisecond or less
        // is too short to become a bar.
        if (! (in.sourceTempo > 0.0 && mainBars > 0 && best.bpm > 0.0 && tailSeconds > 0.001))
        {
            result.sections.push_back (unavailableSection (cleanTailName, "No musically valid tail bar found within tolerance."));
            return;
        }

        Strategy strategy;
        strategy.strategyName = cleanTailName;
        strategy.regions.push_back (makeRegion ("Main", mainBars, in.sourceTempo, in.numerator, in.denominator, mainSeconds));
        strategy.regions.push_back (makeRegion ("Tail", 1, best.bpm, best.numerator, best.denominator, tailSeconds));

        CalculationResult::Section section;
        section.title = cleanTailName;
        section.value = "Original tempo plus final tail bar";
        section.rating = starsForRating (std::abs (best.bpm - in.sourceTempo) <= 1.0 ? 5 : 4);
        section.description = "Main cue at original tempo, followed by one adjusted tail bar.";
        section.lines.add (formatRegionLine (strategy.regions[0]));
        section.lines.add (formatRegionLine (strategy.regions[1]));
        section.lines.add ("Keeps the primary writing tempo pristine.");
        section.lines.add ("Tail tempo shift: " + formatSignedBpmDelta (bpmDelta (best.bpm, in.sourceTempo)));
        section.lines.add ("Optimised for MIDI Tempo Map export");

        addStrategy (result, segment, in, std::move (strategy), std::move (section));
    }

    // Splits the cue at a barline: one part keeps the source tempo and the other gets the tempo
    // that fills the remaining time. For 62.5 s of 4/4 at 120 BPM the total is 31 bars, split by
    // default into 16 bars of 32 s and 15 bars in 30.5 s at 118.03 BPM.
    void addTransitionPoint (CalculationResult& result, const SegmentData& segment, const OptimiserInput& in)
    {
        // At least two bars, so that the clamp on sourceBars has a valid range and each side of
        // the split gets a bar.
        const auto totalBars = std::max (2, (int) std::round (in.barsExact));
        auto requested = segment.cueOptimiserTransitionOriginalBars;

        if (requested < 1)
            requested = (totalBars + 1) / 2;

        const auto sourceBars = juce::jlimit (1, totalBars - 1, requested);
        const auto engineeredBars = std::max (1, totalBars - sourceBars);
        const auto sourceSeconds = barDurationSeconds (sourceBars, in.sourceTempo, in.numerator, in.denominator);
        const auto engineeredSeconds = in.lengthSeconds - sourceSeconds;
        const auto engineeredTempo = bpmForBarsAndDuration (engineeredBars, engineeredSeconds, in.numerator, in.denominator);

        // When the source bars alone use up the cue, the remaining time is zero or negative and
        // nothing is left to fill.
        const auto offered = in.sourceTempo > 0.0 && in.lengthSeconds > 0.0 && engineeredSeconds > 0.0
                          && engineeredTempo > 0.0 && in.window.contains (engineeredTempo);
        if (! offered)
        {
            result.sections.push_back (unavailableSection (transitionName, "Selected split falls outside Tempo Tolerance."));
            return;
        }

        const auto original = makeRegion (originalTempoName, sourceBars, in.sourceTempo, in.numerator, in.denominator, sourceSeconds);
        const auto engineered = makeRegion (engineeredTempoName, engineeredBars, engineeredTempo, in.numerator, in.denominator,
                                            engineeredSeconds);
        // Reversal swaps the playing order only; bar counts and tempi stay as computed.
        const auto reversed = segment.cueOptimiserTransitionReversed;

        Strategy strategy;
        strategy.strategyName = transitionName;
        strategy.regions.push_back (reversed ? engineered : original);
        strategy.regions.push_back (reversed ? original : engineered);

        // References into the vector, taken after both pushes because a push may relocate the
        // regions, and last used before the strategy is moved out.
        const auto& first = strategy.regions[0];
        const auto& second = strategy.regions[1];

        CalculationResult::Section section;
        section.title = transitionName;
        section.value = juce::String (first.bars) + " / " + juce::String (second.bars) + " bars";
        section.rating = starsForRating (4);
        section.description = "Choose where the cue changes from tempo-loyal writing to the engineered tempo region.";
        section.lines.add (reversed ? "Direction: Engineered Tempo -> Original Tempo"
                                    : "Direction: Original Tempo -> Engineered Tempo");
        section.lines.add (formatRegionLine (first));
        section.lines.add (formatRegionLine (second));
        section.lines.add ("No unusual final bar.");
        section.lines.add ("Tempo Adjustment: " + formatSignedBpmDelta (bpmDelta (engineeredTempo, in.sourceTempo)));

        addStrategy (result, segment, in, std::move (strategy), std::move (section));
    }

    // Past the search limit (or for an infinite count) no bar count means anything musically.
    bool withinSearchLimit (const OptimiserInput& in)
    {
        if (! std::isfinite (in.beats) || ! std::isfinite (in.barsExact))
            return false;

        // Same bounds as the two searches in addOneTempo, kept as doubles so that a huge count is
        // compared before it is cast to an integer.
        const auto lastBars = std::max (1.0, std::ceil (in.barsExact) + 2.0);
        const auto lastSteps = std::max (1.0, std::ceil (4.0 * in.beats) + 8.0);
        const auto limit = (double) recommendation::maxSearchSteps;
        return lastBars <= limit && lastSteps <= limit;
    }
} // namespace

CalculationResult CalculationEngine::solveMidiOptimiser (const SegmentData& segment, double durationSeconds) const
{
    OptimiserInput in;
    in.lengthSeconds = durationSeconds;
    in.sourceTempo = segment.tempo > 0.0 ? segment.tempo : 0.0;

    // A tolerance that is not a number (only from a damaged session) allows no change at all.
    const auto tolerance = segment.cueOptimiserToleranceBpm;
    // Tested first because jlimit passes a not-a-number through: its comparisons are then false.
    in.toleranceBpm = std::isnan (tolerance) ? 0.0 : juce::jlimit (0.0, maxToleranceBpm, tolerance);

    in.numerator = std::max (1, segment.timeSignature.numerator);
    in.denominator = std::max (1, segment.timeSignature.denominator);
    in.quarterNotesPerBar = in.numerator * (4.0 / in.denominator);
    in.beats = secondsToBeats (in.lengthSeconds, in.sourceTempo);
    in.barsExact = in.quarterNotesPerBar > 0.0 ? in.beats / in.quarterNotesPerBar : 0.0;
    // A source of 120 BPM with a tolerance of 2 allows 118 to 122; at 5 BPM with 15 the lower end
    // stops at 0.001. With neither tempo nor tolerance the ends cross and no tempo is inside.
    in.window = { std::max (minTempoBpm, in.sourceTempo - in.toleranceBpm), in.sourceTempo + in.toleranceBpm };

    CalculationResult result;
    result.headline = "Cue Optimiser";
    result.recommendationView = true;
    result.heading = "CUE OPTIMISER RECOMMENDATIONS";
    result.contextLine = "Tempo Tolerance " + formatWholeBpm (in.toleranceBpm) + "  |  Source " + formatBpm (in.sourceTempo)
                       + "  |  " + engine::meterText (in.numerator, in.denominator);

    if (! withinSearchLimit (in))
    {
        // As for an empty cue: nothing is offered, each card gives its usual reason.
        in.lengthSeconds = 0.0;
        in.beats = 0.0;
        in.barsExact = 0.0;
    }

    addOneTempo (result, segment, in);
    addCleanTail (result, segment, in);
    addTransitionPoint (result, segment, in);
    return result;
}

} // namespace quorvel
