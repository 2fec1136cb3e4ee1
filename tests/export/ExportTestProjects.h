/*
 * Builds fixed in-memory projects and report details, so that one set of data feeds both the cue
 * list and the cue sheet tests. Small builder functions make dates, segments and cues, and
 * addBlock attaches schedule blocks to a project by cue id. The order of the addCue and addBlock
 * calls matters, because the tests expect stored order to decide ties and the reported block.
 * Expected texts, row numbers and golden files follow from these values, so a change here moves
 * them too.
 */
#pragma once

#include "core/Project.h"
#include "export/ProjectReportDetails.h"

#include <juce_core/juce_core.h>

#include <limits>
#include <string>

// Projects shared by the export tests: a small one that touches every branch of the cue order
// and the value texts, and one whose texts try to break the file formats.
namespace quorvel::exporttest
{

inline LocalDate date (int year, int month, int day)
{
    return { year, month, day };
}

inline MusicalSegment segment (double bpm, int numerator, int denominator, int bars)
{
    MusicalSegment s;
    s.bpm = bpm;
    s.meterNumerator = numerator;
    s.meterDenominator = denominator;
    s.bars = bars;
    return s;
}

inline Cue cue (std::string id, std::string number, std::string name, int reel)
{
    Cue c;
    c.id = CueId (std::move (id));
    c.cueNumber = std::move (number);
    c.cueName = std::move (name);
    c.reelNumber = reel;
    return c;
}

// Nothing here checks that the id belongs to a cue or that start comes before end; smallProject
// uses both cases.
inline void addBlock (Project& project, const std::string& id, LocalDate start, LocalDate end)
{
    project.addScheduleAssignment ({ CueId (id), start, end });
}

// 16 March 2026, 10:05 local time: inside the calendar below, with two listed days still ahead.
inline juce::Time exportMoment()
{
    // juce::Time counts months from 0, so 2 is March, whereas date() takes 3 for the same month.
    return juce::Time (2026, 2, 16, 10, 5, 0, 0, true);
}

inline Project smallProject()
{
    Project project;
    auto& info = project.getInfo();
    info.projectName = "  Harbour Lights  ";
    info.projectType = "Feature Film";
    info.composer = " Ana Ruiz ";
    info.fps.label = "24";
    info.reels = 3;
    info.startDate = date (2026, 3, 2);
    info.deadline = date (2026, 3, 27);

    // The calendar's dates are set separately from those in info. From 2 to 27 March are 26 days;
    // less the six listed here, 20 working days remain.
    auto& calendar = project.getCalendar();
    calendar.setStartDate (date (2026, 3, 2));
    calendar.setDeadline (date (2026, 3, 27));
    calendar.setNonWorkingDays ({ date (2026, 3, 7), date (2026, 3, 8), date (2026, 3, 14), date (2026, 3, 15),
                                  date (2026, 3, 21), date (2026, 3, 22) });

    auto chase = cue ("cue-a", "2M3", "Harbour Chase", 2);
    chase.status = CueStatus::completed;
    chase.difficulty = CueDifficulty::difficult;
    chase.timecodeIn = "01:02:10:05";
    chase.timecodeOut = "01:04:05:12";
    chase.durationSeconds = 115.3;
    chase.notes = "Strings only in bars 1-8";
    chase.musicalStructure = MusicalStructure { "", "", 0.0, { segment (132.0, 4, 4, 30), segment (132.0, 4, 4, 33) } };
    project.addCue (chase);
    addBlock (project, "cue-a", date (2026, 3, 9), date (2026, 3, 11));

    // 59.5 seconds rounds up to 1:00. The later block is stored first, which lets the tests tell
    // sorting by date from taking the first stored block.
    auto titles = cue ("cue-b", "1M10", "Opening Titles", 1);
    titles.durationSeconds = 59.5;
    titles.notes = "Line one\nLine two\r\nLine three";
    titles.musicalStructure = MusicalStructure { "", "", 0.0, { segment (120.25, 4, 4, 8), segment (120.25, 3, 4, 4) } };
    project.addCue (titles);
    addBlock (project, "cue-b", date (2026, 3, 20), date (2026, 3, 22));
    addBlock (project, "cue-b", date (2026, 3, 10), date (2026, 3, 12));

    // The tempo returns to 120 after 121, so comparing just the first and last segment would miss
    // the change.
    auto dawn = cue ("cue-c", "1M2", "Dawn", 1);
    dawn.difficulty = CueDifficulty::complex;
    dawn.durationSeconds = 3723.0;
    dawn.musicalStructure = MusicalStructure { "", "", 0.0, { segment (120.0, 4, 4, 4), segment (121.0, 4, 4, 4),
                                                              segment (120.0, 4, 4, 4) } };
    project.addCue (dawn);

    // No number, no name, reel 0, a negative duration, and notes of spaces alone, which the cue
    // sheet test expects to leave no notes cell.
    auto blank = cue ("cue-d", "", "", 0);
    blank.durationSeconds = -5.0;
    blank.notes = "   ";
    blank.timecodeIn = "";
    project.addCue (blank);
    addBlock (project, "cue-d", date (2026, 3, 12), date (2026, 3, 10));   // ends before it starts

    // Same reel and number as Dawn, so the name breaks the tie in the cue sheet; the lower-case a
    // must still come before D, which plain byte order would reverse.
    auto alpha = cue ("cue-e", "1M2", "alpha", 1);
    alpha.durationSeconds = 3600.0;
    alpha.musicalStructure = MusicalStructure { "", "", 0.0, { segment (0.0, 4, 4, 8) } };
    project.addCue (alpha);
    addBlock (project, "cue-e", date (2026, 3, 9), date (2026, 3, 11));

    auto beta = cue ("cue-f", "1M02", "Beta", 1);
    beta.durationSeconds = 3599.4;
    beta.musicalStructure = MusicalStructure {};   // present, but without segments
    project.addCue (beta);
    addBlock (project, "cue-x", date (2026, 3, 2), date (2026, 3, 3));     // a block of no cue in the project

    return project;
}

// composer stays unset, and the cue sheet test then expects the project's own composer, trimmed to
// "Ana Ruiz".
inline ProjectReportDetails smallDetails()
{
    ProjectReportDetails details;
    details.director = "Lena Marsh";
    details.producer = "QA Producer";
    details.publisher = "Harbour Music Ltd";
    details.proSociety = "PRS";
    details.ipiCaeNumber = "00123456789";
    return details;
}

inline std::string repeated (const std::string& piece, size_t count)
{
    std::string text;

    for (size_t i = 0; i < count; ++i)
        text += piece;

    return text;
}

// Returns a reference to one string built on the first call. Its length exceeds the 32,767 units
// the cue sheet test expects to survive in a cell.
inline const std::string& longNote()
{
    static const std::string note = repeated ("0123456789", 4000);   // 40,000 characters
    return note;
}

inline Project hostileProject()
{
    Project project;
    auto& info = project.getInfo();
    info.projectName = "Caf\xc3\xa9 \"Noir\" & <Sons> (Director's Cut) \\ \xe6\x9d\xb1\xe4\xba\xac \xf0\x9f\x8e\xac";
    info.projectType = "Episode <1> & \"2\"";
    info.composer = "Jos\xc3\xa9 M\xc3\xbcller";
    info.fps.label = "";
    info.startDate = date (2026, 3, 2);
    info.deadline = date (2026, 2, 30);   // no such day

    // The literal is split after \x87 because a hex escape takes in every hex digit that follows,
    // and the a would become part of it.
    auto markup = cue ("h-1", "1M1", "\xc3\x87" "a & <b>\"quoted\"</b> 'single' (paren) \\back", 1);
    markup.notes = "tab\there\x01\x02" "bell\x07 end\x1f]]>";
    markup.durationSeconds = std::numeric_limits<double>::quiet_NaN();
    markup.musicalStructure = MusicalStructure { "", "", 0.0, { segment (std::numeric_limits<double>::infinity(), 4, 4, 2) } };
    project.addCue (markup);

    auto eastern = cue ("h-2", "1M2", "\xe6\x9d\xb1\xe4\xba\xac\xe3\x81\xae\xe5\xa4\x9c \xf0\x9f\x8c\x83", 1);
    eastern.notes = longNote();
    eastern.durationSeconds = std::numeric_limits<double>::infinity();
    project.addCue (eastern);

    auto latin = cue ("h-3", "1M3", "\xc3\x84rger \xc3\x96konomie \xc5\x81\xc3\xb3\xc5\xba \xc3\xb1", 1);
    latin.notes = "first\r\nsecond";
    // Finite, yet far beyond what a 64-bit count of seconds can hold.
    latin.durationSeconds = 1.0e300;
    project.addCue (latin);

    auto broken = cue ("h-4", "1M4", "Bad\xff" "Byte \xed\xa0\x80 end", 1);   // not UTF-8: a stray byte and a surrogate
    project.addCue (broken);

    return project;
}

inline ProjectReportDetails hostileDetails()
{
    ProjectReportDetails details;
    details.composer = juce::String::fromUTF8 ("Jos\xc3\xa9 M\xc3\xbcller & S\xc3\xb8n");
    details.director = juce::String::fromUTF8 ("Zo\xc3\xab O'Neil");
    details.producer = juce::String::fromUTF8 ("\xe6\x9d\x8e\xe5\xb0\x8f\xe9\xbe\x8d");
    details.publisher = "<Pub> \"Q\" & Co";
    details.proSociety = "SACEM/PRS";
    details.ipiCaeNumber = "  00123456789  ";
    return details;
}

} // namespace quorvel::exporttest
