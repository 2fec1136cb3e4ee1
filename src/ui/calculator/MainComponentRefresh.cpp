/*
 * Brings the calculator screen's controls into line with the active segment and the current view.
 * refreshFromState() is the full pass: it writes values into the fields, then settles visibility,
 * layout, enabled states and header button colours, in that order. The helpers each derive their
 * state afresh from the segment, the view or the guide overlay, so repeating one does no harm.
 * Text the user is still editing is left alone, and values are written without change
 * notifications so that a refresh does not read as user input.
 */
#include "ui/calculator/MainComponent.h"

#include "app/theme/Theme.h"
#include "calculator/RestoredSegmentLimits.h"
#include "core/EngineText.h"
#include "core/FrameRateOption.h"
#include "core/Timecode.h"
#include "ui/calculator/CueOptimiserTransition.h"
#include "ui/calculator/GuideColours.h"
#include "ui/project/ProjectPalette.h"

#include <cmath>

namespace quorvel
{
namespace
{
    juce::Colour inactiveHeaderFill()
    {
        return theme::input.withAlpha (0.96f);
    }

    juce::Colour inactiveHeaderOutline()
    {
        return theme::borderSoft.withAlpha (0.9f);
    }

    // A typed number can read as infinity (400 digits) or come from a file as anything; the fields
    // show it finite, an infinity as the largest value a restored segment keeps.
    double finiteForDisplay (double value, double largest)
    {
        if (std::isnan (value))
            return 0.0;

        // Negative infinity shows as 0. Finite values are not limited here, even when they are
        // negative or above the largest.
        if (std::isinf (value))
            return value > 0.0 ? largest : 0.0;

        return value;
    }

    // True when the start lies after the end, for example 01:00:10:00 to 01:00:05:00; equal times
    // do not count. Both ends are converted at the segment's own rate, and a duration entry has no
    // ends to compare.
    bool hasNegativeTimeDifference (const SegmentData& segment)
    {
        if (segment.isDurationMode)
            return false;

        const auto& rate = findFrameRate (segment.fpsLabel);
        return Timecode::toSeconds (segment.effectiveStartTimecode, rate)
               > Timecode::toSeconds (segment.effectiveEndTimecode, rate);
    }

    void setEditorEnabled (juce::TextEditor& editor, bool enabled)
    {
        editor.setEnabled (enabled);
        editor.setAlpha (enabled ? 1.0f : 0.45f);
    }

    void setComboEnabled (juce::ComboBox& combo, bool enabled)
    {
        combo.setEnabled (enabled);
        combo.setAlpha (enabled ? 1.0f : 0.45f);
    }

    void setButtonEnabled (juce::Button& button, bool enabled)
    {
        button.setEnabled (enabled);
        button.setAlpha (enabled ? 0.95f : 0.35f);
    }

    // The label is only recoloured and slightly faded; the component itself stays enabled.
    void setLabelEnabledState (juce::Label& label, bool enabled)
    {
        label.setColour (juce::Label::textColourId, enabled ? theme::text : theme::inactiveLabelColour());
        label.setAlpha (enabled ? 1.0f : 0.92f);
    }

    // JUCE draws a text button's outline in the combo box outline colour, which is why that id is
    // set on a button.
    void styleButton (juce::Button& button, juce::Colour fill, juce::Colour outline, juce::Colour textOff,
                      juce::Colour textOn)
    {
        button.setColour (juce::TextButton::buttonColourId, fill);
        button.setColour (juce::ComboBox::outlineColourId, outline);
        button.setColour (juce::TextButton::textColourOffId, textOff);
        button.setColour (juce::TextButton::textColourOnId, textOn);
    }

