#include "ui/calculator/CueOptimiserTransition.h"

#include "core/RecommendationSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quorvel
{
namespace
{
    constexpr double defaultToleranceBpm = 3.0;
    constexpr double maximumToleranceBpm = 15.0;
    constexpr double roundingSlack = 1.0e-9;

    double quarterNotesPerBar (const SegmentData& segment)
    {
        const auto numerator = std::max (1, segment.timeSignature.numerator);
        const auto denominator = std::max (1, segment.timeSignature.denominator);
        return numerator * (4.0 / denominator);
    }

    // The bar count before rounding, or a negative value when the timing gives no usable span.
    double exactBars (const SegmentData& segment)
    {
        const auto tempo = segment.tempo;
        const auto seconds = segment.effectiveDurationSeconds;

        if (! std::isfinite (tempo) || ! std::isfinite (seconds) || tempo <= 0.0 || seconds <= 0.0)
            return -1.0;

        const auto bars = seconds * tempo / 60.0 / quarterNotesPerBar (segment);

        if (! (bars <= (double) recommendation::maxSearchSteps))
            return -1.0;

        return bars;
    }
} // namespace

int getCueOptimiserWholeToleranceBpm (const SegmentData& segment)
{
    auto tolerance = segment.cueOptimiserToleranceBpm;

    if (std::isnan (tolerance))
        tolerance = defaultToleranceBpm;

    return (int) std::round (std::clamp (tolerance, 0.0, maximumToleranceBpm));
}

int getCueOptimiserTransitionTotalBars (const SegmentData& segment)
{
    const auto bars = exactBars (segment);

    if (bars < 0.0)
        return 2;

    return std::max (2, (int) std::round (bars));
}

std::pair<int, int> getCueOptimiserValidTransitionRange (const SegmentData& segment)
{
    const auto total = getCueOptimiserTransitionTotalBars (segment);
    const std::pair<int, int> noneQualifies { 1, std::max (1, total - 1) };

    // A total of 2 comes from degenerate timing too; its only count is 1 either way.
    if (total <= 2)
        return { 1, 1 };

    const auto beatsPerBar = quarterNotesPerBar (segment);
    const auto tempo = segment.tempo;
    const auto seconds = segment.effectiveDurationSeconds;
    const auto tolerance = (double) getCueOptimiserWholeToleranceBpm (segment);
    // A whole-bar segment needs exactly its own tempo for every count, which rounding scatters a few
    // units in the last place either side; a count that close to a limit is within it.
    const auto slowest = std::max (0.001, tempo - tolerance) * (1.0 - roundingSlack);
    const auto fastest = (tempo + tolerance) * (1.0 + roundingSlack);

    const auto remainingSeconds = [&] (std::int64_t kept)
    {
        return seconds - 60.0 * (double) kept * beatsPerBar / tempo;
    };
    const auto requiredTempo = [&] (std::int64_t kept)
    {
        return 60.0 * (double) (total - kept) * beatsPerBar / remainingSeconds (kept);
    };

    // Keeping more bars leaves less time, so the counts that leave some time form a prefix.
    const auto lastWithTimeLeft = recommendation::firstWhere (1, total - 1, [&] (std::int64_t kept)
                                                              { return remainingSeconds (kept) <= 0.0; }) - 1;
    if (lastWithTimeLeft < 1)
        return noneQualifies;

    // Over that prefix the required tempo moves one way only (its slope's sign is that of the
    // rounding of the total), so the counts within tolerance form one run, found from both ends.
    std::int64_t first = 0;
    std::int64_t last = 0;

    if (requiredTempo (1) <= requiredTempo (lastWithTimeLeft))
    {
        first = recommendation::firstWhere (1, lastWithTimeLeft, [&] (std::int64_t kept)
                                            { return requiredTempo (kept) >= slowest; });
        last = recommendation::firstWhere (1, lastWithTimeLeft, [&] (std::int64_t kept)
                                           { return requiredTempo (kept) > fastest; }) - 1;
    }
    else
    {
        first = recommendation::firstWhere (1, lastWithTimeLeft, [&] (std::int64_t kept)
                                            { return requiredTempo (kept) <= fastest; });
        last = recommendation::firstWhere (1, lastWithTimeLeft, [&] (std::int64_t kept)
                                           { return requiredTempo (kept) < slowest; }) - 1;
    }

    if (first > last)
        return noneQualifies;

    return { (int) first, (int) last };
}

int getCueOptimiserTransitionPoint (const SegmentData& segment)
{
    const auto total = getCueOptimiserTransitionTotalBars (segment);
    const auto [lowest, highest] = getCueOptimiserValidTransitionRange (segment);
    const auto stored = segment.cueOptimiserTransitionOriginalBars;
    const auto point = stored > 0 ? stored : (total + 1) / 2;
    return std::clamp (point, lowest, highest);
}

} // namespace quorvel
