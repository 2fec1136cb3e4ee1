/*
 * Checks how a length in seconds, at a tempo and in a meter, turns into text: whole bars first,
 * then the rest as note values from large to small, then a rounded count of frames. The total in
 * quarter notes is checked separately, and the form that takes a meter and a frame rate object
 * must agree with the one that takes plain numbers. The last test feeds in extreme values.
 */
#include "core/MusicalDurationFormatter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvel
{

TEST (MusicalDurationFormatter, Texts)
{
    struct Case { double seconds, bpm; int num, den; double fps; const char* text; };
    // 1.9 s at 120 BPM is 3.8 quarter notes: no full 4/4 bar, three quarters, an eighth (0.5) and
    // a sixteenth (0.25). The remaining 0.05 lasts 0.025 s, or 0.6 frames at 24 fps, and rounds to
    // one. At 2.01 s only 0.24 frames remain, so no frame part appears.
    const Case cases[] = {
        { 10.0, 120.0, 4, 4, 24.0, "5 Bars" },
        { 10.0, 132.0, 4, 4, 24.0, "5 Bars + 2 Quarter Notes" },
        { 0.5, 120.0, 4, 4, 24.0, "0 Bars + 1 Quarter Note" },
        { 2.0, 120.0, 4, 4, 24.0, "1 Bar" },
        { 2.25, 120.0, 4, 4, 24.0, "1 Bar + 1 Eighth Note" },
        { 1.9, 120.0, 4, 4, 24.0, "0 Bars + 3 Quarter Notes + 1 Eighth Note + 1 Sixteenth Note + approx. 1 frame" },
        { 5.2, 100.0, 3, 4, 25.0, "2 Bars + 2 Quarter Notes + 1 Eighth Note + 1 Thirty-second Note + approx. 1 frame" },
        { 3.5, 120.0, 6, 8, 24.0, "2 Bars + 2 Eighth Notes" },
        { 7.0, 120.0, 2, 2, 24.0, "3 Bars + 1 Half Note" },
        { 4.0, 120.0, 4, 1, 24.0, "0 Bars + 2 Whole Notes" },
        { 2.0, 120.0, 4, 3, 24.0, "0 Bars + 3 3th Notes" },
        { 2.01, 120.0, 4, 4, 24.0, "1 Bar" },
        { 0.0004, 120.0, 4, 4, 24.0, "0 Bars" },
        { 0.03, 120.0, 4, 4, 24.0, "0 Bars + approx. 1 frame" },
        { 0.1, 120.0, 4, 4, 24.0, "0 Bars + 1 Thirty-second Note + approx. 1 frame" },
        { 10.0, 0.0, 4, 4, 24.0, "0 Bars" },
        { 2.0, 120.0, 0, 0, 24.0, "1 Bar" },   // 0/0 counts as 1/1: four quarter notes a bar
        { 0.1875, 120.0, 4, 4, 24.0, "0 Bars + 1 Sixteenth Note + 1 Thirty-second Note" },
        { 1.5, 120.0, 3, 4, 24.0, "1 Bar" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (formatMusicalDuration (c.seconds, c.bpm, c.num, c.den, c.fps).text, juce::String (c.text))
            << c.seconds << " s @ " << c.bpm << " in " << c.num << "/" << c.den;
}

TEST (MusicalDurationFormatter, TotalQuarterNotes)
{
    EXPECT_DOUBLE_EQ (formatMusicalDuration (10.0, 120.0, 4, 4, 24.0).totalQuarterNotes, 20.0);
    EXPECT_DOUBLE_EQ (formatMusicalDuration (10.0, 132.0, 4, 4, 24.0).totalQuarterNotes, 22.0);
    // The total doesn't depend on the meter: 3 s at 120 BPM is 6 quarter notes in 6/8 as well.
    EXPECT_DOUBLE_EQ (formatMusicalDuration (3.0, 120.0, 6, 8, 24.0).totalQuarterNotes, 6.0);
    EXPECT_EQ (formatMusicalDuration (10.0, 0.0, 4, 4, 24.0).totalQuarterNotes, 0.0);
}

TEST (MusicalDurationFormatter, MeterAndRateFormUnpacksThem)
{
    // This cue yields bars, quarter notes, smaller notes and a frame, so comparing the texts
    // covers each kind of part.
    const auto viaOption = formatMusicalDuration (5.2, 100.0, TimeSignature { 3, 4 }, findFrameRate ("25"));
    const auto direct = formatMusicalDuration (5.2, 100.0, 3, 4, 25.0);
    EXPECT_EQ (viaOption.text, direct.text);
    EXPECT_EQ (viaOption.totalQuarterNotes, direct.totalQuarterNotes);
}

// Absurd lengths and tempi give some text instead of overflowing a bar count or counting
// beats one at a time.
TEST (MusicalDurationFormatter, AbsurdInputsStayDefined)
{
    for (const double seconds : { 1.0e9, 1.0e15, 1.0e300, HUGE_VAL, std::nan ("") })
        for (const double bpm : { 120.0, 1.0e9, -1.0e9, std::nan ("") })
            EXPECT_FALSE (formatMusicalDuration (seconds, bpm, 7, 16, 24.0).text.isEmpty());

    // 36000 s at 1.0e9 BPM is 6.0e11 quarter notes, or 1.5e11 bars of four, far more than a 32-bit
    // int can hold.
    EXPECT_EQ (formatMusicalDuration (3600.0 * 10, 1.0e9, 4, 4, 24.0).text, "150000000000 Bars");
}

} // namespace quorvel
