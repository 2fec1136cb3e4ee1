#include "ui/calculator/ResultBoxComponent.h"

#include "ui/RecordingDesktopServices.h"
#include "ui/calculator/PanelTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <set>

namespace quorvel
{

// Reaches the result box's own painting, which draws every layer without the kept picture.
struct ResultBoxTestAccess
{
    static void paintDirectly (ResultBoxComponent& box, juce::Graphics& g) { box.paintPicture (g); }

    static juce::String hitAreas (const ResultBoxComponent& box)
    {
        juce::StringArray parts;

        for (const auto& [index, bounds] : box.strategyButtonHits)
            parts.add ("select " + juce::String (index) + " " + bounds.toString());

        for (const auto& [description, bounds] : box.infoIconHits)
            parts.add ("info " + description + " " + bounds.toString());

        parts.add ("track " + box.transitionTrackHitBounds.toString());
        parts.add ("toggle " + box.transitionToggleHitBounds.toString());
        return parts.joinIntoString ("; ");
    }
};

namespace
{
    using Section = CalculationResult::Section;

    Section card (const juce::String& title, int lineCount, bool selectable, int optionIndex = -1)
    {
        Section section;
        section.title = title;
        section.value = "120.00 BPM";
        section.selectable = selectable;
        section.optionIndex = optionIndex;

        for (int i = 0; i < lineCount; ++i)
            section.lines.add ("Detail line " + juce::String (i + 1));

        return section;
    }

    CalculationResult recommendations (std::vector<Section> sections, const juce::String& headline = "Cue Optimiser")
    {
        CalculationResult result;
        result.headline = headline;
        result.recommendationView = true;
        result.heading = "CUE OPTIMISER";
        result.sections = std::move (sections);
        return result;
    }

    // Six Cue Optimiser cards with every part a card can draw: badge, info icon, rating, transition.
    CalculationResult sixOptimiserCards (int selectedIndex, const juce::String& value)
    {
        std::vector<Section> sections;

        for (int i = 0; i < 6; ++i)
        {
            auto section = card (i == 2 ? "Transition Point" : "Option " + juce::String (i + 1), 4, true, i);
            section.value = value;
            section.selected = i == selectedIndex;
            section.rating = "4/5";
            section.description = "Keeps the feel of option " + juce::String (i + 1) + ".";
            sections.push_back (section);
        }

        auto result = recommendations (sections);
        result.contextLine = "95.500 s  |  4/4  |  118.00 BPM";
        return result;
    }

    // The box painted at its preferred height for the width, so its hit areas are recorded.
    struct PaintedBox
    {
        PaintedBox (CalculationResult result, int width, int height = 0)
        {
            box.setResult (std::move (result));
            box.setSize (width, height > 0 ? height : box.getPreferredHeightForWidth (width));
            image = testing::paintOnGround (box);
        }

        void press (juce::Point<int> p) { box.mouseDown (testing::mouseEventAt (box, p)); }
        void drag (juce::Point<int> p, juce::Point<int> from) { box.mouseDrag (testing::mouseEventAt (box, p, from, true)); }

        ResultBoxComponent box;
        juce::Image image;
    };

    // Card geometry the painting follows: the grid starts at x 38, y 40 and is the width less 62;
    // a card's inner area is inset 12 px left and right and 9 px top and bottom.
    constexpr int gridX = 38;
    constexpr int gridY = 40;

    int emphasisHeight (int cardWidth)
    {
        return cardWidth < 320 ? 70 : (cardWidth < 410 ? 54 : 42);
    }

    int cardHeight (int cardWidth, int lines, bool selectable, bool transition = false)
    {
        return emphasisHeight (cardWidth) + 60 + (transition ? 48 : 0) + 18 * lines + (selectable ? 26 : 0);
    }

