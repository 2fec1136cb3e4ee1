/*
 * Pins down the order in which cues are listed. One part compares cue numbers through a three-way
 * function that gives -1, 0 or 1. The rest gives whole cues to a less-than predicate that looks at
 * the reel, then the number, then the name in lower case, partly through std::stable_sort, where
 * tied cues must stay in place. The last test searches generated numbers for contradictions that
 * hand-picked pairs could miss.
 */
#include "core/CueOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace quorvel;

namespace
{
    Cue makeCue (int reel, std::string number, std::string name = {})
    {
        Cue cue;
        cue.reelNumber = reel;
        cue.cueNumber = std::move (number);
        cue.cueName = std::move (name);
        return cue;
    }
} // namespace

TEST (CueOrderTest, ComparesCueNumbersPieceByPiece)
{
    struct Case
    {
        std::string a;
        std::string b;
        int expected;
    };

    // Digit runs count by value, so 1M2 comes before 1M10, even for runs too long for a 64-bit
    // integer. When one number ends where the other goes on, the shorter comes first. At the same
    // place a separator precedes a letter, as in 1M1.1 and 1M1A, and so does a digit, as in 1M10
    // and 1MA.
    const Case cases[] = {
        { "1M1", "1M01", 0 },
        { "007", "7", 0 },
        { "000", "0", 0 },
        { "1M1a", "1M1A", 0 },
        { " 1M1", "1M1", 0 },
        { "1M1 ", "1M1", 0 },
        { "\t1M1\r\n", "1M1", 0 },
        { "1M2", "1M10", -1 },
        { "2M1", "10M1", -1 },
        { "2", "10", -1 },
        { "10", "2", 1 },
        { "R3 C12A", "R3 C2A", 1 },
        { "R3 C12A", "R10 C1", -1 },
        { "R3 C12A", "R3 C12B", -1 },
        { "1M10", "1MA", -1 },
        { "1M1", "1M1-2", -1 },
        { "1M1-2", "1M1.1", -1 },
        { "1M1.1", "1M1A", -1 },
        { "1A", "A1", -1 },
        { "", "0", -1 },
        { "", "", 0 },
        { "1-2", "1--2", -1 },
        { "1-2", "1/2", -1 },
        { "1/2", "1_2", -1 },
        { "1 2", "12", -1 },
        { "1-2", "1 2", -1 },
        { "1 - 2", "1-2", 1 },
        { "99999999999999999999999", "100000000000000000000000", -1 },
        { "1M#", "1M$", -1 },                  // other bytes compare one by one
        { "1M \xc3\xa9", "1M z", 1 },          // UTF-8 bytes sort after ASCII letters
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (compareCueNumbersNatural (c.a, c.b), c.expected) << '"' << c.a << "\" vs \"" << c.b << '"';
        // The swapped call must give the exact negative, so the order cannot depend on which
        // number is passed first.
        EXPECT_EQ (compareCueNumbersNatural (c.b, c.a), -c.expected) << '"' << c.b << "\" vs \"" << c.a << '"';
    }
}

TEST (CueOrderTest, StableSortListsCueNumbersNaturally)
{
    const std::vector<std::string> numbers { "10M1", "1M10", "1M2", "1M1A", "1M1.1", "1M1",
                                             "2M1", "A1", "1MA", "", "1M1-2" };
    std::vector<Cue> cues;

    for (const auto& number : numbers)
        cues.push_back (makeCue (1, number));

    std::stable_sort (cues.begin(), cues.end(), cueComesBeforeInCueOrder);

    std::vector<std::string> sorted;

    for (const auto& cue : cues)
        sorted.push_back (cue.cueNumber);

    EXPECT_EQ (sorted, (std::vector<std::string> { "", "1M1", "1M1-2", "1M1.1", "1M1A", "1M2", "1M10",
                                                   "1MA", "2M1", "10M1", "A1" }));
}

