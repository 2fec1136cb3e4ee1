#pragma once

#include <cstdint>
#include <string>

namespace juce
{
class Time;
}

namespace quorvel
{

enum class Weekday
{
    monday,
    tuesday,
    wednesday,
    thursday,
    friday,
    saturday,
    sunday
};

// A calendar date without time of day or zone, proleptic Gregorian. The default 0-0-0 is the
// empty date, which stands for a missing date and is never valid.
struct LocalDate
{
    int year = 0;
    int month = 0;
    int day = 0;

    bool isValid() const;

    // Year padded to at least four digits, month and day to two; longer numbers are never cut.
    std::string toIsoString() const;

    // Exactly ten bytes with dashes at positions 4 and 7, each piece read like std::atoi;
    // anything that does not give a real date reads as the empty date.
    static LocalDate fromIsoString (const std::string& text);

    // Days since 1970-01-01 (day 0), the one civil-day arithmetic of the program, in 64 bits so
    // that any fields an int holds give a defined number. A day past its month's end counts on
    // from the month's start (2026-02-30 is day 2026-03-02).
    std::int64_t toDayNumber() const;

    // Defined for every day number whose year fits an int.
    static LocalDate fromDayNumber (std::int64_t dayNumber);

    LocalDate plusDays (std::int64_t days) const;

    // By the day number, so a day past its month's end is the weekday of the day it counts on to.
    Weekday weekday() const;
    // Defined for every day number; 1970-01-01 (day 0) was a Thursday.
    static Weekday weekdayOf (std::int64_t dayNumber);

    // The calendar day of a moment in the computer's local time zone.
    static LocalDate fromLocalTime (const juce::Time& time);
};

bool operator== (const LocalDate& a, const LocalDate& b);
bool operator!= (const LocalDate& a, const LocalDate& b);
bool operator< (const LocalDate& a, const LocalDate& b);
bool operator<= (const LocalDate& a, const LocalDate& b);
bool operator> (const LocalDate& a, const LocalDate& b);
bool operator>= (const LocalDate& a, const LocalDate& b);

} // namespace quorvel
