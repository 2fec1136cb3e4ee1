/*
 * Runs the project view on a document with a recording desktop in place, and compares form texts,
 * layout rectangles, painted pixels, summary figures and selection with fixed expected values. An
 * access struct opens the view's private controls and state to the tests, and a fixture owns the
 * desktop, the document and the view. Input goes in through editor texts, callbacks called by hand
 * or direct changes to the document. Tests that change the document behind the view call refresh
 * or the calendar's change callback before reading it again. Clicks arrive through the message
 * queue, so it must be pumped before their effect is checked.
 */
#include "ui/project/ProjectModeComponent.h"

#include "app/theme/Theme.h"
#include "project/ScheduleEngine.h"
#include "ui/RecordingDesktopServices.h"
#include "ui/project/ProjectPalette.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <optional>

namespace quorvel
{

// Reaches the view's private controls and state, so that the tests can drive and read them the way
// the user and the calculator screen do.
struct ProjectModeComponentTestAccess
{
    // Held by reference, so an access object must not be used after its view is destroyed. It has
    // no state of its own: building a new one for every statement or keeping one through a test
    // gives the same results.
    ProjectModeComponent& view;

    // Maps the names used in the layout tables to the live controls, so that a failed comparison
    // can print which control is wrong. Callers look names up with at(), which throws on a name
    // missing from this table; a control needs an entry here before a table can mention it.
    std::map<juce::String, juce::Component*> controls() const
    {
        auto& v = view;
        return {
            { "calendar", &v.calendar },
            { "cueOrderButton", &v.cueOrderButton },
            { "scheduleViewButton", &v.scheduleViewButton },
            { "newShellCueButton", &v.newShellCueButton },
            { "viewLabel", &v.viewLabel },
            { "focusLabel", &v.focusLabel },
            { "zoomBox", &v.zoomBox },
            { "scheduleBlockLabel", &v.scheduleBlockLabel },
            { "scheduleBlockBox", &v.scheduleBlockBox },
            { "scheduleStartLabel", &v.scheduleStartLabel },
            { "scheduleStartEditor", &v.scheduleStartEditor },
            { "scheduleEndLabel", &v.scheduleEndLabel },
            { "scheduleEndEditor", &v.scheduleEndEditor },
            { "assignScheduleButton", &v.assignScheduleButton },
            { "removeScheduleButton", &v.removeScheduleButton },
            { "workingDaysButton", &v.workingDaysButton },
            { "projectInfoCaption", &v.projectInfoCaption },
            { "cueDetailsCaption", &v.cueDetailsCaption },
            { "projectSummaryCaption", &v.projectSummaryCaption },
            { "exportCaption", &v.exportCaption },
            { "notesEditor", &v.notesEditor },
            { "dragToDawButton", &v.dragToDawButton },
            { "dragToDawInfoButton", &v.dragToDawInfoButton },
            { "totalMusicLabel", &v.totalMusicLabel },
            { "completedMusicLabel", &v.completedMusicLabel },
            { "remainingMusicLabel", &v.remainingMusicLabel },
            { "averageOutputValue", &v.averageOutputValue },
            { "exportFormatBox", &v.exportFormatBox },
            { "saveProjectButton", &v.saveProjectButton },
            { "saveProjectAsButton", &v.saveProjectAsButton },
        };
    }

    // Controls that the view fills with text but its layout leaves with empty bounds. A control
    // that gets a place on screen must leave this list, because the layout test expects an empty
    // rectangle for all of them at every size it tries.
    std::vector<juce::Component*> neverSeen() const
    {
        auto& v = view;
        return { &v.cueListCaption, &v.cueListBox, &v.cueTimelineCaption, &v.visibleRangeLabel, &v.projectTitleLabel,
                 &v.projectTypeLabel, &v.directorLabel, &v.composerLabel, &v.projectTypeEditor, &v.directorEditor,
                 &v.composerEditor, &v.exportFormatLabel };
    }

    // Set by the layout and read by paint. It is an empty rectangle until the view has been given
    // a size.
    juce::Rectangle<int> completionBar() const { return view.completionBarBounds; }
    double completionRatio() const { return view.summaryCompletionRatio; }
    // Returned as a mutable reference because some tests write an index directly, to put it out of
    // step with the list box and the calendar before a refresh. Such a write updates neither of
    // those two.
    int& selectedCueIndex() { return view.selectedCueIndex; }
    int& selectedScheduleBlockIndex() { return view.selectedScheduleBlockIndex; }
    auto& calendar() { return view.calendar; }
    juce::ListBox& cueListBox() { return view.cueListBox; }
    // Casts to a reference, so a name that belongs to another kind of control, such as "zoomBox",
    // throws std::bad_cast instead of giving a null pointer.
    juce::TextButton& button (const juce::String& name) { return dynamic_cast<juce::TextButton&> (*controls().at (name)); }
    juce::ComboBox& zoomBox() { return view.zoomBox; }
    juce::ComboBox& exportFormatBox() { return view.exportFormatBox; }
    juce::ComboBox& fpsBox() { return view.fpsBox; }
    juce::TextEditor& projectNameEditor() { return view.projectNameEditor; }
    juce::TextEditor& projectTypeEditor() { return view.projectTypeEditor; }
    juce::TextEditor& reelsEditor() { return view.reelsEditor; }
    juce::TextEditor& startDateEditor() { return view.startDateEditor; }
    juce::TextEditor& deadlineEditor() { return view.deadlineEditor; }
    juce::Label& projectTitleLabel() { return view.projectTitleLabel; }
    juce::Label& visibleRangeLabel() { return view.visibleRangeLabel; }

    // Returns the texts as displayed, keyed by caption, so one map comparison covers all ten
    // figures. Rounding and clamping have already happened here; the unrounded ratio is available
    // through completionRatio().
    std::map<juce::String, juce::String> summary() const
    {
        auto& v = view;
        return { { "TOTAL MUSIC", v.totalMusicValue.getText() },
                 { "COMPLETED MUSIC", v.completedMusicValue.getText() },
                 { "REMAINING MUSIC", v.remainingMusicValue.getText() },
                 { "WORKING DAYS LEFT", v.workingDaysLeftValue.getText() },
                 { "DEADLINE", v.summaryDeadlineValue.getText() },
                 { "COMPLETION", v.completionValue.getText() },
                 { "TOTAL CUES", v.totalCuesValue.getText() },
                 { "COMPLETED CUES", v.completedCuesValue.getText() },
                 { "REMAINING CUES", v.remainingCuesValue.getText() },
                 { "AVG OUTPUT / DAY", v.averageOutputValue.getText() } };
    }

    // True means the form was accepted, including when nothing differed from the stored values.
    // False means either that a rule refused the input or that a question is still open and its
    // answer will decide; in both cases the document has not changed at that point.
    bool commitProjectInfo() { return view.commitProjectInfo(); }
    // Gives an empty LocalDate for text it can't accept, so callers tell failure from success by
    // comparing with a default date.
    static LocalDate parseDisplayDate (const juce::String& text) { return ProjectModeComponent::parseDisplayDate (text); }
    static juce::String formatDate (LocalDate date) { return ProjectModeComponent::formatDate (date); }
    static juce::String formatDuration (double seconds) { return ProjectModeComponent::formatDuration (seconds); }
    static juce::String statusToText (CueStatus status) { return ProjectModeComponent::statusToText (status); }
    static juce::String difficultyToText (CueDifficulty difficulty)
    {
        return ProjectModeComponent::difficultyToText (difficulty);
    }
};

namespace
{
    using testing::RecordingDesktopServices;
    using Rect = juce::Rectangle<int>;

    // Does no checking, which lets tests build dates that don't exist, such as 30-02-2025, and
    // pass them to the code under test.
    LocalDate date (int year, int month, int day)
    {
        return { year, month, day };
    }

    // The id doubles as the cue number and as part of the name. The status defaults to in
    // progress, so a cue counts as remaining music unless a test marks it completed.
    Cue makeCue (const std::string& id, double seconds, CueStatus status = CueStatus::inProgress)
    {
        Cue cue;
        cue.id = CueId::fromString (id);
        cue.cueName = "Cue " + id;
        cue.cueNumber = id;
        cue.durationSeconds = seconds;
        cue.status = status;
        return cue;
    }

    // The date range is stored twice, in the project information and in the calendar, and both are
    // filled from the same arguments. Tests that move a date check both copies, so a helper that
    // set just one would start them from an inconsistent project.
    Project makeProject (LocalDate start, LocalDate deadline, std::vector<Cue> cues = {},
                         std::vector<ScheduleAssignment> blocks = {})
    {
        Project project;
        ProjectInfo info;
        info.projectName = "Harbour Lights";
        info.projectType = "Series";
        info.director = "Ada Brandt";
        info.composer = "Ilse Maren";
        info.startDate = start;
        info.deadline = deadline;
        project.setInfo (info);

        ScheduleCalendar calendar;
        calendar.setStartDate (start);
        calendar.setDeadline (deadline);
        project.setCalendar (calendar);
        project.setCues (std::move (cues));
        project.setScheduleAssignments (std::move (blocks));
        return project;
    }

    // Accepts an empty id, an empty date or an end before the start, because the date-range tests
    // need such blocks to show that they are left out of the decision.
    ScheduleAssignment block (const std::string& cueId, LocalDate start, LocalDate end)
    {
        ScheduleAssignment assignment;
        assignment.cueId = CueId::fromString (cueId);
        assignment.startDate = start;
        assignment.endDate = end;
        return assignment;
    }

    // One view on its own document, with the recording desktop in force and "today" fixed at
    // 15-01-2026 (the fake's clock).
    struct Fixture
    {
        // The members are destroyed in reverse order of declaration, so the view goes before the
        // document it works on, and the scoped installation ends before the desktop it points at.
        // Keep this order when adding members.
        RecordingDesktopServices desktop;
        ScopedDesktopServices scopedDesktop { desktop };
        TimelineDocument document;
        std::unique_ptr<ProjectModeComponent> view;

