/*
 * Works out where a cue's block may go, which blocks it collides with, and what block list or
 * calendar results. The project and lists passed in are only read and results come back as new
 * values, so the caller has to apply them. Positions link the block functions:
 * findConflictingBlocks returns indexes into a block list, and the merge and replace functions
 * take them together with that same, unchanged list. The date functions rest on binary searches
 * and set merges, so the date lists have to be in ascending order.
 */
#include "project/ScheduleRules.h"

#include "project/ScheduleEngine.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

namespace quorvel
{

namespace
{
    std::int64_t dayNumberOf (LocalDate date)
    {
        return date.toDayNumber();
    }

    // An invalid date stays invalid instead of being shifted, so plusDays is only called on a
    // valid date.
    LocalDate addDays (LocalDate date, int days)
    {
        return date.isValid() ? date.plusDays (days) : LocalDate {};
    }

    bool isConflict (const std::vector<int>& conflicts, std::size_t position)
    {
        return std::find (conflicts.begin(), conflicts.end(), static_cast<int> (position)) != conflicts.end();
    }
} // namespace

// Rather than trying every offset in turn, each direction jumps straight past the non-working day
// that spoiled a candidate, so runs of non-working days cost one step each.
std::optional<ScheduleDateRange> findNearestValidPlacement (const Project& project, const CueId& cueId,
                                                            LocalDate wantedStart, int lengthInDays, int searchDayCount)
{
    if (lengthInDays <= 0 || ! wantedStart.isValid() || searchDayCount <= 0)
        return std::nullopt;

    const auto& calendar = project.getCalendar();

    if (! calendar.hasValidDateRange())
        return std::nullopt;

    const auto& nonWorking = calendar.getNonWorkingDays();
    const std::int64_t wanted = dayNumberOf (wantedStart);
    const std::int64_t length = lengthInDays;
    const std::int64_t first = dayNumberOf (calendar.getStartDate());
    const std::int64_t last = dayNumberOf (calendar.getDeadline());
    // searchDayCount includes the wanted day itself: a count of 1 gives 0 here, so only
    // wantedStart is tried and the backward loop, which begins at 1, doesn't run.
    const std::int64_t maxOffset = searchDayCount - 1;
    const auto toDate = [] (std::int64_t day) { return LocalDate::fromDayNumber (day); };

    // Last (or first) listed valid non-working day inside [from, to], as a day number; none: -1 flag.
    const auto lastNonWorkingIn = [&] (std::int64_t from, std::int64_t to, std::int64_t& found) {
        // The walk goes down from the last entry not after to and passes over invalid entries;
        // found is written only when the result is true.
        auto it = std::upper_bound (nonWorking.begin(), nonWorking.end(), toDate (to));
        const auto low = std::lower_bound (nonWorking.begin(), it, toDate (from));

        while (it != low)
            if ((--it)->isValid())
                return found = dayNumberOf (*it), true;

        return false;
    };
    const auto firstNonWorkingIn = [&] (std::int64_t from, std::int64_t to, std::int64_t& found) {
        auto it = std::lower_bound (nonWorking.begin(), nonWorking.end(), toDate (from));
        const auto high = std::upper_bound (it, nonWorking.end(), toDate (to));

        for (; it != high; ++it)
            if (it->isValid())
                return found = dayNumberOf (*it), true;

        return false;
    };

    std::int64_t forward = -1;

    // A wanted start before the calendar's range begins at its first day. For wanted day 100,
    // length 3 and days 101 and 102 off, the window 100 to 102 is last blocked at 102, so the next
    // offset is 3 and the window 103 to 105.
    for (auto offset = std::max<std::int64_t> (0, first - wanted); offset <= maxOffset;)
    {
        const auto s = wanted + offset;

        if (s + length - 1 > last)
            break;

        std::int64_t blocked = 0;

        if (! lastNonWorkingIn (s, s + length - 1, blocked))
        {
            forward = offset;
            break;
        }

        // A start anywhere from s up to the blocked day would still cover it, so the next useful
        // start is the day after. As blocked is not before s, the offset grows each time and the
        // loop ends.
        offset = blocked + 1 - wanted;
    }

    std::int64_t backward = -1;

    // Offset 0 belongs to the forward search. A block that would run past the last day begins at
    // the offset where it ends on that day: wanted 100, length 3 and last 98 give max(1, 4), so
    // the first window is 96 to 98.
    for (auto offset = std::max<std::int64_t> (1, wanted + length - 1 - last); offset <= maxOffset;)
    {
        const auto s = wanted - offset;

        if (s < first)
            break;

        std::int64_t blocked = 0;

        if (! firstNonWorkingIn (s, s + length - 1, blocked))
        {
            backward = offset;
            break;
        }

        // The window now has to end the day before the blocked one: with length 3 and blocked day
        // 101, the start becomes 98 and the window 98 to 100.
        offset = wanted - (blocked - length);
    }

    if (forward < 0 && backward < 0)
        return std::nullopt;

    const auto chosen = (forward >= 0 && (backward < 0 || forward <= backward)) ? wanted + forward : wanted - backward;
    const auto candidateStart = toDate (chosen);
    const auto candidateEnd = toDate (chosen + length - 1);

    // The search looked only at the range and the days off; the engine also judges the cue. A
    // refusal gives no placement, and no other candidate is tried.
    if (! ScheduleEngine().validateAssignment (project, { cueId, candidateStart, candidateEnd }).succeeded())
        return std::nullopt;

    return ScheduleDateRange { candidateStart, candidateEnd };
}

std::vector<int> findConflictingBlocks (const std::vector<ScheduleAssignment>& blocks, const ScheduleAssignment& candidate,
                                        int ignoredPosition, bool touching)
{
    std::vector<int> conflicts;
    // Touching stretches both ends by one day: a candidate ending on the 10th then meets a block
    // starting on the 11th, since 11 <= 10 + 1.
    const auto slack = touching ? 1 : 0;

    for (std::size_t i = 0; i < blocks.size(); ++i)
    {
        const auto& other = blocks[i];

        if (static_cast<int> (i) == ignoredPosition || ! other.hasValidDateRange() || other.cueId != candidate.cueId)
            continue;

        if (other.startDate <= addDays (candidate.endDate, slack) && candidate.startDate <= addDays (other.endDate, slack))
            conflicts.push_back (static_cast<int> (i));
    }

    return conflicts;
}

ScheduleAssignment mergeWithConflicts (const std::vector<ScheduleAssignment>& blocks, const ScheduleAssignment& candidate,
                                       const std::vector<int>& conflicts)
{
    auto merged = candidate;

    for (const auto position : conflicts)
    {
        // A position outside the list is passed over, so it can't widen the block.
        if (position < 0 || static_cast<std::size_t> (position) >= blocks.size())
            continue;

        const auto& other = blocks[static_cast<std::size_t> (position)];
        merged.startDate = std::min (merged.startDate, other.startDate);
        merged.endDate = std::max (merged.endDate, other.endDate);
    }

    return merged;
}

std::vector<ScheduleAssignment> cueBlocksAfterMerge (const std::vector<ScheduleAssignment>& blocks,
                                                     std::size_t replacedPosition, const ScheduleAssignment& merged,
                                                     const std::vector<int>& conflicts)
{
    std::vector<ScheduleAssignment> next;

    for (std::size_t k = 0; k < blocks.size(); ++k)
    {
        // The replaced position is tested first, so merged takes that place even if it is also
        // listed as a conflict. The position has to lie inside blocks, as merged is added only
        // when the loop reaches it.
        if (k == replacedPosition)
            next.push_back (merged);
        else if (blocks[k].cueId == merged.cueId && ! isConflict (conflicts, k))
            next.push_back (blocks[k]);
    }

    return next;
}

std::vector<ScheduleAssignment> blocksAfterReplace (const std::vector<ScheduleAssignment>& blocks,
                                                    std::size_t replacedPosition, const ScheduleAssignment& candidate,
                                                    const std::vector<int>& conflicts)
{
    std::vector<ScheduleAssignment> next;

    for (std::size_t k = 0; k < blocks.size(); ++k)
    {
        if (k == replacedPosition)
            next.push_back (candidate);
        else if (! isConflict (conflicts, k))
            next.push_back (blocks[k]);
    }

    return next;
}

bool scheduledCueTouchesAnyDate (const Project& project, const std::vector<LocalDate>& sorted)
{
    for (const auto& block : project.getScheduleAssignments())
    {
        if (! block.startDate.isValid() || ! block.endDate.isValid() || block.endDate < block.startDate)
            continue;

        // Only the first date on or after the block's start needs a look: if that one is past the
        // end, the later dates are too.
        const auto first = std::lower_bound (sorted.begin(), sorted.end(), block.startDate);

        if (first != sorted.end() && *first <= block.endDate)
            return true;
    }

    return false;
}

// One merge of two sorted lists, however many days either holds.
ScheduleCalendar withNonWorkingDays (const ScheduleCalendar& calendar, const std::vector<LocalDate>& sortedDates,
                                     bool makeNonWorking)
{
    const auto& listed = calendar.getNonWorkingDays();
    std::vector<LocalDate> result;
    result.reserve (listed.size() + (makeNonWorking ? sortedDates.size() : 0));

    // Both set operations need ascending input. A date that each list holds once comes out of the
    // union once.
    if (makeNonWorking)
        std::set_union (listed.begin(), listed.end(), sortedDates.begin(), sortedDates.end(), std::back_inserter (result));
    else
        std::set_difference (listed.begin(), listed.end(), sortedDates.begin(), sortedDates.end(),
                             std::back_inserter (result));

    auto changed = calendar;
    changed.setNonWorkingDays (std::move (result));
    return changed;
}

bool allListedAsNonWorking (const ScheduleCalendar& calendar, const std::vector<LocalDate>& sortedDates)
{
    const auto& listed = calendar.getNonWorkingDays();
    return std::includes (listed.begin(), listed.end(), sortedDates.begin(), sortedDates.end());
}

// Steps through day numbers so that only weekend days become dates.
std::vector<LocalDate> weekendDatesBetween (LocalDate start, LocalDate end)
{
    std::vector<LocalDate> weekends;

    if (! start.isValid() || ! end.isValid() || end < start)
        return weekends;

    const auto first = start.toDayNumber();
    const auto last = end.toDayNumber();
    // An upper bound on the weekend days, in whole numbers: 14 days give 13 / 7 * 2 + 2 = 4.
    weekends.reserve (static_cast<std::size_t> ((last - first) / 7 * 2 + 2));

    for (auto day = first; day <= last; ++day)
    {
        // Relies on Saturday and Sunday being the last two values of Weekday.
        if (LocalDate::weekdayOf (day) >= Weekday::saturday)
            weekends.push_back (LocalDate::fromDayNumber (day));
    }

    return weekends;
}

} // namespace quorvel
