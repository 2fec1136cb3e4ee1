/*
 * Pins the rules for placing, merging and replacing schedule blocks and for switching days off in
 * the calendar. Blocks are addressed by their position in the list: the conflict search returns
 * such positions, and the merge and replace helpers take them to decide which blocks to absorb or
 * drop. The rules are fed dates written as ISO text and the results are turned back into text, so
 * a failure prints readable days. Blocks with reversed or missing dates appear throughout, since
 * they may sit in a list but cover no day.
 */
#include "project/ScheduleRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quorvel;

namespace
{
    LocalDate date (const char* iso) { return LocalDate::fromIsoString (iso); }

    // Invalid dates become "-", so an empty or broken result shows up in a comparison instead of
    // looking like a real day.
    std::string text (LocalDate d) { return d.isValid() ? d.toIsoString() : std::string ("-"); }

    // July 2026 with the listed days off; c1 is the only cue.
    Project julyProject (const std::vector<const char*>& nonWorking = { "2026-07-04", "2026-07-05" },
                         const char* deadline = "2026-07-31")
    {
        Project project;
        Cue cue;
        cue.id = CueId::fromString ("c1");
        project.addCue (cue);

        ScheduleCalendar calendar;
        calendar.setStartDate (date ("2026-07-01"));
        calendar.setDeadline (date (deadline));
        std::vector<LocalDate> days;

        // An unparsable entry is passed on as it is, so the list given here has to consist of real
        // dates for the calendar to mean what the test says.
        for (const auto* day : nonWorking)
            days.push_back (date (day));

        calendar.setNonWorkingDays (days);
        project.setCalendar (calendar);
        return project;
    }

    std::vector<LocalDate> daysFrom (const char* first, const char* last)
    {
        std::vector<LocalDate> days;

        for (auto d = date (first); d <= date (last); d = d.plusDays (1))
            days.push_back (d);

        return days;
    }

    ScheduleAssignment block (const char* cue, const char* start, const char* end)
    {
        return { CueId::fromString (cue), date (start), date (end) };
    }

    // Writes blocks in list order, reversed ones included, so one string comparison checks cue,
    // dates, order and number of blocks together.
    std::string texts (const std::vector<ScheduleAssignment>& blocks)
    {
        std::string result;

        for (const auto& b : blocks)
            result += b.cueId.toString() + ":" + text (b.startDate) + ".." + text (b.endDate) + " ";

        return result;
    }
} // namespace

TEST (ScheduleRules, NearestValidPlacement)
{
    struct Case
    {
        const char* name;
        const char* wanted;
        int length;
        int searchDays;
        const char* expectedStart;  // nullptr: nothing fits
        const char* expectedEnd;
    };

    // Distance is counted in days from the wanted start. For one day on the 4th, the 3rd is 1 away
    // and the 6th is 2 away, so the 3rd wins; for two days, starts on the 2nd and the 6th are both
    // 2 away and the later one wins. A block of 31 days could only fill all of July and would hit
    // the days off. With a single search day the 3rd is no longer reached from the 4th, while a
    // valid wanted start still succeeds; with none, even that fails.
    const Case cases[] = {
        { "valid where wanted", "2026-07-02", 2, 31, "2026-07-02", "2026-07-03" },
        { "one day on a day off: the day before is nearer", "2026-07-04", 1, 31, "2026-07-03", "2026-07-03" },
        { "over the first day off: one step back", "2026-07-03", 2, 31, "2026-07-02", "2026-07-03" },
        { "on both days off: a tie goes to the later placement", "2026-07-04", 2, 31, "2026-07-06", "2026-07-07" },
        { "before the start: moved in", "2026-06-29", 2, 31, "2026-07-01", "2026-07-02" },
        { "past the deadline: moved back", "2026-07-31", 2, 31, "2026-07-30", "2026-07-31" },
        { "the whole calendar", "2026-07-10", 31, 31, nullptr, nullptr },
        { "longer than the calendar", "2026-07-01", 32, 40, nullptr, nullptr },
        { "no length", "2026-07-02", 0, 31, nullptr, nullptr },
        { "no wanted start", "", 1, 31, nullptr, nullptr },
        { "no days to search", "2026-07-02", 1, 0, nullptr, nullptr },
        { "the search stops at the laid-out days", "2026-07-04", 1, 1, nullptr, nullptr },
        { "one day of search is enough for a valid wanted start", "2026-07-06", 1, 1, "2026-07-06", "2026-07-06" },
    };

    const auto project = julyProject();

    for (const auto& c : cases)
    {
        const auto found = findNearestValidPlacement (project, CueId::fromString ("c1"), date (c.wanted), c.length,
                                                      c.searchDays);

        if (c.expectedStart == nullptr)
        {
            // The message is evaluated only when the expectation fails, which means a placement
            // exists, so reading it there is sound.
            EXPECT_FALSE (found.has_value()) << c.name << ": " << text (found->start);
            continue;
        }

        // Has to be fatal, because the next two checks read the optional.
        ASSERT_TRUE (found.has_value()) << c.name;
        EXPECT_EQ (text (found->start), c.expectedStart) << c.name;
        EXPECT_EQ (text (found->end), c.expectedEnd) << c.name;
    }
}

