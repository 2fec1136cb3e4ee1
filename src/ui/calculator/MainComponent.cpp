/*
 * Builds the calculator's main screen, connects its controls to appState and undoes those
 * connections on destruction. The constructor creates and fills the controls before binding most
 * handlers, then sets the size and shows the current state. From then on an edit goes from a
 * control's handler to the active segment through appState, and a change message from appState
 * brings the screen up to date through refreshFromState(). The slider and the frame rate and
 * denominator combos ignore changes while refreshingFromState is set, which breaks that loop.
 * Handlers that change the segment commit the field being typed in first, and copying and
 * exporting go ahead only when that commit succeeds.
 */
#include "ui/calculator/MainComponent.h"

#include "app/theme/HeaderModeButtonLookAndFeel.h"
#include "app/theme/Theme.h"
#include "core/FrameRateOption.h"
#include "ui/DesktopServices.h"
#include "ui/calculator/CueOptimiserTransition.h"

#include "BinaryData.h"

#include <algorithm>
#include <cmath>

namespace quorvel
{
namespace
{
    // Shared by the header's view and guide buttons; built on first use, gone at program exit.
    HeaderModeButtonLookAndFeel& headerModeButtonLookAndFeel()
    {
        // Buttons only refer to a look and feel and do not own it, so the destructor has to detach
        // them from this shared instance.
        static HeaderModeButtonLookAndFeel instance;
        return instance;
    }

    juce::String appNameWithSuperscript()
    {
        // The superscript two is built from its code point, because a plain char literal given to
        // juce::String should hold only ASCII.
        return juce::String ("Quorvel") + juce::String::charToString ((juce::juce_wchar) 0x00B2);
    }

    juce::Image decodeHeaderLogo()
    {
        int size = 0;

        // The lookup writes the byte count into size. A missing or empty resource falls through to
        // a null image, and data that cannot be decoded gives one too, so callers must accept an
        // invalid image.
        if (const auto* data = BinaryData::getNamedResource ("osl_logo_png", size); data != nullptr && size > 0)
            return juce::ImageFileFormat::loadFrom (data, static_cast<size_t> (size));

        return {};
    }

    void configureStepMarker (juce::Label& label, const juce::String& text)
    {
        label.setText (text, juce::dontSendNotification);
        label.setColour (juce::Label::textColourId, theme::accentGlow.withAlpha (0.82f));
        label.setFont (theme::numericFont (12.0f, juce::Font::bold));
        label.setJustificationType (juce::Justification::centred);
    }

    void configureEditor (juce::TextEditor& editor, const juce::String& allowedCharacters)
    {
        editor.setColour (juce::TextEditor::backgroundColourId, theme::input);
        editor.setColour (juce::TextEditor::outlineColourId, theme::border);
        editor.setColour (juce::TextEditor::focusedOutlineColourId, theme::accentGlow);
        editor.setColour (juce::TextEditor::textColourId, theme::text);
        editor.setColour (juce::TextEditor::highlightColourId, theme::accent.withAlpha (0.42f));
        editor.setColour (juce::TextEditor::highlightedTextColourId, theme::text);
        editor.setJustification (juce::Justification::centred);
        // A length of 0 sets no limit in this filter. It checks single characters, not their
        // arrangement: "1.2.3" passes the decimal set, so accepted text is not necessarily a
        // number.
        editor.setInputRestrictions (0, allowedCharacters);
        editor.setSelectAllWhenFocused (false);
    }

    void configureStepperButton (juce::ArrowButton& button)
    {
        // The arrow acts on the press, not the release. Since it also refuses keyboard focus,
        // clicking it leaves the focus in the field being edited.
        button.setTriggeredOnMouseDown (true);
        button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        button.setWantsKeyboardFocus (false);
    }

