/*
 * Keeps one shared list of frame rates and finds entries by label, handing out references into
 * that list rather than copies.
 */
#include "core/FrameRateOption.h"

namespace quorvel
{

const std::vector<FrameRateOption>& getFrameRateOptions()
{
    // A function-local static: built once, even if two threads race to the first call.
    static const std::vector<FrameRateOption> options {
        { "23.976", 23.976, false },
        { "24", 24.0, false },
        { "25", 25.0, false },
        { "29.97", 29.97, false },
        { "29.97 DF", 29.97, true },
        { "30", 30.0, false },
        { "48", 48.0, false },
        { "50", 50.0, false },
        { "59.94", 59.94, false },
        { "59.94 DF", 59.94, true },
        { "60", 60.0, false },
    };
    return options;
}

const FrameRateOption& getDefaultFrameRate()
{
    // Position 1 is the "24" entry, so inserting or moving entries ahead of it changes the
    // default.
    return getFrameRateOptions()[1];
}

const FrameRateOption& findFrameRate (const juce::String& label)
{
    // The label is the key because two entries share 29.97; an unmatched label falls back to the
    // default.
    for (const auto& option : getFrameRateOptions())
        if (option.label == label)
            return option;

    return getDefaultFrameRate();
}

} // namespace quorvel
