/*
 * Gives each outcome of a document operation a fixed number, with zero meaning that nothing
 * failed.
 */
#pragma once

#include <cstdint>

namespace quorvel
{

enum class ProjectDocumentErrorCode : std::int32_t
{
    none = 0,
    fileNotFound = 1,
    invalidExtension = 2,
    unsupportedFormat = 3,
    unsupportedVersion = 4,
    invalidProjectData = 5,
    readFailed = 6,
    writeFailed = 7,
    missingFilePath = 8
};

} // namespace quorvel
