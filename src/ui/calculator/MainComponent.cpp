#include "ui/calculator/MainComponent.h"

#include "app/theme/HeaderModeButtonLookAndFeel.h"
#include "app/theme/Theme.h"

namespace quorvel
{
namespace
{
    // Shared by the header's view and guide buttons; built on first use, gone at program exit.
    [[maybe_unused]] HeaderModeButtonLookAndFeel& headerModeButtonLookAndFeel()
    {
        static HeaderModeButtonLookAndFeel instance;
        return instance;
    }
} // namespace

MainComponent::MainComponent()
{
    setLookAndFeel (&lookAndFeel);

    // The static regular faces: JUCE 7 cannot pick a weight inside the variable font.
    interTypeface = theme::embeddedTypeface (theme::EmbeddedFace::sansRegular);
    monoTypeface = theme::embeddedTypeface (theme::EmbeddedFace::monoRegular);

    if (interTypeface != nullptr)
        lookAndFeel.setDefaultSansSerifTypeface (interTypeface);

    if (monoTypeface != nullptr)
        lookAndFeel.setNumericTypeface (monoTypeface);

    loadTapTempoMarkerKeyPreference();

    setSize (1280, 860);
    setWantsKeyboardFocus (true);
}

MainComponent::~MainComponent()
{
    setLookAndFeel (nullptr);
    lookAndFeel.clearTypefaceReferences();
    interTypeface = nullptr;
    monoTypeface = nullptr;
}

void MainComponent::paint (juce::Graphics& g)
{
    g.setGradientFill (theme::verticalGradient (getLocalBounds().toFloat(), theme::backgroundMid, theme::background));
    g.fillAll();
}

void MainComponent::requestApplicationClose (std::function<void()> onMayClose)
{
    // No project is open on this screen yet, so nothing can hold unsaved changes.
    if (onMayClose != nullptr)
        onMayClose();
}

} // namespace quorvel
