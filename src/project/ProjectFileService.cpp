#include "project/ProjectFileService.h"

#include "core/SafeFileWriter.h"
#include "core/Utf8Text.h"

#include <limits>
#include <string>
#include <string_view>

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

    return readProjectFile (file);
}

ProjectLoadResult ProjectFileService::readProjectFile (const juce::File& file) const
{
    ProjectLoadResult load;
    juce::MemoryBlock bytes;
    const auto readable = file.loadFileAsData (bytes) && bytes.getSize() <= static_cast<size_t> (std::numeric_limits<int>::max());
    const auto data = withoutUtf8ByteOrderMark (
        readable ? std::string_view (static_cast<const char*> (bytes.getData()), bytes.getSize()) : std::string_view());

    // Refused rather than repaired: loading a guess and saving it would overwrite the user's file.
    if (const auto invalid = findInvalidUtf8 (data))
    {
        const auto offset = *invalid + (bytes.getSize() - data.size());
        load.result = ProjectDocumentResult::failure (
            ProjectDocumentErrorCode::invalidProjectData, "Project file could not be loaded.",
            { "Project file is not UTF-8 text: the byte at offset " + std::to_string (offset)
              + " is not part of a character." });
        return load;
    }

    const auto text = juce::String::fromUTF8 (data.data(), static_cast<int> (data.size()));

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

    // The written file must load back before it may replace a saved project.
    ProjectLoadResult readBack;
    const auto written = SafeFileWriter::writeText (file, text, [this, &readBack] (const juce::File& temporary)
    {
        readBack = readProjectFile (temporary);
        return readBack.succeeded();
    });

    switch (written.failedStep)
    {
        case SafeFileWriter::Step::none:
            break;

        case SafeFileWriter::Step::createTemporary:
        case SafeFileWriter::Step::writeContent:
        case SafeFileWriter::Step::finishWriting:
            return ProjectDocumentResult::failure (ProjectDocumentErrorCode::writeFailed,
                                                   "Temporary project file could not be written.",
                                                   { describeFile (written.temporaryFile) });

        case SafeFileWriter::Step::checkWritten:
            return ProjectDocumentResult::failure (readBack.result.code,
                                                   "Temporary project file failed validation after writing.",
                                                   std::move (readBack.result.details));

        case SafeFileWriter::Step::replaceTarget:
            return ProjectDocumentResult::failure (ProjectDocumentErrorCode::writeFailed,
                                                   "Project file could not be safely replaced.", { describeFile (file) });
    }

    return ProjectDocumentResult::success();
}

} // namespace quorvel
