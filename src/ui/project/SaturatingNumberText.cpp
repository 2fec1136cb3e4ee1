/*
 * Folds decimal digits into a 64-bit total that sticks at a limit. Both readers share that step
 * and differ in which characters they accept and in the limit they pass.
 */
#include "ui/project/SaturatingNumberText.h"

#include <algorithm>
#include <limits>

namespace quorvel
{

namespace
{
    constexpr auto int64Max = std::numeric_limits<std::int64_t>::max();

    std::int64_t appendDigit (std::int64_t value, int digit, std::int64_t limit)
    {
        // Tested before multiplying, so nothing overflows: with limit 2147483647 and value
        // 214748364, digit 7 still fits, while 8 gives the limit.
        return value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
} // namespace

int readSaturatingInt (const juce::String& text)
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

    // The negative limit is 2147483648, one past int's maximum, so the magnitude stays in 64 bits
    // until the sign is applied.
    const std::int64_t limit = negative ? -static_cast<std::int64_t> (std::numeric_limits<int>::min())
                                        : std::numeric_limits<int>::max();
    std::int64_t value = 0;

    for (; t.isDigit(); ++t)
        value = appendDigit (value, static_cast<int> (*t - '0'), limit);

    return static_cast<int> (negative ? -value : value);
}

std::int64_t readAllDigitsSaturating (const juce::String& text)
{
    std::int64_t value = 0;

    for (auto t = text.getCharPointer(); ! t.isEmpty(); ++t)
        if (*t >= '0' && *t <= '9')
            value = appendDigit (value, static_cast<int> (*t - '0'), int64Max);

    return value;
}

} // namespace quorvel
