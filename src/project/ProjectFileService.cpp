#include "project/ProjectFileService.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace quorvel
{
namespace
{
std::string describeFile (const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

std::vector<std::string> toDetails (const ProjectValidationResult& validationResult)
{
    return validationResult.errors;
}

bool containsText (const std::vector<std::string>& messages, const char* needle)
{
    for (const auto& message : messages)
        if (message.find (needle) != std::string::npos)
            return true;

    return false;
}

// Writes every byte and forces them to the disk before the file may replace a saved project:
// otherwise a crash soon after the rename can leave an empty or partial project behind. Plain
// POSIX calls, because JUCE's file stream reports a short write on flushing as a success.
bool writeDurably (const juce::File& file, const juce::String& text)
{
    const auto handle = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);

    if (handle < 0)
        return false;

    const auto* bytes = text.toRawUTF8();
    auto remaining = std::strlen (bytes);
    auto ok = true;

    while (ok && remaining > 0)
    {
        const auto written = ::write (handle, bytes, remaining);

        if (written < 0)
        {
            ok = errno == EINTR;
            continue;
        }

        bytes += written;
        remaining -= (size_t) written;
    }

    ok = ok && ::fsync (handle) == 0;
    return ::close (handle) == 0 && ok;
}

// One rename within the folder, so the target is either the old file or the new one, never a
// mix. JUCE's own replacement falls back to copying, and to removing an empty folder that stands
// at the target's path.
bool replaceAtomically (const juce::File& temporary, const juce::File& target)
{
    if (std::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        return false;

    // Makes the rename itself durable; the new file is complete either way, so a failure here
    // does not undo the save.
    const auto folder = ::open (target.getParentDirectory().getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY);

    if (folder >= 0)
    {
        ::fsync (folder);
        ::close (folder);
    }

    return true;
}
} // namespace

bool ProjectFileService::hasProjectFileExtension (const juce::File& file)
{
    return file.hasFileExtension (".qvproj");
}

ProjectDocumentErrorCode ProjectFileService::classifyLoadFailure (const std::vector<std::string>& messages)
{
    if (containsText (messages, "formatVersion") || containsText (messages, "No migration path"))
        return ProjectDocumentErrorCode::unsupportedVersion;

    if (containsText (messages, "format is not supported"))
        return ProjectDocumentErrorCode::unsupportedFormat;

    return ProjectDocumentErrorCode::invalidProjectData;
}

ProjectDocumentResult ProjectFileService::validateWritableProject (const Project& project) const
{
    const auto validation = validator.validateProject (project);

    if (validation.isValid())
        return ProjectDocumentResult::success();

    return ProjectDocumentResult::failure (ProjectDocumentErrorCode::invalidProjectData,
                                           "Project data is not valid for saving.", toDetails (validation));
}

ProjectLoadResult ProjectFileService::loadProject (const juce::File& file) const
{
    ProjectLoadResult load;

    if (file == juce::File() || ! file.existsAsFile())
    {
        load.result = ProjectDocumentResult::failure (ProjectDocumentErrorCode::fileNotFound,
                                                      "Project file was not found.", { describeFile (file) });
        return load;
    }

    if (! hasProjectFileExtension (file))
    {
        load.result = ProjectDocumentResult::failure (ProjectDocumentErrorCode::invalidExtension,
                                                      "Project file must use the .qvproj extension.",
                                                      { describeFile (file) });
        return load;
    }

    const auto text = file.loadFileAsString();

    if (text.isEmpty())
    {
        load.result = ProjectDocumentResult::failure (ProjectDocumentErrorCode::readFailed,
                                                      "Project file could not be read or is empty.",
                                                      { describeFile (file) });
        return load;
    }

    Project project;
    ProjectValidationResult reading;

    if (serializer.deserializeFromJson (text, project, reading))
    {
        load.project = std::move (project);
        load.result = ProjectDocumentResult::success();
        return load;
    }

    load.result = ProjectDocumentResult::failure (classifyLoadFailure (reading.errors),
                                                  "Project file could not be loaded.", toDetails (reading));
    return load;
}

ProjectDocumentResult ProjectFileService::saveProject (const Project& project, const juce::File& file) const
{
    if (file == juce::File())
        return ProjectDocumentResult::failure (ProjectDocumentErrorCode::missingFilePath,
                                               "No project file path was provided.", {});

    if (! hasProjectFileExtension (file))
        return ProjectDocumentResult::failure (ProjectDocumentErrorCode::invalidExtension,
                                               "Project file must use the .qvproj extension.", { describeFile (file) });

    const auto folder = file.getParentDirectory();

    if (folder.createDirectory().failed())
        return ProjectDocumentResult::failure (ProjectDocumentErrorCode::writeFailed,
                                               "Project file directory could not be created.", { describeFile (folder) });

    auto checked = validateWritableProject (project);

    if (! checked.succeeded())
        return checked;

    const auto text = serializer.serializeToJson (project);

    // Named after the target with "_temp" and a random number, in the same folder and with the
    // same extension; deleted when this goes out of scope unless it has replaced the target.
    const juce::TemporaryFile temporary (file);

    if (! writeDurably (temporary.getFile(), text))
        return ProjectDocumentResult::failure (ProjectDocumentErrorCode::writeFailed,
                                               "Temporary project file could not be written.",
                                               { describeFile (temporary.getFile()) });

    auto readBack = loadProject (temporary.getFile());

    if (! readBack.succeeded())
        return ProjectDocumentResult::failure (readBack.result.code,
                                               "Temporary project file failed validation after writing.",
                                               std::move (readBack.result.details));

    if (! replaceAtomically (temporary.getFile(), file))
        return ProjectDocumentResult::failure (ProjectDocumentErrorCode::writeFailed,
                                               "Project file could not be safely replaced.", { describeFile (file) });

    return ProjectDocumentResult::success();
}

} // namespace quorvel
