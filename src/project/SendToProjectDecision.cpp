/*
 * Decides what sending calculator segments to a project should lead to and prepares the values an
 * update needs, without changing the project. decideSendToProject tries its cases in a fixed
 * order: the cue the first segment came from, a missing cue or reel number, a reel outside the
 * project, a cue with the same reel and number, and last a new cue. Ids and cue numbers are
 * compared as juce::String converted from UTF-8.
 */
#include "project/SendToProjectDecision.h"

#include <algorithm>

namespace quorvel
{
namespace
{
    juce::String fromUtf8 (const std::string& text)
    {
        return juce::String::fromUTF8 (text.c_str(), static_cast<int> (text.size()));
    }

    // The pointer leads into the project's cue list and holds only while that list is unchanged.
    // An empty identifier finds nothing, so a segment without a source id can't match a cue.
    const Cue* findCueById (const Project& project, const juce::String& identifier)
    {
        if (identifier.isEmpty())
            return nullptr;

        const auto& cues = project.getCues();
        const auto found = std::find_if (cues.begin(), cues.end(),
                                         [&] (const Cue& cue) { return fromUtf8 (cue.id.toString()) == identifier; });
        return found != cues.end() ? &*found : nullptr;
    }

    // Every project cue the segments were opened from, in the segments' order, each once.
    std::vector<const Cue*> findStampedCues (const Project& project, const std::vector<SegmentData>& segments)
    {
        std::vector<const Cue*> stamped;

        // A segment whose id isn't found in the project is passed over.
        for (const auto& segment : segments)
            if (const auto* cue = findCueById (project, segment.sourceProjectCueId.trim()))
                if (std::find (stamped.begin(), stamped.end(), cue) == stamped.end())
                    stamped.push_back (cue);

        return stamped;
    }
} // namespace

juce::String cueNumberText (const Cue& cue)
{
    return fromUtf8 (cue.cueNumber).trim();
}

bool hasSameVisibleCueIdentity (const Cue& a, const Cue& b)
{
    const auto numberA = cueNumberText (a);
    const auto numberB = cueNumberText (b);
    return a.reelNumber == b.reelNumber && numberA.isNotEmpty() && numberB.isNotEmpty()
           && numberA.equalsIgnoreCase (numberB);
}

SendToProjectDecision decideSendToProject (const Project& project, const std::vector<SegmentData>& segments,
                                           const Cue& calculatorCue)
{
    SendToProjectDecision decision;
    // Only the first segment chooses the cue to update; if its id is empty or unknown, the later
    // segments' ids are not consulted for it.
    const auto sourceId = segments.empty() ? juce::String() : segments.front().sourceProjectCueId.trim();

    if (const auto* sourceCue = findCueById (project, sourceId))
    {
        // Segments opened from several project cues would all land in the first one and replace its
        // structure silently, so the others are named for the user to confirm.
        decision.road = SendToProjectRoad::updateSourceCue;
        // Copied, so the decision doesn't depend on the project's cue list staying as it is.
        decision.projectCue = *sourceCue;

        for (const auto* cue : findStampedCues (project, segments))
            if (cue->id != sourceCue->id)
                decision.otherSourceCues.push_back (*cue);

        return decision;
    }

    // Whether a reel was given is read from the first segment's flag, not from the number in
    // calculatorCue.
    if (cueNumberText (calculatorCue).isEmpty() || segments.empty() || ! segments.front().hasReelNumber)
    {
        decision.road = SendToProjectRoad::cueOrReelNumberMissing;
        return decision;
    }

    if (! isReelInProject (project, calculatorCue.reelNumber))
    {
        decision.road = SendToProjectRoad::reelOutsideProject;
        return decision;
    }

    const auto& cues = project.getCues();
    const auto match = std::find_if (cues.begin(), cues.end(),
                                     [&] (const Cue& cue) { return hasSameVisibleCueIdentity (cue, calculatorCue); });

    if (match != cues.end())
    {
        decision.road = SendToProjectRoad::confirmIdentityUpdate;
        decision.projectCue = *match;
        return decision;
    }

    decision.road = SendToProjectRoad::addNewCue;
    return decision;
}

int reelCountForImport (const Project& project)
{
    // A project with 0 reels still counts as 1, so reel 1 is accepted.
    return std::max (1, static_cast<int> (project.getInfo().reels));
}

bool isReelInProject (const Project& project, int reelNumber)
{
    return reelNumber <= reelCountForImport (project);
}

Cue prepareCueUpdate (Cue calculatorCue, const Cue& projectCue)
{
    // Any field not listed below keeps the calculator's value, so a new field that belongs to the
    // project has to be added to this list.
    auto prepared = std::move (calculatorCue);
    prepared.id = projectCue.id;
    prepared.cueName = projectCue.cueName;
    prepared.cueNumber = projectCue.cueNumber;
    prepared.reelNumber = projectCue.reelNumber;
    prepared.difficulty = projectCue.difficulty;
    prepared.status = projectCue.status;
    prepared.notes = projectCue.notes;
    return prepared;
}

std::vector<ScheduleAssignment> validScheduleBlocksOf (const Project& project, const CueId& cueId)
{
    std::vector<ScheduleAssignment> blocks;

    for (const auto& block : project.getScheduleAssignments())
        if (block.cueId == cueId && block.hasValidDateRange())
            blocks.push_back (block);

    return blocks;
}

bool hasSplitSchedule (const Project& project, const CueId& cueId)
{
    // Blocks without a valid range don't count, so one valid and one invalid block are not a
    // split.
    return validScheduleBlocksOf (project, cueId).size() > 1;
}

std::optional<ScheduleAssignment> originalScheduleBlock (const Project& project, const CueId& cueId)
{
    auto blocks = validScheduleBlocksOf (project, cueId);
    // Sorts a copy, so the project's order stays. Of blocks 6 to 9 and 6 to 7, which start
    // together, the one ending on the 7th comes first; exact equals keep the project's order.
    std::stable_sort (blocks.begin(), blocks.end(), [] (const ScheduleAssignment& a, const ScheduleAssignment& b)
                      {
                          if (a.startDate != b.startDate)
                              return a.startDate < b.startDate;

                          return a.endDate < b.endDate;
                      });

    if (blocks.empty())
        return std::nullopt;

    return blocks.front();
}
} // namespace quorvel
