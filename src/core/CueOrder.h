#pragma once

#include "core/Cue.h"

#include <string>

namespace quorvel
{

// -1 when a comes first, 1 when b does, 0 when equal. Digit runs compare as numbers of any
// length, letters without case, and white space before a token does not count.
int compareCueNumbersNatural (const std::string& a, const std::string& b);

// Strict weak order: reel, then cue number (natural), then the cue name lower-cased (A-Z only).
// Sort stably so that cues the order finds equal keep their project order.
bool cueComesBeforeInCueOrder (const Cue& a, const Cue& b);

} // namespace quorvel
