/*
 * Pins how the schedule engine validates blocks, does day arithmetic, counts working days and
 * edits a cue's schedule. Most tests start from one small project, July 2026 with the 4th and 5th
 * off and the single cue c1, and bend its calendar or block list before asking the engine. Blocks
 * put straight into the project are stored without validation, which is how the tests set up
 * broken schedules; the engine's own operations check first and leave the project as it was when
 * they refuse. Error codes and message texts are compared literally and in order.
 */
#include "project/ScheduleEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quorvel;

namespace
{
    using Code = ScheduleValidationErrorCode;

    LocalDate date (const char* iso) { return LocalDate::fromIsoString (iso); }

    Project makeJulyProject()
    {
        Project project;
        Cue cue;
        cue.id = CueId::fromString ("c1");
        project.addCue (cue);

        ScheduleCalendar calendar;
        calendar.setStartDate (date ("2026-07-01"));
        calendar.setDeadline (date ("2026-07-31"));
        calendar.setNonWorkingDays ({ date ("2026-07-04"), date ("2026-07-05") });
        project.setCalendar (calendar);
        return project;
    }

    // Codes are compared as plain integers, so the tests also pin the numeric value of each code
    // they meet, and renumbering the enum breaks them.
    std::vector<int> codesOf (const ScheduleResult& result)
    {
        std::vector<int> codes;

        for (const auto& error : result.errors)
            codes.push_back (static_cast<int> (error.code));

        return codes;
    }

    std::vector<std::string> messagesOf (const ScheduleResult& result)
    {
        std::vector<std::string> messages;

        for (const auto& error : result.errors)
            messages.push_back (error.message);

        return messages;
    }
} // namespace

TEST (ScheduleEngineTest, ValidateAssignmentReportsEveryBrokenRuleInOrder)
{
    struct Case
    {
        const char* cueId;
        const char* start;
        const char* end;
        std::vector<std::string> messages;
        std::vector<int> codes;
    };

    // The expected order is cue errors, then the range error, then one error per day off. Dates
    // that form no range give code 1 alone: 30 February to 9 July spans the 4th and 5th and starts
    // before the calendar, yet neither is reported. An empty cue ID yields 4, 5 and 1 although its
    // dates are fine, and "C1" misses because IDs are case-sensitive.
    const Case cases[] = {
        { "c1", "2026-07-02", "2026-07-03", {}, {} },
        { "c1", "2026-07-31", "2026-07-31", {}, {} },
        { "c1", "2026-07-03", "2026-07-06",
          { "Schedule assignment includes non-working day 2026-07-04.",
            "Schedule assignment includes non-working day 2026-07-05." },
          { 3, 3 } },
        { "c1", "2026-06-30", "2026-07-04",
          { "Schedule assignment is outside the project date range.",
            "Schedule assignment includes non-working day 2026-07-04." },
          { 2, 3 } },
        { "c1", "2026-07-30", "2026-08-01", { "Schedule assignment is outside the project date range." }, { 2 } },
        { "c1", "2026-07-10", "2026-07-09", { "Schedule assignment must have a valid start and end date." }, { 1 } },
        { "c1", "2026-02-30", "2026-07-09", { "Schedule assignment must have a valid start and end date." }, { 1 } },
        { "", "2026-07-02", "2026-07-03",
          { "Cue ID is required.", "Schedule assignment references a missing cue.",
            "Schedule assignment must have a valid start and end date." },
          { 4, 5, 1 } },
        { "C1", "2026-07-02", "2026-07-03", { "Schedule assignment references a missing cue." }, { 5 } },
    };

    const auto project = makeJulyProject();
    const ScheduleEngine engine;

    for (const auto& c : cases)
    {
        const auto result = engine.validateAssignment (project, { CueId (c.cueId), date (c.start), date (c.end) });
        EXPECT_EQ (messagesOf (result), c.messages) << c.cueId << ' ' << c.start << ' ' << c.end;
        EXPECT_EQ (codesOf (result), c.codes) << c.cueId << ' ' << c.start << ' ' << c.end;
        EXPECT_EQ (result.succeeded(), c.codes.empty());
    }
}

