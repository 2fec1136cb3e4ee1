#pragma once

#include "core/Project.h"
#include "core/ProjectDocumentResult.h"
#include "core/SameMusicalValue.h"

#include <juce_core/juce_core.h>

namespace quorvel
{

// Writes a project as a plain-text cue list: UTF-8 with CR LF line ends, scheduled cues first.
class ProjectCueListExporter
{
public:
    ProjectDocumentResult writeCueList (const Project& project, const juce::File& target) const;

    // The same with the moment of export given, which the "Generated" stamp and the count of
    // working days left are taken from; repeatable files need a fixed moment.
    ProjectDocumentResult writeCueList (const Project& project, const juce::File& target, juce::Time now) const;
};

} // namespace quorvel
