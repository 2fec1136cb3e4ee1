#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstddef>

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

    // The settings file properties() is given: the file itself when JUCE may read it and later
    // replace it, that is a regular file within maxSettingsFileBytes or nothing there yet. For
    // anything else under the name (a folder, a pipe, a link to a device, a file that may not be
    // read) no file: the settings start from their defaults and are never written, so whatever
    // stands there is left as it is.
    static juce::File usableSettingsFile (const juce::File& file);

    // A few dozen values take a few kilobytes; nothing larger than this is a settings file.
    static constexpr std::size_t maxSettingsFileBytes = 4 * 1024 * 1024;
};

} // namespace quorvel
