#pragma once

#include "app/theme/FastSoftwareRenderer.h"
#include "app/theme/SymbolTooltipLookAndFeel.h"
#include "app/theme/Theme.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel::theme
{

// JUCE 7 asks only the process-wide default look-and-feel for the typeface behind a font's family.
// Made the default while the application runs, this draws like the framework's own look-and-feel
// (tooltips draw the symbols the faces lack) but sets fonts that name no family, "Inter" and
// "JetBrains Mono" in the embedded faces, in every window, whichever look-and-feel paints it.
// A window paints through its top-level component's look-and-feel: the main window, and any other
// window left with the default one, get the faster renderer from this. A window given another
// look-and-feel, such as a popup menu that takes its combo box's, paints through JUCE's renderer.
class EmbeddedFontLookAndFeel : public SymbolTooltipLookAndFeel
{
public:
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override
    {
        if (auto typeface = embeddedTypefaceForFont (font))
            return typeface;

        return juce::LookAndFeel_V4::getTypefaceForFont (font);
    }

   #if QUORVEL_FAST_SOFTWARE_RENDERER
    std::unique_ptr<juce::LowLevelGraphicsContext> createGraphicsContext (const juce::Image& imageToRenderOn,
                                                                          juce::Point<int> origin,
                                                                          const juce::RectangleList<int>& initialClip) override
    {
        return createFastSoftwareRenderer (imageToRenderOn, origin, initialClip);
    }
   #endif
};

} // namespace quorvel::theme
