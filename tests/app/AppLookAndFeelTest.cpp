/*
 * Calls the font, colour and drawing methods of the two look-and-feel classes directly and
 * compares what they return, or the pixels they leave in an image, with the theme's values. Each
 * test makes its own look-and-feel, so a typeface set in one does not reach another through that
 * object. Sizes that scale with a height are checked on both sides of their limits. A test that
 * sets the look-and-feel on a component takes it off again at its end.
 */
#include "app/theme/AppLookAndFeel.h"
#include "app/theme/HeaderModeButtonLookAndFeel.h"
#include "app/theme/Theme.h"

#include <gtest/gtest.h>

namespace quorvel
{
namespace
{
    // Paints a button's background alone into an image, on a white ground.
    juce::Image paintButtonBackground (juce::LookAndFeel& lookAndFeel, juce::TextButton& button, juce::Colour colour,
                                       bool highlighted, bool down)
    {
        // Six rows more than the button's height, so that anything drawn below its bounds, such as
        // a shadow, shows against the white.
        juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight() + 6, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        // This draws no button text, so a pixel read from the middle is the body's and never a
        // glyph's.
        lookAndFeel.drawButtonBackground (g, button, colour, highlighted, down);
        return image;
    }
} // namespace

TEST (AppLookAndFeel, WritesTheColourTable)
{
    theme::AppLookAndFeel lookAndFeel;

    struct Case
    {
        int id;
        juce::Colour colour;
    };
    const Case cases[] = {
        { juce::ResizableWindow::backgroundColourId, theme::background },
        { juce::TextButton::buttonColourId, theme::card },
        { juce::TextButton::textColourOffId, theme::textDim },
        { juce::TextButton::textColourOnId, theme::text },
        { juce::TextEditor::backgroundColourId, theme::input },
        { juce::TextEditor::textColourId, theme::text },
        { juce::TextEditor::outlineColourId, theme::border },
        { juce::TextEditor::focusedOutlineColourId, theme::accentGlow },
        { juce::ComboBox::backgroundColourId, theme::input },
        { juce::ComboBox::textColourId, theme::text },
        { juce::ComboBox::outlineColourId, theme::border },
        { juce::PopupMenu::backgroundColourId, theme::card },
        { juce::PopupMenu::highlightedBackgroundColourId, theme::accent },
        { juce::PopupMenu::highlightedTextColourId, theme::text },
        { juce::Label::textColourId, theme::text },
        { juce::ListBox::backgroundColourId, juce::Colours::transparentBlack },
    };

    // The colours are read from the look-and-feel itself, with no component that could override
    // them. The id is printed in hex, as JUCE's headers write it, to find the failing row.
    for (const auto& c : cases)
        EXPECT_EQ (lookAndFeel.findColour (c.id), c.colour) << juce::String::toHexString (c.id);
}

TEST (AppLookAndFeel, TextButtonFontFollowsButtonHeight)
{
    theme::AppLookAndFeel lookAndFeel;
    juce::TextButton button;

    struct Case
    {
        int height;
        float fontHeight;
    };
    // The font is 0.46 of the height, up to 17: 30 gives 13.8 and 36 gives 16.56, while 37 would
    // give 17.02 and is held at 17, as is 60.
    const Case cases[] = { { 30, 13.8f }, { 20, 9.2f }, { 36, 16.56f }, { 37, 17.0f }, { 60, 17.0f } };

    for (const auto& c : cases)
    {
        const auto font = lookAndFeel.getTextButtonFont (button, c.height);
        EXPECT_NEAR (font.getHeight(), c.fontHeight, 1.0e-4f) << c.height;
        EXPECT_FALSE (font.isBold()) << c.height;
        EXPECT_EQ (font.getTypefaceName(), "Inter");
    }
}

TEST (AppLookAndFeel, AccentRingOnlyForExactAccentColours)
{
    theme::AppLookAndFeel lookAndFeel;
    juce::TextButton button;
    button.setSize (100, 30);

    // The ring runs 1.5 px inside the bounds: on pixel row 1 it lays glow over the panel's body.
    // Painted on black, an alpha of 254 changes the body by less than one level.
    const auto ringRow = [&] (juce::Colour colour)
    {
        // Built here and not with paintButtonBackground, because that one paints on white, where a
        // body that is not quite opaque would come out lighter.
        juce::Image image (juce::Image::ARGB, 100, 36, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        lookAndFeel.drawButtonBackground (g, button, colour, false, false);
        // The middle column keeps clear of the rounded corners. The three channels are summed so
        // that the glow counts whatever its hue.
        const auto p = image.getPixelAt (50, 1);
        return p.getRed() + p.getGreen() + p.getBlue();
    };

    // The glow lifts the channels' sum of the exact colours; nearly equal colours get no ring.
    EXPECT_GT (ringRow (theme::accent), ringRow (theme::accent.withAlpha (static_cast<juce::uint8> (254))) + 8);
    // brighter (0.01f) lifts a channel by about a hundredth of its distance to 255, under 3
    // levels. The near colour's body is thus already a little lighter, and the ring has to
    // outweigh that too.
    EXPECT_GT (ringRow (theme::accent), ringRow (theme::accent.brighter (0.01f)) + 3);
    EXPECT_GT (ringRow (theme::accentStrong),
               ringRow (theme::accentStrong.withAlpha (static_cast<juce::uint8> (254))) + 2);
}

TEST (AppLookAndFeel, PressedBrightensMoreThanHighlighted)
{
    theme::AppLookAndFeel lookAndFeel;
    juce::TextButton button;
    button.setSize (100, 30);
    // A dark grey leaves room to brighten: near white, the highlighted and the pressed body could
    // both reach the limit and look equal.
    const auto colour = juce::Colour (0xFF404040);

    const auto centre = [&] (bool highlighted, bool down)
    { return paintButtonBackground (lookAndFeel, button, colour, highlighted, down).getPixelAt (50, 15); };

    const auto idle = centre (false, false);
    const auto highlighted = centre (true, false);
    const auto down = centre (false, true);

    EXPECT_GT (highlighted.getBrightness(), idle.getBrightness());
    EXPECT_GT (down.getBrightness(), highlighted.getBrightness());
    // Pressed wins over highlighted; the two brightenings do not add up when the mouse is over a
    // button held down.
    EXPECT_EQ (centre (true, true), down);
}

TEST (AppLookAndFeel, LabelsAreBoldHeadingFontsAtLeast12Point5)
{
    theme::AppLookAndFeel lookAndFeel;
    juce::Label label;

    struct Case
    {
        juce::Font font;
        float height;
    };
    // The rows cover, in turn, a numeric font that gives way to the heading font at its own size,
    // a height of 10 raised to 12.5, and a plain style made bold.
    const Case cases[] = {
        { theme::numericFont (26.0f, juce::Font::bold), 26.0f },
        { juce::Font (10.0f), 12.5f },
        { theme::uiFont (14.0f, juce::Font::plain), 14.0f },
    };

    for (const auto& c : cases)
    {
        label.setFont (c.font);
        const auto font = lookAndFeel.getLabelFont (label);
        // Font equality takes in the typeface name and style as well as the height, so one
        // comparison checks all of them.
        EXPECT_EQ (font, theme::headingFont (c.height, juce::Font::bold)) << c.height;
    }
}

TEST (AppLookAndFeel, ComboBoxTextAndArrow)
{
    theme::AppLookAndFeel lookAndFeel;
    // The numeric typeface has to be set first: the font names expected below are those of this
    // face.
    lookAndFeel.setNumericTypeface (theme::embeddedTypeface (theme::EmbeddedFace::monoRegular));

    juce::ComboBox box;
    box.setLookAndFeel (&lookAndFeel);
    box.setSize (120, 30);

    // A label outside the box, so that what positionComboBoxText writes to it can be read without
    // the box's own layout taking part.
    juce::Label text;
    lookAndFeel.positionComboBoxText (box, text);
    // One pixel is left at the top, left and bottom, and the arrow's side keeps the rest: 120 - 30
    // = 90 wide, 30 - 2 = 28 high.
    EXPECT_EQ (text.getBounds(), juce::Rectangle<int> (1, 1, 90, 28));
    // 0.48 of the box's height of 30, not of the label's 28.
    EXPECT_NEAR (text.getFont().getHeight(), 14.4f, 1.0e-4f);
    EXPECT_EQ (text.getFont().getTypefaceName(), "JetBrains Mono");
    EXPECT_EQ (text.getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (text.findColour (juce::Label::textColourId), theme::text);

    // The box's own label is drawn at max (14, 28 x 0.48).
    auto* ownLabel = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    // Stops the test here on failure, since the next lines dereference the pointer.
    ASSERT_NE (ownLabel, nullptr);
    // 28 x 0.48 is 13.44, so the lower limit of 14 applies.
    EXPECT_NEAR (lookAndFeel.getLabelFont (*ownLabel).getHeight(), 14.0f, 1.0e-4f);
    EXPECT_EQ (lookAndFeel.getLabelFont (*ownLabel).getTypefaceName(), "JetBrains Mono");

    EXPECT_NEAR (lookAndFeel.getComboBoxFont (box).getHeight(), 14.4f, 1.0e-4f);
    box.setSize (120, 60);
    // 60 x 0.48 would be 28.8; the font stops at 19.
    EXPECT_NEAR (lookAndFeel.getComboBoxFont (box).getHeight(), 19.0f, 1.0e-4f);

    // The chevron: x = width - 20 .. width - 12, y = 13 .. 18 on a 30 px box.
    box.setSize (120, 30);
    juce::Image image (juce::Image::ARGB, 120, 36, true);
    {
        // The inner scope ends the drawing context before the pixels are read.
        juce::Graphics g (image);
        lookAndFeel.drawComboBox (g, 120, 30, false, 0, 0, 0, 0, box);
    }
    // x 104 is the middle of the chevron, which spans 100 to 108, and y 17 is just above its tip.
    // Four rows below the tip, at y 22, the dark body must show again.
    const auto arrow = image.getPixelAt (104, 17);
    EXPECT_GT (arrow.getBrightness(), 0.4f);
    EXPECT_LT (image.getPixelAt (104, 22).getBrightness(), 0.2f);

    box.setLookAndFeel (nullptr);
}

TEST (AppLookAndFeel, NumericUiFontPicksRegularUnlessExactlyBold)
{
    theme::AppLookAndFeel lookAndFeel;

    // Without a numeric typeface the theme's numeric font stands in.
    EXPECT_EQ (lookAndFeel.numericUiFont (12.0f, juce::Font::bold), theme::numericFont (12.0f, juce::Font::bold));

    lookAndFeel.setNumericTypeface (theme::embeddedTypeface (theme::EmbeddedFace::monoRegular));

    struct Case
    {
        int style;
        const char* typefaceStyle;
    };
    // The style is compared as a whole, not tested for the bold bit: bold with italic or
    // underlined added is no longer equal to bold and takes the regular face.
    const Case cases[] = {
        { juce::Font::plain, "Regular" },
        { juce::Font::bold, "Bold" },
        { juce::Font::bold | juce::Font::italic, "Regular" },
        { juce::Font::italic, "Regular" },
        { juce::Font::bold | juce::Font::underlined, "Regular" },
    };

    for (const auto& c : cases)
    {
        // Combining style flags with | gives an int, hence the cast back to the enumeration.
        const auto font = lookAndFeel.numericUiFont (12.0f, static_cast<juce::Font::FontStyleFlags> (c.style));
        EXPECT_EQ (font.getTypefaceStyle(), c.typefaceStyle) << c.style;
        // The font's style is only the name it asks for; the typeface pointer shows which face was
        // really found.
        EXPECT_EQ (font.getTypefacePtr()->getStyle(), c.typefaceStyle) << c.style;
        EXPECT_EQ (font.getTypefaceName(), "JetBrains Mono");
        EXPECT_FLOAT_EQ (font.getHeight(), 12.0f);
    }

    EXPECT_EQ (lookAndFeel.getPopupMenuFont().getHeight(), 15.5f);
}

TEST (AppLookAndFeel, StillDrawsAfterTypefacesAreCleared)
{
    theme::AppLookAndFeel lookAndFeel;
    lookAndFeel.setDefaultSansSerifTypeface (theme::embeddedTypeface (theme::EmbeddedFace::sansRegular));
    lookAndFeel.setNumericTypeface (theme::embeddedTypeface (theme::EmbeddedFace::monoRegular));
    lookAndFeel.clearTypefaceReferences();

    // With its reference dropped, the look-and-feel answers as one that never had a numeric
    // typeface.
    EXPECT_EQ (lookAndFeel.numericUiFont (12.0f, juce::Font::plain), theme::numericFont (12.0f, juce::Font::plain));

    juce::Component parent;
    // Set on the parent alone: the three children have none of their own and inherit it, so one
    // snapshot draws a button, an editor and a combo box through it.
    parent.setLookAndFeel (&lookAndFeel);
    parent.setSize (200, 100);
    juce::TextButton button ("Calculator");
    juce::TextEditor editor;
    juce::ComboBox box;
    button.setBounds (0, 0, 100, 30);
    editor.setBounds (0, 30, 100, 30);
    box.setBounds (0, 60, 100, 30);
    parent.addAndMakeVisible (button);
    parent.addAndMakeVisible (editor);
    parent.addAndMakeVisible (box);

    const auto snapshot = parent.createComponentSnapshot (parent.getLocalBounds());
    EXPECT_TRUE (snapshot.isValid());
    // The button's panel body sits in its middle.
    EXPECT_NE (snapshot.getPixelAt (50, 22), juce::Colours::transparentBlack);

    parent.setLookAndFeel (nullptr);
}

TEST (HeaderModeButtonLookAndFeel, SmallBoldFontAndFlatOutlinedBody)
{
    HeaderModeButtonLookAndFeel lookAndFeel;
    juce::TextButton button;

    // The font is 0.42 of the height up to 12.6, the value at 30; a height of 60 would give 25.2
    // and is held there. The first expectation repeats the multiplication because fonts are
    // compared exactly.
    EXPECT_EQ (lookAndFeel.getTextButtonFont (button, 24), theme::uiFont (24.0f * 0.42f, juce::Font::bold));
    EXPECT_EQ (lookAndFeel.getTextButtonFont (button, 30), theme::uiFont (12.6f, juce::Font::bold));
    EXPECT_EQ (lookAndFeel.getTextButtonFont (button, 60), theme::uiFont (12.6f, juce::Font::bold));

    button.setSize (80, 24);
    // The outline is looked up on the button under the combo box's colour id. Red stands out from
    // the fill, whose red channel is only 0x20, when row 0 is compared with the middle.
    button.setColour (juce::ComboBox::outlineColourId, juce::Colours::red);
    const auto fill = juce::Colour (0xFF204060);
    const auto image = paintButtonBackground (lookAndFeel, button, fill, false, false);

    EXPECT_EQ (image.getPixelAt (40, 12), fill);   // flat: no gradient
    EXPECT_EQ (image.getPixelAt (40, 20), fill);
    // Row 27 lies in the extra rows under the 24 px button, where a shadow would darken the white.
    EXPECT_EQ (image.getPixelAt (40, 27), juce::Colours::white);   // no shadow
    EXPECT_GT (image.getPixelAt (40, 0).getRed(), image.getPixelAt (40, 12).getRed());

    // Pressed and highlighted together: the result has to be the pressed step of 0.08 alone, not
    // 0.04 on top of it.
    const auto down = paintButtonBackground (lookAndFeel, button, fill, true, true).getPixelAt (40, 12);
    const auto highlighted = paintButtonBackground (lookAndFeel, button, fill, true, false).getPixelAt (40, 12);
    EXPECT_EQ (down, fill.brighter (0.08f));
    EXPECT_EQ (highlighted, fill.brighter (0.04f));
}

} // namespace quorvel