        // Without a project the document stays empty and the view creates its default one. A given
        // project must be stored before the view is constructed, because the constructor looks at
        // what the document holds.
        explicit Fixture (std::optional<Project> project = std::nullopt, int width = 1272, int height = 700)
        {
            if (project.has_value())
                document.newProject (*project);

            view = std::make_unique<ProjectModeComponent> (document);
            // Giving the view its size runs the first layout. The tests that need a view before
            // any layout therefore construct it themselves instead of using this fixture.
            view->setSize (width, height);
        }

        ~Fixture()
        {
            // The view is destroyed first and the queue pumped afterwards, so messages it left
            // behind are delivered while this test's desktop is still installed and don't run into
            // the next test. The members themselves are destroyed only after this body ends.
            view.reset();
            RecordingDesktopServices::pumpMessages (5);
        }

        ProjectModeComponentTestAccess access() { return { *view }; }

        // Collects just the plain messages, in the form "title: text". Questions with OK and
        // Cancel are recorded under another kind, so an empty result here doesn't mean that
        // nothing was asked.
        std::vector<juce::String> messages() const
        {
            std::vector<juce::String> texts;

            for (auto* request : desktop.requestsOf (RecordingDesktopServices::Kind::message))
                texts.push_back (request->title + ": " + request->message);

            return texts;
        }
    };
} // namespace

//==============================================================================
TEST (ProjectModeComponent, BuildsTheDefaultProjectOnAnEmptyDocument)
{
    // With no project given, both ends of the date range take today's date from the fake clock,
    // hence 15-01-2026 four times below. Creating the default must not look like a user's edit:
    // the document stays unmodified, without a path and without an undo step.
    Fixture f;
    const auto& project = f.document.getProject();
    const auto& info = project.getInfo();

    EXPECT_EQ (info.projectName, "Untitled Project");
    EXPECT_EQ (info.projectType, "Feature Film");
    EXPECT_EQ (info.director, "Unknown Director");
    EXPECT_EQ (info.composer, "Unknown Composer");
    EXPECT_EQ (info.fps.label, "24");
    EXPECT_DOUBLE_EQ (info.fps.framesPerSecond, 24.0);
    EXPECT_EQ (info.reels, 1);
    EXPECT_EQ (info.startDate, date (2026, 1, 15));
    EXPECT_EQ (info.deadline, date (2026, 1, 15));
    EXPECT_EQ (project.getCalendar().getStartDate(), date (2026, 1, 15));
    EXPECT_EQ (project.getCalendar().getDeadline(), date (2026, 1, 15));
    EXPECT_TRUE (project.getCalendar().getNonWorkingDays().empty());
    EXPECT_TRUE (project.getCues().empty());
    EXPECT_TRUE (project.getScheduleAssignments().empty());
    EXPECT_FALSE (f.document.isDirty());
    EXPECT_FALSE (f.document.hasFilePath());
    EXPECT_FALSE (f.document.getUndoManager().canUndo());

    auto a = f.access();
    EXPECT_EQ (a.projectNameEditor().getText(), "Untitled Project");
    EXPECT_EQ (a.projectTypeEditor().getText(), "Feature Film");
    EXPECT_EQ (a.fpsBox().getText(), "24");
    // Item ids in this box are positions in the list of rates rather than rates: 24 has id 2 and
    // 25 has id 3, which a later test selects.
    EXPECT_EQ (a.fpsBox().getSelectedId(), 2);
    EXPECT_EQ (a.reelsEditor().getText(), "1");
    EXPECT_EQ (a.startDateEditor().getText(), "15-01-2026");
    EXPECT_EQ (a.deadlineEditor().getText(), "15-01-2026");
    EXPECT_EQ (a.projectTitleLabel().getText(), "Untitled Project");
    EXPECT_EQ (a.selectedCueIndex(), -1);
    EXPECT_EQ (a.cueListBox().getModel(), f.view.get());
}

TEST (ProjectModeComponent, KeepsAProjectTheDocumentAlreadyHolds)
{
    // The same constructor that fills an empty document must leave this one alone. The cue in it
    // isn't selected either; the index stays at -1 until something reports a selection.
    const auto project = makeProject (date (2026, 3, 2), date (2026, 4, 30), { makeCue ("1M1", 42.0) });
    Fixture f (project);

    EXPECT_EQ (f.document.getProject().getInfo().projectName, "Harbour Lights");
    EXPECT_EQ (f.document.getProject().getCues().size(), 1u);
    EXPECT_FALSE (f.document.isDirty());
    EXPECT_EQ (f.access().startDateEditor().getText(), "02-03-2026");
    EXPECT_EQ (f.access().selectedCueIndex(), -1);
}

TEST (ProjectModeComponent, StartsOnWeekZoomCueOrderAndNoExport)
{
    Fixture f;
    auto a = f.access();

    EXPECT_EQ (a.zoomBox().getText(), "Week");
    EXPECT_EQ (a.zoomBox().getSelectedId(), 2);
    // Id 0 is how a JUCE combo box says that no item is selected, so the box shows its placeholder
    // text. The items themselves start at id 4, not 1, so an id must not be used as an index.
    EXPECT_EQ (a.exportFormatBox().getSelectedId(), 0);
    EXPECT_EQ (a.exportFormatBox().getTextWhenNothingSelected(), "Select Output");
    EXPECT_EQ (a.exportFormatBox().getNumItems(), 3);
    EXPECT_EQ (a.exportFormatBox().getItemId (0), 4);
    EXPECT_EQ (a.exportFormatBox().getItemText (2), "Cue Sheet (.xlsx)");

    // The emphasis of a button is visible just in its colours, so the tests read it from there:
    // the strong blue marks the active or main action and the deep blue the quieter ones.
    const auto colourOf = [&a] (const char* name)
    {
        return a.button (name).findColour (juce::TextButton::buttonColourId);
    };

    EXPECT_EQ (colourOf ("cueOrderButton"), projectBlueStrong);
    EXPECT_EQ (colourOf ("newShellCueButton"), projectBlueStrong);
    EXPECT_EQ (colourOf ("scheduleViewButton"), projectBlueDeep);
    EXPECT_EQ (colourOf ("saveProjectButton"), projectBlueStrong);
    EXPECT_EQ (colourOf ("saveProjectAsButton"), projectBlueDeep);
    EXPECT_EQ (colourOf ("assignScheduleButton"), projectBlueStrong);
    EXPECT_EQ (colourOf ("removeScheduleButton"), projectBlueDeep);
    EXPECT_EQ (colourOf ("workingDaysButton"), projectBlueDeep);
    EXPECT_EQ (colourOf ("dragToDawButton"), projectBlueStrong);
}

TEST (ProjectModeComponent, ViewButtonsMoveTheEmphasisWithTheRowOrder)
{
    Fixture f;
    auto a = f.access();
    auto& cueOrder = a.button ("cueOrderButton");
    auto& schedule = a.button ("scheduleViewButton");

    // Checks both buttons together, since exactly one of them may carry the emphasis. The argument
    // names the state of the cue order button; the schedule button is expected to show the
    // opposite.
    const auto expectEmphasis = [&] (bool cueOrderActive)
    {
        EXPECT_EQ (cueOrder.findColour (juce::TextButton::buttonColourId), cueOrderActive ? projectBlueStrong : projectBlueDeep);
        EXPECT_EQ (cueOrder.findColour (juce::ComboBox::outlineColourId),
                   cueOrderActive ? projectBlueGlow.withAlpha (0.78f) : projectBorder.withAlpha (0.62f));
        EXPECT_EQ (cueOrder.findColour (juce::TextButton::textColourOffId), cueOrderActive ? theme::text : theme::textMuted);
        EXPECT_EQ (schedule.findColour (juce::TextButton::buttonColourId), cueOrderActive ? projectBlueDeep : projectBlueStrong);
        EXPECT_EQ (schedule.findColour (juce::TextButton::textColourOffId), cueOrderActive ? theme::textMuted : theme::text);
    };

    using ViewMode = CalendarScheduleComponent::ViewMode;

    // triggerClick posts the click to the message queue instead of running it at once, so without
    // the pump the checks would still see the old colours and the old mode.
    schedule.triggerClick();
    RecordingDesktopServices::pumpMessages (5);
    expectEmphasis (false);
    EXPECT_EQ (a.calendar().getViewMode(), ViewMode::schedule);

    // Clicking the button that is already active must leave the mode as it is. A handler that
    // toggled would return to cue order here.
    schedule.triggerClick();
    RecordingDesktopServices::pumpMessages (5);
    expectEmphasis (false);
    EXPECT_EQ (a.calendar().getViewMode(), ViewMode::schedule);

    cueOrder.triggerClick();
    RecordingDesktopServices::pumpMessages (5);
    expectEmphasis (true);
    EXPECT_EQ (a.calendar().getViewMode(), ViewMode::cueOrder);
}

TEST (ProjectModeComponent, ZoomBoxDrivesTheCalendarZoom)
{
    using ZoomLevel = CalendarScheduleComponent::ZoomLevel;
    Fixture f;
    auto a = f.access();
    EXPECT_EQ (a.calendar().getZoomLevel(), ZoomLevel::week);

    // The view starts on week, so the order day, month, week makes each step a real change.
    // Starting with id 2 would select what is already selected, and the box would send no
    // notification for it.
    const std::pair<int, ZoomLevel> steps[] = { { 1, ZoomLevel::day }, { 3, ZoomLevel::month }, { 2, ZoomLevel::week } };

    for (const auto& [id, level] : steps)
    {
        a.zoomBox().setSelectedId (id, juce::sendNotificationSync);
        EXPECT_EQ (a.calendar().getZoomLevel(), level) << id;
    }
}

//==============================================================================
// Layout

TEST (ProjectModeComponentLayout, OneToolbarRowAt1272By700)
{
    // The columns add up over the width: the lower panels start at 4 and are 227, 379, 404 and 239
    // px wide with 5 px between them, which ends at 1268, 4 px from the right edge. The three
    // summary cells are 130, 129 and 125 px with two gaps of 4, together 392.
    Fixture f;
    auto a = f.access();
    const auto controls = a.controls();

    const std::map<juce::String, Rect> expected {
        { "calendar", { 8, 47, 1256, 424 } },
        { "cueOrderButton", { 36, 19, 102, 26 } },
        { "scheduleViewButton", { 142, 19, 102, 26 } },
        { "newShellCueButton", { 273, 18, 86, 26 } },
        { "scheduleBlockBox", { 388, 21, 108, 26 } },
        { "scheduleBlockLabel", { 388, 10, 108, 11 } },
        { "scheduleStartEditor", { 502, 21, 130, 26 } },
        { "scheduleEndEditor", { 638, 21, 130, 26 } },
        { "assignScheduleButton", { 774, 18, 126, 28 } },
        { "removeScheduleButton", { 906, 18, 126, 28 } },
        { "workingDaysButton", { 1038, 18, 126, 28 } },
        { "zoomBox", { 1188, 18, 76, 26 } },
        { "focusLabel", { 1188, 7, 76, 11 } },
        { "notesEditor", { 242, 661, 219, 30 } },
        { "dragToDawButton", { 467, 661, 142, 30 } },
        { "dragToDawInfoButton", { 589, 663, 16, 16 } },
        // The four lower panels, through their captions: (4, 478, 227, 218), (236, 478, 379, 218),
        // (620, 478, 404, 218) and (1029, 478, 239, 218), each inset by 6 and 5.
        { "projectInfoCaption", { 10, 483, 215, 16 } },
        { "cueDetailsCaption", { 242, 483, 367, 16 } },
        { "projectSummaryCaption", { 626, 483, 392, 16 } },
        { "exportCaption", { 1035, 483, 227, 16 } },
        // A 392-px row of three cells: 130, 129 and 125 px.
        { "totalMusicLabel", { 626, 503, 130, 11 } },
        { "completedMusicLabel", { 760, 503, 129, 11 } },
        { "remainingMusicLabel", { 893, 503, 125, 11 } },
    };

    for (const auto& [name, bounds] : expected)
        EXPECT_EQ (controls.at (name)->getBounds(), bounds) << name;

    EXPECT_EQ (a.completionBar(), Rect (626, 566, 392, 13));
}

TEST (ProjectModeComponentLayout, AllSeventeenGuideAreasAt1272By700)
{
    // An area is the union of the controls it explains, grown by 8 px on every side. The schedule
    // block label at (388, 10, 108, 11) and its box at (388, 21, 108, 26) join to (388, 10, 108,
    // 37), which grows to (380, 2, 124, 53). Nothing clips the result to the view, so the focus
    // area starts at y -1.
    Fixture f;
    const auto guide = f.view->getGuideTopicBounds();

    const std::pair<const char*, std::pair<Rect, Rect>> areas[] = {
        { "projectInfoArea", { guide.projectInfoArea, { 2, 475, 231, 193 } } },
        { "cueListArea", { guide.cueListArea, { 0, 39, 286, 440 } } },
        { "cueViewModeArea", { guide.cueViewModeArea, { 28, 0, 230, 53 } } },
        { "newShellCueArea", { guide.newShellCueArea, { 265, 10, 102, 42 } } },
        { "cueDetailsArea", { guide.cueDetailsArea, { 234, 475, 383, 112 } } },
        { "difficultyArea", { guide.difficultyArea, { 358, 534, 135, 53 } } },
        { "statusArea", { guide.statusArea, { 482, 534, 135, 53 } } },
        { "dragToDawArea", { guide.dragToDawArea, { 459, 653, 158, 46 } } },
        { "scheduleBlockArea", { guide.scheduleBlockArea, { 380, 2, 124, 53 } } },
        { "scheduleDatesArea", { guide.scheduleDatesArea, { 494, 2, 282, 53 } } },
        { "workingDaysArea", { guide.workingDaysArea, { 1030, 10, 142, 44 } } },
        { "focusArea", { guide.focusArea, { 1180, -1, 92, 53 } } },
        { "projectSummaryArea", { guide.projectSummaryArea, { 618, 475, 408, 169 } } },
        { "averageOutputPerDayArea", { guide.averageOutputPerDayArea, { 919, 586, 107, 58 } } },
        { "exportFormatArea", { guide.exportFormatArea, { 1027, 475, 243, 63 } } },
        { "workingDaysLeftArea", { guide.workingDaysLeftArea, { 1027, 598, 129, 54 } } },
        { "deadlineArea", { guide.deadlineArea, { 1144, 598, 126, 54 } } },
    };

    for (const auto& [name, rectangles] : areas)
        EXPECT_EQ (rectangles.first, rectangles.second) << name;
}

TEST (ProjectModeComponentLayout, TwoToolbarRowsAt1000By600)
{
    // The empty braces give an empty optional, so the default project is used at another size. At
    // this width the schedule cells move to a second row at y 55 to 58, and the calendar starts at
    // 78 instead of 47. The upper panel takes 68 % of the 592 px inside the margin, 402 px, so the
    // lower panels begin at 4 + 402 + 4 = 410.
    Fixture f ({}, 1000, 600);
    const auto controls = f.access().controls();

    const std::map<juce::String, Rect> expected {
        { "calendar", { 8, 78, 984, 325 } },
        { "workingDaysButton", { 772, 18, 126, 22 } },
        { "newShellCueButton", { 680, 18, 86, 22 } },
        { "zoomBox", { 916, 18, 76, 22 } },
        { "scheduleBlockBox", { 8, 58, 108, 22 } },
        { "assignScheduleButton", { 394, 55, 126, 22 } },
        { "removeScheduleButton", { 526, 55, 126, 22 } },
        // Lower panels (4, 410, 190, 186), (199, 410, 297, 186), (501, 410, 317, 186), (823, 410, 173, 186).
        { "projectInfoCaption", { 10, 415, 178, 16 } },
        { "cueDetailsCaption", { 205, 415, 285, 16 } },
        { "projectSummaryCaption", { 507, 415, 305, 16 } },
        { "exportCaption", { 829, 415, 161, 16 } },
    };

    for (const auto& [name, bounds] : expected)
        EXPECT_EQ (controls.at (name)->getBounds(), bounds) << name;
}

TEST (ProjectModeComponentLayout, CalendarPanelHeightIsLimitedBothWays)
{
    {
        // 392 px inside the margin: 68 % would be 266, so the panel keeps 350 and 38 px stay below.
        Fixture f ({}, 1272, 400);
        // The panel runs from 4 to 354 and the lower panels start 4 px further down, at 358. Their
        // captions are inset by 5, which gives the 363 below.
        const auto controls = f.access().controls();
        EXPECT_EQ (controls.at ("calendar")->getBounds(), Rect (8, 47, 1256, 304));
        EXPECT_EQ (controls.at ("projectInfoCaption")->getBounds(), Rect (10, 363, 215, 16));
    }
    {
        // Here the upper limit applies: 68 % of 992 px would be 674, but the panel stops at 540.
        // It ends at 544, the lower panels start at 548 and the caption lies at 553.
        Fixture f ({}, 1272, 1000);
        const auto controls = f.access().controls();
        EXPECT_EQ (controls.at ("calendar")->getBounds(), Rect (8, 47, 1256, 494));
        EXPECT_EQ (controls.at ("projectInfoCaption")->getBounds(), Rect (10, 553, 215, 16));
    }
}

TEST (ProjectModeComponentLayout, NeverSeenControlsStayEmptyAfterEveryPass)
{
    Fixture f;
    auto a = f.access();

    for (const auto& size : { Rect (0, 0, 1272, 700), Rect (0, 0, 1000, 600), Rect (0, 0, 1224, 732),
                              Rect (0, 0, 2400, 1400), Rect (0, 0, 1272, 400) })
    {
        // Both calls matter. Resizing runs the layout and refresh writes the texts again, and
        // neither may give one of these controls a place. The sizes cover one toolbar row, two
        // rows, a large view and one so short that the calendar panel is held at its minimum
        // height.
        f.view->setSize (size.getWidth(), size.getHeight());
        f.view->refresh();

        for (auto* hidden : a.neverSeen())
            EXPECT_EQ (hidden->getBounds(), Rect()) << size.toString();
    }

    // Filled all the same.
    EXPECT_EQ (a.projectTypeEditor().getText(), "Feature Film");
    EXPECT_EQ (a.projectTitleLabel().getText(), "Untitled Project");
    EXPECT_EQ (a.visibleRangeLabel().getText(), a.calendar().getVisibleRangeText());
    // Calls the calendar's callback as the calendar would after scrolling, which shows that the
    // label follows the reported text and was not just filled once at the start.
    a.calendar().onVisibleRangeChanged ("01-07-2026 - 21-07-2026");
    EXPECT_EQ (a.visibleRangeLabel().getText(), "01-07-2026 - 21-07-2026");
    // The list box is hidden as well as empty. It still serves as the holder of the selected row,
    // which the selection tests read.
    EXPECT_FALSE (a.cueListBox().isVisible());
}

TEST (ProjectModeComponentLayout, GuideAreasBeforeTheFirstLayout)
{
    // Built by hand because the fixture would size the view and so run a layout. All controls
    // still have the rectangle (0, 0, 0, 0), and growing that by 8 px on every side gives the (-8,
    // -8, 16, 16) expected for sixteen of the areas.
    RecordingDesktopServices desktop;
    ScopedDesktopServices scoped (desktop);
    TimelineDocument document;
    ProjectModeComponent view (document);
    const auto guide = view.getGuideTopicBounds();

    const Rect areas[] = { guide.projectInfoArea, guide.cueViewModeArea, guide.newShellCueArea,
                           guide.cueDetailsArea, guide.difficultyArea, guide.statusArea, guide.dragToDawArea,
                           guide.scheduleBlockArea, guide.scheduleDatesArea, guide.workingDaysArea, guide.focusArea,
                           guide.projectSummaryArea, guide.averageOutputPerDayArea, guide.exportFormatArea,
                           guide.workingDaysLeftArea, guide.deadlineArea };

    for (const auto& area : areas)
        EXPECT_EQ (area, Rect (-8, -8, 16, 16));

    // The cue list area takes its position and height from the calendar but has a fixed width of
    // 286 px, so it keeps that width even when the calendar is empty.
    EXPECT_EQ (guide.cueListArea, Rect (-8, -8, 286, 16));
}

// The window's real size (1280 x 860) gives the view 1224 x 732, where the toolbar as drawn would
// put "Working Days v" 18 px over "Remove Schedule".
TEST (ProjectModeComponentLayout, ToolbarNarrowsInsteadOfOverlappingAt1224)
{
    // The gaps shrink from 6 to 2 px and the three buttons from 126 to 118 px, while the editors
    // keep 130. Traced from the block box: 388 + 108 + 2 = 498, then 630, 762, 882 and 1002, so
    // the last button ends at 1120 and leaves 20 px before the zoom box at 1140.
    Fixture f ({}, 1224, 732);
    const auto controls = f.access().controls();

    const std::map<juce::String, Rect> expected {
        { "scheduleBlockBox", { 388, 21, 108, 26 } },
        { "scheduleStartEditor", { 498, 21, 130, 26 } },
        { "scheduleEndEditor", { 630, 21, 130, 26 } },
        { "assignScheduleButton", { 762, 18, 118, 28 } },
        { "removeScheduleButton", { 882, 18, 118, 28 } },
        { "workingDaysButton", { 1002, 18, 118, 28 } },
        { "zoomBox", { 1140, 18, 76, 26 } },
    };

    for (const auto& [name, bounds] : expected)
        EXPECT_EQ (controls.at (name)->getBounds(), bounds) << name;
}

TEST (ProjectModeComponentLayout, NoTwoVisibleControlsOverlapDownToTheWindowMinimum)
{
    Fixture f;
    const auto controls = f.access().controls();
    // Filled once, at the fixture's size, and reused for all widths. A visible control with empty
    // bounds may be among them, but an empty rectangle intersects nothing and so can't fail the
    // check.
    std::vector<juce::Component*> shown;

    for (auto* child : f.view->getChildren())
        if (child->isVisible())
            shown.push_back (child);

    // These three are picked out because overlaps with them are partly intended. They are compared
    // by address, so they must be the same objects that are in the list of children.
    const auto* badge = controls.at ("dragToDawInfoButton");
    const auto* dragButton = controls.at ("dragToDawButton");
    const auto* calendar = controls.at ("calendar");

    // The window's minimum width of 1100 leaves the view 1044 px; 1224 and 1272 are named above.
    for (int width = 1044; width <= 1500; ++width)
    {
        f.view->setSize (width, 732);

        for (std::size_t i = 0; i < shown.size(); ++i)
        {
            // Starting at i + 1 visits every pair once and never compares a control with itself.
            // As the order in a pair follows the order of the children, the badge exception has to
            // test both arrangements.
            for (std::size_t j = i + 1; j < shown.size(); ++j)
            {
                const auto* first = shown[i];
                const auto* second = shown[j];

                // The info badge sits on the drag button's corner by design.
                if ((first == badge && second == dragButton) || (first == dragButton && second == badge))
                    continue;

                // In two rows the schedule cells, moved 3 px down, reach 2 px into the calendar's date
                // header (as the fixed arithmetic gives: a 22-px box at y 58 above a calendar at 78).
                if (first == calendar || second == calendar)
                {
                    // The calendar may stand on either side of the pair, so the other control is
                    // picked first. Just the height of the shared part is limited: the cells lie
                    // fully within the calendar's width, and their horizontal overlap is as wide
                    // as the cell.
                    const auto* other = first == calendar ? second : first;
                    const auto overlap = calendar->getBounds().getIntersection (other->getBounds());
                    EXPECT_LE (overlap.getHeight(), 2) << width << ": " << other->getBounds().toString();
                    continue;
                }

                EXPECT_FALSE (first->getBounds().intersects (second->getBounds()))
                    << width << ": " << first->getBounds().toString() << " and " << second->getBounds().toString();
            }
        }

        // Stops at the first width that fails. An overlap usually persists over a range of widths,
        // and the loop runs through 457 of them, so going on would bury the first report under
        // repetitions.
        if (HasFailure())
            break;
    }
}

//==============================================================================
// Painting

namespace
{
    // The view's own surfaces, without its children (so no text).
    juce::Image paintViewOnly (ProjectModeComponent& view)
    {
        // The image starts fully transparent, so the alpha of a pixel shows whether anything was
        // painted there. paint is called directly instead of painting the whole component tree,
        // which is what keeps the children out of the picture.
        juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
        juce::Graphics g (image);
        view.paint (g);
        return image;
    }

