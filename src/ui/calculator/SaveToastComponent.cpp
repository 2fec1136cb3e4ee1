/*
 * Each showing records its start time and runs a 60 Hz timer, whose ticks work out the opacity
 * from the time elapsed since then. A late tick therefore skips ahead in the fade instead of
 * stretching it.
 */
#include "ui/calculator/SaveToastComponent.h"

#include "app/theme/Theme.h"
#include "ui/DesktopServices.h"

namespace quorvel
{
namespace
{
    constexpr double opaqueMs = 1400.0;
    constexpr double fadeMs = 600.0;
    constexpr double shownMs = opaqueMs + fadeMs;
} // namespace

SaveToastComponent::SaveToastComponent()
{
    setVisible (false);
    setInterceptsMouseClicks (false, false);
}

SaveToastComponent::~SaveToastComponent()
{
    stopTimer();
}

void SaveToastComponent::showToast()
{
    shownAtMs = desktopServices().getMillisecondCounterHiRes();
    setAlpha (1.0f);
    setVisible (true);
    toFront (false);
    startTimerHz (60);
    repaint();
}

void SaveToastComponent::timerCallback()
{
    const auto elapsedMs = desktopServices().getMillisecondCounterHiRes() - shownAtMs;

    if (elapsedMs >= shownMs)
    {
        stopTimer();
        setVisible (false);
        setAlpha (1.0f);
    }
    else if (elapsedMs > opaqueMs)
    {
        // At 1700 ms this gives 1 - 300 / 600 = 0.5. The branch above has already taken 2000 ms
        // and later, so the value never falls below 0.
        setAlpha (static_cast<float> (1.0 - (elapsedMs - opaqueMs) / fadeMs));
    }
}

void SaveToastComponent::paint (juce::Graphics& g)
{
    const auto body = getLocalBounds().toFloat().reduced (0.5f);

    g.setColour (juce::Colours::black.withAlpha (0.72f));
    g.fillRoundedRectangle (body, 6.0f);

    g.setColour (theme::accentGlow.withAlpha (0.5f));
    g.drawRoundedRectangle (body, 6.0f, 1.0f);

    g.setColour (theme::text.withAlpha (0.94f));
    g.setFont (theme::headingFont (17.0f, juce::Font::bold));
    g.drawText ("SAVED", getLocalBounds(), juce::Justification::centred, false);
}

} // namespace quorvel
