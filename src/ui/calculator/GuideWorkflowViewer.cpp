// The guide's workflow browser: the panel of the overlay's workflows section.
#include "ui/calculator/GuideOverlayComponent.h"

#include "app/theme/Theme.h"
#include "ui/calculator/GuideColours.h"

namespace quorvel
{
namespace
{
    // The detail text depends on this height: after 7 px of padding top and bottom, 34 px remain,
    // 17 for the title and 17 for the detail. Shortening the card takes space from the detail
    // alone.
    constexpr int stepCardHeight = 48;
    // Leaves 64 px inside the padding, 20 for the title and 44 for up to three lines of result
    // text.
    constexpr int resultCardHeight = 78;
    constexpr int cardGap = 12;
    // Margin above the first card and below the result card, so that at either end of the scroll
    // range the outlines and the 4 px shadow stay clear of the clip edge.
    constexpr int chainInset = 12;
    constexpr int navigationButtonSize = 58;

    // Builds the symbol from its code point, so the source needs no non-ASCII literals.
    juce::String glyph (juce::juce_wchar character)
    {
        return juce::String::charToString (character);
    }

    // Cuts the row off the top of the caller's area, so consecutive calls stack downwards and
    // their order is the order on screen. Text that is too wide ends in an ellipsis.
    void drawRow (juce::Graphics& g, juce::Rectangle<int>& area, int height, const juce::String& text,
                  const juce::Font& font, juce::Colour colour)
    {
        g.setColour (colour);
        g.setFont (font);
        g.drawText (text, area.removeFromTop (height), juce::Justification::centred, true);
    }

    void drawNavigationButton (juce::Graphics& g, juce::Rectangle<int> button, bool next, float alpha)
    {
        const auto fill = theme::backgroundLift.withAlpha (0.42f * alpha);
        theme::drawPanel (g, button.toFloat(), fill.brighter (0.03f), fill.darker (0.12f),
                          guideAmber.withAlpha (0.74f * alpha), 7.0f, 1.0f);

        g.setColour (guideAmberSoft.withAlpha (0.95f * alpha));
        g.setFont (theme::headingFont (30.0f, juce::Font::bold));
        g.drawText (glyph (next ? 0x25B6 : 0x25C0), button, juce::Justification::centred, false);

        g.setColour (theme::textMuted.withAlpha (0.84f * alpha));
        g.setFont (theme::captionFont (11.2f));
        // The caption is centred 66 px below the button's centre, which puts it 37 px below the
        // bottom edge of a 58 px button. It lies outside the rectangle that the caller records for
        // the button.
        g.drawText (next ? "Next" : "Previous", button.translated (0, 66), juce::Justification::centred, false);
    }