    bool isFill (juce::Colour pixel)
    {
        // The fill is the theme's green accent; the track beneath it is blue.
        return pixel.getGreen() > pixel.getBlue() + 20;
    }

    // Counts along the centre line of the bar, y 572 for the bar at (626, 566, 392, 13). One row
    // is enough to measure the width of the fill and stays away from the top and bottom edges.
    int filledPixelsInRow (const juce::Image& image, Rect bar)
    {
        int count = 0;

        for (int x = bar.getX(); x < bar.getRight(); ++x)
            if (isFill (image.getPixelAt (x, bar.getCentreY())))
                ++count;

        return count;
    }
} // namespace

TEST (ProjectModeComponentPaint, PanelSurfacesStandOutFromTheBackground)
{
    Fixture f;
    const auto image = paintViewOnly (*f.view);
    // The first lower panel ends at x 231 and the next starts at 236, so x 233 shows the bare
    // background. If the panel widths change, this point has to move with them or the comparisons
    // below lose their reference.
    const auto gap = image.getPixelAt (233, 600); // between PROJECT INFO and CUE DETAILS

    EXPECT_EQ (gap.getAlpha(), theme::background.withAlpha (0.96f).getAlpha());

    // One point in each of the five panels: calendar, project information, cue details, summary
    // and export. The test asks just for a colour different from the background, so it doesn't
    // depend on the exact shades.
    for (const auto& point : { juce::Point<int> (600, 250), juce::Point<int> (100, 600), juce::Point<int> (400, 600),
                               juce::Point<int> (800, 540), juce::Point<int> (1150, 690) })
        EXPECT_NE (image.getPixelAt (point.x, point.y), gap) << point.toString();
}

TEST (ProjectModeComponentPaint, CompletionBarFillFollowsTheRatio)
{
    struct Case
    {
        const char* name;
        std::vector<Cue> cues;
        // Two pixels narrower than the 392-px bar, for an edge of 1 px at either end. A third of
        // the music gives 10 / 30 of 390, which is 130.
        int expectedFill; // of the 390-px inner track
    };

    const Case cases[] = {
        { "no music", {}, 0 },
        { "nothing completed", { makeCue ("a", 30.0) }, 0 },
        { "a third", { makeCue ("a", 10.0, CueStatus::completed), makeCue ("b", 20.0) }, 130 },
        // A negative duration left in a file makes the ratio 1.5; the fill stops at the track.
        { "beyond one", { makeCue ("a", 3.0, CueStatus::completed), makeCue ("b", -1.0) }, 390 },
    };

    for (const auto& c : cases)
    {
        Fixture f (makeProject (date (2026, 1, 15), date (2026, 1, 31), c.cues));
        const auto bar = f.access().completionBar();
        // An assertion, since the expected pixel counts hold for this bar alone; with another
        // width the checks below would fail for the wrong reason.
        ASSERT_EQ (bar, Rect (626, 566, 392, 13));

        const auto image = paintViewOnly (*f.view);
        // One pixel of tolerance allows for the blended pixel where the fill ends.
        EXPECT_NEAR (filledPixelsInRow (image, bar), c.expectedFill, 1) << c.name;

        // The track is drawn whatever the ratio.
        EXPECT_NE (image.getPixelAt (bar.getRight() - 3, bar.getCentreY()),
                   image.getPixelAt (bar.getRight() - 3, bar.getY() - 3)) << c.name;
    }
}

TEST (ProjectModeComponentPaint, NoBarBeforeTheFirstLayout)
{
    RecordingDesktopServices desktop;
    ScopedDesktopServices scoped (desktop);
    TimelineDocument document;
    ProjectModeComponent view (document);

    juce::Image image (juce::Image::ARGB, 100, 100, true);
    juce::Graphics g (image);
    // paint has to cope with a view that has no size and an empty bar. The image has a size of its
    // own, so drawing at a wrong place would still have somewhere to go.
    view.paint (g);

    EXPECT_EQ (ProjectModeComponentTestAccess { view }.completionBar(), Rect());
}

//==============================================================================
// Control styling

TEST (ProjectModeComponentStyle, ButtonFontFollowsTheButtonHeight)
{
    Fixture f;
    auto& button = f.access().button ("saveProjectButton");
    auto& lookAndFeel = button.getLookAndFeel();

    // The font is 0.42 of the height, up to 13: a height of 30 gives 12.6, while 31 would give
    // 13.02 and is held at 13. The pair 30 and 31 therefore straddles the limit.
    const std::pair<int, float> cases[] = { { 22, 9.24f }, { 28, 11.76f }, { 30, 12.6f }, { 31, 13.0f }, { 60, 13.0f } };

    for (const auto& [height, fontHeight] : cases)
        EXPECT_NEAR (lookAndFeel.getTextButtonFont (button, height).getHeight(), fontHeight, 1.0e-4f) << height;
}

TEST (ProjectModeComponentStyle, ComboFontFollowsTheBoxHeightAndKind)
{
    Fixture f;
    auto a = f.access();

    // Here the factor is 0.48 and the limit 13.2: a height of 26 gives 12.48, while 28 would give
    // 13.44 and is held at 13.2.
    const std::pair<int, float> cases[] = { { 22, 10.56f }, { 25, 12.0f }, { 26, 12.48f }, { 28, 13.2f }, { 40, 13.2f } };

    for (auto* box : { &a.zoomBox(), &a.fpsBox() })
    {
        for (const auto& [height, fontHeight] : cases)
        {
            // The look and feel takes the height from the box itself, so the box is resized
            // directly. This overrides the bounds from the layout until the view is laid out
            // again.
            box->setSize (100, height);
            EXPECT_NEAR (box->getLookAndFeel().getComboBoxFont (*box).getHeight(), fontHeight, 1.0e-4f) << height;
        }
    }

    // Only the frame-rate box shows its text and its menu in the monospaced face.
    const auto mono = theme::timecodeFont (13.0f).getTypefaceName();
    const auto sans = theme::uiFont (13.0f).getTypefaceName();
    // If both fonts fell back to the same face, the checks below could not tell the boxes apart
    // and would pass or fail without meaning, so the test stops here.
    ASSERT_NE (mono, sans);
    EXPECT_EQ (a.fpsBox().getLookAndFeel().getComboBoxFont (a.fpsBox()).getTypefaceName(), mono);
    EXPECT_EQ (a.fpsBox().getLookAndFeel().getPopupMenuFont().getTypefaceName(), mono);
    EXPECT_EQ (a.zoomBox().getLookAndFeel().getComboBoxFont (a.zoomBox()).getTypefaceName(), sans);
    EXPECT_EQ (a.exportFormatBox().getLookAndFeel().getPopupMenuFont().getTypefaceName(), sans);
    // The loop above left this box 40 px high, and the menu font is still 13: it doesn't follow
    // the box.
    EXPECT_FLOAT_EQ (a.zoomBox().getLookAndFeel().getPopupMenuFont().getHeight(), 13.0f);
}

TEST (ProjectModeComponentStyle, EditorsAreStyledByKind)
{
    Fixture f;
    auto a = f.access();

    EXPECT_EQ (a.startDateEditor().getFont().getTypefaceName(), theme::timecodeFont (12.7f).getTypefaceName());
    EXPECT_FLOAT_EQ (a.startDateEditor().getFont().getHeight(), 12.7f);
    EXPECT_FLOAT_EQ (a.projectNameEditor().getFont().getHeight(), 12.8f);
    EXPECT_FALSE (a.projectNameEditor().isReadOnly());
    EXPECT_EQ (a.projectNameEditor().getBorder(), juce::BorderSize<int> (1, 6, 1, 6));
    EXPECT_EQ (a.projectNameEditor().findColour (juce::TextEditor::backgroundColourId), projectBlueDeep.withAlpha (0.88f));
    EXPECT_EQ (a.projectNameEditor().findColour (juce::TextEditor::focusedOutlineColourId), projectBlueGlow.withAlpha (0.9f));
}

//==============================================================================
// Project information form

namespace
{
    // A null field means that the editor is left alone, whereas an empty string is typed in and
    // clears it. The refusal cases need both, for example an empty number of reels beside an
    // untouched name.
    struct FormEdit
    {
        const char* name = nullptr;
        const char* reels = nullptr;
        const char* start = nullptr;
        const char* deadline = nullptr;
    };

