#pragma once

#include "app/theme/SymbolTooltipLookAndFeel.h"
#include "app/theme/Theme.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel::theme
{

// JUCE 7 asks only the process-wide default look-and-feel for the typeface behind a font's family.
// Made the default while the application runs, this draws like the framework's own look-and-feel
// (tooltips draw the symbols the faces lack) but sets fonts that name no family, "Inter" and
// "JetBrains Mono" in the embedded faces, in every window, whichever look-and-feel paints it.
class EmbeddedFontLookAndFeel : public SymbolTooltipLookAndFeel
{
public:
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override
    {
        if (auto typeface = embeddedTypefaceForFont (font))
            return typeface;

        return juce::LookAndFeel_V4::getTypefaceForFont (font);
    }
};

} // namespace quorvel::theme
