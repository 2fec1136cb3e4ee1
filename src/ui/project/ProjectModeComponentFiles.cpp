/*
 * Takes the project view's file commands from the user's action to the disk. A command commits the
 * pending edit first, then asks its questions through dialogs and file choosers whose answers
 * arrive later in callbacks. Those callbacks hold the view by a SafePointer and test it before
 * use, and request counters held by the view drop the answer of a chooser that a newer one has
 * replaced. Saves carry a follow-up action along, which runs after the file is written, so
 * opening, creating or closing waits for a successful save.
 */
#include "ui/project/ProjectModeComponent.h"

#include "export/ProjectCueListExporter.h"
#include "export/ProjectCueSheetXlsxExporter.h"
#include "export/ProjectReportPdfExporter.h"
#include "ui/DesktopServices.h"
#include "ui/TemporaryMidiDrag.h"

#include <utility>

// New, open, save and save as, the close question, the exports and the drag of a cue's tempo map.
namespace quorvel
{
namespace
{
    using SafeView = juce::Component::SafePointer<ProjectModeComponent>;

    // The dot belongs to the constant: withProjectExtension appends it directly, and saveProjectAs
    // compares the end of the chosen name with it. Keep it in step with the pattern below.
    const juce::String projectFileExtension { ".qvproj" };
    const juce::String projectFilePattern { "*.qvproj" };
    const juce::String defaultProjectFileName { "timeline_project" };
    const juce::String unsavedChangesQuestion { "Save before creating a new project or opening another project?" };

    const juce::String dragReadyTooltip { "Drag tempo map into your DAW." };
    const juce::String dragNotReadyTooltip { "Select a solved cue with musical structure before dragging to DAW." };
    const juce::String dragFailedTooltip { "Could not create a MIDI tempo map for this cue." };

    // These values have to equal the item ids of exportFormatBox, because
    // handleExportFormatSelected switches on the selected id.
    enum ExportId
    {
        reportExportId = 4,
        cueListExportId = 5,
        cueSheetExportId = 6
    };

    // finishExport keeps a reference to one of these in a callback that can run after it has
    // returned, so instances must outlive the dialogs. The constants below do, being at namespace
    // scope.
    struct ExportKind
    {
        // Follows the cleaned project name directly, so it carries its own leading space and the
        // file extension.
        const char* suffix;
        const char* chooserTitle;
        const char* pattern;
        // Added to the chosen name when that has no extension at all; another extension typed by
        // the user is kept.
        const char* extension;
        const char* messageTitle;
        const char* successMessage;
    };

    // With a project named "Night Train" the suggested file is "Night Train Report.pdf".
    const ExportKind reportExport { " Report.pdf", "Export Project Report PDF", "*.pdf", ".pdf",
                                    "Project Report", "Project Report PDF exported." };
    const ExportKind cueListExport { " Cue List.txt", "Export Project Cue List", "*.txt", ".txt",
                                     "Project Cue List", "Project Cue List exported." };
    const ExportKind cueSheetExport { " - Cue Sheet.xlsx", "Export Cue Sheet", "*.xlsx", ".xlsx",
                                      "Cue Sheet", "Cue Sheet exported." };

    // In the name only: everything from the last "." on goes, then the project extension follows.
    juce::File withProjectExtension (const juce::File& file)
    {
        const auto name = file.getFileName();
        // Gives -1 when there is no dot, and the whole name is then kept: "score" and "score.v2"
        // both become "score.qvproj".
        const auto dot = name.lastIndexOfChar ('.');
        return file.getSiblingFile ((dot >= 0 ? name.substring (0, dot) : name) + projectFileExtension);
    }

