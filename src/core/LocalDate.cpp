/*
 * Converts calendar dates to and from ISO text, local time and a count of days since 1970-01-01.
 * The day count is the hub: plusDays and weekday both go through toDayNumber, and fromDayNumber
 * turns a count back into year, month and day. Nothing here checks a date on its own except
 * fromIsoString, which returns the empty date when isValid fails. Comparisons look at the three
 * fields, not at the day count.
 */
#include "core/LocalDate.h"

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <tuple>

namespace quorvel
{

namespace
{
    std::string padded (int value, std::size_t minimumDigits)
    {
        const auto negative = value < 0;
        // Widen first: negating the smallest int would overflow.
        auto magnitude = std::to_string (negative ? -static_cast<long long> (value) : static_cast<long long> (value));

        // The sign is not counted as a digit, so -5 padded to four becomes "-0005".
        if (magnitude.size() < minimumDigits)
            magnitude.insert (0, minimumDigits - magnitude.size(), '0');

        return negative ? "-" + magnitude : magnitude;
    }

    int readPiece (const std::string& text, std::size_t start, std::size_t length)
    {
        // The piece is at most four bytes, so atoi cannot overflow.
        return std::atoi (text.substr (start, length).c_str());
    }

    bool isLeapYear (int year)
    {
        return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    }

    int daysInMonth (int year, int month)
    {
        switch (month)
        {
            case 4: case 6: case 9: case 11: return 30;
            case 2: return isLeapYear (year) ? 29 : 28;
            default: return 31;
        }
    }

    std::int64_t floorDivide (std::int64_t value, std::int64_t divisor)
    {
        // Plain division rounds towards zero, which would put years and days before the first era
        // into era 0. Here -1 / 400 becomes (-1 - 399) / 400 = -1.
        return (value >= 0 ? value : value - divisor + 1) / divisor;
    }

    // The calendar repeats every 400 years (146097 days); counting years from March puts the leap
    // day at the end of a year, so a month's first day follows from its index alone.
    constexpr std::int64_t daysPerEra = 146097;
    constexpr std::int64_t daysFromYearZeroMarchToEpoch = 719468;
} // namespace

bool LocalDate::isValid() const
{
    // The month range is tested before daysInMonth, whose default case would grant 31 days to a
    // month such as 13.
    return year > 0 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth (year, month);
}

std::string LocalDate::toIsoString() const
{
    return padded (year, 4) + "-" + padded (month, 2) + "-" + padded (day, 2);
}

LocalDate LocalDate::fromIsoString (const std::string& text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return {};

    LocalDate date;
    date.year = readPiece (text, 0, 4);
    date.month = readPiece (text, 5, 2);
    date.day = readPiece (text, 8, 2);
    return date.isValid() ? date : LocalDate {};
}

std::int64_t LocalDate::toDayNumber() const
{
    const std::int64_t m = month;
    // January and February belong to the March year that began in the calendar year before.
    const std::int64_t marchYear = static_cast<std::int64_t> (year) - (m <= 2 ? 1 : 0);
    const auto era = floorDivide (marchYear, 400);
    const auto yearOfEra = marchYear - era * 400;
    // The term (153 * index + 2) / 5 gives the days before a month, with March as index 0: April
    // gives 31, May 61. For 2024-02-29 the index is 11, so the day of the year is 337 + 29 - 1 =
    // 365.
    const auto dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + day - 1;
    const auto dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * daysPerEra + dayOfEra - daysFromYearZeroMarchToEpoch;
}

LocalDate LocalDate::fromDayNumber (std::int64_t dayNumber)
{
    const auto shifted = dayNumber + daysFromYearZeroMarchToEpoch;
    const auto era = floorDivide (shifted, daysPerEra);
    const auto dayOfEra = shifted - era * daysPerEra;
    // Takes out the leap days before dividing, so that a leap year's last day stays in its year.
    // 2024-02-29 is day 8765 of its era: (8765 - 6) / 365 gives 23, where 8765 / 365 would give
    // 24.
    const auto yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const auto dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverts the month formula of toDayNumber: day 365 gives 1827 / 153 = 11, which is February.
    const auto monthIndex = (5 * dayOfYear + 2) / 153;
    const auto d = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const auto m = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const auto y = yearOfEra + era * 400 + (m <= 2 ? 1 : 0);
    return { static_cast<int> (y), static_cast<int> (m), static_cast<int> (d) };
}

LocalDate LocalDate::plusDays (std::int64_t days) const
{
    return fromDayNumber (toDayNumber() + days);
}

Weekday LocalDate::weekday() const
{
    return weekdayOf (toDayNumber());
}

Weekday LocalDate::weekdayOf (std::int64_t dayNumber)
{
    // The remainder first, so that no day number overflows; it is negative before 1970.
    const auto fromThursday = (dayNumber % 7 + 7) % 7;
    // Weekday counts from Monday as 0, so Thursday is 3. Day -1 has remainder 6 and gives (6 + 3)
    // % 7 = 2, Wednesday.
    return static_cast<Weekday> ((fromThursday + 3) % 7);
}

LocalDate LocalDate::fromLocalTime (const juce::Time& time)
{
    // juce::Time counts months from 0, LocalDate from 1.
    return { time.getYear(), time.getMonth() + 1, time.getDayOfMonth() };
}

bool operator== (const LocalDate& a, const LocalDate& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

bool operator!= (const LocalDate& a, const LocalDate& b) { return ! (a == b); }

bool operator< (const LocalDate& a, const LocalDate& b)
{
    return std::tie (a.year, a.month, a.day) < std::tie (b.year, b.month, b.day);
}

bool operator<= (const LocalDate& a, const LocalDate& b) { return ! (b < a); }
bool operator> (const LocalDate& a, const LocalDate& b) { return b < a; }
bool operator>= (const LocalDate& a, const LocalDate& b) { return ! (a < b); }

} // namespace quorvel
