/*
 * Compares two projects member by member for tests and reports the first difference found.
 * sameProject is the entry point: it checks project info, calendar, cues and schedule blocks in
 * that order, and hands each pair of cues to exactlyEqual, which does the same for their segments.
 * The members are listed by hand, so one added to these types goes unnoticed until it is added
 * here.
 */
#pragma once

#include "core/Project.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

namespace quorvel::testing
{

// Exact equality of every member of a project, doubles bit for bit: undo and redo must give back
// the very values, not values within a tolerance.
inline bool sameBits (double a, double b)
{
    // Differs from == in two cases: 0.0 and -0.0 count as different, and a NaN equals a NaN with
    // the same bits.
    return std::memcmp (&a, &b, sizeof (double)) == 0;
}

inline bool exactlyEqual (const MusicalSegment& a, const MusicalSegment& b)
{
    return a.segmentIndex == b.segmentIndex && a.segmentName == b.segmentName && a.timecodeIn == b.timecodeIn
        && a.timecodeOut == b.timecodeOut && sameBits (a.bpm, b.bpm) && a.meterNumerator == b.meterNumerator
        && a.meterDenominator == b.meterDenominator && a.bars == b.bars && sameBits (a.beats, b.beats)
        && sameBits (a.totalBeats, b.totalBeats) && sameBits (a.durationSeconds, b.durationSeconds);
}

inline bool exactlyEqual (const Cue& a, const Cue& b)
{
    // After this check both structures are present or both absent, so testing a alone is enough
    // before dereferencing the two.
    if (a.musicalStructure.has_value() != b.musicalStructure.has_value())
        return false;

    if (a.musicalStructure.has_value())
    {
        const auto& x = *a.musicalStructure;
        const auto& y = *b.musicalStructure;

        if (x.timecodeIn != y.timecodeIn || x.timecodeOut != y.timecodeOut
            || ! sameBits (x.durationSeconds, y.durationSeconds) || x.segments.size() != y.segments.size())
            return false;

        // The sizes were found equal above, so one index serves both lists.
        for (std::size_t i = 0; i < x.segments.size(); ++i)
            if (! exactlyEqual (x.segments[i], y.segments[i]))
                return false;
    }

    // Comparing the optional sessions directly makes two absent ones equal, but an absent one and
    // an empty text different.
    return a.id == b.id && a.cueNumber == b.cueNumber && a.cueName == b.cueName && a.reelNumber == b.reelNumber
        && a.timecodeIn == b.timecodeIn && a.timecodeOut == b.timecodeOut
        && sameBits (a.durationSeconds, b.durationSeconds) && a.difficulty == b.difficulty && a.status == b.status
        && a.notes == b.notes && a.calculatorSession == b.calculatorSession;
}

// Returns an AssertionResult rather than a bool, so EXPECT_TRUE prints which part differs.
inline ::testing::AssertionResult sameProject (const Project& a, const Project& b)
{
    const auto& x = a.info;
    const auto& y = b.info;

    // The frame rate is compared by its members, so the same speed under another label is a
    // difference.
    if (x.projectName != y.projectName || x.projectType != y.projectType || x.director != y.director
        || x.composer != y.composer || x.fps.label != y.fps.label || ! sameBits (x.fps.framesPerSecond, y.fps.framesPerSecond)
        || x.fps.dropFrame != y.fps.dropFrame || x.reels != y.reels || x.startDate != y.startDate
        || x.deadline != y.deadline)
        return ::testing::AssertionFailure() << "project info differs";

    if (a.calendar.getStartDate() != b.calendar.getStartDate() || a.calendar.getDeadline() != b.calendar.getDeadline()
        || a.calendar.getNonWorkingDays() != b.calendar.getNonWorkingDays())
        return ::testing::AssertionFailure() << "calendar differs";

    if (a.cues.size() != b.cues.size())
        return ::testing::AssertionFailure() << "cue count " << a.cues.size() << " vs " << b.cues.size();

    // Cues are paired by position: the same cues in another order fail at the first one moved.
    for (std::size_t i = 0; i < a.cues.size(); ++i)
        if (! exactlyEqual (a.cues[i], b.cues[i]))
            return ::testing::AssertionFailure() << "cue " << i << " differs (" << a.cues[i].id.toString() << " vs "
                                                 << b.cues[i].id.toString() << ")";

    if (a.scheduleAssignments.size() != b.scheduleAssignments.size())
        return ::testing::AssertionFailure() << "block count " << a.scheduleAssignments.size() << " vs "
                                             << b.scheduleAssignments.size();

    // Blocks are paired by position as well, and the message gives both cue ids and date ranges.
    for (std::size_t i = 0; i < a.scheduleAssignments.size(); ++i)
    {
        const auto& p = a.scheduleAssignments[i];
        const auto& q = b.scheduleAssignments[i];

        if (p.cueId != q.cueId || p.startDate != q.startDate || p.endDate != q.endDate)
            return ::testing::AssertionFailure() << "block " << i << " differs: " << p.cueId.toString() << " "
                                                 << p.startDate.toIsoString() << ".." << p.endDate.toIsoString()
                                                 << " vs " << q.cueId.toString() << " " << q.startDate.toIsoString()
                                                 << ".." << q.endDate.toIsoString();
    }

    return ::testing::AssertionSuccess();
}

} // namespace quorvel::testing