    void configureInfoButton (juce::TextButton& button, const juce::String& helpText)
    {
        button.setButtonText (juce::String::charToString ((juce::juce_wchar) 0x2139));
        button.setTooltip (helpText);
        button.setWantsKeyboardFocus (false);
        button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        button.setColour (juce::TextButton::buttonColourId, theme::input.withAlpha (0.35f));
        // TextButton has no outline colour of its own; JUCE's stock look takes a button's outline
        // from the ComboBox id, and setButtonColours() follows the same convention.
        button.setColour (juce::ComboBox::outlineColourId, theme::borderSoft.withAlpha (0.5f));
        button.setColour (juce::TextButton::textColourOffId, theme::textMuted.withAlpha (0.82f));
        button.setColour (juce::TextButton::textColourOnId, theme::text);
    }

    void setButtonColours (juce::Button& button, juce::Colour fill, juce::Colour outline)
    {
        button.setColour (juce::TextButton::buttonColourId, fill);
        button.setColour (juce::ComboBox::outlineColourId, outline);
    }

    juce::String wholeBpmText (double value)
    {
        // Rounds to the nearest whole number before the cast, which would otherwise cut the
        // fraction off: 2.6 reads "3 BPM", not "2 BPM".
        return juce::String ((int) std::round (value)) + " BPM";
    }
} // namespace

// The order of the calls in the body matters: later steps use controls, fonts and preferences set
// up by earlier ones. The callbacks given to members here capture this and are meant to run only
// once the screen is built. ArrowButton directions are fractions of a turn clockwise from right,
// so 0.25 points down and 0.75 up.
MainComponent::MainComponent()
    : segmentList (appState, [this] (const std::vector<SegmentData>& segments) { sendSegmentsToProject (segments); }),
      modeSelector ([this] (CalcMode mode) { chooseCalculationMode (mode); }),
      tempoUpButton ("Tempo Up", 0.75f, theme::textMuted.brighter (0.18f)),
      tempoDownButton ("Tempo Down", 0.25f, theme::textMuted.brighter (0.18f)),
      barsUpButton ("Bars Up", 0.75f, theme::textMuted.brighter (0.18f)),
      barsDownButton ("Bars Down", 0.25f, theme::textMuted.brighter (0.18f)),
      tapFlashColour (theme::accentGlow)
{
    setLookAndFeel (&lookAndFeel);
    setOpaque (true);
    setWantsKeyboardFocus (true);

    // The static regular faces: JUCE 7 cannot pick a weight inside the variable font.
    uiTypeface = theme::embeddedTypeface (theme::EmbeddedFace::sansRegular);
    numericTypeface = theme::embeddedTypeface (theme::EmbeddedFace::monoRegular);

    // If an embedded face could not be loaded, the look and feel keeps its own default instead of
    // being handed a null typeface.
    if (uiTypeface != nullptr)
        lookAndFeel.setDefaultSansSerifTypeface (uiTypeface);

    if (numericTypeface != nullptr)
        lookAndFeel.setNumericTypeface (numericTypeface);

    // The children are added in this order, which is their paint order.
    initialiseHeader();
    // Loaded before initialiseInputModeControls(), which writes the marker key's text into the tap
    // tempo tooltip and the guide.
    loadTapTempoMarkerKeyPreference();
    initialiseLabels();
    initialiseInputs();
    // Follows initialiseInputs(), so the slider's range and starting value and the combo items are
    // in place before any handler could write them into the state.
    bindActions();
    initialisePanels();
    initialiseInputModeControls();
    initialiseMidiControls();
    initialiseActionButtons();

    // Added last and hidden, so that when shown they lie above the rest of the screen.
    addChildComponent (guideOverlay);
    addChildComponent (saveToast);

    addKeyListenerRecursively (*this, *this);
    appState.addChangeListener (this);

    // The MIDI inputs are listed when the tap tempo input first shows, or once the window is painted.
    loadMidiTapPreferences();
    updateMidiTapDisplay();

    // Setting the size calls resized() at once, so every child that the layout touches must have
    // been set up by now.
    setSize (1280, 860);

    refreshModeVisibility();
    refreshModeButtons();
    // Change messages report later changes only, so the first fill from the state has to be asked
    // for here.
    refreshFromState();

    // A screen that is not on show yet cannot take the focus (JUCE asserts): the main window hands it
    // over once it is showing.
    if (isShowing())
        grabKeyboardFocus();
}

MainComponent::~MainComponent()
{
    // MIDI messages arrive on a thread other than the message thread, so the input is closed
    // before anything else is taken apart.
    closeMidiInput();
    appState.removeChangeListener (this);

    // These callbacks capture this. Emptying them keeps a late event from the results or the
    // project view from calling into a half-destroyed screen.
    resultBox.setStrategySelectedCallback ({});
    resultBox.setTransitionPointChangedCallback ({});
    resultBox.setTransitionDirectionToggledCallback ({});
    resultBox.setBackdrop ({});

    projectView.onProjectSaved = nullptr;
    projectView.onOpenCueInCalculator = nullptr;

    // JUCE asserts if a look and feel is destroyed while components still use it. The three
    // buttons leave the shared instance, then the screen leaves its own member before that member
    // goes.
    calculatorViewButton.setLookAndFeel (nullptr);
    projectViewButton.setLookAndFeel (nullptr);
    guideButton.setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);

