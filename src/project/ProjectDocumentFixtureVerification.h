#pragma once

#include "core/ProjectDocumentResult.h"

#include <juce_core/juce_core.h>

namespace quorvel
{

// Loads an existing project file, saves it beside itself under a temporary name and loads that
// again; the name, cue count and block count must survive. Leaves no file behind.
ProjectDocumentResult verifyProjectFixtureRoundTrip (const juce::File& fixture);

} // namespace quorvel
