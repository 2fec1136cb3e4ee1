/*
 * Checks that a recorded change between two lists of schedule blocks stores only the blocks that
 * differ, yet can still turn either list into the other. A change is built from the lists before
 * and after an edit, applied forwards to the first and backwards to the second, and asked whether
 * it recognises them. Hand-picked edits pin the number of stored blocks, while random lists full
 * of repeated blocks exercise the matching.
 */
#include "project/ScheduleAssignmentListChange.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace quorvel
{
namespace
{
using Blocks = std::vector<ScheduleAssignment>;

ScheduleAssignment numbered (int n)
{
    // The remainder keeps the day within 1 to 28, so n = 5000 gives 17 July to 17 August, and an
    // end day of 30 set by a case is sure to differ.
    return { CueId ("cue-" + std::to_string (n)), LocalDate { 2026, 7, 1 + n % 28 }, LocalDate { 2026, 8, 1 + n % 28 } };
}

Blocks numberedList (int count)
{
    Blocks blocks;

    for (int i = 0; i < count; ++i)
        blocks.push_back (numbered (i));

    return blocks;
}

bool same (const Blocks& a, const Blocks& b)
{
    // The four-iterator form compares lengths too, so a list that is only a prefix of the other
    // does not pass.
    return std::equal (a.begin(), a.end(), b.begin(), b.end(), [] (const auto& x, const auto& y)
                       { return x.cueId == y.cueId && x.startDate == y.startDate && x.endDate == y.endDate; });
}
} // namespace

TEST (ScheduleAssignmentListChange, RecordsOnlyWhatChanged)
{
    const auto before = numberedList (10000);

    // An edit in place or a move records 2, the block taken out and the block put in, while a lone
    // insertion or removal records 1.
    struct Case { const char* name; std::function<void (Blocks&)> edit; std::size_t recorded; };
    const Case cases[] = {
        { "nothing", [] (Blocks&) {}, 0 },
        { "one block moved in place", [] (Blocks& b) { b[5000].endDate.day = 30; }, 2 },
        { "one block taken to the end", [] (Blocks& b) { auto x = b[10]; b.erase (b.begin() + 10); b.push_back (x); }, 2 },
        { "one inserted at the front", [] (Blocks& b) { b.insert (b.begin(), numbered (20000)); }, 1 },
        { "last removed", [] (Blocks& b) { b.pop_back(); }, 1 },
        { "two far apart", [] (Blocks& b) { b[3].endDate.day = 30; b[9000].endDate.day = 30; }, 4 },
        { "all removed", [] (Blocks& b) { b.clear(); }, 10000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto after = before;
        c.edit (after);
        const ScheduleAssignmentListChange change (before, after);

        EXPECT_EQ (change.getNumRecordedBlocks(), c.recorded);
        EXPECT_TRUE (change.matchesBefore (before));
        EXPECT_TRUE (change.matchesAfter (after));
        EXPECT_TRUE (same (change.applyForwards (before), after));
        EXPECT_TRUE (same (change.applyBackwards (after), before));
    }
}

TEST (ScheduleAssignmentListChange, RandomListsGoBothWays)
{
    std::mt19937 random (7);
    auto pick = [&random] (int low, int high) { return std::uniform_int_distribution<int> (low, high) (random); };

    for (int round = 0; round < 500; ++round)
    {
        // Few distinct values, so that equal blocks repeat and the matching has choices to make.
        Blocks before;
        for (int n = pick (0, 30); n > 0; --n)
            before.push_back (numbered (pick (0, 5)));

        auto after = before;
        // Roughly one round in 401 gets 600 edits, so a change far larger than the starting list
        // of at most 30 blocks can occur too.
        for (int edits = pick (0, 400) == 0 ? 600 : pick (0, 8); edits > 0; --edits)
        {
            if (! after.empty() && pick (0, 1) == 0)
                after.erase (after.begin() + pick (0, static_cast<int> (after.size()) - 1));
            else
                after.insert (after.begin() + pick (0, static_cast<int> (after.size())), numbered (pick (0, 7)));
        }

        const ScheduleAssignmentListChange change (before, after);
        ASSERT_TRUE (same (change.applyForwards (before), after)) << round;
        ASSERT_TRUE (same (change.applyBackwards (after), before)) << round;
        ASSERT_TRUE (change.matchesBefore (before)) << round;
        ASSERT_TRUE (change.matchesAfter (after)) << round;
        ASSERT_FALSE (change.matchesAfter (Blocks (after.size() + 1))) << round;
    }
}

} // namespace quorvel
