#include "core/Timecode.h"

#include "core/EngineText.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace quorvel
{

namespace
{
    constexpr int maxPart = std::numeric_limits<int>::max();

    // Frame counts stay below 2^53 so every count is exact as a double and no product of a count
    // with a small factor can overflow 64 bits; that is far beyond any timecode anyone types.
    constexpr double maxFrameCount = 9.0e15;

    bool isDigit (juce::juce_wchar c)
    {
        return c >= '0' && c <= '9';
    }

    // Decimal digits as an int, saturating, so a long run of digits cannot overflow.
    int readPart (const std::string& digits, size_t begin, size_t end)
    {
        std::int64_t value = 0;

        for (auto i = begin; i < end; ++i)
        {
            const auto c = digits[i];
            if (c < '0' || c > '9')
                continue;

            value = value * 10 + (c - '0');
            if (value >= maxPart)
                return maxPart;
        }

        return (int) value;
    }

    TimecodeValue parseDigitsOnly (const std::string& digits)
    {
        // Read from the right in pairs: frames, seconds, minutes; hours take everything in front.
        const auto n = digits.size();
        const auto from = [n] (size_t fromEnd) { return n > fromEnd ? n - fromEnd : size_t { 0 }; };

        TimecodeValue value;
        value.frames = readPart (digits, from (2), n);
        value.seconds = readPart (digits, from (4), from (2));
        value.minutes = readPart (digits, from (6), from (4));
        value.hours = readPart (digits, 0, from (6));
        return value;
    }

    int nominalFrameBase (const FrameRateOption& rate)
    {
        return juce::jmax (1, engine::roundToIntSaturating (rate.framesPerSecond));
    }

    juce::String twoDigits (std::int64_t n)
    {
        return juce::String (juce::jmax<std::int64_t> (0, n)).paddedLeft ('0', 2);
    }

    juce::String formatParts (std::int64_t hours, std::int64_t minutes, std::int64_t seconds,
                              std::int64_t frames, bool dropFrame)
    {
        return twoDigits (hours) + ":" + twoDigits (minutes) + ":" + twoDigits (seconds)
             + (dropFrame ? ";" : ":") + twoDigits (frames);
    }

    juce::String formatFrameCount (std::int64_t frames, std::int64_t base, bool dropFrame)
    {
        return formatParts (frames / (3600 * base), (frames % (3600 * base)) / (60 * base),
                            (frames % (60 * base)) / base, frames % base, dropFrame);
    }

    // Whole frames, halves to the even neighbour; negative and not-a-number give 0, absurdly
    // large values saturate.
    std::int64_t roundFrameCount (double frames)
    {
        if (! (frames > 0.0))
            return 0;

        return (std::int64_t) std::nearbyint (juce::jmin (frames, maxFrameCount));
    }

    // 30 or 60 for the table's drop-frame rates; never 0, so a hand-made option cannot divide by it.
    int dropFrameBase (const FrameRateOption& rate)
    {
        return nominalFrameBase (rate);
    }

    int droppedLabelsPerMinute (int dropBase)
    {
        return dropBase == 30 ? 2 : 4;
    }

    double realDropFrameRate (int dropBase)
    {
        return dropBase * 1000.0 / 1001.0;
    }
} // namespace

juce::String Timecode::sanitizeInput (const juce::String& text)
{
    juce::String cleaned;
    cleaned.preallocateBytes (text.getNumBytesAsUTF8());
    bool hasSeparator = false;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (isDigit (c))
        {
            cleaned += (char) c;
        }
        else if (c == ':' || c == ';')
        {
            cleaned += (char) c;
            hasSeparator = true;
        }
    }

    if (! hasSeparator && cleaned.length() == 8)
        return cleaned.substring (0, 2) + ":" + cleaned.substring (2, 4) + ":"
             + cleaned.substring (4, 6) + ":" + cleaned.substring (6, 8);

    return cleaned;
}

