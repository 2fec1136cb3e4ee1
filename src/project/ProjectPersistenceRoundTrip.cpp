/*
 * Checks that ProjectSerializer can read back what it writes, using two fixed cues with one
 * schedule block each. The cues differ in difficulty and status, so more than the default words
 * pass through the text. After the reload the cue count, block count and project name are
 * compared. A result without errors means success.
 */
#include "project/ProjectPersistenceRoundTrip.h"

#include "project/ProjectSerializer.h"
#include "project/RoundTripSupport.h"

namespace quorvel
{
namespace
{
LocalDate date (const char* iso) { return LocalDate::fromIsoString (iso); }

Cue makeCue (const char* id, const char* cueNumber, const char* cueName, CueDifficulty difficulty, CueStatus status)
{
    auto cue = roundtrip::makeFixtureCue (id);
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
    auto project = roundtrip::makeFixtureProject ("Round Trip Verification", "Test Director", "Test Composer",
                                                  "2026-07-06", "2026-07-10");
    project.getCalendar().setNonWorkingDays ({ date ("2026-07-08") });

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
    // After a refusal reloaded is still an empty project, so the comparisons below would only add
    // misleading errors to the real one.
    if (! serializer.deserializeFromJson (text, reloaded, result))
        return result;

    // The comparisons do not stop at the first mismatch, so one run can report several.
    if (reloaded.getCues().size() != 2)
        result.addError ("Round-trip project did not preserve cue count.");
    if (reloaded.getScheduleAssignments().size() != 2)
        result.addError ("Round-trip project did not preserve schedule assignment count.");
    if (reloaded.getInfo().projectName != "Round Trip Verification")
        result.addError ("Round-trip project did not preserve project metadata.");

    return result;
}

} // namespace quorvel
