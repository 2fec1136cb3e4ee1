/*
 * Runs a fixed segment through the path a calculator cue takes: converted to a cue, added to a new
 * project, saved, and read back by a second document. The first step that fails returns its own
 * result, and only differences found after reopening are reported as a mismatch.
 */
#include "project/SegmentCueDocumentRoundTrip.h"

#include "calculator/AppState.h"
#include "calculator/SegmentToCueConverter.h"
#include "project/RoundTripSupport.h"

namespace quorvel
{

ProjectDocumentResult verifySegmentCueDocumentRoundTrip()
{
    auto segment = makeDefaultSegment (42);
    segment.cueName = "Opening Hit";
    segment.cueNumber = "1M01";
    segment.reelNumber = 1;
    // The two timecodes lie 42 seconds apart, in step with the effective duration that the
    // reopened cue is checked against.
    segment.effectiveStartTimecode = "00:01:00:00";
    segment.effectiveEndTimecode = "00:01:42:00";
    segment.effectiveDurationSeconds = 42.0;

    const auto converted = SegmentToCueConverter().convert (segment);
    if (! converted.succeeded())
        return converted.result;

    TimelineDocument document;
    document.newProject (roundtrip::makeFixtureProject ("Segment Cue Round Trip", "Verification Director",
                                                        "Verification Composer", "2026-07-06", "2026-07-10"));

    if (auto added = document.addCue (converted.cue); ! added.succeeded())
        return added;

    TimelineDocument reopened;
    if (auto result = roundtrip::saveAndReopen (document, reopened); ! result.succeeded())
        return result;

    const auto& cues = reopened.getProject().getCues();
    // Has to come first, because front() below needs a cue.
    if (cues.size() != 1)
        return roundtrip::mismatch ("Segment cue round-trip did not preserve cue count.");

    // Exact on purpose: a duration that drifts through the file is a fault, however small.
    const auto& cue = cues.front();
    if (cue.cueName != "Opening Hit" || cue.cueNumber != "1M01" || cue.durationSeconds != 42.0)
        return roundtrip::mismatch ("Segment cue round-trip did not preserve cue metadata.");

    return ProjectDocumentResult::success();
}

} // namespace quorvel
