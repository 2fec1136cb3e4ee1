/*
 * Answers working-day questions for a date range by arithmetic on a sorted list of unique dates,
 * not by stepping through the days. The editing methods keep the list in order, and the lookups
 * and range queries bisect it, so a new way of changing the list must leave it sorted and unique.
 * Counting and listing share one visitor helper, so both skip the same invalid entries.
 */
#include "core/ScheduleCalendar.h"

#include <algorithm>

namespace quorvel
{

void ScheduleCalendar::setNonWorkingDays (std::vector<LocalDate> days)
{
    // Edits hand over lists they built in order; a million listed days need no second sort.
    if (! std::is_sorted (days.begin(), days.end()))
        std::sort (days.begin(), days.end());

    // std::unique drops only neighbouring equals, so it relies on the order established above.
    days.erase (std::unique (days.begin(), days.end()), days.end());
    nonWorkingDays = std::move (days);
}

void ScheduleCalendar::addNonWorkingDay (LocalDate date)
{
    if (! date.isValid())
        return;

    const auto position = std::lower_bound (nonWorkingDays.begin(), nonWorkingDays.end(), date);

    // The position is the first date not before the new one, so inserting there keeps the order.
    if (position == nonWorkingDays.end() || *position != date)
        nonWorkingDays.insert (position, date);
}

void ScheduleCalendar::removeNonWorkingDay (LocalDate date)
{
    const auto range = std::equal_range (nonWorkingDays.begin(), nonWorkingDays.end(), date);
    nonWorkingDays.erase (range.first, range.second);
}

bool ScheduleCalendar::isNonWorkingDay (LocalDate date) const
{
    return std::binary_search (nonWorkingDays.begin(), nonWorkingDays.end(), date);
}

bool ScheduleCalendar::hasValidDateRange() const
{
    return startDate.isValid() && deadline.isValid() && startDate <= deadline;
}

template <typename Visitor>
void ScheduleCalendar::forEachNonWorkingDayBetween (LocalDate first, LocalDate last, Visitor visit) const
{
    // An invalid listed date such as 2026-02-30 can sort inside the range but is no day of it.
    const auto begin = std::lower_bound (nonWorkingDays.begin(), nonWorkingDays.end(), first);
    // Searching from begin gives an empty range when last is before first.
    const auto end = std::upper_bound (begin, nonWorkingDays.end(), last);

    for (auto it = begin; it != end; ++it)
        if (it->isValid())
            visit (*it);
}

std::int64_t ScheduleCalendar::countWorkingDays (LocalDate first, LocalDate last) const
{
    if (! first.isValid() || ! last.isValid() || last < first)
        return 0;

    // From the 1st to the 10th is 9 + 1 = 10 days; two listed dates leave 8.
    auto count = last.toDayNumber() - first.toDayNumber() + 1;
    forEachNonWorkingDayBetween (first, last, [&count] (LocalDate) { --count; });
    return count;
}

std::int64_t ScheduleCalendar::countWorkingDaysLeft (LocalDate today) const
{
    if (! hasValidDateRange())
        return 0;

    const auto first = today.isValid() && startDate < today ? today : startDate;
    return countWorkingDays (first, deadline);
}

std::vector<LocalDate> ScheduleCalendar::getNonWorkingDaysBetween (LocalDate first, LocalDate last) const
{
    std::vector<LocalDate> days;
    forEachNonWorkingDayBetween (first, last, [&days] (LocalDate day) { days.push_back (day); });
    return days;
}

} // namespace quorvel
