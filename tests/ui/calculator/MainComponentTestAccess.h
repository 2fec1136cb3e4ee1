/*
 * Wraps a reference to a live calculator screen and gives tests a way to its fields, child
 * controls and handlers. It keeps no state of its own, so whatever a test reads or changes is the
 * screen's own, and two wrappers of one screen agree. Some methods call the same handler a user's
 * action would lead to; others write fields directly and run only the refresh named in their body,
 * which matters when a test expects side effects. The wrapped screen has to outlive it.
 */
#pragma once

#include "ui/calculator/MainComponent.h"

#include <vector>

namespace quorvel
{

// Reaches the calculator screen's members for its tests.
struct MainComponentTestAccess
{
    // Keeps only the reference, so a test that destroys its screen early should drop this object
    // first.
    explicit MainComponentTestAccess (MainComponent& s) : screen (s) {}

    MainComponent& screen;

    AppState& state() { return screen.appState; }
    bool refreshing() const { return screen.refreshingFromState; }
    // Sets the flag alone and refreshes nothing, so a test that raises it has to lower it again;
    // refresh() runs the real update.
    void setRefreshing (bool refreshing) { screen.refreshingFromState = refreshing; }
    void refresh() { screen.refreshFromState(); }

    // Sets the mode and then refreshes visibility and buttons, in that order because both depend
    // on the mode. It goes around setAppViewMode; use setViewMode() when the screen's own switch
    // is under test.
    void showView (MainComponent::AppViewMode mode)
    {
        screen.appViewMode = mode;
        screen.refreshModeVisibility();
        screen.refreshModeButtons();
    }

    // Puts the guide at a given point of its slide at once, where tickGuide() runs one update of
    // the animation.
    void setGuideProgress (float progress)
    {
        screen.guideAnimationProgress = progress;
        screen.positionGuideOverlay();
    }

    bool holdsBackgroundPicture() const { return screen.backgroundPicture.holdsPicture(); }
    bool midiInputsListed() const { return screen.midiInputsListed; }

    // What the screen's own painting draws when nothing is kept from an earlier paint.
    void paintWithoutPicture (juce::Graphics& g)
    {
        // The indicator is painted second, so that it lies on top of the background.
        screen.paintBackgroundPicture (g);
        screen.paintTapIndicator (g);
    }

    // Writes both fields without starting the timer or asking for a repaint. The time is an
    // absolute reading of the desktop clock in milliseconds, not a duration.
    void setTapFlash (double untilMs, juce::Colour colour)
    {
        screen.tapFlashUntilMs = untilMs;
        screen.tapFlashColour = colour;
    }

    // Tap tempo and keys
    void tap (TapSession::Source source = TapSession::Source::keyboard) { screen.registerTapTempoTap (source, true); }
    // A reference to the live session, so one obtained before a tap shows the count after it.
    const TapSession& tapSession() const { return screen.tapSession; }
    // True while a marker key waits for the tap that will close the segment; it ends with that tap
    // or when the wait lapses.
    bool markerPending() const { return screen.tapTempoMarkerPending; }
    // True from the closing of a segment until the next tap adds its successor, or until
    // everything is cleared.
    bool newSegmentPending() const { return screen.tapTempoNewSegmentPending; }
    // Zero when no flash is showing, otherwise the clock reading at which it ends.
    double tapFlashUntil() const { return screen.tapFlashUntilMs; }
    juce::Colour tapFlashColour() const { return screen.tapFlashColour; }
    TimelineDocument& document() { return screen.timelineDocument; }
    // The project view with its own type; projectView() below gives the same object as a plain
    // component.
    ProjectModeComponent& project() { return screen.projectView; }

