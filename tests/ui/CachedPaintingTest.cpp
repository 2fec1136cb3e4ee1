/*
 * Checks that a picture painted ahead is copied only by a draw that matches it, and that copying
 * changes no pixel. The paint callbacks count their calls, so a copy is told from a repaint by the
 * count, while the pixels are compared with those of a second CachedPainting that was never
 * prepared. Both checks are needed: the count alone would miss a misplaced copy, and the pixels
 * alone would miss a needless repaint.
 */
#include "ui/CachedPainting.h"

#include "ui/calculator/PanelTestSupport.h"

#include <gtest/gtest.h>

namespace quorvel
{
namespace
{
    // Something with antialiased edges and translucent layers, that differs with the key.
    void paintPicture (juce::Graphics& g, int key)
    {
        // The shapes are placed in the coordinates of the area drawn, whose corner is (13, 7), not
        // from (0, 0). A picture kept without allowing for that corner would come out shifted.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff203040), 0.0f, 0.0f, juce::Colour (0xff8090a0), 0.0f,
                                                 70.0f, false));
        g.fillRect (juce::Rectangle<int> (13, 7, 90, 70));
        // Each key turns the hue by a further tenth of the colour circle, so a picture kept for
        // key 2 and wrongly copied for key 1 differs in its pixels.
        g.setColour (juce::Colour (0x80f0a020).withRotatedHue ((float) key * 0.1f));
        // Fractional edges fall between pixels: at scale 1 the left edge at 20.3 covers only 0.7
        // of its column, so a copy that is resampled or moved by part of a pixel shows up in the
        // comparison.
        g.fillRoundedRectangle (juce::Rectangle<float> (20.3f, 11.6f, 61.5f, 43.2f), 7.0f);
        g.setColour (juce::Colours::white.withAlpha (0.3f));
        g.drawEllipse (juce::Rectangle<float> (30.0f, 20.0f, 40.0f, 30.0f), 1.5f);
    }

    // An opaque picture: a ground that covers the area, with translucent shapes over it.
    void paintOpaquePicture (juce::Graphics& g, int key)
    {
        g.setColour (juce::Colour (0xff102030));
        g.fillRect (juce::Rectangle<int> (13, 7, 90, 70));
        paintPicture (g, key);
    }

    // Draws the area once into a new image and adds to paints each time the callback runs; no
    // addition means that a kept picture was copied. The image is 120 by 90 units times the scale,
    // so 180 by 135 pixels at 1.5.
    juce::Image drawOnce (CachedPainting<int>& painting, float scale, int key, int& paints,
                          void (*paint) (juce::Graphics&, int) = paintPicture)
    {
        const juce::Rectangle<int> area (13, 7, 90, 70);
        juce::Image target (juce::Image::ARGB, juce::roundToInt (120.0f * scale), juce::roundToInt (90.0f * scale), true);
        juce::Graphics g (target);
        // The draw call takes no scale of its own, so this transform must be in place before it.
        // The ground and the picture are then both given in unscaled units.
        g.addTransform (juce::AffineTransform::scale (scale));
        testing::fillVariedGround (g, { 120, 90 });
        painting.draw (g, area, key, [&paints, key, paint] (juce::Graphics& picture)
        {
            ++paints;
            paint (picture, key);
        });
        return target;
    }
} // namespace

TEST (CachedPainting, APicturePreparedAheadIsCopiedByTheDrawThatMatchesIt)
{
    struct Case
    {
        const char* what;
        juce::Image::PixelFormat format;
        float preparedScale;
        float drawnScale;
        int preparedKey;
        bool preparedOtherArea;
        // Counts the paint made by prepare as well: 1 means that the draw copied the picture, 2
        // that it had to paint again.
        int paintsExpected;
    };

    const Case cases[] = {
        { "opaque, the same scale", juce::Image::RGB, 1.0f, 1.0f, 1, false, 1 },
        { "translucent, the same scale", juce::Image::ARGB, 1.0f, 1.0f, 1, false, 1 },
        { "translucent, double scale", juce::Image::ARGB, 2.0f, 2.0f, 1, false, 1 },
        { "prepared at another scale", juce::Image::ARGB, 1.0f, 1.5f, 1, false, 2 },
        { "prepared for another key", juce::Image::RGB, 1.0f, 1.0f, 2, false, 2 },
        { "prepared for another area", juce::Image::ARGB, 1.0f, 1.0f, 1, true, 2 },
    };

    for (const auto& c : cases)
    {
        int paints = 0;
        CachedPainting<int> prepared (c.format);
        const auto preparedKey = c.preparedKey;
        // The other area has the same corner and width and is one unit taller, 71 against 70, so
        // even that small a change of size must count as a mismatch.
        prepared.prepare (c.preparedOtherArea ? juce::Rectangle<int> (13, 7, 90, 71) : juce::Rectangle<int> (13, 7, 90, 70),
                          c.preparedScale, preparedKey, [&paints, preparedKey] (juce::Graphics& picture)
                          {
                              ++paints;
                              paintPicture (picture, preparedKey);
                          });
        EXPECT_EQ (paints, 1) << c.what;
        const auto afterPreparing = drawOnce (prepared, c.drawnScale, 1, paints);
        EXPECT_EQ (paints, c.paintsExpected) << c.what;

        int freshPaints = 0;
        // Never prepared, so its draw has to paint for itself and gives the reference. The
        // mismatched cases are compared too: a stale picture must not show through.
        CachedPainting<int> fresh (c.format);
        const auto drawnAlone = drawOnce (fresh, c.drawnScale, 1, freshPaints);
        const auto difference = testing::largestChannelDifference (afterPreparing, drawnAlone);
        EXPECT_EQ (difference.largest, 0) << c.what << ", " << difference.where;
    }
}

// A painting that paints directly until it is prepared keeps no picture until then, and shows the
// same pixels before and after, at either scale.
TEST (CachedPainting, PaintsDirectlyUntilPreparedAndShowsTheSamePixelsEitherWay)
{
    for (const auto scale : { 1.0f, 2.0f })
    {
        int keptPaints = 0;
        CachedPainting<int> keeping;
        const auto reference = drawOnce (keeping, scale, 1, keptPaints, paintOpaquePicture);

        int paints = 0;
        CachedPainting<int> painting (juce::Image::ARGB, FirstPictureDraw::paintsDirectlyUntilPrepared);
        const auto direct = drawOnce (painting, scale, 1, paints, paintOpaquePicture);
        // The image is dropped because only the count matters: had the first draw kept its
        // picture, this one would copy it and paints would stay at 1.
        drawOnce (painting, scale, 1, paints, paintOpaquePicture);
        EXPECT_EQ (paints, 2) << "every draw paints until the picture is prepared";
        EXPECT_FALSE (painting.holdsPicture());
        EXPECT_EQ (testing::largestChannelDifference (direct, reference).largest, 0) << "scale " << scale;

        // Area, scale and key are those that drawOnce uses, as the next draw copies the picture
        // only if they match.
        painting.prepare ({ 13, 7, 90, 70 }, scale, 1, [&paints] (juce::Graphics& g)
        {
            ++paints;
            paintOpaquePicture (g, 1);
        });
        const auto copied = drawOnce (painting, scale, 1, paints, paintOpaquePicture);
        // Two direct draws and the paint inside prepare make 3; a count of 4 would mean that the
        // last draw painted again.
        EXPECT_EQ (paints, 3) << "the prepared picture is copied";
        EXPECT_EQ (testing::largestChannelDifference (copied, reference).largest, 0) << "scale " << scale;
    }
}

} // namespace quorvel