    // Shared by step cards and the closing result card. A result shows a tick in its circle and
    // ignores the badge, which is why its caller passes an empty one.
    void drawCard (juce::Graphics& g, juce::Rectangle<int> card, bool isResult, const juce::String& badge,
                   const juce::String& title, const juce::String& detail, float alpha)
    {
        const auto outline = isResult ? theme::accentStrong.withAlpha (0.84f * alpha) : guideAmber.withAlpha (0.72f * alpha);
        const auto fill = isResult ? theme::accentStrong.withAlpha (0.15f * alpha)
                                   : theme::backgroundLift.withAlpha (0.72f * alpha);

        // The shadow has to come before the panel, since it is the same shape moved down 4 px and
        // should show only along the lower edge and through the translucent fill.
        g.setColour (juce::Colours::black.withAlpha (0.12f * alpha));
        g.fillRoundedRectangle (card.toFloat().translated (0.0f, 4.0f), 7.0f);
        theme::drawPanel (g, card.toFloat(), fill.brighter (0.04f), fill.darker (0.1f), outline, 7.0f, 1.0f);

        auto inner = card.reduced (12, 7);

        if (isResult)
        {
            // removeFromLeft also shrinks inner, so this line both centres the circle in a 40 px
            // column and moves the title and detail to the right of it.
            const auto circle = juce::Rectangle<float> (34.0f, 34.0f).withCentre (inner.removeFromLeft (40).toFloat().getCentre());
            const auto ring = theme::accentStrong.withAlpha (0.9f * alpha);
            g.setColour (theme::accentStrong.withAlpha (0.18f * alpha));
            g.fillEllipse (circle);
            g.setColour (ring);
            g.drawEllipse (circle, 1.6f);
            g.setFont (theme::headingFont (20.0f, juce::Font::bold));
            g.drawText (glyph (0x2713), circle, juce::Justification::centred, false);
        }
        else
        {
            const auto circle = juce::Rectangle<float> (27.0f, 27.0f).withCentre (inner.removeFromLeft (32).toFloat().getCentre());
            const auto ring = guideAmber.withAlpha (0.92f * alpha);
            g.setColour (theme::background.withAlpha (0.34f * alpha));
            g.fillEllipse (circle);
            g.setColour (ring);
            g.drawEllipse (circle, 1.5f);
            g.setFont (theme::numericFont (12.8f, juce::Font::bold));
            g.drawText (badge, circle, juce::Justification::centred, false);
        }

        inner.removeFromLeft (8);

        g.setColour (theme::text.withAlpha (alpha));
        g.setFont (theme::headingFont (isResult ? 15.5f : 13.1f, juce::Font::bold));
        g.drawText (title, inner.removeFromTop (isResult ? 20 : 17), juce::Justification::centredLeft, true);

        // The detail gets whatever height the title row left over, and drawFittedText squeezes it
        // into that space within the line limit.
        if (detail.isNotEmpty())
        {
            g.setColour (theme::textMuted.withAlpha (alpha));
            g.setFont (theme::uiFont (isResult ? 11.8f : 10.8f, juce::Font::plain));
            g.drawFittedText (detail, inner, juce::Justification::centredLeft, isResult ? 3 : 2);
        }
    }

