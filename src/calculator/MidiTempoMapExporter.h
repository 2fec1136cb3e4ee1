#pragma once

#include <juce_core/juce_core.h>

#include "calculator/MidiExportOptions.h"
#include "core/Cue.h"
#include "core/ProjectDocumentResult.h"

namespace quorvel
{

// Writes a cue's musical structure as a Standard MIDI File holding only a tempo map:
// format 0, one track, 480 ticks per quarter note.
class MidiTempoMapExporter
{
public:
    ProjectDocumentResult validate (const Cue& cue) const;

    ProjectDocumentResult writeTempoMap (const Cue& cue, const juce::File& destination,
                                         const MidiExportOptions& options) const;

    // Tempo and meter on, markers off, whatever the settings file holds.
    ProjectDocumentResult writeTempoMap (const Cue& cue, const juce::File& destination) const;
};

} // namespace quorvel
