/*
 * Builds and paints a fixed-size about panel with product, version, build, logo and contact texts
 * above a row of three buttons. The constructor decodes the logos and wires the buttons once, then
 * sets the size, which leads to the layout in resized. Painting walks a single vertical position
 * down the panel and hands it to small helpers for text, dividers and logos. The buttons are child
 * components and draw themselves, so text positions and button positions are worked out separately
 * and must be kept from colliding.
 */
#include "app/AboutComponent.h"

#include "app/theme/Theme.h"

#include "BinaryData.h"

namespace quorvel
{
namespace
{
    // Looked up by name so that a build without the logo images still runs, with empty logo rows.
    juce::Image decodeResourceImage (const char* resourceName)
    {
        int size = 0;

        // An unknown name gives a null pointer. Data that no image format can decode gives an
        // invalid image, so callers have to check the result in both cases.
        if (const auto* data = BinaryData::getNamedResource (resourceName, size); data != nullptr && size > 0)
            return juce::ImageFileFormat::loadFrom (data, static_cast<size_t> (size));

        return {};
    }
} // namespace

juce::String buildDateString()
{
    return "20260709";
}

AboutComponent::AboutComponent (juce::String applicationVersion)
    : version (std::move (applicationVersion))
{
    makerLogo = decodeResourceImage ("osl_logo_white_png");
    brandLogo = decodeResourceImage ("ombrel_logo_white_png");

    configureButton (closeButton);
    configureButton (websiteButton);
    configureButton (supportButton);

    closeButton.onClick = [this]
    {
        // The dialog is looked up at the click, since the panel may sit at any depth inside it.
        // Outside a DialogWindow the lookup gives null and the click does nothing.
        if (auto* dialog = findParentComponentOfClass<juce::DialogWindow>())
            dialog->exitModalState (0);
    };

    websiteButton.onClick = [] { juce::URL (websiteAddress).launchInDefaultBrowser(); };
    supportButton.onClick = [] { juce::URL (juce::String ("mailto:") + supportAddress).launchInDefaultBrowser(); };

    addAndMakeVisible (closeButton);
    addAndMakeVisible (websiteButton);
    addAndMakeVisible (supportButton);

    // Comes last because a size change calls resized at once, which places the buttons set up
    // above.
    setSize (500, 680);
}

AboutComponent::~AboutComponent() = default;

void AboutComponent::configureButton (juce::TextButton& button)
{
    button.setColour (juce::TextButton::buttonColourId, theme::cardElevated);
    button.setColour (juce::TextButton::buttonOnColourId, theme::accent);
    button.setColour (juce::TextButton::textColourOffId, theme::text);
    button.setColour (juce::TextButton::textColourOnId, theme::background);
}

void AboutComponent::resized()
{
    // Three buttons of 96 and two gaps of 20 take 328 of the 330 pixels. In the 500 by 680 panel
    // the row starts at x = 85 and y = 637, so the buttons start at x = 85, 201 and 317. A wider
    // button or gap needs a wider row, or the last button is cut short.
    auto row = getLocalBounds().removeFromBottom (56).withSizeKeepingCentre (330, 30);

    closeButton.setBounds (row.removeFromLeft (96));
    row.removeFromLeft (20);
    websiteButton.setBounds (row.removeFromLeft (96));
    row.removeFromLeft (20);
    supportButton.setBounds (row.removeFromLeft (96));
}

// Here y is the top of a 22-pixel box in which the text is centred both ways, not the baseline.
// Text too wide for the box gets no ellipsis.
void AboutComponent::drawCenteredText (juce::Graphics& g, const juce::String& text, int y, float fontHeight,
                                       juce::Colour colour, juce::Font::FontStyleFlags style)
{
    g.setColour (colour);
    g.setFont (theme::uiFont (fontHeight, style));
    g.drawText (text, juce::Rectangle<int> (38, y, getWidth() - 76, 22), juce::Justification::centred, false);
}

void AboutComponent::drawDivider (juce::Graphics& g, int y)
{
    g.setColour (theme::border.withAlpha (0.48f));
    g.drawHorizontalLine (y, 96.0f, static_cast<float> (getWidth() - 96));
}

void AboutComponent::drawLogo (juce::Graphics& g, const juce::Image& image, int y, int width)
{
    // Leaves the row empty when the image is missing, and keeps the division below from meeting a
    // zero width.
    if (! image.isValid())
        return;

    // The height follows from the image's proportions: one of 344 by 80 drawn 172 wide becomes 40
    // high. The conversion to double keeps the fraction until rounding.
    const auto height = juce::roundToInt (static_cast<double> (width) * image.getHeight() / image.getWidth());
    const auto x = (getWidth() - width) / 2;

    g.setOpacity (0.96f);
    g.drawImageWithin (image, x, y, width, height, juce::RectanglePlacement::centred);
    // Restores full opacity for whatever is drawn next with the same context.
    g.setOpacity (1.0f);
}

void AboutComponent::paint (juce::Graphics& g)
{
    g.fillAll (theme::background);

    const auto frame = getLocalBounds().reduced (34, 26);
    g.setColour (theme::border.withAlpha (0.45f));
    g.drawRoundedRectangle (frame.toFloat(), 10.0f, 1.0f);

    // Each step below moves everything after it. In a 680-pixel panel y starts at 48 and reaches
    // 595 for the last line, whose box ends at 617, only 7 pixels above the 56-pixel button strip
    // at 624. Added rows therefore need a taller panel.
    auto y = frame.getY() + 22;
    const auto plain = juce::Font::plain;
    const auto bold = juce::Font::bold;

    drawCenteredText (g, "Quorvel 2", y, 25.0f, theme::text, bold);
    y += 34;
    drawCenteredText (g, "Professional workflow software for film, television and game composers.", y, 13.0f,
                      theme::textMuted, plain);
    y += 44;
    drawCenteredText (g, "Version", y, 10.5f, theme::textMuted, bold);
    y += 16;
    drawCenteredText (g, version, y, 13.2f, theme::text, plain);
    y += 26;
    drawCenteredText (g, "Build", y, 10.5f, theme::textMuted, bold);
    y += 16;
    drawCenteredText (g, "Build " + buildDateString(), y, 13.2f, theme::text, plain);
    y += 32;
    drawDivider (g, y);
    y += 24;
    drawLogo (g, makerLogo, y, 172);
    // Advances by a fixed amount whether or not a logo was drawn, so the rows below keep their
    // places. A logo higher than this step would run into the next one.
    y += 52;
    drawLogo (g, brandLogo, y, 142);
    y += 42;
    drawDivider (g, y);
    y += 25;
    drawCenteredText (g, "Professional DSP.", y, 15.5f, theme::text, bold);
    y += 22;
    drawCenteredText (g, "Simplified Workflow.", y, 15.5f, theme::text, bold);
    y += 32;
    drawDivider (g, y);
    y += 26;
    drawCenteredText (g, "Website", y, 10.5f, theme::textMuted, bold);
    y += 16;
    drawCenteredText (g, websiteAddress, y, 12.7f, theme::accent, plain);
    y += 25;
    drawCenteredText (g, "Support", y, 10.5f, theme::textMuted, bold);
    y += 16;
    drawCenteredText (g, supportAddress, y, 12.7f, theme::accent, plain);
    y += 31;
    drawDivider (g, y);
    y += 24;
    drawCenteredText (g, juce::String::fromUTF8 ("Copyright \xc2\xa9 2026 Ostrell."), y, 10.5f, theme::textMuted, plain);
    y += 20;
    drawCenteredText (g, "All rights reserved.", y, 10.5f, theme::textMuted, plain);
    y += 24;
    drawCenteredText (g, juce::SystemStats::getJUCEVersion(), y, 9.6f, theme::textMuted, plain);
}

} // namespace quorvel
