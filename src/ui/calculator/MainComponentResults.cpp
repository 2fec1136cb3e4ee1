/*
 * Turns clicks on recommendation cards and on the transition control into edits of the active
 * segment, and writes the CSV export. Each edit commits the focused input field first, then
 * changes appState. The export runs in three steps: exportCsv asks for a file,
 * exportCsvToChosenFile settles the extension and the question of replacing, and writeCsvFile
 * writes and verifies the bytes. The callbacks between the steps hold a SafePointer, so a
 * component deleted while a dialog is open is not touched.
 */
#include "ui/calculator/MainComponent.h"

#include "core/LineEnds.h"
#include "core/RegularFileReader.h"
#include "core/SafeFileWriter.h"
#include "ui/DesktopServices.h"

// Choosing a recommendation card, and the two outputs of the action bar: Copy Result and CSV export.
namespace quorvel
{

// The same card index points into a different list in each mode: perfectFitOptions for Perfect
// Fit, strategies otherwise. The method called checks the range.
void MainComponent::chooseRecommendation (int index)
{
    if (appState.getActiveSegment().mode == CalcMode::perfectFit)
        selectPerfectFitOption (index);
    else
        selectMidiOptimiserStrategy (index);
}

void MainComponent::moveTransitionPoint (int bars)
{
    commitFocusedInputField();
    appState.updateActiveSegment ([bars] (SegmentData& segment) { segment.cueOptimiserTransitionOriginalBars = bars; });
}

void MainComponent::toggleTransitionDirection()
{
    commitFocusedInputField();
    appState.updateActiveSegment ([] (SegmentData& segment)
                                  { segment.cueOptimiserTransitionReversed = ! segment.cueOptimiserTransitionReversed; });
}

void MainComponent::selectMidiOptimiserStrategy (int index)
{
    commitFocusedInputField();

    // Fetched after the commit, because a value just committed can change the result; the index is
    // checked against the list it is then used on.
    const auto result = appState.getActiveResult();

    if (! juce::isPositiveAndBelow (index, static_cast<int> (result.strategies.size())))
        return;

    appState.selectActiveMidiOptimiserStrategy (result.strategies[static_cast<std::size_t> (index)]);
}

void MainComponent::selectPerfectFitOption (int index)
{
    commitFocusedInputField();

    const auto result = appState.getActiveResult();

    // An index from a card that the current result no longer has is dropped without a message.
    if (! juce::isPositiveAndBelow (index, static_cast<int> (result.perfectFitOptions.size())))
        return;

    appState.selectActivePerfectFitOption (result.perfectFitOptions[static_cast<std::size_t> (index)]);
}

void MainComponent::exportCsv()
{
    FileDialogRequest request;
    request.title = "Export CSV";
    request.initialFileOrFolder = defaultDialogFolder().getChildFile ("quorvel_export.csv");
    request.patterns = "*.csv";
    request.warnAboutOverwriting = true;

    desktopServices().chooseFileToSave (request, [safeThis = juce::Component::SafePointer<MainComponent> (this)] (
                                                     const juce::File& chosen)
                                        {
                                            if (safeThis != nullptr)
                                                safeThis->exportCsvToChosenFile (chosen);
                                        });
}

void MainComponent::exportCsvToChosenFile (const juce::File& chosen)
{
    // A default File has no path, so there is nothing to write to and the export ends quietly.
    if (chosen == juce::File())
        return;

    // An existing extension is replaced, not appended to: "mix" and "mix.txt" both become
    // "mix.csv".
    const auto target = chosen.hasFileExtension ("csv") ? chosen : chosen.withFileExtension ("csv");

    // The adjusted name can be one the save dialog did not ask about, so writing waits for this
    // answer. The target is captured by value because the callback may run after this method has
    // returned.
    confirmReplaceAdjustedFile (chosen, target, this,
                                [safeThis = juce::Component::SafePointer<MainComponent> (this), target] (bool replace)
                                {
                                    if (replace && safeThis != nullptr)
                                        safeThis->writeCsvFile (target);
                                });
}

void MainComponent::writeCsvFile (const juce::File& target)
{
    // The converted bytes are kept in one string, which is both written and compared, so the check
    // covers the line ends too.
    const auto bytes = withCrLfLineEnds (appState.buildCsvExport().toStdString());

    // Read back what reached the disk: a short write must not pass for the export.
    const auto written = SafeFileWriter::writeBytes (target, bytes.data(), bytes.size(),
                                                     [&bytes] (const juce::File& temporaryFile)
                                                     {
                                                         // No more than was written is read back.
                                                         const auto readBack = RegularFileReader::read (temporaryFile, bytes.size());
                                                         // An empty file has an outcome of its own, accepted
                                                         // here so that an export of no bytes can pass; the
                                                         // comparison still decides.
                                                         return (readBack.succeeded() || readBack.outcome == RegularFileReader::Outcome::empty)
                                                                && readBack.bytes == bytes;
                                                     });

    if (! written.succeeded())
        desktopServices().showMessage (MessageIcon::warning, "Export CSV",
                                       "The CSV file could not be saved to the selected location.", this);
}

} // namespace quorvel
