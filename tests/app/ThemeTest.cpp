/*
 * Checks the application's colours, fonts and drawing helpers, mostly against literal expected
 * values. Colour and font checks run over tables whose rows carry a label, so a failure names its
 * row. The drawing tests paint into a small off-screen image and read single pixels back, choosing
 * points whose colour follows from the geometry passed in. The last test reads the same font bytes
 * through JUCE's loader and through the application's own and requires identical results from
 * both.
 */
#include "app/theme/Theme.h"

#include "app/theme/MemoryTypeface.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

namespace quorvel
{
namespace
{
    juce::Colour pixel (const juce::Image& image, int x, int y)
    {
        return image.getPixelAt (x, y);
    }
} // namespace

TEST (Theme, PaletteHoldsTheNamedColours)
{
    struct Case
    {
        const char* name;
        juce::Colour colour;
        // Written as alpha, red, green, blue. The shadow entry, 0x55000000, is black at 85/255,
        // about a third opaque; the other entries have alpha 0xFF.
        juce::uint32 argb;
    };
    const Case cases[] = {
        { "background", theme::background, 0xFF0B0F11 },       { "backgroundMid", theme::backgroundMid, 0xFF111618 },
        { "backgroundLift", theme::backgroundLift, 0xFF161D1F }, { "card", theme::card, 0xFF141B1D },
        { "cardElevated", theme::cardElevated, 0xFF192123 },   { "input", theme::input, 0xFF0F1516 },
        { "accent", theme::accent, 0xFF1B5A43 },               { "accentStrong", theme::accentStrong, 0xFF247355 },
        { "accentGlow", theme::accentGlow, 0xFF3A8C6C },       { "standalone", theme::standalone, 0xFF4F4263 },
        { "standaloneStrong", theme::standaloneStrong, 0xFF685981 },
        { "standaloneGlow", theme::standaloneGlow, 0xFF8674A1 }, { "warning", theme::warning, 0xFFD2962F },
        { "text", theme::text, 0xFFE5EBE6 },                   { "textMuted", theme::textMuted, 0xFFB3BFB7 },
        { "textDim", theme::textDim, 0xFF7E8D86 },             { "border", theme::border, 0xFF2A3533 },
        { "borderSoft", theme::borderSoft, 0xFF1F2827 },       { "resultSurface", theme::resultSurface, 0xFF121819 },
        { "resultSurfaceHigh", theme::resultSurfaceHigh, 0xFF1A2324 }, { "shadow", theme::shadow, 0x55000000 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.colour.getARGB(), c.argb) << c.name;
}

TEST (Theme, InactiveLabelColourIsDarkenedAccent)
{
    const auto inactive = theme::inactiveLabelColour();
    // Each channel is about 0.78 of the accent's 0xFF1B5A43: red 27 becomes 21, green 90 becomes
    // 70, blue 67 becomes 52. Scaling the three alike is what keeps the hue.
    EXPECT_EQ (inactive.getARGB(), 0xFF154634u);
    // Darker than the accent, of the same hue, and opaque.
    EXPECT_LT (inactive.getBrightness(), theme::accent.getBrightness());
    // Rounding the channels to whole numbers shifts the hue slightly, hence the tolerance. JUCE
    // hues run from 0 to 1, so 0.01 is 3.6 degrees.
    EXPECT_NEAR (inactive.getHue(), theme::accent.getHue(), 0.01f);
    EXPECT_EQ (inactive.getAlpha(), 0xFF);
}

TEST (Theme, FontHelpersUseTheEmbeddedStaticFaces)
{
    struct Case
    {
        const char* what;
        juce::Font font;
        const char* family;
        const char* style;
        float height;
    };
    // captionFont takes only a height, so its row pins down that it is always the bold sans face.
    const Case cases[] = {
        { "uiFont plain", theme::uiFont (17.0f, juce::Font::plain), "Inter", "Regular", 17.0f },
        { "uiFont bold", theme::uiFont (13.0f, juce::Font::bold), "Inter", "Bold", 13.0f },
        { "captionFont", theme::captionFont (10.5f), "Inter", "Bold", 10.5f },
        { "numericFont plain", theme::numericFont (14.0f, juce::Font::plain), "JetBrains Mono", "Regular", 14.0f },
        { "timecodeFont bold", theme::timecodeFont (20.0f, juce::Font::bold), "JetBrains Mono", "Bold", 20.0f },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (c.font.getTypefaceName(), c.family) << c.what;
        EXPECT_EQ (c.font.getTypefaceStyle(), c.style) << c.what;
        EXPECT_FLOAT_EQ (c.font.getHeight(), c.height) << c.what;
        // The font draws in the face it names, not in whatever the platform resolves the name to.
        ASSERT_NE (c.font.getTypefacePtr(), nullptr) << c.what;
        // The assertion above leaves the test on null, so the pointer can be dereferenced here. It
        // also means that the rows after a null typeface are not run.
        EXPECT_EQ (c.font.getTypefacePtr()->getName(), c.family) << c.what;
        EXPECT_EQ (c.font.getTypefacePtr()->getStyle(), c.style) << c.what;
    }
}

TEST (Theme, NamedHelpersGiveTheSameFonts)
{
    EXPECT_TRUE (theme::captionFont (10.5f).isBold());
    // juce::Font compares by value (height, typeface name, style, underline and so on), so
    // separately built fonts are equal when they describe the same text.
    EXPECT_EQ (theme::headingFont (17.0f, juce::Font::plain), theme::uiFont (17.0f, juce::Font::plain));
    EXPECT_EQ (theme::timelineFont (12.0f, juce::Font::bold), theme::uiFont (12.0f, juce::Font::bold));
    EXPECT_EQ (theme::timecodeFont (12.0f, juce::Font::plain), theme::numericFont (12.0f, juce::Font::plain));
    // Underlining is a property of the font and not of a typeface, so the helper has to pass this
    // flag on besides choosing a face by weight.
    EXPECT_TRUE (theme::uiFont (12.0f, juce::Font::underlined).isUnderlined());
}

TEST (Theme, NumericFontsDrawDigitsWithOneAdvanceWidth)
{
    for (const auto& font : { theme::numericFont (16.0f, juce::Font::plain), theme::timecodeFont (16.0f, juce::Font::bold) })
    {
        const auto zeroWidth = font.getStringWidthFloat ("0");
        // Guards the comparisons below: if nothing were measured, every width would be 0 and they
        // would all pass.
        EXPECT_GT (zeroWidth, 0.0f);

        // The separators are held to the digits' width too, so a timecode such as 01:11:11:11 is
        // as wide as 08:88:88:88 and does not shift while it counts.
        for (const char* digit : { "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";" })
            EXPECT_FLOAT_EQ (font.getStringWidthFloat (digit), zeroWidth) << digit;
    }
}

TEST (Theme, EmbeddedFacesResolveByFamilyAndWeight)
{
    const auto regular = theme::embeddedTypeface (theme::EmbeddedFace::sansRegular);
    const auto bold = theme::embeddedTypeface (theme::EmbeddedFace::sansBold);
    // Without these two assertions a lookup that returned null on both sides would satisfy the
    // comparisons below.
    ASSERT_NE (regular, nullptr);
    ASSERT_NE (bold, nullptr);

    // Typeface pointers compare by address, so the lookup must return the very object
    // embeddedTypeface gives, not a second copy of the face. A font built without a family name
    // has JUCE's default sans-serif name, which has to lead to the embedded sans face.
    EXPECT_EQ (theme::embeddedTypefaceForFont (juce::Font (12.0f, juce::Font::plain)), regular);
    EXPECT_EQ (theme::embeddedTypefaceForFont (juce::Font (12.0f, juce::Font::bold)), bold);
    EXPECT_EQ (theme::embeddedTypefaceForFont (juce::Font ("JetBrains Mono", 12.0f, juce::Font::bold)),
               theme::embeddedTypeface (theme::EmbeddedFace::monoBold));
    // A family that is not embedded gives null instead of the nearest embedded face, so a caller
    // must be ready for it.
    EXPECT_EQ (theme::embeddedTypefaceForFont (juce::Font ("DejaVu Serif", 12.0f, juce::Font::plain)), nullptr);
}

TEST (Theme, VerticalGradientRunsDownTheCentre)
{
    const juce::Rectangle<float> bounds (10.0f, 20.0f, 100.0f, 40.0f);
    const auto gradient = theme::verticalGradient (bounds, juce::Colours::red, juce::Colours::blue);

    EXPECT_FALSE (gradient.isRadial);
    // The centre is x = 10 + 100 / 2 = 60. The gradient runs from the top, y = 20, to the bottom,
    // y = 20 + 40 = 60.
    EXPECT_EQ (gradient.point1, juce::Point<float> (60.0f, 20.0f));
    EXPECT_EQ (gradient.point2, juce::Point<float> (60.0f, 60.0f));
    EXPECT_EQ (gradient.getColourAtPosition (0.0), juce::Colours::red);
    EXPECT_EQ (gradient.getColourAtPosition (1.0), juce::Colours::blue);
}

TEST (Theme, PanelWithEqualColoursIsFlatWithShadowBelowAndOutline)
{
    juce::Image image (juce::Image::ARGB, 120, 80, true);
    {
        // The inner block destroys the graphics context before pixels are read, since some image
        // types complete their drawing only then.
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        // The panel covers x 10 to 110 and y 10 to 60. The sample points below are measured from
        // those edges, so they must move with this rectangle.
        theme::drawPanel (g, { 10.0f, 10.0f, 100.0f, 50.0f }, theme::card, theme::card, juce::Colours::red, 4.0f, 2.0f);

        // The context is left with the outline colour.
        g.fillRect (0, 0, 1, 1);
    }

    EXPECT_EQ (pixel (image, 0, 0), juce::Colours::red);

    // Flat body: the same colour near the top and the bottom.
    EXPECT_EQ (pixel (image, 60, 20), theme::card);
    // Both samples lie 10 px inside an edge, clear of the outline. Any gradient between top and
    // bottom would make them differ.
    EXPECT_EQ (pixel (image, 60, 50), theme::card);

    // Outline drawn over the highlight on the edge.
    const auto edge = pixel (image, 60, 10);
    // Bounds instead of an exact colour leave room for blending at the edge. The white background
    // or the dark card colour alone would fail one of them.
    EXPECT_GT (edge.getRed(), 200);
    EXPECT_LT (edge.getGreen(), 60);

    // Shadow: black at alpha 0.4 over white, 2 px below the bottom edge, not 0x55.
    const auto below = pixel (image, 60, 62);
    // Alpha 0.4 is 102 of 255, which leaves 153 of the white. Alpha 0x55 would leave 255 - 85 =
    // 170, well outside the tolerance of 3.
    EXPECT_NEAR (below.getRed(), 255 - 102, 3);
    EXPECT_EQ (pixel (image, 60, 66), juce::Colours::white);
}

TEST (Theme, InformationSymbolIsDrawnCentredWhereInterHasNoGlyph)
{
    const auto font = theme::uiFont (20.0f, juce::Font::bold);

    // The image starts fully transparent, so the alpha of a pixel tells how much ink covers it.
    juce::Image image (juce::Image::ARGB, 40, 40, true);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        theme::drawInformationSymbol (g, { 0.0f, 0.0f, 40.0f, 40.0f }, font);
    }

    // Ink on the stem and the dot, none in the corners; the symbol is about 14 px high.
    EXPECT_GT (image.getPixelAt (20, 24).getAlpha(), 200);
    // Centred on y = 20, a symbol 14 px high spans about rows 13 to 27. Row 14 is near the top of
    // the dot, where smoothing thins the ink, so its threshold is lower than the stem's.
    EXPECT_GT (image.getPixelAt (20, 14).getAlpha(), 100);
    EXPECT_EQ (image.getPixelAt (2, 2).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (20, 5).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (20, 35).getAlpha(), 0);
}


// The embedded faces are read without JUCE's own FreeType typeface; they must give the same glyph
// outlines, advances and kerning as it would, so that the screens look exactly as before.
TEST (Theme, MemoryTypefaceReadsTheFacesAsJucesFreeTypeTypefaceDoes)
{
    struct Case
    {
        const char* name;
        const char* data;
        int size;
    };
    const Case cases[] = {
        { "Inter Regular", BinaryData::InterRegular_otf, BinaryData::InterRegular_otfSize },
        { "Inter Bold", BinaryData::InterBold_otf, BinaryData::InterBold_otfSize },
        { "JetBrains Mono Regular", BinaryData::JetBrainsMonoRegular_ttf, BinaryData::JetBrainsMonoRegular_ttfSize },
        { "JetBrains Mono Bold", BinaryData::JetBrainsMonoBold_ttf, BinaryData::JetBrainsMonoBold_ttfSize },
    };

    juce::String text;

    // The printable ASCII characters, from space to tilde.
    for (juce::juce_wchar c = 32; c < 127; ++c)
        text += juce::String::charToString (c);

    // Accents, dashes, quotes and symbols the screens show; U+266A is in neither face.
    text += juce::String (juce::CharPointer_UTF8 ("\xc3\xa9\xc3\xbc\xc3\x9f \xe2\x80\x93\xe2\x80\x94\xe2\x80\x9c\xe2\x80\x9d\xe2\x80\xa6 \xc2\xb0\xc2\xb1\xc3\x97 \xe2\x99\xaa AV To Wa"));

    for (const auto& c : cases)
    {
        // Adds the face's name to any failure in this round of the loop, as the checks below do
        // not print it.
        SCOPED_TRACE (c.name);
        const auto juces = juce::Typeface::createSystemTypefaceFor (c.data, static_cast<size_t> (c.size));
        const auto ours = theme::makeMemoryTypeface (c.data, static_cast<size_t> (c.size));
        ASSERT_NE (ours, nullptr);

        EXPECT_EQ (ours->getName(), juces->getName());
        EXPECT_EQ (ours->getStyle(), juces->getStyle());
        // Compared without tolerance here and for the offsets below: both readers must arrive at
        // exactly the same numbers.
        EXPECT_EQ (ours->getAscent(), juces->getAscent());
        EXPECT_EQ (ours->getDescent(), juces->getDescent());

        juce::Array<int> juceGlyphs, ourGlyphs;
        juce::Array<float> juceOffsets, ourOffsets;
        // The offsets are running x positions along the text, so comparing them checks advance
        // widths and kerning together. Pairs such as AV and To in the text are there to be kerned.
        juces->getGlyphPositions (text, juceGlyphs, juceOffsets);
        ours->getGlyphPositions (text, ourGlyphs, ourOffsets);
        EXPECT_EQ (ourGlyphs, juceGlyphs);
        EXPECT_EQ (ourOffsets, juceOffsets);

        // Both typefaces are asked for the same glyph number, so an outline difference shows up on
        // its own even if the glyph mapping above already failed.
        for (const auto glyph : juceGlyphs)
        {
            juce::Path juceOutline, ourOutline;
            juces->getOutlineForGlyph (glyph, juceOutline);
            ours->getOutlineForGlyph (glyph, ourOutline);
            EXPECT_EQ (ourOutline.toString(), juceOutline.toString()) << "glyph " << glyph;
        }
    }

    // The length is the 10 characters without the terminator. Data that is no font gives null,
    // which callers have to check before use.
    EXPECT_EQ (theme::makeMemoryTypeface ("not a font", 10), nullptr);
}

} // namespace quorvel