    // Every child in the order the screen adds them; the tooltip window, always on top, stays last.
    std::vector<juce::Component*> childrenInOrder()
    {
        auto& s = screen;
        // Written out by hand with no link to the screen's own code, so a child that is added,
        // removed or moved there needs the same change here. The pointers are good only as long as
        // the screen lives.
        return { &s.logoComponent, &s.titleLabel, &s.titleSuperscriptLabel, &s.subtitleLabel,
                 &s.targetDurationCaptionLabel, &s.targetDurationValueLabel, &s.calculatorViewButton,
                 &s.projectViewButton, &s.guideButton, &s.inputModeLabel, &s.startTimecodeLabel, &s.endTimecodeLabel,
                 &s.durationLabel, &s.frameRateLabel, &s.timeSignatureLabel, &s.tempoLabel, &s.barsLabel,
                 &s.toleranceLabel, &s.toleranceScaleLabel, &s.stepMarker1, &s.stepMarker2, &s.stepMarker3,
                 &s.stepMarker4, &s.stepMarker5, &s.startTimecodeEditor, &s.endTimecodeEditor, &s.durationEditor,
                 &s.meterNumeratorEditor, &s.tempoEditor, &s.barsEditor, &s.toleranceSlider, &s.tempoUpButton,
                 &s.tempoDownButton, &s.barsUpButton, &s.barsDownButton, &s.tempoInfoButton, &s.toleranceInfoButton,
                 &s.fpsCombo, &s.meterDenominatorCombo, &s.segmentList, &s.projectView, &s.modeSelector,
                 &s.resultViewport, &s.timecodeInputButton, &s.durationInputButton, &s.tapTempoInputButton,
                 &s.tapTempoInfoButton, &s.tapTempoReadoutLabel, &s.tapTempoStatusLabel, &s.midiInLabel,
                 &s.midiInputCombo, &s.midiLearnButton, &s.midiTriggerLabel, &s.clearAllButton, &s.copyResultButton,
                 &s.exportCsvButton, &s.musicalModeButton, &s.guideOverlay, &s.saveToast, &s.tooltipWindow };
    }

    // Header
    juce::ImageComponent& logo() { return screen.logoComponent; }
    juce::Label& title() { return screen.titleLabel; }
    juce::Label& titleSuperscript() { return screen.titleSuperscriptLabel; }
    juce::Label& subtitle() { return screen.subtitleLabel; }
    juce::Label& targetCaption() { return screen.targetDurationCaptionLabel; }
    juce::Label& targetValue() { return screen.targetDurationValueLabel; }
    juce::TextButton& calculatorViewButton() { return screen.calculatorViewButton; }
    juce::TextButton& projectViewButton() { return screen.projectViewButton; }
    juce::TextButton& guideButton() { return screen.guideButton; }
    juce::Label& midiIn() { return screen.midiInLabel; }
    juce::ComboBox& midiCombo() { return screen.midiInputCombo; }
    juce::TextButton& learnButton() { return screen.midiLearnButton; }
    juce::Label& midiTrigger() { return screen.midiTriggerLabel; }

    // Panels and overlays
    juce::Component& segmentList() { return screen.segmentList; }
    juce::Component& projectView() { return screen.projectView; }
    juce::Component& modeSelector() { return screen.modeSelector; }
    juce::Viewport& resultViewport() { return screen.resultViewport; }
    juce::Component& resultBox() { return screen.resultBox; }
    // Gives the overlay as a plain component, enough for bounds and visibility; guide() returns it
    // with its own type, as toast() does for saveToast().
    juce::Component& guideOverlay() { return screen.guideOverlay; }
    juce::Component& saveToast() { return screen.saveToast; }
    juce::TooltipWindow& tooltipWindow() { return screen.tooltipWindow; }

    // Input column
    juce::Label& stepMarker (int n)
    {
        // n counts from 1 as the members do, so 3 picks markers[2]. It has to be 1 to 5, since the
        // index is not checked.
        juce::Label* markers[] = { &screen.stepMarker1, &screen.stepMarker2, &screen.stepMarker3, &screen.stepMarker4,
                                   &screen.stepMarker5 };
        return *markers[n - 1];
    }
    juce::Label& inputModeLabel() { return screen.inputModeLabel; }
    juce::TextButton& timecodeButton() { return screen.timecodeInputButton; }
    juce::TextButton& durationButton() { return screen.durationInputButton; }
    juce::TextButton& tapTempoButton() { return screen.tapTempoInputButton; }
    juce::TextButton& tapTempoInfo() { return screen.tapTempoInfoButton; }
    juce::Label& tapReadout() { return screen.tapTempoReadoutLabel; }
    juce::Label& tapStatus() { return screen.tapTempoStatusLabel; }
    juce::Label& startLabel() { return screen.startTimecodeLabel; }
    juce::Label& endLabel() { return screen.endTimecodeLabel; }
    juce::Label& durationLabel() { return screen.durationLabel; }
    juce::Label& frameRateLabel() { return screen.frameRateLabel; }
    juce::TextEditor& startEditor() { return screen.startTimecodeEditor; }
    juce::TextEditor& endEditor() { return screen.endTimecodeEditor; }
    juce::TextEditor& durationEditor() { return screen.durationEditor; }
    juce::ComboBox& fpsCombo() { return screen.fpsCombo; }
    juce::Label& timeSignatureLabel() { return screen.timeSignatureLabel; }
    juce::Label& tempoLabel() { return screen.tempoLabel; }
    juce::Label& barsLabel() { return screen.barsLabel; }
    juce::TextEditor& numeratorEditor() { return screen.meterNumeratorEditor; }
    juce::ComboBox& denominatorCombo() { return screen.meterDenominatorCombo; }
    juce::TextEditor& tempoEditor() { return screen.tempoEditor; }
    juce::TextButton& tempoInfo() { return screen.tempoInfoButton; }
    juce::TextEditor& barsEditor() { return screen.barsEditor; }
    juce::ArrowButton& tempoUp() { return screen.tempoUpButton; }
    juce::ArrowButton& tempoDown() { return screen.tempoDownButton; }
    juce::ArrowButton& barsUp() { return screen.barsUpButton; }
    juce::ArrowButton& barsDown() { return screen.barsDownButton; }
    juce::Label& toleranceLabel() { return screen.toleranceLabel; }
    juce::TextButton& toleranceInfo() { return screen.toleranceInfoButton; }
    juce::Label& toleranceScale() { return screen.toleranceScaleLabel; }
    juce::Slider& toleranceSlider() { return screen.toleranceSlider; }
    juce::TextButton& clearAll() { return screen.clearAllButton; }
    juce::TextButton& copyResult() { return screen.copyResultButton; }
    juce::TextButton& exportCsv() { return screen.exportCsvButton; }
    juce::TextButton& musicalMode() { return screen.musicalModeButton; }

