/*
 * Pins down how a calendar date held as three plain numbers reads and writes ISO text, judges its
 * validity, sorts, and converts to day numbers, weekdays and from juce::Time. Most tests walk a
 * table of cases. The day-number test goes further and steps through the years 1 to 9999 with a
 * helper that counts fields, so two separate ways of counting check each other. Dates that don't
 * exist, such as 2026-02-30, can still be stored, and several tests fix how those behave.
 */
#include "core/LocalDate.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdint>
#include <limits>
#include <string>

using quorvel::LocalDate;

TEST (LocalDateTest, ReadsIsoTextStrictlyInShapeAndLenientlyInsidePieces)
{
    struct Case
    {
        // A std::string built with an explicit length keeps the NUL byte of the last case, so that
        // text still has the ten characters the shape asks for.
        std::string text;
        // A rejected text reads as the default date, written {} in the table.
        LocalDate expected;
    };

    // The shape is ten characters with dashes after the fourth and the seventh. Within a piece,
    // reading stops at the first character that is no digit, so "20a6" gives the year 20 and "1x"
    // the month 1. The numbers must then form a real date.
    const Case cases[] = {
        { "2026-07-01", { 2026, 7, 1 } },
        { "2024-02-29", { 2024, 2, 29 } },  // leap year
        { "2000-02-29", { 2000, 2, 29 } },  // divisible by 400
        { "2023-02-29", {} },
        { "1900-02-29", {} },               // divisible by 100 only
        { "2026-04-31", {} },
        { "2026-13-01", {} },
        { "2026-00-10", {} },
        { "2026-01-00", {} },
        { "0000-01-01", {} },
        { "2026/07/01", {} },
        { "2026-7-1", {} },
        { "2026-07-01 ", {} },
        { " 2026-07-01", {} },
        { "", {} },
        { "2026- 7-01", { 2026, 7, 1 } },   // a piece reads like atoi: leading blank skipped
        { "2026-+7-01", { 2026, 7, 1 } },
        { "2026--7-01", {} },               // a negative month
        { "2026-1x-01", { 2026, 1, 1 } },
        { "20a6-07-01", { 20, 7, 1 } },
        { "abcd-07-01", {} },
        { "9999-12-31", { 9999, 12, 31 } },
        { "0001-01-01", { 1, 1, 1 } },
        { std::string ("2026-07-0\0", 10), {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (LocalDate::fromIsoString (c.text), c.expected) << '"' << c.text << '"';
}

TEST (LocalDateTest, WritesPaddedIsoTextForAnyNumbers)
{
    struct Case
    {
        LocalDate date;
        const char* expected;
    };

    // Writing doesn't check validity. The year is padded to at least four digits and a longer one
    // is kept whole; a minus sign comes in front of the four digits, so -5 gives "-0005".
    const Case cases[] = {
        { { 2026, 7, 1 }, "2026-07-01" },
        { {}, "0000-00-00" },
        { { 20, 7, 1 }, "0020-07-01" },
        { { 12345, 10, 31 }, "12345-10-31" },
        { { 2026, 2, 30 }, "2026-02-30" },
        { { -5, 1, 1 }, "-0005-01-01" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.date.toIsoString(), c.expected);

    // "0000-00-00" has the right shape but names no real date, so reading it gives the default
    // date again and an unset date survives the round trip.
    EXPECT_EQ (LocalDate::fromIsoString (LocalDate {}.toIsoString()), LocalDate {});
    EXPECT_EQ (LocalDate::fromIsoString ("0020-07-01").toIsoString(), "0020-07-01");
}

TEST (LocalDateTest, ValidityFollowsTheGregorianCalendar)
{
    EXPECT_FALSE (LocalDate {}.isValid());
    EXPECT_TRUE ((LocalDate { 2024, 2, 29 }).isValid());
    // 2100 divides by 100 but not by 400, so it has no 29 February; 2400 divides by both and has
    // one.
    EXPECT_FALSE ((LocalDate { 2100, 2, 29 }).isValid());
    EXPECT_TRUE ((LocalDate { 2400, 2, 29 }).isValid());
    EXPECT_FALSE ((LocalDate { 2026, 6, 31 }).isValid());
    EXPECT_TRUE ((LocalDate { 2026, 12, 31 }).isValid());
    EXPECT_FALSE ((LocalDate { 0, 1, 1 }).isValid());
    // -4 divides by 4, so the leap rule alone would accept this date. It fails because years below
    // 1 are not valid.
    EXPECT_FALSE ((LocalDate { -4, 2, 29 }).isValid());
}

TEST (LocalDateTest, OrdersByYearMonthDayOnStoredNumbers)
{
    const LocalDate endOfYear { 2026, 12, 31 };
    const LocalDate newYear { 2027, 1, 1 };

    EXPECT_TRUE (endOfYear < newYear);
    EXPECT_TRUE (endOfYear <= newYear);
    EXPECT_FALSE (endOfYear > newYear);
    EXPECT_FALSE (endOfYear >= newYear);
    EXPECT_TRUE (newYear >= newYear);
    EXPECT_TRUE (newYear <= newYear);
    EXPECT_TRUE (LocalDate {} < endOfYear);
    EXPECT_EQ (LocalDate {}, LocalDate {});
    EXPECT_NE (endOfYear, newYear);
    // Ordering compares the fields as stored, so 2026-02-30 sorts before 2026-03-01, although its
    // day number is that of 2026-03-02.
    EXPECT_TRUE ((LocalDate { 2026, 2, 30 } < LocalDate { 2026, 3, 1 }));
}

namespace
{
    // The next calendar date by counting fields, independent of the day-number arithmetic.
    LocalDate nextByFields (LocalDate date)
    {
        ++date.day;

        // isValid supplies the month lengths and leap years here. 2024-02-29 becomes day 30, which
        // is invalid, and so turns into 2024-03-01.
        if (! date.isValid())
        {
            date.day = 1;

            // From 31 December the month reaches 13 and wraps to 1 January of the next year.
            if (++date.month > 12)
            {
                date.month = 1;
                ++date.year;
            }
        }

        return date;
    }
} // namespace

TEST (LocalDateTest, DayNumbersRoundTripEveryDateOfTheYearsOneToNineThousandNineHundredNinetyNine)
{
    struct Anchor
    {
        LocalDate date;
        std::int64_t dayNumber;
    };

    // Ordinals of an independent calendar (Python's datetime) less 1970-01-01's.
    const Anchor anchors[] = {
        { { 1, 1, 1 }, -719162 },         { { 1600, 2, 29 }, -135081 }, { { 1900, 2, 28 }, -25509 },
        { { 1900, 3, 1 }, -25508 },       { { 1969, 12, 31 }, -1 },     { { 1970, 1, 1 }, 0 },
        { { 2000, 2, 29 }, 11016 },       { { 2000, 3, 1 }, 11017 },    { { 2026, 7, 1 }, 20635 },
        { { 9999, 12, 31 }, 2932896 },
    };

    for (const auto& anchor : anchors)
    {
        EXPECT_EQ (anchor.date.toDayNumber(), anchor.dayNumber) << anchor.date.toIsoString();
        EXPECT_EQ (LocalDate::fromDayNumber (anchor.dayNumber), anchor.date) << anchor.dayNumber;
    }

    // Every date in turn: one day number further each, and back to the same date.
    std::int64_t dayNumber = -719162;
    // Stops the walk after five mismatches, so that an error affecting every date doesn't print
    // millions of messages.
    std::int64_t failures = 0;

    for (LocalDate date { 1, 1, 1 }; date.year < 10000 && failures < 5; date = nextByFields (date), ++dayNumber)
    {
        // Checks both conversions and a step of one day each way. On 9999-12-31 the step reaches
        // 10000-01-01, so the arithmetic has to work just past the last year too.
        if (date.toDayNumber() != dayNumber || LocalDate::fromDayNumber (dayNumber) != date
            || date.plusDays (1) != nextByFields (date) || nextByFields (date).plusDays (-1) != date)
        {
            ADD_FAILURE() << date.toIsoString() << " is not day " << dayNumber;
            ++failures;
        }
    }

    // The walk ends on 10000-01-01, one day after 2932896. A smaller number means that the failure
    // limit ended it early.
    EXPECT_EQ (dayNumber, 2932897);

    // The distance between the outermost anchors: 2932896 + 719162 = 3652058.
    EXPECT_EQ ((LocalDate { 1, 1, 1 }).plusDays (3652058), (LocalDate { 9999, 12, 31 }));
    // 2027 has 365 days, so 366 days on from the last day of 2026 skips that whole year.
    EXPECT_EQ ((LocalDate { 2026, 12, 31 }).plusDays (366), (LocalDate { 2028, 1, 1 }));
    EXPECT_EQ ((LocalDate { 2026, 2, 30 }).toDayNumber(), (LocalDate { 2026, 3, 2 }).toDayNumber());
}

TEST (LocalDateTest, WeekdaysFollowTheDayNumbers)
{
    using quorvel::Weekday;

    struct Case
    {
        LocalDate date;
        Weekday weekday;
    };

    // Weekdays from an independent calendar (Python's datetime).
    const Case cases[] = {
        { { 1970, 1, 1 }, Weekday::thursday }, { { 1969, 12, 28 }, Weekday::sunday },
        { { 1, 1, 1 }, Weekday::monday },      { { 2024, 2, 29 }, Weekday::thursday },
        { { 2026, 7, 4 }, Weekday::saturday }, { { 9999, 12, 31 }, Weekday::friday },
        // A day past its month's end is the day it counts on to, 2026-03-02.
        { { 2026, 2, 30 }, Weekday::monday },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.date.weekday(), c.weekday) << c.date.toIsoString();

    // Seven days on is the same weekday, the next day the next one, on both sides of 1970.
    for (std::int64_t day = -800; day < 800; ++day)
    {
        // In C++ the remainder of a negative number is negative or zero, so the range starts well
        // below day 0 to cover that side as well.
        const auto weekday = static_cast<int> (LocalDate::weekdayOf (day));
        ASSERT_EQ (static_cast<int> (LocalDate::weekdayOf (day + 7)), weekday) << day;
        // Relies on the Weekday values running from 0 to 6 in the order of the week, with the last
        // followed by the first.
        ASSERT_EQ (static_cast<int> (LocalDate::weekdayOf (day + 1)), (weekday + 1) % 7) << day;
    }

    // Any day number has one, without overflow: the smallest is one day before a multiple of 7.
    EXPECT_EQ (LocalDate::weekdayOf (std::numeric_limits<std::int64_t>::min()), Weekday::wednesday);
    // The largest day number is a multiple of 7 and shares day 0's Thursday. Adding an offset to
    // it before taking the remainder would overflow.
    EXPECT_EQ (LocalDate::weekdayOf (std::numeric_limits<std::int64_t>::max()), Weekday::thursday);
}

TEST (LocalDateTest, FromLocalTimeTakesTheCalendarDayOfTheMoment)
{
    // juce::Time counts months from 0.
    EXPECT_EQ (LocalDate::fromLocalTime (juce::Time (2026, 0, 31, 23, 59, 0, 0, true)), (LocalDate { 2026, 1, 31 }));
    // The final argument makes these local times, so a minute before midnight and midnight itself
    // must each stay on their own day, whatever the time zone of the machine.
    EXPECT_EQ (LocalDate::fromLocalTime (juce::Time (2026, 11, 1, 0, 0, 0, 0, true)), (LocalDate { 2026, 12, 1 }));
    EXPECT_EQ (LocalDate::fromLocalTime (juce::Time (2024, 1, 29, 12, 0, 0, 0, true)), (LocalDate { 2024, 2, 29 }));
}
