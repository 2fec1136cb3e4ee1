#include "project/ProjectPersistenceRoundTrip.h"

#include "project/ProjectSerializer.h"

namespace quorvel
{
namespace
{
LocalDate date (const char* iso) { return LocalDate::fromIsoString (iso); }

Cue makeCue (const char* id, const char* cueNumber, const char* cueName, CueDifficulty difficulty, CueStatus status)
{
    Cue cue;
    cue.id = CueId::fromString (id);
    cue.reelNumber = 1;
    cue.timecodeIn = "00:01:00:00";
    cue.timecodeOut = "00:02:00:00";
    cue.durationSeconds = 60.0;
    cue.cueNumber = cueNumber;
    cue.cueName = cueName;
    cue.difficulty = difficulty;
    cue.status = status;
    cue.notes = "Round-trip verification cue.";
    return cue;
}

// The second block runs across the project's one non-working day: neither the serializer nor the
// validators apply working-day rules, so it must survive as it is.
Project makeRoundTripProject()
{
    Project project;
    ProjectInfo info;
    info.projectName = "Round Trip Verification";
    info.projectType = "Feature Film";
    info.director = "Test Director";
    info.composer = "Test Composer";
    info.fps = FrameRateSetting { "24", 24.0, false };
    info.reels = 1;
    info.startDate = date ("2026-07-06");
    info.deadline = date ("2026-07-10");
    project.setInfo (info);

    ScheduleCalendar calendar;
    calendar.setStartDate (info.startDate);
    calendar.setDeadline (info.deadline);
    calendar.setNonWorkingDays ({ date ("2026-07-08") });
    project.setCalendar (calendar);

    project.addCue (makeCue ("cue-test-001", "1M01", "Opening", CueDifficulty::standard, CueStatus::completed));
    project.addCue (makeCue ("cue-test-002", "1M02", "Discovery", CueDifficulty::difficult, CueStatus::inProgress));
    project.addScheduleAssignment ({ CueId::fromString ("cue-test-001"), date ("2026-07-06"), date ("2026-07-06") });
    project.addScheduleAssignment ({ CueId::fromString ("cue-test-002"), date ("2026-07-07"), date ("2026-07-09") });
    return project;
}
} // namespace

ProjectValidationResult verifyProjectPersistenceRoundTrip()
{
    ProjectValidationResult result;
    const ProjectSerializer serializer;
    const auto text = serializer.serializeToJson (makeRoundTripProject());

    Project reloaded;
    if (! serializer.deserializeFromJson (text, reloaded, result))
        return result;

    if (reloaded.getCues().size() != 2)
        result.addError ("Round-trip project did not preserve cue count.");
    if (reloaded.getScheduleAssignments().size() != 2)
        result.addError ("Round-trip project did not preserve schedule assignment count.");
    if (reloaded.getInfo().projectName != "Round Trip Verification")
        result.addError ("Round-trip project did not preserve project metadata.");

    return result;
}

} // namespace quorvel
