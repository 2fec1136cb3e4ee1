#pragma once

#include "app/theme/SymbolTooltipLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel::theme
{

// The look of the calculator screen and everything inside it: the screen installs it on itself,
// so each standard widget there without a look-and-feel of its own is coloured from the palette,
// drawn as a themed panel and set in the theme's fonts.
class AppLookAndFeel : public SymbolTooltipLookAndFeel
{
public:
    AppLookAndFeel();
    ~AppLookAndFeel() override;

    void setNumericTypeface (juce::Typeface::Ptr typeface);
    void clearTypefaceReferences();

    // The numeric face of this look-and-feel's own widgets (popup menus, combo boxes).
    juce::Font numericUiFont (float height, juce::Font::FontStyleFlags style = juce::Font::plain) const;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    juce::Font getPopupMenuFont() override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

private:
    juce::Typeface::Ptr numericTypeface;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppLookAndFeel)
};

} // namespace quorvel::theme
