/*
 * Paints the same scenes with JUCE's own drawing and with the fast software renderer and requires
 * identical bytes from both. A scene is a function that draws on a juce::Graphics; paintsAsJuce
 * runs it on two equal backdrops, one per renderer, and compares them pixel by pixel. A scene
 * therefore has to make the same calls on both runs and carry nothing over. Fixed scenes aim at
 * particular drawing paths and seeded random ones mix them. The last test changes the typeface
 * behind a font name, which involves the process-wide look-and-feel and glyph caches, and puts
 * both back.
 */
#include "app/theme/FastSoftwareRenderer.h"

#include "app/theme/Theme.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quorvel
{
namespace
{
    using Scene = std::function<void (juce::Graphics&)>;

    // Odd sizes leave one pixel over for a loop that works in pairs. Some scenes rely on the exact
    // numbers: a shape at 150 with width 31 ends on the right edge, 181, and one at 110 with
    // height 17 on the bottom edge, 127.
    constexpr int width = 181;
    constexpr int height = 127;

    // Flat stretches broken by single odd pixels, a band of noise and, in an ARGB target, pixels of
    // every opacity: the faster loops reuse a result along equal pixels and must stop exactly where
    // a pixel differs.
    juce::Image backdrop (juce::Image::PixelFormat format, int seed)
    {
        juce::Image image (format, width, height, true);
        // The generator is read only in the noise rows, 91 to 99, so the seed affects nothing
        // else. The same format and seed must give the same image again, since two calls supply
        // the two sides of a comparison.
        juce::Random random (seed);
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                // The opacity climbs by 7 a row and wraps: row 36 has 252, row 37 has 259 % 256 =
                // 3 and row 73 has 511 % 256 = 255. It is constant along a row, so runs of equal
                // pixels remain.
                auto alpha = format == juce::Image::ARGB ? (juce::uint8) ((y * 7) % 256) : (juce::uint8) 255;
                auto colour = juce::Colour ((juce::uint8) (20 + y), (juce::uint8) (40 + (x / 30) * 9), (juce::uint8) 90, alpha);

                // The odd pixels stand at x = 11, 48, 85, 122 and 159. None is a multiple of 30,
                // where the flat colour changes, so each one breaks into the middle of a run.
                if (x % 37 == 11)
                    colour = colour.withRotatedHue (0.3f);

                if (y > 90 && y < 100)
                    colour = juce::Colour ((juce::uint32) random.nextInt()).withAlpha (alpha);

                pixels.setPixelColour (x, y, colour);
            }
        }

        return image;
    }

    // An image to draw: opaque, clear, translucent and not premultiplied pixels side by side.
    juce::Image sprite (juce::Image::PixelFormat format)
    {
        juce::Image image (format, 64, 40, true);
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < image.getHeight(); ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                auto* p = pixels.getPixelPointer (x, y);
                const auto band = x / 16;

                if (format == juce::Image::RGB)
                {
                    // Bytes are written without regard to which channel they are, as that order
                    // varies by platform. It is enough that both renderers are given the same
                    // sprite.
                    p[0] = (juce::uint8) (x * 3);
                    p[1] = (juce::uint8) (y * 5);
                    p[2] = (juce::uint8) (band * 60);
                    continue;
                }

                auto* argb = reinterpret_cast<juce::PixelARGB*> (p);

                // setARGB stores the channels as given and does not premultiply. Row 10 of the
                // third band has alpha 60 and red 30, a proper premultiplied pixel; odd rows of
                // the last band pair an alpha of 0, 1 or 2 with a red of 200, which premultiplying
                // could never produce.
                if (band == 0)
                    argb->setARGB (255, (juce::uint8) (x * 9), 30, (juce::uint8) (y * 4));
                else if (band == 1)
                    argb->setARGB (0, 0, 0, 0);
                else if (band == 2)
                    argb->setARGB ((juce::uint8) (y * 6), (juce::uint8) (y * 3), (juce::uint8) y, 0);
                else
                    argb->setARGB (y % 2 == 0 ? (juce::uint8) 254 : (juce::uint8) (y % 3), 200, 17, (juce::uint8) (x + y));
            }
        }

        return image;
    }

    ::testing::AssertionResult paintsAsJuce (juce::Image::PixelFormat format, const Scene& scene, int seed = 1)
    {
        auto expected = backdrop (format, seed);
        auto actual = backdrop (format, seed);

        {
            // The block ends the context before the pixels are read, so work finished only on
            // destruction is already in the image.
            juce::Graphics g (expected);
            scene (g);
        }
        {
            // Declared before the Graphics that refers to it, so that it is destroyed after it.
            const auto renderer = theme::createFastSoftwareRenderer (actual);
            juce::Graphics g (*renderer);
            scene (g);
        }

        const juce::Image::BitmapData a (expected, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData b (actual, juce::Image::BitmapData::readOnly);

        // Stored bytes are compared, not colours, because different premultiplied values can turn
        // into one colour; at alpha 0, leftover channels would go unnoticed. The message prints
        // colours, so it may show two equal ones. Going pixel by pixel also keeps padding at the
        // row ends out of the comparison.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (std::memcmp (a.getPixelPointer (x, y), b.getPixelPointer (x, y), (size_t) a.pixelStride) != 0)
                    return ::testing::AssertionFailure()
                           << "first differing pixel at " << x << ", " << y << ": JUCE gives "
                           << a.getPixelColour (x, y).toDisplayString (true) << ", the faster renderer "
                           << b.getPixelColour (x, y).toDisplayString (true);

        return ::testing::AssertionSuccess();
    }

    const juce::Image::PixelFormat targetFormats[] = { juce::Image::ARGB, juce::Image::RGB };

    // The control points lie above and below the image, at -20 and 160, but the curve itself stays
    // inside. The straight side back from x = 176.6 to 150 makes an overhang, and the fractional
    // ends give partly covered edge pixels.
    juce::Path wave()
    {
        juce::Path path;
        path.startNewSubPath (3.3f, 100.0f);
        path.cubicTo (40.0f, -20.0f, 90.0f, 160.0f, 176.6f, 12.2f);
        path.lineTo (150.0f, 120.7f);
        path.closeSubPath();
        return path;
    }
} // namespace

