#pragma once

namespace quorvel
{

// A meter as entered. Length computations count a part below 1 as 1; the stored values stay as
// typed so the screen shows what the user wrote.
struct TimeSignature
{
    int numerator = 4;
    int denominator = 4;
};

} // namespace quorvel
