#pragma once

#include "app/theme/Theme.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel::theme
{

// JUCE 7 asks only the process-wide default look-and-feel for the typeface behind a font's family.
// Made the default while the application runs, this draws exactly like the framework's own
// look-and-feel but sets fonts that name no family, "Inter" and "JetBrains Mono" in the embedded
// faces, in every window, whichever look-and-feel paints it.
class EmbeddedFontLookAndFeel : public juce::LookAndFeel_V4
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
