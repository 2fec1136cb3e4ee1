#include "MainComponentTestAccess.h"

#include "app/theme/Theme.h"
#include "ui/RecordingDesktopServices.h"
#include "ui/RepaintRecording.h"
#include "ui/calculator/GuideTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace quorvel
{
namespace
{
    struct MainComponentPaint : public ::testing::Test
    {
        testing::RecordingDesktopServices desktop;
        ScopedDesktopServices scopedDesktop { desktop };
        MainComponent screen;
        MainComponentTestAccess access { screen };

        // The screen's own painting, without its children.
        juce::Image paintScreen()
        {
            juce::Image image (juce::Image::ARGB, screen.getWidth(), screen.getHeight(), true);
            juce::Graphics g (image);
            screen.paint (g);
            return image;
        }

        juce::Image paintProjectView()
        {
            access.showView (MainComponent::AppViewMode::project);
            auto image = paintScreen();
            access.showView (MainComponent::AppViewMode::calculator);
            return image;
        }
    };

    // The first pixel where the two images differ, or "" when they are the same.
    juce::String firstDifference (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return "size " + a.getBounds().toString() + " against " + b.getBounds().toString();

        const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (da.getPixelColour (x, y) != db.getPixelColour (x, y))
                    return juce::Point<int> (x, y).toString() + ": " + da.getPixelColour (x, y).toDisplayString (true)
                           + " against " + db.getPixelColour (x, y).toDisplayString (true);

        return {};
    }

    int distance (juce::Colour a, juce::Colour b)
    {
        return std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                           std::abs (a.getBlue() - b.getBlue()) });
    }
} // namespace

TEST_F (MainComponentPaint, BackgroundGlowAndSheen)
{
    const auto image = paintScreen();

    EXPECT_EQ (image.getPixelAt (640, 859), theme::background);
    EXPECT_EQ (image.getPixelAt (1279, 859), theme::background);

    // The green glow lies in the top-left corner, above the header panel.
    EXPECT_GT (image.getPixelAt (140, 4).getGreen(), image.getPixelAt (900, 4).getGreen());
    // The sheen lightens the top and is gone at 240 px.
    EXPECT_GT (image.getPixelAt (1275, 2).getBrightness(), image.getPixelAt (1275, 250).getBrightness());
}

TEST_F (MainComponentPaint, HeaderPanelAndAccentBarInBothViews)
{
    for (auto view : { MainComponent::AppViewMode::calculator, MainComponent::AppViewMode::project })
    {
        access.showView (view);
        const auto image = paintScreen();
        SCOPED_TRACE ((int) view);

        // The panel spans 14 to 1266 across and 12 to 104 down.
        EXPECT_GE (distance (image.getPixelAt (16, 60), image.getPixelAt (11, 60)), 2);
        EXPECT_GE (distance (image.getPixelAt (1263, 60), image.getPixelAt (1268, 60)), 2);
        EXPECT_GE (distance (image.getPixelAt (700, 14), image.getPixelAt (700, 10)), 2);

        // The accent bar is the leftmost 220 px of the strip 22 px inside the panel, 2 px high.
        const auto bar = image.getPixelAt (140, 102);
        const auto besideBar = image.getPixelAt (300, 102);
        EXPECT_GT (bar.getGreen() - besideBar.getGreen(), 8);
        EXPECT_GT (image.getPixelAt (253, 102).getGreen() - besideBar.getGreen(), 4);
        EXPECT_LE (distance (image.getPixelAt (259, 102), besideBar), 1);
        EXPECT_LE (distance (image.getPixelAt (33, 102), image.getPixelAt (33, 98)), 1);
    }
}

TEST_F (MainComponentPaint, SectionPanelsOnlyInTheCalculatorView)
{
    const auto calculator = paintScreen();
    const auto project = paintProjectView();

    // Without panels a row is the plain vertical background, the same at any x right of the glow.
    for (const int y : { 200, 300, 380, 500 })
        EXPECT_EQ (project.getPixelAt (600, y), project.getPixelAt (1275, y)) << y;

    const juce::Point<int> inside[] = {
        { 100, 500 },  // left column
        { 20, 130 },   { 260, 830 },
        { 600, 172 },  { 1248, 242 }, // Time Inputs row (278, 169, 974, 76)
        { 700, 258 },  { 282, 322 }, // Calculation Mode row (278, 255, 974, 70)
        { 1000, 338 }, { 600, 408 }, // Musical Parameters row (278, 335, 974, 76)
        { 700, 794 },  // divider over the action bar
    };
    const juce::Point<int> outside[] = {
        { 11, 500 },  { 267, 500 }, { 100, 846 }, // around the left column
        { 600, 166 }, { 275, 200 }, { 1255, 200 }, // around the rows
        { 600, 250 }, { 600, 418 },                // the gaps below the rows' shadows
        { 700, 600 },                              // results area: no panel
        { 700, 798 }, { 700, 845 },                // action bar below the divider
        { 1000, 140 },                             // Input Mode row: no panel
    };

    for (const auto point : inside)
        EXPECT_GT (distance (calculator.getPixelAt (point.x, point.y), project.getPixelAt (point.x, point.y)), 0)
            << point.toString();

    for (const auto point : outside)
        EXPECT_EQ (calculator.getPixelAt (point.x, point.y), project.getPixelAt (point.x, point.y)) << point.toString();
}

