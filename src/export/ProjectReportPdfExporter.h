#pragma once

#include "core/Project.h"
#include "core/ProjectDocumentResult.h"
#include "export/ProjectReportDetails.h"

#include <juce_core/juce_core.h>

namespace quorvel
{

// Writes a project as a one-page US Letter PDF report: title and credits, a cue map, the project
// information, the summary figures and a footer with the logos, in a dark or a light style.
class ProjectReportPdfExporter
{
public:
    // Replaces the target only once the whole new file is on disk; on failure an existing file
    // stays as it was. Fails with writeFailed and "Could not create the PDF file." or
    // "Could not write the PDF file.".
    ProjectDocumentResult writeReport (const Project& project,
                                       const ProjectReportDetails& details,
                                       const juce::File& target) const;

    // The same with the moment of export given, which the "Date Generated" line and the count of
    // working days left are taken from; repeatable files need a fixed moment.
    ProjectDocumentResult writeReport (const Project& project,
                                       const ProjectReportDetails& details,
                                       const juce::File& target,
                                       juce::Time now) const;
};

} // namespace quorvel
