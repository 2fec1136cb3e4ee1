#pragma once

#include <string>

namespace quorvel
{

// A project's frame rate; the views map it to a frame-rate option by its label.
struct FrameRateSetting
{
    std::string label = "24";
    double framesPerSecond = 24.0;
    bool dropFrame = false;
};

} // namespace quorvel
