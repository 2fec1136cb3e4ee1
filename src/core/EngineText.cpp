#include "core/EngineText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace quorvel::engine
{

namespace
{
    template <typename Rounding>
    int toIntSaturating (double value, Rounding round)
    {
        if (std::isnan (value))
            return 0;

        if (value >= (double) std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max();

        if (value <= (double) std::numeric_limits<int>::min())
            return std::numeric_limits<int>::min();

        return (int) round (value);
    }
} // namespace

juce::String withDecimals (double value, int decimals)
{
    // std::to_chars gives the C locale's fixed notation whatever locale the process runs in, and
    // never truncates: the largest double in fixed notation needs 309 digits before the point.
    char buffer[400];
    const auto precision = juce::jlimit (0, 40, decimals);
    const auto written = std::to_chars (buffer, buffer + sizeof (buffer), value,
                                        std::chars_format::fixed, precision);
    if (written.ec != std::errc())
        return {};

    return juce::String (buffer, (size_t) (written.ptr - buffer));
}

juce::String formatSeconds (double seconds, int decimals)
{
    return withDecimals (seconds, decimals) + " s";
}

juce::String meterText (int numerator, int denominator)
{
    return juce::String (numerator) + "/" + juce::String (denominator);
}

double secondsToBeats (double seconds, double tempo)
{
    return seconds * tempo / 60.0;
}

double beatsToSeconds (double quarterNotes, double tempo)
{
    if (tempo == 0.0)
        return 0.0;

    return 60.0 * quarterNotes / tempo;
}

int roundToIntSaturating (double value)
{
    // The default rounding mode sends halves to the even neighbour, like juce::roundToInt.
    return toIntSaturating (value, [] (double v) { return std::nearbyint (v); });
}

int floorToIntSaturating (double value)
{
    return toIntSaturating (value, [] (double v) { return std::floor (v); });
}

} // namespace quorvel::engine
