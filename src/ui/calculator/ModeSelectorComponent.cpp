/*
 * Builds the five buttons from one table and keeps their look in step with two values, the active
 * mode and whether the duration mode is available. Both setters and a click store their value and
 * then call refreshButtons, which restyles the whole row. A click also reports the mode to the
 * owner, while setActiveMode stays silent, so the owner can set the mode without causing a
 * callback.
 */
#include "ui/calculator/ModeSelectorComponent.h"

#include "app/theme/Theme.h"

namespace quorvel
{
namespace
{
    struct ModeButtonEntry
    {
        CalcMode mode;
        const char* text;
    };

    // In CalcMode order: the array index is the mode's value.
    constexpr ModeButtonEntry modeButtonEntries[] = {
        { CalcMode::barsBeats, "Bars / Beats" },
        { CalcMode::tempo, "Tempo" },
        { CalcMode::duration, "Time Length" },
        { CalcMode::perfectFit, "Perfect Fit" },
        { CalcMode::cueOptimiser, "Cue Optimiser" },
    };

    constexpr int buttonGap = 10;
} // namespace

ModeSelectorComponent::ModeSelectorComponent (std::function<void (CalcMode)> modeChanged)
    : onModeChanged (std::move (modeChanged))
{
    titleLabel.setText ("CALCULATION MODE", juce::dontSendNotification);
    titleLabel.setColour (juce::Label::textColourId, theme::text);
    titleLabel.setFont (theme::headingFont (11.0f, juce::Font::bold));
    addAndMakeVisible (titleLabel);

    // The loop counts the buttons but reads the table at the same index, so the array in the class
    // and the table must grow together.
    for (size_t i = 0; i < modeButtons.size(); ++i)
    {
        const auto mode = modeButtonEntries[i].mode;
        modeButtons[i] = std::make_unique<juce::TextButton> (modeButtonEntries[i].text);
        // The mode is captured by value, as the local one ends with each pass of the loop.
        modeButtons[i]->onClick = [this, mode] { handleClick (mode); };
        addAndMakeVisible (*modeButtons[i]);
    }

    refreshButtons();
}

ModeSelectorComponent::~ModeSelectorComponent() = default;

void ModeSelectorComponent::setActiveMode (CalcMode mode)
{
    activeMode = mode;
    refreshButtons();
}

// The active mode is left alone: if duration was active, it stays highlighted on a disabled button
// until another mode is set.
void ModeSelectorComponent::setDurationModeAvailable (bool available)
{
    durationModeAvailable = available;
    refreshButtons();
}

void ModeSelectorComponent::handleClick (CalcMode mode)
{
    if (mode == CalcMode::duration && ! durationModeAvailable)
        return;

    // Stored before the callback, so an owner that answers with setActiveMode has the last word.
    activeMode = mode;
    refreshButtons();

    if (onModeChanged != nullptr)
        onModeChanged (mode);
}

void ModeSelectorComponent::refreshButtons()
{
    for (size_t i = 0; i < modeButtons.size(); ++i)
    {
        auto& button = *modeButtons[i];
        const auto mode = modeButtonEntries[i].mode;
        const bool active = mode == activeMode;
        const bool available = mode != CalcMode::duration || durationModeAvailable;

        button.setEnabled (available);
        button.setAlpha (available ? 1.0f : 0.36f);
        button.setColour (juce::TextButton::buttonColourId, active ? theme::accentStrong : theme::cardElevated);
        // Unavailable is tested before active, so a disabled button looks dimmed even when its
        // mode is the active one.
        button.setColour (juce::TextButton::textColourOffId,
                          ! available ? theme::textDim : (active ? theme::text : theme::textMuted));
        button.setColour (juce::TextButton::textColourOnId, theme::text);
        button.setColour (juce::ComboBox::outlineColourId,
                          ! available ? theme::borderSoft.darker (0.18f) : (active ? theme::accentGlow : theme::borderSoft));
    }
}

void ModeSelectorComponent::resized()
{
    auto area = getLocalBounds();
    titleLabel.setBounds (area.removeFromTop (18));
    area.removeFromTop (8);

    // The row is 31 px high, or whatever is left when the component is shorter.
    auto row = area.removeFromTop (juce::jmin (31, area.getHeight()));
    // Five buttons share the width left by four gaps: a 540 px row gives (540 - 40) / 5 = 100 px
    // each. A remainder of up to 4 px stays empty at the right.
    const auto buttonWidth = (row.getWidth() - 4 * buttonGap) / 5;

    for (auto& button : modeButtons)
    {
        button->setBounds (row.removeFromLeft (buttonWidth).reduced (0, 1));
        row.removeFromLeft (buttonGap);
    }
}

} // namespace quorvel
