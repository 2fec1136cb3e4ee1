#pragma once

#include "core/ProjectDocumentErrorCode.h"

#include <string>
#include <vector>

namespace quorvel
{

// Outcome of a document, file or export operation: expected failures come back here, never thrown.
struct ProjectDocumentResult
{
    ProjectDocumentErrorCode code = ProjectDocumentErrorCode::none;
    std::string message;               // one sentence ending in a full stop; empty on success
    std::vector<std::string> details;  // file path, validation or schedule messages

    static ProjectDocumentResult success() { return {}; }

    static ProjectDocumentResult failure (ProjectDocumentErrorCode code, std::string message,
                                          std::vector<std::string> details)
    {
        ProjectDocumentResult result;
        result.code = code;
        result.message = std::move (message);
        result.details = std::move (details);
        return result;
    }

    bool succeeded() const { return code == ProjectDocumentErrorCode::none; }
};

} // namespace quorvel
