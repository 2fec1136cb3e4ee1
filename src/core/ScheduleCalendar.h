#pragma once

#include "core/LocalDate.h"

#include <vector>

namespace quorvel
{

// The working calendar. Only listed dates are non-working; weekends are not special.
// The list is kept sorted and free of duplicates so that lookups and counts over long ranges
// can use binary search instead of walking every day.
class ScheduleCalendar
{
public:
    const LocalDate& getStartDate() const { return startDate; }
    const LocalDate& getDeadline() const { return deadline; }
    const std::vector<LocalDate>& getNonWorkingDays() const { return nonWorkingDays; }

    void setStartDate (LocalDate date) { startDate = date; }
    void setDeadline (LocalDate date) { deadline = date; }

    // Sorts and drops duplicates; invalid dates are kept (the empty date sorts first).
    void setNonWorkingDays (std::vector<LocalDate> days);
    void addNonWorkingDay (LocalDate date);
    void removeNonWorkingDay (LocalDate date);
    bool isNonWorkingDay (LocalDate date) const;

    bool hasValidDateRange() const;

private:
    LocalDate startDate;
    LocalDate deadline;
    std::vector<LocalDate> nonWorkingDays;
};

} // namespace quorvel
