/*
 * Checks schedule blocks against a project's cues and calendar, edits the project's block list and
 * works out its statistics. The validate methods share one set of rules and differ only in how
 * they decide that a cue exists. Assigning, moving and resizing all lead to assignCueToRange,
 * which validates before it touches the list. The class holds no state, so each call depends only
 * on its arguments.
 */
#include "project/ScheduleEngine.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_set>
#include <utility>

namespace quorvel
{

namespace
{
    int clampToInt (std::int64_t value)
    {
        return static_cast<int> (std::clamp<std::int64_t> (value, std::numeric_limits<int>::min(),
                                                           std::numeric_limits<int>::max()));
    }

    // Both dates must be valid and in order; a single day, with start equal to end, counts as a
    // range.
    bool isListableRange (LocalDate start, LocalDate end)
    {
        return start.isValid() && end.isValid() && start <= end;
    }

    // Collects every broken rule instead of stopping at the first, except where a later check
    // needs a usable date range. The lookup is a parameter so that callers can choose between a
    // search, a prepared set and a cue they already know. Errors are added to result, which may
    // already hold those of other blocks.
    template <typename CueExists>
    void validateBlock (const Project& project, const ScheduleAssignment& block, CueExists cueExists,
                        ScheduleResult& result)
    {
        const auto& calendar = project.calendar;

        if (! block.cueId.isValid())
            result.addError (ScheduleValidationErrorCode::missingCueId, "Cue ID is required.");

        // Runs for an invalid ID too, so one block can report both a missing ID and an unknown
        // cue.
        if (! cueExists (block.cueId))
            result.addError (ScheduleValidationErrorCode::unknownCue, "Schedule assignment references a missing cue.");

        const auto calendarIsValid = calendar.hasValidDateRange();

        if (! calendarIsValid)
            result.addError (ScheduleValidationErrorCode::invalidCalendarRange,
                             "Project schedule calendar has an invalid date range.");

        if (! block.hasValidDateRange())
        {
            result.addError (ScheduleValidationErrorCode::invalidAssignmentRange,
                             "Schedule assignment must have a valid start and end date.");
            // The remaining checks compare and list the block's dates, which means nothing without
            // a valid range.
            return;
        }

        // Start date and deadline both belong to the project, so a block may begin on the one and
        // end on the other. An invalid calendar has been reported above and isn't reported again
        // as a range error.
        if (calendarIsValid && (block.startDate < calendar.getStartDate() || block.endDate > calendar.getDeadline()))
            result.addError (ScheduleValidationErrorCode::outsideProjectRange,
                             "Schedule assignment is outside the project date range.");

        // Adds one error per day, so a block across two non-working days gets two errors, each
        // naming its date.
        for (const auto& day : calendar.getNonWorkingDaysBetween (block.startDate, block.endDate))
            result.addError (ScheduleValidationErrorCode::nonWorkingDay,
                             "Schedule assignment includes non-working day " + day.toIsoString() + ".");
    }

    // Hashes the ID's text, so IDs that compare equal must also give the same text for the set to
    // find them.
    struct CueIdHash
    {
        std::size_t operator() (const CueId& id) const { return std::hash<std::string>() (id.toString()); }
    };

    using CueIdSet = std::unordered_set<CueId, CueIdHash>;

