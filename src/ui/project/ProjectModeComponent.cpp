#include "ui/project/ProjectModeComponent.h"

#include "app/theme/Theme.h"
#include "core/FrameRateOption.h"
#include "core/WholeNumberText.h"
#include "export/ExportText.h"
#include "project/ScheduleEngine.h"
#include "ui/DesktopServices.h"
#include "ui/project/ProjectPalette.h"
#include "ui/project/ProjectPanelPainting.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <utility>

namespace quorvel
{

namespace
{
    // Text buttons and text editors of the Project view: small blue-tinted panels.
    class ProjectControlLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& background,
                                   bool highlighted, bool down) override
        {
            const auto base = down ? background.brighter (0.1f)
                                   : (highlighted ? background.brighter (0.045f) : background);
            theme::drawPanel (g, button.getLocalBounds().toFloat().reduced (0.5f), base.brighter (0.035f),
                              base.darker (0.11f),
                              button.findColour (juce::ComboBox::outlineColourId).withAlpha (0.72f), 2.0f, 0.7f);
        }

        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override
        {
            return theme::uiFont (std::min (13.0f, static_cast<float> (buttonHeight) * 0.42f), juce::Font::plain);
        }

        void fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override
        {
            const auto background = editor.findColour (juce::TextEditor::backgroundColourId);
            theme::drawPanel (g, juce::Rectangle<int> (width, height).toFloat().reduced (0.5f),
                              background.brighter (0.018f), background.darker (0.09f),
                              editor.findColour (juce::TextEditor::outlineColourId).withAlpha (0.68f), 2.0f, 0.7f);
        }

