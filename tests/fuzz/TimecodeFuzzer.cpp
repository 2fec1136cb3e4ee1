// Feeds arbitrary typed text and times to the timecode operations: nothing may crash, overflow or
// hang, and the texts they write must read back consistently.
#include "core/Timecode.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
    using namespace quorvel;

    void check (bool condition)
    {
        if (! condition)
            __builtin_trap();
    }

    juce::String textFrom (const uint8_t* data, size_t size)
    {
        const auto* chars = reinterpret_cast<const char*> (data);
        if (juce::CharPointer_UTF8::isValidString (chars, (int) size))
            return juce::String::fromUTF8 (chars, (int) size);

        // Not UTF-8: read each byte as a code point so the text still holds whatever was typed.
        juce::String text;
        for (size_t i = 0; i < size; ++i)
            text += juce::String::charToString ((juce::juce_wchar) data[i]);
        return text;
    }

    bool fitsInParts (const juce::String& timecode)
    {
        // Texts whose hours no longer fit an int saturate when read again, which is expected.
        return timecode.upToFirstOccurrenceOf (":", false, false).length() < 9;
    }

    void checkText (const juce::String& text)
    {
        const auto cleaned = Timecode::sanitizeInput (text);
        check (Timecode::sanitizeInput (cleaned) == cleaned);

        const auto value = Timecode::parse (text);
        check (value.hours >= 0 && value.minutes >= 0 && value.seconds >= 0 && value.frames >= 0);

        for (const auto& rate : getFrameRateOptions())
        {
            const auto tidy = Timecode::normalizeInput (text, rate);
            if (fitsInParts (tidy))
                check (Timecode::normalizeInput (tidy, rate) == tidy);

            const auto seconds = Timecode::toSeconds (text, rate);
            check (! std::isnan (seconds));

            const auto written = Timecode::fromSeconds (seconds, rate);
            if (fitsInParts (written) && std::abs (seconds) < 1.0e9)
                check (Timecode::fromSeconds (Timecode::toSeconds (written, rate), rate) == written);
        }
    }

    void checkSeconds (double seconds)
    {
        for (const auto& rate : getFrameRateOptions())
        {
            const auto written = Timecode::fromSeconds (seconds, rate);
            check (written.isNotEmpty());

            if (std::isfinite (seconds) && seconds >= 0.0 && seconds < 1.0e9)
            {
                const auto realRate = rate.dropFrame ? std::round (rate.framesPerSecond) * 1000.0 / 1001.0
                                                     : rate.framesPerSecond;
                check (std::abs (Timecode::toSeconds (written, rate) - seconds) <= 0.5 / realRate + 1.0e-6);
            }
        }
    }
} // namespace

// The entry point libFuzzer calls, declared so that its definition has a prototype.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    checkText (textFrom (data, size));

    if (size >= sizeof (double))
    {
        double seconds;
        std::memcpy (&seconds, data, sizeof (double));
        checkSeconds (seconds);
    }

    return 0;
}
