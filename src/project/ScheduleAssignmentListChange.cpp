/*
 * Works out which blocks differ between two lists and rebuilds either list from the other. The
 * constructor skips the equal start and end, looks for the shortest edit in the span between them,
 * and records that whole span if the edit would be too long. The apply methods share one rebuild
 * and swap the roles of the removed and inserted blocks to change direction. They rely on recorded
 * positions, so the matching check belongs before them.
 */
#include "project/ScheduleAssignmentListChange.h"

#include "project/ProjectValueComparison.h"

#include <algorithm>

namespace quorvel
{

namespace
{
    using Blocks = std::vector<ScheduleAssignment>;
    using PlacedBlocks = std::vector<ScheduleAssignmentListChange::PlacedBlock>;

    // Beyond this many single-block edits the shortest script costs more time than it saves
    // memory; the changed span is then recorded whole.
    constexpr long maxEditDistance = 256;

    // Shortest edit script between a[aFirst, aLast) and b[bFirst, bLast) (Myers' greedy algorithm
    // with a kept trace), as removed positions of a and inserted positions of b. Returns false when
    // the distance exceeds the limit.
    bool findShortestEdit (const Blocks& a, long aFirst, long aLast, const Blocks& b, long bFirst, long bLast,
                           PlacedBlocks& removed, PlacedBlocks& inserted)
    {
        // n and m are the lengths of the two spans; x and y below count from the start of each
        // span, and aFirst and bFirst turn them back into list positions.
        const auto n = aLast - aFirst;
        const auto m = bLast - bFirst;
        const auto limit = std::min (n + m, maxEditDistance);
        const auto offset = limit + 1;
        // One slot for each diagonal k = x - y, shifted by offset so that negative k can index the
        // vector. The spare slot at each end lets round 0 read at (1) even when both spans are
        // empty. At the full limit of 256 this is 515 entries.
        std::vector<long> frontier (static_cast<std::size_t> (2 * offset + 1), 0);
        std::vector<std::vector<long>> trace;

        auto at = [&frontier, offset] (long k) -> long& { return frontier[static_cast<std::size_t> (k + offset)]; };

        for (long d = 0; d <= limit; ++d)
        {
            // Copied before round d writes to the frontier, so trace[d] holds the state after
            // round d - 1, which is what the walk back needs to find the step taken in round d.
            trace.push_back (frontier);

            for (long k = -d; k <= d; k += 2)
            {
                // Reaches diagonal k with one more edit: from k + 1 by inserting a block of b (x
                // stays), or from k - 1 by removing a block of a (x grows by one). The neighbour
                // that has got further wins, and the outermost diagonals have only one neighbour
                // to come from.
                auto x = (k == -d || (k != d && at (k - 1) < at (k + 1))) ? at (k + 1) : at (k - 1) + 1;
                auto y = x - k;

                // Equal blocks cost no edit, so the path follows them as far as they go.
                while (x < n && y < m && sameScheduleAssignment (a[static_cast<std::size_t> (aFirst + x)],
                                                                 b[static_cast<std::size_t> (bFirst + y)]))
                {
                    ++x;
                    ++y;
                }

                at (k) = x;

                if (x >= n && y >= m)
                {
                    // Walk back through the kept frontiers, collecting one edit per step.
                    auto backX = n;
                    auto backY = m;

                    for (auto step = d; step > 0; --step)
                    {
                        const auto& previous = trace[static_cast<std::size_t> (step)];
                        auto prev = [&previous, offset] (long kk) { return previous[static_cast<std::size_t> (kk + offset)]; };
                        const auto kHere = backX - backY;
                        // Must be the same choice as in the forward search, ties included, or the
                        // walk would leave the path that was found. For [A, B, C] to [A, C, D] the
                        // prefix A is skipped, and the walk first finds D inserted at 2, then B
                        // removed at 1.
                        const auto cameDown = kHere == -step || (kHere != step && prev (kHere - 1) < prev (kHere + 1));
                        const auto kBefore = cameDown ? kHere + 1 : kHere - 1;
                        const auto xBefore = prev (kBefore);
                        const auto yBefore = xBefore - kBefore;

                        if (cameDown)
                        {
                            const auto position = static_cast<std::size_t> (bFirst + yBefore);
                            inserted.push_back ({ position, b[position] });
                        }
                        else
                        {
                            const auto position = static_cast<std::size_t> (aFirst + xBefore);
                            removed.push_back ({ position, a[position] });
                        }

                        backX = xBefore;
                        backY = yBefore;
                    }

                    // The walk runs from the end to the start, while rebuild needs the positions
                    // ascending.
                    std::reverse (removed.begin(), removed.end());
                    std::reverse (inserted.begin(), inserted.end());
                    return true;
                }
            }
        }

        return false;
    }

