/*
 * Builds a small project with two scheduled cues, saves it, opens the file in a second document
 * and checks the schedule found there. The first step that fails ends the run and its result is
 * returned.
 */
#include "project/ScheduleRoundTripVerification.h"

#include "project/RoundTripSupport.h"
#include "project/ScheduleEngine.h"

namespace quorvel
{
namespace
{
Cue makeCue (const char* id, const char* cueName)
{
    auto cue = roundtrip::makeFixtureCue (id);
    cue.cueNumber = id;
    cue.cueName = cueName;
    return cue;
}

// The second cue's block spans a weekend that is not in the non-working list, so it must validate.
Project makeProject()
{
    auto project = roundtrip::makeFixtureProject ("Schedule Round Trip", "Verification Director",
                                                  "Verification Composer", "2026-07-01", "2026-07-14");
    project.getCalendar().setNonWorkingDays ({ LocalDate::fromIsoString ("2026-07-04"),
                                               LocalDate::fromIsoString ("2026-07-05") });
    return project;
}
} // namespace

ProjectDocumentResult verifyScheduleRoundTrip()
{
    TimelineDocument document;
    document.newProject (makeProject());

    for (const auto& cue : { makeCue ("cue-001", "Opening Titles"), makeCue ("cue-002", "Final Battle") })
        if (auto added = document.addCue (cue); ! added.succeeded())
            return added;

    if (auto result = document.assignCueToDate (CueId::fromString ("cue-001"), LocalDate::fromIsoString ("2026-07-01"));
        ! result.succeeded())
        return result;

    // The range runs up to the calendar's deadline, which the engine still accepts as inside the
    // project; 10 to 14 July also stays clear of the non-working 4th and 5th.
    if (auto result = document.assignCueToRange (CueId::fromString ("cue-002"), LocalDate::fromIsoString ("2026-07-10"),
                                                 LocalDate::fromIsoString ("2026-07-14"));
        ! result.succeeded())
        return result;

    // A separate document, so the checks below see what was read from the file and not what the
    // first one still holds.
    TimelineDocument reopened;
    if (auto result = roundtrip::saveAndReopen (document, reopened); ! result.succeeded())
        return result;

    const auto& project = reopened.getProject();
    // The count has to be checked separately, because a schedule that came back empty would pass
    // the validation below without an error.
    if (project.getScheduleAssignments().size() != 2)
        return roundtrip::mismatch ("Schedule round-trip did not preserve assignment count.");

    if (! ScheduleEngine().validateProjectSchedule (project).succeeded())
        return roundtrip::mismatch ("Reloaded schedule did not validate.");

    return ProjectDocumentResult::success();
}

} // namespace quorvel
