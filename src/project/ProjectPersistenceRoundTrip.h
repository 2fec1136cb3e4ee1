#pragma once

#include "project/ProjectValidationResult.h"

namespace quorvel
{

// Sends a small built-in project through the JSON serializer and back, with no file involved,
// and collects every difference it finds.
ProjectValidationResult verifyProjectPersistenceRoundTrip();

} // namespace quorvel
