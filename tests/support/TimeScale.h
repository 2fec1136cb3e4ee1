#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

// How the tests read QUORVEL_TEST_TIME_SCALE. tests/app/xvfb.sh reads it by the same rule, and
// app.TestTimeScaleReadAlike holds the two to the same answers.
namespace quorvel::testing
{

// A limit set on an idle machine is never shortened, and never stretched past 16 times: a hand-typed
// 1e6 would make a wait for something that is never coming last for weeks.
inline constexpr double minimumTimeScale = 1.0;
inline constexpr double maximumTimeScale = 16.0;

// A plain decimal number, as a person types one ("2", "2.5", ".5", "1e3"): no sign, no spaces, no
// hexadecimal, no "inf" or "nan", which strtod would take and the scripts' awk would not.
inline bool isPlainDecimal (std::string_view text)
{
    std::size_t at = 0;
    const auto digits = [&]
    {
        const auto start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        return at - start;
    };

    auto mantissaDigits = digits();

    if (at < text.size() && text[at] == '.')
    {
        ++at;
        mantissaDigits += digits();
    }

    if (mantissaDigits == 0)
        return false;

    if (at < text.size() && (text[at] == 'e' || text[at] == 'E'))
    {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;
        if (digits() == 0)
            return false;
    }

    return at == text.size();
}

// The scale for a given text (nullptr or empty when not given) and the machine's load against its
// cores. A given text is the scale when it is a plain number; any other text counts as 1, never as
// the load, so that a mistyped value shows the same in every test. Either way between 1 and 16.
inline double timeScaleFor (const char* given, double loadPerCore)
{
    double scale = loadPerCore;

    if (given != nullptr && *given != '\0')
        scale = isPlainDecimal (given) ? std::strtod (given, nullptr) : minimumTimeScale;

    if (std::isnan (scale))
        return minimumTimeScale;

    return std::clamp (scale, minimumTimeScale, maximumTimeScale);
}

// MILLISECONDS stretched by SCALE, rounded up, and held within an int rather than wrapped: a wrapped
// limit is negative, and a wait on it would end at once or, cast to a counter, last for weeks.
inline int scaleMs (int milliseconds, double scale)
{
    const auto scaled = std::ceil (milliseconds * scale);
    return static_cast<int> (std::clamp (scaled, static_cast<double> (std::numeric_limits<int>::min()),
                                         static_cast<double> (std::numeric_limits<int>::max())));
}

} // namespace quorvel::testing
