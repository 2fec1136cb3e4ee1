/*
 * Pins down that a project result succeeds or fails by its code alone, whatever its message and
 * details hold, and that a default load result is a success with an empty project of one reel.
 */
#include "core/ProjectLoadResult.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST (ProjectDocumentResultTest, SuccessAndFailureAreDecidedByTheCodeAlone)
{
    const ProjectDocumentResult byDefault;
    EXPECT_TRUE (byDefault.succeeded());
    EXPECT_TRUE (ProjectDocumentResult::success().succeeded());
    EXPECT_TRUE (ProjectDocumentResult::success().message.empty());
    EXPECT_TRUE (ProjectDocumentResult::success().details.empty());

    const auto refused = ProjectDocumentResult::failure (ProjectDocumentErrorCode::invalidProjectData,
                                                         "Cue could not be updated.", {});
    EXPECT_FALSE (refused.succeeded());
    // The number itself is checked, so adding a code ahead of this one or changing the order of
    // the codes fails here.
    EXPECT_EQ (static_cast<int> (refused.code), 5);
    EXPECT_EQ (refused.message, "Cue could not be updated.");
    EXPECT_TRUE (refused.details.empty());

    const auto oddSuccess = ProjectDocumentResult::failure (ProjectDocumentErrorCode::none, "Odd.", { "a" });
    EXPECT_TRUE (oddSuccess.succeeded());

    const ProjectLoadResult load;
    EXPECT_TRUE (load.succeeded());
    EXPECT_TRUE (load.project.cues.empty());
    EXPECT_EQ (load.project.info.reels, 1);
}
