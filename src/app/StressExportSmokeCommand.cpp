/*
 * Carries out the export smoke run in steps that each stop it on failure: prepare the folder,
 * remove the old status file, run the test, write the new status. The test is passed in as a
 * function, so the steps around it do not depend on what it exports. Exit code 0 needs both a
 * passed test and a written status file.
 */
#include "app/StressExportSmokeCommand.h"

#include "core/LineEnds.h"
#include "core/PrivateTemporaryFolder.h"
#include "core/SafeFileWriter.h"
#include "project/ProjectStressTestGenerator.h"

#include <iostream>

namespace quorvel
{
namespace
{
    // The folder sits in the shared temporary folder, where another user could have prepared the path.
    juce::Result prepareFolder (const juce::File& folder)
    {
        const auto path = folder.getFullPathName().quoted();

        // Each status gets its own message, so the error stream tells which condition stopped the
        // run. The switch has no default; a value outside the listed ones falls through to the
        // general failure below it.
        switch (preparePrivateFolder (folder))
        {
            case PrivateFolderStatus::ready:
                return juce::Result::ok();
            case PrivateFolderStatus::couldNotCreate:
                return juce::Result::fail ("The smoke-test folder " + path + " could not be created.");
            case PrivateFolderStatus::symbolicLink:
                return juce::Result::fail ("The smoke-test folder " + path
                                           + " is a symbolic link; the smoke run does not write through links.");
            case PrivateFolderStatus::notAFolder:
                return juce::Result::fail ("The smoke-test folder " + path + " is not a folder.");
            case PrivateFolderStatus::otherOwner:
                return juce::Result::fail ("The smoke-test folder " + path + " belongs to another user.");
            case PrivateFolderStatus::couldNotMakePrivate:
                return juce::Result::fail ("The smoke-test folder " + path + " could not be made private.");
        }

        return juce::Result::fail ("The smoke-test folder " + path + " could not be prepared.");
    }

    bool writeStatusFile (const juce::File& statusFile, const juce::String& text)
    {
        return SafeFileWriter::writeText (statusFile, text).succeeded();
    }
} // namespace

bool StressExportSmokeCommand::isRequested (const juce::StringArray& commandLineParameters)
{
    for (const auto& parameter : commandLineParameters)
        if (parameter == switchName)
            return true;

    return false;
}

juce::File StressExportSmokeCommand::defaultFolder()
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (folderName);
}

juce::String StressExportSmokeCommand::statusText (const Outcome& outcome)
{
    // The message of a passed run is dropped, so a PASS file holds this one line only.
    if (outcome.passed)
        return "PASS\r\n";

    // A message of "a", line feed, "b" gives FAIL, CR LF, a, CR LF, b. The text passes through a
    // std::string as UTF-8 and is read back as UTF-8, which keeps characters beyond ASCII intact.
    return "FAIL\r\n" + juce::String::fromUTF8 (withCrLfLineEnds (outcome.message.toStdString()).c_str());
}

StressExportSmokeCommand::Outcome StressExportSmokeCommand::runProjectSmokeTest (const juce::File& folder)
{
    const auto result = ProjectStressTestGenerator::runExportSmokeTest (ProjectStressTestGenerator::create100CueProject(),
                                                                        folder);
    return { result.succeeded(), juce::String::fromUTF8 (result.message.c_str()) };
}

int StressExportSmokeCommand::run (const juce::File& folder, const SmokeRun& smokeRun) const
{
    // Nothing is written before the folder is ready, so this failure can be told only on the error
    // stream and by the exit code.
    if (const auto prepared = prepareFolder (folder); prepared.failed())
    {
        std::cerr << "FAIL: " << prepared.getErrorMessage() << std::endl;
        return exitCodeFail;
    }

    // A status file left by an earlier run must never stand for this one.
    const auto statusFile = folder.getChildFile (statusFileName);

    // Removed before the test starts, so a run that crashes halfway leaves no status file instead
    // of an old PASS. If it cannot be removed, the test does not run at all.
    if (statusFile.existsAsFile() && ! statusFile.deleteFile())
    {
        std::cerr << "FAIL: The old status file " << statusFile.getFullPathName() << " could not be removed."
                  << std::endl;
        return exitCodeFail;
    }

    Outcome outcome;

    // Calling an empty std::function would throw. The missing test becomes a failed outcome
    // instead, which still reaches the status file like any other.
    if (smokeRun)
        outcome = smokeRun (folder);
    else
        outcome = { false, "The export smoke run is not available in this build." };

    // Even a passed test counts as failed here, because a script reading the file would find no
    // result.
    if (! writeStatusFile (statusFile, statusText (outcome)))
    {
        std::cerr << "FAIL: The status file " << statusFile.getFullPathName() << " could not be written."
                  << std::endl;
        return exitCodeFail;
    }

    return outcome.passed ? exitCodePass : exitCodeFail;
}

} // namespace quorvel
