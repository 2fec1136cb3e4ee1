// The calculator screen's user preferences: the Preferences dialog and the tap-tempo marker key.
#include "ui/calculator/MainComponent.h"

#include "calculator/DragToDawExportPreferences.h"
#include "ui/FixedSizeDialogWindow.h"
#include "ui/calculator/DragToDawPreferencesComponent.h"

namespace quorvel
{
namespace
{
    const char* const markerKeyCodeKey = "tapTempo.markerKeyCode";
    constexpr int defaultMarkerKeyCode = 'm';

    // Gives both cases of a letter one code: 'M' (77) becomes 'm' (109). Zero and negative codes
    // fall back to the default, and other codes pass unchanged.
    int foldMarkerKeyCode (int code)
    {
        if (code >= 'A' && code <= 'Z')
            return code + 32;

        return code > 0 ? code : defaultMarkerKeyCode;
    }
} // namespace

void MainComponent::showPreferencesDialog()
{
    // The dialog is launched asynchronously, so its callback can run after this screen is gone.
    // The safe pointer then yields null and the key is dropped.
    auto content = std::make_unique<DragToDawPreferencesComponent> (
        tapTempoMarkerKey,
        [safeScreen = juce::Component::SafePointer<MainComponent> (this)] (juce::KeyPress key)
        {
            if (auto* screen = safeScreen.getComponent())
                screen->setTapTempoMarkerKey (key);
        });

    FixedSizeDialogWindow::launchAsync ("Preferences", std::move (content), this);
}

// The stored number is folded on the way in too, so an upper case or non-positive setting still
// gives a usable key.
void MainComponent::loadTapTempoMarkerKeyPreference()
{
    const auto code = DragToDawExportPreferences::properties().getIntValue (markerKeyCodeKey, defaultMarkerKeyCode);
    tapTempoMarkerKey = juce::KeyPress (foldMarkerKeyCode (code));
    updateTapTempoInfoText();
}

void MainComponent::setTapTempoMarkerKey (juce::KeyPress key)
{
    // Only the key code is kept, so modifiers are dropped. The member is set first because the
    // save and the text update read it.
    tapTempoMarkerKey = juce::KeyPress (foldMarkerKeyCode (key.getKeyCode()));
    saveTapTempoMarkerKeyPreference();
    updateTapTempoInfoText();
}

void MainComponent::saveTapTempoMarkerKeyPreference()
{
    auto& settings = DragToDawExportPreferences::properties();
    settings.setValue (markerKeyCodeKey, tapTempoMarkerKey.getKeyCode());
    settings.saveIfNeeded();
}

juce::String MainComponent::getTapTempoMarkerKeyText() const
{
    return DragToDawPreferencesComponent::markerKeyText (tapTempoMarkerKey);
}

} // namespace quorvel
