#pragma once

#include "core/Project.h"
#include "core/ProjectDocumentResult.h"

namespace quorvel
{

// The project is meaningful only when the load succeeded.
struct ProjectLoadResult
{
    ProjectDocumentResult result;
    Project project;

    bool succeeded() const { return result.succeeded(); }
};

} // namespace quorvel
