/*
 * Checks the project model in memory: the statistics worked out from cues and calendar, the
 * defaults of new objects, the comparison of cue ids and the rules for dates. The statistics tests
 * build cues with makeCue, add them to a Project and compare the sums with numbers worked out by
 * hand. calculateStats is given a count of working days, while calculateStatsFrom is given a date
 * and takes the count from the project's calendar.
 */
#include "core/Project.h"

#include <gtest/gtest.h>

#include <limits>

using namespace quorvel;

namespace
{
    // Sets just the fields the statistics tests vary; the rest of the cue keeps its defaults.
    Cue makeCue (const char* id, double seconds, CueStatus status)
    {
        Cue cue;
        cue.id = CueId::fromString (id);
        cue.durationSeconds = seconds;
        cue.status = status;
        return cue;
    }
} // namespace

TEST (ProjectTest, StatsSumDurationsAndSplitTheRemainderOverWorkingDays)
{
    Project project;
    project.addCue (makeCue ("a", 60.0, CueStatus::completed));
    project.addCue (makeCue ("b", 30.0, CueStatus::inProgress));

    // The open 30 seconds spread over 3 days give 10 a day. The ratio goes by seconds, 60 of 90,
    // and not by cues, which would give one half.
    const auto stats = project.calculateStats (3);

    EXPECT_DOUBLE_EQ (stats.totalSeconds, 90.0);
    EXPECT_DOUBLE_EQ (stats.completedSeconds, 60.0);
    EXPECT_DOUBLE_EQ (stats.remainingSeconds, 30.0);
    EXPECT_EQ (stats.totalCues, 2);
    EXPECT_EQ (stats.completedCues, 1);
    EXPECT_EQ (stats.remainingCues, 1);
    EXPECT_EQ (stats.workingDaysLeft, 3);
    EXPECT_DOUBLE_EQ (stats.requiredSecondsPerDay, 10.0);
    EXPECT_DOUBLE_EQ (stats.completionRatio(), 2.0 / 3.0);
}

TEST (ProjectTest, StatsKeepTheGivenDayCountAndNeverDivideByNoDays)
{
    Project withWork;
    withWork.addCue (makeCue ("a", 45.0, CueStatus::inProgress));

    // Zero and negative day counts are handed back unchanged, but the daily rate becomes 0 rather
    // than infinite or negative.
    for (const int days : { 0, -4 })
    {
        const auto stats = withWork.calculateStats (days);
        EXPECT_EQ (stats.workingDaysLeft, days);
        EXPECT_DOUBLE_EQ (stats.requiredSecondsPerDay, 0.0);
        EXPECT_DOUBLE_EQ (stats.remainingSeconds, 45.0);
    }

    // With no cues the total is 0, so the ratio must be a plain 0 and not the result of dividing 0
    // by 0.
    const auto empty = Project {}.calculateStats (12);
    EXPECT_EQ (empty.totalCues, 0);
    EXPECT_EQ (empty.workingDaysLeft, 12);
    EXPECT_DOUBLE_EQ (empty.totalSeconds, 0.0);
    EXPECT_DOUBLE_EQ (empty.requiredSecondsPerDay, 0.0);
    EXPECT_DOUBLE_EQ (empty.completionRatio(), 0.0);
}

