/*
 * Runs the program's own round-trip checks, which save a project, load it again and compare. The
 * first three tests hand in a project file and also count what is left in its folder; the other
 * three use checks that take no input and must simply succeed.
 */
#include "project/ProjectDocumentFixtureVerification.h"
#include "project/ProjectFileService.h"
#include "project/ProjectPersistenceRoundTrip.h"
#include "project/ProjectStressTestGenerator.h"
#include "project/ScheduleRoundTripVerification.h"
#include "project/SegmentCueDocumentRoundTrip.h"

#include "export/ExportTestSupport.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST (RoundTripSelfCheck, FixtureRoundTripPassesAndLeavesNoFileBehind)
{
    exporttest::ScratchFolder scratch;
    const auto fixture = scratch.folder.getChildFile ("stress.qvproj");
    // Asserted, because without a saved fixture the check would only report a failed load.
    ASSERT_TRUE (ProjectFileService().saveProject (ProjectStressTestGenerator::create100CueProject(), fixture).succeeded());

    const auto result = verifyProjectFixtureRoundTrip (fixture);
    EXPECT_TRUE (result.succeeded()) << result.message;
    // The fixture itself is the one entry; a temporary file or folder left beside it would make
    // two.
    EXPECT_EQ (scratch.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST (RoundTripSelfCheck, MissingFixtureGivesTheLoadFailureAndNoTemporaryFile)
{
    exporttest::ScratchFolder scratch;
    const auto result = verifyProjectFixtureRoundTrip (scratch.folder.getChildFile ("absent.qvproj"));
    EXPECT_EQ (result.code, ProjectDocumentErrorCode::fileNotFound);
    EXPECT_EQ (scratch.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST (RoundTripSelfCheck, BrokenFixtureGivesTheLoadFailureUnchanged)
{
    exporttest::ScratchFolder scratch;
    const auto fixture = scratch.folder.getChildFile ("broken.qvproj");
    // The text breaks off after the first key, so it is not valid JSON.
    ASSERT_TRUE (fixture.replaceWithText ("{\"format\":"));

    // The expected failure comes from loading the file directly, so the test holds even if the
    // wording changes.
    const auto expected = ProjectFileService().loadProject (fixture).result;
    const auto result = verifyProjectFixtureRoundTrip (fixture);
    EXPECT_EQ (result.code, expected.code);
    EXPECT_EQ (result.message, expected.message);
    EXPECT_EQ (scratch.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST (RoundTripSelfCheck, PersistenceRoundTripKeepsABlockAcrossANonWorkingDay)
{
    const auto result = verifyProjectPersistenceRoundTrip();
    // front() on an empty vector is undefined, hence the check before the first error is printed.
    EXPECT_TRUE (result.isValid()) << (result.errors.empty() ? "" : result.errors.front());
}

TEST (RoundTripSelfCheck, SegmentCueSurvivesTheDocumentAndTheFile)
{
    const auto result = verifySegmentCueDocumentRoundTrip();
    EXPECT_TRUE (result.succeeded()) << result.message;
}

TEST (RoundTripSelfCheck, ScheduleSurvivesTheDocumentAndTheFile)
{
    const auto result = verifyScheduleRoundTrip();
    EXPECT_TRUE (result.succeeded()) << result.message;
}
