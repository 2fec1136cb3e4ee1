#include "project/FreshCueId.h"

#include <juce_core/juce_core.h>

#include <algorithm>

namespace quorvel
{

CueId makeFreshCueId (const Project& project)
{
    const auto& cues = project.getCues();

    for (;;)
    {
        // juce::Uuid writes lower case today; the id's form should not hang on that.
        auto id = CueId::fromString ("cue-" + juce::Uuid().toString().toLowerCase().toStdString());

        if (std::none_of (cues.begin(), cues.end(), [&id] (const Cue& cue) { return cue.id == id; }))
            return id;
    }
}

} // namespace quorvel
