#pragma once

#include <cstdint>

// Shared by the whole-bar recommendation solvers (Perfect Fit and the Cue Optimiser).
namespace quorvel::recommendation
{

// The largest count of bars or grid steps a recommendation search may span. Ten hours at
// 300 BPM in 1/16 span 720,016 bars, so real cues stay far below it; past it a solver offers
// nothing, which keeps absurd lengths and tempi from producing meaningless bar counts and keeps
// every count well inside int and exactly representable as a double.
constexpr std::int64_t maxSearchSteps = 10'000'000;

// The first count in [first, last] for which the predicate holds, or last + 1 when there is none.
// The predicate must be monotone over the range (false for a prefix, then true), which holds for
// any test on a tempo that rises with the count. Needs about log2 (last - first) predicate calls,
// so a search over millions of bars costs a few dozen divisions.
template <typename Predicate>
std::int64_t firstWhere (std::int64_t first, std::int64_t last, Predicate&& holds)
{
    auto low = first;
    auto high = last + 1;

    while (low < high)
    {
        const auto middle = low + (high - low) / 2;

        if (holds (middle))
            high = middle;
        else
            low = middle + 1;
    }

    return low;
}

} // namespace quorvel::recommendation
