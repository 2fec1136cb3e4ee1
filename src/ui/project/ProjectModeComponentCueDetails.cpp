/*
 * Fills the cue panel from the selected cue, writes its edits back to the document, and adds empty
 * cues through a dialog. refreshCueDetails loads the fields, then keeps a snapshot of what a
 * commit would write at that moment. Both commit paths build a cue with cueWithPanelDetails and
 * pass it to the document: commitCueDetails goes by the current selection and refreshes, while
 * commitTypedCueDetails goes by the snapshot and refreshes nothing. The refreshing flag stops
 * either from running during a fill. New cues go from showNewCueDialog to
 * createEmptyCueFromDialog, which checks the text, adds the cue and selects it.
 */
#include "ui/project/ProjectModeComponent.h"

#include "core/WholeNumberText.h"
#include "export/ExportText.h"
#include "project/FreshCueId.h"
#include "project/ProjectValueComparison.h"
#include "ui/DesktopServices.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

// The selected cue's details and new shell cues.
namespace quorvel
{

namespace
{
    // A hostile reel count would otherwise fill the dialog's box with millions of items.
    constexpr int maxListedReels = 999;

    // Digit runs of any length stop here rather than overflow; far beyond any real cue.
    constexpr double maxApproximateSeconds = 9.0e18;

    // Takes the reel of the cue at cueIndex, or of the last cue in the project when the index is
    // out of range, such as -1 for no selection. The result is at least 1, but may exceed the
    // project's reel count, so the caller limits it.
    int defaultReelNumberForNewCue (const Project& project, int cueIndex)
    {
        const auto& cues = project.getCues();

        if (cueIndex >= 0 && cueIndex < static_cast<int> (cues.size()))
            return std::max (1, static_cast<int> (cues[static_cast<std::size_t> (cueIndex)].reelNumber));

        if (cues.empty())
            return 1;

        return std::max (1, static_cast<int> (cues.back().reelNumber));
    }

    // Every digit of a cue number counts, wherever it stands: 1M3 reads 13, 3A reads 3, M reads 0.
    juce::String nextCueNumberForReel (const Project& project, int reelNumber)
    {
        // Starting from zero makes the first cue of a reel number 1.
        std::int64_t highest = 0;

        for (const auto& cue : project.getCues())
            if (cue.reelNumber == reelNumber)
                highest = std::max (highest, readAllDigitsAsNumber (juce::String::fromUTF8 (cue.cueNumber.c_str())));

        // At the largest 64-bit value adding one would overflow, so that value itself is returned.
        return juce::String (highest < std::numeric_limits<std::int64_t>::max() ? highest + 1 : highest);
    }

    bool isDigitsOnly (const juce::String& text)
    {
        // The empty check is needed because containsOnly is true for an empty string.
        return text.isNotEmpty() && text.containsOnly ("0123456789");
    }

    // "1:30", "1:02:03", "90", "90s" or "12.5"; pieces of a colon form are not range-checked.
    std::optional<double> parseApproximateDurationSeconds (const juce::String& text)
    {
        auto value = text.trim().toLowerCase();

        if (value.isEmpty())
            return std::nullopt;

        // One trailing "s" is dropped before the form is chosen, so "1:30s" also works. A lone "s"
        // becomes empty and is refused further down.
        if (value.endsWithChar ('s'))
            value = value.dropLastCharacters (1).trim();

        if (value.containsChar (':'))
        {
            juce::StringArray pieces;
            pieces.addTokens (value, ":", {});

            // Two pieces are minutes and seconds, three are hours, minutes and seconds. An empty
            // piece, as in "1:", is kept by addTokens and then fails the digits check.
            if (pieces.size() < 2 || pieces.size() > 3)
                return std::nullopt;

            double total = 0.0;

            for (const auto& piece : pieces)
            {
                const auto trimmed = piece.trim();

                if (! isDigitsOnly (trimmed))
                    return std::nullopt;

                // Each step moves the total up one unit of sixty and adds the next piece:
                // "1:02:03" goes 1, 62, 3723, and "1:90" gives 150. The cap applies at every step,
                // so the total stays bounded.
                total = std::min (maxApproximateSeconds,
                                  total * 60.0 + static_cast<double> (readAllDigitsAsNumber (trimmed)));
            }

            return total > 0.0 ? std::optional<double> (total) : std::nullopt;
        }

        if (value.isEmpty() || ! value.containsOnly ("0123456789."))
            return std::nullopt;

        const auto seconds = value.getDoubleValue();

        // Zero is no duration here, so "0", and "." which reads as zero, are refused like
        // unreadable text.
        if (! (seconds > 0.0))
            return std::nullopt;

        return std::min (maxApproximateSeconds, seconds);
    }

