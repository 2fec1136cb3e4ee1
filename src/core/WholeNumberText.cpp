#include "core/WholeNumberText.h"

#include <limits>

namespace quorvel
{

namespace
{
    // Adds one digit, stopping at limit instead of passing it; the test comes first, so nothing
    // ever overflows.
    std::int64_t appendDigit (std::int64_t value, int digit, std::int64_t limit)
    {
        return value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
} // namespace

WholeNumberReading readWholeNumber (const juce::String& text)
{
    auto t = text.getCharPointer();

    while (t.isWhitespace())
        ++t;

    bool negative = false;

    if (*t == '-' || *t == '+')
    {
        negative = *t == '-';
        ++t;
    }

    // One past int's limit on each side, so that a run that passes it shows as out of range.
    const std::int64_t limit = (negative ? -static_cast<std::int64_t> (std::numeric_limits<int>::min())
                                         : static_cast<std::int64_t> (std::numeric_limits<int>::max()))
                               + 1;
    WholeNumberReading reading;
    std::int64_t magnitude = 0;

    for (; *t >= '0' && *t <= '9'; ++t)
    {
        reading.hasDigits = true;
        magnitude = appendDigit (magnitude, static_cast<int> (*t - '0'), limit);
    }

    reading.outOfRange = magnitude == limit;

    if (reading.outOfRange)
        --magnitude;

    reading.value = static_cast<int> (negative ? -magnitude : magnitude);
    return reading;
}

std::int64_t readAllDigitsAsNumber (const juce::String& text)
{
    std::int64_t value = 0;

    for (auto t = text.getCharPointer(); ! t.isEmpty(); ++t)
        if (*t >= '0' && *t <= '9')
            value = appendDigit (value, static_cast<int> (*t - '0'), std::numeric_limits<std::int64_t>::max());

    return value;
}

} // namespace quorvel
