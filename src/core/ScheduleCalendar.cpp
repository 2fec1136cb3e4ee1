#include "core/ScheduleCalendar.h"

#include <algorithm>

namespace quorvel
{

void ScheduleCalendar::setNonWorkingDays (std::vector<LocalDate> days)
{
    std::sort (days.begin(), days.end());
    days.erase (std::unique (days.begin(), days.end()), days.end());
    nonWorkingDays = std::move (days);
}

void ScheduleCalendar::addNonWorkingDay (LocalDate date)
{
    if (! date.isValid())
        return;

    const auto position = std::lower_bound (nonWorkingDays.begin(), nonWorkingDays.end(), date);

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

} // namespace quorvel