TEST_F (MainComponentPaint, TapIndicatorRestsAndFlashes)
{
    // A 9-px dot in the Tap Tempo button's top-right corner: the button is (634, 131, 100, 28).
    const auto project = paintProjectView();
    const auto under = project.getPixelAt (726, 138);

    const auto resting = paintScreen();
    EXPECT_LE (distance (resting.getPixelAt (726, 138), under.overlaidWith (theme::textDim.withAlpha (0.28f))), 2);
    EXPECT_EQ (resting.getPixelAt (726, 130), project.getPixelAt (726, 130));
    EXPECT_EQ (resting.getPixelAt (716, 138), project.getPixelAt (716, 138));

    access.setTapFlash (desktop.milliseconds + 160.0, theme::accentGlow);
    EXPECT_LE (distance (paintScreen().getPixelAt (726, 138), under.overlaidWith (theme::accentGlow.withAlpha (0.95f))), 2);

    access.setTapFlash (desktop.milliseconds + 220.0, juce::Colour (180, 120, 255));
    EXPECT_LE (distance (paintScreen().getPixelAt (726, 138), under.overlaidWith (juce::Colour (180, 120, 255).withAlpha (0.95f))), 2);

    // Once the time has passed, the next paint shows the resting dot again.
    desktop.advanceMilliseconds (220.0);
    EXPECT_EQ (paintScreen().getPixelAt (726, 138), resting.getPixelAt (726, 138));
}

// The screen keeps its still painting as a picture: whatever changed since the last paint, the
// picture must show exactly what painting afresh shows, at any pixel scale.
TEST_F (MainComponentPaint, KeptPictureMatchesAFreshPaintAfterEveryChange)
{
    const auto compare = [this] (float scale, const char* step)
    {
        const auto width = juce::roundToInt ((float) screen.getWidth() * scale);
        const auto height = juce::roundToInt ((float) screen.getHeight() * scale);
        juce::Image kept (juce::Image::ARGB, width, height, true);
        juce::Image fresh (juce::Image::ARGB, width, height, true);

        {
            juce::Graphics g (kept);
            g.addTransform (juce::AffineTransform::scale (scale));
            screen.paint (g);
        }
        {
            juce::Graphics g (fresh);
            g.addTransform (juce::AffineTransform::scale (scale));
            access.paintWithoutPicture (g);
        }

        EXPECT_EQ (firstDifference (kept, fresh), "") << step << " at scale " << scale;
    };

    // The window's first paint paints directly; it has the pictures made right after.
    compare (1.0f, "first paint");
    screen.preparePictures (1.0f);
    compare (1.0f, "second paint");

    screen.setSize (1480, 960);
    compare (1.0f, "wider and taller");

    screen.setSize (1000, 700);
    compare (1.0f, "smaller");

    access.showView (MainComponent::AppViewMode::project);
    compare (1.0f, "project view");

    access.showView (MainComponent::AppViewMode::calculator);
    compare (1.0f, "calculator view again");

    access.setTapFlash (desktop.milliseconds + 160.0, theme::accentGlow);
    compare (1.0f, "tap flash");

    compare (2.0f, "double scale");
    compare (1.0f, "back to single scale");
}

TEST_F (MainComponentPaint, ResultBoxOverTheBackgroundShowsWhatBlendingItOnShows)
{
    // A second screen whose result box is told nothing of the background below it, so it blends
    // its translucent picture on as it would anywhere. The two screens must show the same pixels.
    MainComponent untold;
    MainComponentTestAccess untoldAccess { untold };
    auto& toldBox = static_cast<ResultBoxComponent&> (access.resultBox());
    static_cast<ResultBoxComponent&> (untoldAccess.resultBox()).setBackdrop ({});
    // Until its window has had the pictures made, the told box leaves its backdrop to the screen.
    ASSERT_FALSE (toldBox.isOpaque());

    const auto both = [this, &untoldAccess] (const std::function<void (MainComponentTestAccess&)>& change)
    {
        change (access);
        change (untoldAccess);
        testing::RecordingDesktopServices::pumpMessages();
    };
    const auto compare = [this, &untold] (const char* step)
    {
        const auto paintAll = [] (MainComponent& s)
        {
            juce::Image image (juce::Image::ARGB, s.getWidth(), s.getHeight(), true);
            juce::Graphics g (image);
            s.paintEntireComponent (g, true);
            return image;
        };

        EXPECT_EQ (firstDifference (paintAll (screen), paintAll (untold)), "") << step;
    };

    compare ("waiting for input");
    screen.preparePictures (1.0f);
    ASSERT_TRUE (toldBox.isOpaque());
    compare ("pictures kept");

    both ([] (MainComponentTestAccess& a)
    {
        a.state().updateActiveSegment ([] (SegmentData& s)
        {
            s.mode = CalcMode::perfectFit;
            s.tempo = 118.0;
            s.endTimecode = "00:01:35:12";
            s.effectiveEndTimecode = s.endTimecode;
            s.durationSeconds = 95.5;
            s.effectiveDurationSeconds = 95.5;
        });
    });
    ASSERT_GT (toldBox.getHeight(), access.resultViewport().getHeight()) << "the cards must scroll";
    compare ("Perfect Fit cards");

    both ([] (MainComponentTestAccess& a) { a.resultViewport().setViewPosition (0, 120); });
    compare ("scrolled");

    both ([] (MainComponentTestAccess& a) { a.screen.setSize (1480, 960); });
    compare ("larger window");

    both ([] (MainComponentTestAccess& a) { a.state().updateActiveSegment ([] (SegmentData& s) { s.mode = CalcMode::cueOptimiser; }); });
    compare ("Cue Optimiser");

    both ([this] (MainComponentTestAccess& a) { a.setTapFlash (desktop.milliseconds + 160.0, theme::accentGlow); });
    compare ("tap flash");
}

