#pragma once

#include "core/Project.h"
#include "project/ProjectValidationResult.h"

#include <juce_core/juce_core.h>

namespace quorvel
{

// The two checks on the roads between a project file and the open project. The document check
// names each fault by its place in the JSON document, the model check in plain words; both
// collect every fault instead of stopping at the first.
class ProjectValidator
{
public:
    ProjectValidationResult validateDocument (const juce::var& document) const;
    ProjectValidationResult validateProject (const Project& project) const;
};

} // namespace quorvel
