/*
 * Lets a parsed document through only when its formatVersion is the integer 1. The document is
 * returned in every case, so the caller has to look at the result to learn of a refusal.
 */
#include "project/ProjectMigrationService.h"

#include "project/ProjectDocumentKeys.h"

#include <string>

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

    const auto isInteger = version.isInt() || version.isInt64();

    // An integer above 1 is reported as newer; 0, a negative number, text or a missing key has no
    // migration path.
    if (isInteger && static_cast<juce::int64> (version) > 1)
        result.addError ("This file was made by a newer version of Quorvel (formatVersion "
                         + std::to_string (static_cast<juce::int64> (version)) + ").");
    else if (! version.isInt() || static_cast<int> (version) != 1)
        result.addError ("No migration path exists for this formatVersion.");

    return document;
}

} // namespace quorvel
