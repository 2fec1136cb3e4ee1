/*
 * Turns model values into display text, with no state kept between calls. Model strings are
 * rebuilt as well-formed UTF-8 before a juce::String is made from them, and the cue label takes
 * its number through that same step. The date, length, tempo and meter functions hand back the
 * caller's own placeholder when a value cannot be shown.
 */
#include "export/ExportText.h"

#include "core/EngineText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace quorvel
{

namespace
{

bool isContinuation (unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Length of the well-formed UTF-8 sequence starting at i, or 0 when it is not one.
size_t wellFormedLength (const std::string& text, size_t i)
{
    const auto size = text.size();
    const auto at = [&] (size_t k) { return static_cast<unsigned char> (text[k]); };
    const auto lead = at (i);

    if (lead < 0x80)
        return 1;

    // C0 and C1 are left out because they could only begin overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF)
        return (i + 1 < size && isContinuation (at (i + 1))) ? 2 : 0;

    if (lead >= 0xE0 && lead <= 0xEF)
    {
        if (i + 2 >= size)
            return 0;

        const auto second = at (i + 1);
        // After E0, a second byte below A0 would spell a character that fits in two bytes.
        const auto low = lead == 0xE0 ? 0xA0 : 0x80;
        const auto high = lead == 0xED ? 0x9F : 0xBF;   // ED A0 .. ED BF would be surrogates
        return (second >= low && second <= high && isContinuation (at (i + 2))) ? 3 : 0;
    }

    if (lead >= 0xF0 && lead <= 0xF4)
    {
        if (i + 3 >= size)
            return 0;

        const auto second = at (i + 1);
        // After F0, a second byte below 90 would spell a character that fits in three bytes.
        const auto low = lead == 0xF0 ? 0x90 : 0x80;
        const auto high = lead == 0xF4 ? 0x8F : 0xBF;   // nothing above U+10FFFF
        return (second >= low && second <= high && isContinuation (at (i + 2)) && isContinuation (at (i + 3))) ? 4 : 0;
    }

    return 0;
}

juce::String fixedDecimals (double value, int decimals)
{
    // The largest double has 309 digits before the point, so with three decimals it still fits and
    // the error code needs no check.
    char buffer[400];
    const auto written = std::to_chars (buffer, buffer + sizeof (buffer), value, std::chars_format::fixed, decimals);
    return juce::String (buffer, static_cast<size_t> (written.ptr - buffer));
}

} // namespace

juce::String fromModelText (const std::string& text)
{
    std::string clean;
    clean.reserve (text.size());

    for (size_t i = 0; i < text.size();)
    {
        // A zero byte would pass as a one-byte sequence below, but a juce::String ends at its
        // first one, so the text behind it would be lost.
        if (text[i] == '\0')
        {
            ++i;
            continue;
        }

        if (const auto length = wellFormedLength (text, i); length > 0)
        {
            clean.append (text, i, length);
            i += length;
        }
        else
        {
            // Advances one byte only, so a cut-off E2 82 becomes two replacement characters, and a
            // good character right after a bad byte is kept.
            clean += "\xEF\xBF\xBD";
            ++i;
        }
    }

    return juce::String::fromUTF8 (clean.data(), static_cast<int> (clean.size()));
}

juce::String dayMonthYearText (const LocalDate& date, const juce::String& missing)
{
    if (! date.isValid())
        return missing;

    char text[48];
    std::snprintf (text, sizeof (text), "%02d-%02d-%04d", date.day, date.month, date.year);
    return juce::String (text);
}

juce::String minutesSecondsText (double seconds, const juce::String& missing)
{
    if (! std::isfinite (seconds))
        return missing;

    // Held to a range that converts to an integer without overflow.
    const auto total = static_cast<std::int64_t> (juce::jlimit (0.0, 1.0e15, std::round (seconds)));
    // The total is rounded before it is split, so 59.6 gives 1:00 and not 0:60. 3725 gives
    // 1:02:05, and a negative length gives 0:00.
    const auto hours = total / 3600;
    const auto minutes = (total / 60) % 60;
    const auto rest = juce::String (total % 60).paddedLeft ('0', 2);

    if (hours > 0)
        return juce::String (hours) + ":" + juce::String (minutes).paddedLeft ('0', 2) + ":" + rest;

    return juce::String (minutes) + ":" + rest;
}

juce::String bpmText (double bpm, const juce::String& missing)
{
    if (! std::isfinite (bpm) || bpm <= 0.0)
        return missing;

    // to_chars: correctly rounded and always with a point, whatever the process locale.
    const auto nearest = std::round (bpm);
    // A tempo this close to a whole number is written without decimals: 119.9996 gives 120 BPM,
    // while 119.98 gives 119.980 BPM.
    const auto number = std::abs (bpm - nearest) < 0.0005 ? fixedDecimals (nearest, 0) : fixedDecimals (bpm, 3);
    return number + " BPM";
}

juce::String meterText (int numerator, int denominator, const juce::String& missing)
{
    if (numerator <= 0 || denominator <= 0)
        return missing;

    return engine::meterText (numerator, denominator);
}

juce::String cueIdentityText (const Cue& cue)
{
    // A number of blanks alone trims to empty and shows as a dash; with reel 0 the label is R1 C-.
    const auto number = fromModelText (cue.cueNumber).trim();
    return "R" + juce::String (std::max (1, static_cast<int> (cue.reelNumber))) + " C"
         + (number.isEmpty() ? juce::String ("-") : number);
}

} // namespace quorvel
