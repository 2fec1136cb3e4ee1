#pragma once

#include <string>

namespace quorvel
{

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
};

bool operator== (const LocalDate& a, const LocalDate& b);
bool operator!= (const LocalDate& a, const LocalDate& b);
bool operator< (const LocalDate& a, const LocalDate& b);
bool operator<= (const LocalDate& a, const LocalDate& b);
bool operator> (const LocalDate& a, const LocalDate& b);
bool operator>= (const LocalDate& a, const LocalDate& b);

} // namespace quorvel
