/*
 * Pins how a cue worked out in the calculator finds its way into a project. A decision is made
 * first: update the cue the segment came from, ask before updating one with the same number and
 * reel, add a new cue, or refuse because numbers are missing or the reel does not exist. For an
 * update, a second step merges the calculator's timing into the project cue. The schedule helpers
 * tell whether a cue's work is split over several valid blocks and which of them counts as the
 * original.
 */
#include "project/SendToProjectDecision.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel
{
namespace
{
Cue makeCue (const std::string& id, const std::string& number, int reel)
{
    Cue cue;
    cue.id = CueId::fromString (id);
    cue.cueNumber = number;
    cue.cueName = "Cue " + id;
    cue.reelNumber = reel;
    return cue;
}

// Two reels; cue-a is 1M1 on reel 1, cue-b is 2M1 on reel 2.
Project makeProject()
{
    ProjectInfo info;
    info.reels = 2;

    Project project;
    project.setInfo (info);
    project.addCue (makeCue ("cue-a", "1M1", 1));
    project.addCue (makeCue ("cue-b", "2M1", 2));
    return project;
}

// Reel entry is a flag of its own, because a reel number alone cannot show whether somebody typed
// it.
SegmentData segmentFrom (const juce::String& sourceId, bool hasReel = true)
{
    SegmentData segment;
    segment.sourceProjectCueId = sourceId;
    segment.hasReelNumber = hasReel;
    return segment;
}

TEST (SendToProjectDecisionTest, ChoosesTheRoadAndTheCueToUpdate)
{
    struct Case
    {
        const char* name;
        std::vector<SegmentData> segments;
        std::string calculatorNumber;
        int calculatorReel;
        int projectReels;
        SendToProjectRoad road;
        std::string projectCueId; // empty: no cue
    };

    // The checks run in a fixed order and the first that applies decides: a source cue found by
    // the first segment's ID, then a missing number or reel, then the reel limit, then the
    // identity match, then a new cue. Hence 2M1 on reel 2 is refused in a project of one reel
    // although cue-b has that identity, while a known source is updated even with reel 9. Source
    // IDs are case-sensitive after trimming; cue numbers are not, so "1m1" finds 1M1.
    const std::vector<Case> cases {
        { "source cue wins over the identity", { segmentFrom ("cue-a") }, "2M1", 2, 2, SendToProjectRoad::updateSourceCue, "cue-a" },
        { "source id is trimmed", { segmentFrom ("  cue-b\t") }, "", 1, 2, SendToProjectRoad::updateSourceCue, "cue-b" },
        { "source cue needs no number or reel", { segmentFrom ("cue-b", false) }, "", 9, 2, SendToProjectRoad::updateSourceCue, "cue-b" },
        { "source id is case-sensitive", { segmentFrom ("CUE-A") }, "7M1", 1, 2, SendToProjectRoad::addNewCue, "" },
        { "only the first segment names the source", { segmentFrom (""), segmentFrom ("cue-a") }, "7M1", 1, 2, SendToProjectRoad::addNewCue, "" },
        { "deleted source falls to the identity", { segmentFrom ("cue-gone") }, "1m1", 1, 2, SendToProjectRoad::confirmIdentityUpdate, "cue-a" },
        { "identity needs the same reel", { segmentFrom ("") }, "1M1", 2, 2, SendToProjectRoad::addNewCue, "" },
        { "identity ignores spaces around the number", { segmentFrom ("") }, " 2M1 ", 2, 2, SendToProjectRoad::confirmIdentityUpdate, "cue-b" },
        { "blank cue number", { segmentFrom ("") }, "   ", 1, 2, SendToProjectRoad::cueOrReelNumberMissing, "" },
        { "reel never entered", { segmentFrom ("", false) }, "1M1", 1, 2, SendToProjectRoad::cueOrReelNumberMissing, "" },
        { "missing numbers are checked before the reel", { segmentFrom ("", false) }, "", 9, 2, SendToProjectRoad::cueOrReelNumberMissing, "" },
        { "reel beyond the project", { segmentFrom ("") }, "1M1", 3, 2, SendToProjectRoad::reelOutsideProject, "" },
        { "reel check comes before the identity", { segmentFrom ("") }, "2M1", 2, 1, SendToProjectRoad::reelOutsideProject, "" },
        { "zero reels count as one", { segmentFrom ("") }, "9M9", 1, 0, SendToProjectRoad::addNewCue, "" },
        { "zero reels still refuse reel 2", { segmentFrom ("") }, "9M9", 2, 0, SendToProjectRoad::reelOutsideProject, "" },
        { "new cue", { segmentFrom ("") }, "3M1", 2, 2, SendToProjectRoad::addNewCue, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto project = makeProject();
        // The info is changed on a copy, so it has to be set again to reach the project.
        auto info = project.getInfo();
        info.reels = c.projectReels;
        project.setInfo (info);

        // This ID belongs to no project cue, so a match can only come from a segment's source or
        // from number and reel.
        auto calculatorCue = makeCue ("cue-segment-1", c.calculatorNumber, c.calculatorReel);
        const auto decision = decideSendToProject (project, c.segments, calculatorCue);

        EXPECT_EQ (decision.road, c.road);

        // A missing cue is written as an empty string, which lets one comparison cover both
        // outcomes without reading an empty optional.
        EXPECT_EQ (decision.projectCue.has_value() ? decision.projectCue->id.toString() : std::string(), c.projectCueId);

        EXPECT_TRUE (decision.otherSourceCues.empty());
    }
}

TEST (SendToProjectDecisionTest, NamesTheOtherSourceCuesOnceInSegmentOrder)
{
    auto project = makeProject();
    project.addCue (makeCue ("cue-c", "3M1", 1));

    // cue-b comes first and is therefore the cue to update, so its repeat is not listed as another
    // source. cue-gone is unknown and drops out, " cue-a " is trimmed, and the second cue-c adds
    // nothing, which leaves cue-c and cue-a.
    const std::vector<SegmentData> segments { segmentFrom ("cue-b"), segmentFrom ("cue-c"), segmentFrom ("cue-gone"),
                                              segmentFrom ("cue-b"), segmentFrom (" cue-a "), segmentFrom ("cue-c") };
    const auto decision = decideSendToProject (project, segments, makeCue ("cue-segment-1", "", 1));

    // Fatal, so that the cue is not read when another road without one was chosen; the size check
    // below guards the indexing in the same way.
    ASSERT_EQ (decision.road, SendToProjectRoad::updateSourceCue);
    EXPECT_EQ (decision.projectCue->id.toString(), "cue-b");
    ASSERT_EQ (decision.otherSourceCues.size(), 2u);
    EXPECT_EQ (decision.otherSourceCues[0].id.toString(), "cue-c");
    EXPECT_EQ (decision.otherSourceCues[1].id.toString(), "cue-a");
}

TEST (SendToProjectDecisionTest, UpdateKeepsTheProjectFieldsAndTakesTheCalculatorTiming)
{
    // Number, reel, name and timing all differ from the calculator's cue, so a field taken from
    // the wrong side shows up.
    auto projectCue = makeCue ("cue-a", "1M1", 2);
    projectCue.difficulty = CueDifficulty::complex;
    projectCue.status = CueStatus::completed;
    projectCue.notes = "strings only";
    projectCue.timecodeIn = "01:00:00:00";
    projectCue.durationSeconds = 5.0;

    auto calculatorCue = makeCue ("cue-segment-4", "9M9", 1);
    calculatorCue.cueName = "From the calculator";
    calculatorCue.timecodeIn = "01:02:03:04";
    calculatorCue.timecodeOut = "01:02:13:04";
    calculatorCue.durationSeconds = 10.0;
    calculatorCue.musicalStructure = MusicalStructure {};
    calculatorCue.calculatorSession = "session";

    // Both arguments are cues, so swapping them would still compile: the calculator's cue goes
    // first and the project's second.
    const auto prepared = prepareCueUpdate (calculatorCue, projectCue);

    EXPECT_EQ (prepared.id, projectCue.id);
    EXPECT_EQ (prepared.cueName, projectCue.cueName);
    EXPECT_EQ (prepared.cueNumber, "1M1");
    EXPECT_EQ (prepared.reelNumber, 2);
    EXPECT_EQ (prepared.difficulty, CueDifficulty::complex);
    EXPECT_EQ (prepared.status, CueStatus::completed);
    EXPECT_EQ (prepared.notes, "strings only");
    EXPECT_EQ (prepared.timecodeIn, "01:02:03:04");
    EXPECT_EQ (prepared.timecodeOut, "01:02:13:04");
    EXPECT_EQ (prepared.durationSeconds, 10.0);
    // An empty structure is enough, as only its presence is checked.
    EXPECT_TRUE (prepared.musicalStructure.has_value());
    EXPECT_EQ (prepared.calculatorSession, std::optional<std::string> ("session"));
}

TEST (SendToProjectDecisionTest, SplitScheduleAndOriginalBlockCountOnlyValidBlocks)
{
    const auto a = CueId::fromString ("cue-a");
    const auto b = CueId::fromString ("cue-b");
    auto project = makeProject();
    project.addScheduleAssignment ({ a, LocalDate { 2026, 3, 10 }, LocalDate { 2026, 3, 12 } });
    project.addScheduleAssignment ({ b, LocalDate { 2026, 1, 1 }, LocalDate { 2026, 1, 2 } });
    project.addScheduleAssignment ({ a, LocalDate { 2026, 3, 1 }, LocalDate { 2026, 2, 1 } }); // ends before it starts
    project.addScheduleAssignment ({ a, LocalDate { 2026, 3, 5 }, LocalDate { 2026, 3, 9 } });
    project.addScheduleAssignment ({ a, LocalDate { 2026, 3, 5 }, LocalDate { 2026, 3, 6 } });

    EXPECT_TRUE (hasSplitSchedule (project, a));
    // Four blocks belong to cue-a, but the one ending before it starts is left out. The other
    // cue's block does not count either.
    EXPECT_EQ (validScheduleBlocksOf (project, a).size(), 3u);

    const auto original = originalScheduleBlock (project, a);
    ASSERT_TRUE (original.has_value());
    // The earliest start wins, not the first stored block, and a tie goes to the earlier end: 5 to
    // 6 March beats 5 to 9 March although it was added later.
    EXPECT_EQ (original->startDate, (LocalDate { 2026, 3, 5 }));
    EXPECT_EQ (original->endDate, (LocalDate { 2026, 3, 6 }));

    // One valid block beside an invalid one is no split.
    Project single = makeProject();
    single.addScheduleAssignment ({ a, LocalDate { 2026, 3, 1 }, LocalDate { 2026, 2, 1 } });
    single.addScheduleAssignment ({ a, LocalDate { 2026, 4, 1 }, LocalDate { 2026, 4, 2 } });
    EXPECT_FALSE (hasSplitSchedule (single, a));
    // The reversed block starts a month earlier but is passed over, so the only valid one is the
    // original.
    EXPECT_EQ (originalScheduleBlock (single, a)->startDate, (LocalDate { 2026, 4, 1 }));

    // A cue without blocks is no error: it is simply not split and has no original block.
    EXPECT_FALSE (hasSplitSchedule (project, CueId::fromString ("cue-none")));
    EXPECT_FALSE (originalScheduleBlock (project, CueId::fromString ("cue-none")).has_value());
}
} // namespace
} // namespace quorvel
