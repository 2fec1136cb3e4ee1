/*
 * Builds a small project that passes validation, and offers helpers for handling JSON text, for
 * several tests to share. makeValidProject fills in info, calendar, cues and blocks and takes its
 * musical structures from makeStructure; tests then damage the result in one place. Tests
 * elsewhere rely on its ids, dates and number of blocks, so changing a value here can change their
 * expected messages.
 */
#pragma once

#include "core/JsonReader.h"
#include "core/Project.h"
#include "support/TestSupport.h"

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>

namespace quorvel::testing
{

inline LocalDate date (int year, int month, int day)
{
    return LocalDate { year, month, day };
}

// Segments are numbered from 1 and alternate between 4/4 and 7/8. The beat figures are constants
// that fit the first segment: 14 bars x 4 + 2.647 = 58.647 beats. The structure's length grows by
// 15.0536 seconds per segment, so two give about 30.107; zero segments leave the list empty.
inline MusicalStructure makeStructure (int segmentCount)
{
    MusicalStructure structure;
    structure.timecodeIn = "01:00:10:00";
    structure.timecodeOut = "01:01:25:12";

    for (int i = 0; i < segmentCount; ++i)
    {
        MusicalSegment segment;
        segment.segmentIndex = i + 1;
        segment.segmentName = "Segment " + std::to_string (i + 1);
        segment.timecodeIn = "01:00:10:00";
        segment.timecodeOut = "01:00:40:00";
        segment.bpm = 117.30392156862744 + i;
        segment.meterNumerator = i % 2 == 0 ? 4 : 7;
        segment.meterDenominator = i % 2 == 0 ? 4 : 8;
        segment.bars = 14 + i;
        segment.beats = 2.6470588235294117;
        segment.totalBeats = 58.64705882352941;
        segment.durationSeconds = 30.0;
        structure.segments.push_back (segment);
        structure.durationSeconds += 15.053613107444038;
    }

    return structure;
}

// A project that passes both checks: every text filled, dates in order, blocks on real cues.
inline Project makeValidProject (int cueCount = 3)
{
    Project project;
    ProjectInfo info;
    info.projectName = "Night Train";
    info.projectType = "Feature Film";
    info.director = "Ada Brill";
    // The escapes are the UTF-8 bytes of one accented letter, which puts non-ASCII text through
    // saving and loading.
    info.composer = "Jos\xc3\xa9 Marr";
    info.fps = FrameRateSetting { "29.97 DF", 29.97002997002997, true };
    info.reels = 6;
    info.startDate = date (2026, 7, 1);
    info.deadline = date (2026, 9, 30);
    project.setInfo (info);

    ScheduleCalendar calendar;
    calendar.setStartDate (info.startDate);
    calendar.setDeadline (info.deadline);
    calendar.setNonWorkingDays ({ date (2026, 7, 4), date (2026, 7, 5), date (2026, 9, 7) });
    project.setCalendar (calendar);

    for (int i = 0; i < cueCount; ++i)
    {
        Cue cue;
        cue.id = CueId::fromString ("cue-" + std::to_string (i + 1));
        // Ten cues to a reel: i = 10 gives id cue-11, number 2M1 and reel 2. Up to 60 cues stay
        // within the six reels set above.
        cue.cueNumber = std::to_string (i / 10 + 1) + "M" + std::to_string (i % 10 + 1);
        cue.cueName = "Cue " + std::to_string (i + 1);
        cue.reelNumber = i / 10 + 1;
        cue.timecodeIn = "01:00:10:00";
        cue.timecodeOut = "01:01:25:12";
        cue.durationSeconds = 75.5 + i * 0.1;
        // The cast relies on the three difficulties having the values 0, 1 and 2.
        cue.difficulty = static_cast<CueDifficulty> (i % 3);
        cue.status = i % 2 == 0 ? CueStatus::inProgress : CueStatus::completed;
        cue.notes = "Strings only.";

        // Only the even indexes get a structure and a session, so a project with two or more cues
        // covers both the filled and the empty form. The session text holds quotes and CR LF,
        // which JSON must escape.
        if (i % 2 == 0)
        {
            cue.musicalStructure = makeStructure (2);
            cue.calculatorSession = "{\r\n  \"format\": \"com.ostrell.quorvel.calculatorSession\",\r\n  \"segments\": []\r\n}";
        }

        project.addCue (cue);
    }

    // Both blocks belong to cue-1, making it a split cue. Without cues they would point at nothing
    // and the project would be invalid.
    if (cueCount > 0)
    {
        project.addScheduleAssignment ({ CueId::fromString ("cue-1"), date (2026, 7, 6), date (2026, 7, 10) });
        project.addScheduleAssignment ({ CueId::fromString ("cue-1"), date (2026, 7, 13), date (2026, 7, 13) });
    }

    return project;
}

inline std::string joined (const std::vector<std::string>& lines)
{
    std::string text;

    for (const auto& line : lines)
        text += line + "\n";

    return text;
}

inline juce::var parse (const juce::String& text)
{
    return JsonReader::parse (text);
}

// Debian's jq as an independent reader: true when it accepts the text as JSON.
inline bool jqAccepts (const juce::String& text)
{
    const ScratchFolder scratch;
    const auto file = scratch.file ("document.json");
    // Written as UTF-8 without a byte order mark, with line ends turned into LF.
    file.replaceWithText (text, false, false, "\n");
    // The quotes keep a path with blanks in one piece. Only the exit status counts, and because of
    // -e a document that is just null or false also gives false.
    const auto command = "jq -e . '" + file.getFullPathName().toStdString() + "' > /dev/null 2>&1";
    return std::system (command.c_str()) == 0;
}

} // namespace quorvel::testing