TEST (ScheduleRules, NearestValidPlacementJumpsRunsAndKeepsTheRules)
{
    // Every day from the 4th to the 29th off: only the first three and the last two days are left.
    std::vector<std::string> isoDays;
    std::vector<const char*> days;

    for (const auto& d : daysFrom ("2026-07-04", "2026-07-29"))
        isoDays.push_back (d.toIsoString());

    // The pointers are taken only after the string list is complete: growing it moves the strings
    // and would leave earlier pointers dangling. The list must also outlive the call that builds
    // the project.
    for (const auto& d : isoDays)
        days.push_back (d.c_str());

    const auto project = julyProject (days);
    const auto c1 = CueId::fromString ("c1");

    // The 30th and 31st are nearer to the 20th but hold only two days, so three days have to go
    // back to the start of the month.
    const auto three = findNearestValidPlacement (project, c1, date ("2026-07-20"), 3, 31);
    ASSERT_TRUE (three.has_value());
    EXPECT_EQ (text (three->start), "2026-07-01");
    EXPECT_EQ (text (three->end), "2026-07-03");

    // Two days fit at both ends: starting on the 30th is 10 days away, starting on the 2nd is 18,
    // so the later run wins.
    const auto two = findNearestValidPlacement (project, c1, date ("2026-07-20"), 2, 31);
    ASSERT_TRUE (two.has_value());
    EXPECT_EQ (text (two->start), "2026-07-30");

    EXPECT_FALSE (findNearestValidPlacement (project, c1, date ("2026-07-20"), 4, 31).has_value());

    // A placement the rules refuse for another reason is no placement.
    EXPECT_FALSE (findNearestValidPlacement (project, CueId::fromString ("nobody"), date ("2026-07-01"), 1, 31).has_value());
    // The deadline lies before the 1 July start, so there is no calendar to place anything in,
    // even with no days off.
    EXPECT_FALSE (findNearestValidPlacement (julyProject ({}, "2026-06-20"), c1, date ("2026-07-01"), 1, 31).has_value());
}