    lookAndFeel.clearTypefaceReferences();
    uiTypeface = nullptr;
    numericTypeface = nullptr;
}

void MainComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // One refresh serves every kind of state change, since the message does not say what changed.
    // Messages from other broadcasters are ignored.
    if (source == &appState)
        refreshFromState();
}

// Leaves the justification alone, so a caller that wants centred text sets it separately, as the
// target duration caption does.
void MainComponent::styleLabel (juce::Label& label, const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, theme::text);
    label.setFont (theme::headingFont (12.5f, juce::Font::bold));
}

void MainComponent::initialiseHeader()
{
    logoImage = decodeHeaderLogo();
    // onlyReduceInSize shrinks a logo that is too large for its bounds but never enlarges a small
    // one, which would blur it.
    logoComponent.setImage (logoImage, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
    addAndMakeVisible (logoComponent);

    titleLabel.setText ("QUORVEL", juce::dontSendNotification);
    titleLabel.setColour (juce::Label::textColourId, theme::text);
    titleLabel.setJustificationType (juce::Justification::centred);
    titleSuperscriptLabel.setText ("2", juce::dontSendNotification);
    titleSuperscriptLabel.setJustificationType (juce::Justification::centredLeft);
    subtitleLabel.setText ("FILM SCORING TIMECODE & TEMPO CALCULATOR", juce::dontSendNotification);
    subtitleLabel.setFont (theme::headingFont (14.0f, juce::Font::bold));
    subtitleLabel.setColour (juce::Label::textColourId, theme::text);
    subtitleLabel.setJustificationType (juce::Justification::centred);

    // The title is painted with the screen; the labels only carry its text, font and bounds.
    for (auto* label : { &titleLabel, &titleSuperscriptLabel, &subtitleLabel })
    {
        addAndMakeVisible (*label);
        label->setVisible (false);
    }

    styleLabel (targetDurationCaptionLabel, "TARGET DURATION");
    targetDurationCaptionLabel.setJustificationType (juce::Justification::centred);
    targetDurationValueLabel.setFont (theme::numericFont (26.0f, juce::Font::bold));
    targetDurationValueLabel.setColour (juce::Label::textColourId, theme::text);
    targetDurationValueLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (targetDurationCaptionLabel);
    addAndMakeVisible (targetDurationValueLabel);

    setButtonColours (calculatorViewButton, theme::accentStrong, theme::accentGlow);
    setButtonColours (projectViewButton, theme::card, theme::border);
    setButtonColours (guideButton, theme::card, theme::border);
    guideButton.setColour (juce::TextButton::textColourOffId, theme::textDim);

    for (auto* button : { &calculatorViewButton, &projectViewButton, &guideButton })
    {
        button->setLookAndFeel (&headerModeButtonLookAndFeel());
        addAndMakeVisible (*button);
    }
}

void MainComponent::initialisePanels()
{
    projectView.onProjectSaved = [this] { showSaveToast(); };
    projectView.onOpenCueInCalculator = [this] (const Cue& cue) { openProjectCueInCalculator (cue); };
    guideOverlay.onOpenManual = [this] { openManual(); };

    // The segment list and mode selector start visible while the project view starts hidden, so
    // the screen opens on the calculator.
    addAndMakeVisible (segmentList);
    addChildComponent (projectView);
    addAndMakeVisible (modeSelector);

    // The results report user choices through these callbacks and do not change the state here
    // themselves. The destructor clears each one, so a callback added here needs a matching line
    // there.
    resultBox.setStrategySelectedCallback ([this] (int index) { chooseRecommendation (index); });
    resultBox.setTransitionPointChangedCallback ([this] (int bars) { moveTransitionPoint (bars); });
    resultBox.setTransitionDirectionToggledCallback ([this] { toggleTransitionDirection(); });
    resultBox.setBackdrop ({ this, [this] (juce::Graphics& g) { drawBelowResults (g); },
                             [this] { return belowResultsVersion(); } });

    // The false keeps ownership with this class: resultBox is a member, and a viewport that
    // deleted it would free it twice.
    resultViewport.setViewedComponent (&resultBox, false);
    // The arguments allow vertical scrolling with a bar, and neither a bar nor wheel scrolling
    // horizontally, so the results have to fit the width.
    resultViewport.setScrollBarsShown (true, false, true, false);
    // A drag that begins inside the results is never taken for scrolling and stays available to
    // the controls there.
    resultViewport.setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);
    resultViewport.getVerticalScrollBar().setSingleStepSize (22.0);
    addAndMakeVisible (resultViewport);
}

