/*
 * Builds a plain-text report of a project in memory and writes it to disk in one go. makeCueOrder
 * pairs each cue with its valid schedule blocks and sorts the pairs; buildCueList writes the
 * project header and then a card per cue in that order. The entries hold pointers into the
 * project, which has to stay unchanged until the text is finished. Text is gathered as UTF-8 with
 * plain line feeds, and the line ends are converted once, just before the file is written. One
 * moment in time serves both the stamp and the count of days left.
 */
#include "export/ProjectCueListExporter.h"

#include "core/CueOrder.h"
#include "core/LineEnds.h"
#include "core/SafeFileWriter.h"
#include "export/ExportText.h"
#include "export/MusicalStructureSummary.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace quorvel
{

namespace
{

const char* const writeFailedMessage = "Could not write the Project Cue List file.";

// The document grows line by line; appending to a juce::String measures the whole text on every
// append, which made a 1,000-cue list quadratic.
struct TextBuilder
{
    TextBuilder& operator<< (const juce::String& text)
    {
        bytes.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
        return *this;
    }

    TextBuilder& operator<< (const char* text)
    {
        bytes += text;
        return *this;
    }

    std::string bytes;
};

// Points into the project rather than copying it. An empty assignments list is what marks a cue as
// unscheduled.
struct CueEntry
{
    const Cue* cue = nullptr;
    std::vector<const ScheduleAssignment*> assignments;
    int projectIndex = 0;
};

juce::String missingValue()
{
    // The plain const char* constructor of juce::String expects ASCII, so the UTF-8 bytes have to
    // be wrapped.
    return juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x94"));
}

juce::String textOrMissing (const std::string& text)
{
    // Trimmed first, so text of nothing but spaces counts as missing too.
    const auto trimmed = fromModelText (text).trim();
    return trimmed.isEmpty() ? missingValue() : trimmed;
}

std::int64_t countWorkingDaysLeft (const Project& project, juce::Time now)
{
    // The moment is turned into a calendar date in local time, so the day changes at local
    // midnight.
    return project.getCalendar().countWorkingDaysLeft (LocalDate::fromLocalTime (now));
}

using ValidBlocksByCue = std::unordered_map<std::string, std::vector<const ScheduleAssignment*>>;

// Every block with a valid date range, grouped by its cue's id text in one pass, so that a
// project with many cues and blocks is not scanned once per cue.
ValidBlocksByCue indexValidScheduleAssignments (const Project& project)
{
    ValidBlocksByCue blocks;

    for (const auto& block : project.getScheduleAssignments())
        if (block.hasValidDateRange())
            blocks[block.cueId.toString()].push_back (&block);

    return blocks;
}

std::vector<const ScheduleAssignment*> findScheduleAssignments (const ValidBlocksByCue& blocks, const CueId& id)
{
    const auto entry = blocks.find (id.toString());

    if (entry == blocks.end())
        return {};

    // Works on a copy, since the index is const. The earliest block ends up at the front, which
    // makeCueOrder relies on; blocks with the same two dates may land in either order but print
    // alike.
    auto found = entry->second;
    std::sort (found.begin(), found.end(), [] (const ScheduleAssignment* a, const ScheduleAssignment* b)
    {
        if (a->startDate != b->startDate)
            return a->startDate < b->startDate;

        return a->endDate < b->endDate;
    });

    return found;
}

std::vector<CueEntry> makeCueOrder (const Project& project)
{
    std::vector<CueEntry> entries;
    const auto& cues = project.getCues();
    entries.reserve (cues.size());

    const auto validBlocks = indexValidScheduleAssignments (project);

    for (size_t i = 0; i < cues.size(); ++i)
        entries.push_back ({ &cues[i], findScheduleAssignments (validBlocks, cues[i].id), static_cast<int> (i) });

    // Scheduled cues come first, by start, then end date of their earliest block, then cue order,
    // then place in the project. If two cues both start on day 3 and end on days 5 and 4, the
    // second goes first. Unscheduled cues keep project order.
    std::stable_sort (entries.begin(), entries.end(), [] (const CueEntry& a, const CueEntry& b)
    {
        const auto aScheduled = ! a.assignments.empty();
        const auto bScheduled = ! b.assignments.empty();

        if (aScheduled != bScheduled)
            return aScheduled;

        // Both cues are in the same group by now, so testing one is enough for front() to be valid
        // on both.
        if (aScheduled)
        {
            const auto& aFirst = *a.assignments.front();
            const auto& bFirst = *b.assignments.front();

            if (aFirst.startDate != bFirst.startDate)
                return aFirst.startDate < bFirst.startDate;

            if (aFirst.endDate != bFirst.endDate)
                return aFirst.endDate < bFirst.endDate;

            // Asked both ways round, because false alone could also mean a tie, which projectIndex
            // then settles.
            if (cueComesBeforeInCueOrder (*a.cue, *b.cue))
                return true;

            if (cueComesBeforeInCueOrder (*b.cue, *a.cue))
                return false;
        }

        return a.projectIndex < b.projectIndex;
    });

    return entries;
}

juce::String formatDate (const LocalDate& date)
{
    return dayMonthYearText (date, missingValue());
}

juce::String formatGeneratedTimestamp (juce::Time now)
{
    return now.formatted ("%d-%m-%Y %H:%M");
}

void appendInfoLine (TextBuilder& text, const juce::String& label, const juce::String& value)
{
    text << label << ": " << (value.isEmpty() ? missingValue() : value) << "\n";
}

juce::String statusToText (CueStatus status)
{
    return status == CueStatus::completed ? "Completed" : "In Progress";
}

juce::String difficultyToText (CueDifficulty difficulty)
{
    switch (difficulty)
    {
        case CueDifficulty::difficult: return "Difficult";
        case CueDifficulty::complex:   return "Complex";
        case CueDifficulty::standard:  break;
    }

    // Reached for standard and for a value outside the enum.
    return "Standard";
}

size_t countMusicalSegments (const Cue& cue)
{
    return cue.hasMusicalStructure() ? cue.musicalStructure->segments.size() : 0;
}

juce::String formatDuration (double seconds)
{
    return minutesSecondsText (seconds, missingValue());
}

juce::String formatMeter (int numerator, int denominator)
{
    return meterText (numerator, denominator, missingValue());
}

juce::String formatBpm (double bpm)
{
    return bpmText (bpm, missingValue());
}

void appendMusicalSection (TextBuilder& text, const Cue& cue)
{
    if (! cue.hasMusicalStructure())
    {
        text << "Not embedded\n";
        return;
    }

    // front() needs at least one segment, so hasMusicalStructure has to be false for an empty
    // list.
    const auto& segments = cue.musicalStructure->segments;
    const auto& first = segments.front();
    const auto summary = summariseMusicalStructure (segments);

    // When the flag is set, the first segment speaks for all of them. A first meter or tempo that
    // can't be shown gives the dash.
    appendInfoLine (text, "Meter", summary.sameMeter ? formatMeter (first.meterNumerator, first.meterDenominator) : "Multiple");
    appendInfoLine (text, "Tempo", summary.sameTempo ? formatBpm (first.bpm) : "Multiple");
    appendInfoLine (text, "Bars", juce::String (summary.totalBars));
}

void appendCueCard (TextBuilder& text, const CueEntry& entry)
{
    const auto& cue = *entry.cue;
    const auto rule = juce::String::repeatedString ("-", 58);
    const auto name = textOrMissing (cue.cueName);

    text << rule << "\n"
         << textOrMissing (cue.cueNumber) << " - " << name << " (" << cueIdentityText (cue) << ")\n"
         << rule << "\n"
         << "Cue Name: " << name << "\n";
    appendInfoLine (text, "Reel", juce::String (cue.reelNumber));
    appendInfoLine (text, "Status", statusToText (cue.status));
    appendInfoLine (text, "Difficulty", difficultyToText (cue.difficulty));
    appendInfoLine (text, "Segments/Hitpoints", juce::String (static_cast<juce::int64> (countMusicalSegments (cue))));

    text << "\nTiming:\n";
    appendInfoLine (text, "Timecode In", textOrMissing (cue.timecodeIn));
    appendInfoLine (text, "Timecode Out", textOrMissing (cue.timecodeOut));
    appendInfoLine (text, "Duration", formatDuration (cue.durationSeconds));

    text << "\nSchedule:\n";

    // One block prints as start and end lines; two or more print as numbered lines, Block 1 being
    // the earliest because the blocks are already sorted.
    if (entry.assignments.empty())
    {
        appendInfoLine (text, "Schedule Start", "Unscheduled");
        appendInfoLine (text, "Schedule End", "Unscheduled");
    }
    else if (entry.assignments.size() == 1)
    {
        appendInfoLine (text, "Schedule Start", formatDate (entry.assignments.front()->startDate));
        appendInfoLine (text, "Schedule End", formatDate (entry.assignments.front()->endDate));
    }
    else
    {
        for (size_t i = 0; i < entry.assignments.size(); ++i)
            text << "Block " << juce::String (static_cast<juce::int64> (i + 1)) << ": "
                 << formatDate (entry.assignments[i]->startDate) << " -> "
                 << formatDate (entry.assignments[i]->endDate) << "\n";
    }

    text << "\nMusical\n-------\n";
    appendMusicalSection (text, cue);

    // Blank notes drop the whole section, heading included, instead of showing the dash.
    const auto notes = fromModelText (cue.notes).trim();

    if (notes.isNotEmpty())
        text << "\nNotes:\n" << notes << "\n";

    text << "\n";
}

std::string buildCueList (const Project& project, juce::Time now)
{
    const auto& info = project.getInfo();
    const auto& calendar = project.getCalendar();
    const auto projectName = fromModelText (info.projectName).trim();
    const auto workingDays = calendar.countWorkingDays (calendar.getStartDate(), calendar.getDeadline());
    const auto workingDaysLeft = countWorkingDaysLeft (project, now);
    const auto entries = makeCueOrder (project);

    TextBuilder text;
    // A guess of 1 KB per cue to save regrowth; longer text still fits, since the string grows.
    text.bytes.reserve (2048 + entries.size() * 1024);
    text << "PROJECT CUE LIST\n================\n\n"
         << "Generated: " << formatGeneratedTimestamp (now) << "\n\n"
         << "Project Information\n-------------------\n";
    appendInfoLine (text, "Project Name", projectName);
    appendInfoLine (text, "Start Date", formatDate (info.startDate));
    appendInfoLine (text, "Deadline", formatDate (info.deadline));
    appendInfoLine (text, "FPS", fromModelText (info.fps.label));
    appendInfoLine (text, "Reels", juce::String (info.reels));
    appendInfoLine (text, "Working Days", juce::String (workingDays));
    appendInfoLine (text, "Working Days Left", juce::String (workingDaysLeft));
    text << "\n";

    if (entries.empty())
    {
        text << "No cues available.\n";
        return text.bytes;
    }

    // Each heading is written once, at the first cue of its group. This works only because
    // makeCueOrder puts scheduled cues before unscheduled ones; a mixed order would leave cues
    // under the wrong heading.
    bool scheduledHeadingWritten = false;
    bool unscheduledHeadingWritten = false;

    for (const auto& entry : entries)
    {
        if (! entry.assignments.empty() && ! scheduledHeadingWritten)
        {
            text << "Scheduled Cues\n--------------\n\n";
            scheduledHeadingWritten = true;
        }
        else if (entry.assignments.empty() && ! unscheduledHeadingWritten)
        {
            // Extra space between the groups, not needed when no scheduled cue came before.
            if (scheduledHeadingWritten)
                text << "\n";

            text << "Unscheduled Cues\n----------------\n\n";
            unscheduledHeadingWritten = true;
        }

        appendCueCard (text, entry);
    }

    return text.bytes;
}

} // namespace

ProjectDocumentResult ProjectCueListExporter::writeCueList (const Project& project, const juce::File& target) const
{
    return writeCueList (project, target, juce::Time::getCurrentTime());
}

ProjectDocumentResult ProjectCueListExporter::writeCueList (const Project& project, const juce::File& target,
                                                            juce::Time now) const
{
    // The folder has to exist before the file can be written into it.
    target.getParentDirectory().createDirectory();

    // One pass over the finished text, so the functions above can write a plain line feed.
    const auto bytes = withCrLfLineEnds (buildCueList (project, now));

    // The failed step isn't told apart here: any failure gives the same message.
    if (! SafeFileWriter::writeBytes (target, bytes.data(), bytes.size()).succeeded())
        return ProjectDocumentResult::failure (ProjectDocumentErrorCode::writeFailed, writeFailedMessage, {});

    return ProjectDocumentResult::success();
}

} // namespace quorvel
