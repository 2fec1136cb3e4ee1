/*
 * Paints what lies behind the calculator screen's controls: gradients, panels, the header title
 * and the tap tempo dot. paint() and drawBelowResults() both go through drawBackground(), which
 * hands the picture cache a key and a painter, while the dot is drawn afresh because it changes
 * with the clock. preparePictures() passes the same bounds, key and painter ahead of a paint. The
 * key has to name whatever the painter reads that can change, and belowResultsVersion() builds on
 * it to number the states of what shows through the result panel.
 */
#include "ui/calculator/MainComponent.h"

#include "app/theme/Theme.h"
#include "ui/DesktopServices.h"
#include "ui/calculator/CalculatorScreenLayout.h"
#include "ui/project/ProjectPalette.h"

#include <cmath>

namespace quorvel
{
namespace
{
    void drawSectionPanel (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour top, juce::Colour bottom,
                           juce::Colour outline, float cornerRadius)
    {
        theme::drawPanel (g, area.toFloat(), top, bottom, outline, cornerRadius, 0.85f);
    }

    // Rounds up so that the whole-pixel box given to drawText is not narrower than the text: a
    // width of 41.2 becomes 42.
    int ceilingWidth (const juce::Font& font, const juce::String& text)
    {
        return (int) std::ceil (measureTextWidth (font, text));
    }
} // namespace

bool MainComponent::BackgroundPictureKey::operator== (const BackgroundPictureKey& other) const
{
    return view == other.view && mode == other.mode && titleBounds == other.titleBounds
           && logoBounds == other.logoBounds && titleFont == other.titleFont;
}

// These are the changeable inputs of paintBackgroundPicture() apart from the size, which is passed
// separately. The view picks the panels and the glow colour, the segment's mode feeds the layout
// metrics, and the label and logo place the title. Anything new that the picture depends on must
// be added here and to operator==, or an outdated picture could pass as current.
MainComponent::BackgroundPictureKey MainComponent::backgroundPictureKey() const
{
    return { appViewMode, appState.getActiveSegment().mode, titleLabel.getBounds(), logoComponent.getBounds(),
             titleLabel.getFont() };
}

// The dot goes last because the background is opaque and would cover it.
void MainComponent::paint (juce::Graphics& g)
{
    drawBackground (g);
    paintTapIndicator (g);
}

void MainComponent::drawBackground (juce::Graphics& g)
{
    // Everything but the tap indicator is opaque and still between resizes, so a copy of it is
    // pixel for pixel what painting it would give.
    backgroundPicture.draw (g, getLocalBounds(), backgroundPictureKey(),
                            [this] (juce::Graphics& picture) { paintBackgroundPicture (picture); });
}

void MainComponent::preparePictures (float scale)
{
    backgroundPicture.prepare (getLocalBounds(), scale, backgroundPictureKey(),
                               [this] (juce::Graphics& picture) { paintBackgroundPicture (picture); });

    // A box that is hidden, or in a hidden part of the screen, would not be painted: it makes its
    // picture when it is first painted.
    for (const juce::Component* c = &resultBox; c != this; c = c->getParentComponent())
    {
        // The walk ends without testing this component's own visibility. The null test comes first
        // and catches a result box that is not attached below this component.
        if (c == nullptr || ! c->isVisible())
        {
            resultBox.keepPictureFromNextPaint();
            return;
        }
    }

    resultBox.preparePicture (scale);
}

// The fifth step marker lies below the results, and their panel lets a trace of it through.
void MainComponent::drawBelowResults (juce::Graphics& g)
{
    drawBackground (g);

    if (stepMarker5.isVisible())
    {
        // The saved state puts the origin and clip back when the block ends. The origin moves
        // before the clip is set, since the marker's local bounds start at its own corner.
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (stepMarker5.getPosition());
        g.reduceClipRegion (stepMarker5.getLocalBounds());
        stepMarker5.paintEntireComponent (g, false);
    }
}

bool MainComponent::BelowResults::operator== (const BelowResults& other) const
{
    return background == other.background && bounds == other.bounds && markerBounds == other.markerBounds
           && markerVisible == other.markerVisible;
}

// The number moves on only when a call finds a state different from the one the last call saw. If
// the marker has moved, 4 becomes 5, and further calls return 5 until something changes again. A
// change undone between two calls leaves the number alone, which is right because the pixels are
// the same.
juce::uint64 MainComponent::belowResultsVersion()
{
    // The marker's text and colours are set once, at construction.
    const BelowResults now { backgroundPictureKey(), getLocalBounds(), stepMarker5.getBounds(), stepMarker5.isVisible() };

    if (! (now == versionedBelowResults))
    {
        versionedBelowResults = now;
        ++belowResultsKeyVersion;
    }

    return belowResultsKeyVersion;
}

// Layers go from back to front: the full fill first, then the glow, the sheen and the translucent
// panels, which need the earlier layers beneath them.
void MainComponent::paintBackgroundPicture (juce::Graphics& g)
{
    const auto m = getLayoutMetrics (appState.getActiveSegment().mode);
    const auto bounds = getLocalBounds();
    const auto calculator = appViewMode == AppViewMode::calculator;

    g.setGradientFill (theme::verticalGradient (bounds.toFloat(), theme::backgroundMid, theme::background));
    g.fillAll();

    // A radial glow centred at (140, 0). The second point, (380, 260), sets its radius to about
    // 354 pixels.
    g.setGradientFill (juce::ColourGradient (theme::accent.withAlpha (0.16f), 140.0f, 0.0f,
                                             juce::Colours::transparentBlack, 380.0f, 260.0f, true));
    g.fillEllipse (-50.0f, -90.0f, 520.0f, 360.0f);

    // Below its end the sheen is transparent black, which leaves every pixel as it was.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.035f), 0.0f, 0.0f,
                                             juce::Colours::transparentBlack, 0.0f, 240.0f, false));
    g.fillRect (bounds.withHeight (juce::jmin (bounds.getHeight(), 240)));

    const auto headerPanel = bounds.withHeight (m.headerHeight).reduced (14, 12);
    drawSectionPanel (g, headerPanel, theme::backgroundLift.withAlpha (0.96f), theme::card.withAlpha (0.94f),
                      theme::border.withAlpha (0.85f), 7.0f);

    drawHeaderTitle (g);

    if (calculator)
    {
        const auto rows = cutInputColumnRows (bounds, m);
        const auto bar = rows.actionBar.reduced (0, 7);

        // The column panel comes before the three row panels because they are translucent and tint
        // it.
        drawSectionPanel (g, rows.leftColumn.withBottom (bar.getBottom()), theme::card.withAlpha (0.84f),
                          theme::backgroundLift.withAlpha (0.92f), theme::border.withAlpha (0.72f), 7.0f);
        drawSectionPanel (g, rows.timeInputs.reduced (0, m.inputRowInsetY), theme::card.withAlpha (0.48f),
                          theme::backgroundLift.withAlpha (0.60f), theme::borderSoft.withAlpha (0.42f), 5.0f);
        drawSectionPanel (g, rows.calculationMode.reduced (0, m.inputRowInsetY), theme::card.withAlpha (0.40f),
                          theme::backgroundLift.withAlpha (0.58f), theme::borderSoft.withAlpha (0.38f), 5.0f);
        drawSectionPanel (g, rows.musicalParameters.reduced (0, m.inputRowInsetY),
                          theme::cardElevated.withAlpha (0.66f), theme::backgroundLift.withAlpha (0.78f),
                          theme::border.withAlpha (0.48f), 6.0f);

        const auto dividerY = (float) (rows.actionBar.getY() + 2);
        g.setColour (theme::borderSoft.withAlpha (0.55f));
        g.drawLine ((float) rows.actionBar.getX() + 4.0f, dividerY, (float) rows.actionBar.getRight() - 4.0f, dividerY,
                    1.0f);
    }

    // The strip is the lowest 2 pixels of the header panel, inset 22 at the sides, but only its
    // first 220 pixels are filled whatever the window's width.
    const auto panel = headerPanel.toFloat();
    const auto accentStrip = panel.withTop (panel.getBottom() - 2.0f).reduced (22.0f, 0.0f);
    g.setGradientFill (theme::verticalGradient (accentStrip, theme::accentGlow.withAlpha (0.55f),
                                                theme::accent.withAlpha (0.08f)));
    g.fillRoundedRectangle (accentStrip.withWidth (220.0f), 1.5f);
}

