/*
 * Paints a calculation result, either as a headline with lines or as a grid of recommendation
 * cards, and turns mouse presses on the cards into callbacks. setResult and
 * setTransitionPointState raise pictureVersion when something drawn changes, and the kept pictures
 * are painted again when it no longer matches. paintPicture also records the hit areas that
 * mouseDown tests, so drawing and clicking share one layout. The same geometry helpers serve
 * painting, hit areas and the preferred height, and have to change together.
 */
#include "ui/calculator/ResultBoxComponent.h"

#include "app/theme/Theme.h"
#include "ui/DesktopServices.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace quorvel
{
namespace
{
    using Section = CalculationResult::Section;

    constexpr int cardGap = 12;
    constexpr int estimateColumnGap = 14;
    constexpr int estimateStackGap = 10;
    // Holds the 24 px button of getStrategyButtonBounds and 2 px of air above it.
    constexpr int selectButtonRoom = 26;

    // The painted grid starts this far below the top of the box and ends this far above its bottom.
    constexpr int gridTopMargin = 40;
    // These two sums follow paintPicture: 2 px panel inset, 14 px padding, 20 px header and 4 px
    // gap make the 40 above, and 14 px padding with 2 px inset make the 16 below. A change to that
    // padding has to be repeated here.
    constexpr int gridBottomMargin = 16;

    struct TransitionControlBounds
    {
        juce::Rectangle<int> labelBounds;
        juce::Rectangle<int> trackBounds;
        juce::Rectangle<int> toggleBounds;
    };

    // Room for the card's main value, which wraps onto more lines as the card narrows: 70 px at a
    // width of 300, 54 at 400 and 42 at 500.
    int getStrategyEmphasisHeight (int width)
    {
        if (width < 320)
            return 70;

        return width < 410 ? 54 : 42;
    }

    // Cards sit side by side only when there are at least two of them and the grid is 900 px wide
    // or more.
    bool useStackedStrategyLayout (int width, int count)
    {
        return count < 2 || width < 900;
    }

    // On a wide grid two cards make two columns, and three or more make three, so five cards fill
    // a row of three and a row of two.
    int getColumnCountForStrategies (int width, int count)
    {
        if (useStackedStrategyLayout (width, count))
            return 1;

        return count >= 3 ? juce::jmin (count, 3) : juce::jmin (count, 2);
    }

    // The title is what gives a card the slider and the direction button, so a section titled
    // differently gets neither, nor the height for them.
    bool isTransitionPointSection (const Section& section)
    {
        return section.title == "Transition Point";
    }

    bool isPerfectFitResult (const CalculationResult& result)
    {
        return result.headline == "Perfect Fit";
    }

    // The fixed 60 covers padding, title, gaps and the rating row, which is counted whether or not
    // there is a rating. A 300 px card with two lines and a button needs 70 + 60 + 36 + 26 = 192
    // px; the transition control would make it 240.
    int getStrategySectionHeightForWidth (int width, const Section& section)
    {
        return getStrategyEmphasisHeight (width) + 60 + (isTransitionPointSection (section) ? 48 : 0)
               + 18 * section.lines.size() + (section.selectable ? selectButtonRoom : 0);
    }

    juce::Rectangle<int> cardInnerArea (juce::Rectangle<int> card)
    {
        return card.reduced (12, 9);
    }

    // Measured from the bottom of the card, so the buttons line up along a row of Perfect Fit
    // cards, which are stretched to one height.
    juce::Rectangle<int> getStrategyButtonBounds (juce::Rectangle<int> card)
    {
        return cardInnerArea (card).removeFromBottom (24);
    }

    juce::Rectangle<int> getStrategyInfoBounds (juce::Rectangle<int> card)
    {
        return cardInnerArea (card).removeFromTop (17).removeFromRight (22);
    }

    // Repeats the vertical steps of drawStrategySection down to the control, and must follow any
    // change there. In a 400 px wide card at y 0 without a rating, the label starts at 9 + 18 + 54
    // + 2 = 83, and the track spans 105 to 117 after its 6 px inset.
    TransitionControlBounds getTransitionControlBounds (juce::Rectangle<int> card, const Section& section)
    {
        auto inner = cardInnerArea (card);
        inner.removeFromTop (14 + 4);

        if (section.rating.isNotEmpty())
            inner.removeFromTop (17);

        // Takes the width of the whole card, not of its inner area, as the drawing and the height
        // calculation do; otherwise the three could pick different heights.
        inner.removeFromTop (getStrategyEmphasisHeight (card.getWidth()));
        inner.removeFromTop (2);

        TransitionControlBounds bounds;
        bounds.labelBounds = inner.removeFromTop (16);
        auto controlRow = inner.removeFromTop (24);
        bounds.toggleBounds = controlRow.removeFromRight (34).reduced (2, 0);
        controlRow.removeFromRight (6);
        bounds.trackBounds = controlRow.reduced (0, 6);
        return bounds;
    }

    // Cards in display order inside the grid. Rows advance by their tallest card, so a taller later
    // card never covers the next row; Perfect Fit cards also stretch to that height.
    std::vector<juce::Rectangle<int>> placeCards (juce::Rectangle<int> grid, const std::vector<Section>& sections,
                                                  bool perfectFit)
    {
        std::vector<juce::Rectangle<int>> cards;
        const auto count = static_cast<int> (sections.size());
        const auto columns = getColumnCountForStrategies (grid.getWidth(), count);

        if (columns <= 1)
        {
            for (size_t i = 0; i < sections.size(); ++i)
            {
                if (i > 0)
                    grid.removeFromTop (cardGap);

                cards.push_back (grid.removeFromTop (getStrategySectionHeightForWidth (grid.getWidth(), sections[i])));
            }

            return cards;
        }

        // Whole pixels only: three columns in 1000 px give (1000 - 24) / 3 = 325 each, with the
        // odd pixel left at the right. A last row with fewer cards keeps this width and stays at
        // the left.
        const auto columnWidth = (grid.getWidth() - (columns - 1) * cardGap) / columns;

        for (int rowStart = 0; rowStart < count; rowStart += columns)
        {
            const auto rowEnd = juce::jmin (count, rowStart + columns);
            int rowHeight = 0;

            for (int i = rowStart; i < rowEnd; ++i)
                rowHeight = juce::jmax (rowHeight, getStrategySectionHeightForWidth (columnWidth, sections[(size_t) i]));

            if (rowStart > 0)
                grid.removeFromTop (cardGap);

            auto row = grid.removeFromTop (rowHeight);

            for (int i = rowStart; i < rowEnd; ++i)
            {
                auto card = row.removeFromLeft (columnWidth);

                if (i + 1 < rowEnd)
                    row.removeFromLeft (cardGap);

                // The row is as tall as its tallest card. With needs of 180 and 220 px, the first
                // card is drawn 180 high, or 220 under Perfect Fit.
                cards.push_back (card.withHeight (perfectFit ? rowHeight
                                                             : getStrategySectionHeightForWidth (columnWidth, sections[(size_t) i])));
            }
        }

        return cards;
    }

    // The estimate the owner sizes the box by; it works with its own margins and gaps.
    int estimatePreferredHeight (int width, const std::vector<Section>& sections)
    {
        // Widths under 320 are treated as 320, which leaves 242 px for the cards. The 78 taken off
        // is more than the 62 the painted grid loses, so the two can differ in their column count
        // near the limit.
        const auto estimateWidth = juce::jmax (320, width) - 78;
        const auto count = static_cast<int> (sections.size());
        const auto columns = getColumnCountForStrategies (estimateWidth, count);
        int total = 50 + 14;

        if (columns <= 1)
        {
            for (size_t i = 0; i < sections.size(); ++i)
                total += getStrategySectionHeightForWidth (estimateWidth, sections[i]) + (i > 0 ? estimateStackGap : 0);

            return total;
        }

        // The wider column gap makes these columns a little narrower than the painted ones, which
        // can move a card into a taller emphasis height.
        const auto columnWidth = (estimateWidth - (columns - 1) * estimateColumnGap) / columns;

        for (int rowStart = 0; rowStart < count; rowStart += columns)
        {
            int rowHeight = 0;

            for (int i = rowStart; i < juce::jmin (count, rowStart + columns); ++i)
                rowHeight = juce::jmax (rowHeight, getStrategySectionHeightForWidth (columnWidth, sections[(size_t) i]));

            total += rowHeight + (rowStart > 0 ? cardGap : 0);
        }

        return total;
    }

    // What the painting at this width needs to show every card whole.
    int paintedHeight (int width, const std::vector<Section>& sections, bool perfectFit)
    {
        // The height is practically unlimited, so removeFromTop does not cut a card short, and a
        // quarter of the int range leaves room for adding to it. The 62 is the painted padding: 24
        // px on either side and 14 more at the left for the accent bar.
        const juce::Rectangle<int> grid (0, 0, juce::jmax (0, width - 62), std::numeric_limits<int>::max() / 4);
        int bottom = 0;

        // The lowest edge is sought across all cards, because the last card in a row need not be
        // its tallest.
        for (const auto& card : placeCards (grid, sections, perfectFit))
            bottom = juce::jmax (bottom, card.getBottom());

        return gridTopMargin + bottom + gridBottomMargin;
    }

    // A section field that painting or the hit areas start to use must be added here, or a change
    // to it would leave the old picture standing. The option index is not painted, but it is
    // recorded with the button's hit area.
    bool sameDrawnSection (const Section& a, const Section& b)
    {
        return a.title == b.title && a.value == b.value && a.lines == b.lines && a.optionIndex == b.optionIndex
               && a.selectable == b.selectable && a.selected == b.selected && a.rating == b.rating
               && a.description == b.description;
    }

    // True when the two results paint the same picture and record the same hit areas.
    bool sameDrawnResult (const CalculationResult& a, const CalculationResult& b)
    {
        // Both ends of each list are passed, so lists of different length count as different.
        return a.headline == b.headline && a.lines == b.lines && a.recommendationView == b.recommendationView
               && a.heading == b.heading && a.contextLine == b.contextLine
               && std::equal (a.sections.begin(), a.sections.end(), b.sections.begin(), b.sections.end(), sameDrawnSection);
    }

    // Decides brightness only, by looking at the wording of the line; in a selectable card, lines
    // that match none of these are drawn dimmer.
    bool isEmphasisedLine (const juce::String& line)
    {
        return line.contains ("BPM") || line.contains ("@") || line.startsWithIgnoreCase ("Result:")
               || line.startsWithIgnoreCase ("Original Tempo:") || line.startsWithIgnoreCase ("Engineered Tempo:")
               || line.startsWithIgnoreCase ("Tempo ");
    }

    void drawTransitionControl (juce::Graphics& g, const TransitionControlBounds& bounds, int minBars, int maxBars,
                                int valueBars)
    {
        // The span is at least 1, so an empty range does not divide by zero. For 4 to 12 bars, a
        // value of 6 gives 2 / 8 = 0.25, which puts the thumb 50 px along a 200 px track.
        const auto span = static_cast<float> (juce::jmax (1, maxBars - minBars));
        const auto fraction = juce::jlimit (0.0f, 1.0f, static_cast<float> (valueBars - minBars) / span);
        const auto& track = bounds.trackBounds;
        const auto thumbX = static_cast<float> (track.getX()
                                                + juce::roundToInt (fraction * static_cast<float> (track.getWidth())));

        g.setColour (theme::textDim.brighter (0.1f));
        g.setFont (theme::headingFont (10.0f, juce::Font::bold));
        g.drawText ("TRANSITION POINT", bounds.labelBounds, juce::Justification::centredLeft, false);

        // The visible bar is 4 px high, centred in the taller track rectangle that the hit area is
        // made from.
        const auto bar = juce::Rectangle<float> (static_cast<float> (track.getWidth()), 4.0f)
                             .withCentre (track.toFloat().getCentre());
        g.setColour (theme::input.withAlpha (0.96f));
        g.fillRoundedRectangle (bar, 2.0f);
        g.setColour (theme::accent.withAlpha (0.76f));
        g.fillRoundedRectangle (bar.withRight (thumbX), 2.0f);

        g.setColour (theme::accentGlow.withAlpha (0.92f));
        g.fillEllipse (juce::Rectangle<float> (10.0f, 10.0f).withCentre ({ thumbX, bar.getCentreY() }));

        const auto toggle = bounds.toggleBounds.toFloat();
        g.setColour (theme::card.withAlpha (0.78f));
        g.fillRoundedRectangle (toggle, 3.0f);
        g.setColour (theme::borderSoft.withAlpha (0.8f));
        g.drawRoundedRectangle (toggle, 3.0f, 0.8f);
        g.setColour (theme::text);
        g.setFont (theme::uiFont (18.0f, juce::Font::bold));
        g.drawText (juce::String::charToString (static_cast<juce::juce_wchar> (0x21BA)), bounds.toggleBounds,
                    juce::Justification::centred, false);
    }

    // Draws one card; true when its select button was drawn.
    bool drawStrategySection (juce::Graphics& g, juce::Rectangle<int> card, const Section& section, bool perfectFit,
                              int minBars, int maxBars, int valueBars)
    {
        // Perfect Fit cards keep full strength even when they cannot be selected; other cards fade
        // when they are not selectable.
        const bool active = section.selectable || perfectFit;
        const bool selected = section.selected;
        auto inner = cardInnerArea (card);

        theme::drawPanel (g, card.toFloat(),
                          selected ? theme::accentStrong.withAlpha (0.28f) : theme::cardElevated.withAlpha (active ? 0.94f : 0.46f),
                          theme::card.withAlpha (0.92f),
                          selected ? theme::accentGlow.withAlpha (0.95f) : theme::borderSoft.withAlpha (active ? 0.72f : 0.36f),
                          5.0f, selected ? 1.5f : 1.0f);

        const auto titleRow = inner.removeFromTop (14);
        g.setColour ((perfectFit || section.selectable) ? theme::text : theme::textDim.withAlpha (0.6f));
        g.setFont (theme::headingFont (11.0f, juce::Font::bold));
        g.drawText (section.title.toUpperCase(), titleRow, juce::Justification::centredLeft, false);

        if (selected)
        {
            g.setColour (theme::accentGlow.withAlpha (0.92f));
            g.setFont (theme::captionFont (9.5f));
            g.drawText ("SELECTED", titleRow, juce::Justification::centredRight, false);
        }

        if (section.description.isNotEmpty())
        {
            const auto icon = getStrategyInfoBounds (card).toFloat().expanded (1.0f);
            g.setColour (theme::card.withAlpha (active ? 0.72f : 0.40f));
            g.fillEllipse (icon);
            g.setColour (theme::borderSoft.withAlpha (active ? 0.88f : 0.42f));
            g.drawEllipse (icon, 0.9f);
            g.setColour (theme::text.withAlpha (active ? 0.92f : 0.48f));
            g.setFont (theme::uiFont (13.5f, juce::Font::bold));
            g.drawText ("i", icon.toNearestInt(), juce::Justification::centred, false);
        }

        inner.removeFromTop (4);

        if (section.rating.isNotEmpty())
        {
            g.setColour (theme::accentGlow.withAlpha (active ? 0.86f : 0.42f));
            g.setFont (theme::uiFont (12.5f, juce::Font::bold));
            g.drawText ("Musical Integrity: " + section.rating, inner.removeFromTop (17), juce::Justification::centredLeft,
                        false);
        }

        const auto cardWidth = card.getWidth();
        g.setColour (active ? theme::text : theme::textMuted.withAlpha (0.55f));
        g.setFont (theme::numericFont (cardWidth < 360 ? 17.0f : 19.0f, juce::Font::bold));
        // The height matches the one reserved in getStrategySectionHeightForWidth. Narrow cards
        // may use four lines within it, wider ones three.
        g.drawFittedText (section.value, inner.removeFromTop (getStrategyEmphasisHeight (cardWidth)),
                          juce::Justification::centredLeft, cardWidth < 340 ? 4 : 3);

        inner.removeFromTop (2);

        if (isTransitionPointSection (section))
        {
            // The control's place is worked out from the whole card again, by the same function
            // that gives paintPicture its hit areas, so what is drawn and what is clicked
            // coincide.
            drawTransitionControl (g, getTransitionControlBounds (card, section), minBars, maxBars, valueBars);
            // The 16 px label and the 24 px control row just drawn; without this step the text
            // lines would run over them.
            inner.removeFromTop (40);
        }

        g.setFont (theme::numericFont (13.25f));

        for (const auto& line : section.lines)
        {
            // A card cut short by the box stops here instead of stacking the remaining lines on
            // its bottom edge.
            if (inner.getHeight() <= 0)
                break;

            if (section.selectable)
                g.setColour (isEmphasisedLine (line) ? theme::text.withAlpha (0.96f) : theme::textDim.brighter (0.16f));
            else
                g.setColour (perfectFit ? theme::textDim.brighter (0.2f) : theme::textMuted.withAlpha (0.55f));

            g.drawFittedText (line, inner.removeFromTop (18), juce::Justification::centredLeft, 1);
        }

        // The button sits at the bottom whatever the text above did, so it is left out when the
        // lines have used up its room. The result tells the caller not to record a click area for
        // it.
        if (! section.selectable || inner.getHeight() < selectButtonRoom)
            return false;

        const auto button = getStrategyButtonBounds (card);
        g.setColour (selected ? theme::accentStrong.withAlpha (0.88f) : theme::accent.withAlpha (0.66f));
        g.fillRoundedRectangle (button.toFloat(), 3.0f);
        g.setColour (theme::accentGlow.withAlpha (0.7f));
        g.drawRoundedRectangle (button.toFloat(), 3.0f, 1.0f);
        g.setColour (theme::text);
        g.setFont (theme::headingFont (11.0f, juce::Font::bold));
        g.drawText (selected ? "SELECTED" : "SELECT THIS OPTION", button, juce::Justification::centred, false);
        return true;
    }
} // namespace

ResultBoxComponent::ResultBoxComponent() = default;
ResultBoxComponent::~ResultBoxComponent() = default;

void ResultBoxComponent::setResult (CalculationResult newResult)
{
    // Compared before the move below empties newResult. A result that draws the same leaves the
    // version alone, so the repaint can reuse the kept picture.
    if (! sameDrawnResult (result, newResult))
        ++pictureVersion;

    result = std::move (newResult);
    repaint();
}

void ResultBoxComponent::setStrategySelectedCallback (std::function<void (int)> callback)
{
    onStrategySelected = std::move (callback);
}

void ResultBoxComponent::setTransitionPointChangedCallback (std::function<void (int)> callback)
{
    onTransitionPointChanged = std::move (callback);
}

void ResultBoxComponent::setTransitionDirectionToggledCallback (std::function<void()> callback)
{
    onTransitionDirectionToggled = std::move (callback);
}

void ResultBoxComponent::setTransitionPointState (int minBars, int maxBars, int valueBars, int totalBars, bool reversed)
{
    // The snapshot holds just the three values that are painted. A change to the total or the
    // direction is stored but does not make the picture out of date.
    const auto drawnBefore = std::make_tuple (transitionMinBars, transitionMaxBars, transitionValue);

    // The order matters: the minimum is settled first, then a maximum not below it, then the value
    // between them, as jlimit needs an ordered range. Given 0, 0 and a value of 5, all three
    // become 1.
    transitionMinBars = juce::jmax (1, minBars);
    transitionMaxBars = juce::jmax (transitionMinBars, maxBars);
    transitionTotalBars = juce::jmax (2, totalBars);
    transitionValue = juce::jlimit (transitionMinBars, transitionMaxBars, valueBars);
    transitionReversed = reversed;

    if (drawnBefore != std::make_tuple (transitionMinBars, transitionMaxBars, transitionValue))
        ++pictureVersion;

    repaint();
}

int ResultBoxComponent::getPreferredHeightForWidth (int width) const
{
    if (! result.recommendationView)
        return 250;

    if (result.sections.empty())
        return 170;

    // The larger of the two wins because their layouts can differ. At a width of 970, two cards
    // are stacked in the estimate, with 892 px for the grid, but painted side by side in 908;
    // other widths and contents can make the painting the taller one.
    return juce::jmax (estimatePreferredHeight (width, result.sections),
                       paintedHeight (width, result.sections, isPerfectFitResult (result)));
}

void ResultBoxComponent::setBackdrop (Backdrop newBackdrop)
{
    backdrop = std::move (newBackdrop);

    // An incomplete backdrop is dropped whole, so the rest of the class can test the owner alone
    // before calling paint or version.
    if (backdrop.owner == nullptr || backdrop.paint == nullptr || backdrop.version == nullptr)
        backdrop = {};

    // The kept picture includes the old backdrop, and its key might happen to match the new one's
    // version.
    pictureOverBackdrop.clear();
    // An opaque component promises to fill all of its pixels, so JUCE need not paint what lies
    // behind it. That holds only once the backdrop is part of the kept picture.
    setOpaque (backdrop.owner != nullptr && keepsPictureOverBackdrop);
    repaint();
}

// The position in the owner counts as well as the two versions: when the box moves, a different
// part of the backdrop lies under it.
bool ResultBoxComponent::PictureOverBackdropKey::operator== (const PictureOverBackdropKey& other) const
{
    return pictureVersion == other.pictureVersion && backdropVersion == other.backdropVersion
           && boundsInOwner == other.boundsInOwner;
}

// The part of the box that its ancestors, up to the backdrop's owner, leave in view: a scrolled
// box shows only a window of itself.
juce::Rectangle<int> ResultBoxComponent::areaInView() const
{
    auto area = getLocalBounds();

    for (auto* ancestor = getParentComponent(); ancestor != nullptr; ancestor = ancestor->getParentComponent())
    {
        // The ancestor's bounds are converted to this box's coordinates before they are
        // intersected. For a 1000 px tall box scrolled up by 300 in a 400 px view, y 300 to 700
        // remains.
        area = area.getIntersection (getLocalArea (ancestor, ancestor->getLocalBounds()));

        // Tested after the intersection, so the owner's own bounds limit the area too.
        if (ancestor == backdrop.owner)
            break;
    }

    return area;
}

void ResultBoxComponent::paint (juce::Graphics& g)
{
    // Every card is a stack of translucent layers, and blending them all again on each repaint
    // costs several milliseconds. They are kept as one picture with its alpha. The hit areas are
    // recorded while that picture is painted and depend on nothing else than the picture does,
    // so those of the last painting still hold while it is kept.
    //
    // Until the window has had its pictures made, the box is not opaque: its owner paints the
    // backdrop below it in the same pass as everything else, and the box blends its picture on as
    // it would anywhere, which gives the pixels the kept picture over the backdrop gives. The
    // window's first paint so makes the picture that the window would have made right after.
    if (backdrop.owner == nullptr)
    {
        // Without a backdrop the translucent picture is blended over whatever the parents have
        // painted.
        paintOwnPicture (g);
        return;
    }

    if (! keepsPictureOverBackdrop)
    {
        picture.draw (g, getLocalBounds(), pictureVersion,
                      [this] (juce::Graphics& pictureGraphics) { paintPicture (pictureGraphics); });
        return;
    }

    // Over a known backdrop even that one blend of a tall box is too slow for an idle repaint, so
    // the view's part of backdrop and picture together is kept opaque and only copied; scrolling,
    // a new result or a changed backdrop paints it again.
    const auto boundsInOwner = backdrop.owner->getLocalArea (this, getLocalBounds());
    // Area, versions and position must be formed as in preparePicture, or a picture prepared there
    // would not be the one found here.
    pictureOverBackdrop.draw (g, areaInView(), pictureOverBackdropKey (boundsInOwner),
                              [this, &boundsInOwner] (juce::Graphics& target) { paintOverBackdrop (target, boundsInOwner); });
}

// Makes ahead of time, at the given scale, the picture that paint would otherwise have to make.
// Without a backdrop that is the translucent picture alone.
void ResultBoxComponent::preparePicture (float scale)
{
    if (backdrop.owner == nullptr)
    {
        picture.prepare (getLocalBounds(), scale, pictureVersion,
                         [this] (juce::Graphics& pictureGraphics) { paintPicture (pictureGraphics); });
        return;
    }

    // Switched before preparing, so that the next paint takes the branch that uses the picture
    // made below.
    keepPictureFromNextPaint();

    const auto boundsInOwner = backdrop.owner->getLocalArea (this, getLocalBounds());
    pictureOverBackdrop.prepare (areaInView(), scale, pictureOverBackdropKey (boundsInOwner),
                                 [this, &boundsInOwner] (juce::Graphics& target) { paintOverBackdrop (target, boundsInOwner); });
}

// A one-way switch: no method here turns it off again. Set before there is a backdrop, it takes
// effect when setBackdrop supplies one, which is why opacity depends on both.
void ResultBoxComponent::keepPictureFromNextPaint()
{
    keepsPictureOverBackdrop = true;
    setOpaque (backdrop.owner != nullptr);
}

ResultBoxComponent::PictureOverBackdropKey ResultBoxComponent::pictureOverBackdropKey (juce::Rectangle<int> boundsInOwner) const
{
    // Calls into the backdrop, so it needs a complete one; both callers have checked the owner
    // first.
    return { pictureVersion, backdrop.version(), boundsInOwner };
}

void ResultBoxComponent::paintOwnPicture (juce::Graphics& g)
{
    picture.draw (g, getLocalBounds(), pictureVersion,
                  [this] (juce::Graphics& pictureGraphics) { paintPicture (pictureGraphics); });
}

void ResultBoxComponent::paintOverBackdrop (juce::Graphics& g, juce::Rectangle<int> boundsInOwner)
{
    {
        juce::Graphics::ScopedSaveState state (g);
        // The backdrop paints in its owner's coordinates. For a box at (40, 300) the origin moves
        // to (-40, -300), which brings the owner's point (40, 300) to the box's corner. The saved
        // state undoes this before the box's own picture is drawn.
        g.setOrigin (-boundsInOwner.getPosition());
        backdrop.paint (g);
    }

    // Goes through the kept translucent picture, so scrolling or a new backdrop costs one blend
    // and not a repaint of the cards.
    paintOwnPicture (g);
}

void ResultBoxComponent::paintPicture (juce::Graphics& g)
{
    // Cleared before anything is drawn, so a result without cards, or without a transition card,
    // leaves no old area that still answers clicks.
    strategyButtonHits.clear();
    infoIconHits.clear();
    transitionTrackHitBounds = {};
    transitionToggleHitBounds = {};

    const auto panel = getLocalBounds().reduced (0, 2);
    theme::drawPanel (g, panel.toFloat(), theme::resultSurfaceHigh.withAlpha (0.98f),
                      theme::resultSurface.withAlpha (0.98f), theme::border.withAlpha (0.68f), 7.0f, 0.9f);

    const auto sheen = panel.toFloat().reduced (2.0f);
    {
        // Past its 62 px the gradient is transparent black, which leaves a pixel exactly as it was:
        // filling only the rows above that saves blending the rest of a tall box for nothing.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (sheen.withHeight (64.0f).expanded (4.0f, 0.0f).getSmallestIntegerContainer());
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.045f), sheen.getCentreX(), sheen.getY(),
                                                 juce::Colours::transparentBlack, sheen.getCentreX(), sheen.getY() + 62.0f,
                                                 false));
        g.fillRoundedRectangle (sheen, 6.0f);
    }

    const juce::Rectangle<float> accentBar (static_cast<float> (panel.getX() + 18), static_cast<float> (panel.getY() + 14),
                                            4.0f, static_cast<float> (panel.getHeight() - 28));
    g.setGradientFill (theme::verticalGradient (accentBar, theme::accentGlow.withAlpha (0.95f), theme::accent.withAlpha (0.24f)));
    g.fillRoundedRectangle (accentBar, 2.0f);

    // The grid margins and the 62 px in paintedHeight are derived from these insets.
    auto content = panel.reduced (24, 14).withTrimmedLeft (14);
    auto header = content.removeFromTop (20);

    g.setColour (theme::text);
    g.setFont (theme::headingFont (14.0f, juce::Font::bold));
    g.drawText ("RESULT", header.withWidth (juce::jmin (120, header.getWidth())), juce::Justification::centredLeft, false);

    if (result.recommendationView)
    {
        // Skips the 120 px kept for "RESULT" and 14 px of space after it.
        auto headingArea = header.withTrimmedLeft (134);

        if (result.contextLine.isNotEmpty())
        {
            const auto contextFont = theme::numericFont (14.5f);
            const auto textWidth = static_cast<int> (std::ceil (contextFont.getStringWidthFloat (result.contextLine))) + 18;
            // The text gets the width it needs, at least 260 px, but no more than half the header
            // and no more than leaves 120 px for the heading; the caps themselves do not fall
            // below 220 and 160. In a 900 px header, a text needing 300 gets min (300, 450, 646) =
            // 300.
            const auto contextWidth = juce::jmin (juce::jmax (260, textWidth), juce::jmax (220, header.getWidth() / 2),
                                                  juce::jmax (160, headingArea.getWidth() - 120));
            const auto contextArea = headingArea.removeFromRight (contextWidth);

            g.setColour (theme::textMuted);
            g.setFont (contextFont);
            g.drawFittedText (result.contextLine, contextArea, juce::Justification::centredRight, 1);
        }

        g.setColour (theme::textDim.brighter (0.15f));
        g.setFont (theme::headingFont (13.0f, juce::Font::bold));
        g.drawText (result.heading.isNotEmpty() ? result.heading : juce::String ("PERFECT FIT RECOMMENDATIONS"),
                    headingArea, juce::Justification::centred, false);

        content.removeFromTop (4);
        const bool perfectFit = isPerfectFitResult (result);
        // One card comes back for each section, in the same order, so a single index serves both
        // lists below.
        const auto cards = placeCards (content, result.sections, perfectFit);

        for (size_t i = 0; i < cards.size(); ++i)
        {
            const auto& section = result.sections[i];
            const auto card = cards[i];
            const bool buttonDrawn = drawStrategySection (g, card, section, perfectFit, transitionMinBars,
                                                          transitionMaxBars, transitionValue);

            // The section's own option index is recorded, not the card's position, so that
            // callbacks name the right option even if the two differ.
            if (section.selectable && buttonDrawn)
                strategyButtonHits.emplace_back (section.optionIndex, getStrategyButtonBounds (card));

            if (section.description.isNotEmpty())
                infoIconHits.emplace_back (section.description, getStrategyInfoBounds (card).expanded (2));

            if (isTransitionPointSection (section))
            {
                // The areas are larger than what is drawn, to make them easier to hit: the 12 px
                // high track answers over 28 px, and 4 px past either end.
                const auto control = getTransitionControlBounds (card, section);
                transitionTrackHitBounds = control.trackBounds.expanded (4, 8);
                transitionToggleHitBounds = control.toggleBounds.expanded (3);
            }
        }

        return;
    }

    g.setColour (theme::text);
    g.setFont (theme::numericFont (34.0f, juce::Font::bold));
    g.drawFittedText (result.headline.isNotEmpty() ? result.headline : juce::String ("Waiting for input..."),
                      content.removeFromTop (52), juce::Justification::centredLeft, 1);

    content.removeFromTop (10);
    g.setColour (theme::textMuted.withAlpha (0.92f));
    g.setFont (theme::numericFont (14.5f));

    for (const auto& line : result.lines)
    {
        // Lines that no longer fit are left out, as they are on the cards.
        if (content.getHeight() <= 0)
            break;

        g.drawFittedText (line, content.removeFromTop (22), juce::Justification::centredLeft, 1);
    }
}

