#include "project/ProjectMigrationService.h"

#include "project/ProjectDocumentKeys.h"

namespace quorvel
{

juce::var ProjectMigrationService::migrateToCurrentVersion (const juce::var& document, ProjectValidationResult& result) const
{
    if (! projectKeys::isObject (document))
    {
        result.addError ("Document root must be a JSON object before migration.");
        return document;
    }

    const auto& version = projectKeys::getProperty (document, projectKeys::formatVersion);

    if (! version.isInt() || static_cast<int> (version) != 1)
        result.addError ("No migration path exists for this formatVersion.");

    return document;
}

} // namespace quorvel