        void drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override
        {
            const auto focused = editor.hasKeyboardFocus (true);
            const auto colour = focused ? editor.findColour (juce::TextEditor::focusedOutlineColourId).withAlpha (0.78f)
                                        : editor.findColour (juce::TextEditor::outlineColourId).withAlpha (0.42f);
            g.setColour (colour);
            g.drawRoundedRectangle (juce::Rectangle<int> (width, height).toFloat().reduced (0.5f), 2.0f,
                                    focused ? 1.0f : 0.7f);
        }
    };

    // Combo boxes of the Project view; the frame-rate box uses the monospaced face for its text and
    // its menu.
    class ProjectComboLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        explicit ProjectComboLookAndFeel (bool numericFont) : useNumericFont (numericFont) {}

        juce::Font getPopupMenuFont() override
        {
            return useNumericFont ? theme::timecodeFont (13.0f, juce::Font::plain) : theme::uiFont (13.0f, juce::Font::plain);
        }

        void drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box) override
        {
            const auto background = box.findColour (juce::ComboBox::backgroundColourId);
            theme::drawPanel (g, juce::Rectangle<int> (width, height).toFloat().reduced (0.5f),
                              background.brighter (0.018f), background.darker (0.09f),
                              box.findColour (juce::ComboBox::outlineColourId).withAlpha (0.68f), 2.0f, 0.7f);

            const juce::Rectangle<float> arrowArea (static_cast<float> (width - 18), static_cast<float> (height / 2 - 2),
                                                    7.0f, 5.0f);
            juce::Path arrow;
            arrow.startNewSubPath (arrowArea.getTopLeft());
            arrow.lineTo (arrowArea.getCentreX(), arrowArea.getBottom());
            arrow.lineTo (arrowArea.getTopRight());
            g.setColour (theme::textMuted.brighter (0.12f));
            g.strokePath (arrow, juce::PathStrokeType (1.35f));
        }

        juce::Font getComboBoxFont (juce::ComboBox& box) override
        {
            const auto size = std::min (13.2f, static_cast<float> (box.getHeight()) * 0.48f);
            return useNumericFont ? theme::timecodeFont (size, juce::Font::plain) : theme::uiFont (size, juce::Font::plain);
        }

        void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override
        {
            label.setBounds (7, 1, box.getWidth() - 28, box.getHeight() - 2);
            label.setFont (getComboBoxFont (box));
            label.setJustificationType (juce::Justification::centredLeft);
            label.setColour (juce::Label::textColourId, box.findColour (juce::ComboBox::textColourId));
        }

    private:
        bool useNumericFont = false;
    };

    ProjectControlLookAndFeel& projectControlLookAndFeel()
    {
        static ProjectControlLookAndFeel instance;
        return instance;
    }

    ProjectComboLookAndFeel& projectNumericComboLookAndFeel()
    {
        static ProjectComboLookAndFeel instance (true);
        return instance;
    }

    ProjectComboLookAndFeel& projectTextComboLookAndFeel()
    {
        static ProjectComboLookAndFeel instance (false);
        return instance;
    }

    void styleCaption (juce::Label& label, const juce::String& text)
    {
        label.setText (text, juce::dontSendNotification);
        label.setColour (juce::Label::textColourId, projectBlueGlow.withAlpha (0.8f));
        label.setFont (theme::captionFont (9.6f));
    }

    void styleFieldLabel (juce::Label& label, const juce::String& text)
    {
        label.setText (text, juce::dontSendNotification);
        label.setColour (juce::Label::textColourId, theme::textMuted.withAlpha (0.78f));
        label.setFont (theme::uiFont (9.6f, juce::Font::plain));
    }

    void styleToolbarLabel (juce::Label& label, const juce::String& text)
    {
        styleFieldLabel (label, text);
    }

    void styleSummaryValue (juce::Label& label)
    {
        label.setColour (juce::Label::textColourId, theme::text);
        label.setFont (theme::timecodeFont (12.0f, juce::Font::bold));
        label.setJustificationType (juce::Justification::centredLeft);
    }

    void styleButton (juce::TextButton& button, juce::Colour colour)
    {
        const auto accent = colour == theme::accentStrong;
        button.setColour (juce::TextButton::buttonColourId, accent ? projectBlueStrong : projectBlueDeep);
        button.setColour (juce::ComboBox::outlineColourId,
                          accent ? projectBlueGlow.withAlpha (0.78f) : projectBorder.withAlpha (0.62f));
        button.setColour (juce::TextButton::textColourOffId, accent ? theme::text : theme::textMuted);
        button.setLookAndFeel (&projectControlLookAndFeel());
    }

    void configureComboBox (juce::ComboBox& box, bool numeric)
    {
        box.setColour (juce::ComboBox::backgroundColourId, projectBlueDeep.withAlpha (0.88f));
        box.setColour (juce::ComboBox::textColourId, theme::text);
        box.setColour (juce::ComboBox::outlineColourId, projectBorder.withAlpha (0.62f));
        box.setJustificationType (juce::Justification::centredLeft);
        box.setLookAndFeel (numeric ? static_cast<juce::LookAndFeel*> (&projectNumericComboLookAndFeel())
                                    : &projectTextComboLookAndFeel());
    }

    void configureEditor (juce::TextEditor& editor, bool readOnly, bool numeric)
    {
        editor.setColour (juce::TextEditor::backgroundColourId, projectBlueDeep.withAlpha (0.88f));
        editor.setColour (juce::TextEditor::outlineColourId, projectBorder.withAlpha (0.62f));
        editor.setColour (juce::TextEditor::focusedOutlineColourId, projectBlueGlow.withAlpha (0.9f));
        editor.setColour (juce::TextEditor::textColourId, theme::text);
        editor.setColour (juce::TextEditor::highlightColourId, projectBlueStrong.withAlpha (0.38f));
        editor.setColour (juce::TextEditor::highlightedTextColourId, theme::text);
        editor.setFont (readOnly || numeric ? theme::timecodeFont (12.7f, juce::Font::plain)
                                            : theme::uiFont (12.8f, juce::Font::plain));
        editor.setReadOnly (readOnly);
        editor.setBorder (juce::BorderSize<int> (1, 6, 1, 6));
        editor.setLookAndFeel (&projectControlLookAndFeel());
    }

    // Whole seconds, halves away from zero; negative and non-numbers are 0, and values beyond
    // 64 bits stop there.
    std::int64_t roundedWholeSeconds (double seconds)
    {
        if (! (seconds > 0.0))
            return 0;

        const auto rounded = std::round (seconds);
        return rounded >= 9.0e18 ? static_cast<std::int64_t> (9.0e18) : static_cast<std::int64_t> (rounded);
    }

    juce::String formatMusicDuration (double seconds)
    {
        const auto total = roundedWholeSeconds (seconds);
        const auto hours = total / 3600;
        const auto minutes = (total / 60) % 60;
        const auto secondsPart = total % 60;
        const auto twoDigits = [] (std::int64_t value) { return juce::String (value).paddedLeft ('0', 2); };

        if (hours == 0)
            return juce::String (minutes) + ":" + twoDigits (secondsPart);

        return juce::String (hours) + ":" + twoDigits (minutes) + ":" + twoDigits (secondsPart);
    }

    juce::String dragToDawInfoTooltip()
    {
        const auto eighthNote = juce::String::charToString (static_cast<juce::juce_wchar> (0x266a));
        return juce::String ("Drag to DAW exports the selected musical cue directly to your DAW or desktop as a Standard MIDI File.\n\n"
                             "Export options (Tempo Map, Meter Map and Markers) are configured in Settings.\n\n"
                             "Only cues displaying the ")
               + eighthNote + " symbol are ready for Drag to DAW export.\n\nIf the " + eighthNote
               + " symbol is not visible, open the cue in Calculator and select an export-ready solution using Perfect Fit or Cue Optimiser.";
    }

    juce::String completionText (double ratio)
    {
        const auto percent = std::isfinite (ratio) ? std::clamp (std::round (ratio * 100.0), -1.0e9, 1.0e9) : 0.0;
        return juce::String (static_cast<std::int64_t> (percent)) + "%";
    }

    // Label above, value below, cells split from the left with 4-px gaps taken from the later cells.
    void layoutLabelledCells (juce::Rectangle<int> row, std::initializer_list<std::pair<juce::Component*, juce::Component*>> cells)
    {
        const auto count = static_cast<int> (cells.size());
        int index = 0;

        for (const auto& [label, value] : cells)
        {
            auto cell = row;

            if (index < count - 1)
            {
                cell = row.removeFromLeft (row.getWidth() / (count - index));
                row.removeFromLeft (4);
            }

            label->setBounds (cell.removeFromTop (11));
            value->setBounds (cell);
            ++index;
        }
    }

    void layoutFormField (juce::Rectangle<int> row, juce::Component& label, juce::Component& field)
    {
        label.setBounds (row.removeFromTop (12));
        field.setBounds (row.removeFromTop (25));
    }

    juce::Rectangle<int> unionOfBounds (std::initializer_list<juce::Rectangle<int>> rectangles)
    {
        juce::Rectangle<int> result;

        for (const auto& r : rectangles)
        {
            if (r.isEmpty())
                continue;

            result = result.isEmpty() ? r : result.getUnion (r);
        }

        return result;
    }

    juce::Rectangle<int> guideArea (std::initializer_list<const juce::Component*> components,
                                    juce::Rectangle<int> extra = {})
    {
        juce::Rectangle<int> result;

        for (const auto* component : components)
            result = unionOfBounds ({ result, component->getBounds() });

        return unionOfBounds ({ result, extra }).expanded (8);
    }

    struct ViewSplit
    {
        juce::Rectangle<int> calendarPanel;
        juce::Rectangle<int> projectInfoPanel;
        juce::Rectangle<int> cueDetailsPanel;
        juce::Rectangle<int> summaryPanel;
        juce::Rectangle<int> exportPanel;
    };

    // Layout and painting must agree on the panels, so both start here.
    ViewSplit splitView (juce::Rectangle<int> localBounds)
    {
        ViewSplit split;
        auto area = localBounds.reduced (4);
        split.calendarPanel = area.removeFromTop (juce::jlimit (350, 540, area.getHeight() * 68 / 100));
        area.removeFromTop (4);

        const auto width = area.getWidth();
        split.projectInfoPanel = area.removeFromLeft (std::max (190, width * 18 / 100));
        area.removeFromLeft (5);
        split.cueDetailsPanel = area.removeFromLeft (std::max (260, width * 30 / 100));
        area.removeFromLeft (5);
        split.summaryPanel = area.removeFromLeft (std::max (300, width * 32 / 100));
        area.removeFromLeft (5);
        split.exportPanel = area;
        return split;
    }

    constexpr int oneRowToolbarMinimumWidth = 1030;
    constexpr int scheduleButtonWidth = 126;
    constexpr int scheduleGap = 6;
    constexpr int narrowedScheduleGap = 2;
    constexpr int scheduleCellsWidth = 108 + 130 + 130;
} // namespace

