#pragma once

#include <string>

namespace quorvel
{

// Identity of a cue within its project. The text is kept exactly as given: identifiers that
// differ only in letter case are different cues.
class CueId
{
public:
    CueId() = default;
    explicit CueId (std::string text) : value (std::move (text)) {}

    static CueId fromString (std::string text) { return CueId (std::move (text)); }

    const std::string& toString() const { return value; }
    bool isValid() const { return ! value.empty(); }

    bool operator== (const CueId& other) const { return value == other.value; }
    bool operator!= (const CueId& other) const { return value != other.value; }
    bool operator< (const CueId& other) const { return value < other.value; }

private:
    std::string value;
};

} // namespace quorvel
