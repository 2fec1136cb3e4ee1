#pragma once

#include <string>
#include <vector>

namespace quorvel::testing
{

// `unit` repeated and cut to exactly `bytes` bytes.
inline std::string repeatedText (const std::string& unit, std::size_t bytes)
{
    std::string text;
    text.reserve (bytes + unit.size());

    while (text.size() < bytes)
        text += unit;

    text.resize (bytes);
    return text;
}

// A stored text of a shape that a file may carry, named for failure messages.
struct LongTextShape
{
    const char* name;
    std::string text;
};

} // namespace quorvel::testing
