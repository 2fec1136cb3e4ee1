#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include "calculator/MidiExportOptions.h"

namespace quorvel
{

// Owner of the one settings file every subsystem shares, and of the MIDI export switches in it.
class DragToDawExportPreferences
{
public:
    DragToDawExportPreferences() = delete;

    static juce::PropertiesFile& properties();
    static MidiExportOptions load();
    static void save (const MidiExportOptions& options);

    // Where properties() keeps the file; exposed so callers can show or check the location.
    static juce::PropertiesFile::Options makeOptions();
};

} // namespace quorvel
