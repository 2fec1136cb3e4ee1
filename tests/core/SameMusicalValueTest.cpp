/*
 * Checks sameMusicalValue against a table of value pairs.
 */
#include "core/SameMusicalValue.h"

#include <gtest/gtest.h>

namespace quorvel
{

TEST (SameMusicalValueTest, ComparesWithinStrictTolerance)
{
    struct Case { double a; double b; bool same; };
    // The last two rows put the smaller value first, so comparing a plain a - b with the
    // tolerance, without its absolute value, would wrongly call them equal.
    const Case cases[] = { { 120.0, 120.0, true },
                           { 120.0, 120.0000005, true },
                           { 120.0000005, 120.0, true },
                           { 0.0, 0.000001, false },   // exactly the tolerance is a different value
                           { 0.0, 0.0000009, true },
                           { 120.0, 121.0, false },
                           { -3.0, 3.0, false } };

    for (const auto& c : cases)
        EXPECT_EQ (sameMusicalValue (c.a, c.b), c.same) << c.a << " vs " << c.b;
}

} // namespace quorvel
