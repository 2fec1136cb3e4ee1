/*
 * Checks that limitRestoredSegment brings the numbers of a restored segment into a usable range
 * without touching its name. One table pairs raw inputs with the expected outputs, and the loop
 * loads each row into a fresh segment, so no row can affect another.
 */
#include "calculator/RestoredSegmentLimits.h"
#include "core/RecommendationSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvel
{

TEST (RestoredSegmentLimits, AbsurdNumbersBecomeDefaultsOrLimits)
{
    const auto infinity = std::numeric_limits<double>::infinity();
    const auto notANumber = std::nan ("");
    const auto maxBars = (int) recommendation::maxSearchSteps;

    struct Case
    {
        const char* what;
        double tempo, seconds, tolerance;
        int bars, transitionBars;
        double expectedTempo, expectedSeconds, expectedTolerance;
        int expectedBars, expectedTransitionBars;
    };

    // Non-finite values are replaced before any clamping: -infinity seconds become the default
    // 10.0, not the lower limit 0. Finite values are clamped instead, so 1.0e300 BPM becomes 10000
    // and -5 becomes 0. The tolerance of 1.0e6 passes unchanged, so the tempo limit must not be
    // applied to it.
    const Case cases[] = {
        { "ordinary values stay", 123.456, 42.5, 7.0, 16, 5, 123.456, 42.5, 7.0, 16, 5 },
        { "limits stay", 10'000.0, 3'600'000.0, 0.0, maxBars, 0, 10'000.0, 3'600'000.0, 0.0, maxBars, 0 },
        { "not a number takes the default", notANumber, notANumber, notANumber, 8, 0, 120.0, 10.0, 3.0, 8, 0 },
        { "infinity takes the default", infinity, -infinity, infinity, 8, 0, 120.0, 10.0, 3.0, 8, 0 },
        { "too large is held at the limit", 1.0e300, 1.0e12, 1.0e6, std::numeric_limits<int>::max(),
          std::numeric_limits<int>::max(), 10'000.0, 3'600'000.0, 1.0e6, maxBars, maxBars },
        { "negative is held at 0", -5.0, -1.0, 3.0, -4, -2, 0.0, 0.0, 3.0, 0, 0 },
    };

    for (const auto& c : cases)
    {
        SegmentData segment;
        segment.name = "Cue 7";
        segment.tempo = c.tempo;
        segment.durationSeconds = c.seconds;
        segment.cueOptimiserToleranceBpm = c.tolerance;
        segment.bars = c.bars;
        segment.cueOptimiserTransitionOriginalBars = c.transitionBars;
        // Set to NaN in each row, so even the row of ordinary values proves that the effective
        // length comes back finite.
        segment.effectiveDurationSeconds = notANumber;

        const auto limited = limitRestoredSegment (segment);
        EXPECT_EQ (limited.tempo, c.expectedTempo) << c.what;
        EXPECT_EQ (limited.durationSeconds, c.expectedSeconds) << c.what;
        EXPECT_EQ (limited.cueOptimiserToleranceBpm, c.expectedTolerance) << c.what;
        EXPECT_EQ (limited.bars, c.expectedBars) << c.what;
        EXPECT_EQ (limited.cueOptimiserTransitionOriginalBars, c.expectedTransitionBars) << c.what;
        EXPECT_TRUE (std::isfinite (limited.effectiveDurationSeconds)) << c.what;
        EXPECT_EQ (limited.name, "Cue 7") << c.what;
    }
}

} // namespace quorvel
