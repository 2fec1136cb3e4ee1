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
    // Day arithmetic runs on 64 bits so that any year a LocalDate can hold stays defined behaviour.
    std::int64_t floorDivide (std::int64_t value, std::int64_t divisor)
    {
        return (value >= 0 ? value : value - divisor + 1) / divisor;
    }

    std::int64_t dayNumberOf (std::int64_t year, std::int64_t month, std::int64_t day)
    {
        year -= month <= 2 ? 1 : 0;
        const auto era = floorDivide (year, 400);
        const auto yearOfEra = year - era * 400;
        const auto dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
        const auto dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
        return era * 146097 + dayOfEra - 719468;
    }

    std::int64_t dayNumberOf (LocalDate date)
    {
        return dayNumberOf (date.year, date.month, date.day);
    }

    LocalDate dateOfDayNumber (std::int64_t dayNumber)
    {
        const auto shifted = dayNumber + 719468;
        const auto era = floorDivide (shifted, 146097);
        const auto dayOfEra = shifted - era * 146097;
        const auto yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
        const auto dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
        const auto monthIndex = (5 * dayOfYear + 2) / 153;
        const auto day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
        const auto month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
        const auto year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
        return { static_cast<int> (year), static_cast<int> (month), static_cast<int> (day) };
    }

    int clampToInt (std::int64_t value)
    {
        return static_cast<int> (std::clamp<std::int64_t> (value, std::numeric_limits<int>::min(),
                                                           std::numeric_limits<int>::max()));
    }

    // The listed non-working days from first to last, both valid and included, ascending. An invalid
    // listed date such as 2026-02-30 can sort inside the range but is no day of it, so it is skipped.
    template <typename Visitor>
    void forEachNonWorkingDayIn (const ScheduleCalendar& calendar, LocalDate first, LocalDate last, Visitor visit)
    {
        const auto& days = calendar.getNonWorkingDays();
        const auto begin = std::lower_bound (days.begin(), days.end(), first);
        const auto end = std::upper_bound (begin, days.end(), last);

        for (auto it = begin; it != end; ++it)
            if (it->isValid())
                visit (*it);
    }

    std::int64_t workingDaysBetween (const ScheduleCalendar& calendar, LocalDate first, LocalDate last)
    {
        auto count = dayNumberOf (last) - dayNumberOf (first) + 1;
        forEachNonWorkingDayIn (calendar, first, last, [&count] (LocalDate) { --count; });
        return count;
    }

    bool isListableRange (LocalDate start, LocalDate end)
    {
        return start.isValid() && end.isValid() && start <= end;
    }

    template <typename CueExists>
    void validateBlock (const Project& project, const ScheduleAssignment& block, CueExists cueExists,
                        ScheduleResult& result)
    {
        const auto& calendar = project.calendar;

        if (! block.cueId.isValid())
            result.addError (ScheduleValidationErrorCode::missingCueId, "Cue ID is required.");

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
            return;
        }

        if (calendarIsValid && (block.startDate < calendar.getStartDate() || block.endDate > calendar.getDeadline()))
            result.addError (ScheduleValidationErrorCode::outsideProjectRange,
                             "Schedule assignment is outside the project date range.");

        forEachNonWorkingDayIn (calendar, block.startDate, block.endDate, [&result] (LocalDate day)
        {
            result.addError (ScheduleValidationErrorCode::nonWorkingDay,
                             "Schedule assignment includes non-working day " + day.toIsoString() + ".");
        });
    }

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

int ScheduleEngine::getDayIndex (LocalDate start, LocalDate date) const
{
    if (! start.isValid() || ! date.isValid() || date < start)
        return -1;

    return clampToInt (dayNumberOf (date) - dayNumberOf (start));
}

std::vector<LocalDate> ScheduleEngine::enumerateDates (LocalDate start, LocalDate end)
{
    if (! isListableRange (start, end))
        return {};

    const auto first = dayNumberOf (start);
    const auto last = dayNumberOf (end);

    std::vector<LocalDate> dates;
    dates.reserve (static_cast<std::size_t> (last - first + 1));

    for (auto dayNumber = first; dayNumber <= last; ++dayNumber)
        dates.push_back (dateOfDayNumber (dayNumber));

    return dates;
}

LocalDate ScheduleEngine::addDays (LocalDate date, int days)
{
    return dateOfDayNumber (dayNumberOf (date) + days);
}

int ScheduleEngine::daysFromCivil (int year, unsigned month, unsigned day)
{
    return clampToInt (dayNumberOf (year, month, day));
}

LocalDate ScheduleEngine::civilFromDays (int dayNumber)
{
    return dateOfDayNumber (dayNumber);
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
    if (! isListableRange (start, end))
        return 0;

    return clampToInt (workingDaysBetween (project.calendar, start, end));
}

int ScheduleEngine::countScheduledWorkingDays (const Project& project)
{
    std::vector<std::pair<LocalDate, LocalDate>> ranges;

    for (const auto& block : project.scheduleAssignments)
        if (isListableRange (block.startDate, block.endDate))
            ranges.emplace_back (block.startDate, block.endDate);

    std::sort (ranges.begin(), ranges.end());

    // Merge overlapping and touching blocks so that each date is counted once.
    std::int64_t count = 0;
    std::size_t index = 0;

    while (index < ranges.size())
    {
        auto first = ranges[index].first;
        auto last = ranges[index].second;
        auto lastDayNumber = dayNumberOf (last);

        for (++index; index < ranges.size() && dayNumberOf (ranges[index].first) <= lastDayNumber + 1; ++index)
        {
            if (ranges[index].second > last)
            {
                last = ranges[index].second;
                lastDayNumber = dayNumberOf (last);
            }
        }

        count += workingDaysBetween (project.calendar, first, last);
    }

    return clampToInt (count);
}

ScheduleResult ScheduleEngine::assignCueToDate (Project& project, const CueId& cueId, LocalDate date) const
{
    return assignCueToRange (project, cueId, date, date);
}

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

    if (blocks.size() == oldSize)
        result.addError (ScheduleValidationErrorCode::missingCueId, "Cue schedule assignment was not found.");

    return result;
}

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
    stats.unscheduledWorkingDays = std::max (0, stats.workingDays - countScheduledWorkingDays (project));
    stats.scheduledPercent = project.cues.empty()
                                 ? 0.0
                                 : static_cast<double> (stats.scheduledCues) / static_cast<double> (project.cues.size()) * 100.0;
    return stats;
}

} // namespace quorvel
