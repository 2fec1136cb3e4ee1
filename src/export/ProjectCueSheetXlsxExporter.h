#pragma once

#include "core/Project.h"
#include "core/ProjectDocumentResult.h"
#include "export/ProjectReportDetails.h"

#include <juce_core/juce_core.h>

namespace quorvel
{

// Writes a project as an XLSX cue sheet: a "Cue Sheet" worksheet in cue order and a fixed
// "Cue Sheet Guide" worksheet. An existing file is replaced only by a completely written workbook.
class ProjectCueSheetXlsxExporter
{
public:
    ProjectDocumentResult writeCueSheet (const Project& project, const ProjectReportDetails& details,
                                         const juce::File& target) const;

    // The same with the moment of export given: the "Generated Date", the document properties and
    // the entries' time stamps are taken from it.
    ProjectDocumentResult writeCueSheet (const Project& project, const ProjectReportDetails& details,
                                         const juce::File& target, juce::Time now) const;
};

} // namespace quorvel
