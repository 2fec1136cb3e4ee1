#include "support/TimeScale.h"

#include <gtest/gtest.h>

#include <limits>

namespace quorvel::testing
{
namespace
{
    // The same given values and answers as tests/app/time_scale.sh's table, which the scripts must match.
    struct Case
    {
        const char* given;
        double loadPerCore;
        double scale;
    };

    const Case cases[] = {
        { nullptr, 0.2, 1.0 },  // an idle machine never shortens a limit
        { nullptr, 2.5, 2.5 },
        { nullptr, 40.0, 16.0 }, // nor does a machine at five times its cores wait longer than 16 times
        { "", 3.0, 3.0 },        // set but empty is not given
        { "2.5", 9.0, 2.5 },     // given: the load is not read
        { "3", 0.0, 3.0 },
        { ".5e1", 0.0, 5.0 },
        { "5.", 0.0, 5.0 },
        { "0.5", 9.0, 1.0 },
        { "0", 9.0, 1.0 },
        { "16", 0.0, 16.0 },
        { "17", 0.0, 16.0 },
        { "1e6", 0.0, 16.0 },
        { "1e400", 0.0, 16.0 },  // beyond a double: still only 16
        { "1e-400", 9.0, 1.0 },
        { "abc", 9.0, 1.0 },     // not a number: 1, never the load
        { "2x", 9.0, 1.0 },
        { " 2", 9.0, 1.0 },
        { "-3", 9.0, 1.0 },
        { "0x10", 9.0, 1.0 },
        { "inf", 9.0, 1.0 },
        { "nan", 9.0, 1.0 },
        { "e5", 9.0, 1.0 },
        { "1e", 9.0, 1.0 },
    };
} // namespace

TEST (TestTimeScale, AGivenValueIsANumberBetween1And16AndAnythingElseCountsAs1)
{
    for (const auto& c : cases)
        EXPECT_EQ (timeScaleFor (c.given, c.loadPerCore), c.scale)
            << "given \"" << (c.given != nullptr ? c.given : "(unset)") << "\" at load " << c.loadPerCore;
}

TEST (TestTimeScale, AStretchedLimitStopsAtTheLargestIntInsteadOfWrapping)
{
    constexpr auto largest = std::numeric_limits<int>::max();
    EXPECT_EQ (scaleMs (5000, 1.0), 5000);
    EXPECT_EQ (scaleMs (5000, 2.25), 11250);
    EXPECT_EQ (scaleMs (1, 1.5), 2); // rounded up: a limit is never shortened
    EXPECT_EQ (scaleMs (largest / 2, 16.0), largest);
    EXPECT_EQ (scaleMs (largest, 16.0), largest);
    EXPECT_EQ (scaleMs (5000, 1.0e6), largest);
}

} // namespace quorvel::testing