    // The centre of the select button of a card: the bottom 24 px of its inner area.
    juce::Point<int> buttonCentre (juce::Rectangle<int> cardBounds)
    {
        return { cardBounds.getCentreX(), cardBounds.getBottom() - 9 - 12 };
    }
} // namespace

TEST (ResultBoxComponent, PreferredHeights)
{
    struct Case
    {
        const char* name;
        CalculationResult result;
        int width;
        int expected;
    };

    CalculationResult plain;
    plain.headline = "8 bars";
    plain.lines.add ("line");

    auto threeOptimiserCards = [] {
        return recommendations ({ card ("One Tempo", 3, true, 0), card ("Clean Tail Bar", 4, true, 1),
                                  card ("Transition Point", 4, true, 2) });
    };

    const Case cases[] = {
        { "plain at 300", plain, 300, 250 },
        { "plain at 1200", plain, 1200, 250 },
        { "no sections", recommendations ({}), 800, 170 },
        { "one card of two lines at 300", recommendations ({ card ("Keep Tempo", 2, false) }), 300, 230 },
        { "three stacked at 800", threeOptimiserCards(), 800, 714 },
        { "three columns at 1200", threeOptimiserCards(), 1200, 324 },
    };

    for (const auto& c : cases)
    {
        ResultBoxComponent box;
        box.setResult (c.result);
        EXPECT_EQ (box.getPreferredHeightForWidth (c.width), c.expected) << c.name;
    }
}

TEST (ResultBoxComponent, PreferredHeightCoversEveryPaintedCard)
{
    // Six stacked cards: the estimate alone falls short of what the painting needs at 800 px.
    std::vector<Section> sections;
    for (int i = 0; i < 6; ++i)
        sections.push_back (card ("Option " + juce::String (i), 2, true, i));

    PaintedBox painted (recommendations (sections), 800);
    const auto cardWidth = 800 - 62;
    const auto height = cardHeight (cardWidth, 2, true);
    const auto lastCard = juce::Rectangle<int> (gridX, gridY + 5 * (height + 12), cardWidth, height);

    EXPECT_GE (painted.box.getHeight(), lastCard.getBottom() + 16);

    std::vector<int> reported;
    painted.box.setStrategySelectedCallback ([&reported] (int index) { reported.push_back (index); });
    painted.press (buttonCentre (lastCard));
    EXPECT_EQ (reported, std::vector<int> { 5 });
}

TEST (ResultBoxComponent, RowsAdvanceByTheirTallestCardSoNoCardCoversTheNextRow)
{
    // At 1200 px four cards stand in three columns; the Transition Point card is the tallest of the
    // first row, and the fourth card starts below it.
    const auto result = recommendations ({ card ("One Tempo", 1, true, 0), card ("Transition Point", 3, true, 1),
                                           card ("Clean Tail Bar", 1, true, 2), card ("Another", 1, true, 3) });
    PaintedBox painted (result, 1200);

    const auto columnWidth = (1200 - 62 - 2 * 12) / 3;
    const auto firstRowHeight = cardHeight (columnWidth, 3, true, true);
    const auto transitionCard = juce::Rectangle<int> (gridX + columnWidth + 12, gridY, columnWidth, firstRowHeight);
    const auto fourthCard = juce::Rectangle<int> (gridX, gridY + firstRowHeight + 12, columnWidth, cardHeight (columnWidth, 1, true));

    std::vector<int> reported;
    painted.box.setStrategySelectedCallback ([&reported] (int index) { reported.push_back (index); });
    painted.press (buttonCentre (transitionCard));
    painted.press (buttonCentre (fourthCard));
    painted.press (buttonCentre (juce::Rectangle<int> (gridX, gridY, columnWidth, cardHeight (columnWidth, 1, true))));

    EXPECT_EQ (reported, (std::vector<int> { 1, 3, 0 }));
    EXPECT_GE (painted.box.getHeight(), fourthCard.getBottom() + 16);
}

TEST (ResultBoxComponent, PerfectFitRowStretchesCardsSoButtonsLineUp)
{
    const auto result = recommendations ({ card ("Keep Tempo", 1, true, 0), card ("Slower", 4, true, 1),
                                           card ("Faster", 2, true, 2) },
                                         "Perfect Fit");
    PaintedBox painted (result, 1200);

    const auto columnWidth = (1200 - 62 - 2 * 12) / 3;
    const auto rowHeight = cardHeight (columnWidth, 4, true);

    std::vector<int> reported;
    painted.box.setStrategySelectedCallback ([&reported] (int index) { reported.push_back (index); });

    for (int column = 0; column < 3; ++column)
        painted.press (buttonCentre ({ gridX + column * (columnWidth + 12), gridY, columnWidth, rowHeight }));

    EXPECT_EQ (reported, (std::vector<int> { 0, 1, 2 }));
}

TEST (ResultBoxComponent, SelectButtonPresses)
{
    const auto cardWidth = 800 - 62;

    struct Case
    {
        const char* name;
        Section section;
        int boxHeight;   // 0: the preferred height
        std::vector<int> expected;
    };

    auto selectedCard = card ("Keep Tempo", 2, true, 4);
    selectedCard.selected = true;

    const Case cases[] = {
        { "selectable card", card ("Keep Tempo", 2, true, 7), 0, { 7 } },
        { "selected card reports again", selectedCard, 0, { 4 } },
        { "option index -1 reports nothing", card ("Keep Tempo", 2, true, -1), 0, {} },
        { "card not selectable", card ("Keep Tempo", 2, false, 3), 0, {} },
        // Squeezed by 20 px: fewer than 26 px stay for the button, so none is drawn or pressed.
        { "squeezed button", card ("Keep Tempo", 2, true, 5), gridY + cardHeight (cardWidth, 2, true) - 20 + 16, {} },
    };

    for (const auto& c : cases)
    {
        PaintedBox painted (recommendations ({ c.section }), 800, c.boxHeight);
        std::vector<int> reported;
        painted.box.setStrategySelectedCallback ([&reported] (int index) { reported.push_back (index); });

        painted.press (buttonCentre ({ gridX, gridY, cardWidth, cardHeight (cardWidth, 2, true) }));
        EXPECT_EQ (reported, c.expected) << c.name;
    }
}

TEST (ResultBoxComponent, InfoIconOpensCueOptimiserBoxWithTheDescription)
{
    testing::RecordingDesktopServices desktop;
    ScopedDesktopServices scoped (desktop);

    auto keepTempo = card ("Keep Tempo", 1, true, 0);
    keepTempo.description = "Keeps the typed tempo and ends on the nearest barline.";
    auto plainCard = card ("Slower", 1, true, 1);

    PaintedBox painted (recommendations ({ keepTempo, plainCard }, "Perfect Fit"), 800);
    const auto cardWidth = 800 - 62;
    const auto firstCard = juce::Rectangle<int> (gridX, gridY, cardWidth, cardHeight (cardWidth, 1, true));
    const auto secondCard = firstCard.translated (0, firstCard.getHeight() + 12);

    // The icon's hit area: the top-right 22 x 17 of the inner area, grown by 2 px.
    const auto iconCentre = [] (juce::Rectangle<int> c) { return juce::Point<int> (c.getRight() - 12 - 11, c.getY() + 9 + 8); };

    painted.press (iconCentre (secondCard));
    EXPECT_TRUE (desktop.requests.empty()) << "a card without a description has no icon";

    painted.press (iconCentre (firstCard));
    ASSERT_EQ (desktop.requests.size(), 1u);
    EXPECT_EQ (desktop.requests[0]->kind, testing::RecordingDesktopServices::Kind::message);
    EXPECT_EQ (desktop.requests[0]->icon, MessageIcon::information);
    EXPECT_EQ (desktop.requests[0]->title, "Cue Optimiser");
    EXPECT_EQ (desktop.requests[0]->message, keepTempo.description);
}

TEST (ResultBoxComponent, TransitionTrackMapsPressesToBars)
{
    // A card 156 px wide (box 218 px): its drawn track is 156 - 24 - 40 = 92 px, its hit area 100 px.
    const int width = 218;
    const int cardWidth = width - 62;
    const int trackTop = gridY + 9 + 14 + 4 + emphasisHeight (cardWidth) + 2 + 16 + 6;
    const int hitLeft = gridX + 12 - 4;
    const int y = trackTop + 6;

    struct Case
    {
        const char* name;
        int minBars, maxBars, valueBars, totalBars;
        int x;
        int expected;
    };
    const Case cases[] = {
        { "half way rounds away from zero", 1, 2, 1, 4, hitLeft + 50, 2 },
        { "hit left edge, 4 px left of the track", 1, 2, 1, 4, hitLeft, 1 },
        { "right end of the hit area", 1, 8, 1, 10, hitLeft + 99, 8 },
        { "quarter of 1 to 9", 1, 9, 1, 10, hitLeft + 25, 3 },
        { "min above max collapses to min", 4, 2, 9, 12, hitLeft + 90, 4 },
        { "zero range stores 1", 0, 0, 5, 1, hitLeft + 70, 1 },
    };

    for (const auto& c : cases)
    {
        PaintedBox painted (recommendations ({ card ("Transition Point", 0, false) }), width);
        painted.box.setTransitionPointState (c.minBars, c.maxBars, c.valueBars, c.totalBars, false);
        painted.image = testing::paintOnGround (painted.box);

        std::vector<int> reported;
        painted.box.setTransitionPointChangedCallback ([&reported] (int bars) { reported.push_back (bars); });
        painted.press ({ c.x, y });
        EXPECT_EQ (reported, std::vector<int> { c.expected }) << c.name;
    }
}

TEST (ResultBoxComponent, TrackDragsReportAndToggleNeverStartsADrag)
{
    const int width = 218;
    const int cardWidth = width - 62;
    const int rowTop = gridY + 9 + 14 + 4 + emphasisHeight (cardWidth) + 2 + 16;
    const int hitLeft = gridX + 12 - 4;
    const auto togglePoint = juce::Point<int> (gridX + cardWidth - 12 - 17, rowTop + 12);

    PaintedBox painted (recommendations ({ card ("Transition Point", 0, false) }), width);
    painted.box.setTransitionPointState (1, 3, 2, 6, true);
    painted.image = testing::paintOnGround (painted.box);

    std::vector<int> reported;
    int toggles = 0;
    painted.box.setTransitionPointChangedCallback ([&reported] (int bars) { reported.push_back (bars); });
    painted.box.setTransitionDirectionToggledCallback ([&toggles] { ++toggles; });

    painted.press ({ hitLeft + 10, rowTop + 12 });
    painted.drag ({ hitLeft + 99, rowTop + 40 }, { hitLeft + 10, rowTop + 12 });
    EXPECT_EQ (reported, (std::vector<int> { 1, 3 }));

    painted.press (togglePoint);
    painted.drag ({ hitLeft + 50, rowTop + 12 }, togglePoint);
    EXPECT_EQ (toggles, 1);
    EXPECT_EQ (reported.size(), 2u) << "a drag after a press on the toggle reports nothing";

    // A title that differs only in letter case is an ordinary card: no control to press.
    PaintedBox ordinary (recommendations ({ card ("transition point", 0, false) }), width);
    ordinary.box.setTransitionDirectionToggledCallback ([&toggles] { ++toggles; });
    ordinary.press (togglePoint);
    EXPECT_EQ (toggles, 1);
}

TEST (ResultBoxComponent, NothingReactsBeforeTheFirstPainting)
{
    ResultBoxComponent box;
    box.setResult (recommendations ({ card ("Transition Point", 0, true, 0) }));
    box.setSize (218, box.getPreferredHeightForWidth (218));

    int calls = 0;
    box.setStrategySelectedCallback ([&calls] (int) { ++calls; });
    box.setTransitionPointChangedCallback ([&calls] (int) { ++calls; });
    box.setTransitionDirectionToggledCallback ([&calls] { ++calls; });

    for (int y = 0; y < box.getHeight(); y += 3)
        for (int x = 0; x < box.getWidth(); x += 3)
            box.mouseDown (testing::mouseEventAt (box, { x, y }));

    EXPECT_EQ (calls, 0);
}

TEST (ResultBoxComponent, EmptyTextsFallBackToTheirPlaceholders)
{
    // The placeholder must be drawn exactly as the same text given explicitly would be.
    const auto paintWith = [] (CalculationResult result)
    {
        ResultBoxComponent box;
        box.setResult (std::move (result));
        box.setSize (700, 250);
        return testing::paintOnGround (box);
    };

    CalculationResult empty;
    CalculationResult waiting;
    waiting.headline = "Waiting for input...";
    CalculationResult other;
    other.headline = "Waiting for input";

    EXPECT_TRUE (testing::samePixels (paintWith (empty), paintWith (waiting)));
    EXPECT_FALSE (testing::samePixels (paintWith (empty), paintWith (other)));

    auto noHeading = recommendations ({});
    noHeading.heading = {};
    auto perfectFitHeading = recommendations ({});
    perfectFitHeading.heading = "PERFECT FIT RECOMMENDATIONS";
    auto otherHeading = recommendations ({});
    otherHeading.heading = "PERFECT FIT";

    EXPECT_TRUE (testing::samePixels (paintWith (noHeading), paintWith (perfectFitHeading)));
    EXPECT_FALSE (testing::samePixels (paintWith (noHeading), paintWith (otherHeading)));
}

TEST (ResultBoxComponent, SelectedCardIsOutlinedInAccentGlow)
{
    auto selected = card ("Keep Tempo", 1, true, 0);
    selected.selected = true;

    PaintedBox plainCard (recommendations ({ card ("Keep Tempo", 1, true, 0) }, "Perfect Fit"), 800);
    PaintedBox selectedCard (recommendations ({ selected }, "Perfect Fit"), 800);

    // The card's left outline, half-way down: glow for the selected card, a soft border otherwise.
    const auto y = gridY + 60;
    const auto plainPixel = plainCard.image.getPixelAt (gridX, y);
    const auto selectedPixel = selectedCard.image.getPixelAt (gridX, y);

    EXPECT_GT (selectedPixel.getGreen(), plainPixel.getGreen() + 30);
    EXPECT_LT (testing::colourDistance (selectedPixel, theme::accentGlow), testing::colourDistance (plainPixel, theme::accentGlow));
}

TEST (ResultBoxComponent, KeptPictureMatchesDirectPaintingAfterEveryChange)
{
    const auto sixCards = sixOptimiserCards;

    ResultBoxComponent box;
    box.setTransitionPointState (1, 8, 3, 10, false);

    // The box as the screen paints it (its kept picture) and with every layer drawn one by one,
    // each over the same ground. Blending the kept premultiplied picture in one step rounds
    // differently from blending each layer, by at most a level or two, never visibly; a picture
    // kept after something it shows has changed differs by far more.
    const auto compare = [&box] (float scale, const char* step)
    {
        const auto width = juce::roundToInt ((float) box.getWidth() * scale);
        const auto height = juce::roundToInt ((float) box.getHeight() * scale);
        juce::Image kept (juce::Image::ARGB, width, height, true);
        juce::Image direct (juce::Image::ARGB, width, height, true);

        {
            juce::Graphics g (kept);
            g.addTransform (juce::AffineTransform::scale (scale));
            testing::fillVariedGround (g, box.getLocalBounds());
            box.paint (g);
        }
        const auto keptHits = ResultBoxTestAccess::hitAreas (box);
        {
            juce::Graphics g (direct);
            g.addTransform (juce::AffineTransform::scale (scale));
            testing::fillVariedGround (g, box.getLocalBounds());
            ResultBoxTestAccess::paintDirectly (box, g);
        }

        const auto difference = testing::largestChannelDifference (kept, direct);
        EXPECT_LE (difference.largest, 2) << step << " at scale " << scale << ", " << difference.where;
        EXPECT_EQ (keptHits, ResultBoxTestAccess::hitAreas (box)) << step;
    };

    const auto showAt = [&box] (CalculationResult result, int width)
    {
        box.setResult (std::move (result));
        box.setSize (width, box.getPreferredHeightForWidth (width));
    };

    showAt (sixCards (1, "47 bars @ 118.00 BPM"), 974);
    compare (1.0f, "first paint");
    compare (1.0f, "second paint");

    box.setResult (sixCards (4, "47 bars @ 118.00 BPM"));
    compare (1.0f, "another card selected");

    box.setResult (sixCards (4, "46 bars @ 120.50 BPM"));
    compare (1.0f, "other values");

    box.setTransitionPointState (1, 8, 7, 10, false);
    compare (1.0f, "thumb moved");

    showAt (sixCards (4, "46 bars @ 120.50 BPM"), 800);
    compare (1.0f, "narrower, stacked");

    CalculationResult plain;
    plain.headline = "8 bars";
    plain.lines.add ("Tempo 118.00 BPM");
    showAt (plain, 800);
    compare (1.0f, "plain result");

    showAt (sixCards (0, "47 bars @ 118.00 BPM"), 1200);
    compare (1.0f, "cards again, three columns");
    compare (2.0f, "double scale");
    compare (1.0f, "back to single scale");
}

TEST (ResultBoxComponent, OverItsBackdropTheBoxShowsWhatBlendingItOnShows)
{
    // A screen of its own: it paints a ground that can change and scrolls the box in a viewport.
    struct Screen : public juce::Component
    {
        explicit Screen (bool tellsTheBoxItsGround)
        {
            viewport.setViewedComponent (&box, false);
            addAndMakeVisible (viewport);

            if (tellsTheBoxItsGround)
                box.setBackdrop ({ this, [this] (juce::Graphics& g) { paint (g); }, [this] { return groundVersion; } });

            box.setTransitionPointState (1, 8, 3, 10, false);
            show (sixOptimiserCards (1, "47 bars @ 118.00 BPM"), 1000, 420);
        }

        void paint (juce::Graphics& g) override
        {
            testing::fillVariedGround (g, getLocalBounds());
            g.setColour (tint);
            g.fillRect (getLocalBounds().withTrimmedTop (150));
        }

        void show (CalculationResult result, int width, int height)
        {
            box.setResult (std::move (result));
            setSize (width, height);
            viewport.setBounds (getLocalBounds().reduced (13, 17));
            const auto boxWidth = viewport.getWidth() - viewport.getScrollBarThickness();
            box.setSize (boxWidth, box.getPreferredHeightForWidth (boxWidth));
        }

        ResultBoxComponent box;
        juce::Viewport viewport;
        juce::Colour tint { 0x40208040 };
        juce::uint64 groundVersion = 0;
    };

    Screen told (true);
    Screen untold (false);
    // Until its picture over the ground is first made, the told box leaves the ground to the screen.
    ASSERT_FALSE (told.box.isOpaque());
    ASSERT_FALSE (untold.box.isOpaque());

    // Told its ground, the box keeps one opaque picture of what shows and copies it; the box that
    // knows nothing blends its translucent picture over whatever the screen painted. The two must
    // give the same pixels after every change, to the level, and record the same hit areas.
    const auto compare = [&told, &untold] (float scale, const char* step)
    {
        const auto paintScreen = [scale] (Screen& screen)
        {
            juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) screen.getWidth() * scale),
                               juce::roundToInt ((float) screen.getHeight() * scale), true);
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            screen.paintEntireComponent (g, true);
            return image;
        };

        const auto toldImage = paintScreen (told);
        const auto untoldImage = paintScreen (untold);
        const auto difference = testing::largestChannelDifference (toldImage, untoldImage);
        EXPECT_EQ (difference.largest, 0) << step << " at scale " << scale << ", " << difference.where;
        EXPECT_EQ (ResultBoxTestAccess::hitAreas (told.box), ResultBoxTestAccess::hitAreas (untold.box)) << step;
    };
    const auto both = [&told, &untold] (const std::function<void (Screen&)>& change)
    {
        change (told);
        change (untold);
    };

    // The told box leaves the ground to the screen until its window has its picture made, right
    // after the first paint.
    compare (1.0f, "first paint");
    told.box.preparePicture (1.0f);
    ASSERT_TRUE (told.box.isOpaque());
    ASSERT_FALSE (untold.box.isOpaque());
    compare (1.0f, "second paint");

    both ([] (Screen& s) { s.viewport.setViewPosition (0, 300); });
    compare (1.0f, "scrolled");

    both ([] (Screen& s) { s.box.setResult (sixOptimiserCards (4, "47 bars @ 118.00 BPM")); });
    compare (1.0f, "another card selected");

    both ([] (Screen& s) { s.box.setTransitionPointState (1, 8, 7, 10, false); });
    compare (1.0f, "thumb moved");

    both ([] (Screen& s) { s.viewport.setTopLeftPosition (s.viewport.getPosition() + juce::Point<int> (-7, -9)); });
    compare (1.0f, "viewport moved, the same part in view");

    both ([] (Screen& s) { s.box.setSize (s.box.getWidth(), s.box.getHeight() + 200); });
    compare (1.0f, "taller box, the same part in view");

    both ([] (Screen& s)
    {
        s.tint = juce::Colour (0xc0a03010);
        ++s.groundVersion;
    });
    compare (1.0f, "ground changed");

    both ([] (Screen& s) { s.show (sixOptimiserCards (4, "47 bars @ 118.00 BPM"), 1240, 520); });
    compare (1.0f, "wider screen, three columns");

    both ([] (Screen& s) { s.viewport.setViewPosition (0, s.box.getHeight()); });
    compare (1.0f, "scrolled to the end");
    compare (2.0f, "double scale");

    both ([] (Screen& s) { s.box.setBackdrop ({}); });
    ASSERT_FALSE (told.box.isOpaque());
    compare (1.0f, "told nothing any more");
}

