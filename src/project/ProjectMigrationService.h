#pragma once

#include "project/ProjectValidationResult.h"

#include <juce_core/juce_core.h>

namespace quorvel
{

// Brings a project document to the current format version before it is checked. Version 1 is
// the only version, so documents of version 1 pass unchanged and every other one is refused.
class ProjectMigrationService
{
public:
    // Always a copy of the document; refusals are added to the result.
    juce::var migrateToCurrentVersion (const juce::var& document, ProjectValidationResult& result) const;
};

} // namespace quorvel
