/*
 * Builds one fixed 100-cue project, multiplies it for larger loads, and pushes it through the
 * exporters and a save and reload. Cue data comes from the cue index and, for durations and gaps,
 * from a seeded generator, so each run gives the same project. create100CueProject sets up the
 * calendar first, because the date helpers place blocks by reading its non-working days.
 * validateStressProject states the counts and ranges that the index rules must yield, so the two
 * have to be changed together. runExportSmokeTest applies it before the exports and again to the
 * reloaded project.
 */
#include "project/ProjectStressTestGenerator.h"

#include "calculator/CalculatorSessionSnapshot.h"
#include "export/ProjectCueListExporter.h"
#include "export/ProjectCueSheetXlsxExporter.h"
#include "export/ProjectReportPdfExporter.h"
#include "project/ProjectFileService.h"
#include "project/ScheduleEngine.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <algorithm>
#include <map>
#include <string>

namespace quorvel
{
namespace
{
// Fixes the sequence of std::mt19937, whose output the C++ standard prescribes; another value
// changes the durations, the gaps and the timecodes built from them.
constexpr std::uint32_t stressSeed = 94469719u;

const char* const titles[] = {
    "Main Title", "First Light", "The Phone Call", "City Approach", "Kitchen Argument", "Silent Corridor",
    "Radio Source", "Night Drive", "Old Photograph", "Warehouse Reveal", "Rooftop Chase", "Hospital Wait",
    "Bad News", "Train Platform", "The Confession", "Final Letter", "End Credits"
};

// Picked by cue index modulo 8. They include empty text, line breaks and characters that XML
// escapes. The accented letters are spelled as UTF-8 bytes, so they do not depend on the encoding
// of the source.
const char* const notes[] = {
    "",
    "Director requested a lighter opening.",
    "Check hit at cut-point; possible alt ending.",
    "Multi-line QA note:\nConfirm stem length.\nReview brass balance.",
    "Contains accents: cafe, facade, d\xc3\xa9j\xc3\xa0 vu.",
    "Watch punctuation & symbols: <sync>, \"big hit\", A/B.",
    "Potential source cue; confirm usage with music editor.",
    "Longer cue; verify tempo-map export before delivery."
};

struct MonthDay { int month; int day; };
// No year is stored, so a date matches in any year. In 2026 all six fall between Monday and
// Friday, so each takes away a day that the weekend rule would leave.
const MonthDay holidays[] = { { 7, 24 }, { 8, 17 }, { 9, 21 }, { 10, 12 }, { 11, 26 }, { 12, 24 } };

// Two engine outputs make one real number in [0, 1]: the 64-bit sum is rounded once to a double
// and divided exactly, with no clamp. Library distributions differ between implementations,
// and the stress project must be the same everywhere.
class RealDraw
{
public:
    double operator() (double low, double high)
    {
        // Two statements fix which output becomes the low half; inside one expression the order of
        // the calls would be unspecified.
        const auto u1 = static_cast<std::uint64_t> (engine());
        const auto u2 = static_cast<std::uint64_t> (engine());
        const auto sum = static_cast<double> ((u2 << 32) | u1);
        const double c = sum / 18446744073709551616.0;
        return (high - low) * c + low;
    }

private:
    std::mt19937 engine { stressSeed };
};

std::string twoDigits (std::int64_t value)
{
    auto text = std::to_string (value);
    return text.size() < 2 ? "0" + text : text;
}

// Fixed 24 frames per second, non-drop, hours counted from 1 and never wrapped.
std::string formatTimecode (double seconds)
{
    // Rounds to whole frames before splitting, so a carry runs through all fields: 59.99 seconds
    // is 1439.76 frames, becomes 1440 and prints 01:01:00:00. 3661.5 seconds is 87876 frames and
    // prints 02:01:01:12.
    const auto totalFrames = static_cast<std::int64_t> (std::llround (seconds * 24.0));
    const auto frames = totalFrames % 24;
    const auto wholeSeconds = totalFrames / 24;
    return twoDigits (1 + wholeSeconds / 3600) + ":" + twoDigits ((wholeSeconds / 60) % 60) + ":"
         + twoDigits (wholeSeconds % 60) + ":" + twoDigits (frames);
}

bool isWeekend (LocalDate date)
{
    return date.weekday() >= Weekday::saturday;
}

bool isHoliday (LocalDate date)
{
    for (const auto& holiday : holidays)
        if (holiday.month == date.month && holiday.day == date.day)
            return true;
    return false;
}

// The walks read the calendar's own list, never the weekday, and end because the list is finite.
LocalDate nextWorkingDay (const ScheduleCalendar& calendar, LocalDate date)
{
    while (calendar.isNonWorkingDay (date))
        date = ScheduleEngine::addDays (date, 1);
    return date;
}

bool calendarRangeIsWorking (const ScheduleCalendar& calendar, LocalDate start, int length)
{
    for (int offset = 0; offset < length; ++offset)
        if (calendar.isNonWorkingDay (ScheduleEngine::addDays (start, offset)))
            return false;
    return true;
}

// Finds the first start from which length days in a row are all working days. For 3 days from
// Thursday 2026-07-02, Thursday and Friday both run into the weekend, so the answer is Monday
// 2026-07-06. Past the last listed day every date counts as working, so the search may end beyond
// the deadline.
LocalDate nextWorkingRunStart (const ScheduleCalendar& calendar, LocalDate date, int length)
{
    auto start = nextWorkingDay (calendar, date);
    while (! calendarRangeIsWorking (calendar, start, length))
        start = nextWorkingDay (calendar, ScheduleEngine::addDays (start, 1));
    return start;
}

// Counts steps from date without testing date itself: one step from Friday 2026-07-03 skips the
// weekend to Monday 2026-07-06, and a count of 0 returns date as given.
LocalDate addWorkingDays (const ScheduleCalendar& calendar, LocalDate date, int count)
{
    for (int i = 0; i < count; ++i)
        date = nextWorkingDay (calendar, ScheduleEngine::addDays (date, 1));
    return date;
}

// Each ten cues get three short, four medium, two long and one very long duration. Every branch
// draws once, so the choice of range does not shift the random sequence for later cues.
double durationForIndex (RealDraw& draw, int j)
{
    const int slot = j % 10;
    if (slot <= 2) return draw (5.0, 20.0);
    if (slot <= 6) return draw (30.0, 90.0);
    if (slot <= 8) return draw (120.0, 300.0);
    return draw (360.0, 600.0);
}

// Over the indexes 0 to 99 there are 15 multiples of 7 and 10 of 11, with 0 and 77 in both, so 23
// cues are completed; validateStressProject asks for at least 15.
CueStatus statusForIndex (int j)
{
    return (j % 7 == 0 || j % 11 == 0) ? CueStatus::completed : CueStatus::inProgress;
}

CueDifficulty difficultyForIndex (int j)
{
    switch (j % 3)
    {
        case 0:  return CueDifficulty::standard;
        case 1:  return CueDifficulty::difficult;
        default: return CueDifficulty::complex;
    }
}

MusicalStructure makeMusicalStructure (const Cue& cue, int j)
{
    const int numerator = j % 5 == 0 ? 5 : (j % 7 == 0 ? 7 : 4);
    const int denominator = numerator == 4 ? 4 : 8;
    const double bpm = 84.0 + static_cast<double> ((7 * j) % 48);
    // The tempo counts quarter notes, so the bar length is converted: 5/8 is 2.5 quarter notes,
    // 7/8 is 3.5 and 4/4 is 4.
    const double quarterNotesPerBar = numerator * (4.0 / denominator);
    const double totalBeats = (cue.durationSeconds * bpm) / 60.0;
    // Whole bars first, the rest as beats: 12 seconds at 91 bpm in 4/4 are 18.2 beats, giving 4
    // bars and 2.2 beats. Where the minimum of 1 bar exceeds the total, the clamp on beats below
    // keeps the remainder from going negative.
    const int bars = std::max (1, static_cast<int> (std::floor (totalBeats / quarterNotesPerBar)));

    MusicalSegment segment;
    segment.segmentIndex = 1;
    segment.segmentName = "Synthetic Segment";
    segment.timecodeIn = cue.timecodeIn;
    segment.timecodeOut = cue.timecodeOut;
    segment.bpm = bpm;
    segment.meterNumerator = numerator;
    segment.meterDenominator = denominator;
    segment.bars = bars;
    segment.beats = std::max (0.0, totalBeats - bars * quarterNotesPerBar);
    segment.totalBeats = totalBeats;
    segment.durationSeconds = cue.durationSeconds;

    MusicalStructure structure;
    structure.timecodeIn = cue.timecodeIn;
    structure.timecodeOut = cue.timecodeOut;
    structure.durationSeconds = cue.durationSeconds;
    structure.segments.push_back (segment);
    return structure;
}

// The index counts from 1, and the order of the tests decides shared multiples: 60 is also a
// multiple of 20 and must get 5 days. Of the 90 scheduled cues, number 60 gets 5 days, 43 and 86
// get 4, 31 and 62 get 3, and 20, 40 and 80 get 2.
int blockLengthFor (int scheduledIndex)
{
    if (scheduledIndex % 60 == 0) return 5;
    if (scheduledIndex % 43 == 0) return 4;
    if (scheduledIndex % 31 == 0) return 3;
    if (scheduledIndex % 20 == 0) return 2;
    return 1;
}

ProjectDocumentResult stressFailure (std::string message)
{
    return ProjectDocumentResult::failure (ProjectDocumentErrorCode::invalidProjectData, std::move (message), {});
}

bool assignmentTouchesNonWorkingDay (const ScheduleCalendar& calendar, const ScheduleAssignment& block)
{
    // Binary search over the sorted list: a block never needs a day-by-day walk.
    const auto& days = calendar.getNonWorkingDays();
    // Finds the first non-working day on or after the start; the block is touched only if that day
    // is not past its end. A block from 2026-07-03 to 2026-07-06 finds Saturday 2026-07-04 and is
    // reported.
    const auto first = std::lower_bound (days.begin(), days.end(), block.startDate);
    return first != days.end() && *first <= block.endDate;
}

ProjectDocumentResult validateStressProject (const Project& project)
{
    const auto& info = project.getInfo();
    if (info.projectName != "The Great Stress Test")
        return stressFailure ("Stress-test project name is incorrect.");

    if (project.getCues().size() != 100)
        return stressFailure ("Stress-test project does not contain 100 cues.");

    std::map<std::string, int> blocksPerCue;
    for (const auto& block : project.getScheduleAssignments())
        ++blocksPerCue[block.cueId.toString()];

    if (blocksPerCue.size() != 90)
        return stressFailure ("Stress-test project should contain exactly 90 scheduled cues and 10 unscheduled cues.");

    const auto splitCues = std::count_if (blocksPerCue.begin(), blocksPerCue.end(),
                                          [] (const auto& entry) { return entry.second > 1; });
    // Every eighth of the 90 scheduled cues is offered a second block, at most 11 in all; the
    // range leaves room for a few that did not fit before the deadline.
    if (splitCues < 9 || splitCues > 15)
        return stressFailure ("Stress-test project should contain split schedule blocks on roughly 10-15 percent of scheduled cues.");

    int structures = 0, completed = 0, standard = 0, difficult = 0, complex = 0;
    for (const auto& cue : project.getCues())
    {
        structures += cue.hasMusicalStructure() ? 1 : 0;
        completed += cue.isCompleted() ? 1 : 0;
        standard += cue.difficulty == CueDifficulty::standard ? 1 : 0;
        difficult += cue.difficulty == CueDifficulty::difficult ? 1 : 0;
        complex += cue.difficulty == CueDifficulty::complex ? 1 : 0;
    }

    if (structures < 68 || structures > 72)
        return stressFailure ("Stress-test project musical-structure ratio is outside the expected 70 percent range.");
    if (completed < 15)
        return stressFailure ("Stress-test project does not contain enough completed cues.");
    if (standard == 0 || difficult == 0 || complex == 0)
        return stressFailure ("Stress-test project does not exercise all cue difficulty values.");

    for (const auto& block : project.getScheduleAssignments())
    {
        if (! block.hasValidDateRange())
            return stressFailure ("Stress-test project contains an invalid schedule assignment.");

        if (block.startDate < info.startDate || block.endDate > info.deadline)
            return stressFailure ("Stress-test project contains an out-of-range schedule assignment for cue "
                                  + block.cueId.toString() + ": " + block.startDate.toIsoString() + " -> "
                                  + block.endDate.toIsoString() + ".");

        if (assignmentTouchesNonWorkingDay (project.getCalendar(), block))
            return stressFailure ("Stress-test project scheduled a cue on a non-working day.");
    }

    const auto stats = project.calculateStats (120);
    // The count from the loop above checks the project's own count. The negated comparison refuses
    // a total of NaN as well as 0.
    if (stats.totalCues != 100 || stats.completedCues != completed || ! (stats.totalSeconds > 0.0))
        return stressFailure ("Stress-test project summary calculation failed.");

    return ProjectDocumentResult::success();
}

std::string zeroPadded (int value, size_t width)
{
    auto text = std::to_string (value);
    while (text.size() < width)
        text.insert (text.begin(), '0');
    return text;
}
std::string calculatorSessionFor (const Cue& cue)
{
    std::vector<SegmentData> segments;

    for (int i = 0; i < 2; ++i)
    {
        SegmentData segment;
        segment.id = i + 1;
        segment.name = "Segment " + juce::String (i + 1);
        segment.cueName = juce::String::fromUTF8 (cue.cueName.c_str());
        segment.cueNumber = juce::String::fromUTF8 (cue.cueNumber.c_str());
        segment.sourceProjectCueId = juce::String (cue.id.toString());
        segment.reelNumber = cue.reelNumber;
        segment.hasReelNumber = true;
        segment.startTimecode = juce::String (cue.timecodeIn);
        segment.endTimecode = juce::String (cue.timecodeOut);
        segment.timeSignature = { 7, 8 };
        segment.tempo = 117.30392156862744;
        segment.bars = 24;
        segment.mode = CalcMode::cueOptimiser;
        segment.isChained = i > 0;
        segment.durationSeconds = cue.durationSeconds;
        segment.effectiveStartTimecode = segment.startTimecode;
        segment.effectiveEndTimecode = segment.endTimecode;
        segment.effectiveDurationSeconds = cue.durationSeconds;

        CalculationResult::OptimisedExportStrategy strategy;
        strategy.strategyName = "Split at the hit";
        strategy.recommendationName = "Two regions";

        // Each region takes half of the cue, so the two add up to the strategy's total duration
        // and meet at its transition point.
        for (int r = 0; r < 2; ++r)
            strategy.regions.push_back ({ r, "Region " + juce::String (r + 1), 12 + r, 117.30392156862744 + r, 4, 4,
                                          cue.durationSeconds / 2.0 });

        strategy.bars = 24;
        strategy.bpm = 117.30392156862744;
        strategy.totalDurationSeconds = cue.durationSeconds;
        strategy.endTimeSeconds = cue.durationSeconds;
        strategy.transitionPointSeconds = cue.durationSeconds / 2.0;
        strategy.transitionPercent = 50.0;
        strategy.notes = "Ends on a barline.";
        strategy.label = "Export-ready";
        strategy.sourceBpm = 118.0;
        strategy.isExportReady = true;
        strategy.completeMusicalStructure = true;
        segment.selectedCueOptimiserStrategy = strategy;

        segment.selectedPerfectFitOption = SelectedPerfectFitOption { "Closest whole bars", 24, 117.30392156862744, 7, 8,
                                                                      cue.durationSeconds, 118.0, 7, 8, true, true };
        segments.push_back (std::move (segment));
    }

    return serializeCalculatorSession (segments).toStdString();
}
} // namespace

Project ProjectStressTestGenerator::createProjectWithCues (int cueCount, bool withCalculatorSessions)
{
    auto stress = create100CueProject();

    // Done on the 100 base cues before any copying, so each session is built once and its text is
    // repeated in the copies.
    if (withCalculatorSessions)
        for (auto& cue : stress.cues)
            cue.calculatorSession = calculatorSessionFor (cue);

    // The base project is the smallest result: a request for 20 cues returns 100.
    if (cueCount <= static_cast<int> (stress.cues.size()))
        return stress;

    Project project = stress;
    project.cues.clear();
    project.scheduleAssignments.clear();

    // Adds whole copies until the count is reached, so 250 gives 300 cues. Cutting a copy short
    // would leave blocks for cues that are not there.
    for (int copy = 0; static_cast<int> (project.cues.size()) < cueCount; ++copy)
    {
        // Even the first copy gets a suffix, as in stress-cue-001-0. Cues and blocks take the same
        // one, so ids stay unique and each block still points at the cue of its own copy.
        const auto suffix = "-" + std::to_string (copy);

        for (const auto& cue : stress.cues)
        {
            auto copied = cue;
            copied.id = CueId (cue.id.toString() + suffix);
            project.cues.push_back (std::move (copied));
        }

        for (const auto& block : stress.scheduleAssignments)
            project.scheduleAssignments.push_back ({ CueId (block.cueId.toString() + suffix), block.startDate,
                                                     block.endDate });
    }

    return project;
}

Project ProjectStressTestGenerator::create100CueProject()
{
    Project project;

    ProjectInfo info;
    info.projectName = "The Great Stress Test";
    info.projectType = "Feature Film";
    info.director = "QA Director";
    info.composer = "QA Composer";
    info.fps = FrameRateSetting { "24", 24.0, false };
    info.reels = 6;
    info.startDate = LocalDate { 2026, 7, 1 };
    info.deadline = LocalDate { 2027, 1, 2 };
    project.setInfo (info);

    ScheduleCalendar calendar;
    calendar.setStartDate (info.startDate);
    calendar.setDeadline (info.deadline);
    std::vector<LocalDate> nonWorkingDays;
    for (auto date = info.startDate; date <= info.deadline; date = ScheduleEngine::addDays (date, 1))
        if (isWeekend (date) || isHoliday (date))
            nonWorkingDays.push_back (date);
    calendar.setNonWorkingDays (std::move (nonWorkingDays));
    project.setCalendar (calendar);

    // One generator serves the whole loop and is called twice for each cue, for the duration and
    // then the gap; an extra draw in between would change all later cues.
    RealDraw draw;
    auto dateCursor = nextWorkingDay (calendar, info.startDate);
    double timeCursor = 0.0;
    int scheduledCount = 0;

    for (int j = 0; j < 100; ++j)
    {
        Cue cue;
        cue.id = CueId::fromString ("stress-cue-" + zeroPadded (j + 1, 3));
        // Seventeen cues to a reel: index 16 is the last of reel 1, 17 opens reel 2, and 99 is R6
        // C15, within the 6 reels set above.
        cue.reelNumber = j / 17 + 1;
        cue.cueNumber = "R" + std::to_string (cue.reelNumber) + " C" + std::to_string (j % 17 + 1);
        cue.cueName = std::string (titles[j % 17]) + " " + std::to_string (j + 1);
        cue.durationSeconds = durationForIndex (draw, j);
        cue.timecodeIn = formatTimecode (timeCursor);
        cue.timecodeOut = formatTimecode (timeCursor + cue.durationSeconds);
        cue.status = statusForIndex (j);
        cue.difficulty = difficultyForIndex (j);
        cue.notes = notes[j % 8];
        if (j % 10 < 7)
            cue.musicalStructure = makeMusicalStructure (cue, j);

        project.addCue (cue);

        if (j % 10 != 0)
        {
            ++scheduledCount;
            const int length = blockLengthFor (scheduledCount);
            const auto start = nextWorkingRunStart (calendar, dateCursor, length);
            const auto end = ScheduleEngine::addDays (start, length - 1);
            project.addScheduleAssignment ({ cue.id, start, end });

            if (scheduledCount % 8 == 0)
            {
                const int secondLength = scheduledCount % 16 == 0 ? 2 : 1;
                // Looks for the second block a week after the first, or 11 days after it for every
                // 24th scheduled cue, then moves on to a fit. It may fall on days that later cues
                // also use, as dateCursor follows only the first block.
                const auto probe = ScheduleEngine::addDays (end, scheduledCount % 24 == 0 ? 11 : 7);
                const auto secondStart = nextWorkingRunStart (calendar, probe, secondLength);
                const auto secondEnd = ScheduleEngine::addDays (secondStart, secondLength - 1);
                // A second block that would pass the deadline is dropped and the cue keeps its
                // first one.
                if (secondEnd <= info.deadline)
                    project.addScheduleAssignment ({ cue.id, secondStart, secondEnd });
            }

            dateCursor = addWorkingDays (calendar, end, 1);
        }

        const double gap = draw (4.0, 35.0);
        // The grouping matters to the last bit, as floating-point sums depend on their order and
        // the timecodes come from this cursor.
        timeCursor = (cue.durationSeconds + gap) + timeCursor;
    }

    return project;
}

// Stops at the first failure and returns it; files written before that stay in the folder. Accepts
// only a project with the fixed name and 100 cues, so enlarged projects from createProjectWithCues
// are refused.
ProjectDocumentResult ProjectStressTestGenerator::runExportSmokeTest (const Project& project,
                                                                     const juce::File& outputFolder)
{
    // A folder that cannot be made shows up as the first export's failure.
    outputFolder.createDirectory();

    if (auto check = validateStressProject (project); ! check.succeeded())
        return check;

    ProjectReportDetails details;
    details.composer = juce::String::fromUTF8 (project.getInfo().composer.c_str());
    details.director = juce::String::fromUTF8 (project.getInfo().director.c_str());
    details.producer = "QA Producer";

    if (auto result = ProjectReportPdfExporter().writeReport (project, details,
            outputFolder.getChildFile ("RE2 Stress Project Report.pdf")); ! result.succeeded())
        return result;

    if (auto result = ProjectCueListExporter().writeCueList (project,
            outputFolder.getChildFile ("RE2 Stress Project Cue List.txt")); ! result.succeeded())
        return result;

    if (auto result = ProjectCueSheetXlsxExporter().writeCueSheet (project, details,
            outputFolder.getChildFile ("RE2 Stress Cue Sheet.xlsx")); ! result.succeeded())
        return result;

    const ProjectFileService fileService;
    const auto projectFile = outputFolder.getChildFile ("RE2 Stress Test Project.qvproj");
    if (auto result = fileService.saveProject (project, projectFile); ! result.succeeded())
        return result;

    const auto reopened = fileService.loadProject (projectFile);
    if (! reopened.succeeded())
        return reopened.result;

    if (auto check = validateStressProject (reopened.project); ! check.succeeded())
        return check;

    return ProjectDocumentResult::success();
}

} // namespace quorvel