TEST (ScheduleEngineTest, BrokenCalendarStillChecksNonWorkingDaysButNotTheRange)
{
    auto project = makeJulyProject();
    // The deadline now lies before the 1 July start, so the calendar has no range to hold a block
    // against. Code 6 reports that once, code 2 stays out, and the day off on 4 July is still
    // found.
    project.getCalendar().setDeadline (date ("2026-06-20"));

    const auto result = ScheduleEngine().validateAssignment (project, { CueId ("c1"), date ("2026-07-03"), date ("2026-07-04") });

    EXPECT_EQ (codesOf (result), (std::vector<int> { 6, 3 }));
    EXPECT_EQ (result.errors.front().message, "Project schedule calendar has an invalid date range.");
}

TEST (ScheduleEngineTest, NonWorkingDaysOutsideTheCalendarCountAndInvalidListedDatesDoNot)
{
    auto project = makeJulyProject();
    // Only 29 June should count here. Compared field by field, 31 June would fall between 30 June
    // and 1 July, inside the block, so the engine has to drop it as no real date; the empty date
    // must vanish as well.
    project.getCalendar().setNonWorkingDays ({ date ("2026-06-29"), LocalDate { 2026, 6, 31 }, {} });

    const auto result = ScheduleEngine().validateAssignment (project, { CueId ("c1"), date ("2026-06-28"), date ("2026-07-02") });

    EXPECT_EQ (messagesOf (result), (std::vector<std::string> {
                                        "Schedule assignment is outside the project date range.",
                                        "Schedule assignment includes non-working day 2026-06-29." }));
}

TEST (ScheduleEngineTest, ProjectScheduleCollectsErrorsOfEveryBlockInStoredOrder)
{
    auto project = makeJulyProject();
    project.addScheduleAssignment ({ CueId ("c1"), date ("2026-07-05"), date ("2026-07-06") });
    project.addScheduleAssignment ({ CueId ("c1"), date ("2026-07-07"), date ("2026-07-08") });
    project.addScheduleAssignment ({ CueId ("gone"), date ("2026-07-04"), date ("2026-07-04") });

    const auto result = ScheduleEngine().validateProjectSchedule (project);

    // The first block gives 3 for 5 July, the second gives nothing, and the third gives 5 for its
    // unknown cue followed by 3 for 4 July. Errors carry no block position here, so their order is
    // what ties them to the stored list.
    EXPECT_EQ (codesOf (result), (std::vector<int> { 3, 5, 3 }));
}

TEST (ScheduleEngineTest, DayArithmeticMatchesTheCivilCalendar)
{
    const ScheduleEngine engine;

    // The index counts from 0 at the first date. The day before it and an empty date both give -1,
    // so a caller cannot tell the two apart by the value alone.
    EXPECT_EQ (engine.getDayIndex (date ("2026-07-01"), date ("2026-07-01")), 0);
    EXPECT_EQ (engine.getDayIndex (date ("2026-07-01"), date ("2026-06-30")), -1);
    EXPECT_EQ (engine.getDayIndex ({}, date ("2026-06-30")), -1);
    EXPECT_EQ (engine.getDayIndex (date ("2026-07-01"), {}), -1);
    // The same two month ends are 2 days apart in 2024, where 29 February lies between them, and 1
    // day apart in 2026.
    EXPECT_EQ (engine.getDayIndex (date ("2024-02-28"), date ("2024-03-01")), 2);
    EXPECT_EQ (engine.getDayIndex (date ("2026-02-28"), date ("2026-03-01")), 1);
    EXPECT_EQ (engine.getDayIndex (date ("2026-12-31"), date ("2027-01-01")), 1);
    EXPECT_EQ (engine.getDayIndex (date ("0001-01-01"), date ("9999-12-31")), 3652058);

    EXPECT_EQ (ScheduleEngine::daysFromCivil (1970, 1, 1), 0);
    // Worked by hand: 30 years of 365 days plus 7 leap days make 10957 up to 1 January 2000, and
    // 31 + 29 more days reach 1 March, which gives 11017.
    EXPECT_EQ (ScheduleEngine::daysFromCivil (2000, 3, 1), 11017);
    EXPECT_EQ (ScheduleEngine::daysFromCivil (1969, 12, 31), -1);
    EXPECT_EQ (ScheduleEngine::civilFromDays (0), date ("1970-01-01"));
    EXPECT_EQ (ScheduleEngine::civilFromDays (-1), date ("1969-12-31"));
    EXPECT_EQ (ScheduleEngine::civilFromDays (11017), date ("2000-03-01"));

    // Every day of four centuries round-trips and steps by exactly one day.
    auto previous = ScheduleEngine::civilFromDays (ScheduleEngine::daysFromCivil (1800, 1, 1) - 1);

    // The span holds 1800, 1900 and 2100, which are not leap years, and 2000, which is, so the
    // century rules are covered on both sides of day 0. The assertions are fatal because one wrong
    // day would otherwise flood the output with failures.
    for (int day = ScheduleEngine::daysFromCivil (1800, 1, 1); day < ScheduleEngine::daysFromCivil (2200, 1, 1); ++day)
    {
        const auto current = ScheduleEngine::civilFromDays (day);
        ASSERT_TRUE (current.isValid()) << day;
        ASSERT_TRUE (previous < current) << day;
        ASSERT_EQ (ScheduleEngine::daysFromCivil (current.year, static_cast<unsigned> (current.month),
                                                  static_cast<unsigned> (current.day)), day);
        previous = current;
    }

    EXPECT_EQ (ScheduleEngine::addDays (date ("2024-02-28"), 1), date ("2024-02-29"));
    EXPECT_EQ (ScheduleEngine::addDays (date ("2024-03-01"), -1), date ("2024-02-29"));
    // 2027 has 365 days, so day 365 is 31 December 2027 and day 366 crosses into 2028.
    EXPECT_EQ (ScheduleEngine::addDays (date ("2026-12-31"), 366), date ("2028-01-01"));
}