TEST (CueOrderTest, ReelDecidesFirstAndLowerCasedNameLast)
{
    EXPECT_TRUE (cueComesBeforeInCueOrder (makeCue (1, "9M9"), makeCue (2, "1M1")));
    EXPECT_FALSE (cueComesBeforeInCueOrder (makeCue (2, "1M1"), makeCue (1, "9M9")));
    EXPECT_TRUE (cueComesBeforeInCueOrder (makeCue (-1, "9M9"), makeCue (0, "1M1")));

    // 1M1 and 1M01 tie, so the name decides. By raw bytes Beta would come first, since B is 66 and
    // a is 97; in lower case alpha leads.
    EXPECT_TRUE (cueComesBeforeInCueOrder (makeCue (1, "1M1", "alpha"), makeCue (1, "1M01", "Beta")));
    EXPECT_FALSE (cueComesBeforeInCueOrder (makeCue (1, "1M1", "Beta"), makeCue (1, "1M1", "alpha")));
    // False in both directions is how a less-than predicate says that two cues tie.
    EXPECT_FALSE (cueComesBeforeInCueOrder (makeCue (1, "1M1", "Main"), makeCue (1, "1M1", "main")));
    EXPECT_FALSE (cueComesBeforeInCueOrder (makeCue (1, "1M1", "main"), makeCue (1, "1M1", "Main")));
    EXPECT_TRUE (cueComesBeforeInCueOrder (makeCue (1, "1M1", "Main"), makeCue (1, "1M1", "main theme")));
}

TEST (CueOrderTest, EqualCuesKeepProjectOrderInAStableSort)
{
    std::vector<Cue> cues { makeCue (1, "1M01", "Main"), makeCue (1, "2M1"), makeCue (1, "1M1", "main") };
    // Cues 0 and 2 tie on reel, number and name, so the notes show which of them came first.
    cues[0].notes = "first";
    cues[2].notes = "second";

    std::stable_sort (cues.begin(), cues.end(), cueComesBeforeInCueOrder);

    EXPECT_EQ (cues[0].notes, "first");
    EXPECT_EQ (cues[1].notes, "second");
    EXPECT_EQ (cues[2].cueNumber, "2M1");
}

TEST (CueOrderTest, CueNumberComparisonIsAConsistentOrderOnMixedText)
{
    // A comparison that is not a strict weak order makes std::sort misbehave, so check every
    // pair and triple of a fixed set of awkward cue numbers.
    const std::string pieces[] = { "0", "01", "1", "10", "2", "M", "m", "A", " ", "-", ".", "_", "/", "#", "\xc3\xa9", "\t" };
    std::vector<std::string> numbers { "" };
    // Unsigned arithmetic wraps by definition, so this fixed seed gives the same numbers on every
    // run and a failure can be repeated.
    unsigned seed = 7;

    for (int i = 0; i < 70; ++i)
    {
        std::string number;

        for (int length = 1 + i % 5; length > 0; --length)
        {
            seed = seed * 1103515245u + 12345u;
            number += pieces[(seed >> 16) % std::size (pieces)];
        }

        numbers.push_back (number);
    }

    for (const auto& a : numbers)
    {
        EXPECT_EQ (compareCueNumbersNatural (a, a), 0) << a;

        for (const auto& b : numbers)
        {
            const auto ab = compareCueNumbersNatural (a, b);
            ASSERT_EQ (ab, -compareCueNumbersNatural (b, a)) << '"' << a << "\" \"" << b << '"';

            for (const auto& c : numbers)
            {
                const auto bc = compareCueNumbersNatural (b, c);

                if (ab <= 0 && bc <= 0)
                {
                    // When a <= b and b <= c, a against c must give -1 if either step was strict
                    // and 0 if both were ties. Steps of -1 and 0 have the minimum -1, for example.
                    ASSERT_EQ (compareCueNumbersNatural (a, c), std::min (ab, bc))
                        << '"' << a << "\" \"" << b << "\" \"" << c << '"';
                }
            }
        }
    }
}