void MainComponent::initialiseInputModeControls()
{
    setButtonColours (timecodeInputButton, theme::accentStrong, theme::accentGlow);
    setButtonColours (durationInputButton, theme::card, theme::border);
    setButtonColours (tapTempoInputButton, theme::card, theme::border);

    for (auto* button : { &timecodeInputButton, &durationInputButton, &tapTempoInputButton })
    {
        // Clicking one of these does not move the focus out of a text field, so no focus loss
        // commits the typed text; the tap button's handler therefore commits it explicitly.
        button->setWantsKeyboardFocus (false);
        addAndMakeVisible (*button);
    }

    updateTapTempoInfoText();
    addAndMakeVisible (tapTempoInfoButton);

    tapTempoReadoutLabel.setFont (theme::numericFont (12.0f, juce::Font::plain));
    tapTempoReadoutLabel.setColour (juce::Label::textColourId, theme::textMuted);
    tapTempoReadoutLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (tapTempoReadoutLabel);

    tapTempoStatusLabel.setFont (theme::captionFont (10.5f));
    tapTempoStatusLabel.setColour (juce::Label::textColourId, theme::textDim);
    tapTempoStatusLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (tapTempoStatusLabel);
}

void MainComponent::initialiseMidiControls()
{
    midiInLabel.setText ("MIDI IN", juce::dontSendNotification);
    midiInLabel.setFont (theme::captionFont (9.5f));
    midiInLabel.setColour (juce::Label::textColourId, theme::textDim);
    midiInLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (midiInLabel);

    // This is only a prompt for the unselected state. It is not an item, so it has no id and
    // cannot be chosen.
    midiInputCombo.setTextWhenNothingSelected ("MIDI Input");
    midiInputCombo.setColour (juce::ComboBox::backgroundColourId, theme::input);
    midiInputCombo.setColour (juce::ComboBox::textColourId, theme::text);
    midiInputCombo.setColour (juce::ComboBox::outlineColourId, theme::border);
    midiInputCombo.setColour (juce::ComboBox::arrowColourId, theme::textMuted);
    addAndMakeVisible (midiInputCombo);

    setButtonColours (midiLearnButton, theme::card, theme::border);
    midiLearnButton.setColour (juce::TextButton::textColourOffId, theme::text);
    midiLearnButton.setWantsKeyboardFocus (false);
    addAndMakeVisible (midiLearnButton);

    midiTriggerLabel.setFont (theme::captionFont (10.5f));
    midiTriggerLabel.setColour (juce::Label::textColourId, theme::textDim);
    midiTriggerLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (midiTriggerLabel);
}

