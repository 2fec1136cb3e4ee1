/*
 * Three-step grade of a cue with fixed numeric values.
 */
#pragma once

namespace quorvel
{

enum class CueDifficulty
{
    standard = 0,
    difficult = 1,
    complex = 2
};

} // namespace quorvel