TEST (FastSoftwareRenderer, LeavesTheBytesJucesRendererLeaves)
{
    struct Case
    {
        const char* what;
        Scene scene;
    };

    // The scenes capture these by reference, so they must outlive the array of cases and the loop
    // that runs it.
    const auto argbSprite = sprite (juce::Image::ARGB);
    const auto rgbSprite = sprite (juce::Image::RGB);

    const Case cases[] = {
        { "translucent rounded panels at fractional places",
          [] (juce::Graphics& g) {
              g.setColour (juce::Colours::black.withAlpha (0.4f));
              g.fillRoundedRectangle (10.3f, 7.6f, 150.2f, 90.45f, 8.0f);
              g.setColour (juce::Colour (0x7a3a8c6c));
              g.fillRoundedRectangle (20.5f, 30.25f, 120.0f, 70.0f, 5.5f);
          } },
        { "the application's panel",
          [] (juce::Graphics& g) {
              theme::drawPanel (g, { 12.0f, 9.0f, 150.0f, 100.0f }, theme::card.withAlpha (0.84f),
                                theme::backgroundLift.withAlpha (0.92f), theme::border.withAlpha (0.72f), 7.0f, 0.85f);
          } },
        { "opaque fills, replacing and blending",
          [] (juce::Graphics& g) {
              g.setColour (juce::Colour (0xff204060));
              g.fillRect (5, 5, 60, 40);
              // The fractional edges need partial coverage: column 70 is half covered, row 4 three
              // quarters, and row 34 about 95 percent because the bottom lies at 34.95. The right
              // edge falls exactly on 111.
              g.fillRect (juce::Rectangle<float> (70.5f, 4.25f, 40.5f, 30.7f));
              g.setColour (juce::Colour (0xff808080));
              g.getInternalContext().fillRect ({ 100, 50, 70, 30 }, true);
              g.setColour (juce::Colour (0x80808080));
              // The second argument asks for replacing instead of blending. With the opaque grey
              // above both would give the same pixels; at alpha 0x80 replacing stores the
              // translucent colour itself, while blending would mix in the backdrop.
              g.getInternalContext().fillRect ({ 10, 60, 70, 30 }, true);
          } },
        { "vertical gradients, straight and through a scale",
          [] (juce::Graphics& g) {
              g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.9f), 0.0f, 3.0f,
                                                       juce::Colours::red.withAlpha (0.1f), 0.0f, 110.0f, false));
              g.fillRoundedRectangle (4.5f, 2.5f, 170.0f, 118.0f, 9.0f);
              // This stays in force for the rest of the scene, so the gradient and the ellipse are
              // both transformed. The point (10, 10) lands on (18.25, 13), which puts the
              // gradient's rows at fractional places.
              g.addTransform (juce::AffineTransform::scale (1.5f).translated (3.25f, -2.0f));
              g.setGradientFill (theme::verticalGradient ({ 10.0f, 10.0f, 80.0f, 60.0f }, juce::Colours::transparentBlack,
                                                          juce::Colours::cyan.withAlpha (0.7f)));
              g.fillEllipse (10.0f, 10.0f, 80.0f, 60.0f);
          } },
        { "horizontal, slanted and radial gradients",
          [] (juce::Graphics& g) {
              g.setGradientFill (juce::ColourGradient (juce::Colours::yellow.withAlpha (0.5f), 10.0f, 0.0f,
                                                       juce::Colours::blue, 170.0f, 0.0f, false));
              g.fillRect (0, 0, width, 40);
              g.setGradientFill (juce::ColourGradient (juce::Colours::green, 0.0f, 40.0f,
                                                       juce::Colours::transparentWhite, 120.0f, 127.0f, false));
              g.fillRect (0, 40, width, 40);
              g.setGradientFill (juce::ColourGradient (theme::accent.withAlpha (0.16f), 60.0f, 60.0f,
                                                       juce::Colours::transparentBlack, 150.0f, 100.0f, true));
              g.fillEllipse (-20.0f, -30.0f, 200.0f, 170.0f);
          } },
        { "strokes, lines and a curved path",
          [] (juce::Graphics& g) {
              g.setColour (juce::Colours::white.withAlpha (0.025f));
              g.drawRoundedRectangle (8.75f, 8.75f, 140.5f, 80.5f, 6.0f, 1.0f);
              g.setColour (juce::Colour (0xd92a3533));
              g.drawRoundedRectangle (8.0f, 8.0f, 142.0f, 82.0f, 6.0f, 0.85f);
              g.drawLine (3.0f, 120.0f, 178.0f, 2.5f, 1.3f);
              g.setColour (juce::Colour (0x9955aaff));
              g.fillPath (wave());
          } },
        { "images: translucent, opaque and faded, at whole and half pixels",
          [&argbSprite, &rgbSprite] (juce::Graphics& g) {
              g.drawImageAt (argbSprite, 7, 5);
              g.drawImageAt (rgbSprite, 100, 9);
              g.setOpacity (0.5f);
              g.drawImageAt (argbSprite, 30, 70);
              g.setOpacity (1.0f);
              // A shift by half a pixel makes each result depend on neighbouring source pixels,
              // unlike the whole-pixel copies above.
              g.drawImageTransformed (argbSprite, juce::AffineTransform::translation (110.5f, 80.5f));
              g.drawImageTransformed (rgbSprite, juce::AffineTransform::scale (1.3f).translated (60.0f, 40.0f));
          } },
        // JUCE copies an image row only where its coverage, times any extra opacity, is 0xfe or
        // more; at 0xfd it blends, which leaves the pixels below showing through.
        { "images at a coverage or opacity of 0xfd",
          [&argbSprite, &rgbSprite] (juce::Graphics& g) {
              for (const auto level : { 0xfc, 0xfd, 0xfe })
              {
                  // Restores the clip after each level. Without it the next strip would be
                  // intersected with this one, and as they do not overlap nothing more would be
                  // drawn.
                  juce::Graphics::ScopedSaveState state (g);
                  // The strips start at rows 4, 16 and 28. Each is 1 + level / 256 high, so its
                  // first row is fully covered and its second by exactly level / 256: for 0xfd,
                  // row 17 gets 253 / 256.
                  const auto top = 4.0f + 12.0f * (float) (level - 0xfc);
                  juce::Path rows;
                  rows.addRectangle (0.0f, top, (float) width, 1.0f + (float) level / 256.0f);
                  g.reduceClipRegion (rows);
                  g.drawImageAt (argbSprite, 3, (int) top - 2);
                  g.drawImageAt (rgbSprite, 90, (int) top - 2);
              }

              for (const auto alpha : { 0xfb, 0xfc, 0xfd })
              {
                  g.setOpacity ((float) alpha / 255.0f);
                  g.drawImageAt (argbSprite, (alpha - 0xfb) * 60, 50);
                  g.drawImageAt (rgbSprite, (alpha - 0xfb) * 60, 90);
              }
          } },
        // Past its radius a radial gradient is its last colour; at the edge, pixels in and out of
        // the circle sit side by side in every pairing the two-pixel loop sees. Opaque colours
        // a few steps apart in the table show a pixel given its neighbour's place on it.
        { "a radial gradient's edge",
          [] (juce::Graphics& g) {
              // The second point is 18 across and 24 down from the centre, a radius of 30. The
              // stop at 0.9 puts red 27 pixels out, leaving three pixels for the change to blue,
              // and the filled rectangle reaches well past the circle.
              juce::ColourGradient gradient (juce::Colours::yellow, 60.3f, 50.6f, juce::Colours::blue, 60.3f + 18.0f, 50.6f + 24.0f, true);
              gradient.addColour (0.9, juce::Colours::red);
              g.setGradientFill (gradient);
              g.fillRect (0, 0, 130, 110);
              g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.7f), 150.5f, 60.0f,
                                                       juce::Colours::black.withAlpha (0.9f), 150.5f, 85.5f, true));
              g.fillRect (120, 20, 61, 90);
          } },
        { "images through clipped regions",
          [&argbSprite, &rgbSprite] (juce::Graphics& g) {
              // Clip changes add up within a scene. The hole spans x 20 to 35 and cuts through the
              // sprite drawn at 10, so its rows are split in two; the path then narrows what is
              // left, with soft edges.
              g.excludeClipRegion ({ 20, 10, 15, 60 });
              g.drawImageAt (argbSprite, 10, 8);
              g.reduceClipRegion (wave());
              g.drawImageAt (rgbSprite, 90, 60);
              g.drawImageAt (argbSprite, 60, 30);
              g.setColour (juce::Colour (0x6633ff99));
              g.fillAll();
          } },
        { "a transparency layer and an image mask",
          [&argbSprite] (juce::Graphics& g) {
              // Drawing goes to a layer of its own until endTransparencyLayer, which lays it over
              // the image at 0.6. The begin and end calls must pair up.
              g.beginTransparencyLayer (0.6f);
              g.setColour (juce::Colour (0xc0ff8040));
              g.fillRoundedRectangle (15.0f, 15.0f, 120.0f, 80.0f, 10.0f);
              g.endTransparencyLayer();
              // The sprite's alpha becomes the clip, so the fill is confined to its 64 by 40 area:
              // solid under the first band, absent under the second and graded under the third.
              g.reduceClipRegion (argbSprite, juce::AffineTransform::translation (40.0f, 20.0f));
              g.setColour (juce::Colour (0xaa0000ff));
              g.fillAll();
          } },
        { "fully transparent colours, blended and replacing",
          [] (juce::Graphics& g) {
              g.setColour (juce::Colours::transparentBlack);
              g.drawRect (juce::Rectangle<int> (10, 10, 120, 70), 2);
              g.fillRoundedRectangle (20.5f, 15.25f, 90.0f, 60.0f, 8.0f);
              // Zero alpha with colour channels that are not zero: blending it must still add none
              // of the orange.
              g.setColour (juce::Colour (0x00ff8040));
              g.fillEllipse (40.0f, 20.0f, 70.0f, 50.0f);
              // Here the transparent colour is to replace the pixels, so it is not the same as
              // drawing nothing.
              g.getInternalContext().fillRect ({ 60, 40, 50, 30 }, true);
          } },
        { "text in the embedded faces",
          [] (juce::Graphics& g) {
              g.setColour (theme::text.withAlpha (0.8f));
              g.setFont (theme::uiFont (15.0f));
              g.drawText ("Perfect fit 120.00 BPM", 4, 4, 170, 24, juce::Justification::centredLeft);
              g.setFont (theme::numericFont (22.0f, juce::Font::bold));
              g.drawText ("01:02:03:04", 8, 60, 170, 30, juce::Justification::centred);
              // The font set above stays selected, so its glyphs are now needed at 1.25 times the
              // size. The box moves to (12.5, 100) and ends at row 125, still inside the image.
              g.addTransform (juce::AffineTransform::scale (1.25f));
              g.drawText ("Cue 1M2", 10, 80, 100, 20, juce::Justification::centredLeft);
          } },
        { "shapes far smaller than the clip, against its edges and beyond them",
          [] (juce::Graphics& g) {
              g.setColour (juce::Colour (0xa040c080));
              g.fillEllipse (-50.0f, -90.0f, 120.0f, 125.0f);
              g.fillRoundedRectangle (150.0f, 20.0f, 31.0f, 40.0f, 6.0f);
              g.fillEllipse (60.0f, 110.0f, 40.0f, 17.0f);
              g.setColour (juce::Colours::white.withAlpha (0.6f));
              g.drawRoundedRectangle (30.5f, 40.5f, 50.0f, 30.0f, 4.5f, 1.0f);
              g.reduceClipRegion (20, 30, 120, 80);
              g.setColour (juce::Colour (0x70ff2060));
              // Starts a quarter pixel left of the clip and half a pixel above it, whereas the
              // next shape ends exactly on the clip's right and bottom edges, 140 and 110.
              g.fillEllipse (19.75f, 29.5f, 60.0f, 40.0f);
              g.fillRoundedRectangle (100.0f, 60.0f, 40.0f, 50.0f, 9.0f);
              // Both ends lie inside the clip, but the curve does not stay there: halfway along it
              // is at (182.5, -52.5), outside even the image.
              juce::Path farControl;
              farControl.startNewSubPath (40.0f, 90.0f);
              farControl.quadraticTo (300.0f, -200.0f, 90.0f, 100.0f);
              farControl.closeSubPath();
              g.fillPath (farControl);
          } },
    };

    for (const auto format : targetFormats)
        for (const auto& c : cases)
            EXPECT_TRUE (paintsAsJuce (format, c.scene)) << c.what << (format == juce::Image::ARGB ? " (ARGB)" : " (RGB)");
}