    CueIdSet cueIdsOf (const Project& project)
    {
        CueIdSet ids;

        for (const auto& cue : project.cues)
            ids.insert (cue.id);

        return ids;
    }
} // namespace

ScheduleResult ScheduleEngine::validateAssignment (const Project& project, const ScheduleAssignment& block) const
{
    ScheduleResult result;
    validateBlock (project, block, [&project] (const CueId& id) { return containsCue (project, id); }, result);
    return result;
}

// Only the ID's validity is tested here; a block whose cue isn't in the project passes the cue
// check, so the caller must have looked it up.
ScheduleResult ScheduleEngine::validateAssignmentOfExistingCue (const Project& project,
                                                                const ScheduleAssignment& block) const
{
    ScheduleResult result;
    validateBlock (project, block, [] (const CueId& id) { return id.isValid(); }, result);
    return result;
}

// The errors of all blocks end up in one list in block order, and a project without blocks
// succeeds.
ScheduleResult ScheduleEngine::validateProjectSchedule (const Project& project) const
{
    // One lookup set for all blocks keeps a large project linear instead of blocks x cues.
    const auto ids = cueIdsOf (project);
    ScheduleResult result;

    for (const auto& block : project.scheduleAssignments)
        validateBlock (project, block, [&ids] (const CueId& id) { return ids.count (id) > 0; }, result);

    return result;
}

std::vector<LocalDate> ScheduleEngine::getProjectDates (const Project& project) const
{
    if (! project.calendar.hasValidDateRange())
        return {};

    return enumerateDates (project.calendar.getStartDate(), project.calendar.getDeadline());
}

// Counts from zero: with a start of 2026-07-01, that day gives 0 and 2026-07-03 gives 2.
int ScheduleEngine::getDayIndex (LocalDate start, LocalDate date) const
{
    if (! start.isValid() || ! date.isValid() || date < start)
        return -1;

    return clampToInt (date.toDayNumber() - start.toDayNumber());
}

std::vector<LocalDate> ScheduleEngine::enumerateDates (LocalDate start, LocalDate end)
{
    if (! isListableRange (start, end))
        return {};

    const auto first = start.toDayNumber();
    const auto last = end.toDayNumber();

    std::vector<LocalDate> dates;
    // Both ends are included, so 1 July to 3 July makes 3 - 1 + 1 = 3 dates.
    dates.reserve (static_cast<std::size_t> (last - first + 1));

    for (auto dayNumber = first; dayNumber <= last; ++dayNumber)
        dates.push_back (LocalDate::fromDayNumber (dayNumber));

    return dates;
}

LocalDate ScheduleEngine::addDays (LocalDate date, int days)
{
    return date.plusDays (days);
}

int ScheduleEngine::daysFromCivil (int year, unsigned month, unsigned day)
{
    return clampToInt (LocalDate { year, static_cast<int> (month), static_cast<int> (day) }.toDayNumber());
}

LocalDate ScheduleEngine::civilFromDays (int dayNumber)
{
    return LocalDate::fromDayNumber (dayNumber);
}

bool ScheduleEngine::containsCue (const Project& project, const CueId& cueId)
{
    return std::any_of (project.cues.begin(), project.cues.end(),
                        [&cueId] (const Cue& cue) { return cue.id == cueId; });
}

bool ScheduleEngine::hasScheduleAssignment (const Project& project, const CueId& cueId)
{
    return std::any_of (project.scheduleAssignments.begin(), project.scheduleAssignments.end(),
                        [&cueId] (const ScheduleAssignment& block) { return block.cueId == cueId; });
}

int ScheduleEngine::countWorkingDays (const Project& project, LocalDate start, LocalDate end)
{
    return clampToInt (project.calendar.countWorkingDays (start, end));
}

// Counts the working days covered by at least one block. Blocks with an unusable range are left
// out; whether a block's cue exists or its dates lie inside the calendar isn't checked here.
int ScheduleEngine::countScheduledWorkingDays (const Project& project)
{
    std::vector<std::pair<LocalDate, LocalDate>> ranges;

    for (const auto& block : project.scheduleAssignments)
        if (isListableRange (block.startDate, block.endDate))
            ranges.emplace_back (block.startDate, block.endDate);

    // Orders by start, then end, so a block that can join the current run comes before any that
    // starts after a gap.
    std::sort (ranges.begin(), ranges.end());

    // Merge overlapping and touching blocks so that each date is counted once.
    std::int64_t count = 0;
    std::size_t index = 0;

    while (index < ranges.size())
    {
        auto first = ranges[index].first;
        auto last = ranges[index].second;
        auto lastDayNumber = last.toDayNumber();

        // The + 1 joins blocks that merely touch. Blocks on days 1-3, 4-6 and 10-12 become the
        // runs 1-6 and 10-12, because 4 <= 3 + 1 but 10 > 6 + 1.
        for (++index; index < ranges.size() && ranges[index].first.toDayNumber() <= lastDayNumber + 1; ++index)
        {
            // A block inside the run must not shorten it: after 1-10, a block 2-4 leaves the end
            // at 10.
            if (ranges[index].second > last)
            {
                last = ranges[index].second;
                lastDayNumber = last.toDayNumber();
            }
        }

        count += project.calendar.countWorkingDays (first, last);
    }

    return clampToInt (count);
}

ScheduleResult ScheduleEngine::assignCueToDate (Project& project, const CueId& cueId, LocalDate date) const
{
    return assignCueToRange (project, cueId, date, date);
}

// Replaces all blocks of the cue with a single one at the end of the list. Validation comes first,
// so a refused range leaves the earlier blocks in place.
ScheduleResult ScheduleEngine::assignCueToRange (Project& project, const CueId& cueId, LocalDate start,
                                                 LocalDate end) const
{
    const ScheduleAssignment block { cueId, start, end };
    auto result = validateAssignment (project, block);

    if (! result.succeeded())
        return result;

    auto& blocks = project.scheduleAssignments;
    blocks.erase (std::remove_if (blocks.begin(), blocks.end(),
                                  [&cueId] (const ScheduleAssignment& existing) { return existing.cueId == cueId; }),
                  blocks.end());
    blocks.push_back (block);
    return result;
}

// Refuses a cue that has no block yet, where assignCueToRange would create one. A cue with several
// blocks has just the one new block afterwards.
ScheduleResult ScheduleEngine::moveCueSchedule (Project& project, const CueId& cueId, LocalDate start,
                                                LocalDate end) const
{
    if (! hasScheduleAssignment (project, cueId))
    {
        ScheduleResult result;
        result.addError (ScheduleValidationErrorCode::missingCueId, "Cue does not have an existing schedule assignment.");
        return result;
    }

    return assignCueToRange (project, cueId, start, end);
}

ScheduleResult ScheduleEngine::resizeCueSchedule (Project& project, const CueId& cueId, LocalDate start,
                                                  LocalDate end) const
{
    return moveCueSchedule (project, cueId, start, end);
}

ScheduleResult ScheduleEngine::removeCueSchedule (Project& project, const CueId& cueId) const
{
    ScheduleResult result;

    if (! cueId.isValid())
    {
        result.addError (ScheduleValidationErrorCode::missingCueId, "Cue ID is required.");
        return result;
    }

    auto& blocks = project.scheduleAssignments;
    const auto oldSize = blocks.size();
    blocks.erase (std::remove_if (blocks.begin(), blocks.end(),
                                  [&cueId] (const ScheduleAssignment& existing) { return existing.cueId == cueId; }),
                  blocks.end());

    // An unchanged size means that nothing matched, which is reported as an error instead of
    // passing as a removal.
    if (blocks.size() == oldSize)
        result.addError (ScheduleValidationErrorCode::missingCueId, "Cue schedule assignment was not found.");

    return result;
}

// A cue counts as scheduled once, however many blocks it has, and blocks whose cue isn't in the
// project don't count towards the cue figures.
ScheduleStats ScheduleEngine::calculateStats (const Project& project) const
{
    const auto& calendar = project.calendar;
    const auto ids = cueIdsOf (project);
    CueIdSet scheduled;

    for (const auto& block : project.scheduleAssignments)
        if (ids.count (block.cueId) > 0)
            scheduled.insert (block.cueId);

    ScheduleStats stats;
    stats.workingDays = countWorkingDays (project, calendar.getStartDate(), calendar.getDeadline());
    stats.scheduledCues = static_cast<std::int32_t> (scheduled.size());
    stats.unscheduledCues = static_cast<std::int32_t> (project.cues.size()) - stats.scheduledCues;
    // The covered days can exceed the calendar's own, since blocks outside its range are counted
    // too. With 10 working days and 12 covered, the result is 0, not -2.
    stats.unscheduledWorkingDays = std::max (0, stats.workingDays - countScheduledWorkingDays (project));
    // Without cues the division would be by zero, so the share is given as 0; 3 scheduled cues out
    // of 4 give 75.
    stats.scheduledPercent = project.cues.empty()
                                 ? 0.0
                                 : static_cast<double> (stats.scheduledCues) / static_cast<double> (project.cues.size()) * 100.0;
    return stats;
}

} // namespace quorvel
