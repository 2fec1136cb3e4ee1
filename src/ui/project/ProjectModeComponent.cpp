/*
 * Shows the shared document's project as a form, summary, calendar and cue panel, and carries
 * edits back into it. Data flows to the screen through refresh, which reads the document anew and
 * tells the calendar, list and details panel which cue is selected. The selection is an index into
 * the document's cues, with -1 for none. Typed text is committed before an action or a new
 * selection refills the fields, or it would be lost. A view can also put off its first fill until
 * it is shown, and until then refresh does nothing.
 */
#include "ui/project/ProjectModeComponent.h"

#include "app/theme/Theme.h"
#include "export/ExportText.h"
#include "ui/DesktopServices.h"
#include "ui/project/ProjectControlStyle.h"
#include "ui/project/ProjectPalette.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>

namespace quorvel
{

namespace
{
    juce::String dragToDawInfoTooltip()
    {
        // The note is built from its code point because juce::String's constructor for plain
        // literals accepts ASCII only.
        const auto eighthNote = juce::String::charToString (static_cast<juce::juce_wchar> (0x266a));
        return juce::String ("Drag to DAW exports the selected musical cue directly to your DAW or desktop as a Standard MIDI File.\n\n"
                             "Export options (Tempo Map, Meter Map and Markers) are configured in Settings.\n\n"
                             "Only cues displaying the ")
               + eighthNote + " symbol are ready for Drag to DAW export.\n\nIf the " + eighthNote
               + " symbol is not visible, open the cue in Calculator and select an export-ready solution using Perfect Fit or Cue Optimiser.";
    }
} // namespace

//==============================================================================
ProjectModeComponent::ProjectModeComponent (TimelineDocument& sharedDocument, FirstFill firstFill)
    : document (sharedDocument),
      waitingForFirstShow (firstFill == FirstFill::whenFirstShown),
      calendar (sharedDocument)
{
    // The methods below call getProject without asking whether a project is open, so one has to
    // exist before the controls are set up. A project already open in the document is kept.
    if (! document.hasOpenProject())
        document.newProject (makeDefaultProject());

    setOpaque (false);
    initialiseControls();
    // Returns at once when the first fill was put off; fillIfLeftUntilShown then does this work.
    refresh();
}

// The callbacks capture this and the look-and-feels are shared objects the view does not own, so
// both are detached while the members are still whole. Otherwise a child could call back into a
// partly destroyed view. A new control with a callback or a shared look-and-feel belongs in these
// lists too.
ProjectModeComponent::~ProjectModeComponent()
{
    calendar.onVisibleRangeChanged = nullptr;
    calendar.onCueBlockSelected = nullptr;
    calendar.onOpenInCalculator = nullptr;
    calendar.onScheduleChanged = nullptr;
    dragToDawButton.onDragStart = nullptr;

    // The list's model is this component, so the pointer has to go before the component does.
    cueListBox.setModel (nullptr);

    // The cast gives the braced list one element type; the drag button is of a derived class, and
    // deduction would fail without it.
    for (auto* button : { &newProjectButton, &openProjectButton, &saveProjectButton, &saveProjectAsButton,
                          &cueOrderButton, &scheduleViewButton, &newShellCueButton, &workingDaysButton,
                          &assignScheduleButton, &removeScheduleButton, static_cast<juce::TextButton*> (&dragToDawButton) })
    {
        button->onClick = nullptr;
        button->setLookAndFeel (nullptr);
    }

    for (auto* editor : std::initializer_list<juce::TextEditor*> { &projectNameEditor, &projectTypeEditor, &directorEditor, &composerEditor, &reelsEditor,
                          &startDateEditor, &deadlineEditor, &cueNameEditor, &cueNumberEditor, &reelEditor,
                          &timecodeInEditor, &timecodeOutEditor, &durationEditor, &scheduleStartEditor,
                          &scheduleEndEditor, &notesEditor })
    {
        editor->onReturnKey = nullptr;
        editor->onFocusLost = nullptr;
        editor->onTextChange = nullptr;
        editor->setLookAndFeel (nullptr);
    }

    for (auto* box : { &fpsBox, &difficultyBox, &statusBox, &exportFormatBox, &zoomBox, &scheduleBlockBox })
    {
        box->onChange = nullptr;
        box->setLookAndFeel (nullptr);
    }

    // Released explicitly, so that no file chooser outlives the start of the members' destruction.
    openChooser.reset();
    saveAsChooser.reset();
    exportChooser.reset();
}

//==============================================================================
Project ProjectModeComponent::makeDefaultProject()
{
    // Read once, so that the four dates below agree even if midnight passes in between.
    const auto today = todayLocalDate();

    ProjectInfo info;
    info.projectName = "Untitled Project";
    info.projectType = "Feature Film";
    info.director = "Unknown Director";
    info.composer = "Unknown Composer";
    info.fps = frameRateFromLabel ("24");
    info.reels = 1;
    info.startDate = today;
    info.deadline = today;

    // The project info and the schedule each hold a start date and a deadline, so a new project
    // has to set both pairs alike.
    ScheduleCalendar schedule;
    schedule.setStartDate (today);
    schedule.setDeadline (today);

    Project project;
    project.setInfo (info);
    project.setCalendar (schedule);
    return project;
}

// The order of the builders is the order the children are added in, which is their paint order.
void ProjectModeComponent::initialiseControls()
{
    initialiseCaptions();
    initialiseSummaryControls();
    initialiseFileButtons();
    initialiseScheduleToolbarControls();
    initialiseExportControls();
    initialiseCalendar();
    initialiseProjectInfoControls();
    initialiseCueList();
    wireScheduleToolbar();
    initialiseCueDetailsControls();
    bindProjectInfoControls();
}

void ProjectModeComponent::initialiseCaptions()
{
    styleCaption (projectInfoCaption, "PROJECT INFO");
    styleCaption (cueListCaption, "CUE LIST");
    styleCaption (cueDetailsCaption, "CUE DETAILS");
    styleCaption (projectSummaryCaption, "PROJECT SUMMARY");
    styleCaption (exportCaption, "EXPORT");
    styleCaption (cueTimelineCaption, "CUE TIMELINE");
    styleToolbarLabel (viewLabel, "VIEW");
    styleToolbarLabel (focusLabel, "FOCUS");

    for (auto* label : { &projectInfoCaption, &cueListCaption, &cueDetailsCaption, &projectSummaryCaption,
                         &exportCaption, &cueTimelineCaption, &viewLabel, &focusLabel, &projectTitleLabel })
        addAndMakeVisible (*label);

    // Added without being shown. The calendar's callback keeps its text current whether or not it
    // is visible.
    addChildComponent (visibleRangeLabel);

    projectTitleLabel.setColour (juce::Label::textColourId, theme::warning);
    projectTitleLabel.setFont (theme::uiFont (11.0f, juce::Font::bold));
    visibleRangeLabel.setColour (juce::Label::textColourId, theme::textMuted.brighter (0.08f));
    visibleRangeLabel.setFont (theme::timecodeFont (10.8f, juce::Font::plain));
    visibleRangeLabel.setJustificationType (juce::Justification::centredRight);
}

void ProjectModeComponent::initialiseSummaryControls()
{
    styleFieldLabel (totalMusicLabel, "TOTAL MUSIC");
    styleFieldLabel (completedMusicLabel, "COMPLETED MUSIC");
    styleFieldLabel (remainingMusicLabel, "REMAINING MUSIC");
    styleFieldLabel (workingDaysLeftLabel, "WORKING DAYS LEFT");
    styleFieldLabel (summaryDeadlineLabel, "DEADLINE");
    styleFieldLabel (completionLabel, "COMPLETION");
    styleFieldLabel (totalCuesLabel, "TOTAL CUES");
    styleFieldLabel (completedCuesLabel, "COMPLETED CUES");
    styleFieldLabel (remainingCuesLabel, "REMAINING CUES");
    styleFieldLabel (averageOutputLabel, "AVG OUTPUT / DAY");
    styleFieldLabel (exportFormatLabel, "EXPORT FORMAT");

    // Named because it is walked twice, once to add the labels and once to style them. The array
    // behind it lives as long as this variable.
    const std::initializer_list<juce::Label*> summaryValues { &totalMusicValue, &completedMusicValue,
                                                              &remainingMusicValue, &workingDaysLeftValue,
                                                              &summaryDeadlineValue, &completionValue,
                                                              &totalCuesValue, &remainingCuesValue,
                                                              &completedCuesValue, &averageOutputValue };

    for (auto* label : { &totalMusicLabel, &completedMusicLabel, &remainingMusicLabel, &workingDaysLeftLabel,
                         &summaryDeadlineLabel, &completionLabel, &totalCuesLabel, &completedCuesLabel,
                         &remainingCuesLabel, &averageOutputLabel, &exportFormatLabel })
        addAndMakeVisible (*label);

    for (auto* label : summaryValues)
        addAndMakeVisible (*label);

    for (auto* label : summaryValues)
        styleSummaryValue (*label);

    // These exceptions come after styleSummaryValue, which would otherwise reset their font and
    // justification.
    completionValue.setJustificationType (juce::Justification::centred);
    completionValue.setFont (theme::timecodeFont (11.5f, juce::Font::bold));
    workingDaysLeftValue.setFont (theme::timecodeFont (14.6f, juce::Font::bold));
    summaryDeadlineValue.setFont (theme::timecodeFont (14.6f, juce::Font::bold));
}

void ProjectModeComponent::initialiseFileButtons()
{
    for (auto* button : { &newProjectButton, &openProjectButton, &saveProjectAsButton })
    {
        styleButton (*button, theme::card);
        addAndMakeVisible (*button);
    }

    styleButton (saveProjectButton, theme::accentStrong);
    addAndMakeVisible (saveProjectButton);
}

void ProjectModeComponent::initialiseScheduleToolbarControls()
{
    for (auto* button : { &cueOrderButton, &scheduleViewButton, &newShellCueButton })
    {
        // The plain look is for all three at first; the two emphasised buttons are styled again
        // below, and the later call wins.
        styleButton (*button, theme::card);
        addAndMakeVisible (*button);
    }

    // The emphasised view button marks the calendar's row order, which starts as cue order.
    styleButton (cueOrderButton, theme::accentStrong);
    styleButton (newShellCueButton, theme::accentStrong);

    configureComboBox (zoomBox, false);
    // These ids are the cases of the switch in wireScheduleToolbar and have to change together
    // with it.
    zoomBox.addItem ("Day", 1);
    zoomBox.addItem ("Week", 2);
    zoomBox.addItem ("Month", 3);
    // Sets just what the box shows: no notification is sent and the handler is not attached yet,
    // so the calendar is not told.
    zoomBox.setSelectedId (2, juce::dontSendNotification);
    addAndMakeVisible (zoomBox);
}

void ProjectModeComponent::initialiseExportControls()
{
    configureComboBox (exportFormatBox, false);
    exportFormatBox.addItem ("Project Report (PDF)", 4);
    exportFormatBox.addItem ("Project Cue List (.txt)", 5);
    exportFormatBox.addItem ("Cue Sheet (.xlsx)", 6);
    exportFormatBox.setTextWhenNothingSelected ("Select Output");
    // Id 0 is JUCE's value for no selection, so the box starts on its prompt instead of on a
    // format.
    exportFormatBox.setSelectedId (0, juce::dontSendNotification);
    addAndMakeVisible (exportFormatBox);
}

void ProjectModeComponent::initialiseCalendar()
{
    addAndMakeVisible (calendar);
    // With its own header hidden, the calendar reports its range as text, which this view puts in
    // visibleRangeLabel.
    calendar.setHeaderVisible (false);
    calendar.onVisibleRangeChanged = [this] (const juce::String& text)
    {
        visibleRangeLabel.setText (text, juce::dontSendNotification);
    };
}

void ProjectModeComponent::initialiseCueList()
{
    // setModel asks getNumRows at once, which reads the project; the constructor therefore makes
    // sure of an open project first.
    cueListBox.setModel (this);
    cueListBox.setRowHeight (58);
    cueListBox.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    cueListBox.setColour (juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (cueListBox);
    // Has to follow addAndMakeVisible, which shows the list. Hidden, it still takes part: refresh
    // and calendar clicks set its row, and selectedRowsChanged still answers.
    cueListBox.setVisible (false);
    cueListCaption.setVisible (false);
}

void ProjectModeComponent::wireScheduleToolbar()
{
    calendar.onCueBlockSelected = [this] (const CueId& cueId, int blockIndex) { handleCueBlockSelected (cueId, blockIndex); };
    calendar.onOpenInCalculator = [this] (const CueId& cueId) { handleOpenInCalculator (cueId); };
    calendar.onScheduleChanged = [this] { handleScheduleChanged(); };

    cueOrderButton.onClick = [this]
    {
        calendar.showCueOrderView();
        // The buttons do not toggle by themselves, so each handler restyles both to keep exactly
        // one emphasised.
        styleButton (cueOrderButton, theme::accentStrong);
        styleButton (scheduleViewButton, theme::card);
    };
    scheduleViewButton.onClick = [this]
    {
        calendar.showScheduleView();
        styleButton (cueOrderButton, theme::card);
        styleButton (scheduleViewButton, theme::accentStrong);
    };
    newShellCueButton.onClick = [this] { showNewCueDialog(); };
    zoomBox.onChange = [this]
    {
        switch (zoomBox.getSelectedId())
        {
            case 1: calendar.zoomDay(); break;
            case 2: calendar.zoomWeek(); break;
            case 3: calendar.zoomMonth(); break;
            default: break;
        }
    };
}

// The CUE DETAILS fields; the toolbar's schedule row is added among them, as it always was.
void ProjectModeComponent::initialiseCueDetailsControls()
{
    styleFieldLabel (cueNameLabel, "CUE NAME");
    styleFieldLabel (cueIdentityLabel, "IDENTITY");
    styleFieldLabel (cueNumberLabel, "CUE NUMBER");
    styleFieldLabel (reelLabel, "REEL");
    styleFieldLabel (timecodeInLabel, "TIMECODE IN");
    styleFieldLabel (timecodeOutLabel, "TIMECODE OUT");
    styleFieldLabel (durationLabel, "DURATION");
    styleFieldLabel (difficultyLabel, "DIFFICULTY");
    styleFieldLabel (statusLabel, "STATUS");
    styleFieldLabel (notesLabel, "NOTES");
    styleToolbarLabel (scheduleBlockLabel, "SCHEDULE BLOCK");
    styleToolbarLabel (scheduleStartLabel, "SCHEDULE START");
    styleToolbarLabel (scheduleEndLabel, "SCHEDULE END");

    for (auto* label : { &cueNameLabel, &cueIdentityLabel, &cueNumberLabel, &reelLabel, &timecodeInLabel,
                         &timecodeOutLabel, &durationLabel, &difficultyLabel, &statusLabel, &notesLabel,
                         &scheduleBlockLabel, &scheduleStartLabel, &scheduleEndLabel })
        addAndMakeVisible (*label);

    cueIdentityLabel.setColour (juce::Label::textColourId, projectBlueGlow.withAlpha (0.88f));
    cueIdentityLabel.setFont (theme::timecodeFont (12.5f, juce::Font::bold));
    cueIdentityLabel.setJustificationType (juce::Justification::centred);

    for (auto* editor : std::initializer_list<juce::TextEditor*> { &cueNameEditor, &cueNumberEditor, &reelEditor, &notesEditor })
        configureEditor (*editor, false, false);

    // These three are for display: they are read-only, and no commit handler is attached to them
    // below.
    for (auto* editor : { &timecodeInEditor, &timecodeOutEditor, &durationEditor })
        configureEditor (*editor, true, false);

    for (auto* editor : { &scheduleStartEditor, &scheduleEndEditor })
        configureEditor (*editor, false, true);

    notesEditor.setMultiLine (true, true);
    // Return belongs to the text here, so the notes are left out of the onReturnKey loop below and
    // are committed when the focus leaves.
    notesEditor.setReturnKeyStartsNewLine (true);
    configureComboBox (scheduleBlockBox, false);

    for (auto* editor : std::initializer_list<juce::TextEditor*> { &cueNameEditor, &cueNumberEditor, &reelEditor, &timecodeInEditor, &timecodeOutEditor,
                          &durationEditor, &scheduleStartEditor, &scheduleEndEditor, &notesEditor })
        addAndMakeVisible (*editor);

    addAndMakeVisible (scheduleBlockBox);

    styleButton (workingDaysButton, theme::card);
    styleButton (assignScheduleButton, theme::accentStrong);
    styleButton (removeScheduleButton, theme::card);

    for (auto* button : { &workingDaysButton, &assignScheduleButton, &removeScheduleButton })
        addAndMakeVisible (*button);

    styleButton (dragToDawButton, theme::accentStrong);
    dragToDawButton.onDragStart = [this] { return startDragToDaw(); };
    dragToDawInfoButton.setTooltip (dragToDawInfoTooltip());
    addAndMakeVisible (dragToDawButton);
    addAndMakeVisible (dragToDawInfoButton);

    configureComboBox (difficultyBox, false);
    difficultyBox.addItem ("Standard", 1);
    difficultyBox.addItem ("Difficult", 2);
    difficultyBox.addItem ("Complex", 3);
    addAndMakeVisible (difficultyBox);

    configureComboBox (statusBox, false);
    statusBox.addItem ("In Progress", 1);
    statusBox.addItem ("Completed", 2);
    addAndMakeVisible (statusBox);

    for (auto* editor : { &cueNameEditor, &cueNumberEditor, &reelEditor })
    {
        // Moving the focus after Return also sets off onFocusLost, so commitCueDetails runs again
        // for text it has just handled and has to cope with that.
        editor->onReturnKey = [this, editor]
        {
            commitCueDetails();
            leaveFieldAfterReturn (*editor);
        };
    }

    for (auto* editor : std::initializer_list<juce::TextEditor*> { &cueNameEditor, &cueNumberEditor, &reelEditor, &notesEditor })
        editor->onFocusLost = [this] { commitCueDetails(); };

    difficultyBox.onChange = [this] { commitCueDetails(); };
    statusBox.onChange = [this] { commitCueDetails(); };
    scheduleBlockBox.onChange = [this]
    {
        // A change made while the view refills its own controls is not a choice by the user, and
        // must not start a commit.
        if (refreshing)
            return;

        // Item ids start at 1 and block indices at 0: id 3 gives block 2, and no selection, id 0,
        // gives block 0. Read now because the commit in runScheduleBarAction may refill this box.
        const auto chosen = std::max (0, scheduleBlockBox.getSelectedId() - 1);
        runScheduleBarAction ([this, chosen]
        {
            // Set inside the action, so a refused commit leaves the former block selected.
            selectedScheduleBlockIndex = chosen;
            refreshCueDetails();
        });
    };

    workingDaysButton.onClick = [this] { runScheduleBarAction ([this] { showWorkingDaysMenu(); }); };
    assignScheduleButton.onClick = [this] { runScheduleBarAction ([this] { assignSelectedCueSchedule(); }); };
    removeScheduleButton.onClick = [this] { runScheduleBarAction ([this] { removeSelectedCueSchedule(); }); };
}

// Commits whatever is typed in the view, then runs the action at once. The two schedule dates are
// saved across the commit because its refresh can overwrite them with the document's dates before
// the action has read them.
void ProjectModeComponent::runScheduleBarAction (const std::function<void()>& action)
{
    // JUCE posts a field's focus loss: its own commit would come only after the click's action had
    // refilled the panel over what was typed.
    const auto typedStart = scheduleStartEditor.getText();
    const auto typedEnd = scheduleEndEditor.getText();

    // After a refusal the action is dropped, and the saved dates are not put back.
    if (! commitPendingEdit())
        return;

    // The bar's dates are what its actions read, not part of the commit: they stay as typed.
    scheduleStartEditor.setText (typedStart, juce::dontSendNotification);
    scheduleEndEditor.setText (typedEnd, juce::dontSendNotification);
    action();
}

void ProjectModeComponent::bindProjectInfoControls()
{
    newProjectButton.onClick = [this] { createNewProject(); };
    openProjectButton.onClick = [this] { openProject(); };
    saveProjectButton.onClick = [this] { saveProject ({}); };
    saveProjectAsButton.onClick = [this] { saveProjectAs ({}); };
    exportFormatBox.onChange = [this] { handleExportFormatSelected(); };

    for (auto* editor : { &projectNameEditor, &projectTypeEditor, &directorEditor, &composerEditor, &reelsEditor,
                          &startDateEditor, &deadlineEditor })
    {
        // The pointer is copied into the handler; it points at a member of this view, and the
        // destructor clears the handler before that member goes.
        editor->onReturnKey = [this, editor]
        {
            commitProjectInfo();
            leaveFieldAfterReturn (*editor);
        };
        editor->onFocusLost = [this] { commitProjectInfo(); };
    }

    fpsBox.onChange = [this] { commitProjectInfo(); };
}

// Call this after the commit: the first test relies on any dialog the commit opened having taken
// the focus already.
void ProjectModeComponent::leaveFieldAfterReturn (juce::TextEditor& editor)
{
    // A box the commit opened holds the focus now, and gives it back when it closes.
    if (! editor.hasKeyboardFocus (true))
        return;

    // Given away, the focus would rest on no component, and no shortcut would be heard until a
    // click: the screen that hears them takes it, as it does after a dialog.
    for (auto* screen = getParentComponent(); screen != nullptr; screen = screen->getParentComponent())
    {
        // The nearest ancestor that qualifies wins. Hidden ones are passed over because JUCE
        // cannot give the focus to a component that is not showing.
        if (screen->getWantsKeyboardFocus() && screen->isShowing())
        {
            screen->grabKeyboardFocus();
            return;
        }
    }

    // Reached when no ancestor on screen wants the focus; the field still has to let go of it.
    editor.giveAwayKeyboardFocus();
}

// Commits the cue panel first and the project form second, and returns false if either is refused,
// so that the caller can drop what it was about to do. A cue commit that succeeded stands even
// when the form is refused afterwards.
bool ProjectModeComponent::commitPendingEdit()
{
    // Nothing can have been typed into a view that has not shown yet.
    if (refreshing || waitingForFirstShow)
        return true;

    // Read before the cue's commit refreshes the form.
    const auto infoTyped = projectInfoTexts() != projectInfoAsFilled;
    const auto cueCommit = commitTypedCueDetails();

    if (cueCommit == TypedCommit::refused)
    {
        // Fills the panel from the document again and returns before the form is tried.
        refreshCueDetails();
        return false;
    }

    // A commit of the form that succeeds refreshes the whole view.
    const auto infoCommitted = ! infoTyped || commitProjectInfo();

    // Avoids refreshing twice. With a committed cue, a form that was typed in and accepted has
    // refreshed already; an untouched form or a refused one has not, so the cue's change is shown
    // from here.
    if (cueCommit == TypedCommit::committed && ! (infoTyped && infoCommitted))
        refresh();

    return infoCommitted;
}

void ProjectModeComponent::showDocumentResult (const juce::String& title, const ProjectDocumentResult& result)
{
    auto message = result.message.empty() ? juce::String ("The project operation could not be completed.")
                                          : juce::String::fromUTF8 (result.message.c_str());

    // Adds the first detail alone, and leaves it out when it equals the message, so the box does
    // not say the same thing twice.
    if (! result.details.empty() && result.details.front() != result.message)
        message << "\n\n" << juce::String::fromUTF8 (result.details.front().c_str());

    desktopServices().showMessage (MessageIcon::warning, title, message, nullptr);
}

//==============================================================================
void ProjectModeComponent::visibilityChanged()
{
    // JUCE calls this for hiding as well as for showing.
    if (isVisible())
        fillIfLeftUntilShown();
}

void ProjectModeComponent::fillIfLeftUntilShown()
{
    if (! waitingForFirstShow)
        return;

    // In the order a view filled at once ends in: laid out for its size, then showing the document.
    waitingForFirstShow = false;
    // The flag has to be cleared before these calls, because refresh returns early while it is
    // set. Clearing it also makes later calls of this method do nothing.
    resized();
    refresh();
}

// Brings every part of the view in line with the document. The selected index is checked first,
// since the calendar, list and details all take their cue from it.
void ProjectModeComponent::refresh()
{
    if (waitingForFirstShow)
        return;

    const auto cueCount = static_cast<int> (document.getProject().getCues().size());

    // An index past the end falls back to the first cue: index 4 with three cues becomes 0, and
    // with no cues it becomes -1. An index of -1 is left alone.
    if (selectedCueIndex >= cueCount)
        selectedCueIndex = cueCount == 0 ? -1 : 0;

    refreshProjectInfo();
    refreshProjectSummary();

    const auto* selected = getSelectedCue();
    // Given before the calendar's refresh, so that it rebuilds with the right cue. A default CueId
    // stands for no selection.
    calendar.setSelectedCueId (selected != nullptr ? selected->id : CueId());
    calendar.refresh();

    cueListBox.updateContent();
    // updateContent has to come first, since the list accepts rows within the count it last read.
    // selectRow may call selectedRowsChanged at once, but with the index already held, so nothing
    // is committed from here.
    cueListBox.selectRow (selectedCueIndex, false, true);

    refreshCueDetails();
    repaint();
}

// Returns null when nothing is selected or the index is out of range. The pointer leads into the
// document's cue container, so do not keep it across a call that may add, remove or reload cues.
Cue* ProjectModeComponent::getSelectedCue()
{
    auto& cues = document.getProject().getCues();
    return selectedCueIndex >= 0 && selectedCueIndex < static_cast<int> (cues.size())
               ? &cues[static_cast<std::size_t> (selectedCueIndex)]
               : nullptr;
}

const Cue* ProjectModeComponent::getSelectedCue() const
{
    const auto& cues = document.getProject().getCues();
    return selectedCueIndex >= 0 && selectedCueIndex < static_cast<int> (cues.size())
               ? &cues[static_cast<std::size_t> (selectedCueIndex)]
               : nullptr;
}

// The first match wins. The -1 for an unknown id is also selectedCueIndex's value for no
// selection, so handleCueBlockSelected can store the result as it is.
int ProjectModeComponent::findCueIndex (const CueId& cueId) const
{
    const auto& cues = document.getProject().getCues();

    for (std::size_t index = 0; index < cues.size(); ++index)
        if (cues[index].id == cueId)
            return static_cast<int> (index);

    return -1;
}

// A cue can have several blocks, and this returns the first found; that is enough for the list to
// tell scheduled cues from unscheduled ones.
const ScheduleAssignment* ProjectModeComponent::findScheduleAssignment (const CueId& cueId) const
{
    for (const auto& block : document.getProject().getScheduleAssignments())
        if (block.cueId == cueId)
            return &block;

    return nullptr;
}

juce::String ProjectModeComponent::statusToText (CueStatus status)
{
    return status == CueStatus::completed ? "Completed" : "In Progress";
}

juce::String ProjectModeComponent::difficultyToText (CueDifficulty difficulty)
{
    switch (difficulty)
    {
        case CueDifficulty::difficult: return "Difficult";
        case CueDifficulty::complex: return "Complex";
        // Shares the default branch, so a value outside the enum also reads as Standard.
        case CueDifficulty::standard:
        default: return "Standard";
    }
}

// Keeps three decimals even when they are zero: 12.5 gives "12.500 s".
juce::String ProjectModeComponent::formatDuration (double seconds)
{
    return juce::String (seconds, 3) + " s";
}

int ProjectModeComponent::getNumRows()
{
    return static_cast<int> (document.getProject().getCues().size());
}

void ProjectModeComponent::paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    const auto& cues = document.getProject().getCues();

    // JUCE may ask for rows beyond the last one, to fill the empty part of the list.
    if (rowNumber < 0 || rowNumber >= static_cast<int> (cues.size()))
        return;

    const auto& cue = cues[static_cast<std::size_t> (rowNumber)];
    const auto panel = juce::Rectangle<float> (static_cast<float> (width), static_cast<float> (height)).reduced (4.0f, 5.0f);

    if (rowIsSelected)
        theme::drawPanel (g, panel, theme::accent.withAlpha (0.7f), theme::accentStrong.withAlpha (0.48f),
                          projectBlueGlow.withAlpha (0.78f), 2.0f, 0.65f);
    else
        theme::drawPanel (g, panel, theme::cardElevated.withAlpha (0.5f), theme::card.withAlpha (0.44f),
                          projectBorder.withAlpha (0.48f), 2.0f, 0.65f);

    // With the row height of 58 the panel is 48 high and the content 32: 20 for the name and 12
    // for the details line. Lowering the row height takes space from the details first.
    auto content = panel.toNearestInt().reduced (12, 8);
    // Cut off before the name and details, so the duration is centred over the full height and
    // long text cannot run into it.
    const auto durationStrip = content.removeFromRight (92);

    g.setColour (theme::text);
    g.setFont (theme::uiFont (12.7f, juce::Font::plain));
    g.drawText (juce::String::fromUTF8 (cue.cueName.c_str()), content.removeFromTop (20),
                juce::Justification::centredLeft, true);

    const auto details = cueIdentityText (cue) + "  " + statusToText (cue.status) + "  "
                         + (findScheduleAssignment (cue.id) != nullptr ? "Scheduled" : "Unscheduled");
    g.setColour (theme::textDim);
    g.setFont (theme::timecodeFont (10.5f, juce::Font::plain));
    g.drawText (details, content, juce::Justification::centredLeft, true);
    g.drawText (formatDuration (cue.durationSeconds), durationStrip, juce::Justification::centredRight, true);
}

void ProjectModeComponent::selectedRowsChanged (int lastRowSelected)
{
    // The view's own reselection of the row it already holds is no change of selection.
    const auto committed = lastRowSelected != selectedCueIndex && commitCueDetailsBeforeSelectionChange();
    // Changed only after the commit, which still has to find the cue that was being edited.
    selectedCueIndex = lastRowSelected;

    // A commit can alter the summary, the list and the calendar, so it calls for a full refresh.
    // Without one, the calendar's selection and the details panel are enough.
    if (committed)
    {
        refresh();
        return;
    }

    const auto* selected = getSelectedCue();
    calendar.setSelectedCueId (selected != nullptr ? selected->id : CueId());
    refreshCueDetails();
    repaint();
}

void ProjectModeComponent::handleCueBlockSelected (const CueId& cueId, int blockIndex)
{
    // A calendar click refills the panel at once, long before the editor's focus-lost commit would
    // arrive: what was typed goes to the cue it was typed for first.
    const auto committed = commitCueDetailsBeforeSelectionChange();
    selectedCueIndex = findCueIndex (cueId);
    // Both indices are set before the list is touched: selectRow can call selectedRowsChanged at
    // once, which then sees the row it already holds and does not commit a second time. A negative
    // block index counts as block 0.
    selectedScheduleBlockIndex = std::max (0, blockIndex);

    if (selectedCueIndex >= 0)
        cueListBox.selectRow (selectedCueIndex, false, true);
    else
        cueListBox.deselectAllRows();

    if (committed)
    {
        refresh();
        return;
    }

    // The click came from the calendar, so its selection is not set again here.
    refreshCueDetails();
    repaint();
}

void ProjectModeComponent::handleOpenInCalculator (const CueId& cueId)
{
    if (! commitPendingEdit())
        return;

    // Looked up after the commit, because committing may change the cues; a cue that is gone gives
    // -1 and nothing opens.
    const auto index = findCueIndex (cueId);

    if (index >= 0 && onOpenCueInCalculator)
        onOpenCueInCalculator (document.getProject().getCues()[static_cast<std::size_t> (index)]);
}

void ProjectModeComponent::handleScheduleChanged()
{
    const auto cueCount = static_cast<int> (document.getProject().getCues().size());

    // Falls back to the last cue, where refresh alone would go to the first: index 4 with three
    // cues becomes 2. With no cues it becomes -1.
    if (selectedCueIndex >= cueCount)
        selectedCueIndex = cueCount - 1;

    refresh();
}

} // namespace quorvel
