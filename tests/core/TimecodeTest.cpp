/*
 * Tests the conversions between timecode text, field values and seconds, and the table of frame
 * rates they depend on. Small tables fix single results, then sweeps send many frames and labels
 * through fromSeconds and toSeconds and back. Drop-frame gets the most attention: its labels skip
 * some numbers so that they keep close to real time, and its arithmetic uses the exact 1000/1001
 * rate instead of the rounded one in the table. The last tests feed in huge, non-finite and
 * degenerate values, where a defined result matters more than its exact text.
 */
#include "core/Timecode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvel
{
namespace
{
    const FrameRateOption& rate (const char* label)
    {
        // findFrameRate answers an unknown label with the 24 fps default, so without the check
        // below a mistyped label would quietly test the wrong rate.
        const auto& option = findFrameRate (label);
        EXPECT_EQ (option.label, juce::String (label));
        return option;
    }

    // The frame number a label stands for, read through toSeconds.
    std::int64_t frameNumberOf (const juce::String& text, const FrameRateOption& option)
    {
        // Drop-frame time runs at exactly 30000/1001 or 60000/1001 frames per second. The table's
        // 29.97 is about one millionth lower, which would put the result some 100 frames off at
        // frame 100,000,000.
        const auto realRate = option.dropFrame ? std::round (option.framesPerSecond) * 1000.0 / 1001.0
                                               : option.framesPerSecond;
        // Rounding absorbs the floating-point error: 00:01:00;02 reads as 60.06 s, and 60.06 *
        // 30000 / 1001 is frame 1800.
        return (std::int64_t) std::llround (Timecode::toSeconds (text, option) * realRate);
    }

    // Drop-frame leaves out the first labels of each minute except every tenth. With two dropped,
    // 00:01:00;00 and 00:01:00;01 do not exist, but 00:10:00;00 does.
    bool isSkippedDropFrameLabel (const TimecodeValue& value, int dropped)
    {
        return value.seconds == 0 && value.frames < dropped && value.minutes % 10 != 0;
    }
} // namespace

TEST (FrameRateOptions, TableInOrder)
{
    struct Row { const char* label; double fps; bool drop; };
    const Row rows[] = { { "23.976", 23.976, false }, { "24", 24.0, false }, { "25", 25.0, false },
                         { "29.97", 29.97, false }, { "29.97 DF", 29.97, true }, { "30", 30.0, false },
                         { "48", 48.0, false }, { "50", 50.0, false }, { "59.94", 59.94, false },
                         { "59.94 DF", 59.94, true }, { "60", 60.0, false } };

    const auto& options = getFrameRateOptions();
    // Fatal on a mismatch, because the loop uses the size of options to index rows.
    ASSERT_EQ (options.size(), std::size (rows));

    for (size_t i = 0; i < options.size(); ++i)
    {
        EXPECT_EQ (options[i].label, juce::String (rows[i].label));
        EXPECT_EQ (options[i].framesPerSecond, rows[i].fps);
        EXPECT_EQ (options[i].dropFrame, rows[i].drop);
        // Comparing addresses shows that the lookup returns the table's own entry and not a copy.
        EXPECT_EQ (&findFrameRate (rows[i].label), &options[i]);
    }

    EXPECT_EQ (&getDefaultFrameRate(), &options[1]);
}

// The lookup is an exact match: it neither trims spaces nor folds case, and whatever it does not
// find gives the default entry.
TEST (FrameRateOptions, UnknownOrDifferentlyCasedLabelGivesTwentyFour)
{
    for (const auto* label : { "29.97 df", "", " 24", "24 ", "120" })
        EXPECT_EQ (&findFrameRate (label), &getDefaultFrameRate()) << label;
}

TEST (Timecode, SanitizeInput)
{
    struct Case { const char* text; const char* expected; };
    // Colons are inserted only when exactly eight digits remain, so seven or nine digits stay as
    // typed. The last literal is split in two because a hex escape takes in every hex digit that
    // follows, and the 2 would become part of it.
    const Case cases[] = {
        { "01020304", "01:02:03:04" },
        { "0102 0304", "01:02:03:04" },
        { "1234567", "1234567" },
        { "123456789", "123456789" },
        { "01:02:03;04x", "01:02:03;04" },
        { "abc", "" },
        { "", "" },
        { "1\xc2\xbd" "2", "12" },   // non-ASCII characters are dropped, not mistaken for digits
    };

    for (const auto& c : cases)
        EXPECT_EQ (Timecode::sanitizeInput (juce::String::fromUTF8 (c.text)), juce::String (c.expected)) << c.text;
}

// With separators, fields fill from the hours down, empty ones are zero and a fifth is ignored.
// Without them, digits are taken in pairs from the right and the hours get the rest: 12345 gives
// 45 frames, 23 seconds and 1 minute. Parsing does not carry, so 67 seconds stay 67.
TEST (Timecode, Parse)
{
    struct Case { const char* text; int h, m, s, f; };
    const Case cases[] = {
        { "1:2", 1, 2, 0, 0 },
        { "::5", 0, 0, 5, 0 },
        { "1:2:3:4:5", 1, 2, 3, 4 },
        { "12345", 0, 1, 23, 45 },
        { "123456789", 123, 45, 67, 89 },
        { "", 0, 0, 0, 0 },
        { "01:02:03;04", 1, 2, 3, 4 },
        { "7", 0, 0, 0, 7 },
        { "-1:-2:-3:-4", 1, 2, 3, 4 },
        // Long digit runs saturate instead of overflowing.
        { "99999999999999999999:1:2:3", 2147483647, 1, 2, 3 },
        { "1:2:3:99999999999999999999999999", 1, 2, 3, 2147483647 },
        { "999999999999999999999999990000", 2147483647, 99, 0, 0 },
    };

    for (const auto& c : cases)
    {
        const auto v = Timecode::parse (c.text);
        EXPECT_EQ (v.hours, c.h) << c.text;
        EXPECT_EQ (v.minutes, c.m) << c.text;
        EXPECT_EQ (v.seconds, c.s) << c.text;
        EXPECT_EQ (v.frames, c.f) << c.text;
    }
}

// Excess carries upward from the frames. At 25 fps, 99:99:99:99 has 99 frames, or 3 s and 24
// frames; 102 s leave 42 and carry 1; 100 minutes leave 40 and carry 1, giving 100 hours. Only the
// fields are normalised, so the skipped label 00:01:00;00 stays. In the last row each field
// saturates at 2147483647 and the carry takes the hours beyond the int range, so the sums need a
// wider type.
TEST (Timecode, NormalizeInput)
{
    struct Case { const char* text; const char* rate; const char* expected; };
    const Case cases[] = {
        { "00:00:75:30", "24", "00:01:16:06" },
        { "99:99:99:99", "25", "100:40:42:24" },
        { "5", "29.97 DF", "00:00:00;05" },
        { "00:00:00:24", "23.976", "00:00:01:00" },
        { "00:01:00;00", "29.97 DF", "00:01:00;00" },
        { "00:00:00:60", "59.94 DF", "00:00:01;00" },
        { "", "24", "00:00:00:00" },
        { "99999999999999999999:99999999999999:9999999999999:99999999999", "60",
          "2183881506:24:21:07" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Timecode::normalizeInput (c.text, rate (c.rate)), juce::String (c.expected)) << c.text;
}

// Fields are padded to two digits but not cut, negative ones become zero, and the flag affects
// only the last separator.
TEST (Timecode, Format)
{
    EXPECT_EQ (Timecode::format ({ 1, 2, 3, 4 }, false), "01:02:03:04");
    EXPECT_EQ (Timecode::format ({ 123, 0, 7, 29 }, true), "123:00:07;29");
    EXPECT_EQ (Timecode::format ({ -3, -1, 0, -7 }, false), "00:00:00:00");
}

// Without drop-frame, a label is its whole seconds plus frames divided by the rate, so an hour at
// 29.97 is exactly 3600 s. With drop-frame it is a frame number divided by the exact rate:
// 00:01:00;02 is frame 1800, and 1800 * 1001 / 30000 is 60.06 s.
TEST (Timecode, ToSeconds)
{
    struct Case { const char* text; const char* rate; double seconds; };
    const Case cases[] = {
        { "00:01:40:12", "24", 100.5 },
        { "00:01:40:12", "23.976", 100.0 + 12.0 / 23.976 },
        { "00:01:00;02", "29.97 DF", 60.06 },
        { "00:10:00;00", "29.97 DF", 599.9994 },
        { "01:00:00;00", "29.97 DF", 3599.9964 },
        { "01:00:00;00", "59.94 DF", 3599.9964 },
        { "01:00:00:00", "29.97", 3600.0 },
        { "", "60", 0.0 },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (Timecode::toSeconds (c.text, rate (c.rate)), c.seconds, 1e-9) << c.text << " @ " << c.rate;

    // Expected numbers are the nominal count less the skipped labels: 1802 - 2, then 18000 - 2 *
    // 9, then 108000 - 2 * 54.
    EXPECT_EQ (frameNumberOf ("00:01:00;02", rate ("29.97 DF")), 1800);
    EXPECT_EQ (frameNumberOf ("00:10:00;00", rate ("29.97 DF")), 17982);
    EXPECT_EQ (frameNumberOf ("01:00:00;00", rate ("29.97 DF")), 107892);
}

TEST (Timecode, SkippedDropFrameLabelReadsAsTheLastLabelBefore)
{
    const auto& df = rate ("29.97 DF");
    // Subtracting the two skipped labels from 1800 gives 1798, the same frame as 59 * 30 + 28.
    EXPECT_EQ (frameNumberOf ("00:01:00;00", df), 1798);
    EXPECT_EQ (frameNumberOf ("00:00:59;28", df), 1798);
    EXPECT_EQ (Timecode::fromSeconds (Timecode::toSeconds ("00:01:00;00", df), df), "00:00:59;28");
}

TEST (Timecode, FromSeconds)
{
    struct Case { double seconds; const char* rate; const char* expected; };
    // Times round to the nearest frame: 60.0 s at 29.97 DF is frame 1798.2, so 1798, labelled
    // 00:00:59;28, and 59.99 s at 24 fps is 1439.76, so 1440, a full minute. Negative times and
    // NaN give zero.
    const Case cases[] = {
        { 3600.0, "29.97 DF", "01:00:00;00" },
        { 60.0, "29.97 DF", "00:00:59;28" },
        { 60.06, "29.97 DF", "00:01:00;02" },
        { 600.0, "29.97 DF", "00:10:00;00" },
        { 60.06, "59.94 DF", "00:01:00;04" },
        { -5.0, "29.97 DF", "00:00:00;00" },
        { 59.99, "24", "00:01:00:00" },
        { -1.0, "24", "00:00:00:00" },
        { 90061.48, "25", "25:01:01:12" },
        // Fractional rates without drop-frame: whole real seconds plus frames at the real rate.
        { 100.0 + 12.0 / 23.976, "23.976", "00:01:40:12" },
        { 3600.0, "29.97", "01:00:00:00" },
        { 9.999, "23.976", "00:00:10:00" },   // 23.976 frames round up to 24 and carry
        { 0.98, "59.94", "00:00:00:59" },
        { -2.0, "59.94", "00:00:00:00" },
        { std::nan (""), "29.97", "00:00:00:00" },
        { std::nan (""), "29.97 DF", "00:00:00;00" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Timecode::fromSeconds (c.seconds, rate (c.rate)), juce::String (c.expected)) << c.seconds << " @ " << c.rate;
}

// Every rate: times go to text and back within half a frame, and at the fractional rates without
// drop-frame the frames part stays below the nominal base.
TEST (Timecode, SecondsRoundTripAtEveryRate)
{
    for (const auto& option : getFrameRateOptions())
    {
        const auto realRate = option.dropFrame ? std::round (option.framesPerSecond) * 1000.0 / 1001.0
                                               : option.framesPerSecond;
        const auto base = (int) std::round (option.framesPerSecond);

        // The odd step makes the times fall at varying points within a frame, over a little more
        // than two hours.
        for (double t = 0.0; t < 7300.0; t += 0.3737)
        {
            const auto text = Timecode::fromSeconds (t, option);
            // Rounding to the nearest frame can move a time by at most half a frame; the extra
            // 1e-9 allows for floating-point error.
            EXPECT_NEAR (Timecode::toSeconds (text, option), t, 0.5 / realRate + 1e-9) << text << " @ " << option.label;
            EXPECT_LT (Timecode::parse (text).frames, base) << text;
            EXPECT_EQ (text.containsChar (';'), option.dropFrame) << text;
        }
    }
}

// Every label a rate writes reads back as the same frame, and drop-frame never writes a label
// that its counting skips. Frame by frame over the first eleven minutes (one tenth minute included),
// then spot checks far out.
TEST (Timecode, EveryProducedLabelReadsBackToItsFrame)
{
    for (const auto& option : getFrameRateOptions())
    {
        const auto realRate = option.dropFrame ? std::round (option.framesPerSecond) * 1000.0 / 1001.0
                                               : option.framesPerSecond;
        // Also computed for rates without drop-frame, but read only in the drop-frame branch
        // below.
        const int dropped = std::round (option.framesPerSecond) == 30.0 ? 2 : 4;

        // A fatal assertion in this lambda leaves only the lambda, so the loops below go on to the
        // next frame after a failure.
        auto check = [&] (std::int64_t frame)
        {
            const auto text = Timecode::fromSeconds ((double) frame / realRate, option);

            if (option.dropFrame)
            {
                ASSERT_FALSE (isSkippedDropFrameLabel (Timecode::parse (text), dropped)) << text;
                ASSERT_EQ (frameNumberOf (text, option), frame) << text << " @ " << option.label;
            }
            else
            {
                // Fractional rates count whole real seconds, so check the text itself round-trips.
                ASSERT_EQ (Timecode::fromSeconds (Timecode::toSeconds (text, option), option), text) << option.label;
            }
        };

        const auto framesIn11Minutes = (std::int64_t) std::ceil (660.0 * realRate);
        for (std::int64_t frame = 0; frame < framesIn11Minutes; ++frame)
            check (frame);

        // Even at 60 fps these frames lie beyond 460 hours, so the hours need more than two
        // digits. The 40,000 frames span over eleven minutes at each rate and so cross a tenth
        // minute. The step of 7 shares no factor with any of the nominal bases, so every frame
        // position within a second is reached.
        for (std::int64_t frame = 100'000'000; frame < 100'000'000 + 40'000; frame += 7)
            check (frame);
    }
}

// Every label of the first twenty minutes, typed: used labels come back unchanged, and a label that
// drop-frame counting skips comes back as the label of the same frame at the end of the minute before.
TEST (Timecode, EveryTypedDropFrameLabelComesBack)
{
    for (const auto* label : { "29.97 DF", "59.94 DF" })
    {
        const auto& option = rate (label);
        const int d = (int) std::round (option.framesPerSecond);
        const int dropped = d == 30 ? 2 : 4;

        // Twenty minutes hold two full ten-minute cycles, including minutes 0 and 10, where
        // nothing is skipped.
        for (int minute = 0; minute < 20; ++minute)
        {
            for (int second = 0; second < 60; ++second)
            {
                for (int frame = 0; frame < d; ++frame)
                {
                    const TimecodeValue value { 0, minute, second, frame };
                    const auto text = Timecode::format (value, true);
                    const auto back = Timecode::fromSeconds (Timecode::toSeconds (text, option), option);

                    if (isSkippedDropFrameLabel (value, dropped))
                    {
                        // At 29.97 DF, 00:01:00;01 comes back as 00:00:59;29, since 30 - 2 + 1 is
                        // 29. The minute cannot go negative, because minute 0 has no skipped
                        // labels.
                        ASSERT_EQ (back, Timecode::format ({ 0, minute - 1, 59, d - dropped + frame }, true)) << text;
                    }
                    else
                    {
                        ASSERT_EQ (back, text) << option.label;
                    }
                }
            }
        }
    }
}

// Steps one frame past the last label of a minute. 00:00:59;29 is frame 1799, and frame 1800 is
// labelled 00:01:00;02; before a tenth minute the labels run on without a gap.
TEST (Timecode, DropFrameLabelsAroundEveryMinuteBoundary)
{
    struct Case { const char* rate; const char* before; const char* after; };
    const Case cases[] = {
        { "29.97 DF", "00:00:59;29", "00:01:00;02" },
        { "29.97 DF", "00:09:59;29", "00:10:00;00" },
        { "59.94 DF", "00:00:59;59", "00:01:00;04" },
        { "59.94 DF", "00:19:59;59", "00:20:00;00" },
    };

    for (const auto& c : cases)
    {
        const auto& option = rate (c.rate);
        const auto frame = frameNumberOf (c.before, option);
        const auto realRate = std::round (option.framesPerSecond) * 1000.0 / 1001.0;
        EXPECT_EQ (Timecode::fromSeconds ((double) (frame + 1) / realRate, option), juce::String (c.after)) << c.before;
    }
}

// Absurd timecodes stay defined: no wrap, no overflow, no loops over their size.
TEST (Timecode, AbsurdInputsStayDefined)
{
    for (const auto& option : getFrameRateOptions())
    {
        const auto hugeSeconds = Timecode::toSeconds ("500000:00:00:00", option);
        EXPECT_NEAR (hugeSeconds, 500000.0 * 3600.0, 500000.0 * 3600.0 * 0.0011) << option.label;
        EXPECT_TRUE (Timecode::fromSeconds (hugeSeconds, option).startsWith ("50000")) << option.label;

        const auto saturated = Timecode::toSeconds ("99999999999999999999:99:99:99999999999", option);
        EXPECT_TRUE (std::isfinite (saturated));
        // A positive result shows that the saturated hours did not wrap round to a negative
        // number.
        EXPECT_GT (saturated, 0.0);

        // Converting a double that is NaN or out of range to an integer is undefined in C++, so
        // such input has to be caught before the cast. Only some text is required here, not a
        // particular one.
        for (const double seconds : { 1.0e300, -1.0e300, HUGE_VAL, -HUGE_VAL, std::nan ("") })
            EXPECT_FALSE (Timecode::fromSeconds (seconds, option).isEmpty());
    }

    // This is frame 43,200,000,000, which does not fit in 32 bits.
    EXPECT_EQ (Timecode::fromSeconds (500000.0 * 3600.0, rate ("24")), "500000:00:00:00");
}

// A hand-made option (a project can carry any rate) must not divide by a zero base.
TEST (Timecode, DegenerateOptionsDoNotDivideByZero)
{
    // The rate 0.4 is not zero itself but rounds to a base of zero, and -30 gives a negative base.
    // The checks ask only that the calls return and that the text is not empty.
    for (const FrameRateOption& option : { FrameRateOption { "x", 0.0, false }, FrameRateOption { "x", 0.0, true },
                                            FrameRateOption { "x", -30.0, true }, FrameRateOption { "x", 0.4, false } })
    {
        EXPECT_FALSE (Timecode::fromSeconds (12.5, option).isEmpty());
        EXPECT_FALSE (Timecode::normalizeInput ("1:2:3:4", option).isEmpty());
        (void) Timecode::toSeconds ("01:00:00;00", option);
    }
}

} // namespace quorvel
