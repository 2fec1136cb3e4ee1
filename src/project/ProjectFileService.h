#pragma once

#include "core/ProjectDocumentResult.h"
#include "core/ProjectLoadResult.h"
#include "project/ProjectSerializer.h"
#include "project/ProjectValidator.h"

#include <juce_core/juce_core.h>

#include <cstddef>

namespace quorvel
{

// The only code that reads or writes project files. A save either replaces the target with a
// file that has been read back and checked, or leaves the target exactly as it was.
class ProjectFileService
{
public:
    ProjectLoadResult loadProject (const juce::File& file) const;
    ProjectDocumentResult saveProject (const Project& project, const juce::File& file) const;
    ProjectDocumentResult validateWritableProject (const Project& project) const;

    // The largest file taken for a project. A cue takes a few hundred bytes, or some kilobytes with
    // its calculator session, so even 10,000 cues with long sessions stay well below this; the bound
    // keeps a stray huge file from being read whole, and the tree JUCE builds from it, several times
    // its size, from filling memory.
    static constexpr std::size_t maxProjectFileBytes = 256 * 1024 * 1024;

    static bool hasProjectFileExtension (const juce::File& file);
    static ProjectDocumentErrorCode classifyLoadFailure (const std::vector<std::string>& messages);

private:
    // Reads and checks a project file whatever its name, such as a temporary file being saved.
    ProjectLoadResult readProjectFile (const juce::File& file) const;

    ProjectSerializer serializer;
    ProjectValidator validator;
};

} // namespace quorvel