TEST (ProjectTest, StatsFromTodayTakeTheCalendarsWorkingDaysLeftHeldToTheIntRange)
{
    Project project;
    project.addCue (makeCue ("a", 600.0, CueStatus::inProgress));
    project.calendar.setStartDate ({ 2026, 3, 2 });
    project.calendar.setDeadline ({ 2026, 3, 11 });
    // From 2 to 11 March are ten days, and these two off leave eight. Counting from 9 March gives
    // the 9th, 10th and 11th, so 600 seconds make 200 a day. A date before the start counts from
    // the start, hence 8, and a date past the deadline gives 0 days and a rate of 0.
    project.calendar.setNonWorkingDays ({ { 2026, 3, 7 }, { 2026, 3, 8 } });

    const auto stats = project.calculateStatsFrom ({ 2026, 3, 9 });
    EXPECT_EQ (stats.workingDaysLeft, 3);
    EXPECT_DOUBLE_EQ (stats.requiredSecondsPerDay, 200.0);
    EXPECT_EQ (project.calculateStatsFrom ({ 2026, 1, 1 }).workingDaysLeft, 8);
    EXPECT_EQ (project.calculateStatsFrom ({ 2026, 3, 12 }).workingDaysLeft, 0);
    EXPECT_DOUBLE_EQ (project.calculateStatsFrom ({ 2026, 3, 12 }).requiredSecondsPerDay, 0.0);

    // Billions of days left do not wrap into a negative count.
    project.calendar.setDeadline ({ 2000000000, 12, 31 });
    const auto vast = project.calculateStatsFrom ({ 2026, 3, 9 });
    // The count is held at the largest int, so the rate is 600 divided by about 2.1 billion: tiny,
    // but still above 0.
    EXPECT_EQ (vast.workingDaysLeft, std::numeric_limits<int>::max());
    EXPECT_GT (vast.requiredSecondsPerDay, 0.0);
}

TEST (ProjectTest, StatsSumDurationsAsStoredWithoutClamping)
{
    Project project;
    project.addCue (makeCue ("a", -10.0, CueStatus::completed));
    project.addCue (makeCue ("b", 30.0, CueStatus::inProgress));

    // The total is -10 + 30 = 20, where clamping the negative duration to 0 would give 30. The
    // remainder is therefore larger than the total, and 30 over 2 days gives 15.
    const auto stats = project.calculateStats (2);
    EXPECT_DOUBLE_EQ (stats.totalSeconds, 20.0);
    EXPECT_DOUBLE_EQ (stats.remainingSeconds, 30.0);
    EXPECT_DOUBLE_EQ (stats.requiredSecondsPerDay, 15.0);
}

TEST (ProjectTest, DefaultsMatchANewCueAndProject)
{
    const Cue cue;
    EXPECT_FALSE (cue.id.isValid());
    EXPECT_EQ (cue.reelNumber, 1);
    EXPECT_EQ (cue.timecodeIn, "00:00:00:00");
    EXPECT_EQ (cue.difficulty, CueDifficulty::standard);
    EXPECT_EQ (cue.status, CueStatus::inProgress);

    const ProjectInfo info;
    EXPECT_EQ (info.fps.label, "24");
    EXPECT_DOUBLE_EQ (info.fps.framesPerSecond, 24.0);
    EXPECT_FALSE (info.fps.dropFrame);
    EXPECT_EQ (info.reels, 1);
    // An unset date is an invalid one, which is how a project without a start date can be told
    // apart.
    EXPECT_FALSE (info.startDate.isValid());

    const MusicalSegment segment;
    EXPECT_EQ (segment.meterNumerator, 4);
    EXPECT_EQ (segment.meterDenominator, 4);
}

TEST (ProjectTest, CueReportsStructureAndSessionOnlyWhenTheyHoldSomething)
{
    Cue cue;
    EXPECT_FALSE (cue.hasMusicalStructure());
    EXPECT_FALSE (cue.hasCalculatorSession());

    // Both optionals now hold a value, but an empty one: a structure without segments and a text
    // without characters. Having a value is not enough to count.
    cue.musicalStructure = MusicalStructure {};
    cue.calculatorSession = std::string();
    EXPECT_FALSE (cue.hasMusicalStructure());
    EXPECT_FALSE (cue.hasCalculatorSession());

    cue.musicalStructure->segments.emplace_back();
    // Two braces are enough for a session, although they describe an empty object.
    cue.calculatorSession = "{}";
    EXPECT_TRUE (cue.hasMusicalStructure());
    EXPECT_TRUE (cue.hasCalculatorSession());
}

