#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel
{

// The "SAVED" notice shown in the middle of the window after a project save. It stays opaque for
// 1400 ms, fades out over the next 600 ms and hides itself; clicks always pass through to what lies
// below. Its clock is desktopServices(), so tests set the time instead of waiting.
class SaveToastComponent : public juce::Component,
                           private juce::Timer
{
public:
    SaveToastComponent();
    ~SaveToastComponent() override;

    // Shows the toast anew; while it is already showing, the 2000 ms start again from now.
    void showToast();

    void paint (juce::Graphics&) override;

    // The 60 Hz tick of the fade; public so that tests can tick at a time they set.
    void timerCallback() override;

private:
    double shownAtMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveToastComponent)
};

} // namespace quorvel