void MainComponent::paintTapIndicator (juce::Graphics& g)
{
    if (appViewMode == AppViewMode::calculator && tapTempoInputButton.isVisible())
    {
        // With an end time of 1500 the dot is lit at 1499 and dim at 1500. It only goes dim on
        // screen at a paint after that time.
        const auto flashing = tapFlashUntilMs > desktopServices().getMillisecondCounterHiRes();
        const auto dot = tapIndicatorDot();

        g.setColour (flashing ? tapFlashColour.withAlpha (0.95f) : theme::textDim.withAlpha (0.28f));
        g.fillEllipse (dot);
        g.setColour (theme::borderSoft.withAlpha (flashing ? 0.70f : 0.32f));
        g.drawEllipse (dot, 0.8f);
    }
}

// Cuts a 15 pixel square from the button's top right corner and insets it by 3, leaving a 9 pixel
// dot. A button at x 100, y 40 and 80 wide gives a dot from x 168 to 177 and y 43 to 52.
juce::Rectangle<float> MainComponent::tapIndicatorDot() const
{
    return tapTempoInputButton.getBounds().toFloat().removeFromRight (15.0f).removeFromTop (15.0f).reduced (3.0f);
}

// Every pixel the dot and its antialiased ring can touch.
juce::Rectangle<int> MainComponent::tapIndicatorArea() const
{
    return tapIndicatorDot().getSmallestIntegerContainer().expanded (2);
}