    // The size is compared first because it keeps every recorded position inside the list when the
    // blocks are looked up.
    bool holdsPlacedBlocks (const Blocks& list, std::size_t size, const PlacedBlocks& placed)
    {
        return list.size() == size
            && std::all_of (placed.begin(), placed.end(), [&list] (const auto& entry)
                            { return sameScheduleAssignment (list[entry.position], entry.block); });
    }

    // Drops the blocks at `taken` (positions in `from`) and puts in `given` at their positions in
    // the result, in one pass.
    Blocks rebuild (const Blocks& from, const PlacedBlocks& taken, const PlacedBlocks& given, std::size_t resultSize)
    {
        // Both cursors only move forward, which is why the placed lists must be ascending. With B
        // taken from 1 and D given at 2, [A, B, C] copies A, skips B, copies C and then puts in D,
        // giving [A, C, D].
        Blocks result;
        result.reserve (resultSize);
        auto nextTaken = taken.begin();
        auto nextGiven = given.begin();
        std::size_t source = 0;

        while (result.size() < resultSize)
        {
            // A given block goes in as soon as the result has grown to its position, before any
            // more of the source is copied.
            if (nextGiven != given.end() && nextGiven->position == result.size())
            {
                result.push_back (nextGiven->block);
                ++nextGiven;
                continue;
            }

            // A loop, since several neighbouring source blocks may have been taken out.
            while (nextTaken != taken.end() && nextTaken->position == source)
            {
                ++nextTaken;
                ++source;
            }

            // Reached only when the list doesn't fit the recorded change; the result then stays
            // shorter than resultSize instead of reading past the end.
            if (source >= from.size())
                break;

            result.push_back (from[source++]);
        }

        return result;
    }
} // namespace

ScheduleAssignmentListChange::ScheduleAssignmentListChange (const Blocks& before, const Blocks& after)
    : beforeSize (before.size()), afterSize (after.size())
{
    std::size_t prefix = 0;

    while (prefix < before.size() && prefix < after.size() && sameScheduleAssignment (before[prefix], after[prefix]))
        ++prefix;

    std::size_t suffix = 0;

    // The suffix may not reach into the prefix. For [A, A] and [A] the prefix is 1 and nothing is
    // left of the second list, so the suffix stays 0 and the one removal is found at position 1.
    while (suffix < before.size() - prefix && suffix < after.size() - prefix
           && sameScheduleAssignment (before[before.size() - 1 - suffix], after[after.size() - 1 - suffix]))
        ++suffix;

    const auto beforeLast = static_cast<long> (before.size() - suffix);
    const auto afterLast = static_cast<long> (after.size() - suffix);

    if (findShortestEdit (before, static_cast<long> (prefix), beforeLast, after, static_cast<long> (prefix), afterLast,
                          removed, inserted))
        return;

    removed.clear();
    inserted.clear();

    // Replacing 200 blocks with 200 that all differ takes 400 edits, above the limit of 256, so
    // 200 removed and 200 inserted blocks are recorded. Rebuild handles these unbroken runs like
    // any other change.
    for (auto i = prefix; i < static_cast<std::size_t> (beforeLast); ++i)
        removed.push_back ({ i, before[i] });

    for (auto i = prefix; i < static_cast<std::size_t> (afterLast); ++i)
        inserted.push_back ({ i, after[i] });
}

bool ScheduleAssignmentListChange::matchesBefore (const Blocks& list) const
{
    return holdsPlacedBlocks (list, beforeSize, removed);
}

bool ScheduleAssignmentListChange::matchesAfter (const Blocks& list) const
{
    return holdsPlacedBlocks (list, afterSize, inserted);
}

Blocks ScheduleAssignmentListChange::applyForwards (const Blocks& before) const
{
    return rebuild (before, removed, inserted, afterSize);
}

Blocks ScheduleAssignmentListChange::applyBackwards (const Blocks& after) const
{
    return rebuild (after, inserted, removed, beforeSize);
}

} // namespace quorvel