TEST (ScheduleEngineTest, EnumeratesInclusiveRanges)
{
    EXPECT_EQ (ScheduleEngine::enumerateDates (date ("2024-02-27"), date ("2024-03-01")),
               (std::vector<LocalDate> { date ("2024-02-27"), date ("2024-02-28"), date ("2024-02-29"), date ("2024-03-01") }));
    // A reversed range and one with an empty end both give an empty list rather than an error.
    EXPECT_TRUE (ScheduleEngine::enumerateDates (date ("2024-03-01"), date ("2024-02-27")).empty());
    EXPECT_TRUE (ScheduleEngine::enumerateDates ({}, date ("2024-02-27")).empty());

    auto project = makeJulyProject();
    // A deadline equal to the start is still a calendar of one day; only a deadline before the
    // start leaves no dates.
    project.getCalendar().setDeadline (date ("2026-07-01"));
    EXPECT_EQ (ScheduleEngine().getProjectDates (project), (std::vector<LocalDate> { date ("2026-07-01") }));

    project.getCalendar().setDeadline (date ("2026-06-01"));
    EXPECT_TRUE (ScheduleEngine().getProjectDates (project).empty());
}

TEST (ScheduleEngineTest, CountsWorkingDaysWithoutDoubleCounting)
{
    auto project = makeJulyProject();
    // July has 31 days and two are off, which leaves 29. Reversed or empty bounds count as 0.
    EXPECT_EQ (ScheduleEngine::countWorkingDays (project, date ("2026-07-01"), date ("2026-07-31")), 29);
    EXPECT_EQ (ScheduleEngine::countWorkingDays (project, date ("2026-07-04"), date ("2026-07-05")), 0);
    EXPECT_EQ (ScheduleEngine::countWorkingDays (project, date ("2026-07-05"), date ("2026-07-04")), 0);
    EXPECT_EQ (ScheduleEngine::countWorkingDays (project, {}, date ("2026-07-04")), 0);

    Cue second;
    second.id = CueId ("c2");
    project.addCue (second);
    project.addScheduleAssignment ({ CueId ("c1"), date ("2026-07-01"), date ("2026-07-06") });  // 4 working days
    project.addScheduleAssignment ({ CueId ("c1"), date ("2026-07-06"), date ("2026-07-08") });  // 2 more
    project.addScheduleAssignment ({ CueId ("gone"), date ("2026-07-09"), date ("2026-07-09") }); // counted too
    project.addScheduleAssignment ({ CueId ("c1"), date ("2026-07-20"), date ("2026-07-10") });  // no dates
    // The first block covers the 1st, 2nd, 3rd and 6th. The second shares the 6th and adds only
    // the 7th and 8th, the unknown cue adds the 9th, and the reversed block adds nothing: 4 + 2 +
    // 1 = 7.
    EXPECT_EQ (ScheduleEngine::countScheduledWorkingDays (project), 7);

    // Days and cues are counted by different rules. The block of the unknown cue uses up a working
    // day, so 29 - 7 = 22 remain, but it does not raise the number of scheduled cues. The
    // percentage is by cues, 1 of 2, not by days.
    const auto stats = ScheduleEngine().calculateStats (project);
    EXPECT_EQ (stats.workingDays, 29);
    EXPECT_EQ (stats.scheduledCues, 1);
    EXPECT_EQ (stats.unscheduledCues, 1);
    EXPECT_EQ (stats.unscheduledWorkingDays, 22);
    EXPECT_DOUBLE_EQ (stats.scheduledPercent, 50.0);

    // With no cues the share would be 0 / 0, so the engine has to answer 0 instead of dividing.
    EXPECT_DOUBLE_EQ (ScheduleEngine().calculateStats (Project {}).scheduledPercent, 0.0);
}