    // The project name becomes a file name inside Documents: separators and control characters would
    // let it point into other folders (or make the file service create them), leading dots would hide it.
    juce::String proposedProjectFileName (const juce::String& projectName)
    {
        juce::String cleaned;

        // Characters are dropped, not replaced, so "Act 1/2" gives "Act 12". Letters outside ASCII
        // pass the test and stay.
        for (const auto character : projectName.trim())
            if (character != '/' && character != '\\' && character >= 0x20 && character != 0x7f)
                cleaned += juce::String::charToString (character);

        // A loop, because removing one character can expose the next: ". .name" needs three rounds
        // to reach "name".
        while (cleaned.startsWithChar ('.') || cleaned.startsWithChar (' ') || cleaned.startsWithChar ('\t'))
            cleaned = cleaned.substring (1);

        // A name made of dots and separators ends here too: "../" loses its slash, then both dots,
        // and the default name takes its place.
        if (cleaned.isEmpty())
            cleaned = defaultProjectFileName;

        // The leading slash makes a full path, which juce::File expects. The name alone is taken
        // back out, so the root folder has no part in the result.
        return withProjectExtension (juce::File ("/" + cleaned)).getFileName();
    }

    juce::String suggestedExportFileName (const juce::String& projectName, const ExportKind& kind)
    {
        // A stricter filter than the one for project files: just ASCII letters, digits, space,
        // hyphen and underscore survive. "Act I: Dawn" becomes "Act I Dawn", and a title written
        // wholly in another script becomes empty and falls back to "Project".
        auto kept = projectName.retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -_").trim();

        if (kept.isEmpty())
            kept = "Project";

        return kept + kind.suffix;
    }

    juce::String closeQuestion()
    {
        // Building the character from its code point keeps the text independent of the source
        // file's encoding.
        return "Save before closing Quorvel" + juce::String::charToString (static_cast<juce::juce_wchar> (0x00b2)) + "?";
    }

    // Both details dialogs: empty text editors in order, then Continue and Cancel.
    std::unique_ptr<juce::AlertWindow> makeDetailsDialog (const juce::String& title,
                                                          std::initializer_list<std::pair<const char*, const char*>> fields)
    {
        auto window = std::make_unique<juce::AlertWindow> (title, juce::String(), juce::MessageBoxIconType::NoIcon, nullptr);

        for (const auto& [name, label] : fields)
        {
            // The name is the key by which readDetails finds the editor again, so both must spell
            // it alike. The label is what the user sees.
            window->addTextEditor (name, {}, label);
            BoundedTextEditor::prepareDialogField (*window->getTextEditor (name));
        }

        return window;
    }

    // Kept apart from makeDetailsDialog so that a caller can still add controls of its own, as the
    // report does with its style box. showDetailsDialog calls this last and treats result 1 as
    // consent.
    void addDetailsButtons (juce::AlertWindow& window)
    {
        window.addButton ("Continue", 1, juce::KeyPress (juce::KeyPress::returnKey));
        window.addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    }

    // The trimmed text of every details field the dialog has; the others stay empty.
    ProjectReportDetails readDetails (juce::AlertWindow& window)
    {
        // JUCE returns an empty string for an editor name the window lacks, which lets one reader
        // serve both the three-field and the six-field dialog.
        const auto field = [&window] (const char* name) { return window.getTextEditorContents (name).trim(); };

        ProjectReportDetails details;
        details.composer = field ("composer");
        details.director = field ("director");
        details.producer = field ("producer");
        details.publisher = field ("publisher");
        details.proSociety = field ("proSociety");
        details.ipiCaeNumber = field ("ipiCaeNumber");

        // The cue sheet dialog has no such box, so darkMode keeps its default there. JUCE numbers
        // the items from 1, making "Light Mode" id 2; any other id means dark.
        if (auto* style = window.getComboBoxComponent ("pdfStyle"))
            details.darkMode = style->getSelectedId() != 2;

        return details;
    }

