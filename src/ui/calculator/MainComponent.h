#pragma once

#include "app/theme/AppLookAndFeel.h"
#include "calculator/AppState.h"
#include "calculator/SegmentToCueConverter.h"
#include "calculator/TapSession.h"
#include "core/Cue.h"
#include "core/SegmentData.h"
#include "project/TimelineDocument.h"
#include "ui/CachedPainting.h"
#include "ui/x11/WindowEventQueue.h"
#include "ui/widgets/CalculatorInfoButton.h"
#include "ui/calculator/GuideOverlayComponent.h"
#include "ui/calculator/InputFieldEditor.h"
#include "ui/calculator/MidiInputDevices.h"
#include "ui/calculator/ModeSelectorComponent.h"
#include "ui/calculator/ResultBoxComponent.h"
#include "ui/calculator/SaveToastComponent.h"
#include "ui/calculator/SegmentListComponent.h"
#include "ui/project/ProjectModeComponent.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace quorvel
{

struct LayoutMetrics;

// The calculator screen: the main window's content. It owns the calculator state, the project
// document and every panel and view of the window, wires the input column to the calculator state
// and rewrites every widget from that state whenever it changes; widgets never hold model values.
class MainComponent : public juce::Component,
                      public juce::ChangeListener,
                      public juce::Timer,
                      public juce::MidiInputCallback,
                      public juce::KeyListener
{
public:
    enum class AppViewMode
    {
        calculator = 0,
        project = 1
    };

    // The note or controller that taps the tempo; nothing is learned at construction.
    struct MidiTapTrigger
    {
        enum class Type : int
        {
            none = 0,
            note = 1,
            cc = 2
        };

        Type type = Type::none;
        int channel = 0;
        int number = -1;

        bool isLearned() const;
        // A note-on above velocity 0 or any value of the controller, on the learned channel only.
        bool matches (const juce::MidiMessage& message) const;
        juce::String getDescription() const;
    };

    MainComponent();
    ~MainComponent() override;

    void paint (juce::Graphics&) override;
    // Makes the kept pictures (background, result box) that the next paint at this pixel scale
    // copies. A window's first paint paints directly; the window calls this once it has been painted.
    void preparePictures (float scale);
    // Lists the MIDI inputs and opens the saved one, unless that was done already: listing them
    // starts the system's MIDI service and reads its configuration, work the first paint does not
    // need. The tap tempo input does it when it first shows; otherwise a window calls this once it
    // has been painted.
    void prepareMidiInputs();
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void timerCallback() override;
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

    void showPreferencesDialog();

    // The key that starts a new segment while tapping a tempo; saved in the settings file at once.
    void setTapTempoMarkerKey (juce::KeyPress key);
    juce::String getTapTempoMarkerKeyText() const;

    // Calls onMayClose once, on the message thread, when the application may close.
    void requestApplicationClose (std::function<void()> onMayClose);

private:
    friend struct MainComponentTestAccess;

    using TextFieldSetter = void (*) (SegmentData&, const juce::String&);
    using DecimalFieldSetter = void (*) (SegmentData&, double);
    using IntegerFieldSetter = void (*) (SegmentData&, int);

    // Structure and wiring: one builder per area, called by the constructor.
    void bindActions();
    void initialiseHeader();
    void initialiseLabels();
    void initialiseInputs();
    void initialisePanels();
    void initialiseInputModeControls();
    void initialiseMidiControls();
    void initialiseActionButtons();
    void styleLabel (juce::Label&, const juce::String& text);

    // Refresh
    void refreshFromState();
    void refreshModeVisibility();
    void refreshModeButtons();
    void refreshEnabledStates();
    void syncEditorText (juce::TextEditor&, const juce::String& text) const;

    // Field editing
    void updateTimecodeField (InputFieldEditor&, TextFieldSetter);
    void updateDoubleField (InputFieldEditor&, DecimalFieldSetter);
    void updateIntegerField (InputFieldEditor&, IntegerFieldSetter);
    void commitTimecodeField (juce::TextEditor&, TextFieldSetter);
    void commitDecimalField (juce::TextEditor&, DecimalFieldSetter);
    void commitIntegerField (juce::TextEditor&, IntegerFieldSetter);
    void nudgeTempoField (double delta);
    void nudgeBarsField (int delta);

    // Writes the focused input field's text into the segment it was typed for, once per focus. Every
    // road that writes the calculator state or changes the active segment calls this first, so a
    // typed value is never lost to, or written over, another change.
    void commitFocusedInputField();

    // Every action that reads the calculator state or the project calls this first: the field
    // being typed in, in either view, is committed exactly as Return or leaving it would. False
    // when the project view refused the value or asked a question instead: the action stops.
    bool commitPendingEdit();
    // The screen takes the focus from a field it leaves, so that every shortcut is heard.
    void takeFocusFromField (juce::TextEditor&);

    // The field being edited: from the moment it takes the focus until it is committed, it belongs
    // to the segment that was active then.
    void installFieldHandlers (InputFieldEditor&, bool commitsAgainOnFocusLoss);
    bool takeFieldEdit (InputFieldEditor&);
    void beginFieldEdit (InputFieldEditor&);
    void finishFieldEdit (InputFieldEditor&);
    void leaveField (InputFieldEditor&);
    const SegmentData& segmentInEdit() const;
    void writeToSegmentInEdit (const AppState::SegmentEdit& edit);

    // Input mode and result choices
    void setInputDurationMode (bool shouldUseDuration);
    void setInputTapTempoMode();
    void selectPerfectFitOption (int index);
    void selectMidiOptimiserStrategy (int index);
    void chooseCalculationMode (CalcMode mode);
    void chooseRecommendation (int index);
    void moveTransitionPoint (int bars);
    void toggleTransitionDirection();

    // Copy Result and CSV export
    void exportCsv();
    void exportCsvToChosenFile (const juce::File& chosen);
    void writeCsvFile (const juce::File& target);

    // Layout and painting: resized() lays out the header and then the input column row by row.
    void layoutHeader (juce::Rectangle<int> headerBox);
    void layoutInputModeRow (juce::Rectangle<int> row);
    void layoutTimeInputsRow (juce::Rectangle<int> row, const LayoutMetrics&);
    void layoutMusicalParametersRow (juce::Rectangle<int> row, const LayoutMetrics&);
    void layoutActionBar (juce::Rectangle<int> bar);
    void updateResultViewportLayout();
    void positionGuideOverlay();
    void placeProjectGuideTopics();
    void positionSaveToast();
    void drawHeaderTitle (juce::Graphics&);

    // Painting: the background, header and section panels change only with the size, the view and
    // the title, so they are kept as a picture (MainComponentPaint.cpp).
    struct BackgroundPictureKey
    {
        AppViewMode view = AppViewMode::calculator;
        CalcMode mode = CalcMode::barsBeats;
        juce::Rectangle<int> titleBounds;
        juce::Rectangle<int> logoBounds;
        juce::Font titleFont;

        bool operator== (const BackgroundPictureKey&) const;
    };
    BackgroundPictureKey backgroundPictureKey() const;
    void drawBackground (juce::Graphics&);
    void drawBelowResults (juce::Graphics&);
    juce::uint64 belowResultsVersion();
    void paintBackgroundPicture (juce::Graphics&);
    void paintTapIndicator (juce::Graphics&);
    juce::Rectangle<float> tapIndicatorDot() const;
    juce::Rectangle<int> tapIndicatorArea() const;

    // Tap tempo
    void registerTapTempoTap (TapSession::Source source, bool allowMarkerCompletion);
    bool handleTapTempoMarkerKeyPress (const juce::KeyPress& key);
    bool canRegisterTapTempoFromKeyboard() const;
    bool isTapTempoMarkerKeyPress (const juce::KeyPress& key) const;
    bool isTapTempoSegmentMarkerKeyDown() const;
    bool canMarkTapTempoSegment() const;
    void markTapTempoSegment();
    bool consumePendingTapTempoMarker();
    bool hasMeaningfulTapTempoSession() const;
    void finalizeTapTempoSessionOnIdle();
    bool isTapSessionOfActiveSegment() const;
    void forgetTapSessionOfOtherSegment();
    void resetTapTempoSession();
    void updateTapTempoStatusDisplay();
    void updateTapTempoInfoText();
    void loadTapTempoMarkerKeyPreference();
    void saveTapTempoMarkerKeyPreference();

    // MIDI tap trigger
    void listMidiInputsOnce();
    // Each takes the devices as listed once for the whole change: listing them is slow.
    void refreshMidiInputDevices (const juce::Array<juce::MidiDeviceInfo>& devices);
    void loadMidiTapPreferences();
    void saveMidiTapPreferences();
    void openSelectedMidiInput (const juce::Array<juce::MidiDeviceInfo>& devices);
    void closeMidiInput();
    void updateMidiTapDisplay();
    void chooseMidiInputFromCombo();
    void handleMidiTapMessage (const juce::MidiMessage& message);

    // Keys, views, guide, toast and the project roads
    void addKeyListenerRecursively (juce::Component& component, juce::KeyListener& listener);
    void setAppViewMode (AppViewMode mode);
    void showGuideOverlay();
    void hideGuideOverlay();
    void showSaveToast();
    void openManual();
    void sendSegmentsToProject (const std::vector<SegmentData>& segments);
    void updateGuideOverlayAnimation();
    void updateProjectCueFromCalculator (Cue calculatorCue, const Cue& projectCue);
    void finishProjectCueUpdateFromCalculator (Cue preparedCue, bool keepOnlyOriginalScheduleBlock);
    void addProjectCueFromCalculator (Cue newCue);
    bool validateCueReelForImport (const Cue& cue);
    void openProjectCueInCalculator (const Cue& cue);

    // Screen state
    bool refreshingFromState = false;
    AppViewMode appViewMode = AppViewMode::calculator;

    // Model and services: declared before every widget, so they outlive all of them.
    AppState appState;
    TimelineDocument timelineDocument;
    SegmentToCueConverter segmentToCueConverter;

    // Look and feel
    theme::AppLookAndFeel lookAndFeel;
    juce::TooltipWindow tooltipWindow { this, 700 };
    WindowEventQueue windowEventQueue;
    juce::ReferenceCountedObjectPtr<juce::Typeface> uiTypeface;
    juce::ReferenceCountedObjectPtr<juce::Typeface> numericTypeface;

    // Header
    juce::Image logoImage;
    juce::ImageComponent logoComponent;
    juce::Label titleLabel;
    juce::Label titleSuperscriptLabel;
    juce::Label subtitleLabel;
    juce::Label targetDurationCaptionLabel;
    juce::Label targetDurationValueLabel;
    juce::TextButton calculatorViewButton { "Calculator" };
    juce::TextButton projectViewButton { "Project" };
    juce::TextButton guideButton { "Guide" };

    // Step badges of the input column
    juce::Label stepMarker1;
    juce::Label stepMarker2;
    juce::Label stepMarker3;
    juce::Label stepMarker4;
    juce::Label stepMarker5;

    // Panels
    SegmentListComponent segmentList;
    // Built with the screen, hidden behind the calculator: it lays itself out and reads the
    // document when it first shows.
    ProjectModeComponent projectView { timelineDocument, ProjectModeComponent::FirstFill::whenFirstShown };
    ModeSelectorComponent modeSelector;
    juce::Viewport resultViewport;
    ResultBoxComponent resultBox;

    // Input mode, tap tempo and MIDI
    juce::Label inputModeLabel;
    juce::TextButton timecodeInputButton { "Timecode" };
    juce::TextButton durationInputButton { "Duration" };
    juce::TextButton tapTempoInputButton { "Tap Tempo" };
    CalculatorInfoButton tapTempoInfoButton;
    juce::Label tapTempoReadoutLabel;
    juce::Label tapTempoStatusLabel;
    juce::Label midiInLabel;
    juce::ComboBox midiInputCombo;
    juce::TextButton midiLearnButton { "Learn" };
    juce::Label midiTriggerLabel;

    // Timing
    juce::Label startTimecodeLabel;
    juce::Label endTimecodeLabel;
    juce::Label durationLabel;
    juce::Label frameRateLabel;
    InputFieldEditor startTimecodeEditor;
    InputFieldEditor endTimecodeEditor;
    InputFieldEditor durationEditor;
    juce::ComboBox fpsCombo;

    // Music
    juce::Label timeSignatureLabel;
    juce::Label tempoLabel;
    juce::Label barsLabel;
    InputFieldEditor meterNumeratorEditor;
    juce::ComboBox meterDenominatorCombo;
    InputFieldEditor tempoEditor;
    CalculatorInfoButton tempoInfoButton;
    InputFieldEditor barsEditor;
    juce::ArrowButton tempoUpButton;
    juce::ArrowButton tempoDownButton;
    juce::ArrowButton barsUpButton;
    juce::ArrowButton barsDownButton;

    // Cue Optimiser
    juce::Label toleranceLabel;
    CalculatorInfoButton toleranceInfoButton;
    juce::Label toleranceScaleLabel;
    juce::Slider toleranceSlider;

    // Actions
    juce::TextButton clearAllButton { "Clear All" };
    juce::TextButton copyResultButton { "Copy Result" };
    juce::TextButton exportCsvButton { "Export CSV" };
    juce::TextButton musicalModeButton { "Switch to Musical Mode" };

    // Overlays
    GuideOverlayComponent guideOverlay;
    SaveToastComponent saveToast;

    // Devices, sessions and tap state
    TapSession tapSession;
    MidiTapTrigger midiTapTrigger;
    std::unique_ptr<MidiInputConnection> midiInput;
    bool midiInputsListed = false;
    // Made while the screen is built: a first handle made on the device's thread would create the
    // shared weak-reference state there, racing the message thread's own use of it.
    juce::Component::SafePointer<MainComponent> midiMessageTarget { this };
    juce::String midiInputIdentifier;
    juce::String midiInputName;
    bool midiLearnActive = false;
    juce::KeyPress tapTempoMarkerKey { 'm' };
    double tapFlashUntilMs = 0.0;
    juce::Colour tapFlashColour;
    juce::String tapTempoStatusMessage;
    double tapTempoStatusMessageUntilMs = 0.0;
    double guideAnimationStartMs = 0.0;
    float guideAnimationProgress = 0.0f;
    bool guideOverlayTargetOpen = false;
    bool tapTempoNewSegmentPending = false;
    bool tapTempoMarkerPending = false;
    double tapTempoMarkerPendingSinceMs = 0.0;
    // The segment the tap session records into; a session never carries over to another segment.
    int tapSessionSegmentId = 0;

    // Field editing
    InputFieldEditor* fieldInEdit = nullptr;
    int fieldInEditSegmentId = 0;

    // Painting cache
    CachedPainting<BackgroundPictureKey> backgroundPicture { juce::Image::ARGB, FirstPictureDraw::paintsDirectlyUntilPrepared };

    // What lay below the results when their version was last asked for, so the result box, which
    // keeps a picture of itself over those pixels, learns of every change.
    struct BelowResults
    {
        BackgroundPictureKey background;
        juce::Rectangle<int> bounds;
        juce::Rectangle<int> markerBounds;
        bool markerVisible = false;

        bool operator== (const BelowResults&) const;
    };
    BelowResults versionedBelowResults;
    juce::uint64 belowResultsKeyVersion = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};

} // namespace quorvel