    // Field editing, recommendations and CSV export. Without a window no field can hold the focus,
    // so the tests report focus changes the way the focus moving would.
    static InputFieldEditor& field (juce::TextEditor& editor) { return static_cast<InputFieldEditor&> (editor); }
    // field() casts without a check, so the editor has to be one the screen created as an
    // InputFieldEditor. The reason passed is a mouse click for gaining and losing alike.
    void focusGained (juce::TextEditor& editor) { field (editor).focusGained (juce::Component::focusChangedByMouseClick); }
    void focusLost (juce::TextEditor& editor) { field (editor).focusLost (juce::Component::focusChangedByMouseClick); }
    void commitFocusedInputField() { screen.commitFocusedInputField(); }
    juce::TextEditor* fieldInEdit() const { return screen.fieldInEdit; }
    // This and the three methods after it call the handler behind a child's report directly, so a
    // test needs no click at a position inside that child.
    void reportMode (CalcMode mode) { screen.chooseCalculationMode (mode); }
    void reportCard (int index) { screen.chooseRecommendation (index); }
    void reportTransitionPoint (int bars) { screen.moveTransitionPoint (bars); }
    void reportTransitionToggle() { screen.toggleTransitionDirection(); }
    // The file comes in as an argument, so a test names the target itself instead of answering a
    // file dialog.
    void exportCsvToChosenFile (const juce::File& chosen) { screen.exportCsvToChosenFile (chosen); }

    // MIDI tap trigger and opening a project cue
    MainComponent::MidiTapTrigger trigger() const { return screen.midiTapTrigger; }
    // True from the Learn click until a usable message has arrived; choosing another device in
    // between does not end it.
    bool learning() const { return screen.midiLearnActive; }
    // Tells whether an input is really held. A device can be selected in the combo box and still
    // have failed to open.
    bool midiInputOpen() const { return screen.midiInput != nullptr; }
    MainComponent::AppViewMode viewMode() const { return screen.appViewMode; }
    void openProjectCue (const Cue& cue) { screen.openProjectCueInCalculator (cue); }

    // View switch, guide slide, save toast, manual and sending to the project
    void setViewMode (MainComponent::AppViewMode mode) { screen.setAppViewMode (mode); }
    GuideOverlayComponent& guide() { return screen.guideOverlay; }
    SaveToastComponent& toast() { return screen.saveToast; }
    // The screen is its own timer, and this gives access to it through the juce::Timer base.
    juce::Timer& timer() { return screen; }
    void showGuide() { screen.showGuideOverlay(); }
    // Runs one update of the slide, so a test can step through it and read guideProgress() between
    // steps.
    void tickGuide() { screen.updateGuideOverlayAnimation(); }
    float guideProgress() const { return screen.guideAnimationProgress; }
    bool guideTargetOpen() const { return screen.guideOverlayTargetOpen; }
    // Runs the callback held by the project view as a finished save would, with no save taking
    // place. The callback has to be set, since calling an empty std::function throws.
    void projectSaved() { screen.projectView.onProjectSaved(); }
    // Goes through the overlay's callback in the same way, so it too has to be set first.
    void clickUserManualTab() { screen.guideOverlay.onOpenManual(); }
    void send (const std::vector<SegmentData>& segments) { screen.sendSegmentsToProject (segments); }
};

} // namespace quorvel
