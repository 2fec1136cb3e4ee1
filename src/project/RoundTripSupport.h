#pragma once

#include "core/Project.h"
#include "core/ProjectDocumentResult.h"
#include "project/TimelineDocument.h"

#include <juce_core/juce_core.h>

namespace quorvel::roundtrip
{

// The empty production the self-checks start from: a one-reel feature film at 24 fps whose
// calendar shares the project's dates.
inline Project makeFixtureProject (const char* name, const char* director, const char* composer,
                                   const char* startDate, const char* deadline)
{
    ProjectInfo info;
    info.projectName = name;
    info.projectType = "Feature Film";
    info.director = director;
    info.composer = composer;
    info.fps = FrameRateSetting { "24", 24.0, false };
    info.reels = 1;
    info.startDate = LocalDate::fromIsoString (startDate);
    info.deadline = LocalDate::fromIsoString (deadline);

    ScheduleCalendar calendar;
    calendar.setStartDate (info.startDate);
    calendar.setDeadline (info.deadline);

    Project project;
    project.setInfo (info);
    project.setCalendar (calendar);
    return project;
}

inline Cue makeFixtureCue (const char* id)
{
    Cue cue;
    cue.id = CueId::fromString (id);
    cue.reelNumber = 1;
    cue.timecodeIn = "00:01:00:00";
    cue.timecodeOut = "00:02:00:00";
    cue.durationSeconds = 60.0;
    return cue;
}

inline ProjectDocumentResult mismatch (const char* message)
{
    return ProjectDocumentResult::failure (ProjectDocumentErrorCode::invalidProjectData, message, {});
}

// Saves the document as a fresh file in the temporary folder and opens that file in a second
// document; the file is gone again whatever happened.
inline ProjectDocumentResult saveAndReopen (TimelineDocument& document, TimelineDocument& reopened)
{
    const auto file = juce::File::createTempFile (".qvproj");

    if (auto saved = document.saveProjectAs (file); ! saved.succeeded())
    {
        file.deleteFile();
        return saved;
    }

    auto opened = reopened.openProject (file);
    file.deleteFile();
    return opened;
}

} // namespace quorvel::roundtrip