TEST (ResultBoxComponent, ContextLineTakesItsMeasuredWidthFromTheHeading)
{
    // The width of the context line is measured with the font it is drawn in, as the box does:
    // the toolkit's shaping decides it, so no width is written down here. The cases reach each of
    // the three limits: the text's own width (at least 260), half the header row, and the heading
    // area less 120.
    struct Case
    {
        const char* name;
        int boxWidth;
        juce::String contextLine;
    };
    const Case cases[] = {
        { "short line gets 260", 974, "4/4" },
        { "line wider than 260 gets its own width", 974, "95.500 s  |  4/4  |  118.00 BPM  |  47 bars" },
        { "long line is held to half the header row", 974, juce::String::repeatedString ("95.500 s  |  ", 6) },
        { "narrow box holds it to the heading area less 120", 500, "95.500 s  |  4/4  |  118.00 BPM" },
    };

    const juce::String heading ("CUE OPTIMISER");
    const auto contextFont = theme::numericFont (14.5f);
    const auto headingWidth = theme::headingFont (13.0f, juce::Font::bold).getStringWidthFloat (heading);
    std::set<int> widthsSeen;

    for (const auto& c : cases)
    {
        auto result = recommendations ({});
        result.heading = heading;
        result.contextLine = c.contextLine;

        ResultBoxComponent box;
        box.setResult (result);
        box.setSize (c.boxWidth, 170);

        // The header row starts at x 38 and is the width less 62; the heading area leaves out its
        // first 134 px, and the context line is cut from the heading area's right end.
        const auto headerWidth = c.boxWidth - 62;
        const auto headingAreaX = 38 + 134;
        const auto headingAreaWidth = headerWidth - 134;
        const auto textWidth = static_cast<int> (std::ceil (contextFont.getStringWidthFloat (c.contextLine))) + 18;
        const auto contextWidth = juce::jmin (juce::jmax (260, textWidth), juce::jmax (220, headerWidth / 2),
                                              juce::jmax (160, headingAreaWidth - 120));
        widthsSeen.insert (contextWidth);

        juce::Image image (juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
        testing::TextRecordingContext context (image);
        {
            juce::Graphics g (context);
            box.paintEntireComponent (g, true);
        }

        std::vector<testing::TextRecordingContext::Glyph> headingGlyphs, contextGlyphs;

        for (const auto& glyph : context.drawnGlyphs)
        {
            if (glyph.fontHeight == 13.0f)
                headingGlyphs.push_back (glyph);
            else if (glyph.fontHeight == 14.5f)
                contextGlyphs.push_back (glyph);
        }

        ASSERT_FALSE (headingGlyphs.empty()) << c.name;
        ASSERT_FALSE (contextGlyphs.empty()) << c.name;

        // The heading is centred in what the context line leaves of the heading area.
        const auto headingLeft = (float) headingAreaX + ((float) (headingAreaWidth - contextWidth) - headingWidth) / 2.0f;
        EXPECT_NEAR (headingGlyphs.front().x, headingLeft, 1.0f) << c.name << ", context width " << contextWidth;

        // The context line ends at the header's right edge and never starts left of its own area.
        const auto contextRight = (float) (38 + headerWidth);
        const auto contextLeft = contextRight - (float) contextWidth;
        const auto lineWidth = contextFont.getStringWidthFloat (c.contextLine);
        EXPECT_NEAR (contextGlyphs.front().x, juce::jmax (contextLeft, contextRight - lineWidth), 1.0f) << c.name;
        EXPECT_GE (contextGlyphs.front().x, contextLeft - 0.5f) << c.name;
    }

    EXPECT_EQ (widthsSeen.size(), std::size (cases)) << "each case must reach a different width";
}

} // namespace quorvel