    // The false argument suppresses the change notification, so typing alone commits nothing. The
    // caller has to call commitProjectInfo() or one of the editor callbacks afterwards.
    void typeInto (ProjectModeComponentTestAccess& a, const FormEdit& edit)
    {
        if (edit.name != nullptr) a.projectNameEditor().setText (edit.name, false);
        if (edit.reels != nullptr) a.reelsEditor().setText (edit.reels, false);
        if (edit.start != nullptr) a.startDateEditor().setText (edit.start, false);
        if (edit.deadline != nullptr) a.deadlineEditor().setText (edit.deadline, false);
    }
} // namespace

TEST (ProjectModeComponentForm, RefusalsShowTheFirstFailingRuleAndRevertTheForm)
{
    struct Case
    {
        FormEdit edit;
        const char* message;
    };

    // The rules are checked in the order name, reels, start format, deadline format, range. Cases
    // with two mistakes prove it: an empty name with 0 reels reports the name, and 0 reels with a
    // bad start date reports the reels. In the last case both dates are readable, and just their
    // order is wrong.
    const Case cases[] = {
        { { " \t ", "0", nullptr, nullptr }, "Project name is required." },
        { { nullptr, "", nullptr, nullptr }, "Number of reels must be at least 1." },
        { { nullptr, "0", "5-03-2026", nullptr }, "Number of reels must be at least 1." },
        { { nullptr, nullptr, "5-03-2026", nullptr }, "Start date must use DD-MM-YYYY format." },
        { { nullptr, nullptr, "05/03/2026", "bad" }, "Start date must use DD-MM-YYYY format." },
        { { nullptr, nullptr, nullptr, "31-02-2026" }, "Deadline must use DD-MM-YYYY format." },
        { { nullptr, nullptr, "10-03-2026", "01-03-2026" }, "Deadline must be on or after the start date." },
    };

    for (const auto& c : cases)
    {
        Fixture f (makeProject (date (2026, 3, 2), date (2026, 4, 30)));
        auto a = f.access();
        typeInto (a, c.edit);

        EXPECT_FALSE (a.commitProjectInfo()) << c.message;
        // Exactly one message, although several cases break two rules: checking ends with the
        // first failure.
        ASSERT_EQ (f.messages().size(), 1u) << c.message;
        EXPECT_EQ (f.messages().front(), juce::String ("Project Info: ") + c.message);
        EXPECT_EQ (f.desktop.last()->icon, MessageIcon::warning);

        // After a refusal all fields show the stored values again, including those that were
        // filled in correctly. A user's other unsaved entries are dropped together with the faulty
        // one.
        EXPECT_EQ (a.projectNameEditor().getText(), "Harbour Lights") << c.message;
        EXPECT_EQ (a.reelsEditor().getText(), "1") << c.message;
        EXPECT_EQ (a.startDateEditor().getText(), "02-03-2026") << c.message;
        EXPECT_EQ (a.deadlineEditor().getText(), "30-04-2026") << c.message;
        EXPECT_FALSE (f.document.isDirty()) << c.message;
        EXPECT_FALSE (f.document.getUndoManager().canUndo()) << c.message;
    }
}

TEST (ProjectModeComponentForm, AStoredFrameRateOutsideTheListBlocksEveryCommit)
{
    auto project = makeProject (date (2026, 3, 2), date (2026, 4, 30));
    // A rate that the box doesn't offer. It is written into the project before the view exists, as
    // a loaded document could contain it. The box shows the text but has no item for it, hence the
    // selected id 0 and the refused commit.
    project.getInfo().fps.label = "26";
    Fixture f (project);
    auto a = f.access();

    EXPECT_EQ (a.fpsBox().getText(), "26");
    EXPECT_EQ (a.fpsBox().getSelectedId(), 0);

    a.projectNameEditor().setText ("Renamed", false);
    EXPECT_FALSE (a.commitProjectInfo());
    ASSERT_EQ (f.messages().size(), 1u);
    EXPECT_EQ (f.messages().front(), "Project Info: FPS selection is invalid.");
    EXPECT_EQ (a.projectNameEditor().getText(), "Harbour Lights");

    // Picking a rate commits it, with the other fields.
    a.projectNameEditor().setText ("Renamed", false);
    // The synchronous notification runs the box's change handler before the call returns, and that
    // handler commits the whole form. The name had to be typed again just before, because the
    // refusal had put the old one back.
    a.fpsBox().setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (f.document.getProject().getInfo().fps.label, "25");
    EXPECT_EQ (f.document.getProject().getInfo().projectName, "Renamed");
}

TEST (ProjectModeComponentForm, CommitTrimsAndKeepsTheHiddenFields)
{
    Fixture f (makeProject (date (2026, 3, 2), date (2026, 4, 30)));
    auto a = f.access();

    a.projectNameEditor().setText ("  Night Train \n", false);
    a.reelsEditor().setText ("4", false);
    a.startDateEditor().setText (" 09-03-2026 ", false);
    EXPECT_TRUE (a.commitProjectInfo());

    // Type, director and composer have no visible field, so a commit must carry their stored
    // values over. A commit that built the information from the visible fields alone would clear
    // them.
    const auto& info = f.document.getProject().getInfo();
    EXPECT_EQ (info.projectName, "Night Train");
    EXPECT_EQ (info.projectType, "Series");
    EXPECT_EQ (info.director, "Ada Brandt");
    EXPECT_EQ (info.composer, "Ilse Maren");
    EXPECT_EQ (info.reels, 4);
    EXPECT_EQ (info.startDate, date (2026, 3, 9));
    // The commit updates the second copy of the start date too. If it changed just the project
    // information, the calendar would go on showing the old range.
    EXPECT_EQ (f.document.getProject().getCalendar().getStartDate(), date (2026, 3, 9));
    EXPECT_TRUE (f.document.isDirty());
    EXPECT_EQ (f.document.getUndoManager().getUndoDescription(), "Update Project Info");
    // Unsaved changes show in the title twice, as an asterisk and as the warning colour. With no
    // changes it has neither, as the next test checks.
    EXPECT_EQ (a.projectTitleLabel().getText(), "Night Train *");
    EXPECT_EQ (a.projectTitleLabel().findColour (juce::Label::textColourId), theme::warning);
    EXPECT_TRUE (f.messages().empty());
}

TEST (ProjectModeComponentForm, AnUnchangedCommitAddsNoUndoStep)
{
    Fixture f (makeProject (date (2026, 3, 2), date (2026, 4, 30)));
    auto a = f.access();

    EXPECT_TRUE (a.commitProjectInfo());
    // The trailing blank changes the text but not the date. The comparison is thus made on the
    // parsed values, and the document sees nothing new.
    a.startDateEditor().setText ("02-03-2026 ", false);
    EXPECT_TRUE (a.commitProjectInfo());

    EXPECT_FALSE (f.document.isDirty());
    EXPECT_FALSE (f.document.getUndoManager().canUndo());
    EXPECT_TRUE (f.messages().empty());
    EXPECT_EQ (a.projectTitleLabel().findColour (juce::Label::textColourId), projectBlueGlow);
}

TEST (ProjectModeComponentForm, ReturnAndFocusLossCommit)
{
    Fixture f (makeProject (date (2026, 3, 2), date (2026, 4, 30)));
    auto a = f.access();

    a.projectNameEditor().setText ("Night Train", false);
    // The callbacks are called directly, as the editor would call them. An unset one would throw
    // std::bad_function_call, so this also shows that they were assigned.
    a.projectNameEditor().onReturnKey();
    EXPECT_EQ (f.document.getProject().getInfo().projectName, "Night Train");

    a.reelsEditor().setText ("3", false);
    a.reelsEditor().onFocusLost();
    EXPECT_EQ (f.document.getProject().getInfo().reels, 3);

    // Nothing reacts to typing or to Escape.
    EXPECT_EQ (a.reelsEditor().onEscapeKey, nullptr);
    EXPECT_EQ (a.reelsEditor().onTextChange, nullptr);
}

TEST (ProjectModeComponentForm, ReelsBeyondTheIntRangeSaturate)
{
    Fixture f (makeProject (date (2026, 3, 2), date (2026, 4, 30)));
    auto a = f.access();

    // This number is too large for an int but fits in 64 bits; the 400 nines below fit in neither.
    // Both must end at the largest int, not wrap round to a small or negative count that the "at
    // least 1" rule would refuse or misread.
    a.reelsEditor().setText ("123456789012", false);
    EXPECT_TRUE (a.commitProjectInfo());
    EXPECT_EQ (f.document.getProject().getInfo().reels, std::numeric_limits<int>::max());

    a.reelsEditor().setText (juce::String::repeatedString ("9", 400), false);
    EXPECT_TRUE (a.commitProjectInfo());
    EXPECT_EQ (f.document.getProject().getInfo().reels, std::numeric_limits<int>::max());
    EXPECT_EQ (a.reelsEditor().getText(), "2147483647");
}

namespace
{
    // Calendar 15-01-2026 to 31-01-2026 with one cue scheduled 20-01 to 25-01.
    Project scheduledProject()
    {
        // The block ends six days before the deadline, so a deadline of 22-01 cuts through it
        // while one of 26-01 would still cover it.
        return makeProject (date (2026, 1, 15), date (2026, 1, 31), { makeCue ("1M1", 30.0) },
                            { block ("1M1", date (2026, 1, 20), date (2026, 1, 25)) });
    }
} // namespace

TEST (ProjectModeComponentForm, MovingTheDeadlineBeforeABlockAsksFirst)
{
    for (const auto answer : { 0, 1 })
    {
        // Each answer gets a new fixture, since accepting changes the document and would alter the
        // start of the second round. The result 1 stands for the first button, Continue, and 0 for
        // Cancel.
        Fixture f (scheduledProject());
        auto a = f.access();

        a.deadlineEditor().setText ("22-01-2026", false);
        // The question is asynchronous, so the call returns false before there is an answer. The
        // new dates must be kept with the question, because the form already shows the old ones
        // again by the time the answer comes.
        EXPECT_FALSE (a.commitProjectInfo());

        // Reverted while the question is open.
        EXPECT_EQ (a.deadlineEditor().getText(), "31-01-2026");
        auto* question = f.desktop.lastOf (RecordingDesktopServices::Kind::okCancel);
        ASSERT_NE (question, nullptr);
        EXPECT_EQ (question->icon, MessageIcon::warning);
        EXPECT_EQ (question->title, "Project Date Range Changed");
        EXPECT_EQ (question->message,
                   "One or more scheduled cues would fall outside the new project date range.\n\nContinue anyway?");
        EXPECT_EQ (question->buttons, juce::StringArray ({ "Continue", "Cancel" }));
        EXPECT_EQ (question->associatedComponent, f.view.get());

        f.desktop.answer (answer);

        const auto& project = f.document.getProject();
        EXPECT_EQ (project.getInfo().deadline, answer == 1 ? date (2026, 1, 22) : date (2026, 1, 31));
        EXPECT_EQ (project.getCalendar().getDeadline(), answer == 1 ? date (2026, 1, 22) : date (2026, 1, 31));
        EXPECT_EQ (f.document.getUndoManager().canUndo(), answer == 1);
        EXPECT_EQ (a.deadlineEditor().getText(), answer == 1 ? "22-01-2026" : "31-01-2026");
        // Continuing moves the range but not the block: it still ends on 25-01, three days after
        // the new deadline. Nothing is shortened or removed.
        ASSERT_EQ (project.getScheduleAssignments().size(), 1u);
        EXPECT_EQ (project.getScheduleAssignments().front().endDate, date (2026, 1, 25));
        EXPECT_TRUE (f.messages().empty());
    }
}

TEST (ProjectModeComponentForm, AnImpossibleDeadlineAsksThenRefuses)
{
    Fixture f (scheduledProject());
    auto a = f.access();
    // Queued before the commit, so a question raised by it is answered with 1 without a call to
    // answer(). The pump after the commit lets that answer and what follows from it run.
    f.desktop.scriptedResults.push_back (1);

    a.deadlineEditor().setText ("31-02-2026", false);
    EXPECT_FALSE (a.commitProjectInfo());
    RecordingDesktopServices::pumpMessages();

    // Agreeing to continue doesn't skip the rules. The date is checked after the answer as well,
    // the message is shown once, and the stored deadline stays.
    ASSERT_EQ (f.messages().size(), 1u);
    EXPECT_EQ (f.messages().front(), "Project Info: Deadline must use DD-MM-YYYY format.");
    EXPECT_EQ (f.document.getProject().getInfo().deadline, date (2026, 1, 31));
    EXPECT_EQ (a.deadlineEditor().getText(), "31-01-2026");
}

TEST (ProjectModeComponentForm, QuestionOnlyWhenTheRangeChangesAroundValidBlocks)
{
    struct Case
    {
        const char* name;
        std::vector<ScheduleAssignment> blocks;
        FormEdit edit;
        bool asks;
    };

    // The question needs a changed range and a valid block that sticks out of it. A range of 16-01
    // to 26-01 still holds the block from 20-01 to 25-01, while a start of 21-01 doesn't. The last
    // three blocks would be cut by their new deadline, but one lacks an id, one ends before it
    // starts and one has an empty date, so they don't count.
    const Case cases[] = {
        // Blocks already outside the stored range do not matter while the dates stay.
        { "name only", { block ("1M1", date (2026, 2, 3), date (2026, 2, 9)) }, { "Renamed", nullptr, nullptr, nullptr }, false },
        { "range still covers the block", { block ("1M1", date (2026, 1, 20), date (2026, 1, 25)) },
          { nullptr, nullptr, "16-01-2026", "26-01-2026" }, false },
        { "start after the block's start", { block ("1M1", date (2026, 1, 20), date (2026, 1, 25)) },
          { nullptr, nullptr, "21-01-2026", nullptr }, true },
        { "block without an id", { block ("", date (2026, 1, 20), date (2026, 1, 25)) },
          { nullptr, nullptr, nullptr, "21-01-2026" }, false },
        { "block ending before it starts", { block ("1M1", date (2026, 1, 25), date (2026, 1, 20)) },
          { nullptr, nullptr, nullptr, "21-01-2026" }, false },
        { "block with an empty date", { block ("1M1", LocalDate {}, date (2026, 1, 20)) },
          { nullptr, nullptr, nullptr, "19-01-2026" }, false },
    };

    for (const auto& c : cases)
    {
        Fixture f (makeProject (date (2026, 1, 15), date (2026, 1, 31), { makeCue ("1M1", 30.0) }, c.blocks));
        auto a = f.access();
        typeInto (a, c.edit);

        // Each case has two possible outcomes: either the commit goes through at once and marks
        // the document, or the question is open and nothing has changed yet. The three checks must
        // agree on the same one.
        EXPECT_EQ (a.commitProjectInfo(), ! c.asks) << c.name;
        EXPECT_EQ (f.desktop.requestsOf (RecordingDesktopServices::Kind::okCancel).size(), c.asks ? 1u : 0u) << c.name;
        EXPECT_EQ (f.document.isDirty(), ! c.asks) << c.name;
    }
}

TEST (ProjectModeComponentForm, AnsweringAfterTheViewIsGoneDoesNothing)
{
    RecordingDesktopServices desktop;
    ScopedDesktopServices scoped (desktop);
    TimelineDocument document;
    document.newProject (scheduledProject());

    {
        // The inner block ends the view's life while its question is still open. The desktop and
        // the document are declared outside it, so both still exist when the answer is given.
        ProjectModeComponent view (document);
        ProjectModeComponentTestAccess a { view };
        a.deadlineEditor().setText ("22-01-2026", false);
        EXPECT_FALSE (a.commitProjectInfo());
    }

    // The stored answer callback runs now, after its view has been destroyed. It has to notice
    // that and do nothing, rather than reach into the dead view or change the document without it.
    desktop.answer (1);
    EXPECT_EQ (document.getProject().getInfo().deadline, date (2026, 1, 31));
    EXPECT_FALSE (document.isDirty());
}

TEST (ProjectModeComponentForm, DisplayDatesParseAndFormat)
{
    // After trimming, the text must have two-digit day and month, dashes and a four-digit year, so
    // nine or eleven characters are refused. Reading a number stops at the first other character,
    // which is why "1x" passes as day 1. The result must also exist in the calendar: 29-02 is
    // taken for 2024 and refused for 2025.
    const std::pair<const char*, LocalDate> parsed[] = {
        { "05-03-2025", date (2025, 3, 5) },
        { "  05-03-2025 \t", date (2025, 3, 5) },
        { "29-02-2024", date (2024, 2, 29) },
        { "31-12-9999", date (9999, 12, 31) },
        { "1x-02-2025", date (2025, 2, 1) },
        { "5-03-2025", {} },
        { "05/03/2025", {} },
        { "30-02-2024", {} },
        { "29-02-2025", {} },
        { "00-01-2025", {} },
        { "01-13-2025", {} },
        { "01-01-0000", {} },
        { "", {} },
        { "05-03-20255", {} },
    };

    for (const auto& [text, expected] : parsed)
        EXPECT_EQ (ProjectModeComponentTestAccess::parseDisplayDate (text), expected) << text;

    // The year is padded to four digits, so 99 becomes "0099", and a longer one is written in
    // full. A date that doesn't exist gives an empty text, as does an empty date. A five-digit
    // year can be displayed but would be refused if typed back in.
    const std::pair<LocalDate, const char*> formatted[] = {
        { date (2025, 3, 5), "05-03-2025" },
        { date (99, 1, 1), "01-01-0099" },
        { date (12345, 6, 7), "07-06-12345" },
        { date (2025, 2, 30), "" },
        { {}, "" },
    };

    for (const auto& [value, expected] : formatted)
        EXPECT_EQ (ProjectModeComponentTestAccess::formatDate (value), expected) << expected;
}

//==============================================================================
// Summary

TEST (ProjectModeComponentSummary, FiguresCountFromToday)
{
    // Today is Thursday 15-01-2026. Saturday 17-01 is listed as non-working; Sunday 18-01 is not.
    auto project = makeProject (date (2026, 1, 1), date (2026, 1, 31),
                                { makeCue ("a", 600.0, CueStatus::completed), makeCue ("b", 1200.0) });
    // Just the first of these days matters: 10-01 lies before today and 02-02 after the deadline.
    // From 15-01 to 31-01 there are 17 days with both ends counted, less one makes 16. Weekends
    // count as working days unless they are listed, and the list needs no particular order.
    project.getCalendar().setNonWorkingDays ({ date (2026, 1, 17), date (2026, 1, 10), date (2026, 2, 2) });
    Fixture f (project);

    const std::map<juce::String, juce::String> expected {
        { "TOTAL MUSIC", "30:00" },  { "COMPLETED MUSIC", "10:00" }, { "REMAINING MUSIC", "20:00" },
        { "WORKING DAYS LEFT", "16" }, { "DEADLINE", "31-01-2026" }, { "COMPLETION", "33%" },
        { "TOTAL CUES", "2" },       { "COMPLETED CUES", "1" },      { "REMAINING CUES", "1" },
        { "AVG OUTPUT / DAY", "1:15" },
    };

    // The average is the remaining music divided by the working days left: 1200 s / 16 = 75 s,
    // shown as "1:15". Completion is measured by duration and not by number of cues: 600 of 1800 s
    // is 33 %, although one of two cues is done.
    EXPECT_EQ (f.access().summary(), expected);
    EXPECT_NEAR (f.access().completionRatio(), 1.0 / 3.0, 1.0e-12);
}

TEST (ProjectModeComponentSummary, WorkingDaysLeftCases)
{
    struct Case
    {
        const char* name;
        LocalDate start;
        LocalDate deadline;
        std::vector<LocalDate> nonWorking;
        const char* expected;
    };

    // Counting starts at today or at the start date, whichever is later, and includes the
    // deadline. For "start in the past" that is 15-01 to 20-01, six days, less the listed 16-01;
    // the listed 01-01 is already over. An unusable range gives 0 instead of a negative number.
    const Case cases[] = {
        { "future range", date (2026, 2, 2), date (2026, 2, 8), {}, "7" },
        { "one future day", date (2026, 2, 2), date (2026, 2, 2), {}, "1" },
        { "one listed future day", date (2026, 2, 2), date (2026, 2, 2), { date (2026, 2, 2) }, "0" },
        { "deadline passed", date (2025, 12, 1), date (2026, 1, 14), {}, "0" },
        { "deadline today", date (2025, 12, 1), date (2026, 1, 15), {}, "1" },
        { "start in the past", date (2020, 1, 1), date (2026, 1, 20), { date (2026, 1, 1), date (2026, 1, 16) }, "5" },
        { "invalid deadline", date (2026, 2, 2), {}, {}, "0" },
        { "deadline before start", date (2026, 2, 8), date (2026, 2, 2), {}, "0" },
    };

    for (const auto& c : cases)
    {
        auto project = makeProject (c.start, c.deadline);
        project.getCalendar().setNonWorkingDays (c.nonWorking);
        Fixture f (project);
        EXPECT_EQ (f.access().summary().at ("WORKING DAYS LEFT"), c.expected) << c.name;
        // These projects have no cues, so the average is zero throughout. The cases with no
        // working days left also show that the division by zero days is avoided.
        EXPECT_EQ (f.access().summary().at ("AVG OUTPUT / DAY"), "0:00") << c.name;
    }
}

TEST (ProjectModeComponentSummary, TodayIsReadAtEveryRefresh)
{
    Fixture f (makeProject (date (2026, 1, 1), date (2026, 1, 31)));
    EXPECT_EQ (f.access().summary().at ("WORKING DAYS LEFT"), "17");

    // The clock moves on but the view isn't told, so the refresh has to read the date again. From
    // 30-01 to 31-01 leaves 2 days; a date kept from construction would still give 17.
    f.desktop.setToday (2026, 1, 30);
    f.view->refresh();
    EXPECT_EQ (f.access().summary().at ("WORKING DAYS LEFT"), "2");
}

TEST (ProjectModeComponentSummary, MusicDurationsAndCompletionRound)
{
    struct Case
    {
        double seconds;
        const char* music;
    };

    // Seconds are rounded before they are split, so 3599.5 becomes 3600 and moves up to "1:00:00"
    // instead of showing 60 seconds. Negative totals show as zero. The huge one is capped at 9e18
    // s, which still fits in 64 bits and makes 2.5e15 hours.
    const Case cases[] = { { 0.0, "0:00" },        { 89.5, "1:30" },      { 3599.4, "59:59" },
                           { 3599.5, "1:00:00" },  { 3725.0, "1:02:05" }, { 43200.0, "12:00:00" },
                           { -5.0, "0:00" },       { 1.0e300, "2500000000000000:00:00" } };

    for (const auto& c : cases)
    {
        Fixture f (makeProject (date (2026, 1, 1), date (2026, 1, 31), { makeCue ("a", c.seconds) }));
        EXPECT_EQ (f.access().summary().at ("TOTAL MUSIC"), c.music) << c.seconds;
    }

    // Halves round up: 1 of 8 s is 12.5 % and shows as 13 %, and 1 of 200 s is 0.5 % and shows as
    // 1 %. Without any music there is nothing to divide by, and the figure is 0 %.
    const std::pair<std::vector<Cue>, const char*> completions[] = {
        { {}, "0%" },
        { { makeCue ("a", 1.0, CueStatus::completed), makeCue ("b", 7.0) }, "13%" },
        { { makeCue ("a", 1.0, CueStatus::completed), makeCue ("b", 199.0) }, "1%" },
        { { makeCue ("a", 5.0, CueStatus::completed), makeCue ("b", 2.0, CueStatus::completed) }, "100%" },
    };

    for (const auto& [cues, text] : completions)
    {
        Fixture f (makeProject (date (2026, 1, 1), date (2026, 1, 31), cues));
        EXPECT_EQ (f.access().summary().at ("COMPLETION"), text);
    }
}

// Every day from 0001 to 9999 with 50,000 listed days: the count goes through the sorted list, not
// day by day. The expected figure comes from Python's proleptic calendar (date.toordinal).
TEST (ProjectModeComponentSummary, WorkingDaysOverTheWholeCalendar)
{
    auto project = makeProject (date (1, 1, 1), date (9999, 12, 31));
    std::vector<LocalDate> listed;
    // Just differences between day numbers are used, so it doesn't matter which day the numbering
    // starts from.
    const auto firstDay = LocalDate { 1, 1, 1 }.toDayNumber();

    // Steps of 73 days spread the entries over nearly the whole range: the last lies 3,649,927
    // days after the first, still before the end of 9999. They are added in ascending order
    // without duplicates.
    for (int k = 0; k < 50000; ++k)
        listed.push_back (LocalDate::fromDayNumber (firstDay + 73 * k));

    project.getCalendar().setNonWorkingDays (listed);
    Fixture f (project);

    // From 15-01-2026 to the end of 9999 there are 2,912,429 days. The first 10,132 listed days
    // are already past, which leaves 39,868 to subtract: 2,912,429 - 39,868 = 2,872,561.
    EXPECT_EQ (f.access().summary().at ("WORKING DAYS LEFT"), "2872561");
    EXPECT_EQ (f.access().summary().at ("DEADLINE"), "31-12-9999");
}

//==============================================================================
// Selection

namespace
{
    // The ids run from c1 upwards, so cue cN stands in row N - 1. The selection tests rely on this
    // when they turn an expected index into an id.
    Project projectWithCues (int count)
    {
        std::vector<Cue> cues;

        for (int i = 1; i <= count; ++i)
            cues.push_back (makeCue ("c" + std::to_string (i), 10.0 * i));

        return makeProject (date (2026, 1, 15), date (2026, 2, 28), cues);
    }
} // namespace

TEST (ProjectModeComponentSelection, NoCuesMeansNoSelection)
{
    Fixture f;
    auto a = f.access();

    EXPECT_EQ (f.view->getNumRows(), 0);
    // A refresh of an empty project must not select row 0 as a fallback, since there is no such
    // row.
    f.view->refresh();
    EXPECT_EQ (a.selectedCueIndex(), -1);
    EXPECT_EQ (a.cueListBox().getNumSelectedRows(), 0);
}

TEST (ProjectModeComponentSelection, CalendarReportsDriveTheSelection)
{
    struct Step
    {
        std::string cueId;
        int blockIndex;
        int expectedCue;
        int expectedBlock;
    };

    // The cue details keep the block index inside the shown cue's blocks: c2 has three, and
    // without a cue the index falls back to 0.
    const Step steps[] = {
        { "c2", 0, 1, 0 },  { "c2", 2, 1, 2 },  { "c3", -4, 2, 0 },
        { "", 0, -1, 0 },   { "gone", 1, -1, 0 }, { "c1", 0, 0, 0 },
    };

    auto project = projectWithCues (3);
    // All three blocks belong to c2, so it alone accepts a block index above 0. The other cues
    // have no blocks, and for them any index ends at 0.
    project.setScheduleAssignments ({ block ("c2", date (2026, 1, 15), date (2026, 1, 16)),
                                      block ("c2", date (2026, 1, 19), date (2026, 1, 20)),
                                      block ("c2", date (2026, 1, 21), date (2026, 1, 22)) });
    Fixture f (project);
    auto a = f.access();

    for (const auto& step : steps)
    {
        // Called as the calendar calls it when the user picks a block. An empty or unknown id
        // clears the selection instead of keeping the previous one, and the negative block index
        // is brought up to 0.
        a.calendar().onCueBlockSelected (CueId::fromString (step.cueId), step.blockIndex);
        EXPECT_EQ (a.selectedCueIndex(), step.expectedCue) << step.cueId;
        EXPECT_EQ (a.selectedScheduleBlockIndex(), step.expectedBlock) << step.cueId;
        EXPECT_EQ (a.cueListBox().getSelectedRow(), step.expectedCue) << step.cueId;
        // The selection is held in the view, in the list box and in the calendar, and all three
        // must agree after every report. Index 1 corresponds to "c2", and no selection to an empty
        // id.
        EXPECT_EQ (a.calendar().getSelectedCueId().toString(),
                   step.expectedCue < 0 ? "" : "c" + std::to_string (step.expectedCue + 1)) << step.cueId;
    }
}

TEST (ProjectModeComponentSelection, RefreshAfterTheListShrinks)
{
    struct Case
    {
        const char* name;
        int before;         // cues, with the last selected through the calendar
        int after;          // cues in the project the refresh finds
        // The value -99 is a marker of this test, meaning that the view's own index is left as it
        // was. It can't be -1, because that is a real index value meaning no selection.
        int indexBeforeRefresh;
        int expected;
    };

    const Case cases[] = {
        // The list's own row is past the end too: it reports none, and the clamp does not survive.
        { "last cue removed", 3, 2, -99, -1 },
        // An opened project: the open flow sets 0, but the list drops its row 4 and reports none.
        { "five replaced by three", 5, 3, 0, -1 },
        { "five replaced by six", 5, 6, 0, 0 },
        // The list had no row past the end: the clamp holds and row 0 is selected.
        { "index past the end, list inside", 1, 3, 7, 0 },
    };

    for (const auto& c : cases)
    {
        Fixture f (projectWithCues (c.before));
        auto a = f.access();
        a.calendar().onCueBlockSelected (CueId::fromString ("c" + std::to_string (c.before)), 0);
        ASSERT_EQ (a.selectedCueIndex(), c.before - 1) << c.name;

        // The document gets the new project while the view still holds its old rows and selection.
        // That mismatch is what the following refresh has to resolve.
        f.document.newProject (projectWithCues (c.after));

        if (c.indexBeforeRefresh != -99)
            a.selectedCueIndex() = c.indexBeforeRefresh;

        f.view->refresh();
        EXPECT_EQ (a.selectedCueIndex(), c.expected) << c.name;
        EXPECT_EQ (a.cueListBox().getSelectedRow(), c.expected) << c.name;
        // Wherever a selection survives in these cases, it is row 0, so "c1" is the one possible
        // id.
        EXPECT_EQ (a.calendar().getSelectedCueId().toString(), c.expected < 0 ? "" : "c1") << c.name;
    }
}

TEST (ProjectModeComponentSelection, UndoOfTheSelectedLastCueLeavesNoSelection)
{
    Fixture f (projectWithCues (2));
    auto a = f.access();
    ASSERT_TRUE (f.document.addCue (makeCue ("c3", 5.0)).succeeded());
    // The cue was added to the document behind the view, so the view must be refreshed before the
    // calendar can report c3 as a known cue.
    f.view->refresh();
    a.calendar().onCueBlockSelected (CueId::fromString ("c3"), 0);
    ASSERT_EQ (a.selectedCueIndex(), 2);

    ASSERT_TRUE (f.document.undo());
    f.view->refresh();
    EXPECT_EQ (a.selectedCueIndex(), -1);
}

TEST (ProjectModeComponentSelection, ScheduleChangesClampTheIndex)
{
    Fixture f (projectWithCues (3));
    auto a = f.access();
    a.calendar().onCueBlockSelected (CueId::fromString ("c3"), 0);

    // The calendar deleting the selected cue: first an empty selection, then the change.
    ASSERT_TRUE (f.document.removeCue (CueId::fromString ("c3")).succeeded());
    // The order matches the calendar's: the cue has already left the document when the empty
    // selection is reported, and the change report follows. The second report must not select
    // another cue in its place.
    a.calendar().onCueBlockSelected (CueId(), 0);
    a.calendar().onScheduleChanged();
    EXPECT_EQ (a.selectedCueIndex(), -1);

    // Without the empty report the index moves to the new last cue.
    a.calendar().onCueBlockSelected (CueId::fromString ("c2"), 0);
    // Puts the index past the end by hand: c1 and c2 remain, so 1 is the last valid one. A
    // schedule change moves such an index to the last cue, whereas the refresh test above sees an
    // index of 7 among three cues end at 0.
    a.selectedCueIndex() = 5;
    a.calendar().onScheduleChanged();
    EXPECT_EQ (a.selectedCueIndex(), 1);
}

TEST (ProjectModeComponentSelection, OpenInCalculatorFindsTheCueOrDoesNothing)
{
    Fixture f (projectWithCues (3));
    auto a = f.access();

    // Not set yet: nothing happens.
    a.calendar().onOpenInCalculator (CueId::fromString ("c2"));

    std::vector<std::string> opened;
    // Set after the first call, so that call ran with no handler and had to be ignored. The lambda
    // records ids in a local vector by reference, which is sound because nothing calls it after
    // the test's last line.
    f.view->onOpenCueInCalculator = [&opened] (const Cue& cue) { opened.push_back (cue.id.toString()); };

    a.calendar().onOpenInCalculator (CueId::fromString ("c2"));
    a.calendar().onOpenInCalculator (CueId::fromString ("vanished"));
    a.calendar().onOpenInCalculator (CueId());

    // Of the three calls with a handler set, just the one with an existing id gets through. An
    // unknown or empty id must not reach the handler, as there is no cue to pass to it.
    EXPECT_EQ (opened, std::vector<std::string> { "c2" });
}

TEST (ProjectModeComponentSelection, ListRowsAndTheirTexts)
{
    Fixture f (projectWithCues (4));
    EXPECT_EQ (f.view->getNumRows(), 4);

    // This format gives plain seconds with three decimals even above a minute, unlike the summary,
    // which splits its totals into minutes and hours.
    EXPECT_EQ (ProjectModeComponentTestAccess::formatDuration (0.0), "0.000 s");
    EXPECT_EQ (ProjectModeComponentTestAccess::formatDuration (125.5), "125.500 s");
    EXPECT_EQ (ProjectModeComponentTestAccess::formatDuration (83.25), "83.250 s");
    EXPECT_EQ (ProjectModeComponentTestAccess::statusToText (CueStatus::completed), "Completed");
    EXPECT_EQ (ProjectModeComponentTestAccess::statusToText (CueStatus::inProgress), "In Progress");
    EXPECT_EQ (ProjectModeComponentTestAccess::difficultyToText (CueDifficulty::complex), "Complex");
    EXPECT_EQ (ProjectModeComponentTestAccess::difficultyToText (CueDifficulty::difficult), "Difficult");
    // A value outside the named ones falls back to "Standard" instead of an empty text.
    EXPECT_EQ (ProjectModeComponentTestAccess::difficultyToText (static_cast<CueDifficulty> (7)), "Standard");

    // A row outside the list paints nothing; a row inside paints its panel.
    juce::Image image (juce::Image::ARGB, 300, 58, true);
    {
        juce::Graphics g (image);
        // The list has four rows, so row 4 is the first one past the end. A list box may ask for
        // such rows to fill the space below its last entry, and the view must not look up a cue
        // for them.
        f.view->paintListBoxItem (4, g, 300, 58, false);
    }
    EXPECT_EQ (image.getPixelAt (150, 29).getAlpha(), 0);
    {
        juce::Graphics g (image);
        // Uses the same image again, which the call before left transparent. Each drawing context
        // ends with its block, before the pixels are read.
        f.view->paintListBoxItem (0, g, 300, 58, true);
    }
    EXPECT_NE (image.getPixelAt (8, 29).getAlpha(), 0);
}

TEST (ProjectModeComponentClose, ClosesAtOnceUntilTheFileFlowsArrive)
{
    Fixture f;
    int closed = 0;
    // The callback runs before the call returns, without a question and without pumping messages.
    // The second callback is null here, so this path must not call it.
    f.view->confirmApplicationClose ([&closed] { ++closed; }, nullptr);
    EXPECT_EQ (closed, 1);
}

} // namespace quorvel
