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

    // Calls onMayClose once, on the message thread, when the application may close.
    void requestApplicationClose (std::function<void()> onMayClose);

private:
    // Declared first: every child below still uses it while being destroyed.
    theme::AppLookAndFeel lookAndFeel;
    juce::Typeface::Ptr interTypeface;
    juce::Typeface::Ptr monoTypeface;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};

} // namespace quorvel