    // Takes its x from the upper card only, which works because the cards of a chain share one
    // centre line. With the 12 px gap the shaft is just 4 px long, and the chevron's tip stops 1
    // px above the lower card.
    void drawArrow (juce::Graphics& g, juce::Rectangle<int> upper, juce::Rectangle<int> lower, float alpha)
    {
        const auto x = static_cast<float> (upper.getCentreX());
        const auto lowerTop = static_cast<float> (lower.getY());

        g.setColour (guideAmberSoft.withAlpha (0.78f * alpha));
        g.drawLine (x, static_cast<float> (upper.getBottom() + 1), x, lowerTop - 7.0f, 1.4f);

        juce::Path chevron;
        chevron.startNewSubPath (x - 5.0f, lowerTop - 8.0f);
        chevron.lineTo (x, lowerTop - 1.0f);
        chevron.lineTo (x + 5.0f, lowerTop - 8.0f);
        g.strokePath (chevron, juce::PathStrokeType (1.55f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
} // namespace

void GuideOverlayComponent::paintWorkflowViewer (juce::Graphics& g, juce::Rectangle<int> bounds, float alpha)
{
    const auto& workflow = getCurrentWorkflow();
    const auto count = static_cast<int> (workflowDefinitions.size());
    // Cleared first because a button that is not drawn below must leave an empty rectangle, which
    // contains no point. Otherwise the first workflow would keep the Previous area from an earlier
    // paint.
    previousButtonBounds = {};
    nextButtonBounds = {};
    closeButtonBounds = {};

    auto content = bounds.reduced (34, 22);
    // With a single workflow both flags are true and neither button is drawn.
    const auto isFirst = workflowIndex < 1;
    const auto isLast = workflowIndex >= count - 1;

    closeButtonBounds = { bounds.getRight() - 52, bounds.getY() + 22, 34, 34 };
    const auto closeFill = theme::backgroundLift.withAlpha (0.38f * alpha);
    theme::drawPanel (g, closeButtonBounds.toFloat(), closeFill.brighter (0.03f), closeFill.darker (0.12f),
                      guideAmber.withAlpha (0.68f * alpha), 6.0f, 0.95f);
    g.setColour (theme::textMuted.withAlpha (0.92f * alpha));
    g.setFont (theme::headingFont (17.0f, juce::Font::plain));
    g.drawText (glyph (0x00D7), closeButtonBounds, juce::Justification::centred, false);

    const auto buttonY = bounds.getCentreY() - navigationButtonSize / 2;

    if (! isFirst)
    {
        previousButtonBounds = { bounds.getX() + 18, buttonY, navigationButtonSize, navigationButtonSize };
        drawNavigationButton (g, previousButtonBounds, false, alpha);
    }

    if (! isLast)
    {
        // The 76 is the 18 px margin plus navigationButtonSize, mirroring the left button, so it
        // has to change along with that constant.
        nextButtonBounds = { bounds.getRight() - 76, buttonY, navigationButtonSize, navigationButtonSize };
        drawNavigationButton (g, nextButtonBounds, true, alpha);
    }

    // Beside a button the text starts 34 + 58 = 92 px from the panel's edge, 16 px clear of the
    // button, which ends at 76. A side without a button gives that room back, so the first and
    // last pages are centred slightly off the middle ones.
    content.removeFromLeft (isFirst ? 14 : 58);
    content.removeFromRight (isLast ? 14 : 58);

    drawRow (g, content, 16, "Workflow " + juce::String (workflowIndex + 1) + " of " + juce::String (count),
             theme::captionFont (11.4f), guideAmber.withAlpha (0.92f * alpha));
    drawRow (g, content, 40, workflow.title, theme::headingFont (27.5f, juce::Font::bold), theme::text.withAlpha (alpha));

    g.setColour (theme::textMuted.withAlpha (alpha));
    g.setFont (theme::uiFont (15.2f, juce::Font::plain));
    g.drawFittedText (workflow.summary, content.removeFromTop (28), juce::Justification::centred, 2);
    content.removeFromTop (2);

    drawRow (g, content, 16, "Estimated time: " + workflow.estimatedTime, theme::captionFont (10.5f),
             theme::textDim.withAlpha (alpha));

    const auto stepCount = static_cast<int> (workflow.steps.size());

    if (stepCount == 0)
        return;

    content.removeFromTop (14);
    // This is the viewport of the scrolling chain: it sets the clip, the scroll range and the
    // position of the scroll bar.
    stepListBounds = content.reduced (12, 0);

    const auto contentWidth = content.getWidth();
    // About a third of the width, within limits: 800 px gives 272, 600 px gives 204 and is raised
    // to 220, and 1000 px gives 340 and is cut to 300.
    const auto stepWidth = juce::jmin (300, juce::jmax (220, contentWidth * 34 / 100));
    const auto resultWidth = juce::jmin (300, juce::jmax (230, contentWidth * 34 / 100));
    // Every step brings the gap below it, including the one before the result card. Five steps
    // need 12 + 5 * 60 + 78 + 12 = 402 px.
    const auto chainHeight = chainInset + stepCount * (stepCardHeight + cardGap) + resultCardHeight + chainInset;

    // Zero when the chain fits. A 402 px chain in a 300 px viewport can scroll by 102.
    maxStepScroll = juce::jmax (0, chainHeight - stepListBounds.getHeight());
    // Clamped on each paint, as a taller viewport or a shorter workflow may have reduced the range
    // since the offset was set.
    stepScroll = juce::jlimit (0, maxStepScroll, stepScroll);

    // A chain that fits is centred in its viewport.
    const auto topInset = maxStepScroll > 0 ? chainInset
                                            : juce::jmax (chainInset, (stepListBounds.getHeight() - chainHeight) / 2 + chainInset);
    // chainHeight already contains the inset, so the centred case adds it back: a 402 px chain in
    // 500 px starts at 49 + 12 = 61. At full scroll the result card ends 12 px above the
    // viewport's bottom.
    const auto firstTop = stepListBounds.getY() + topInset - stepScroll;
    const auto centreX = stepListBounds.getCentreX();

    std::vector<juce::Rectangle<int>> cards;

    for (int i = 0; i < stepCount; ++i)
        cards.emplace_back (centreX - stepWidth / 2, firstTop + (stepCardHeight + cardGap) * i, stepWidth, stepCardHeight);

    // Continues the spacing of the steps, as if it were one more of them, but with its own width
    // and height.
    const juce::Rectangle<int> resultCard (centreX - resultWidth / 2, firstTop + (stepCardHeight + cardGap) * stepCount,
                                           resultWidth, resultCardHeight);

    {
        // The clip cuts partly scrolled cards at the viewport's edge instead of letting them run
        // over the heading. It lasts only for this block, so later drawing is not affected.
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (stepListBounds);

        for (int i = 0; i < stepCount; ++i)
        {
            const auto& step = workflow.steps[static_cast<size_t> (i)];
            drawCard (g, cards[static_cast<size_t> (i)], false, juce::String (i + 1).paddedLeft ('0', 2), step.title,
                      step.detail, alpha);
        }

        // The last step has no successor, so its arrow points to the result card.
        for (int i = 0; i < stepCount; ++i)
            drawArrow (g, cards[static_cast<size_t> (i)],
                       i + 1 < stepCount ? cards[static_cast<size_t> (i + 1)] : resultCard, alpha);

        drawCard (g, resultCard, true, {}, "Result", workflow.resultText, alpha);
    }

    if (maxStepScroll > 0)
    {
        const juce::Rectangle<int> track (stepListBounds.getRight() - 6, stepListBounds.getY() + 4, 3,
                                          stepListBounds.getHeight() - 8);
        g.setColour (theme::border.withAlpha (0.34f * alpha));
        g.fillRoundedRectangle (track.toFloat(), 1.5f);

        // The thumb takes the visible share of the track: 300 * 292 / 402 = 217 px. It never drops
        // below 28, and the inner jmax keeps the upper limit from falling under the lower one on a
        // very short track.
        const auto thumbHeight = juce::jlimit (28, juce::jmax (28, track.getHeight()),
                                               stepListBounds.getHeight() * track.getHeight() / chainHeight);
        // Multiplying before dividing keeps the integer result accurate. With 75 px of travel, a
        // scroll of 51 out of 102 moves the thumb 37 px, and full scroll brings it to the track's
        // end. The enclosing condition rules out a division by zero.
        const auto thumbY = track.getY() + juce::jmax (1, track.getHeight() - thumbHeight) * stepScroll / maxStepScroll;
        g.setColour (guideAmberSoft.withAlpha (0.62f * alpha));
        g.fillRoundedRectangle (track.withY (thumbY).withHeight (thumbHeight).toFloat(), 1.5f);
    }
}

// Only draws: unlike the viewer's own buttons, it stores no rectangle, so a caller that wants
// presses on it has to keep the bounds itself.
void GuideOverlayComponent::drawGuideActionButton (juce::Graphics& g, juce::Rectangle<int> bounds,
                                                   const juce::String& text, float alpha, bool selected)
{
    const auto fill = selected ? guideAmber.withAlpha (0.32f * alpha) : theme::backgroundLift.withAlpha (0.68f * alpha);
    const auto outline = selected ? guideAmberSoft.withAlpha (0.82f * alpha) : guideAmber.withAlpha (0.42f * alpha);
    theme::drawPanel (g, bounds.toFloat(), fill.brighter (0.04f), fill.darker (0.1f), outline, 4.0f, 0.8f);

    g.setColour (selected ? theme::text.withAlpha (alpha) : theme::textMuted.withAlpha (alpha));
    g.setFont (theme::uiFont (13.2f, selected ? juce::Font::bold : juce::Font::plain));
    g.drawText (text, bounds, juce::Justification::centred, false);
}

} // namespace quorvel