// Empty because there are no child components to place; the cards are laid out while the picture
// is painted.
void ResultBoxComponent::resized()
{
}

// Tests the areas recorded by the last painting of the picture, in the order toggle, track,
// information icon, select button, and acts on the first that matches.
void ResultBoxComponent::mouseDown (const juce::MouseEvent& event)
{
    const auto position = event.getPosition();
    // There is no mouseUp handler, so a drag that has ended is forgotten here, at the next press.
    isDraggingTransition = false;

    if (transitionToggleHitBounds.contains (position))
    {
        if (onTransitionDirectionToggled != nullptr)
            onTransitionDirectionToggled();

        return;
    }

    if (transitionTrackHitBounds.contains (position))
    {
        isDraggingTransition = true;
        // A press on the track sets the value at once, so a plain click moves the point without
        // any dragging.
        updateTransitionPointFromMousePosition (position);
        return;
    }

    for (const auto& [description, bounds] : infoIconHits)
    {
        if (bounds.contains (position))
        {
            // Every card's explanation is titled so, Perfect Fit's included.
            desktopServices().showMessage (MessageIcon::information, "Cue Optimiser", description, nullptr);
            return;
        }
    }

    if (onStrategySelected == nullptr)
        return;

    for (const auto& [optionIndex, bounds] : strategyButtonHits)
    {
        // A card with a negative option index can show a button, but pressing it selects nothing.
        if (optionIndex >= 0 && bounds.contains (position))
        {
            onStrategySelected (optionIndex);
            return;
        }
    }
}

