#include "calculator/DragToDawExportPreferences.h"

#include "core/RegularFileReader.h"

namespace quorvel
{

namespace
{
const char* const tempoMapKey = "dragToDaw.exportTempoMap";
const char* const meterMapKey = "dragToDaw.exportMeterMap";
const char* const markersKey = "dragToDaw.exportMarkers";
} // namespace

juce::PropertiesFile::Options DragToDawExportPreferences::makeOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Quorvel";
    options.filenameSuffix = ".settings";
   #if JUCE_LINUX || JUCE_BSD
    // JUCE would put the folder straight into the home folder; the per-user configuration
    // folder is where Linux keeps what macOS keeps in "Application Support".
    options.folderName = ".config/Ostrell";
   #else
    options.folderName = "Ostrell";
   #endif
    options.osxLibrarySubFolder = "Application Support";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = 0;
    return options;
}

juce::File DragToDawExportPreferences::usableSettingsFile (const juce::File& file)
{
    switch (RegularFileReader::check (file, maxSettingsFileBytes).outcome)
    {
        case RegularFileReader::Outcome::ok:
        case RegularFileReader::Outcome::empty:
        case RegularFileReader::Outcome::missing:
            return file;

        case RegularFileReader::Outcome::notRegularFile:
        case RegularFileReader::Outcome::permissionDenied:
        case RegularFileReader::Outcome::tooLarge:
        case RegularFileReader::Outcome::changed:
        case RegularFileReader::Outcome::failed:
            break;
    }

    // JUCE reads nothing from no file, and will not save to it.
    return {};
}

juce::PropertiesFile& DragToDawExportPreferences::properties()
{
    // JUCE reads the file in the constructor, and would wait there for good on a named pipe.
    static juce::PropertiesFile file (usableSettingsFile (makeOptions().getDefaultFile()), makeOptions());
    return file;
}

MidiExportOptions DragToDawExportPreferences::load()
{
    const MidiExportOptions defaults;
    auto& settings = properties();

    MidiExportOptions options;
    options.exportTempoMap = settings.getBoolValue (tempoMapKey, defaults.exportTempoMap);
    options.exportMeterMap = settings.getBoolValue (meterMapKey, defaults.exportMeterMap);
    options.exportMarkers = settings.getBoolValue (markersKey, defaults.exportMarkers);
    return options;
}

void DragToDawExportPreferences::save (const MidiExportOptions& options)
{
    auto& settings = properties();
    settings.setValue (tempoMapKey, juce::var (options.exportTempoMap));
    settings.setValue (meterMapKey, juce::var (options.exportMeterMap));
    settings.setValue (markersKey, juce::var (options.exportMarkers));
    settings.saveIfNeeded();
}

} // namespace quorvel