// Shapes, colours, gradients, clips and images drawn at random over each other.
TEST (FastSoftwareRenderer, LeavesTheBytesJucesRendererLeavesForRandomDrawing)
{
    const auto argbSprite = sprite (juce::Image::ARGB);
    const auto rgbSprite = sprite (juce::Image::RGB);

    for (int seed = 1; seed <= 40; ++seed)
    {
        const Scene scene = [seed, &argbSprite, &rgbSprite] (juce::Graphics& g) {
            // Created inside the scene so that both runs start from the same seed. A generator
            // captured from outside would go on where the first run stopped and draw something
            // else.
            juce::Random random (seed);
            // Gives values from -10 up to 1.2 times the limit less 10, about 207 for the width, so
            // shapes cross the edges. Used for sizes as well, it can also yield negative ones.
            const auto coordinate = [&random] (int limit) { return random.nextFloat() * (float) limit * 1.2f - 10.0f; };
            const auto colour = [&random] {
                const juce::uint8 alphas[] = { 0, 1, 40, 128, 254, 255 };
                // Half the colours take an alpha from the list, so that 0, 1, 254 and 255 come up
                // far more often than an even spread would bring them.
                const auto alpha = random.nextBool() ? alphas[random.nextInt (6)] : (juce::uint8) random.nextInt (256);
                return juce::Colour ((juce::uint32) random.nextInt()).withAlpha (alpha);
            };

            for (int step = 0; step < 30; ++step)
            {
                const juce::Rectangle<float> area (coordinate (width), coordinate (height), coordinate (width),
                                                   coordinate (height));

                switch (random.nextInt (9))
                {
                    case 0: g.setColour (colour()); break;
                    case 1:
                        // The order in which these arguments are evaluated is the compiler's
                        // choice, so a seed may mean another picture in another build. Both runs
                        // use the same compiled call and still agree.
                        g.setGradientFill (juce::ColourGradient (colour(), coordinate (width), coordinate (height), colour(),
                                                                 random.nextBool() ? coordinate (width) : area.getX(),
                                                                 coordinate (height), random.nextInt (4) == 0));
                        break;
                    case 2: g.fillRoundedRectangle (area, random.nextFloat() * 12.0f); break;
                    case 3: g.fillRect (area.getSmallestIntegerContainer()); break;
                    case 4: g.fillEllipse (area); break;
                    case 5: g.drawImageAt (random.nextBool() ? argbSprite : rgbSprite, (int) area.getX(), (int) area.getY()); break;
                    // Nothing restores the clip within a scene, so it can only shrink from step to
                    // step; the extra 40 pixels on each side slow that down.
                    case 6: g.reduceClipRegion (area.getSmallestIntegerContainer().expanded (40)); break;
                    case 7: g.excludeClipRegion (area.getSmallestIntegerContainer().withSize (9, 30)); break;
                    default: g.drawLine (area.getX(), area.getY(), area.getRight(), area.getBottom(), random.nextFloat() * 3.0f); break;
                }
            }
        };

        for (const auto format : targetFormats)
            EXPECT_TRUE (paintsAsJuce (format, scene, seed)) << "seed " << seed
                                                              << (format == juce::Image::ARGB ? " (ARGB)" : " (RGB)");
    }
}