// Ids are neither trimmed nor folded to one case, so text that looks alike can name different
// cues. Even a single space is a valid id; the default, empty one is not.
TEST (ProjectTest, CueIdsCompareTextExactly)
{
    EXPECT_NE (CueId::fromString ("cue-A"), CueId::fromString ("cue-a"));
    EXPECT_EQ (CueId::fromString (" x "), CueId (" x "));
    EXPECT_EQ (CueId::fromString (" x ").toString(), " x ");
    EXPECT_FALSE (CueId().isValid());
    EXPECT_TRUE (CueId::fromString (" ").isValid());
}

TEST (ProjectTest, CalendarKeepsNonWorkingDaysSortedAndUnique)
{
    const LocalDate first { 2026, 7, 1 };
    const LocalDate third { 2026, 7, 3 };

    ScheduleCalendar calendar;
    calendar.setNonWorkingDays ({ third, first, third });
    EXPECT_EQ (calendar.getNonWorkingDays(), (std::vector<LocalDate> { first, third }));

    // A day already in the list, the impossible 30 February and a default date all leave the list
    // as it was.
    calendar.addNonWorkingDay (third);
    calendar.addNonWorkingDay ({ 2026, 2, 30 });
    calendar.addNonWorkingDay ({});
    EXPECT_EQ (calendar.getNonWorkingDays(), (std::vector<LocalDate> { first, third }));

    calendar.addNonWorkingDay ({ 2026, 6, 30 });
    EXPECT_EQ (calendar.getNonWorkingDays().front(), (LocalDate { 2026, 6, 30 }));
    EXPECT_TRUE (calendar.isNonWorkingDay (third));
    EXPECT_FALSE (calendar.isNonWorkingDay ({ 2026, 7, 2 }));

    // Removing a day that is not in the list does nothing, so 30 June, 1 July and 3 July remain.
    calendar.removeNonWorkingDay ({ 2026, 7, 2 });
    EXPECT_EQ (calendar.getNonWorkingDays().size(), 3u);
    calendar.removeNonWorkingDay (first);
    EXPECT_FALSE (calendar.isNonWorkingDay (first));

    // Setting the whole list sorts it but does not drop invalid dates as addNonWorkingDay does.
    // The default date stays and sorts ahead of the real one.
    calendar.setNonWorkingDays ({ third, {} });
    EXPECT_EQ (calendar.getNonWorkingDays(), (std::vector<LocalDate> { {}, third }));
}

TEST (ProjectTest, DateRangesNeedValidOrderedDates)
{
    ScheduleCalendar calendar;
    EXPECT_FALSE (calendar.hasValidDateRange());
    calendar.setStartDate ({ 2026, 7, 1 });
    // A range of a single day is valid; moving the deadline one day before the start is what
    // breaks it.
    calendar.setDeadline ({ 2026, 7, 1 });
    EXPECT_TRUE (calendar.hasValidDateRange());
    calendar.setDeadline ({ 2026, 6, 30 });
    EXPECT_FALSE (calendar.hasValidDateRange());

    struct Case
    {
        const char* id;
        LocalDate start;
        LocalDate end;
        bool valid;
    };

    // An assignment needs a cue id as well as two real dates in order, so the row with an empty id
    // fails although its dates are good.
    const Case cases[] = {
        { "c1", { 2026, 7, 1 }, { 2026, 7, 1 }, true },
        { "c1", { 2026, 7, 1 }, { 2026, 7, 9 }, true },
        { "", { 2026, 7, 1 }, { 2026, 7, 9 }, false },
        { "c1", { 2026, 7, 10 }, { 2026, 7, 9 }, false },
        { "c1", { 2026, 2, 30 }, { 2026, 3, 9 }, false },
        { "c1", {}, { 2026, 3, 9 }, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ ((ScheduleAssignment { CueId (c.id), c.start, c.end }.hasValidDateRange()), c.valid)
            << c.id << ' ' << c.start.toIsoString() << ' ' << c.end.toIsoString();
}
