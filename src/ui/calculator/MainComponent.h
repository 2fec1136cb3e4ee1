#pragma once

#include "app/theme/AppLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quorvel
{

// The calculator screen: the main window's content.
class MainComponent : public juce::Component
{
public:
    MainComponent();
    ~MainComponent() override;

    void paint (juce::Graphics&) override;

    void showPreferencesDialog();

    // The key that starts a new segment while tapping a tempo; saved in the settings file at once.
    void setTapTempoMarkerKey (juce::KeyPress key);
    juce::String getTapTempoMarkerKeyText() const;

    // Calls onMayClose once, on the message thread, when the application may close.
    void requestApplicationClose (std::function<void()> onMayClose);

private:
    void loadTapTempoMarkerKeyPreference();
    void saveTapTempoMarkerKeyPreference();

    // Declared first: every child below still uses it while being destroyed.
    theme::AppLookAndFeel lookAndFeel;
    juce::Typeface::Ptr interTypeface;
    juce::Typeface::Ptr monoTypeface;
    juce::KeyPress tapTempoMarkerKey { 'm' };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};

} // namespace quorvel
