#pragma once

#include "core/Cue.h"
#include "core/CueDifficulty.h"
#include "core/CueStatus.h"
#include "core/FrameRateSetting.h"
#include "core/LocalDate.h"
#include "core/Project.h"
#include "core/ProjectDocumentResult.h"
#include "core/ScheduleAssignment.h"
#include "export/ProjectReportDetails.h"
#include "project/TimelineDocument.h"
#include "ui/BoundedTextEditor.h"
#include "ui/LongTextEditor.h"
#include "ui/project/CalendarScheduleComponent.h"
#include "ui/project/ProjectDragToDawButton.h"
#include "ui/project/ProjectInfoBadgeButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quorvel
{

// The Project view: the schedule calendar with its toolbar, and the project information, cue
// details, summary and export panels below it. It keeps no project state of its own: every value it
// shows is read from the shared document and every edit goes back through a document operation, so
// the owner calls refresh() after anything it changed in the document itself (undo, redo, a cue
// sent from the calculator).
class ProjectModeComponent : public juce::Component,
                             public juce::ListBoxModel
{
public:
    // The areas the guide overlay explains, in this view's coordinates. The overlay takes the
    // fields by their order (its topics 17 to 33), so the order is part of the interface.
    struct GuideTopicBounds
    {
        juce::Rectangle<int> projectInfoArea;
        juce::Rectangle<int> cueListArea;
        juce::Rectangle<int> cueViewModeArea;
        juce::Rectangle<int> newShellCueArea;
        juce::Rectangle<int> cueDetailsArea;
        juce::Rectangle<int> difficultyArea;
        juce::Rectangle<int> statusArea;
        juce::Rectangle<int> dragToDawArea;
        juce::Rectangle<int> scheduleBlockArea;
        juce::Rectangle<int> scheduleDatesArea;
        juce::Rectangle<int> workingDaysArea;
        juce::Rectangle<int> focusArea;
        juce::Rectangle<int> projectSummaryArea;
        juce::Rectangle<int> averageOutputPerDayArea;
        juce::Rectangle<int> exportFormatArea;
        juce::Rectangle<int> workingDaysLeftArea;
        juce::Rectangle<int> deadlineArea;
    };

    // Called after every successful Save or Save As.
    std::function<void()> onProjectSaved;
    // Called with the cue whose "Open in Calculator" the calendar reports.
    std::function<void (const Cue&)> onOpenCueInCalculator;

    // When the view first reads the document into its parts and lays them out. A view that starts
    // hidden (the main window's, behind the calculator) can leave both until it first shows, since
    // nothing of them is seen before: the window then shows sooner.
    enum class FirstFill
    {
        atOnce,
        whenFirstShown
    };

    // The document must outlive the view. When it holds no project yet, the default project is
    // made the open one.
    explicit ProjectModeComponent (TimelineDocument& sharedDocument, FirstFill firstFill = FirstFill::atOnce);
    ~ProjectModeComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;

    // Lays the view out and reads the document into it now, when that was left until the view
    // first shows and has not happened yet. Whatever reads the view's layout or its form before it
    // has shown (the guide's areas, a save from another view) calls it first.
    void fillIfLeftUntilShown();
    bool isWaitingForFirstShow() const { return waitingForFirstShow; }

    int getNumRows() override;
    void paintListBoxItem (int rowNumber, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    void selectedRowsChanged (int lastRowSelected) override;

    // Re-reads the document into every part of the view.
    void refresh();

    // Computed from the current layout; changes nothing.
    GuideTopicBounds getGuideTopicBounds() const;

    // Save with no follow-up action (Cmd+S).
    void saveCurrentProject();

    // Commits the field being typed in, exactly as Return or leaving it would, before an action
    // reads the project. False when the value was refused or a question asked instead: the action
    // then stops.
    bool commitPendingEdit();

    // Commits the field being typed in, then runs closeAction, asking first when the project has
    // unsaved changes; owner (this view when null) owns the question. A refused value stops it.
    void confirmApplicationClose (std::function<void()> closeAction, juce::Component* owner);

private:
    friend struct ProjectModeComponentTestAccess;
    friend struct ProjectFilesTestAccess;
    friend struct ProjectCueDetailsTestAccess;
    friend struct ProjectPendingEditTestAccess;

    TimelineDocument& document;
    int selectedCueIndex = -1;
    bool refreshing = false;
    // Set while the first layout and refresh wait for the view to show: until then both are skipped,
    // and the first showing does them once, with the document and the size of that moment.
    bool waitingForFirstShow = false;

    juce::Label projectInfoCaption;
    CalendarScheduleComponent calendar;
    juce::TextButton newProjectButton { "New Project" };
    juce::TextButton openProjectButton { "Open" };
    juce::TextButton saveProjectButton { "Save" };
    juce::TextButton saveProjectAsButton { "Save As" };
    juce::Label cueListCaption;
    juce::Label cueDetailsCaption;
    juce::Label projectTitleLabel;
    juce::Label projectSummaryCaption;
    juce::Label cueTimelineCaption;
    juce::Label visibleRangeLabel;
    juce::Label viewLabel;
    juce::TextButton cueOrderButton { "Cue Order" };
    juce::TextButton scheduleViewButton { "Schedule" };
    juce::TextButton newShellCueButton { "+ New Shell Cue" };
    juce::Label focusLabel;
    juce::ComboBox zoomBox;
    juce::Label totalCuesLabel;
    juce::Label remainingCuesLabel;
    juce::Label completedCuesLabel;
    juce::Label totalCuesValue;
    juce::Label remainingCuesValue;
    juce::Label completedCuesValue;
    juce::Label totalMusicLabel;
    juce::Label completedMusicLabel;
    juce::Label remainingMusicLabel;
    juce::Label workingDaysLeftLabel;
    juce::Label summaryDeadlineLabel;
    juce::Label totalMusicValue;
    juce::Label completedMusicValue;
    juce::Label remainingMusicValue;
    juce::Label workingDaysLeftValue;
    juce::Label summaryDeadlineValue;
    juce::Label completionLabel;
    juce::Label completionValue;
    juce::Label averageOutputLabel;
    juce::Label averageOutputValue;
    juce::Rectangle<int> completionBarBounds;
    double summaryCompletionRatio = 0.0;
    juce::Label exportCaption;
    juce::Label exportFormatLabel;
    juce::ComboBox exportFormatBox;
    juce::Label projectNameLabel;
    juce::Label projectTypeLabel;
    juce::Label directorLabel;
    juce::Label composerLabel;
    juce::Label fpsLabel;
    juce::Label reelsLabel;
    juce::Label startDateLabel;
    juce::Label deadlineLabel;
    BoundedTextEditor projectNameEditor;
    BoundedTextEditor projectTypeEditor;
    BoundedTextEditor directorEditor;
    BoundedTextEditor composerEditor;
    juce::ComboBox fpsBox;
    BoundedTextEditor reelsEditor;
    BoundedTextEditor startDateEditor;
    BoundedTextEditor deadlineEditor;
    juce::ListBox cueListBox;
    juce::Label cueNameLabel;
    juce::Label cueIdentityLabel;
    juce::Label cueNumberLabel;
    juce::Label reelLabel;
    juce::Label timecodeInLabel;
    juce::Label timecodeOutLabel;
    juce::Label durationLabel;
    juce::Label difficultyLabel;
    juce::Label statusLabel;
    juce::Label scheduleStartLabel;
    juce::Label scheduleEndLabel;
    juce::Label scheduleBlockLabel;
    juce::Label notesLabel;
    BoundedTextEditor cueNameEditor;
    BoundedTextEditor cueNumberEditor;
    BoundedTextEditor reelEditor;
    BoundedTextEditor timecodeInEditor;
    BoundedTextEditor timecodeOutEditor;
    BoundedTextEditor durationEditor;
    juce::ComboBox difficultyBox;
    juce::ComboBox statusBox;
    BoundedTextEditor scheduleStartEditor;
    BoundedTextEditor scheduleEndEditor;
    juce::ComboBox scheduleBlockBox;
    juce::TextButton workingDaysButton { "Working Days v" };
    juce::TextButton assignScheduleButton { "Assign Schedule" };
    juce::TextButton removeScheduleButton { "Remove Schedule" };
    LongTextEditor notesEditor;
    ProjectDragToDawButton dragToDawButton;
    ProjectInfoBadgeButton dragToDawInfoButton;
    int selectedScheduleBlockIndex = 0;
    // What the panel would commit right after it was filled: a commit on a selection change goes
    // to that cue, and only when the user changed a field since.
    std::optional<Cue> cueDetailsAsFilled;
    // The form's texts as the last refresh wrote them: any other text was typed and not committed.
    juce::StringArray projectInfoAsFilled;
    std::unique_ptr<juce::FileChooser> openChooser;
    std::unique_ptr<juce::FileChooser> saveAsChooser;
    std::unique_ptr<juce::FileChooser> exportChooser;

    void initialiseControls();
    // One builder per panel, called by initialiseControls in this order.
    void initialiseCaptions();
    void initialiseSummaryControls();
    void initialiseFileButtons();
    void initialiseScheduleToolbarControls();
    void initialiseExportControls();
    void initialiseCalendar();
    void initialiseCueList();
    void wireScheduleToolbar();
    void initialiseCueDetailsControls();
    void bindProjectInfoControls();
    static Project makeDefaultProject();

    // Project information and summary.
    void initialiseProjectInfoControls();
    void refreshProjectInfo();
    void refreshProjectSummary();
    bool commitProjectInfo();
    juce::StringArray projectInfoTexts() const;
    void askDateRangeQuestion (const ProjectInfo& newInfo);
    void showDocumentResult (const juce::String& title, const ProjectDocumentResult& result);
    static FrameRateSetting frameRateFromLabel (const juce::String& label);
    static LocalDate parseDisplayDate (const juce::String& text);
    static juce::String formatDate (LocalDate date);

    // Layout and painting. resized() lays out one panel after another, each in its own area.
    void layoutToolbar (juce::Rectangle<int> calendarPanel);
    void layoutProjectInfoPanel (juce::Rectangle<int> panel);
    void layoutCueDetailsPanel (juce::Rectangle<int> panel);
    void layoutSummaryPanel (juce::Rectangle<int> panel);
    void layoutExportPanel (juce::Rectangle<int> panel);
    void paintProjectSummaryBars (juce::Graphics&);

    // Selection.
    Cue* getSelectedCue();
    const Cue* getSelectedCue() const;
    const ScheduleAssignment* findScheduleAssignment (const CueId& cueId) const;
    static juce::String statusToText (CueStatus status);
    static juce::String difficultyToText (CueDifficulty difficulty);
    static juce::String formatDuration (double seconds);
    void handleCueBlockSelected (const CueId& cueId, int blockIndex);
    void handleOpenInCalculator (const CueId& cueId);
    void handleScheduleChanged();
    int findCueIndex (const CueId& cueId) const;

    // Cue details and the new shell cue.
    void refreshCueDetails();
    void commitCueDetails();
    // The panel's editable fields written over a copy of `stored`.
    Cue cueWithPanelDetails (const Cue& stored) const;
    // Before the panel is refilled for another selection: writes what it holds to the cue it shows,
    // at once. True when the document changed (the caller then refreshes the whole view).
    bool commitCueDetailsBeforeSelectionChange();
    enum class TypedCommit
    {
        nothingTyped,
        committed,
        refused
    };
    // Writes what was typed into the panel to the cue it shows, when that changes the cue; a
    // refusal is shown. Refreshes nothing.
    TypedCommit commitTypedCueDetails();
    // After Return the field gives the focus to the screen, where every shortcut is heard.
    void leaveFieldAfterReturn (juce::TextEditor&);
    void showCueDetailsRefusal (const ProjectDocumentResult& result);
    static CueDifficulty difficultyFromIndex (int itemIndex);
    static CueStatus statusFromIndex (int itemIndex);
    void showNewCueDialog();
    void createEmptyCueFromDialog (const juce::String& cueName, int reelNumber, const juce::String& cueNumber,
                                   const juce::String& approximateDuration);

    // Working days and schedule blocks.
    void showWorkingDaysMenu();
    void toggleSelectedWorkingDays();
    void toggleWeekendWorkingDays();
    void clearNonWorkingDays();
    // Every control of the schedule bar acts through here: the field being typed in is committed
    // first, as for every other action that refills the panel, and a refusal stops the action.
    void runScheduleBarAction (const std::function<void()>& action);
    void assignSelectedCueSchedule();
    void removeSelectedCueSchedule();
    void refreshScheduleBlockSelector (const Cue* cue);
    ProjectDocumentResult replaceSelectedScheduleBlock (const CueId& cueId, LocalDate start, LocalDate end);
    std::vector<const ScheduleAssignment*> getScheduleAssignmentsForCue (const CueId& cueId) const;
    static LocalDate defaultScheduleDateForProject (const Project& project);
    void applyWorkingDaysChange (const ScheduleCalendar& changed, const juce::String& failureTitle);

    // Exports. A newer chooser makes the answer of an older one void, as a replaced chooser would.
    int exportRequestNumber = 0;
    void handleExportFormatSelected();
    void showProjectReportDetailsDialog();
    void showCueSheetDetailsDialog();
    void exportProjectReportPdf (ProjectReportDetails details);
    void exportProjectCueList();
    void exportCueSheetXlsx (ProjectReportDetails details);
    void resetExportFormatBox();

    // Files. A newer dialog makes the answer of an older one void, as a replaced chooser would.
    int openRequestNumber = 0;
    int saveAsRequestNumber = 0;
    void createNewProject();
    void createNewProjectNow();
    void openProject();
    void openProjectNow();
    void saveProject (std::function<void()> action);
    void saveProjectAs (std::function<void()> action);
    void runAfterUnsavedChangesChoice (std::function<void()> action, const juce::String& question,
                                       juce::Component* owner);

    // Drag to DAW.
    void refreshDragToDawState();
    juce::File createTemporaryMidiFileForSelectedCue() const;
    bool startDragToDaw();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProjectModeComponent)
};

} // namespace quorvel