// A window has the screen's pictures made while it waits to be shown; what it then shows must be
// what painting the screen at once shows, in either view and at either scale.
TEST_F (MainComponentPaint, PicturesMadeAheadShowWhatPaintingAtOnceShows)
{
    MainComponent prepared;
    MainComponentTestAccess preparedAccess { prepared };
    ASSERT_EQ (prepared.getLocalBounds(), screen.getLocalBounds());

    const auto paintAll = [] (MainComponent& s, float scale)
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) s.getWidth() * scale),
                           juce::roundToInt ((float) s.getHeight() * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        s.paintEntireComponent (g, true);
        return image;
    };

    for (const auto view : { MainComponent::AppViewMode::calculator, MainComponent::AppViewMode::project })
    {
        for (const auto scale : { 1.0f, 2.0f })
        {
            access.showView (view);
            preparedAccess.showView (view);
            prepared.preparePictures (scale);
            EXPECT_EQ (firstDifference (paintAll (prepared, scale), paintAll (screen, scale)), "")
                << (int) view << " at scale " << scale;
        }
    }
}

// The timer ticks 60 times a second while the guide is open. Each tick must repaint every pixel
// that time changes (the guide's slide and pulse, the end of a tap flash), and no more than that:
// repainting the whole window at that rate keeps a core busy and makes clicks lag.
TEST_F (MainComponentPaint, ATimerTickRepaintsWhatTimeChangesAndNoMore)
{
    const auto openGuide = [this] (MainComponentTestAccess& a)
    {
        a.showGuide();
        desktop.advanceMilliseconds (300.0);
        a.timer().timerCallback();
    };

    struct Case
    {
        const char* what;
        std::function<void (MainComponentTestAccess&)> setUp;
        bool withChildren; // the Tap Tempo button paints over the tap dot
        bool changes;
    };

    const Case cases[] = {
        // Sliding out, the fading overlay repaints where it was. (Sliding in, the area it grows into is
        // repainted by JUCE's move of a showing child, which has no window to act on here.)
        { "guide sliding out",
          [openGuide] (MainComponentTestAccess& a)
          {
              openGuide (a);
              a.guideButton().onClick();
          },
          true, true },
        { "guide open on its introduction", openGuide, true, false },
        { "guide open on a topic, its highlight pulsing",
          [openGuide] (MainComponentTestAccess& a)
          {
              openGuide (a);
              // The Results area's dot: the area is (274, 318, 982, 372) in the overlay.
              a.guide().mouseDown (testing::mouseEventAt (a.guide(), { 290, 334 }));
              ASSERT_EQ (static_cast<int> (a.guide().getSelectedTopic()), 5);
          },
          true, true },
        { "a tap flash ending",
          [this] (MainComponentTestAccess& a)
          {
              a.setTapFlash (desktop.milliseconds + 100.0, theme::accentGlow);
              a.timer().startTimerHz (30);
          },
          false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        MainComponent tickingScreen;
        MainComponentTestAccess a (tickingScreen);
        tickingScreen.setVisible (true);
        c.setUp (a);

        const auto paintAll = [&tickingScreen, &c]
        {
            juce::Image image (juce::Image::ARGB, tickingScreen.getWidth(), tickingScreen.getHeight(), true);
            juce::Graphics g (image);

            if (c.withChildren)
                tickingScreen.paintEntireComponent (g, false);
            else
                tickingScreen.paint (g);

            return image;
        };

        const auto before = paintAll();
        desktop.advanceMilliseconds (150.0);
        const auto repainted = testing::repaintsOf (tickingScreen, [&a] { a.timer().timerCallback(); });
        const auto after = paintAll();

        const auto changed = testing::differingPixels (before, after);
        EXPECT_EQ (! changed.empty(), c.changes);
        for (const auto point : changed)
            ASSERT_TRUE (repainted.containsPoint (point)) << point.toString() << " changed but was not repainted";

        // Never the header, which no tick changes.
        EXPECT_FALSE (repainted.intersects (juce::Rectangle<int> (0, 0, tickingScreen.getWidth(), 100)));
    }
}

} // namespace quorvel
