#pragma once

#include "core/Cue.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel
{

// The tempo maps that leave the application by a drag: written into the private drag folder of the
// shared temporary folder under names that never replace another file, handed to the platform's
// external drag, and removed again when the platform refuses the drag or a week has passed.

// Validates the cue and writes its tempo map, with the Drag to DAW switches as saved now, into a new
// file "<namePrefix><ms>.mid" ("-2", "-3" when taken). A default juce::File when anything fails;
// nothing is left behind then.
juce::File writeTemporaryTempoMap (const Cue& cue, const juce::String& namePrefix);

// Starts the external drag of the file from the source; the file of a refused drag is deleted.
bool dragTemporaryFileOut (const juce::File& file, juce::Component& source);

// Deletes the drag files older than a week (start-up).
void removeStaleTemporaryDragFiles();

} // namespace quorvel
