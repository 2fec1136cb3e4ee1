#pragma once

#include "core/LocalDate.h"

#include <cstdint>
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

    // Dates from first to last, both included, that the list does not name; 0 when either date is
    // invalid or last is before first. Binary search finds the listed dates of the range, so a range
    // of thousands of years costs no more than a short one.
    std::int64_t countWorkingDays (LocalDate first, LocalDate last) const;

    // Working days from today to the deadline, both included, counted from the start date while today
    // is before it or not a valid date; 0 when the date range is not valid or today is past the
    // deadline.
    std::int64_t countWorkingDaysLeft (LocalDate today) const;

    // The listed dates from first to last, both included, ascending; invalid listed dates that sort
    // inside the range are no day of it and are left out.
    std::vector<LocalDate> getNonWorkingDaysBetween (LocalDate first, LocalDate last) const;

private:
    template <typename Visitor>
    void forEachNonWorkingDayBetween (LocalDate first, LocalDate last, Visitor visit) const;

    LocalDate startDate;
    LocalDate deadline;
    std::vector<LocalDate> nonWorkingDays;
};

} // namespace quorvel
