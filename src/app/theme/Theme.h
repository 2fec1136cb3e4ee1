#pragma once

#include <juce_graphics/juce_graphics.h>


namespace quorvel::theme
{

// The dark palette every view paints with. Namespace-scope constants have internal linkage, so each
// source file gets its own identical copy, built before any component exists.
const juce::Colour background { 0xFF0B0F11 };
const juce::Colour backgroundMid { 0xFF111618 };
const juce::Colour backgroundLift { 0xFF161D1F };
const juce::Colour card { 0xFF141B1D };
const juce::Colour cardElevated { 0xFF192123 };
const juce::Colour input { 0xFF0F1516 };
const juce::Colour accent { 0xFF1B5A43 };
const juce::Colour accentStrong { 0xFF247355 };
const juce::Colour accentGlow { 0xFF3A8C6C };
const juce::Colour standalone { 0xFF4F4263 };
const juce::Colour standaloneStrong { 0xFF685981 };
const juce::Colour standaloneGlow { 0xFF8674A1 };
const juce::Colour warning { 0xFFD2962F };
const juce::Colour text { 0xFFE5EBE6 };
const juce::Colour textMuted { 0xFFB3BFB7 };
const juce::Colour textDim { 0xFF7E8D86 };
const juce::Colour border { 0xFF2A3533 };
const juce::Colour borderSoft { 0xFF1F2827 };
const juce::Colour resultSurface { 0xFF121819 };
const juce::Colour resultSurfaceHigh { 0xFF1A2324 };
const juce::Colour shadow { 0x55000000 };

// The embedded faces. JUCE 7 cannot choose a weight inside a variable font, so the text face comes
// as separate static regular and bold files.
enum class EmbeddedFace
{
    sansRegular,
    sansBold,
    monoRegular,
    monoBold
};

inline const juce::String sansFamilyName { "Inter" };
inline const juce::String monoFamilyName { "JetBrains Mono" };

// Loaded on first use from the resources and released when JUCE shuts down; an empty pointer when
// a face fails to load.
juce::Typeface::Ptr embeddedTypeface (EmbeddedFace face);

// JUCE 7 resolves a font's family through the process-wide default look-and-feel only. This maps
// the families the theme uses (and fonts that name no family) onto the embedded faces, picking
// the static bold face for bold fonts; other families get an empty pointer.
inline juce::Typeface::Ptr embeddedTypefaceForFont (const juce::Font& font)
{
    const auto name = font.getTypefaceName();

    if (name == juce::Font::getDefaultSansSerifFontName() || name == sansFamilyName)
        return embeddedTypeface (font.isBold() ? EmbeddedFace::sansBold : EmbeddedFace::sansRegular);

    if (name == monoFamilyName)
        return embeddedTypeface (font.isBold() ? EmbeddedFace::monoBold : EmbeddedFace::monoRegular);

    return {};
}

namespace detail
{
    inline juce::Font fontInFace (EmbeddedFace regular, EmbeddedFace boldFace, const juce::String& family,
                                  float height, juce::Font::FontStyleFlags style)
    {
        const bool isBold = (style & juce::Font::bold) != 0;

        if (auto typeface = embeddedTypeface (isBold ? boldFace : regular))
        {
            // A font made from a typeface keeps that typeface until its family or style changes,
            // so it draws in the embedded face whatever look-and-feel is the default.
            juce::Font font (typeface);
            font.setHeight (height);
            font.setUnderline ((style & juce::Font::underlined) != 0);
            return font;
        }

        return family.isEmpty() ? juce::Font (height, style) : juce::Font (family, height, style);
    }
} // namespace detail

inline juce::Font uiFont (float height, juce::Font::FontStyleFlags style = juce::Font::plain)
{
    return detail::fontInFace (EmbeddedFace::sansRegular, EmbeddedFace::sansBold, {}, height, style);
}

inline juce::Font headingFont (float height, juce::Font::FontStyleFlags style = juce::Font::plain)
{
    return uiFont (height, style);
}

inline juce::Font timelineFont (float height, juce::Font::FontStyleFlags style = juce::Font::plain)
{
    return uiFont (height, style);
}

inline juce::Font captionFont (float height)
{
    return uiFont (height, juce::Font::bold);
}

// JetBrains Mono is monospaced throughout, so its digits already share one advance width: the
// tabular-figures feature that JUCE 7 cannot request is the face's only figure style.
inline juce::Font numericFont (float height, juce::Font::FontStyleFlags style = juce::Font::plain)
{
    return detail::fontInFace (EmbeddedFace::monoRegular, EmbeddedFace::monoBold, monoFamilyName, height, style);
}

inline juce::Font timecodeFont (float height, juce::Font::FontStyleFlags style = juce::Font::plain)
{
    return numericFont (height, style);
}

inline juce::ColourGradient verticalGradient (juce::Rectangle<float> bounds, juce::Colour top, juce::Colour bottom)
{
    return { top, bounds.getCentreX(), bounds.getY(), bottom, bounds.getCentreX(), bounds.getBottom(), false };
}

// The application's card: shadow, gradient body, faint inner highlight, outline. The context is
// not saved, so the outline colour stays current afterwards; the shadow reaches 4 px below the
// bounds and is left for the caller to make room for.
inline void drawPanel (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Colour top, juce::Colour bottom,
                       juce::Colour outline, float cornerRadius, float outlineThickness)
{
    g.setColour (shadow.withAlpha (0.4f));
    g.fillRoundedRectangle (bounds.translated (0.0f, 4.0f), cornerRadius + 1.0f);

    g.setGradientFill (verticalGradient (bounds, top, bottom));
    g.fillRoundedRectangle (bounds, cornerRadius);

    g.setColour (juce::Colours::white.withAlpha (0.025f));
    g.drawRoundedRectangle (bounds.reduced (0.75f), cornerRadius, 1.0f);

    g.setColour (outline);
    g.drawRoundedRectangle (bounds, cornerRadius, outlineThickness);
}

// Inter has no glyph for U+2139 (information source) and JUCE 7 falls back to no other face, so
// the symbol is drawn as a path: a dot over a stem with a foot, about the size of a capital letter
// of the font, centred in the area, in the context's current colour.
inline void drawInformationSymbol (juce::Graphics& g, juce::Rectangle<float> area, const juce::Font& font)
{
    const auto height = font.getHeight() * 0.72f;
    const auto stem = height * 0.17f;
    const auto box = juce::Rectangle<float> (height * 0.5f, height).withCentre (area.getCentre());

    juce::Path symbol;
    symbol.addEllipse (juce::Rectangle<float> (stem * 1.25f, stem * 1.25f).withCentre ({ box.getCentreX(), box.getY() + stem * 0.625f }));
    symbol.addRectangle (box.getCentreX() - stem * 1.1f, box.getY() + height * 0.36f, stem * 1.6f, stem);
    symbol.addRectangle (box.getCentreX() - stem * 0.5f, box.getY() + height * 0.36f, stem, height * 0.64f);
    symbol.addRectangle (box.getCentreX() - stem * 1.4f, box.getBottom() - stem, stem * 2.8f, stem);
    g.fillPath (symbol);
}

// Neither embedded face has U+266A (eighth note), so it is drawn as a path: a tilted head, a stem
// rising from its right side and a flag, about as tall as the font's capitals, centred in the area,
// in the context's current colour.
inline juce::Path eighthNoteSymbolPath (juce::Rectangle<float> area, const juce::Font& font)
{
    const auto height = font.getHeight() * 0.78f;
    const auto box = juce::Rectangle<float> (height * 0.62f, height).withCentre (area.getCentre());
    const auto headWidth = height * 0.38f;
    const auto headHeight = height * 0.27f;
    const auto stem = juce::jmax (0.8f, height * 0.08f);
    const auto headCentre = juce::Point<float> (box.getX() + headWidth * 0.5f, box.getBottom() - headHeight * 0.5f);

    juce::Path symbol;
    symbol.addEllipse (-headWidth * 0.5f, -headHeight * 0.5f, headWidth, headHeight);
    symbol.applyTransform (juce::AffineTransform::rotation (-0.35f).translated (headCentre));

    const auto stemX = headCentre.x + headWidth * 0.5f - stem;
    symbol.addRectangle (stemX, box.getY(), stem, headCentre.y - box.getY());

    juce::Path flag;
    flag.startNewSubPath (stemX, box.getY());
    flag.cubicTo (stemX + stem, box.getY() + height * 0.22f, box.getRight() + height * 0.06f, box.getY() + height * 0.26f,
                  box.getRight() - height * 0.04f, box.getY() + height * 0.56f);
    flag.cubicTo (box.getRight() - height * 0.06f, box.getY() + height * 0.36f, stemX + stem * 2.0f,
                  box.getY() + height * 0.32f, stemX + stem, box.getY() + height * 0.3f);
    flag.closeSubPath();
    symbol.addPath (flag);
    return symbol;
}

inline void drawEighthNoteSymbol (juce::Graphics& g, juce::Rectangle<float> area, const juce::Font& font)
{
    g.fillPath (eighthNoteSymbolPath (area, font));
}

inline juce::Colour inactiveLabelColour()
{
    return accent.darker (0.28f);
}

} // namespace quorvel::theme
