/*
 * Draws 200 ids for one project and requires each to be "cue-" plus 32 lower case hex digits and
 * different from those drawn before.
 */
#include "project/FreshCueId.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace quorvel
{

TEST (FreshCueIdTest, IsCueAndThirtyTwoLowerCaseHexDigitsUnusedInTheProject)
{
    Project project;

    for (const auto* id : { "cue-1", "CUE-A", "cue-segment-1" })
    {
        Cue cue;
        cue.id = CueId::fromString (id);
        project.addCue (cue);
    }

    std::set<std::string> drawn;

    for (int i = 0; i < 200; ++i)
    {
        const auto id = makeFreshCueId (project);
        ASSERT_TRUE (std::regex_match (id.toString(), std::regex ("cue-[0-9a-f]{32}"))) << id.toString();
        ASSERT_TRUE (drawn.insert (id.toString()).second) << id.toString() << " drawn twice";

        // Joins the project before the next draw, so makeFreshCueId has to avoid it too.
        Cue cue;
        cue.id = id;
        project.addCue (cue);
    }
}

} // namespace quorvel
