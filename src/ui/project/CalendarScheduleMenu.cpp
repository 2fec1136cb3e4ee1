/*
 * Builds the context menu of one cue and carries out the chosen item: schedule block edits, cue
 * duplication and deletion, clipboard texts and a MIDI tempo map export. The menu, the dialog and
 * the file chooser answer through callbacks that hold a SafePointer and the cue id, not a Cue
 * pointer, so the cue is looked up again when the answer arrives. Edits are handed to the
 * document, and a failed result is shown and ends the action. After a successful edit refresh()
 * runs first and onScheduleChanged second, so a listener is called once this component has taken
 * in the change.
 */
#include "ui/project/CalendarScheduleComponent.h"

#include "calculator/CueClipboardText.h"
#include "calculator/MidiTempoMapExporter.h"
#include "core/WholeNumberText.h"
#include "project/FreshCueId.h"
#include "ui/DesktopServices.h"
#include "ui/project/CalendarScheduleDetail.h"

// The cue menu, the edits and dialogs it starts, its clipboard texts and the tempo-map export.
namespace quorvel
{

namespace
{
    using calendar_detail::formatDisplayDate;
    using calendar_detail::fromModel;
} // namespace

//==================================================================================================
// The cue menu and its edits

void CalendarScheduleComponent::showCueContextMenu (const CueId& cueId, juce::Point<int> screenPosition,
                                                    bool openedOnTimeline, int blockIndex)
{
    // The pointer serves only to build the menu. The callback below captures the id by value,
    // because the project may have changed by the time an item is picked.
    const auto* cue = findCue (cueId);

    if (cue == nullptr)
        return;

    juce::PopupMenu menu;
    menu.addItem (1, "Open in Calculator");
    menu.addSeparator();
    menu.addItem (2, "Copy Timecodes");
    menu.addSeparator();

    // Block items need a block under the pointer, so they appear only for a menu opened on the
    // timeline and a cue that has an assignment. Their ids 7 and 8 are out of sequence, which is
    // harmless because the switch goes by id and not by position.
    if (openedOnTimeline && findAssignment (cueId) != nullptr)
    {
        menu.addItem (7, "Add Schedule Block...");
        menu.addItem (8, "Delete Block");
        menu.addSeparator();
    }

    menu.addItem (3, "Copy Musical Structure");
    // The last argument enables the item, so a cue without musical structure shows it greyed out.
    // exportMidiTempoMap still makes the same test itself.
    menu.addItem (4, "Export MIDI Tempo Map...", cue->hasMusicalStructure());
    menu.addSeparator();
    menu.addItem (5, "Duplicate Cue");
    menu.addItem (6, "Delete Cue");

    // The menu is placed against an area, so the click point is passed as a rectangle of one
    // pixel.
    const auto options = juce::PopupMenu::Options().withTargetScreenArea (
        juce::Rectangle<int> (screenPosition.x, screenPosition.y, 1, 1));

    desktopServices().showPopupMenu (menu, options,
                                     [safe = juce::Component::SafePointer<CalendarScheduleComponent> (this), cueId,
                                      blockIndex] (int result) {
                                         auto* self = safe.getComponent();

                                         if (self == nullptr)
                                             return;

                                         // A menu closed without a choice gives 0 in JUCE, which
                                         // falls to the default case and does nothing.
                                         switch (result)
                                         {
                                             case 1:
                                                 if (self->onOpenInCalculator)
                                                     self->onOpenInCalculator (cueId);
                                                 break;
                                             case 2: self->copyCueTimecodes (cueId); break;
                                             case 3: self->copyMusicalStructure (cueId); break;
                                             case 4: self->exportMidiTempoMap (cueId); break;
                                             case 5: self->duplicateCue (cueId); break;
                                             case 6: self->deleteCue (cueId); break;
                                             case 7: self->showSplitScheduleDialog (cueId, blockIndex); break;
                                             case 8: self->deleteScheduleBlock (cueId, blockIndex); break;
                                             default: break;
                                         }
                                     });
}

void CalendarScheduleComponent::deleteScheduleBlock (const CueId& cueId, int blockIndex)
{
    // blockIndex was taken when the menu opened and counts dated blocks only. With two dated
    // blocks, 0 and 1 pass the check below, while -1 and 2 return without a message.
    const auto dated = getScheduleAssignmentsForCue (cueId);

    if (blockIndex < 0 || static_cast<std::size_t> (blockIndex) >= dated.size())
        return;

    // Dated blocks lead the whole list in the same order, so the index points at the same block.
    const auto previous = getWholeBlockListForCue (cueId);
    // The edit is made on a copy because the document is given both the list it started from and
    // the new one. With dated blocks A and B followed by another entry U, index 1 turns A, B, U
    // into A, U.
    auto next = previous;
    next.erase (next.begin() + blockIndex);

    const auto result = document.replaceCueScheduleAssignments (cueId, previous, next, "Delete Schedule Block");

    if (! result.succeeded())
    {
        showFailure ("Delete Block", result, "Schedule block could not be deleted.");
        return;
    }

    // The old index could point past the shortened list or at a different block, so it goes back
    // to the first before refresh() runs.
    selectedBlockIndex = 0;
    refresh();

    if (onScheduleChanged)
        onScheduleChanged();
}

void CalendarScheduleComponent::showSplitScheduleDialog (const CueId& cueId, int blockIndex)
{
    const auto dated = getScheduleAssignmentsForCue (cueId);
    juce::String startText, endText;

    if (! dated.empty())
    {
        // The clamp accepts an index that no longer fits: with three dated blocks, 5 uses the last
        // and -1 the first. It depends on the emptiness test above, since a size of 0 would leave
        // no element to refer to. Without dated blocks both fields start empty.
        const auto& reference = dated[static_cast<std::size_t> (juce::jlimit (0, static_cast<int> (dated.size()) - 1, blockIndex))];
        startText = formatDisplayDate (reference.startDate);
        endText = formatDisplayDate (reference.endDate);
    }

    auto window = std::make_unique<juce::AlertWindow> ("Add Schedule Block", juce::String(), juce::MessageBoxIconType::NoIcon);
    window->addTextEditor ("start", startText, "New Schedule Start", false);
    window->addTextEditor ("end", endText, "New Schedule End", false);
    window->addButton ("Add Block", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    desktopServices().showDialog (std::move (window),
                                  [safe = juce::Component::SafePointer<CalendarScheduleComponent> (this),
                                   cueId] (int result, juce::AlertWindow& dialog) {
                                      auto* self = safe.getComponent();

                                      if (self == nullptr || result != 1)
                                          return;

                                      // The names must match those given to addTextEditor. A date
                                      // that cannot be split is not stopped here: it goes on as a
                                      // default LocalDate, and addSplitScheduleBlock decides
                                      // whether it is accepted.
                                      const auto start = parseDialogDate (dialog.getTextEditorContents ("start"));
                                      const auto end = parseDialogDate (dialog.getTextEditorContents ("end"));
                                      const auto added = self->addSplitScheduleBlock (cueId, start, end);

                                      if (! added.succeeded())
                                      {
                                          self->showFailure ("Add Schedule Block", added, "Schedule block could not be added.");
                                          return;
                                      }

                                      self->refresh();

                                      if (self->onScheduleChanged)
                                          self->onScheduleChanged();
                                  });
}

LocalDate CalendarScheduleComponent::parseDialogDate (const juce::String& text)
{
    const auto trimmed = text.trim();
    juce::StringArray pieces;
    int pieceStart = 0;

    // The loop runs one step past the last character so that the final piece is closed too. For
    // "12-10-2024" the pieces end at i = 2, 5 and 10. Empty pieces are kept, so a leading minus
    // sign adds one and the count below no longer fits.
    for (int i = 0; i <= trimmed.length(); ++i)
    {
        if (i == trimmed.length() || trimmed[i] == '-')
        {
            pieces.add (trimmed.substring (pieceStart, i));
            pieceStart = i + 1;
        }
    }

    // Empty text yields one empty piece, so it ends here as well.
    if (pieces.size() != 3)
        return {};

    // The pieces go in reversed: "12-10-2024" gives { 2024, 10, 12 }.
    return { readWholeNumber (pieces[2]).value, readWholeNumber (pieces[1]).value, readWholeNumber (pieces[0]).value };
}

ProjectDocumentResult CalendarScheduleComponent::addSplitScheduleBlock (const CueId& cueId, LocalDate start, LocalDate end)
{
    const ScheduleAssignment block { cueId, start, end };
    // The block is validated on its own before it is compared with the cue's other blocks. Only
    // the first validation error reaches the user.
    const auto checked = scheduleEngine.validateAssignment (document.getProject(), block);

    if (! checked.succeeded())
        return ProjectDocumentResult::failure (ProjectDocumentErrorCode::invalidProjectData,
                                               checked.errors.empty() ? std::string ("Schedule assignment is invalid.")
                                                                      : checked.errors.front().message,
                                               {});

    // Both end dates belong to a block, so two blocks are apart only if one ends strictly before
    // the other starts. Next to a block from the 10th to the 14th, one from the 14th to the 16th
    // is refused and one from the 15th is accepted.
    for (const auto* existing : findAssignments (cueId))
        if (! (end < existing->startDate) && ! (existing->endDate < start))
            return ProjectDocumentResult::failure (ProjectDocumentErrorCode::invalidProjectData,
                                                   "Schedule blocks for the same cue cannot overlap.", {});

    // The call below replaces the cue's list, so the new block is added to the whole list.
    // Starting from the dated blocks alone would drop the other entries.
    auto next = getWholeBlockListForCue (cueId);
    next.push_back (block);
    return document.replaceCueScheduleAssignments (cueId, std::move (next), "Add Schedule Block");
}

CueId CalendarScheduleComponent::makeUniqueCueId (const Project& project)
{
    return makeFreshCueId (project);
}

void CalendarScheduleComponent::duplicateCue (const CueId& cueId)
{
    const auto* source = findCue (cueId);

    if (source == nullptr)
        return;

    // Everything but the id and the name is carried over, including cue number, status and
    // difficulty. Schedule blocks are kept apart from the cue under its id, and none are copied
    // here.
    auto copy = *source;
    copy.id = makeUniqueCueId (document.getProject());
    // "Main" becomes "Main Copy", and an unnamed cue becomes "Copy" without a leading space.
    copy.cueName = source->cueName.empty() ? std::string ("Copy") : source->cueName + " Copy";

    const auto result = document.addCue (std::move (copy));

    if (! result.succeeded())
    {
        showFailure ("Duplicate Cue", result, "Cue could not be duplicated.");
        return;
    }

    refresh();

    if (onScheduleChanged)
        onScheduleChanged();
}

void CalendarScheduleComponent::deleteCue (const CueId& cueId)
{
    const auto result = document.removeCue (cueId);

    if (! result.succeeded())
    {
        showFailure ("Delete Cue", result, "Cue could not be deleted.");
        return;
    }

    // The selection is emptied whichever cue was deleted, and before refresh(), so that no
    // selected id refers to a removed cue. The listener is told with an empty id and block 0.
    setSelectedCueId ({});

    if (onCueBlockSelected)
        onCueBlockSelected ({}, 0);

    refresh();

    if (onScheduleChanged)
        onScheduleChanged();
}

//==================================================================================================
// Clipboard texts and the tempo-map export

void CalendarScheduleComponent::copyCueTimecodes (const CueId& cueId)
{
    // If the cue is gone, the clipboard keeps what it had.
    if (const auto* cue = findCue (cueId))
        desktopServices().copyTextToClipboard (cueTimecodesText (*cue));
}

void CalendarScheduleComponent::copyMusicalStructure (const CueId& cueId)
{
    if (const auto* cue = findCue (cueId))
        desktopServices().copyTextToClipboard (
            cueMusicalStructureText (*cue, document.getProject().getInfo().fps.framesPerSecond));
}

juce::String CalendarScheduleComponent::suggestedTempoMapFilename (const Cue& cue)
{
    static const juce::String invalidCharacters ("\\/:*?\"<>|");
    const auto number = fromModel (cue.cueNumber).trim();
    // A reel below 1 is written as 1 and an empty cue number as "-", giving "R1_C-_TempoMap.mid".
    auto name = "R" + juce::String (juce::jmax (1, static_cast<int> (cue.reelNumber))) + "_C"
                + (number.isEmpty() ? juce::String ("-") : number) + "_TempoMap.mid";
    name = name.replaceCharacter (' ', '_');

    // These characters are not allowed in Windows file names. The fixed parts contain none of
    // them, so only the cue number is altered: reel 2 with number "4/A 1" gives
    // "R2_C4_A_1_TempoMap.mid".
    for (const auto character : invalidCharacters)
        name = name.replaceCharacter (character, '_');

    return name;
}

void CalendarScheduleComponent::exportMidiTempoMap (const CueId& cueId)
{
    const auto* cue = cueId.isValid() ? findCue (cueId) : nullptr;

    if (cue == nullptr)
    {
        desktopServices().showMessage (MessageIcon::warning, "No Cue Selected",
                                       "Select a cue with musical structure before exporting a tempo map.");
        return;
    }

    if (! cue->hasMusicalStructure())
    {
        desktopServices().showMessage (MessageIcon::warning, "No Musical Structure",
                                       "This cue does not contain Calculator-generated musical structure.\n\n"
                                       "Open the cue in Calculator or send it from Calculator before exporting a tempo map.");
        return;
    }

    // Validating before the chooser opens spares the user from picking a file for a cue that
    // cannot be exported.
    const auto checked = MidiTempoMapExporter().validate (*cue);

    if (! checked.succeeded())
    {
        showFailure ("Export MIDI Tempo Map", checked, "This cue contains invalid musical structure.");
        return;
    }

    FileDialogRequest request;
    request.title = "Export MIDI Tempo Map";
    request.initialFileOrFolder = defaultDialogFolder().getChildFile (suggestedTempoMapFilename (*cue));
    request.patterns = "*.mid;*.midi";
    request.warnAboutOverwriting = true;

    // Each chooser gets its own number, and only the newest may write. If request 2 starts while 1
    // is still open, the answer to 1 finds 2 in tempoMapRequest and is ignored.
    const auto requestNumber = ++tempoMapRequest;
    desktopServices().chooseFileToSave (request, [safe = juce::Component::SafePointer<CalendarScheduleComponent> (this),
                                                  cueId, requestNumber] (const juce::File& file) {
        auto* self = safe.getComponent();

        // JUCE stands for a cancelled choice with an empty File, so cancelling ends here without a
        // message.
        if (self == nullptr || requestNumber != self->tempoMapRequest || file == juce::File())
            return;

        // The pointer from before the dialog may no longer be valid, so the cue is found again.
        // The file therefore holds the cue as it is now, not as it was when the dialog opened.
        const auto* target = self->findCue (cueId);

        // Success is silent, so a cue that vanished while the dialog was open must say so.
        if (target == nullptr)
        {
            desktopServices().showMessage (MessageIcon::warning, "Export MIDI Tempo Map",
                                           "The cue is no longer in the project.");
            return;
        }

        const auto written = MidiTempoMapExporter().writeTempoMap (*target, file);

        if (! written.succeeded())
            self->showFailure ("Export MIDI Tempo Map", written, "The MIDI tempo map could not be exported.");
    });
}

} // namespace quorvel
