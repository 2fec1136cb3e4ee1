/*
 * Loads and saves project files, turning each failure into an error code, a message and details.
 * Loading checks path and extension, then reads the bytes, checks that they are usable text and
 * deserializes them. Saving validates the project, serializes it and writes a temporary file,
 * which goes through the same reading code before it may replace the target.
 */
#include "project/ProjectFileService.h"

#include "core/RegularFileReader.h"
#include "core/SafeFileWriter.h"
#include "core/Utf8Text.h"

#include <optional>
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

// A case-sensitive substring search; an empty list gives false.
bool containsText (const std::vector<std::string>& messages, const char* needle)
{
    for (const auto& message : messages)
        if (message.find (needle) != std::string::npos)
            return true;

    return false;
}

// Why the bytes are not UTF-8 text that JSON can be read from, or nothing.
std::optional<std::string> findTextProblem (std::string_view bytes)
{
    // Tested first, because UTF-16 text would otherwise be reported as an invalid byte or a NUL,
    // which says less about the cause.
    if (looksLikeUtf16 (bytes))
        return std::string ("Project file is UTF-16 text, not UTF-8.");

    const auto data = withoutUtf8ByteOrderMark (bytes);

    // The invalid offset counts from after the byte-order mark, so the mark's length is added
    // back: with a 3-byte mark, offset 10 is reported as 13. The NUL search below runs on all the
    // bytes and needs no such correction.
    if (const auto invalid = findInvalidUtf8 (data))
        return "Project file is not UTF-8 text: the byte at offset " + std::to_string (*invalid + (bytes.size() - data.size()))
               + " is not part of a character.";

    // JSON allows no NUL outside a string nor inside one, and the text would end at it.
    if (const auto nul = bytes.find ('\0'); nul != std::string_view::npos)
        return "The byte at offset " + std::to_string (nul) + " is a NUL character, which JSON does not allow.";

    return std::nullopt;
}
} // namespace

bool ProjectFileService::hasProjectFileExtension (const juce::File& file)
{
    // The comparison ignores case, so "Film.QVPROJ" is accepted too.
    return file.hasFileExtension (".qvproj");
}

// Works on the wording of the messages, so rewording one of them where it is made can change the
// code returned here. The version test comes first: a list that matches both tests counts as
// unsupportedVersion. Anything unmatched, an empty list included, is invalidProjectData.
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

    // existsAsFile is false for a folder, so a folder's path is reported as not found as well.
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

// Leaves out the extension check of loadProject, and is used by saveProject to read its temporary
// file back. On each failure the returned project stays default-constructed, and result tells why.
ProjectLoadResult ProjectFileService::readProjectFile (const juce::File& file) const
{
    ProjectLoadResult load;
    const auto read = RegularFileReader::read (file, maxProjectFileBytes);

    switch (read.outcome)
    {
        case RegularFileReader::Outcome::ok:
            break;

        case RegularFileReader::Outcome::missing: // gone since it was looked at
            load.result = ProjectDocumentResult::failure (ProjectDocumentErrorCode::fileNotFound,
                                                          "Project file was not found.", { describeFile (file) });
            return load;

        case RegularFileReader::Outcome::empty:
            load.result = ProjectDocumentResult::failure (ProjectDocumentErrorCode::readFailed,
                                                          "Project file could not be read or is empty.",
                                                          { describeFile (file) });
            return load;

        // These outcomes share one message, so the reader's own detail is passed on instead of the
        // path to keep them apart.
        case RegularFileReader::Outcome::notRegularFile:
        case RegularFileReader::Outcome::permissionDenied:
        case RegularFileReader::Outcome::tooLarge:
        case RegularFileReader::Outcome::changed:
        case RegularFileReader::Outcome::failed:
            load.result = ProjectDocumentResult::failure (ProjectDocumentErrorCode::readFailed,
                                                          "Project file could not be read or is empty.", { read.detail });
            return load;
    }

    // Refused rather than repaired: loading a guess and saving it would overwrite the user's file.
    if (const auto textProblem = findTextProblem (read.bytes))
    {
        load.result = ProjectDocumentResult::failure (ProjectDocumentErrorCode::invalidProjectData,
                                                      "Project file could not be loaded.", { *textProblem });
        return load;
    }

    // A file holding nothing but a byte-order mark is not empty to the reader, yet has no text; it
    // gets the same error as an empty file instead of a JSON one.
    if (withoutUtf8ByteOrderMark (read.bytes).empty())
    {
        load.result = ProjectDocumentResult::failure (ProjectDocumentErrorCode::readFailed,
                                                      "Project file could not be read or is empty.",
                                                      { describeFile (file) });
        return load;
    }

    // Filled separately from load, so a project that was read halfway before an error does not
    // reach the caller.
    Project project;
    ProjectValidationResult reading;

    // The byte-order mark stays: the JSON reader skips it, so the offsets it names are the file's.
    if (serializer.deserializeFromJson (std::string_view (read.bytes), project, reading))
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

    // Missing parent folders are created as well, and a folder that already exists counts as
    // success.
    if (folder.createDirectory().failed())
        return ProjectDocumentResult::failure (ProjectDocumentErrorCode::writeFailed,
                                               "Project file directory could not be created.", { describeFile (folder) });

    // Checked before serializing, so an invalid project is turned down with its validation errors
    // and the existing file is not touched.
    auto checked = validateWritableProject (project);

    if (! checked.succeeded())
        return checked;

    const auto text = serializer.serializeToJson (project);

    // The written file must load back before it may replace a saved project.
    ProjectLoadResult readBack;
    // readBack lives outside the lambda so that the reason for a rejected file is still there for
    // the checkWritten case below.
    const auto written = SafeFileWriter::writeText (file, text, [this, &readBack] (const juce::File& temporary)
    {
        // The size limit for loading applies here too, so a project too large to be opened again
        // is not saved over the old file.
        readBack = readProjectFile (temporary);
        return readBack.succeeded();
    });

    switch (written.failedStep)
    {
        case SafeFileWriter::Step::none:
            break;

        // The details name the temporary file, since that is the one that could not be written.
        case SafeFileWriter::Step::createTemporary:
        case SafeFileWriter::Step::writeContent:
        case SafeFileWriter::Step::finishWriting:
            return ProjectDocumentResult::failure (ProjectDocumentErrorCode::writeFailed,
                                                   "Temporary project file could not be written.",
                                                   { describeFile (written.temporaryFile) });

        case SafeFileWriter::Step::checkWritten:
            // Passes on the code of the failed read, so a caller can tell unreadable bytes from
            // content that was rejected.
            return ProjectDocumentResult::failure (readBack.result.code,
                                                   "Temporary project file failed validation after writing.",
                                                   std::move (readBack.result.details));

        // By this point the temporary file was written and had loaded back; what failed is putting
        // it in the target's place.
        case SafeFileWriter::Step::replaceTarget:
            return ProjectDocumentResult::failure (ProjectDocumentErrorCode::writeFailed,
                                                   "Project file could not be safely replaced.", { describeFile (file) });
    }

    return ProjectDocumentResult::success();
}

} // namespace quorvel