TEST (ScheduleEngineTest, BlockOperationsReplaceOrRefuseAsAWhole)
{
    auto project = makeJulyProject();
    const ScheduleEngine engine;
    const CueId c1 ("c1");

    // Moving needs a block to move. The refusal shares code 4 with the missing cue ID, so only the
    // message tells the two cases apart.
    auto result = engine.moveCueSchedule (project, c1, date ("2026-07-01"), date ("2026-07-02"));
    EXPECT_EQ (messagesOf (result), (std::vector<std::string> { "Cue does not have an existing schedule assignment." }));
    EXPECT_EQ (codesOf (result), (std::vector<int> { 4 }));

    EXPECT_TRUE (engine.assignCueToDate (project, c1, date ("2026-07-01")).succeeded());
    project.addScheduleAssignment ({ c1, date ("2026-07-10"), date ("2026-07-11") });
    // The cue holds two blocks at this point, 1 July and 10 to 11 July. Resizing replaces them all
    // with the single new range, so exactly one block is left.
    EXPECT_TRUE (engine.resizeCueSchedule (project, c1, date ("2026-07-06"), date ("2026-07-08")).succeeded());
    ASSERT_EQ (project.scheduleAssignments.size(), 1u);
    EXPECT_EQ (project.scheduleAssignments[0].endDate, date ("2026-07-08"));

    // 4 July is a day off, so the assignment is refused, and the block from 6 July has to survive
    // untouched.
    EXPECT_FALSE (engine.assignCueToRange (project, c1, date ("2026-07-03"), date ("2026-07-04")).succeeded());
    EXPECT_EQ (project.scheduleAssignments[0].startDate, date ("2026-07-06"));

    EXPECT_EQ (messagesOf (engine.removeCueSchedule (project, CueId())), (std::vector<std::string> { "Cue ID is required." }));
    EXPECT_TRUE (engine.removeCueSchedule (project, c1).succeeded());
    EXPECT_TRUE (project.scheduleAssignments.empty());
    EXPECT_EQ (messagesOf (engine.removeCueSchedule (project, c1)),
               (std::vector<std::string> { "Cue schedule assignment was not found." }));
}

TEST (ScheduleEngineTest, RangesOfThousandsOfYearsAreCheckedFromTheSortedList)
{
    Project project;
    Cue cue;
    cue.id = CueId ("c1");
    project.addCue (cue);

    std::vector<LocalDate> holidays;

    // One day off per year makes 9999 of them, already in ascending order.
    for (int year = 1; year <= 9999; ++year)
        holidays.push_back ({ year, 12, 25 });

    ScheduleCalendar calendar;
    calendar.setStartDate (date ("0001-01-01"));
    calendar.setDeadline (date ("9999-12-31"));
    calendar.setNonWorkingDays (holidays);
    project.setCalendar (calendar);

    // Two identical blocks must each report their own errors, yet their days may be counted only
    // once.
    for (int i = 0; i < 2; ++i)
        project.addScheduleAssignment ({ CueId ("c1"), date ("0001-01-01"), date ("9999-12-24") });

    const ScheduleEngine engine;

    const auto result = engine.validateProjectSchedule (project);
    const auto working = ScheduleEngine::countWorkingDays (project, calendar.getStartDate(), calendar.getDeadline());
    const auto scheduled = ScheduleEngine::countScheduledWorkingDays (project);

    // Each block stops on 24 December 9999, a day short of that year's entry, so it meets the days
    // off of years 1 to 9998.
    EXPECT_EQ (result.errors.size(), 2u * 9998u);
    EXPECT_EQ (result.errors.back().message, "Schedule assignment includes non-working day 9998-12-25.");
    EXPECT_EQ (working, 3652059 - 9999);
    // The whole calendar has 3652059 days, one more than the index of its last day. The blocks
    // leave out its final 7 days and contain 9998 days off.
    EXPECT_EQ (scheduled, 3652059 - 7 - 9998);
}
