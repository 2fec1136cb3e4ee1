#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace quorvel
{

// One entry of the fixed frame-rate table. Fractional rates are the decimal values (29.97, not
// 30000/1001); drop-frame conversions use the exact real rate themselves.
struct FrameRateOption
{
    juce::String label;
    double framesPerSecond = 24.0;
    bool dropFrame = false;
};

// The eleven rates in the order every frame-rate choice lists them; built once, never changed.
const std::vector<FrameRateOption>& getFrameRateOptions();

// The "24" option.
const FrameRateOption& getDefaultFrameRate();

// Exact, case-sensitive label match; anything else gives the default option.
const FrameRateOption& findFrameRate (const juce::String& label);

} // namespace quorvel
