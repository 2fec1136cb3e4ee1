/*
 * Checks when two musical structures count as equal. Each case copies one filled-in base, changes
 * at most one thing in the copy and compares the two. Texts, whole numbers and the number of
 * segments must match exactly, while the fractional values may differ by a tiny amount.
 */
#include "core/MusicalStructure.h"

#include <gtest/gtest.h>

#include <functional>

namespace quorvel
{

TEST (MusicalStructure, EqualityToleratesOnlyTinyDifferencesInMusicalValues)
{
    MusicalStructure base;
    base.timecodeIn = "01:00:00:00";
    base.timecodeOut = "01:00:30:00";
    base.durationSeconds = 30.0;
    // With two segments, a change in the second shows that the comparison goes on past the first.
    base.segments.resize (2);
    base.segments[0].segmentName = "A";
    base.segments[0].bpm = 120.0;
    base.segments[0].bars = 15;
    base.segments[0].beats = 0.5;
    base.segments[0].totalBeats = 60.5;
    base.segments[0].durationSeconds = 30.0;
    base.segments[1].segmentIndex = 1;

    struct Case { const char* name; std::function<void (MusicalStructure&)> change; bool equal; };
    // 9e-7 and 1.1e-6 lie on either side of a limit of one millionth. Keeping clear of the limit
    // itself means that rounding in the addition to 30.0 can't decide the outcome.
    const Case cases[] = {
        { "same", [] (MusicalStructure&) {}, true },
        { "duration within a millionth", [] (MusicalStructure& s) { s.durationSeconds += 9e-7; }, true },
        { "duration by a millionth", [] (MusicalStructure& s) { s.durationSeconds += 1.1e-6; }, false },
        { "timecode in", [] (MusicalStructure& s) { s.timecodeIn = "01:00:00:01"; }, false },
        { "timecode out", [] (MusicalStructure& s) { s.timecodeOut = "01:00:30:01"; }, false },
        { "one segment fewer", [] (MusicalStructure& s) { s.segments.pop_back(); }, false },
        { "tempo within a millionth", [] (MusicalStructure& s) { s.segments[0].bpm += 1e-7; }, true },
        { "tempo by a thousandth", [] (MusicalStructure& s) { s.segments[0].bpm += 1e-3; }, false },
        { "beats within a millionth", [] (MusicalStructure& s) { s.segments[0].beats -= 1e-7; }, true },
        { "total beats", [] (MusicalStructure& s) { s.segments[0].totalBeats += 0.25; }, false },
        { "segment duration", [] (MusicalStructure& s) { s.segments[0].durationSeconds += 0.001; }, false },
        { "segment index", [] (MusicalStructure& s) { s.segments[1].segmentIndex = 2; }, false },
        { "segment name", [] (MusicalStructure& s) { s.segments[0].segmentName = "B"; }, false },
        { "segment timecode", [] (MusicalStructure& s) { s.segments[1].timecodeOut = "00:00:00:01"; }, false },
        { "meter numerator", [] (MusicalStructure& s) { s.segments[0].meterNumerator = 3; }, false },
        { "meter denominator", [] (MusicalStructure& s) { s.segments[0].meterDenominator = 8; }, false },
        { "bars", [] (MusicalStructure& s) { s.segments[0].bars = 16; }, false },
    };

    for (const auto& c : cases)
    {
        // A fresh copy for each case keeps the changes from adding up.
        auto other = base;
        c.change (other);
        EXPECT_EQ (base == other, c.equal) << c.name;
        // Equality must not depend on which side comes first. With one segment fewer, the shorter
        // list is thus on the right once and on the left once.
        EXPECT_EQ (other == base, c.equal) << c.name;
        EXPECT_EQ (base != other, ! c.equal) << c.name;
    }
}

} // namespace quorvel