//==============================================================================
ProjectModeComponent::ProjectModeComponent (TimelineDocument& sharedDocument)
    : document (sharedDocument),
      calendar (sharedDocument)
{
    if (! document.hasOpenProject())
        document.newProject (makeDefaultProject());

    setOpaque (false);
    initialiseControls();
    refresh();
}

ProjectModeComponent::~ProjectModeComponent()
{
    calendar.onVisibleRangeChanged = nullptr;
    calendar.onCueBlockSelected = nullptr;
    calendar.onOpenInCalculator = nullptr;
    calendar.onScheduleChanged = nullptr;
    dragToDawButton.onDragStart = nullptr;

    cueListBox.setModel (nullptr);

    for (auto* button : { &newProjectButton, &openProjectButton, &saveProjectButton, &saveProjectAsButton,
                          &cueOrderButton, &scheduleViewButton, &newShellCueButton, &workingDaysButton,
                          &assignScheduleButton, &removeScheduleButton, static_cast<juce::TextButton*> (&dragToDawButton) })
    {
        button->onClick = nullptr;
        button->setLookAndFeel (nullptr);
    }

    for (auto* editor : { &projectNameEditor, &projectTypeEditor, &directorEditor, &composerEditor, &reelsEditor,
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

    openChooser.reset();
    saveAsChooser.reset();
    exportChooser.reset();
}

//==============================================================================
Project ProjectModeComponent::makeDefaultProject()
{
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
        styleButton (*button, theme::card);
        addAndMakeVisible (*button);
    }

    // The emphasised view button marks the calendar's row order, which starts as cue order.
    styleButton (cueOrderButton, theme::accentStrong);
    styleButton (newShellCueButton, theme::accentStrong);

    configureComboBox (zoomBox, false);
    zoomBox.addItem ("Day", 1);
    zoomBox.addItem ("Week", 2);
    zoomBox.addItem ("Month", 3);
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
    exportFormatBox.setSelectedId (0, juce::dontSendNotification);
    addAndMakeVisible (exportFormatBox);
}

void ProjectModeComponent::initialiseCalendar()
{
    addAndMakeVisible (calendar);
    calendar.setHeaderVisible (false);
    calendar.onVisibleRangeChanged = [this] (const juce::String& text)
    {
        visibleRangeLabel.setText (text, juce::dontSendNotification);
    };
}

void ProjectModeComponent::initialiseCueList()
{
    cueListBox.setModel (this);
    cueListBox.setRowHeight (58);
    cueListBox.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    cueListBox.setColour (juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (cueListBox);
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

    for (auto* editor : { &cueNameEditor, &cueNumberEditor, &reelEditor, &notesEditor })
        configureEditor (*editor, false, false);

    for (auto* editor : { &timecodeInEditor, &timecodeOutEditor, &durationEditor })
        configureEditor (*editor, true, false);

    for (auto* editor : { &scheduleStartEditor, &scheduleEndEditor })
        configureEditor (*editor, false, true);

    notesEditor.setMultiLine (true, true);
    notesEditor.setReturnKeyStartsNewLine (true);
    configureComboBox (scheduleBlockBox, false);

    for (auto* editor : { &cueNameEditor, &cueNumberEditor, &reelEditor, &timecodeInEditor, &timecodeOutEditor,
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
        editor->onReturnKey = [this, editor]
        {
            commitCueDetails();
            leaveFieldAfterReturn (*editor);
        };
    }

    for (auto* editor : { &cueNameEditor, &cueNumberEditor, &reelEditor, &notesEditor })
        editor->onFocusLost = [this] { commitCueDetails(); };

    difficultyBox.onChange = [this] { commitCueDetails(); };
    statusBox.onChange = [this] { commitCueDetails(); };
    scheduleBlockBox.onChange = [this]
    {
        if (refreshing)
            return;

        selectedScheduleBlockIndex = std::max (0, scheduleBlockBox.getSelectedId() - 1);
        refreshCueDetails();
    };

    workingDaysButton.onClick = [this] { showWorkingDaysMenu(); };
    assignScheduleButton.onClick = [this] { assignSelectedCueSchedule(); };
    removeScheduleButton.onClick = [this] { removeSelectedCueSchedule(); };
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
        editor->onReturnKey = [this, editor]
        {
            commitProjectInfo();
            leaveFieldAfterReturn (*editor);
        };
        editor->onFocusLost = [this] { commitProjectInfo(); };
    }

    fpsBox.onChange = [this] { commitProjectInfo(); };
}

void ProjectModeComponent::leaveFieldAfterReturn (juce::TextEditor& editor)
{
    // A box the commit opened holds the focus now, and gives it back when it closes.
    if (! editor.hasKeyboardFocus (true))
        return;

    // Given away, the focus would rest on no component, and no shortcut would be heard until a
    // click: the screen that hears them takes it, as it does after a dialog.
    for (auto* screen = getParentComponent(); screen != nullptr; screen = screen->getParentComponent())
    {
        if (screen->getWantsKeyboardFocus() && screen->isShowing())
        {
            screen->grabKeyboardFocus();
            return;
        }
    }

    editor.giveAwayKeyboardFocus();
}

//==============================================================================
void ProjectModeComponent::resized()
{
    const auto split = splitView (getLocalBounds());

    for (auto* hidden : std::initializer_list<juce::Component*> { &cueListCaption, &cueListBox, &cueTimelineCaption,
                                                                  &visibleRangeLabel, &projectTitleLabel,
                                                                  &projectTypeLabel, &directorLabel, &composerLabel,
                                                                  &projectTypeEditor, &directorEditor, &composerEditor,
                                                                  &exportFormatLabel })
        hidden->setBounds ({});

    layoutToolbar (split.calendarPanel);

    {
        auto area = split.projectInfoPanel.reduced (6, 5);
        projectInfoCaption.setBounds (area.removeFromTop (16));
        area.removeFromTop (4);

        for (auto [label, field] : { std::pair<juce::Component*, juce::Component*> { &projectNameLabel, &projectNameEditor },
                                     { &startDateLabel, &startDateEditor },
                                     { &deadlineLabel, &deadlineEditor } })
        {
            layoutFormField (area.removeFromTop (37), *label, *field);
            area.removeFromTop (3);
        }

        auto row = area.removeFromTop (37);
        const auto left = row.removeFromLeft (std::max (58, (row.getWidth() - 5) / 2));
        row.removeFromLeft (5);
        layoutFormField (left, fpsLabel, fpsBox);
        layoutFormField (row, reelsLabel, reelsEditor);
    }

    {
        auto area = split.cueDetailsPanel.reduced (6, 5);
        cueDetailsCaption.setBounds (area.removeFromTop (16));
        area.removeFromTop (3);

        auto row = area.removeFromTop (37);
        layoutFormField (row.removeFromLeft (row.getWidth() * 11 / 20 - 5), cueNameLabel, cueNameEditor);
        row.removeFromLeft (5);
        layoutFormField (row.removeFromLeft ((row.getWidth() - 5) / 2), cueNumberLabel, cueNumberEditor);
        row.removeFromLeft (5);
        cueIdentityLabel.setBounds (row);
        area.removeFromTop (3);

        for (auto cells : { std::array<std::pair<juce::Component*, juce::Component*>, 3> {
                                { { &reelLabel, &reelEditor }, { &difficultyLabel, &difficultyBox }, { &statusLabel, &statusBox } } },
                            std::array<std::pair<juce::Component*, juce::Component*>, 3> {
                                { { &timecodeInLabel, &timecodeInEditor },
                                  { &timecodeOutLabel, &timecodeOutEditor },
                                  { &durationLabel, &durationEditor } } } })
        {
            auto thirds = area.removeFromTop (37);
            area.removeFromTop (3);
            layoutFormField (thirds.removeFromLeft ((thirds.getWidth() - 10) / 3), *cells[0].first, *cells[0].second);
            thirds.removeFromLeft (5);
            layoutFormField (thirds.removeFromLeft ((thirds.getWidth() - 5) / 2), *cells[1].first, *cells[1].second);
            thirds.removeFromLeft (5);
            layoutFormField (thirds, *cells[2].first, *cells[2].second);
        }

        notesLabel.setBounds (area.removeFromTop (12));

        auto strip = area.removeFromBottom (30);
        area.removeFromBottom (4);
        const auto dragArea = strip.removeFromRight (142);
        strip.removeFromRight (6);
        notesEditor.setBounds (strip);
        dragToDawButton.setBounds (dragArea);
        dragToDawInfoButton.setBounds (dragArea.getRight() - 20, dragArea.getY() + 2, 16, 16);
        dragToDawInfoButton.toFront (false);
    }

    {
        auto area = split.summaryPanel.reduced (6, 5);
        projectSummaryCaption.setBounds (area.removeFromTop (16));
        area.removeFromTop (4);
        layoutLabelledCells (area.removeFromTop (42), { { &totalMusicLabel, &totalMusicValue },
                                                        { &completedMusicLabel, &completedMusicValue },
                                                        { &remainingMusicLabel, &remainingMusicValue } });
        area.removeFromTop (8);
        completionLabel.setBounds (area.removeFromTop (13));
        completionBarBounds = area.removeFromTop (13);
        completionValue.setBounds (completionBarBounds);
        completionValue.toFront (false);
        area.removeFromTop (15);
        layoutLabelledCells (area.removeFromTop (42), { { &totalCuesLabel, &totalCuesValue },
                                                        { &completedCuesLabel, &completedCuesValue },
                                                        { &remainingCuesLabel, &remainingCuesValue },
                                                        { &averageOutputLabel, &averageOutputValue } });
    }

    {
        auto area = split.exportPanel.reduced (6, 5);
        exportCaption.setBounds (area.removeFromTop (16));
        area.removeFromTop (5);
        exportFormatBox.setBounds (area.removeFromTop (26));
        area.removeFromTop (7);

        for (auto [left, right] : { std::pair<juce::Component*, juce::Component*> { &newProjectButton, &openProjectButton },
                                    { &saveProjectButton, &saveProjectAsButton } })
        {
            auto row = area.removeFromTop (24);
            left->setBounds (row.removeFromLeft ((row.getWidth() - 5) / 2));
            row.removeFromLeft (5);
            right->setBounds (row);
            area.removeFromTop (5);
        }

        area.removeFromTop (11);
        layoutLabelledCells (area.removeFromTop (38), { { &workingDaysLeftLabel, &workingDaysLeftValue },
                                                        { &summaryDeadlineLabel, &summaryDeadlineValue } });
    }
}

void ProjectModeComponent::layoutToolbar (juce::Rectangle<int> calendarPanel)
{
    auto area = calendarPanel.reduced (4, 3);
    const auto twoRows = area.getWidth() < oneRowToolbarMinimumWidth;
    auto strip = area.removeFromTop (twoRows ? 70 : 39);
    area.removeFromTop (1);

    auto row1 = twoRows ? strip.removeFromTop (33) : strip;

    if (twoRows)
        strip.removeFromTop (4);

    auto rest = row1;

    {
        auto focusGroup = rest.removeFromRight (76);
        focusLabel.setBounds (focusGroup.removeFromTop (11));
        zoomBox.setBounds (focusGroup.removeFromTop (26));
        rest.removeFromRight (18);
    }

    {
        const auto slot = rest.removeFromLeft (CalendarScheduleComponent::cueColumnWidth);
        auto group = juce::Rectangle<int> (214, row1.getHeight())
                         .withPosition (slot.getX() + (slot.getWidth() - 214) / 2, row1.getY() + 1);
        viewLabel.setBounds (group.removeFromTop (11));
        auto buttons = group.removeFromTop (26);
        cueOrderButton.setBounds (buttons.removeFromLeft (102));
        buttons.removeFromLeft (4);
        scheduleViewButton.setBounds (buttons.removeFromLeft (102));
    }

    if (twoRows)
    {
        auto rightSide = rest;
        workingDaysButton.setBounds (rightSide.removeFromRight (scheduleButtonWidth).withTrimmedTop (11));
        rightSide.removeFromRight (6);
        newShellCueButton.setBounds (rightSide.removeFromRight (86).withTrimmedTop (11));
    }
    else
    {
        const auto x = rest.getX() + 110;
        const auto scheduleRight = scheduleViewButton.getRight();
        newShellCueButton.setBounds (scheduleRight + std::max (0, (x - scheduleRight - 86) / 2), row1.getY() + 11, 86, 26);
    }

    auto scheduleRow = twoRows ? strip : rest.withTrimmedLeft (110);

    // The row as drawn needs room for the three cells, three buttons and their gaps. In one row
    // "Working Days v" shares it; where it would not fit, the gaps and then the buttons narrow so
    // that no control covers another.
    auto gap = scheduleGap;
    auto buttonWidth = scheduleButtonWidth;
    const auto buttonsInRow = twoRows ? 2 : 3;
    const auto fitsAsDrawn = twoRows || scheduleRow.getWidth() >= scheduleCellsWidth + 3 * scheduleButtonWidth + 4 * scheduleGap;

    if (! fitsAsDrawn)
    {
        const auto gaps = buttonsInRow + 2;
        gap = std::max (narrowedScheduleGap,
                        (scheduleRow.getWidth() - scheduleCellsWidth - buttonsInRow * scheduleButtonWidth) / gaps);
        buttonWidth = std::clamp ((scheduleRow.getWidth() - scheduleCellsWidth - gaps * gap) / buttonsInRow, 0,
                                  scheduleButtonWidth);
    }

    const auto placeCell = [] (juce::Rectangle<int> cell, juce::Component& label, juce::Component& control)
    {
        cell.translate (0, 3);
        label.setBounds (cell.removeFromTop (11));
        control.setBounds (cell.removeFromTop (26));
    };

    placeCell (scheduleRow.removeFromLeft (108), scheduleBlockLabel, scheduleBlockBox);
    scheduleRow.removeFromLeft (gap);
    placeCell (scheduleRow.removeFromLeft (130), scheduleStartLabel, scheduleStartEditor);
    scheduleRow.removeFromLeft (gap);
    placeCell (scheduleRow.removeFromLeft (130), scheduleEndLabel, scheduleEndEditor);
    scheduleRow.removeFromLeft (gap);
    assignScheduleButton.setBounds (scheduleRow.removeFromLeft (buttonWidth).withTrimmedTop (11));
    scheduleRow.removeFromLeft (gap);
    removeScheduleButton.setBounds (scheduleRow.removeFromLeft (buttonWidth).withTrimmedTop (11));

    if (! twoRows)
    {
        if (fitsAsDrawn)
        {
            workingDaysButton.setBounds (juce::Rectangle<int> (scheduleRow.getX() + (scheduleRow.getWidth() - scheduleButtonWidth) / 2,
                                                               row1.getY(), scheduleButtonWidth, row1.getHeight())
                                             .withTrimmedTop (11));
        }
        else
        {
            scheduleRow.removeFromLeft (gap);
            workingDaysButton.setBounds (scheduleRow.removeFromLeft (buttonWidth).withTrimmedTop (11));
        }
    }

    calendar.setBounds (area);
}

//==============================================================================
void ProjectModeComponent::paint (juce::Graphics& g)
{
    const auto split = splitView (getLocalBounds());

    paintProjectPanels (g, getLocalBounds(), theme::background.withAlpha (0.96f),
                        { { split.calendarPanel, projectBlueDeep.withAlpha (0.78f), theme::backgroundLift.withAlpha (0.78f),
                            projectBorder.withAlpha (0.52f) },
                          { split.projectInfoPanel, theme::card.withAlpha (0.66f), projectBlueDeep.withAlpha (0.42f),
                            projectBorder.withAlpha (0.42f) },
                          { split.cueDetailsPanel, theme::cardElevated.withAlpha (0.66f), projectBlueDeep.withAlpha (0.44f),
                            projectBorder.withAlpha (0.40f) },
                          { split.summaryPanel, theme::card.withAlpha (0.58f), projectBlueDeep.withAlpha (0.38f),
                            projectBorder.withAlpha (0.38f) },
                          { split.exportPanel, theme::card.withAlpha (0.54f), projectBlueDeep.withAlpha (0.36f),
                            projectBorder.withAlpha (0.36f) } });

    paintProjectSummaryBars (g);
}

void ProjectModeComponent::paintProjectSummaryBars (juce::Graphics& g)
{
    if (completionBarBounds.isEmpty())
        return;

    const auto track = completionBarBounds.toFloat().reduced (0.5f);
    g.setColour (projectBlueDeep.withAlpha (0.82f));
    g.fillRoundedRectangle (track, 2.0f);
    g.setColour (projectBorder.withAlpha (0.55f));
    g.drawRoundedRectangle (track, 2.0f, 0.7f);

    if (! (summaryCompletionRatio > 0.0))
        return;

    auto fill = completionBarBounds.toFloat().reduced (1.0f);
    fill.setWidth (fill.getWidth() * static_cast<float> (std::clamp (summaryCompletionRatio, 0.0, 1.0)));
    g.setColour (theme::accentStrong.withAlpha (0.92f));
    g.fillRoundedRectangle (fill, 2.0f);
    g.setColour (theme::accentGlow.withAlpha (0.38f));
    g.drawRoundedRectangle (fill, 2.0f, 0.6f);
}

ProjectModeComponent::GuideTopicBounds ProjectModeComponent::getGuideTopicBounds() const
{
    GuideTopicBounds bounds;
    bounds.projectInfoArea = guideArea ({ &projectInfoCaption, &projectNameLabel, &startDateLabel, &deadlineLabel,
                                          &fpsLabel, &reelsLabel, &projectNameEditor, &startDateEditor,
                                          &deadlineEditor, &fpsBox, &reelsEditor });
    bounds.cueListArea = calendar.getBounds().withWidth (CalendarScheduleComponent::cueColumnWidth).expanded (8);
    bounds.cueViewModeArea = guideArea ({ &viewLabel, &cueOrderButton, &scheduleViewButton });
    bounds.newShellCueArea = guideArea ({ &newShellCueButton });
    bounds.cueDetailsArea = guideArea ({ &cueDetailsCaption, &cueNameLabel, &cueNumberLabel, &reelLabel,
                                         &cueNameEditor, &cueNumberEditor, &reelEditor });
    bounds.difficultyArea = guideArea ({ &difficultyLabel, &difficultyBox });
    bounds.statusArea = guideArea ({ &statusLabel, &statusBox });
    bounds.dragToDawArea = guideArea ({ &dragToDawButton });
    bounds.scheduleBlockArea = guideArea ({ &scheduleBlockLabel, &scheduleBlockBox });
    bounds.scheduleDatesArea = guideArea ({ &scheduleStartLabel, &scheduleStartEditor, &scheduleEndLabel,
                                            &scheduleEndEditor });
    bounds.workingDaysArea = guideArea ({ &workingDaysButton });
    bounds.focusArea = guideArea ({ &focusLabel, &zoomBox });
    bounds.projectSummaryArea = guideArea ({ &projectSummaryCaption, &totalMusicLabel, &completedMusicLabel,
                                             &remainingMusicLabel, &totalMusicValue, &completedMusicValue,
                                             &remainingMusicValue, &totalCuesLabel, &completedCuesLabel,
                                             &remainingCuesLabel, &totalCuesValue, &completedCuesValue,
                                             &remainingCuesValue },
                                           completionBarBounds);
    bounds.averageOutputPerDayArea = guideArea ({ &averageOutputLabel, &averageOutputValue });
    bounds.exportFormatArea = guideArea ({ &exportCaption, &exportFormatBox });
    bounds.workingDaysLeftArea = guideArea ({ &workingDaysLeftLabel, &workingDaysLeftValue });
    bounds.deadlineArea = guideArea ({ &summaryDeadlineLabel, &summaryDeadlineValue });
    return bounds;
}

//==============================================================================
void ProjectModeComponent::initialiseProjectInfoControls()
{
    styleFieldLabel (projectNameLabel, "PROJECT NAME");
    styleFieldLabel (projectTypeLabel, "PROJECT TYPE");
    styleFieldLabel (directorLabel, "DIRECTOR");
    styleFieldLabel (composerLabel, "COMPOSER");
    styleFieldLabel (fpsLabel, "FPS");
    styleFieldLabel (reelsLabel, "REELS");
    styleFieldLabel (startDateLabel, "START DATE");
    styleFieldLabel (deadlineLabel, "DEADLINE");

    for (auto* label : { &projectNameLabel, &projectTypeLabel, &directorLabel, &composerLabel, &fpsLabel,
                         &reelsLabel, &startDateLabel, &deadlineLabel })
        addAndMakeVisible (*label);

    for (auto* label : { &projectTypeLabel, &directorLabel, &composerLabel })
        label->setVisible (false);

    for (auto* editor : { &projectNameEditor, &projectTypeEditor, &directorEditor, &composerEditor })
        configureEditor (*editor, false, false);

    for (auto* editor : { &reelsEditor, &startDateEditor, &deadlineEditor })
        configureEditor (*editor, false, true);

    reelsEditor.setInputRestrictions (0, "0123456789");

    for (auto* editor : { &projectNameEditor, &projectTypeEditor, &directorEditor, &composerEditor, &reelsEditor,
                          &startDateEditor, &deadlineEditor })
        addAndMakeVisible (*editor);

    for (auto* editor : { &projectTypeEditor, &directorEditor, &composerEditor })
        editor->setVisible (false);

    configureComboBox (fpsBox, true);

    for (const auto& option : getFrameRateOptions())
        fpsBox.addItem (option.label, fpsBox.getNumItems() + 1);

    addAndMakeVisible (fpsBox);
}

void ProjectModeComponent::refreshProjectInfo()
{
    const juce::ScopedValueSetter<bool> filling (refreshing, true);
    const auto& info = document.getProject().getInfo();

    projectNameEditor.setStoredText (info.projectName);
    projectTypeEditor.setStoredText (info.projectType);
    directorEditor.setStoredText (info.director);
    composerEditor.setStoredText (info.composer);
    fpsBox.setText (juce::String::fromUTF8 (info.fps.label.c_str()), juce::dontSendNotification);
    reelsEditor.setText (juce::String (info.reels), juce::dontSendNotification);
    startDateEditor.setText (formatDate (info.startDate), juce::dontSendNotification);
    deadlineEditor.setText (formatDate (info.deadline), juce::dontSendNotification);

    const auto dirty = document.isDirty();
    const auto name = info.projectName.empty() ? juce::String ("Untitled Project")
                                               : juce::String::fromUTF8 (info.projectName.c_str());
    projectTitleLabel.setText (dirty ? name + " *" : name, juce::dontSendNotification);
    projectTitleLabel.setColour (juce::Label::textColourId, dirty ? theme::warning : projectBlueGlow);
    projectInfoAsFilled = projectInfoTexts();
}

juce::StringArray ProjectModeComponent::projectInfoTexts() const
{
    return { projectNameEditor.getText(), projectTypeEditor.getText(), directorEditor.getText(),
             composerEditor.getText(),    reelsEditor.getText(),       startDateEditor.getText(),
             deadlineEditor.getText() };
}

void ProjectModeComponent::refreshProjectSummary()
{
    const auto& project = document.getProject();
    const auto stats = project.calculateStatsFrom (todayLocalDate());
    summaryCompletionRatio = stats.completionRatio();

    totalMusicValue.setText (formatMusicDuration (stats.totalSeconds), juce::dontSendNotification);
    completedMusicValue.setText (formatMusicDuration (stats.completedSeconds), juce::dontSendNotification);
    remainingMusicValue.setText (formatMusicDuration (stats.remainingSeconds), juce::dontSendNotification);
    workingDaysLeftValue.setText (juce::String (stats.workingDaysLeft), juce::dontSendNotification);
    summaryDeadlineValue.setText (formatDate (project.getCalendar().getDeadline()), juce::dontSendNotification);
    completionValue.setText (completionText (summaryCompletionRatio), juce::dontSendNotification);
    totalCuesValue.setText (juce::String (stats.totalCues), juce::dontSendNotification);
    completedCuesValue.setText (juce::String (stats.completedCues), juce::dontSendNotification);
    remainingCuesValue.setText (juce::String (stats.remainingCues), juce::dontSendNotification);
    averageOutputValue.setText (formatMusicDuration (stats.requiredSecondsPerDay), juce::dontSendNotification);

    repaint (completionBarBounds.expanded (2));
}

bool ProjectModeComponent::commitProjectInfo()
{
    if (refreshing)
        return true;

    if (fpsBox.getSelectedId() == 0)
    {
        showDocumentResult ("Project Info", ProjectDocumentResult::failure (ProjectDocumentErrorCode::invalidProjectData,
                                                                           "FPS selection is invalid.", {}));
        refreshProjectInfo();
        return false;
    }

    const auto& project = document.getProject();
    const auto previousStart = project.getCalendar().getStartDate();
    const auto previousDeadline = project.getCalendar().getDeadline();

    auto info = project.getInfo();
    info.projectName = projectNameEditor.getStoredTextAsString().trim().toStdString();
    info.projectType = projectTypeEditor.getStoredTextAsString().trim().toStdString();
    info.director = directorEditor.getStoredTextAsString().trim().toStdString();
    info.composer = composerEditor.getStoredTextAsString().trim().toStdString();
    info.fps = frameRateFromLabel (fpsBox.getText());
    info.reels = readWholeNumber (reelsEditor.getText().trim()).value;
    info.startDate = parseDisplayDate (startDateEditor.getText().trim());
    info.deadline = parseDisplayDate (deadlineEditor.getText().trim());

    const auto rangeChanged = previousStart != info.startDate || previousDeadline != info.deadline;

    if (rangeChanged)
    {
        const auto& blocks = project.getScheduleAssignments();
        const auto blockFallsOutside = std::any_of (blocks.begin(), blocks.end(), [&info] (const ScheduleAssignment& block)
        {
            return block.hasValidDateRange() && (block.startDate < info.startDate || block.endDate > info.deadline);
        });

        if (blockFallsOutside)
        {
            askDateRangeQuestion (info);
            return false;
        }
    }

    const auto result = document.updateProjectInfo (info);

    if (result.succeeded())
    {
        refresh();
        return true;
    }

    showDocumentResult ("Project Info", result);
    refreshProjectInfo();
    return false;
}

bool ProjectModeComponent::commitPendingEdit()
{
    if (refreshing)
        return true;

    // Read before the cue's commit refreshes the form.
    const auto infoTyped = projectInfoTexts() != projectInfoAsFilled;
    const auto cueCommit = commitTypedCueDetails();

    if (cueCommit == TypedCommit::refused)
    {
        refreshCueDetails();
        return false;
    }

    // A commit of the form that succeeds refreshes the whole view.
    const auto infoCommitted = ! infoTyped || commitProjectInfo();

    if (cueCommit == TypedCommit::committed && ! (infoTyped && infoCommitted))
        refresh();

    return infoCommitted;
}

void ProjectModeComponent::askDateRangeQuestion (const ProjectInfo& newInfo)
{
    refreshProjectInfo();

    desktopServices().askOkCancel (
        MessageIcon::warning, "Project Date Range Changed",
        "One or more scheduled cues would fall outside the new project date range.\n\nContinue anyway?", "Continue",
        "Cancel", this,
        [safeThis = juce::Component::SafePointer<ProjectModeComponent> (this), newInfo] (int result)
        {
            auto* view = safeThis.getComponent();

            if (view == nullptr || result == 0)
                return;

            const auto update = view->document.updateProjectInfo (newInfo);

            if (update.succeeded())
            {
                view->refresh();
                return;
            }

            view->showDocumentResult ("Project Info", update);
            view->refreshProjectInfo();
        });
}

void ProjectModeComponent::showDocumentResult (const juce::String& title, const ProjectDocumentResult& result)
{
    auto message = result.message.empty() ? juce::String ("The project operation could not be completed.")
                                          : juce::String::fromUTF8 (result.message.c_str());

    if (! result.details.empty() && result.details.front() != result.message)
        message << "\n\n" << juce::String::fromUTF8 (result.details.front().c_str());

    desktopServices().showMessage (MessageIcon::warning, title, message, nullptr);
}

FrameRateSetting ProjectModeComponent::frameRateFromLabel (const juce::String& label)
{
    const auto& option = findFrameRate (label);
    FrameRateSetting setting;
    setting.label = option.label.toStdString();
    setting.framesPerSecond = option.framesPerSecond;
    setting.dropFrame = option.dropFrame;
    return setting;
}

LocalDate ProjectModeComponent::parseDisplayDate (const juce::String& text)
{
    const auto trimmed = text.trim();

    if (trimmed.length() != 10 || trimmed[2] != '-' || trimmed[5] != '-')
        return {};

    const LocalDate date { trimmed.substring (6, 10).getIntValue(), trimmed.substring (3, 5).getIntValue(),
                           trimmed.substring (0, 2).getIntValue() };
    return date.isValid() ? date : LocalDate {};
}

juce::String ProjectModeComponent::formatDate (LocalDate date)
{
    if (! date.isValid())
        return {};

    return juce::String (date.day).paddedLeft ('0', 2) + "-" + juce::String (date.month).paddedLeft ('0', 2) + "-"
           + juce::String (date.year).paddedLeft ('0', 4);
}

//==============================================================================
void ProjectModeComponent::refresh()
{
    const auto cueCount = static_cast<int> (document.getProject().getCues().size());

    if (selectedCueIndex >= cueCount)
        selectedCueIndex = cueCount == 0 ? -1 : 0;

    refreshProjectInfo();
    refreshProjectSummary();

    const auto* selected = getSelectedCue();
    calendar.setSelectedCueId (selected != nullptr ? selected->id : CueId());
    calendar.refresh();

    cueListBox.updateContent();
    cueListBox.selectRow (selectedCueIndex, false, true);

    refreshCueDetails();
    repaint();
}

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

int ProjectModeComponent::findCueIndex (const CueId& cueId) const
{
    const auto& cues = document.getProject().getCues();

    for (std::size_t index = 0; index < cues.size(); ++index)
        if (cues[index].id == cueId)
            return static_cast<int> (index);

    return -1;
}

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
        case CueDifficulty::standard:
        default: return "Standard";
    }
}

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

    auto content = panel.toNearestInt().reduced (12, 8);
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
    selectedCueIndex = lastRowSelected;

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

    refreshCueDetails();
    repaint();
}

void ProjectModeComponent::handleOpenInCalculator (const CueId& cueId)
{
    if (! commitPendingEdit())
        return;

    const auto index = findCueIndex (cueId);

    if (index >= 0 && onOpenCueInCalculator)
        onOpenCueInCalculator (document.getProject().getCues()[static_cast<std::size_t> (index)]);
}

void ProjectModeComponent::handleScheduleChanged()
{
    const auto cueCount = static_cast<int> (document.getProject().getCues().size());

    if (selectedCueIndex >= cueCount)
        selectedCueIndex = cueCount - 1;

    refresh();
}

} // namespace quorvel
