#include "core/ScheduleCalendar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using quorvel::LocalDate;
using quorvel::ScheduleCalendar;

TEST (ScheduleCalendarTest, CountsWorkingDaysAsADayByDayWalkDoes)
{
    ScheduleCalendar calendar;
    // Duplicates, an invalid date that sorts inside the range, the empty date and dates on both
    // sides of the range walked below.
    calendar.setNonWorkingDays ({ { 2024, 3, 2 }, { 2024, 2, 29 }, { 2024, 2, 30 }, { 2024, 3, 2 }, {},
                                  { 2024, 2, 24 }, { 2024, 2, 25 }, { 2024, 3, 9 }, { 2024, 3, 10 },
                                  { 2024, 1, 1 }, { 2024, 12, 25 }, { 2023, 12, 31 }, { 2024, 3, 1 } });

    std::vector<LocalDate> days;
    for (auto day = LocalDate { 2024, 2, 20 }; day <= LocalDate { 2024, 3, 15 }; day = day.plusDays (1))
        days.push_back (day);

    for (std::size_t first = 0; first < days.size(); ++first)
    {
        for (std::size_t last = 0; last < days.size(); ++last)
        {
            std::int64_t walked = 0;
            std::vector<LocalDate> listed;

            for (auto i = first; i <= last; ++i)
            {
                if (calendar.isNonWorkingDay (days[i]))
                    listed.push_back (days[i]);
                else
                    ++walked;
            }

            ASSERT_EQ (calendar.countWorkingDays (days[first], days[last]), walked)
                << days[first].toIsoString() << " to " << days[last].toIsoString();
            ASSERT_EQ (calendar.getNonWorkingDaysBetween (days[first], days[last]), listed)
                << days[first].toIsoString() << " to " << days[last].toIsoString();
        }
    }

    // Invalid ends count nothing; the widest range costs one subtraction and the listed dates.
    EXPECT_EQ (calendar.countWorkingDays ({}, { 2024, 3, 1 }), 0);
    EXPECT_EQ (calendar.countWorkingDays ({ 2024, 2, 20 }, { 2024, 2, 30 }), 0);
    EXPECT_EQ (calendar.countWorkingDays ({ 1, 1, 1 }, { 9999, 12, 31 }), 3652059 - 10);
}

TEST (ScheduleCalendarTest, CountsWorkingDaysLeftFromTodayOrTheStart)
{
    // 2 to 27 February 2026, Monday to Friday, with its weekends listed: 20 working days.
    ScheduleCalendar calendar;
    calendar.setStartDate ({ 2026, 2, 2 });
    calendar.setDeadline ({ 2026, 2, 27 });
    calendar.setNonWorkingDays ({ { 2026, 2, 7 }, { 2026, 2, 8 }, { 2026, 2, 14 }, { 2026, 2, 15 }, { 2026, 2, 21 },
                                  { 2026, 2, 22 } });

    struct Case
    {
        LocalDate today;
        std::int64_t left;
    };

    const Case cases[] = {
        { { 2026, 1, 20 }, 20 }, { { 2026, 2, 2 }, 20 }, { { 2026, 2, 16 }, 10 }, { { 2026, 2, 21 }, 5 },
        { { 2026, 2, 27 }, 1 },  { { 2026, 2, 28 }, 0 }, { { 2027, 1, 1 }, 0 },
        // A missing or impossible today counts from the start.
        { {}, 20 },              { { 2026, 2, 30 }, 20 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (calendar.countWorkingDaysLeft (c.today), c.left) << c.today.toIsoString();

    // A range that is not valid has none left.
    auto reversed = calendar;
    reversed.setDeadline ({ 2026, 2, 1 });
    EXPECT_EQ (reversed.countWorkingDaysLeft ({ 2026, 1, 20 }), 0);
    auto undated = calendar;
    undated.setStartDate ({});
    EXPECT_EQ (undated.countWorkingDaysLeft ({ 2026, 2, 16 }), 0);

    // Beyond the int range the count is still exact.
    ScheduleCalendar vast;
    vast.setStartDate ({ 1, 1, 1 });
    vast.setDeadline ({ 2000000000, 12, 31 });
    EXPECT_EQ (vast.countWorkingDaysLeft ({}), (LocalDate { 2000000000, 12, 31 }).toDayNumber() - (LocalDate { 1, 1, 1 }).toDayNumber() + 1);
}