TimecodeValue Timecode::parse (const juce::String& text)
{
    const auto s = sanitizeInput (text).replaceCharacter (';', ':').toStdString();

    if (s.find (':') == std::string::npos)
        return parseDigitsOnly (s);

    // Parts are taken from the left; empty parts between adjacent separators count as 0.
    int parts[4] = {};
    size_t partIndex = 0;
    size_t begin = 0;

    while (partIndex < 4)
    {
        const auto end = s.find (':', begin);
        parts[partIndex++] = readPart (s, begin, end == std::string::npos ? s.size() : end);

        if (end == std::string::npos)
            break;

        begin = end + 1;
    }

    return { parts[0], parts[1], parts[2], parts[3] };
}

juce::String Timecode::normalizeInput (const juce::String& text, const FrameRateOption& rate)
{
    // The carry uses the nominal base even at drop-frame rates: tidying a typed label must not
    // move it, so labels that drop-frame counting skips are left as typed.
    const auto value = parse (text);
    const std::int64_t base = nominalFrameBase (rate);
    const std::int64_t wholeSeconds = (std::int64_t) juce::jmax (0, value.hours) * 3600
                                    + (std::int64_t) juce::jmax (0, value.minutes) * 60
                                    + juce::jmax (0, value.seconds);
    const auto total = base * wholeSeconds + juce::jmax (0, value.frames);

    return formatFrameCount (total, base, rate.dropFrame);
}

juce::String Timecode::format (const TimecodeValue& value, bool dropFrame)
{
    return formatParts (value.hours, value.minutes, value.seconds, value.frames, dropFrame);
}

double Timecode::toSeconds (const juce::String& text, const FrameRateOption& rate)
{
    const auto value = parse (text);
    const std::int64_t wholeSeconds = (std::int64_t) value.hours * 3600
                                    + (std::int64_t) value.minutes * 60 + value.seconds;

    if (! rate.dropFrame)
    {
        // Hours, minutes and seconds are whole seconds of real time; only frames run at the
        // option's rate, so the typed seconds read back as typed at 23.976 and 29.97.
        return ((double) wholeSeconds * rate.framesPerSecond + value.frames) / rate.framesPerSecond;
    }

    // Drop-frame skips the first labels of every minute except each tenth.
    const std::int64_t d = dropFrameBase (rate);
    const std::int64_t dropped = droppedLabelsPerMinute ((int) d);
    const auto totalMinutes = (std::int64_t) value.hours * 60 + value.minutes;
    const auto frameNumber = d * wholeSeconds + value.frames - dropped * (totalMinutes - totalMinutes / 10);

    return (double) frameNumber / realDropFrameRate ((int) d);
}

juce::String Timecode::fromSeconds (double seconds, const FrameRateOption& rate)
{
    if (rate.dropFrame)
    {
        const std::int64_t d = dropFrameBase (rate);
        const std::int64_t dropped = droppedLabelsPerMinute ((int) d);
        const auto n = roundFrameCount (seconds * realDropFrameRate ((int) d));

        // Renumber the real frame count into label numbers: the exact inverse of toSeconds.
        const auto framesPerDroppedMinute = 60 * d - dropped;
        const auto framesPerTenMinutes = 600 * d - 9 * dropped;
        const auto tens = n / framesPerTenMinutes;
        const auto rest = n % framesPerTenMinutes;
        auto label = n + 9 * dropped * tens;

        if (rest > dropped)
            label += dropped * ((rest - dropped) / framesPerDroppedMinute);

        return formatFrameCount (label, d, true);
    }

    const auto rateValue = rate.framesPerSecond;
    const auto base = (std::int64_t) nominalFrameBase (rate);

    if (rateValue == (double) base)
        return formatFrameCount (roundFrameCount (seconds * rateValue), base, false);

    // Fractional rates without drop-frame count whole seconds of real time and frames at the
    // real rate, matching toSeconds; a frame count that rounds up to the base carries into the
    // next second, which keeps the text within half a frame of the time.
    if (! (seconds > 0.0))
        return formatFrameCount (0, base, false);

    const auto clamped = juce::jmin (seconds, maxFrameCount / (double) base);
    auto wholeSeconds = (std::int64_t) std::floor (clamped);
    auto frames = roundFrameCount ((clamped - (double) wholeSeconds) * rateValue);

    if (frames >= base)
    {
        ++wholeSeconds;
        frames = 0;
    }

    return formatFrameCount (wholeSeconds * base + frames, base, false);
}

} // namespace quorvel
