#pragma once

#include "core/ProjectDocumentResult.h"

namespace quorvel
{

// Turns one calculator segment into a cue, adds it through the project document, saves, reopens
// in a second document and checks the cue came back. Leaves no file behind.
ProjectDocumentResult verifySegmentCueDocumentRoundTrip();

} // namespace quorvel
