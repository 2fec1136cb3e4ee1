#pragma once

#include <string>
#include <string_view>

namespace quorvel
{

// The files this program hands to other programs (cue list, CSV, the smoke run's status) end their
// lines with CR LF whatever the text was built with. Every line feed that does not already follow a
// carriage return gets one; every other byte, a lone carriage return included, stays as it is, so
// converting twice changes nothing.
std::string withCrLfLineEnds (std::string_view text);

} // namespace quorvel