// A font keeps its name when the typeface behind that name changes (another default look-and-feel):
// once the caches are cleared, the faster renderer draws the new typeface's glyphs, as JUCE's does.
TEST (FastSoftwareRenderer, DrawsANewTypefaceForTheSameFontOnceTheCachesAreCleared)
{
    // Answers with the chosen face whatever font is asked for, so one font can stand for different
    // typefaces.
    struct FaceChooser : public juce::LookAndFeel_V4
    {
        juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override { return face; }
        juce::Typeface::Ptr face;
    };

    FaceChooser chooser;
    auto* previous = &juce::LookAndFeel::getDefaultLookAndFeel();
    juce::LookAndFeel::setDefaultLookAndFeel (&chooser);

    const auto drawWith = [&chooser] (theme::EmbeddedFace face, bool fast)
    {
        // The face has to change before the caches are cleared, and both must be done before
        // drawing, or glyphs of the previous face could be found under the unchanged font.
        chooser.face = theme::embeddedTypeface (face);
        juce::Typeface::clearTypefaceCache();
        theme::clearFastRendererGlyphCache();

        juce::Image image (juce::Image::ARGB, 120, 40, true);
        const auto draw = [] (juce::Graphics& g)
        {
            g.setColour (juce::Colours::white);
            g.setFont (juce::Font ("Face Under Test", 24.0f, juce::Font::plain));
            g.drawText ("Mg1", 0, 0, 120, 40, juce::Justification::centred);
        };

        if (fast)
        {
            const auto renderer = theme::createFastSoftwareRenderer (image);
            juce::Graphics g (*renderer);
            draw (g);
        }
        else
        {
            juce::Graphics g (image);
            draw (g);
        }

        return image;
    };

    const auto sameImages = [] (const juce::Image& a, const juce::Image& b)
    {
        // Takes its bounds from the first image alone, so both must have the same size, as the
        // images from drawWith do.
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    };

    // The sans drawing comes first so that the glyph cache already holds its glyphs when the mono
    // face is drawn with the same font.
    const auto sansFast = drawWith (theme::EmbeddedFace::sansRegular, true);
    const auto monoFast = drawWith (theme::EmbeddedFace::monoRegular, true);
    const auto monoJuce = drawWith (theme::EmbeddedFace::monoRegular, false);

    // The chooser lives on this function's stack, so it must stop being the default before the
    // test returns. Clearing the caches again keeps its typefaces from reaching later tests.
    juce::LookAndFeel::setDefaultLookAndFeel (previous == &chooser ? nullptr : previous);
    juce::Typeface::clearTypefaceCache();
    theme::clearFastRendererGlyphCache();

    // The two checks work together: this one shows that the change of face reached the fast
    // renderer, the next that what it drew matches JUCE.
    EXPECT_FALSE (sameImages (sansFast, monoFast)) << "the glyphs of the first typeface were drawn again";
    EXPECT_TRUE (sameImages (monoFast, monoJuce));
}

} // namespace quorvel
