#pragma once

namespace quorvel
{

// The four parts of a timecode as read, before any carry.
struct TimecodeValue
{
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int frames = 0;
};

} // namespace quorvel
