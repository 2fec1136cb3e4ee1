#pragma once

#include "core/ProjectDocumentResult.h"

namespace quorvel
{

// Schedules two cues through the project document, saves, reopens in a second document and
// checks that the blocks came back and still keep the schedule rules. Leaves no file behind.
ProjectDocumentResult verifyScheduleRoundTrip();

} // namespace quorvel
