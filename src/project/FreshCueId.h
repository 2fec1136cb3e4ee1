#pragma once

#include "core/CueId.h"
#include "core/Project.h"

namespace quorvel
{

// "cue-" and the 32 lower-case hexadecimal digits of a new random UUID, drawn again while a cue of
// the project has that id. Every new project cue gets its id here, whichever view makes it.
CueId makeFreshCueId (const Project& project);

} // namespace quorvel
