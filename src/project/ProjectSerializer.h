#pragma once

#include "core/Project.h"
#include "project/ProjectValidationResult.h"

#include <juce_core/juce_core.h>

#include <string_view>

namespace quorvel
{

// Turns a project into its one-line JSON document and reads such a document back. Reading goes
// through parsing, migration, the document check, building the project and the model check; the
// caller's project changes only when every step passes.
class ProjectSerializer
{
public:
    juce::String serializeToJson (const Project& project) const;

    // False when the text was refused; then project is untouched and every message of the step
    // that refused it has been appended to result, after any messages already there.
    bool deserializeFromJson (const juce::String& text, Project& project, ProjectValidationResult& result) const;

    // The same for the bytes of a file, read as UTF-8 without a copy into a juce::String.
    bool deserializeFromJson (std::string_view bytes, Project& project, ProjectValidationResult& result) const;
};

} // namespace quorvel
