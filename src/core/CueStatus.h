/*
 * Progress of a cue with fixed numeric values, tested by Cue::isCompleted.
 */
#pragma once

namespace quorvel
{

enum class CueStatus
{
    inProgress = 0,
    completed = 1
};

} // namespace quorvel
