/*
 * Loads a fixture, saves it to a temporary sibling and compares the two loaded projects, returning
 * the service's own result when a load or save fails.
 */
#include "project/ProjectDocumentFixtureVerification.h"

#include "project/ProjectFileService.h"
#include "project/RoundTripSupport.h"

namespace quorvel
{
ProjectDocumentResult verifyProjectFixtureRoundTrip (const juce::File& fixture)
{
    const ProjectFileService fileService;

    const auto first = fileService.loadProject (fixture);
    if (! first.succeeded())
        return first.result;

    // Deleted when this returns, whatever the outcome.
    const juce::TemporaryFile temporary (fixture.getSiblingFile ("fixture_round_trip.qvproj"));
    // The temporary name keeps the extension of the sibling it is made from, which saveProject and
    // loadProject both insist on.
    const auto copy = temporary.getFile();

    if (auto saved = fileService.saveProject (first.project, copy); ! saved.succeeded())
        return saved;

    const auto second = fileService.loadProject (copy);
    if (! second.succeeded())
        return second.result;

    if (second.project.getInfo().projectName != first.project.getInfo().projectName)
        return roundtrip::mismatch ("Fixture round-trip did not preserve project name.");
    // Sizes are compared here, not contents, so a cue that came back with a changed field would
    // still pass.
    if (second.project.getCues().size() != first.project.getCues().size())
        return roundtrip::mismatch ("Fixture round-trip did not preserve cue count.");
    if (second.project.getScheduleAssignments().size() != first.project.getScheduleAssignments().size())
        return roundtrip::mismatch ("Fixture round-trip did not preserve schedule assignment count.");

    return ProjectDocumentResult::success();
}

} // namespace quorvel
