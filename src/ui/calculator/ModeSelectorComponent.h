#pragma once

#include "core/CalcMode.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

namespace quorvel
{

// The "CALCULATION MODE" caption over one row of five mode buttons. It shows the mode the owner
// sets and reports clicks; the active button is told apart by colour alone.
class ModeSelectorComponent : public juce::Component
{
public:
    explicit ModeSelectorComponent (std::function<void (CalcMode)> onModeChanged);
    ~ModeSelectorComponent() override;

    // Stores the highlighted mode; reports nothing.
    void setActiveMode (CalcMode mode);

    // While unavailable, "Time Length" is disabled and dimmed and its clicks are ignored.
    void setDurationModeAvailable (bool available);

    void resized() override;

private:
    void handleClick (CalcMode mode);
    void refreshButtons();

    juce::Label titleLabel;
    std::array<std::unique_ptr<juce::TextButton>, 5> modeButtons;
    std::function<void (CalcMode)> onModeChanged;
    CalcMode activeMode = CalcMode::barsBeats;
    bool durationModeAvailable = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModeSelectorComponent)
};

} // namespace quorvel
