#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quorvel
{

// The content of the "Preferences" dialog: the three drag-to-DAW export switches, saved to the
// settings file on every click, and the tap-tempo marker key, captured here and handed to the owner.
class DragToDawPreferencesComponent : public juce::Component
{
public:
    DragToDawPreferencesComponent (juce::KeyPress currentMarkerKey,
                                   std::function<void (juce::KeyPress)> onMarkerKeyChanged);
    ~DragToDawPreferencesComponent() override;

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    // Capital letters become their lower-case codes; every other code stays as it is.
    static int normaliseMarkerKeyCode (int keyCode);
    // A letter as its capital, any other key as the framework describes it, "M" when that is empty.
    static juce::String markerKeyText (const juce::KeyPress&);
    // Keys that already act while tapping, or that carry Ctrl/Cmd or Alt, cannot mark segments.
    static bool isReservedMarkerKey (const juce::KeyPress&);

private:
    void configureToggle (juce::ToggleButton&, const juce::String& text);
    void updateMarkerKeyDisplay();
    void startListening();
    void saveExportSwitches();

    juce::Label titleLabel;
    juce::Label descriptionLabel;
    juce::ToggleButton exportTempoMapToggle;
    juce::ToggleButton exportMeterMapToggle;
    juce::ToggleButton exportMarkersToggle;
    juce::Label tapTempoTitleLabel;
    juce::Label markerKeyCaptionLabel;
    juce::Label markerKeyValueLabel;
    juce::TextButton changeMarkerKeyButton;
    juce::Label markerKeyStatusLabel;
    juce::KeyPress markerKey;
    std::function<void (juce::KeyPress)> onMarkerKeyChanged;
    bool listeningForMarkerKey = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DragToDawPreferencesComponent)
};

} // namespace quorvel