void MainComponent::drawHeaderTitle (juce::Graphics& g)
{
    const auto labelBounds = titleLabel.getBounds();

    if (labelBounds.isEmpty())
        return;

    const juce::String title ("QUORVEL");
    const juce::String superscript ("2");
    const auto titleFont = titleLabel.getFont();
    auto superscriptFont = theme::numericFont (titleFont.getHeight() * 0.62f, juce::Font::bold);
    superscriptFont.setExtraKerningFactor (0.0f);

    const auto titleWidth = ceilingWidth (titleFont, title);
    const auto superscriptWidth = ceilingWidth (superscriptFont, superscript);
    // Centres title, 2 pixel gap and superscript as one group under the logo's centre. With widths
    // 100 and 8 and a centre of 200, x is 145, the superscript starts at 247 and the group ends at
    // 255.
    const auto x = logoComponent.getBounds().getCentreX() - (titleWidth + superscriptWidth + 2) / 2;

    g.setColour (theme::text);
    g.setFont (titleFont);
    g.drawText (title, x, labelBounds.getY(), titleWidth, labelBounds.getHeight(), juce::Justification::centredLeft,
                false);

    // This choice is one reason the view is part of the picture's key.
    const auto glow = appViewMode == AppViewMode::calculator ? theme::accentGlow : projectBlueGlow;
    g.setColour (glow.withAlpha (0.78f));
    g.setFont (superscriptFont);
    g.drawText (superscript, x + titleWidth + 2, labelBounds.getY() - 5, superscriptWidth + 4,
                (int) std::ceil (titleFont.getHeight() * 0.7f), juce::Justification::centredLeft, false);
}

} // namespace quorvel