    void styleInputModeButton (juce::Button& button, bool on)
    {
        styleButton (button, on ? theme::accentStrong : theme::card, on ? theme::accentGlow : theme::border,
                     on ? theme::text : theme::textDim, theme::text);
    }
} // namespace

void MainComponent::syncEditorText (juce::TextEditor& editor, const juce::String& text) const
{
    // A field's text belongs to the user from the first keystroke until it is committed.
    if (editor.hasKeyboardFocus (true) || &editor == fieldInEdit)
        return;

    // The false keeps the editor from sending a text change message for this write.
    editor.setText (text, false);
}

// Call this after the active segment or the view has changed. The flag stays up from the first
// write to the last, so a return added in between would leave it set.
void MainComponent::refreshFromState()
{
    const auto& segment = appState.getActiveSegment();
    refreshingFromState = true;

    syncEditorText (startTimecodeEditor, segment.effectiveStartTimecode);
    syncEditorText (endTimecodeEditor, segment.effectiveEndTimecode);
    // Non-finite values are replaced before formatting: NaN shows as 0.000 and infinity as the
    // restore limit. The segment itself is not changed.
    syncEditorText (durationEditor,
                    engine::withDecimals (finiteForDisplay (segment.durationSeconds, maximumRestoredSeconds), 3));
    syncEditorText (meterNumeratorEditor, juce::String (segment.timeSignature.numerator));
    syncEditorText (tempoEditor, engine::withDecimals (finiteForDisplay (segment.tempo, maximumRestoredTempoBpm), 3));
    syncEditorText (barsEditor, juce::String (segment.bars));

    toleranceSlider.setValue (getCueOptimiserWholeToleranceBpm (segment), juce::dontSendNotification);

    const auto transitionTotal = getCueOptimiserTransitionTotalBars (segment);
    const auto [lowest, highest] = getCueOptimiserValidTransitionRange (segment);
    const auto transitionPoint = getCueOptimiserTransitionPoint (segment);

    fpsCombo.setText (segment.fpsLabel, juce::dontSendNotification);
    meterDenominatorCombo.setText (juce::String (segment.timeSignature.denominator), juce::dontSendNotification);

    // Tap tempo counts as a form of duration entry. With both flags set only the tap button lights
    // up, so the tap flag is expected to come with the duration flag.
    styleInputModeButton (timecodeInputButton, ! segment.isDurationMode);
    styleInputModeButton (durationInputButton, segment.isDurationMode && ! segment.isTapTempoMode);
    styleInputModeButton (tapTempoInputButton, segment.isTapTempoMode);
    updateTapTempoStatusDisplay();
    styleButton (musicalModeButton, segment.isMusicalMode ? theme::accentStrong : theme::cardElevated,
                 segment.isMusicalMode ? theme::accentGlow : theme::border,
                 segment.isMusicalMode ? theme::text : theme::textMuted, theme::text);
    musicalModeButton.setButtonText (segment.isMusicalMode ? "Musical Mode: ON" : "Musical Mode");

    const auto effectiveSeconds = segment.effectiveDurationSeconds;
    targetDurationValueLabel.setText (std::isfinite (effectiveSeconds)
                                          ? appState.getTimeDifferenceText()
                                          : engine::formatSeconds (finiteForDisplay (effectiveSeconds, maximumRestoredSeconds), 3),
                                      juce::dontSendNotification);
    targetDurationValueLabel.setColour (juce::Label::textColourId,
                                        hasNegativeTimeDifference (segment) ? theme::warning : theme::text);

    // A typed or tapped length is already the duration, so that mode is offered only for timecode
    // entry.
    modeSelector.setDurationModeAvailable (! segment.isDurationMode);
    modeSelector.setActiveMode (segment.mode);

    resultBox.setTransitionPointState (lowest, highest, transitionPoint, transitionTotal,
                                       segment.cueOptimiserTransitionReversed);
    resultBox.setResult (appState.getActiveResult());

    refreshModeVisibility();

    // Visibility is settled before the layout runs, and there is nothing to lay out until the
    // component has a size.
    if (! getLocalBounds().isEmpty())
        resized();

    updateResultViewportLayout();
    segmentList.refresh();
    refreshEnabledStates();
    refreshModeButtons();

    // The repaint follows because the background depends on the segment's mode as well as on the
    // child controls.
    refreshingFromState = false;
    repaint();
}

void MainComponent::refreshModeVisibility()
{
    const auto calculator = appViewMode == AppViewMode::calculator;
    const auto tapTempo = calculator && appState.getActiveSegment().isTapTempoMode;

    // A new control that belongs only to the calculator must be listed here, or it will stay
    // visible over the project view.
    juce::Component* const calculatorChildren[] = {
        &segmentList, &modeSelector, &resultViewport, &inputModeLabel, &timecodeInputButton, &durationInputButton,
        &tapTempoInputButton, &tapTempoInfoButton, &tapTempoReadoutLabel, &tapTempoStatusLabel, &stepMarker1,
        &stepMarker2, &stepMarker3, &stepMarker4, &stepMarker5, &startTimecodeLabel, &endTimecodeLabel,
        &durationLabel, &frameRateLabel, &startTimecodeEditor, &endTimecodeEditor, &durationEditor, &fpsCombo,
        &timeSignatureLabel, &tempoLabel, &tempoInfoButton, &barsLabel, &meterNumeratorEditor,
        &meterDenominatorCombo, &tempoEditor, &barsEditor, &tempoUpButton, &tempoDownButton, &barsUpButton,
        &barsDownButton, &toleranceLabel, &toleranceInfoButton, &toleranceScaleLabel, &toleranceSlider,
        &clearAllButton, &copyResultButton, &exportCsvButton, &musicalModeButton
    };

    for (auto* child : calculatorChildren)
        child->setVisible (calculator);

    // The MIDI controls show what the listed devices hold.
    if (tapTempo)
        listMidiInputsOnce();

    // The casts give the four different control types the one type a braced list needs. These
    // controls need both the calculator view and a tap tempo segment, so they are handled apart
    // from the list above.
    for (juce::Component* child : { (juce::Component*) &midiInLabel, (juce::Component*) &midiInputCombo,
                                    (juce::Component*) &midiLearnButton, (juce::Component*) &midiTriggerLabel })
        child->setVisible (tapTempo);

    projectView.setVisible (! calculator);
}

// A field is open only when it is an input for the current mode. With timecode entry in duration
// mode, both timecodes and the duration field are locked while tempo and bars are open. In tempo
// mode the tempo field locks and bars stays open.
void MainComponent::refreshEnabledStates()
{
    const auto& segment = appState.getActiveSegment();
    const auto timecodes = ! segment.isDurationMode && segment.mode != CalcMode::duration;
    // Tap tempo locks this field too, so with the duration flag set neither the timecodes nor the
    // length can be typed.
    const auto duration = segment.isDurationMode && ! segment.isTapTempoMode;
    const auto tempo = segment.mode != CalcMode::tempo;
    const auto bars = segment.mode == CalcMode::tempo || segment.mode == CalcMode::duration;
    const auto tolerance = segment.mode == CalcMode::cueOptimiser;
    const auto tapTempo = segment.isTapTempoMode;

    setEditorEnabled (startTimecodeEditor, timecodes);
    setEditorEnabled (endTimecodeEditor, timecodes);
    setLabelEnabledState (startTimecodeLabel, timecodes);
    setLabelEnabledState (endTimecodeLabel, timecodes);

    setEditorEnabled (durationEditor, duration);
    setLabelEnabledState (durationLabel, duration);

    // Frame rate and time signature stay open in every mode.
    setComboEnabled (fpsCombo, true);
    setLabelEnabledState (frameRateLabel, true);
    setLabelEnabledState (timeSignatureLabel, true);

    setEditorEnabled (tempoEditor, tempo);
    setButtonEnabled (tempoUpButton, tempo);
    setButtonEnabled (tempoDownButton, tempo);
    setLabelEnabledState (tempoLabel, tempo);

    setEditorEnabled (barsEditor, bars);
    setButtonEnabled (barsUpButton, bars);
    setButtonEnabled (barsDownButton, bars);
    setLabelEnabledState (barsLabel, bars);

    toleranceSlider.setEnabled (tolerance);
    toleranceSlider.setAlpha (tolerance ? 1.0f : 0.42f);
    setLabelEnabledState (toleranceLabel, tolerance);
    setLabelEnabledState (toleranceScaleLabel, tolerance);

    setLabelEnabledState (tapTempoReadoutLabel, tapTempo);
    setLabelEnabledState (tapTempoStatusLabel, tapTempo);
    setLabelEnabledState (midiTriggerLabel, tapTempo);
    setComboEnabled (midiInputCombo, tapTempo);
    // Learning needs an open MIDI input as well as tap tempo, so this has to run again when the
    // input opens or closes.
    setButtonEnabled (midiLearnButton, tapTempo && midiInput != nullptr);

    const auto calculator = appViewMode == AppViewMode::calculator;

    // The bars controls follow the view and not the mode: where bars is no input they are dimmed
    // but still shown.
    for (juce::Component* child : { (juce::Component*) &barsLabel, (juce::Component*) &barsEditor,
                                    (juce::Component*) &barsUpButton, (juce::Component*) &barsDownButton })
        child->setVisible (calculator);
}

// Reads the guide overlay's visibility, so it must run after the overlay is shown or hidden.
// Exactly one of the two view buttons gets the strong fill.
void MainComponent::refreshModeButtons()
{
    const auto calculator = appViewMode == AppViewMode::calculator;

    if (calculator)
        styleButton (calculatorViewButton, theme::accentStrong.withAlpha (0.88f), theme::accentGlow.withAlpha (0.74f),
                     theme::text, theme::text);
    else
        styleButton (calculatorViewButton, inactiveHeaderFill(), inactiveHeaderOutline(), theme::textDim, theme::text);

    if (! calculator)
        styleButton (projectViewButton, projectBlueStrong.withAlpha (0.88f), projectBlueGlow.withAlpha (0.74f), theme::text,
                     theme::text);
    else
        styleButton (projectViewButton, inactiveHeaderFill(), inactiveHeaderOutline(), theme::textDim, theme::text);

    const auto guideShowing = guideOverlay.isVisible();
    guideButton.setButtonText (guideShowing ? "Guide: ON" : "Guide");
    styleButton (guideButton, guideShowing ? guideAmber.withAlpha (0.30f) : inactiveHeaderFill(),
                 guideShowing ? guideAmberSoft.withAlpha (0.76f) : inactiveHeaderOutline(), theme::textDim,
                 theme::textDim);

    // refreshModeVisibility() does not hide the target duration's caption and value, so in the
    // project view they are faded instead.
    targetDurationCaptionLabel.setColour (juce::Label::textColourId,
                                          calculator ? theme::text : theme::textDim.withAlpha (0.58f));
    targetDurationValueLabel.setAlpha (calculator ? 1.0f : 0.48f);
    // This is the same glow and opacity that drawHeaderTitle() uses for the painted superscript;
    // change the two together.
    titleSuperscriptLabel.setColour (juce::Label::textColourId,
                                     (calculator ? theme::accentGlow : projectBlueGlow).withAlpha (0.78f));
}

} // namespace quorvel
