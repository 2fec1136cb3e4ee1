/*
 * Builds a small settings dialog that keeps two kinds of state apart. The three export switches
 * are read from the stored preferences in the constructor and go back there on each click, without
 * passing through the owner. The marker key is not written to those preferences here:
 * startListening arms a flag, keyPressed turns the next accepted key into markerKey, and the
 * callback hands it on. The static helpers decide which keys are refused, which code is kept and
 * what text stands for it.
 */
#include "ui/calculator/DragToDawPreferencesComponent.h"

#include "app/theme/Theme.h"
#include "calculator/DragToDawExportPreferences.h"

namespace quorvel
{

DragToDawPreferencesComponent::DragToDawPreferencesComponent (juce::KeyPress currentMarkerKey,
                                                              std::function<void (juce::KeyPress)> onMarkerKeyChangedToUse)
    : markerKey (currentMarkerKey),
      onMarkerKeyChanged (std::move (onMarkerKeyChangedToUse))
{
    titleLabel.setComponentID ("titleLabel");
    titleLabel.setText ("Drag to DAW Export", juce::dontSendNotification);
    titleLabel.setColour (juce::Label::textColourId, theme::text);
    titleLabel.setFont (theme::headingFont (17.0f, juce::Font::bold));
    addAndMakeVisible (titleLabel);

    descriptionLabel.setComponentID ("descriptionLabel");
    descriptionLabel.setText ("Choose which MIDI components are included in every Drag to DAW export.",
                              juce::dontSendNotification);
    descriptionLabel.setColour (juce::Label::textColourId, theme::textMuted);
    descriptionLabel.setFont (theme::uiFont (12.5f, juce::Font::plain));
    descriptionLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (descriptionLabel);

    exportTempoMapToggle.setComponentID ("exportTempoMapToggle");
    exportMeterMapToggle.setComponentID ("exportMeterMapToggle");
    exportMarkersToggle.setComponentID ("exportMarkersToggle");
    configureToggle (exportTempoMapToggle, "Export Tempo Map");
    configureToggle (exportMeterMapToggle, "Export Meter Map");
    configureToggle (exportMarkersToggle, "Export Markers");

    // The stored values go in without notification and before onClick is attached, so opening the
    // dialog writes nothing back.
    const auto options = DragToDawExportPreferences::load();
    exportTempoMapToggle.setToggleState (options.exportTempoMap, juce::dontSendNotification);
    exportMeterMapToggle.setToggleState (options.exportMeterMap, juce::dontSendNotification);
    exportMarkersToggle.setToggleState (options.exportMarkers, juce::dontSendNotification);

    // Every click writes all three switches, so the file always holds what the dialog shows.
    for (auto* toggle : { &exportTempoMapToggle, &exportMeterMapToggle, &exportMarkersToggle })
        toggle->onClick = [this] { saveExportSwitches(); };

    tapTempoTitleLabel.setComponentID ("tapTempoTitleLabel");
    tapTempoTitleLabel.setText ("Tap Tempo", juce::dontSendNotification);
    tapTempoTitleLabel.setColour (juce::Label::textColourId, theme::text);
    tapTempoTitleLabel.setFont (theme::headingFont (17.0f, juce::Font::bold));
    addAndMakeVisible (tapTempoTitleLabel);

    markerKeyCaptionLabel.setComponentID ("markerKeyCaptionLabel");
    markerKeyCaptionLabel.setText ("Marker Key", juce::dontSendNotification);
    markerKeyCaptionLabel.setColour (juce::Label::textColourId, theme::textMuted);
    markerKeyCaptionLabel.setFont (theme::uiFont (12.5f, juce::Font::plain));
    markerKeyCaptionLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (markerKeyCaptionLabel);

    markerKeyValueLabel.setComponentID ("markerKeyValueLabel");
    markerKeyValueLabel.setColour (juce::Label::textColourId, theme::text);
    markerKeyValueLabel.setColour (juce::Label::backgroundColourId, theme::input);
    markerKeyValueLabel.setColour (juce::Label::outlineColourId, theme::border);
    markerKeyValueLabel.setFont (theme::numericFont (14.0f, juce::Font::bold));
    markerKeyValueLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (markerKeyValueLabel);

    changeMarkerKeyButton.setComponentID ("changeMarkerKeyButton");
    changeMarkerKeyButton.setColour (juce::TextButton::buttonColourId, theme::card);
    // TextButton has no outline colour of its own; JUCE's LookAndFeel_V4 draws the button outline
    // in the ComboBox colour.
    changeMarkerKeyButton.setColour (juce::ComboBox::outlineColourId, theme::border);
    changeMarkerKeyButton.setColour (juce::TextButton::textColourOffId, theme::text);
    changeMarkerKeyButton.onClick = [this] { startListening(); };
    addAndMakeVisible (changeMarkerKeyButton);

    markerKeyStatusLabel.setComponentID ("markerKeyStatusLabel");
    markerKeyStatusLabel.setColour (juce::Label::textColourId, theme::textDim);
    markerKeyStatusLabel.setFont (theme::captionFont (10.5f));
    markerKeyStatusLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (markerKeyStatusLabel);

    setWantsKeyboardFocus (true);
    updateMarkerKeyDisplay();
    // Setting the size runs resized, so it comes after the children have been added and given
    // their texts.
    setSize (420, 270);
}

DragToDawPreferencesComponent::~DragToDawPreferencesComponent() = default;

void DragToDawPreferencesComponent::configureToggle (juce::ToggleButton& toggle, const juce::String& text)
{
    toggle.setButtonText (text);
    toggle.setColour (juce::ToggleButton::textColourId, theme::text);
    toggle.setColour (juce::ToggleButton::tickColourId, theme::accentGlow);
    toggle.setColour (juce::ToggleButton::tickDisabledColourId, theme::textDim);
    addAndMakeVisible (toggle);
}

void DragToDawPreferencesComponent::saveExportSwitches()
{
    // Starts from a default-built struct, not from the options loaded earlier. An option added to
    // the dialog must be set here as well as in the constructor, or each click passes its default
    // to save.
    MidiExportOptions options;
    options.exportTempoMap = exportTempoMapToggle.getToggleState();
    options.exportMeterMap = exportMeterMapToggle.getToggleState();
    options.exportMarkers = exportMarkersToggle.getToggleState();
    DragToDawExportPreferences::save (options);
}

void DragToDawPreferencesComponent::paint (juce::Graphics& g)
{
    g.fillAll (theme::background);
}

// Cuts rows off the top of one shrinking rectangle, so the order of the calls is the order on
// screen. At 420 by 270 the inner area is 384 by 238; the rows and gaps above the status line use
// 216, which leaves it 22 px, as removeFromTop gives no more than remains.
void DragToDawPreferencesComponent::resized()
{
    auto area = getLocalBounds().reduced (18, 16);

    titleLabel.setBounds (area.removeFromTop (24));
    descriptionLabel.setBounds (area.removeFromTop (34));
    area.removeFromTop (8);
    exportTempoMapToggle.setBounds (area.removeFromTop (26));
    exportMeterMapToggle.setBounds (area.removeFromTop (26));
    exportMarkersToggle.setBounds (area.removeFromTop (26));
    area.removeFromTop (18);
    tapTempoTitleLabel.setBounds (area.removeFromTop (24));

    auto row = area.removeFromTop (30);
    markerKeyCaptionLabel.setBounds (row.removeFromLeft (96));
    markerKeyValueLabel.setBounds (row.removeFromLeft (72));
    row.removeFromLeft (10);
    changeMarkerKeyButton.setBounds (row.removeFromLeft (92));

    markerKeyStatusLabel.setBounds (area.removeFromTop (24));
}

// Arms the capture. The flag is set before updateMarkerKeyDisplay, which reads it to show "..."
// and "Listening". Taking the focus from the clicked button makes the next key arrive at
// keyPressed of this component first.
void DragToDawPreferencesComponent::startListening()
{
    listeningForMarkerKey = true;
    markerKeyStatusLabel.setText ("Press a key...", juce::dontSendNotification);
    updateMarkerKeyDisplay();
    grabKeyboardFocus();
}

bool DragToDawPreferencesComponent::keyPressed (const juce::KeyPress& key)
{
    // Not listening: Escape and the rest travel on to the dialog window, which closes on Escape.
    if (! listeningForMarkerKey)
        return false;

    // A refused key leaves the flag set, so the user can try another one straight away. Escape is
    // among the refused keys: while listening it is consumed here and does not reach the dialog
    // window.
    if (isReservedMarkerKey (key))
    {
        markerKeyStatusLabel.setColour (juce::Label::textColourId, theme::warning);
        markerKeyStatusLabel.setText ("That key is reserved.", juce::dontSendNotification);
        return true;
    }

    // Builds the key from its code alone, which drops Shift: Shift+M and M are both kept as the
    // code of 'm'.
    markerKey = juce::KeyPress (normaliseMarkerKeyCode (key.getKeyCode()));
    listeningForMarkerKey = false;
    markerKeyStatusLabel.setColour (juce::Label::textColourId, theme::textDim);
    markerKeyStatusLabel.setText ({}, juce::dontSendNotification);
    updateMarkerKeyDisplay();

    // The owner is told last, when the flag, the key and the labels already show the new state; an
    // empty callback is allowed.
    if (onMarkerKeyChanged != nullptr)
        onMarkerKeyChanged (markerKey);

    return true;
}

void DragToDawPreferencesComponent::updateMarkerKeyDisplay()
{
    markerKeyValueLabel.setText (listeningForMarkerKey ? juce::String ("...") : markerKeyText (markerKey),
                                 juce::dontSendNotification);
    changeMarkerKeyButton.setButtonText (listeningForMarkerKey ? "Listening" : "Change");
}

int DragToDawPreferencesComponent::normaliseMarkerKeyCode (int keyCode)
{
    // The two ASCII letter ranges lie 32 apart: 'M' is 77 and becomes 109, 'm'.
    return (keyCode >= 'A' && keyCode <= 'Z') ? keyCode + 32 : keyCode;
}

juce::String DragToDawPreferencesComponent::markerKeyText (const juce::KeyPress& key)
{
    // Normalising first lets one range test cover both cases of a letter: 77 and 109 both end as
    // 77, "M". A default KeyPress has code 0, for which JUCE gives an empty description, so it
    // also reads "M".
    const auto code = normaliseMarkerKeyCode (key.getKeyCode());

    if (code >= 'a' && code <= 'z')
        return juce::String::charToString (static_cast<juce::juce_wchar> (code - 32));

    const auto description = juce::KeyPress (code).getTextDescription();
    return description.isEmpty() ? juce::String ("M") : description;
}

bool DragToDawPreferencesComponent::isReservedMarkerKey (const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();

    // Shift is not tested, so a shifted letter is accepted. JUCE's command modifier is Ctrl itself
    // on Windows and Linux but the Cmd key on macOS, hence the separate Ctrl test.
    if (modifiers.isCommandDown() || modifiers.isCtrlDown() || modifiers.isAltDown())
        return true;

    const auto code = key.getKeyCode();

    if (code == juce::KeyPress::spaceKey || code == juce::KeyPress::escapeKey
        || code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey)
        return true;

    // The function keys' codes are contiguous from F1 to F35 on every platform JUCE supports.
    if (code >= juce::KeyPress::F1Key && code <= juce::KeyPress::F35Key)
        return true;

    // Code 0 is what an invalid KeyPress carries, so it cannot serve as a marker.
    return code == 0;
}

} // namespace quorvel