    // The calendar's duplicate and the shell cue draw their ids the same way.
    CueId makeUniqueProjectModeCueId (const Project& project)
    {
        return makeFreshCueId (project);
    }

    // Must stay the inverse of difficultyFromIndex: the panel is filled through this function and
    // read back through that one, so a mismatch would change a cue's difficulty on the next
    // commit.
    int itemIndexOf (CueDifficulty difficulty)
    {
        switch (difficulty)
        {
            case CueDifficulty::difficult: return 1;
            case CueDifficulty::complex: return 2;
            case CueDifficulty::standard:
            default: return 0;
        }
    }

    // Paired with statusFromIndex in the same way; item 1 is completed and item 0 stands for
    // everything else.
    int itemIndexOf (CueStatus status)
    {
        return status == CueStatus::completed ? 1 : 0;
    }
} // namespace

//==============================================================================
void ProjectModeComponent::refreshCueDetails()
{
    // While this is true both commit functions return at once, so a control that reports a change
    // during the fill cannot write a half-filled panel to the cue. The previous value comes back
    // on leaving, which keeps an outer refresh protected.
    const juce::ScopedValueSetter<bool> filling (refreshing, true);
    const auto* cue = getSelectedCue();

    std::vector<const ScheduleAssignment*> blocks;

    if (cue != nullptr)
        blocks = getScheduleAssignmentsForCue (cue->id);

    const auto blockCount = static_cast<int> (blocks.size());

    // After a block is removed the index may point past the end: with index 2 and two blocks left
    // it becomes 1, and with none left it becomes 0.
    if (selectedScheduleBlockIndex >= blockCount)
        selectedScheduleBlockIndex = std::max (0, blockCount - 1);

    // The limit also covers a negative index, which the correction above leaves alone.
    const auto* shownBlock = blockCount > 0
                                 ? blocks[static_cast<std::size_t> (juce::jlimit (0, blockCount - 1, selectedScheduleBlockIndex))]
                                 : nullptr;
    const auto hasCue = cue != nullptr;

    for (auto* control : std::initializer_list<juce::Component*> { &cueNameEditor, &cueNumberEditor, &reelEditor,
                                                                   &scheduleStartEditor, &scheduleEndEditor, &notesEditor,
                                                                   &difficultyBox, &statusBox, &scheduleBlockBox,
                                                                   &assignScheduleButton })
        control->setEnabled (hasCue);

    removeScheduleButton.setEnabled (shownBlock != nullptr);
    assignScheduleButton.setAlpha (hasCue ? 0.95f : 0.35f);
    removeScheduleButton.setAlpha (shownBlock != nullptr ? 0.95f : 0.35f);

    refreshDragToDawState();

    cueNameEditor.setStoredText (hasCue ? cue->cueName : std::string());
    cueIdentityLabel.setText (hasCue ? drawnPart (cueIdentityText (*cue)) : juce::String(), juce::dontSendNotification);
    cueNumberEditor.setStoredText (hasCue ? cue->cueNumber : std::string());
    reelEditor.setText (hasCue ? juce::String (cue->reelNumber) : juce::String(), juce::dontSendNotification);
    timecodeInEditor.setStoredText (hasCue ? cue->timecodeIn : std::string());
    timecodeOutEditor.setStoredText (hasCue ? cue->timecodeOut : std::string());
    durationEditor.setText (hasCue ? formatDuration (cue->durationSeconds) : juce::String(), juce::dontSendNotification);
    notesEditor.setStoredText (hasCue ? cue->notes : std::string(), hasCue ? cue->id.toString() : std::string());
    difficultyBox.setSelectedItemIndex (hasCue ? itemIndexOf (cue->difficulty) : 0, juce::dontSendNotification);
    statusBox.setSelectedItemIndex (hasCue ? itemIndexOf (cue->status) : 0, juce::dontSendNotification);

    refreshScheduleBlockSelector (cue);

    juce::String startText, endText;

    if (shownBlock != nullptr)
    {
        startText = formatDate (shownBlock->startDate);
        endText = formatDate (shownBlock->endDate);
    }
    else if (hasCue)
    {
        // A cue without a block gets the project's default date as both start and end. This only
        // fills the fields; no schedule is created by it.
        startText = endText = formatDate (defaultScheduleDateForProject (document.getProject()));
    }

    scheduleStartEditor.setText (startText, juce::dontSendNotification);
    scheduleEndEditor.setText (endText, juce::dontSendNotification);

    // Taken after all the fields are set, and from the panel rather than the stored cue. Trimming
    // and the reel minimum are then already in it, so a stored name with spaces around it does not
    // look like an edit. Without a cue it stays empty, and commitTypedCueDetails has nothing to
    // write.
    cueDetailsAsFilled.reset();

    if (hasCue)
        cueDetailsAsFilled = cueWithPanelDetails (*cue);
}

Cue ProjectModeComponent::cueWithPanelDetails (const Cue& stored) const
{
    // Starting from the stored cue keeps what is not read from the panel, such as the id, the
    // timecodes and the duration, which the panel shows only as formatted text.
    auto cue = stored;
    cue.cueName = cueNameEditor.getStoredTextAsString().trim().toStdString();
    cue.cueNumber = cueNumberEditor.getStoredTextAsString().trim().toStdString();
    cue.notes = notesEditor.getStoredText();
    cue.difficulty = difficultyFromIndex (difficultyBox.getSelectedItemIndex());
    cue.status = statusFromIndex (statusBox.getSelectedItemIndex());

    const auto reelText = reelEditor.getText().trim();

    // An emptied reel field keeps the stored reel, while "0" becomes 1.
    if (reelText.isNotEmpty())
        cue.reelNumber = std::max (1, readWholeNumber (reelText).value);

    return cue;
}

void ProjectModeComponent::commitCueDetails()
{
    if (refreshing)
        return;

    const auto* cue = getSelectedCue();

    if (cue == nullptr)
        return;

    const auto result = document.updateCue (cueWithPanelDetails (*cue));

    if (result.succeeded())
    {
        // The whole view is read again, not just the panel, because other parts show values of the
        // cue too.
        refresh();
        return;
    }

    showCueDetailsRefusal (result);
    // Puts the stored values back in the fields, so refused text does not stay there looking
    // accepted.
    refreshCueDetails();
}

bool ProjectModeComponent::commitCueDetailsBeforeSelectionChange()
{
    // A refusal gives false, just as when nothing was typed; its message has already been shown by
    // then.
    return commitTypedCueDetails() == TypedCommit::committed;
}

ProjectModeComponent::TypedCommit ProjectModeComponent::commitTypedCueDetails()
{
    if (refreshing || ! cueDetailsAsFilled.has_value())
        return TypedCommit::nothingTyped;

    // The cue is found by the id in the snapshot, not by selectedCueIndex, which may already point
    // at the newly selected cue. A cue no longer in the project has nothing to write to.
    const auto index = findCueIndex (cueDetailsAsFilled->id);

    if (index < 0)
        return TypedCommit::nothingTyped;

    // The fields are laid over the document's present cue, not over the snapshot, so the write
    // carries the present values of everything outside the panel.
    const auto edited = cueWithPanelDetails (document.getProject().getCues()[static_cast<std::size_t> (index)]);

    if (sameCue (edited, *cueDetailsAsFilled))
        return TypedCommit::nothingTyped;

    const auto result = document.updateCue (edited);

    if (! result.succeeded())
    {
        showCueDetailsRefusal (result);
        return TypedCommit::refused;
    }

    return TypedCommit::committed;
}

void ProjectModeComponent::showCueDetailsRefusal (const ProjectDocumentResult& result)
{
    const auto message = result.message.empty() ? juce::String ("Cue could not be updated.")
                                                : juce::String::fromUTF8 (result.message.c_str());
    desktopServices().showMessage (MessageIcon::warning, "Cue Details", message, nullptr);
}

CueDifficulty ProjectModeComponent::difficultyFromIndex (int itemIndex)
{
    // An index of -1, which a combo box gives when nothing is selected, falls to standard.
    switch (itemIndex)
    {
        case 1: return CueDifficulty::difficult;
        case 2: return CueDifficulty::complex;
        default: return CueDifficulty::standard;
    }
}

CueStatus ProjectModeComponent::statusFromIndex (int itemIndex)
{
    return itemIndex == 1 ? CueStatus::completed : CueStatus::inProgress;
}

//==============================================================================
void ProjectModeComponent::showNewCueDialog()
{
    const auto& project = document.getProject();
    // At least one reel is offered even when the project's count is zero or less.
    const auto reels = std::min (maxListedReels, std::max (1, static_cast<int> (project.getInfo().reels)));
    // Kept within the listed reels: a selected cue in reel 7 of a five-reel project suggests reel
    // 5.
    const auto defaultReel = juce::jlimit (1, reels, defaultReelNumberForNewCue (project, selectedCueIndex));

    juce::StringArray reelItems;

    for (int reel = 1; reel <= reels; ++reel)
        reelItems.add (juce::String (reel));

    auto window = std::make_unique<juce::AlertWindow> ("New Shell Cue", "Create a new empty project cue.",
                                                       juce::MessageBoxIconType::NoIcon, this);
    window->addTextEditor ("cueName", "New Cue", "Cue Name", false);
    window->addComboBox ("reelNumber", reelItems, "Reel Number");

    // The alert window numbers its combo items from 1 and the list starts at reel 1, so an item's
    // id is the reel number. Reading the answer below relies on the same match.
    if (auto* reelBox = window->getComboBoxComponent ("reelNumber"))
        reelBox->setSelectedId (defaultReel, juce::dontSendNotification);

    window->addTextEditor ("cueNumber", nextCueNumberForReel (project, defaultReel), "Cue Number", false);
    window->addTextEditor ("approximateDuration", "1:30", "Approx. Duration", false);

    for (const auto* name : { "cueName", "cueNumber" })
        BoundedTextEditor::prepareDialogField (*window->getTextEditor (name));

    window->addButton ("Create", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // The view may be gone when the answer arrives, so the callback holds a safe pointer and
    // checks it before use. Only result 1, the Create button, goes on.
    desktopServices().showDialog (std::move (window),
                                  [safeThis = juce::Component::SafePointer<ProjectModeComponent> (this)] (
                                      int result, juce::AlertWindow& dialog)
                                  {
                                      auto* view = safeThis.getComponent();

                                      if (view == nullptr || result != 1)
                                          return;

                                      const auto* reelBox = dialog.getComboBoxComponent ("reelNumber");
                                      // The id is 0 when no item is selected, which becomes reel
                                      // 1.
                                      const auto reel = reelBox != nullptr ? std::max (1, reelBox->getSelectedId()) : 1;

                                      view->createEmptyCueFromDialog (dialog.getTextEditorContents ("cueName").trim(), reel,
                                                                      dialog.getTextEditorContents ("cueNumber").trim(),
                                                                      dialog.getTextEditorContents ("approximateDuration").trim());
                                  });
}

void ProjectModeComponent::createEmptyCueFromDialog (const juce::String& cueName, int reelNumber,
                                                     const juce::String& cueNumber,
                                                     const juce::String& approximateDuration)
{
    const auto name = cueName.trim();
    const auto number = cueNumber.trim();

    // Both texts and the duration are checked before a cue is built, so a refused entry leaves the
    // document unchanged.
    if (name.isEmpty() || number.isEmpty())
    {
        showDocumentResult ("New Shell Cue", ProjectDocumentResult::failure (ProjectDocumentErrorCode::invalidProjectData,
                                                                            "Cue Name and Cue Number are required.", {}));
        return;
    }

    const auto seconds = parseApproximateDurationSeconds (approximateDuration);

    if (! seconds.has_value())
    {
        showDocumentResult ("New Shell Cue", ProjectDocumentResult::failure (ProjectDocumentErrorCode::invalidProjectData,
                                                                            "Please enter an approximate duration.", {}));
        return;
    }

    Cue cue;
    cue.id = makeUniqueProjectModeCueId (document.getProject());
    cue.cueName = name.toStdString();
    cue.reelNumber = std::max (1, reelNumber);
    cue.cueNumber = number.toStdString();
    cue.durationSeconds = *seconds;
    cue.difficulty = CueDifficulty::standard;
    cue.status = CueStatus::inProgress;

    // Copied first because the cue is moved into the document, and the id is needed afterwards to
    // find it.
    const auto id = cue.id;
    const auto result = document.addCue (std::move (cue));

    if (! result.succeeded())
    {
        showDocumentResult ("New Shell Cue", result);
        return;
    }

    // The index can be looked up only once the cue has been added. It and the calendar's selection
    // are set before refresh, so that the panel fills with the new cue.
    selectedCueIndex = findCueIndex (id);
    calendar.setSelectedCueId (id);
    refresh();
}

} // namespace quorvel