void MainComponent::initialiseActionButtons()
{
    setButtonColours (clearAllButton, theme::card, theme::border);
    setButtonColours (copyResultButton, theme::card, theme::border);
    setButtonColours (exportCsvButton, theme::card, theme::border);
    setButtonColours (musicalModeButton, theme::cardElevated, theme::border);

    addAndMakeVisible (clearAllButton);
    addAndMakeVisible (copyResultButton);
    addAndMakeVisible (exportCsvButton);
    addAndMakeVisible (musicalModeButton);
}

void MainComponent::initialiseLabels()
{
    // The labels are made visible before they get their text; nothing is painted until control
    // returns to the message loop, so the order does not show.
    for (auto* label : { &inputModeLabel, &startTimecodeLabel, &endTimecodeLabel, &durationLabel, &frameRateLabel,
                         &timeSignatureLabel, &tempoLabel, &barsLabel, &toleranceLabel, &toleranceScaleLabel })
        addAndMakeVisible (*label);

    const std::pair<juce::Label*, const char*> markers[] = {
        { &stepMarker1, "1" }, { &stepMarker2, "2" }, { &stepMarker3, "3" }, { &stepMarker4, "4" }, { &stepMarker5, "5" }
    };

    for (const auto& [marker, text] : markers)
        configureStepMarker (*marker, text);

    for (const auto& marker : markers)
        addAndMakeVisible (*marker.first);

    styleLabel (inputModeLabel, "INPUT MODE");
    styleLabel (startTimecodeLabel, "START TIMECODE");
    styleLabel (endTimecodeLabel, "END TIMECODE");
    styleLabel (durationLabel, "DURATION (SECONDS)");
    styleLabel (frameRateLabel, "FPS");
    styleLabel (timeSignatureLabel, "TIME SIGNATURE");
    styleLabel (tempoLabel, "TEMPO (BPM)");
    styleLabel (barsLabel, "BARS");
    styleLabel (toleranceLabel, "TEMPO TOLERANCE");

    // Styled by hand instead of through styleLabel(), because this hint uses the small caption
    // font and the dim colour.
    toleranceScaleLabel.setText ("Strict <-> Flexible", juce::dontSendNotification);
    toleranceScaleLabel.setColour (juce::Label::textColourId, theme::textDim);
    toleranceScaleLabel.setFont (theme::captionFont (10.5f));
    toleranceScaleLabel.setJustificationType (juce::Justification::centred);
}