TEST (ScheduleRules, ConflictingBlocks)
{
    // The c2 block and the reversed one lie where candidates will land, to show that neither is
    // ever returned as a conflict.
    const std::vector<ScheduleAssignment> blocks {
        block ("c1", "2026-07-01", "2026-07-03"),  // 0
        block ("c1", "2026-07-06", "2026-07-08"),  // 1
        block ("c2", "2026-07-04", "2026-07-05"),  // 2: another cue
        block ("c1", "2026-07-10", "2026-07-09"),  // 3: no real range
        block ("c1", "2026-07-09", "2026-07-09"),  // 4
    };

    struct Case
    {
        const char* start;
        const char* end;
        int ignored;
        bool touching;
        std::vector<int> expected;
    };

    // Without touching, only a shared day is a conflict: 4 to 5 July fits exactly between blocks 0
    // and 1. With touching, a neighbouring day is enough, so the same range meets both. The
    // ignored position stands for the block being dragged, which must not collide with itself: 8
    // July while ignoring block 1 finds only block 4 on the 9th. Positions come back in ascending
    // order, and -1 ignores nothing.
    const Case cases[] = {
        { "2026-07-04", "2026-07-05", -1, false, {} },
        { "2026-07-04", "2026-07-05", -1, true, { 0, 1 } },
        { "2026-07-03", "2026-07-06", -1, false, { 0, 1 } },
        { "2026-07-07", "2026-07-07", -1, false, { 1 } },
        { "2026-07-07", "2026-07-07", 1, false, {} },
        { "2026-07-07", "2026-07-07", 1, true, {} },
        { "2026-07-08", "2026-07-08", 1, true, { 4 } },
        { "2026-07-10", "2026-07-10", -1, false, {} },
        { "2026-07-10", "2026-07-10", -1, true, { 4 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (findConflictingBlocks (blocks, block ("c1", c.start, c.end), c.ignored, c.touching), c.expected)
            << c.start << ".." << c.end << " ignoring " << c.ignored << (c.touching ? " touching" : "");
}

TEST (ScheduleRules, MergeAndReplaceLists)
{
    const std::vector<ScheduleAssignment> blocks {
        block ("c1", "2026-07-01", "2026-07-03"),
        block ("c1", "2026-07-06", "2026-07-08"),
        block ("c2", "2026-07-04", "2026-07-05"),
        block ("c1", "2026-07-10", "2026-07-09"),
        block ("c1", "2026-07-12", "2026-07-12"),
    };

    const auto candidate = block ("c1", "2026-07-02", "2026-07-06");
    // The result runs from the earliest start to the latest end of the candidate and the named
    // blocks: 2 to 6 July joined with 1 to 3 and 6 to 8 gives 1 to 8.
    const auto merged = mergeWithConflicts (blocks, candidate, { 0, 1 });
    EXPECT_EQ (texts ({ merged }), "c1:2026-07-01..2026-07-08 ");
    // Positions outside the list are passed over.
    EXPECT_EQ (texts ({ mergeWithConflicts (blocks, candidate, { -1, 99, 1 }) }), "c1:2026-07-02..2026-07-08 ");
    // With no conflicts the candidate comes back unchanged.
    EXPECT_EQ (texts ({ mergeWithConflicts (blocks, candidate, {}) }), texts ({ candidate }));

    // Only the merged cue's blocks, the merged one where the dragged one stood.
    EXPECT_EQ (texts (cueBlocksAfterMerge (blocks, 1, merged, { 0 })),
               "c1:2026-07-01..2026-07-08 c1:2026-07-10..2026-07-09 c1:2026-07-12..2026-07-12 ");

    // Every cue's blocks, the conflicting ones gone.
    EXPECT_EQ (texts (blocksAfterReplace (blocks, 4, block ("c1", "2026-07-07", "2026-07-07"), { 1 })),
               "c1:2026-07-01..2026-07-03 c2:2026-07-04..2026-07-05 c1:2026-07-10..2026-07-09 c1:2026-07-07..2026-07-07 ");
    // With nothing to drop, only the replaced position changes; the reversed block and the other
    // cue's block stay where they were.
    EXPECT_EQ (texts (blocksAfterReplace (blocks, 0, candidate, {})),
               texts ({ candidate, blocks[1], blocks[2], blocks[3], blocks[4] }));
}

TEST (ScheduleRules, WeekendDates)
{
    struct Case
    {
        const char* start;
        const char* end;
        std::vector<const char*> expected;
    };

    // 4 July 2026 is a Saturday. The 1969 case lies before 1970, where day numbers counted from
    // the epoch are negative and a plain C++ remainder would be negative too, so a weekday worked
    // out that way has to allow for it. 1 January of year 1 is a Monday, and the last two days of
    // 9999 are a Thursday and a Friday.
    const Case cases[] = {
        { "2026-07-01", "2026-07-12", { "2026-07-04", "2026-07-05", "2026-07-11", "2026-07-12" } },
        { "2026-07-04", "2026-07-04", { "2026-07-04" } },
        { "2026-07-05", "2026-07-10", { "2026-07-05" } },
        { "2026-07-06", "2026-07-10", {} },
        { "2026-07-12", "2026-07-04", {} },
        { "", "2026-07-12", {} },
        { "2026-07-01", "", {} },
        { "1969-12-26", "1969-12-29", { "1969-12-27", "1969-12-28" } },
        { "0001-01-01", "0001-01-07", { "0001-01-06", "0001-01-07" } },
        { "9999-12-30", "9999-12-31", {} },
    };

    for (const auto& c : cases)
    {
        std::vector<std::string> found;

        for (const auto& d : weekendDatesBetween (date (c.start), date (c.end)))
            found.push_back (text (d));

        EXPECT_EQ (found, std::vector<std::string> (c.expected.begin(), c.expected.end())) << c.start << ".." << c.end;
    }
}

namespace
{
    std::vector<LocalDate> dates (const std::vector<const char*>& isoDays)
    {
        std::vector<LocalDate> result;

        for (const auto* day : isoDays)
            result.push_back (date (day));

        return result;
    }

    std::vector<std::string> isoTexts (const std::vector<LocalDate>& days)
    {
        std::vector<std::string> result;

        for (const auto& d : days)
            result.push_back (text (d));

        return result;
    }

    // Builds strings from the literals so that the comparison looks at characters and not at
    // pointer values.
    std::vector<std::string> isoTexts (const std::vector<const char*>& isoDays)
    {
        return { isoDays.begin(), isoDays.end() };
    }
} // namespace

TEST (ScheduleRules, ScheduledBlockTouchingListedDates)
{
    auto project = julyProject();
    // Only c1 exists as a cue, so the c2 block shows that the check goes by blocks and does not
    // look the cue up. The last block lies past the deadline and must count all the same.
    project.setScheduleAssignments ({
        block ("c1", "2026-07-06", "2026-07-08"),
        block ("c2", "2026-07-13", "2026-07-13"),  // another cue's one-day block
        block ("c1", "2026-07-20", "2026-07-18"),  // reversed: no day
        block ("c1", "", "2026-07-25"),            // no start: no day
        block ("c1", "2026-08-03", "2026-08-04"),  // past the deadline
    });

    struct Case
    {
        const char* name;
        std::vector<const char*> sortedDates;
        bool touches;
    };

    // The 5th and 9th enclose the block of 6 to 8 July without touching it, so comparing the block
    // with the first and last listed date would be wrong; some listed date has to fall inside. The
    // lists are given in ascending order, as the field name demands.
    const Case cases[] = {
        { "no dates", {}, false },
        { "a block's first day", { "2026-07-06" }, true },
        { "a block's last day", { "2026-07-08" }, true },
        { "inside a block", { "2026-07-07" }, true },
        { "the days either side of a block", { "2026-07-05", "2026-07-09" }, false },
        { "another cue's block", { "2026-07-13" }, true },
        { "inside a reversed block's span", { "2026-07-19" }, false },
        { "before the end of a block with no start", { "2026-07-24" }, false },
        { "outside the calendar, no block there", { "2026-06-30", "2026-08-01" }, false },
        { "outside the calendar, on a block there", { "2026-08-04" }, true },
        { "one of many, after earlier misses", { "2026-07-01", "2026-07-02", "2026-07-08", "2026-07-30" }, true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (scheduledCueTouchesAnyDate (project, dates (c.sortedDates)), c.touches) << c.name;

    // The listed day is a working day of the calendar, but without blocks there is nothing to
    // touch.
    EXPECT_FALSE (scheduledCueTouchesAnyDate (julyProject(), dates ({ "2026-07-06" }))) << "a project with no blocks";
}

TEST (ScheduleRules, ToggledNonWorkingDays)
{
    // The 4th and 5th of July off, and a listed day beyond the deadline, which no toggle inside the
    // calendar touches.
    const auto calendar = julyProject ({ "2026-07-04", "2026-07-05", "2026-08-15" }).getCalendar();

    struct Case
    {
        const char* name;
        std::vector<const char*> sortedDates;
        bool allListed;
        std::vector<const char*> afterAdding;
        std::vector<const char*> afterTaking;
    };

    // An empty list counts as all listed, and switching it either way changes nothing. Adding
    // skips days already there, so the 5th does not appear twice, and taking ignores days that
    // were not listed. New days land in date order: 1 August goes before 15 August and 30 June
    // goes to the front. Days outside the calendar are switched like the others.
    const Case cases[] = {
        { "no dates", {}, true, { "2026-07-04", "2026-07-05", "2026-08-15" }, { "2026-07-04", "2026-07-05", "2026-08-15" } },
        { "all listed", { "2026-07-04", "2026-07-05" }, true, { "2026-07-04", "2026-07-05", "2026-08-15" }, { "2026-08-15" } },
        { "some listed",
          { "2026-07-05", "2026-07-06" },
          false,
          { "2026-07-04", "2026-07-05", "2026-07-06", "2026-08-15" },
          { "2026-07-04", "2026-08-15" } },
        { "none listed",
          { "2026-07-06", "2026-07-07" },
          false,
          { "2026-07-04", "2026-07-05", "2026-07-06", "2026-07-07", "2026-08-15" },
          { "2026-07-04", "2026-07-05", "2026-08-15" } },
        { "between and around the listed days",
          { "2026-07-03", "2026-07-05", "2026-07-10" },
          false,
          { "2026-07-03", "2026-07-04", "2026-07-05", "2026-07-10", "2026-08-15" },
          { "2026-07-04", "2026-08-15" } },
        { "outside the calendar",
          { "2026-06-30", "2026-08-01" },
          false,
          { "2026-06-30", "2026-07-04", "2026-07-05", "2026-08-01", "2026-08-15" },
          { "2026-07-04", "2026-07-05", "2026-08-15" } },
        { "a listed day outside the calendar", { "2026-08-15" }, true, { "2026-07-04", "2026-07-05", "2026-08-15" },
          { "2026-07-04", "2026-07-05" } },
    };

    for (const auto& c : cases)
    {
        const auto sorted = dates (c.sortedDates);
        EXPECT_EQ (allListedAsNonWorking (calendar, sorted), c.allListed) << c.name;

        // Both directions start from the same calendar, which stays unchanged because the call
        // returns a new one.
        const auto added = withNonWorkingDays (calendar, sorted, true);
        const auto taken = withNonWorkingDays (calendar, sorted, false);
        EXPECT_EQ (isoTexts (added.getNonWorkingDays()), isoTexts (c.afterAdding)) << c.name;
        EXPECT_EQ (isoTexts (taken.getNonWorkingDays()), isoTexts (c.afterTaking)) << c.name;

        // Only the list changes.
        for (const auto& changed : { added, taken })
        {
            EXPECT_EQ (text (changed.getStartDate()), text (calendar.getStartDate())) << c.name;
            EXPECT_EQ (text (changed.getDeadline()), text (calendar.getDeadline())) << c.name;
        }
    }
}
