#include "ui/TemporaryMidiDrag.h"

#include "calculator/DragToDawExportPreferences.h"
#include "calculator/MidiTempoMapExporter.h"
#include "core/PrivateTemporaryFolder.h"
#include "ui/DesktopServices.h"

namespace quorvel
{
namespace
{
    const juce::String dragFolderPrefix { "quorvel-drag" };

    // Dragged files stay for the receiving application to read; a week later nobody needs them.
    const juce::RelativeTime dragFileLifetime = juce::RelativeTime::days (7);

    // A new, empty file in the private drag folder; a default juce::File when the folder is not safe.
    juce::File makeTemporaryMidiDestination (const juce::String& namePrefix)
    {
        const auto folder = privateTemporaryFolder (dragFolderPrefix);

        if (preparePrivateFolder (folder) != PrivateFolderStatus::ready)
            return {};

        const auto milliseconds = desktopServices().getCurrentTime().toMilliseconds();
        return createUniqueFile (folder, namePrefix + juce::String (milliseconds), ".mid");
    }
} // namespace

juce::File writeTemporaryTempoMap (const Cue& cue, const juce::String& namePrefix)
{
    const MidiTempoMapExporter exporter;

    if (! exporter.validate (cue).succeeded())
        return {};

    const auto file = makeTemporaryMidiDestination (namePrefix);

    if (file == juce::File())
        return {};

    const auto options = DragToDawExportPreferences::load();

    if (! exporter.writeTempoMap (cue, file, options).succeeded() || ! file.existsAsFile())
    {
        file.deleteFile();
        return {};
    }

    return file;
}

bool dragTemporaryFileOut (const juce::File& file, juce::Component& source)
{
    // JUCE prefixes a plain path with "file://" without escaping it; a URI is passed on as it is.
    const auto started = desktopServices().performExternalDragDropOfFiles ({ juce::URL (file).toString (false) }, false,
                                                                           &source, nullptr);

    if (! started)
        file.deleteFile();

    return started;
}

void removeStaleTemporaryDragFiles()
{
    const auto folder = privateTemporaryFolder (dragFolderPrefix);

    if (folder.isDirectory() && preparePrivateFolder (folder) == PrivateFolderStatus::ready)
        removeFilesModifiedBefore (folder, desktopServices().getCurrentTime() - dragFileLifetime);
}

} // namespace quorvel
