#include "core/LocalDate.h"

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
} // namespace

bool LocalDate::isValid() const
{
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
