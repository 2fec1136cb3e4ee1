/*
 * Copies a text once, byte by byte, putting a carriage return before each line feed that lacks
 * one.
 */
#include "core/LineEnds.h"

namespace quorvel
{

std::string withCrLfLineEnds (std::string_view text)
{
    std::string converted;
    converted.reserve (text.size() + text.size() / 16 + 16);

    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // The i == 0 test comes first because a leading line feed has no byte before it.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            converted += '\r';

        converted += text[i];
    }

    return converted;
}

} // namespace quorvel
