#pragma once

namespace quorvel
{

// The values are stored in session documents through their texts, but the engine dispatches on
// the numbers, so the order is fixed.
enum class CalcMode
{
    barsBeats = 0,
    tempo = 1,
    duration = 2,
    perfectFit = 3,
    cueOptimiser = 4
};

} // namespace quorvel