void MainComponent::initialiseInputs()
{
    const auto timecodeFont = theme::numericFont (22.0f, juce::Font::plain);
    const auto decimalFont = theme::numericFont (21.0f, juce::Font::plain);
    const auto integerFont = theme::numericFont (19.0f, juce::Font::plain);

    // Holds references, not copies: the fonts are the locals above, so the table must not outlive
    // this function. A new field needs one row here to get its filter, font, border and place on
    // the screen.
    struct EditorSetUp
    {
        juce::TextEditor& editor;
        const char* allowedCharacters;
        const juce::Font& font;
        int rightBorder;
    };

    // Timecodes accept ';' as well as ':', since drop-frame timecode is customarily written with a
    // semicolon. Tempo and bars, the fields with arrow buttons, reserve 32 on the right against 10
    // on the left, which moves their centred text 11 pixels left of the field's middle.
    const EditorSetUp editors[] = {
        { startTimecodeEditor, "0123456789:;", timecodeFont, 10 },
        { endTimecodeEditor, "0123456789:;", timecodeFont, 10 },
        { durationEditor, "0123456789.", decimalFont, 10 },
        { meterNumeratorEditor, "0123456789", integerFont, 10 },
        { tempoEditor, "0123456789.", decimalFont, 32 },
        { barsEditor, "0123456789", integerFont, 32 },
    };

    for (const auto& setUp : editors)
        configureEditor (setUp.editor, setUp.allowedCharacters);

    // These are hints, not defaults: a field showing one still returns empty text when read.
    meterNumeratorEditor.setTextToShowWhenEmpty ("4", theme::textDim);
    barsEditor.setTextToShowWhenEmpty ("8", theme::textDim);
    tempoEditor.setTextToShowWhenEmpty ("120.000", theme::textDim);
    durationEditor.setTextToShowWhenEmpty ("0.000", theme::textDim);
    startTimecodeEditor.setTextToShowWhenEmpty ("00:00:00:00", theme::textDim);
    endTimecodeEditor.setTextToShowWhenEmpty ("00:00:10:00", theme::textDim);

    for (const auto& setUp : editors)
        setUp.editor.setFont (setUp.font);

    // setFont() affects only text added later, so text already in a field has to be restyled
    // separately.
    for (const auto& setUp : editors)
        setUp.editor.applyFontToAllText (setUp.font, true);

    for (const auto& setUp : editors)
        setUp.editor.setBorder (juce::BorderSize<int> (1, 10, 1, setUp.rightBorder));

    for (const auto& setUp : editors)
        addAndMakeVisible (setUp.editor);

    toleranceSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    toleranceSlider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 58, 22);
    toleranceSlider.setRange (0.0, 15.0, 1.0);
    // Set without notification, so the starting tolerance of 3 is only a display value until the
    // state fills the slider.
    toleranceSlider.setValue (3.0, juce::dontSendNotification);
    toleranceSlider.textFromValueFunction = [] (double value) { return wholeBpmText (value); };
    // setValue() wrote the text box before the formatter was installed, so the text is rebuilt
    // here and 3 appears as "3 BPM".
    toleranceSlider.updateText();
    toleranceSlider.setColour (juce::Slider::trackColourId, theme::accentStrong.withAlpha (0.82f));
    toleranceSlider.setColour (juce::Slider::thumbColourId, theme::accentGlow);
    toleranceSlider.setColour (juce::Slider::backgroundColourId, theme::input);
    toleranceSlider.setColour (juce::Slider::textBoxTextColourId, theme::text);
    toleranceSlider.setColour (juce::Slider::textBoxBackgroundColourId, theme::input);
    toleranceSlider.setColour (juce::Slider::textBoxOutlineColourId, theme::border);
    addAndMakeVisible (toleranceSlider);

    for (auto* arrow : { &tempoUpButton, &tempoDownButton, &barsUpButton, &barsDownButton })
        configureStepperButton (*arrow);

    for (auto* arrow : { &tempoUpButton, &tempoDownButton, &barsUpButton, &barsDownButton })
        addAndMakeVisible (*arrow);

    configureInfoButton (tempoInfoButton, "Quarter-note BPM\n\n" + appNameWithSuperscript()
                                              + " uses quarter-note BPM regardless of the selected meter.");
    configureInfoButton (toleranceInfoButton,
                         "Tempo Tolerance\n\nTempo Tolerance defines the acceptable tempo range used by Perfect Fit and "
                         "Cue Optimiser when generating musical recommendations.\n\nSmaller values preserve the "
                         "original tempo more closely.\n\nLarger values allow more musical alternatives.");
    addAndMakeVisible (tempoInfoButton);
    addAndMakeVisible (toleranceInfoButton);

    fpsCombo.setJustificationType (juce::Justification::centred);
    meterDenominatorCombo.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (fpsCombo);
    addAndMakeVisible (meterDenominatorCombo);

    // ComboBox reserves id 0 for no selection, so ids start at 1: the first item is added while
    // the count is 0 and gets 0 + 1.
    for (const auto& option : getFrameRateOptions())
        fpsCombo.addItem (option.label, fpsCombo.getNumItems() + 1);

    // Ids are positions, not denominators: "8" is the fourth item and has id 4. Code that needs
    // the value must read the item's text, as the combo's change handler does.
    int denominatorId = 1;

    for (const auto* denominator : { "1", "2", "4", "8", "16", "32" })
        meterDenominatorCombo.addItem (denominator, denominatorId++);
}

