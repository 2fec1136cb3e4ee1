#pragma once

namespace quorvel
{

// Tolerance test for tempi, beats and durations: values from the calculator go through
// floating-point solving, so two readings of one musical value rarely match bit for bit.
// True when the two values differ by strictly less than 1e-6.
bool sameMusicalValue (double a, double b);

} // namespace quorvel
