#pragma once

#include <cmath>

namespace quorvel
{

// Values from the calculator go through floating-point solving, so two readings of one tempo,
// beat count or duration rarely match bit for bit. Closer than this, they are one value.
inline constexpr double musicalValueTolerance = 0.000001;

// True when the two values differ by strictly less than musicalValueTolerance.
inline bool sameMusicalValue (double a, double b)
{
    return std::abs (a - b) < musicalValueTolerance;
}

} // namespace quorvel