// Writes the marker key's current text into both the tooltip and the guide so the two agree. It
// has to run again whenever that key changes.
void MainComponent::updateTapTempoInfoText()
{
    const auto keyText = getTapTempoMarkerKeyText();
    configureInfoButton (tapTempoInfoButton,
                         "Tap Tempo\n\nRecord a cue by tapping using the keyboard, mouse or a connected MIDI "
                         "controller.\n\nPress " + keyText
                             + " while tapping to begin a new Calculator segment without interrupting the performance.");
    guideOverlay.setTapTempoMarkerKeyLabel (keyText);
}

void MainComponent::bindActions()
{
    timecodeInputButton.onClick = [this] { setInputDurationMode (false); };
    durationInputButton.onClick = [this] { setInputDurationMode (true); };
    // The button has two roles. Outside tap tempo mode a click only switches to it; once the
    // active segment is in that mode, each click is recorded as a mouse tap.
    tapTempoInputButton.onClick = [this]
    {
        commitFocusedInputField();

        if (appState.getActiveSegment().isTapTempoMode)
            registerTapTempoTap (TapSession::Source::mouse, true);
        else
            setInputTapTempoMode();
    };

    midiInputCombo.onChange = [this] { chooseMidiInputFromCombo(); };
    midiLearnButton.onClick = [this]
    {
        // Sets the flag instead of toggling it, so a second click leaves learning armed and does
        // not cancel it.
        midiLearnActive = true;
        updateMidiTapDisplay();
    };

    // Each call pairs a field with the setter for its part of the segment. Timecode text is stored
    // as passed, with no check in the setter itself.
    updateTimecodeField (startTimecodeEditor, [] (SegmentData& segment, const juce::String& text)
                         { segment.startTimecode = text; });
    updateTimecodeField (endTimecodeEditor, [] (SegmentData& segment, const juce::String& text)
                         { segment.endTimecode = text; });
    updateDoubleField (durationEditor, [] (SegmentData& segment, double value) { segment.durationSeconds = value; });
    updateDoubleField (tempoEditor, [] (SegmentData& segment, double value) { segment.tempo = value; });
    // The setters enforce the lower bounds: a numerator of 0 is stored as 1, while bars may be 0
    // but not negative.
    updateIntegerField (meterNumeratorEditor, [] (SegmentData& segment, int value)
                        { segment.timeSignature.numerator = std::max (1, value); });
    updateIntegerField (barsEditor, [] (SegmentData& segment, int value) { segment.bars = std::max (0, value); });

    tempoUpButton.onClick = [this] { nudgeTempoField (1.0); };
    tempoDownButton.onClick = [this] { nudgeTempoField (-1.0); };
    barsUpButton.onClick = [this] { nudgeBarsField (1); };
    barsDownButton.onClick = [this] { nudgeBarsField (-1); };

    musicalModeButton.onClick = [this]
    {
        // The typed value is written before the mode flips, so the pending edit cannot arrive
        // after the switch.
        commitFocusedInputField();
        appState.updateActiveSegment ([] (SegmentData& segment) { segment.isMusicalMode = ! segment.isMusicalMode; });
    };

    toleranceSlider.onValueChange = [this]
    {
        // While the screen is copying the state into its controls, a change here is not the
        // user's. Writing it back would alter the state in the middle of a refresh.
        if (refreshingFromState)
            return;

        commitFocusedInputField();
        const auto tolerance = std::round (toleranceSlider.getValue());
        appState.updateActiveSegment ([tolerance] (SegmentData& segment)
                                      {
                                          // The tolerance is stored first because the range below
                                          // is computed from the segment and must see the new
                                          // value.
                                          segment.cueOptimiserToleranceBpm = tolerance;
                                          const auto [lowest, highest] = getCueOptimiserValidTransitionRange (segment);
                                          const auto total = getCueOptimiserTransitionTotalBars (segment);
                                          const auto stored = segment.cueOptimiserTransitionOriginalBars;
                                          // A stored point of 0 or less counts as not chosen, and
                                          // the middle is used, rounded up: 9 bars give 5, 8 give
                                          // 4.
                                          const auto point = stored > 0 ? stored : (total + 1) / 2;
                                          // Moves the point only when the new range excludes it:
                                          // with a range of 2 to 5, a stored 7 becomes 5 and a 4
                                          // stays. std::clamp requires lowest not to exceed
                                          // highest.
                                          segment.cueOptimiserTransitionOriginalBars = std::clamp (point, lowest, highest);
                                      });
    };

    fpsCombo.onChange = [this]
    {
        if (refreshingFromState)
            return;

        commitFocusedInputField();
        // The segment keeps the label's text, not the combo id, so the labels from
        // getFrameRateOptions() act as keys and changing one affects stored segments.
        const auto label = fpsCombo.getText();
        appState.updateActiveSegment ([label] (SegmentData& segment) { segment.fpsLabel = label; });
    };

    meterDenominatorCombo.onChange = [this]
    {
        if (refreshingFromState)
            return;

        commitFocusedInputField();
        // Text without a leading number, such as an empty selection, parses as 0; the lower bound
        // of 1 keeps a zero denominator out of the time signature.
        const auto denominator = std::max (1, meterDenominatorCombo.getText().getIntValue());
        appState.updateActiveSegment ([denominator] (SegmentData& segment)
                                      { segment.timeSignature.denominator = denominator; });
    };

    clearAllButton.onClick = [this]
    {
        // Committing before the clear leaves no unfinished edit that could write its old text into
        // the emptied state afterwards.
        commitFocusedInputField();
        resetTapTempoSession();
        appState.clearAll();
    };

    calculatorViewButton.onClick = [this] { setAppViewMode (AppViewMode::calculator); };
    projectViewButton.onClick = [this] { setAppViewMode (AppViewMode::project); };
    guideButton.onClick = [this]
    {
        // Checks both the requested and the actual state. If the overlay is meant to be closed but
        // is still visible, a click hides it and does not open it again.
        if (guideOverlayTargetOpen || guideOverlay.isVisible())
            hideGuideOverlay();
        else
            showGuideOverlay();
    };

    copyResultButton.onClick = [this]
    {
        // A false result cancels the copy, so the clipboard never receives a summary that lacks
        // the edit still in the field. The export below follows the same rule.
        if (commitPendingEdit())
            desktopServices().copyTextToClipboard (appState.buildClipboardSummary());
    };
    exportCsvButton.onClick = [this]
    {
        if (commitPendingEdit())
            exportCsv();
    };
    // Gives the segment list the same commit step and its result, so the list can hold back an
    // action when the pending edit is not accepted.
    segmentList.commitPendingEdit = [this] { return commitPendingEdit(); };
}

} // namespace quorvel
