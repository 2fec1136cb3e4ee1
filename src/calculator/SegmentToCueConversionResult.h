#pragma once

#include "core/Cue.h"
#include "core/ProjectDocumentResult.h"

namespace quorvel
{

// The outcome of turning calculator segments into a project cue; on failure the cue stays default.
struct SegmentToCueConversionResult
{
    ProjectDocumentResult result;
    Cue cue;

    bool succeeded() const { return result.succeeded(); }
};

} // namespace quorvel