void ResultBoxComponent::mouseDrag (const juce::MouseEvent& event)
{
    // Only a drag that began on the track counts. Once begun, it goes on even when the pointer
    // leaves the track.
    if (isDraggingTransition)
        updateTransitionPointFromMousePosition (event.getPosition());
}

void ResultBoxComponent::updateTransitionPointFromMousePosition (juce::Point<int> position)
{
    if (onTransitionPointChanged == nullptr || transitionTrackHitBounds.isEmpty())
        return;

    const auto left = transitionTrackHitBounds.getX();
    const auto width = transitionTrackHitBounds.getWidth();
    // Past either end the position is held at that end, so dragging far outside gives the minimum
    // or the maximum.
    const auto x = juce::jlimit (left, left + width, position.x);
    // Measured across the recorded hit area. With 1 to 9 bars and an area 200 px wide, a point 50
    // px in gives 1 + 0.25 * 8 = 3 bars.
    const auto fraction = width > 0 ? static_cast<double> (x - left) / static_cast<double> (width) : 0.0;
    const auto bars = static_cast<int> (std::round (transitionMinBars + fraction * (transitionMaxBars - transitionMinBars)));

    // The new value is only reported, not stored: the thumb moves when the owner answers through
    // setTransitionPointState.
    onTransitionPointChanged (juce::jlimit (transitionMinBars, transitionMaxBars, bars));
}

} // namespace quorvel