    // Shared by the three exports once the chooser answered: the extension, the question about an
    // existing adjusted file, the exporter on the project as it is now, and the one message.
    template <typename WriteFunction>
    void finishExport (SafeView view, const juce::File& chosen, const ExportKind& kind,
                       std::function<void()> resetBox, std::function<void (const juce::String&, const ProjectDocumentResult&)> showFailure,
                       WriteFunction write)
    {
        // An empty File is a cancelled chooser. The format box is cleared so that the same format
        // can be picked again.
        if (chosen == juce::File())
        {
            resetBox();
            return;
        }

        // "Cues" becomes "Cues.txt" for the cue list, while "Cues.v2" stays as typed because it
        // already has an extension.
        const auto target = chosen.getFileExtension().isEmpty() ? chosen.withFileExtension (kind.extension) : chosen;

        // The overwrite warning requested from the chooser concerns the name as chosen. Once an
        // extension is added, target is a different file that may exist already.
        confirmReplaceAdjustedFile (chosen, target, view.getComponent(),
                                    [view, target, &kind, resetBox, showFailure, write] (bool replace)
        {
            // This test has to come before the three callables are used: the exports pass lambdas
            // that hold a plain reference to the view, which may have been deleted while the
            // question was open.
            if (view.getComponent() == nullptr)
                return;

            if (! replace)
            {
                resetBox();
                return;
            }

            // The project is read at this moment, not when the format was picked. The box is
            // cleared whether or not the write succeeded, before any message appears.
            const auto result = write (target);
            resetBox();

            if (result.succeeded())
                desktopServices().showMessage (MessageIcon::information, kind.messageTitle, kind.successMessage, nullptr);
            else
                showFailure (kind.messageTitle, result);
        });
    }
} // namespace

//==============================================================================
// Exports

void ProjectModeComponent::handleExportFormatSelected()
{
    // Selection changes that arrive while the view is refreshing must not start an export.
    if (refreshing)
        return;

    // A refused commit stops the export before any dialog. The box is cleared because a combo box
    // reports changes of selection, so choosing the same item again would otherwise do nothing.
    if (! commitPendingEdit())
    {
        resetExportFormatBox();
        return;
    }

    switch (exportFormatBox.getSelectedId())
    {
        case reportExportId: showProjectReportDetailsDialog(); break;
        case cueListExportId: exportProjectCueList(); break;
        case cueSheetExportId: showCueSheetDetailsDialog(); break;
        default: break;
    }
}

namespace
{
    // Continue hands the details to onContinue; Cancel and Escape end the flow.
    void showDetailsDialog (ProjectModeComponent& view, std::unique_ptr<juce::AlertWindow> window,
                            std::function<void (ProjectModeComponent&, const ProjectReportDetails&)> onContinue,
                            std::function<void (ProjectModeComponent&)> onCancel)
    {
        addDetailsButtons (*window);
        // The window is handed over here, so nothing may use the pointer afterwards. The callback
        // receives the dialog by reference and reads its fields from that.
        desktopServices().showDialog (std::move (window), [safe = SafeView (&view), onContinue, onCancel] (int result, juce::AlertWindow& dialog)
        {
            auto* self = safe.getComponent();

            if (self == nullptr)
                return;

            // Anything but 1 counts as a cancel, and onCancel clears the format box for both
            // callers.
            if (result == 1)
                onContinue (*self, readDetails (dialog));
            else
                onCancel (*self);
        });
    }
} // namespace

void ProjectModeComponent::showProjectReportDetailsDialog()
{
    auto window = makeDetailsDialog ("Project Report Details",
                                     { { "composer", "Composer" }, { "director", "Director" }, { "producer", "Producer" } });
    // readDetails looks the box up under this name and relies on the order of the two items.
    window->addComboBox ("pdfStyle", { "Dark Mode", "Light Mode" }, "PDF Style");
    window->getComboBoxComponent ("pdfStyle")->setSelectedId (1, juce::dontSendNotification);

    showDetailsDialog (*this, std::move (window),
                       [] (ProjectModeComponent& self, const ProjectReportDetails& details) { self.exportProjectReportPdf (details); },
                       [] (ProjectModeComponent& self) { self.resetExportFormatBox(); });
}

void ProjectModeComponent::showCueSheetDetailsDialog()
{
    // All six names are ones readDetails asks for; a field added here stays unread until that
    // function knows its name.
    auto window = makeDetailsDialog ("Cue Sheet Details",
                                     { { "composer", "Composer" }, { "director", "Director" }, { "producer", "Producer" },
                                       { "publisher", "Publisher" }, { "proSociety", "PRO/Society" },
                                       { "ipiCaeNumber", "IPI/CAE Number" } });

    showDetailsDialog (*this, std::move (window),
                       [] (ProjectModeComponent& self, const ProjectReportDetails& details) { self.exportCueSheetXlsx (details); },
                       [] (ProjectModeComponent& self) { self.resetExportFormatBox(); });
}

namespace
{
    // Asks for the export's file; onChosen runs only for the newest request of a live view.
    void chooseExportFile (ProjectModeComponent& view, const juce::String& projectName, const ExportKind& kind,
                           int& requestCounter, std::function<void (ProjectModeComponent&, const juce::File&)> onChosen)
    {
        FileDialogRequest request;
        request.title = kind.chooserTitle;
        // A starting folder and name for the chooser; the user's answer replaces both.
        request.initialFileOrFolder = defaultDialogFolder().getChildFile (suggestedExportFileName (projectName, kind));
        request.patterns = kind.pattern;
        request.warnAboutOverwriting = true;

        // The three exports share one counter. If request 1 is still open when request 2 starts,
        // the counter stands at 2, so the answer to 1 no longer matches and is dropped, even for
        // another format.
        const auto requestNumber = ++requestCounter;
        desktopServices().chooseFileToSave (request, [safe = SafeView (&view), &requestCounter, requestNumber,
                                                      onChosen = std::move (onChosen)] (const juce::File& file)
        {
            // The counter lives in the view, so it is read only while the view does.
            if (auto* self = safe.getComponent(); self != nullptr && requestCounter == requestNumber)
                onChosen (*self, file);
        });
    }
} // namespace

// The details are held by value because the chooser answers after this method has returned. The
// project name is UTF-8 in a std::string, and fromUTF8 keeps its accented letters intact.
void ProjectModeComponent::exportProjectReportPdf (ProjectReportDetails details)
{
    chooseExportFile (*this, juce::String::fromUTF8 (document.getProject().getInfo().projectName.c_str()), reportExport,
                      exportRequestNumber, [details] (ProjectModeComponent& self, const juce::File& file)
    {
        // The lambdas may refer to the view directly because finishExport tests its SafePointer
        // again before using them in the later answer.
        finishExport (SafeView (&self), file, reportExport, [&self] { self.resetExportFormatBox(); },
                      [&self] (const juce::String& title, const ProjectDocumentResult& result) { self.showDocumentResult (title, result); },
                      [&self, details] (const juce::File& target)
                      { return ProjectReportPdfExporter().writeReport (self.document.getProject(), details, target); });
    });
}

// This format needs no details, so it goes straight from the format box to the chooser.
void ProjectModeComponent::exportProjectCueList()
{
    chooseExportFile (*this, juce::String::fromUTF8 (document.getProject().getInfo().projectName.c_str()), cueListExport,
                      exportRequestNumber, [] (ProjectModeComponent& self, const juce::File& file)
    {
        finishExport (SafeView (&self), file, cueListExport, [&self] { self.resetExportFormatBox(); },
                      [&self] (const juce::String& title, const ProjectDocumentResult& result) { self.showDocumentResult (title, result); },
                      [&self] (const juce::File& target)
                      { return ProjectCueListExporter().writeCueList (self.document.getProject(), target); });
    });
}

void ProjectModeComponent::exportCueSheetXlsx (ProjectReportDetails details)
{
    chooseExportFile (*this, juce::String::fromUTF8 (document.getProject().getInfo().projectName.c_str()), cueSheetExport,
                      exportRequestNumber, [details] (ProjectModeComponent& self, const juce::File& file)
    {
        finishExport (SafeView (&self), file, cueSheetExport, [&self] { self.resetExportFormatBox(); },
                      [&self] (const juce::String& title, const ProjectDocumentResult& result) { self.showDocumentResult (title, result); },
                      [&self, details] (const juce::File& target)
                      { return ProjectCueSheetXlsxExporter().writeCueSheet (self.document.getProject(), details, target); });
    });
}

void ProjectModeComponent::resetExportFormatBox()
{
    // Id 0 means no selection. Suppressing the notification keeps this reset from coming back as
    // another format choice.
    exportFormatBox.setSelectedId (0, juce::dontSendNotification);
}

//==============================================================================
// Files

void ProjectModeComponent::createNewProject()
{
    // A commit can make the project dirty, so it comes before the question about unsaved changes.
    if (! commitPendingEdit())
        return;

    // Capturing this directly is workable because the deferred paths test the view's SafePointer
    // before they reach the action, and the other path runs it during this call.
    runAfterUnsavedChangesChoice ([this] { createNewProjectNow(); }, unsavedChangesQuestion, nullptr);
}

void ProjectModeComponent::createNewProjectNow()
{
    document.newProject (makeDefaultProject());
    // The old index refers to the previous project's cues, so it is dropped before refresh shows
    // the new document; -1 means no cue is selected.
    selectedCueIndex = -1;
    calendar.clearSelectedDateRange();
    refresh();
}

void ProjectModeComponent::openProject()
{
    if (! commitPendingEdit())
        return;

    runAfterUnsavedChangesChoice ([this] { openProjectNow(); }, unsavedChangesQuestion, nullptr);
}

void ProjectModeComponent::openProjectNow()
{
    FileDialogRequest request;
    request.title = "Open Quorvel Project";
    request.initialFileOrFolder = defaultDialogFolder();
    request.patterns = projectFilePattern;

    // Opening has a counter separate from saving and exporting, so those choosers do not
    // invalidate this one.
    const auto requestNumber = ++openRequestNumber;
    desktopServices().chooseFileToOpen (request, [view = SafeView (this), requestNumber] (const juce::File& file)
    {
        auto* self = view.getComponent();

        // A cancelled or outdated chooser leaves the current project and selection as they are.
        if (self == nullptr || requestNumber != self->openRequestNumber || file == juce::File())
            return;

        const auto result = self->document.openProject (file);

        // Returning here leaves the selection and the calendar range untouched when the file
        // cannot be opened.
        if (! result.succeeded())
        {
            self->showDocumentResult ("Open Project", result);
            return;
        }

        // Selects the first cue when the opened project has one.
        self->selectedCueIndex = self->document.getProject().getCues().empty() ? -1 : 0;
        self->calendar.clearSelectedDateRange();
        self->refresh();
    });
}

// The action runs after a successful write and is dropped on any refusal, failure or cancel.
// Closing or replacing the project therefore cannot go ahead on the strength of a save that did
// not happen.
void ProjectModeComponent::saveProject (std::function<void()> action)
{
    // A save from the calculator (Ctrl+S, or a close question) commits the form below, which must
    // hold the document first.
    fillIfLeftUntilShown();

    // The form is committed even untouched: a frame rate that no item matches stops every save.
    if (! commitPendingEdit() || ! commitProjectInfo())
        return;

    // Without a path there is nothing to write to, so the action moves on with the request and
    // this method must not run it as well.
    if (! document.hasFilePath())
    {
        saveProjectAs (std::move (action));
        return;
    }

    const auto result = document.saveProject();

    if (! result.succeeded())
    {
        showDocumentResult ("Save Project", result);
        return;
    }

    // The order matters: the view first shows the saved state, then the listener hears of it, and
    // the action comes last because it may replace the project or close the application.
    refresh();

    if (onProjectSaved != nullptr)
        onProjectSaved();

    if (action != nullptr)
        action();
}

void ProjectModeComponent::saveProjectAs (std::function<void()> action)
{
    if (! commitPendingEdit() || ! commitProjectInfo())
        return;

    FileDialogRequest request;
    request.title = "Save Quorvel Project";
    // A project that has a file starts from that file. A new one takes its suggestion from the
    // name editor, whose text was committed just above.
    request.initialFileOrFolder = document.hasFilePath()
                                      ? document.getFile()
                                      : defaultDialogFolder().getChildFile (proposedProjectFileName (projectNameEditor.getText()));
    request.patterns = projectFilePattern;
    request.warnAboutOverwriting = true;

    const auto requestNumber = ++saveAsRequestNumber;
    desktopServices().chooseFileToSave (request, [view = SafeView (this), requestNumber,
                                                  action = std::move (action)] (const juce::File& chosen)
    {
        auto* self = view.getComponent();

        if (self == nullptr || requestNumber != self->saveAsRequestNumber || chosen == juce::File())
            return;

        // The comparison ignores case, so "Film.QVPROJ" is kept as typed, while "Film" and
        // "Film.txt" both become "Film.qvproj".
        const auto target = chosen.getFileName().endsWithIgnoreCase (projectFileExtension) ? chosen : withProjectExtension (chosen);

        confirmReplaceAdjustedFile (chosen, target, self, [view, target, action] (bool replace)
        {
            auto* saving = view.getComponent();

            // Tested a second time because this question is another wait during which the view can
            // disappear.
            if (saving == nullptr || ! replace)
                return;

            const auto result = saving->document.saveProjectAs (target);

            if (! result.succeeded())
            {
                saving->showDocumentResult ("Save Project", result);
                return;
            }

            saving->refresh();

            if (saving->onProjectSaved != nullptr)
                saving->onProjectSaved();

            if (action != nullptr)
                action();
        });
    });
}

// With no unsaved changes the action runs before this method returns; otherwise it runs from the
// dialog's callback, or not at all. Callers must leave whatever depends on the answer to the
// action.
void ProjectModeComponent::runAfterUnsavedChangesChoice (std::function<void()> action, const juce::String& question,
                                                         juce::Component* owner)
{
    if (! document.isDirty())
    {
        if (action != nullptr)
            action();

        return;
    }

    const auto message = "The current project has unsaved changes.\n\n" + question;
    // The owner lets the question belong to another component, such as the one being closed;
    // without it the dialog is tied to this view.
    auto window = std::make_unique<juce::AlertWindow> ("Unsaved Changes", message, juce::MessageBoxIconType::WarningIcon,
                                                       owner != nullptr ? owner : this);
    window->addButton ("Save", 1, juce::KeyPress ('s', juce::ModifierKeys::commandModifier, 0));
    window->addButton ("Don't Save", 2, juce::KeyPress ('d', juce::ModifierKeys::commandModifier, 0));
    window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    desktopServices().showDialog (std::move (window), [view = SafeView (this), action = std::move (action)] (int result, juce::AlertWindow&)
    {
        auto* self = view.getComponent();

        if (self == nullptr)
            return;

        // Save passes the action on to run after the write, Don't Save runs it at once, and
        // Cancel, result 0, drops it.
        if (result == 1)
            self->saveProject (action);
        else if (result == 2 && action != nullptr)
            action();
    });
}

void ProjectModeComponent::saveCurrentProject()
{
    saveProject ({});
}

void ProjectModeComponent::confirmApplicationClose (std::function<void()> closeAction, juce::Component* owner)
{
    // An edit that cannot be committed keeps the application open, since closeAction is then not
    // called.
    if (! commitPendingEdit())
        return;

    runAfterUnsavedChangesChoice (std::move (closeAction), closeQuestion(), owner);
}

//==============================================================================
// Drag to DAW

void ProjectModeComponent::refreshDragToDawState()
{
    const auto* cue = getSelectedCue();
    const auto ready = cue != nullptr && cue->hasMusicalStructure();

    dragToDawButton.setEnabled (ready);
    dragToDawButton.setAlpha (ready ? 1.0f : 0.44f);
    // Also replaces the failure text that startDragToDaw may have left on the button.
    dragToDawButton.setTooltip (ready ? dragReadyTooltip : dragNotReadyTooltip);
}

juce::File ProjectModeComponent::createTemporaryMidiFileForSelectedCue() const
{
    const auto* cue = getSelectedCue();

    // The empty File tells startDragToDaw that there is nothing to drag. The test is repeated here
    // because the commit just before may have changed the cue.
    if (cue == nullptr || ! cue->hasMusicalStructure())
        return {};

    return writeTemporaryTempoMap (*cue, "Quorvel_ProjectCue_");
}

bool ProjectModeComponent::startDragToDaw()
{
    // Committing first puts values still being typed into the tempo map.
    if (! commitPendingEdit())
        return false;

    const auto file = createTemporaryMidiFileForSelectedCue();

    if (file == juce::File())
    {
        dragToDawButton.setTooltip (dragFailedTooltip);
        return false;
    }

    return dragTemporaryFileOut (file, dragToDawButton);
}

} // namespace quorvel
