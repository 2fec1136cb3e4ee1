#pragma once

#include "app/theme/FastSoftwareRenderer.h"

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <utility>

namespace quorvel
{

// Whether a kept painting keeps its picture from the first draw on, or paints directly until its
// owner first prepares the picture. Painting directly spares a window's first paint the picture's
// memory and its copy, so the window shows sooner; the window has the picture made right after.
// Only a picture that covers its area opaquely may be painted directly: its copy is exactly what
// painting gives, so no later repaint can be told apart from the first paint.
enum class FirstPictureDraw
{
    keepsPicture,
    paintsDirectlyUntilPrepared
};

// A painting that changes far less often than it is drawn, kept as an image at the context's
// physical pixel scale so that a repaint only copies it. JUCE 7's software renderer fills
// full-window gradients pixel by pixel, which costs milliseconds; the copy does not.
//
// The picture is painted again whenever the key, the area or the pixel scale differs from the last
// time, so the owner lists in its key everything the picture depends on besides its size.
//
// The picture is kept as ARGB, the window image's own format, which the faster renderer copies and
// blends four pixels at a time. A picture that covers its area opaquely is copied pixel for pixel,
// so it gives exactly the pixels that painting directly gives.
//
// A translucent picture is painted over transparent black and blended onto whatever lies below it
// in one step. Each of JUCE's blends rounds its result down, so one blend of the
// premultiplied sum can differ from blending the layers one by one by a level or two in a channel:
// invisible, and the price of not painting every translucent layer again on every repaint.
template <typename Key>
class CachedPainting
{
public:
    explicit CachedPainting (juce::Image::PixelFormat pictureFormat = juce::Image::ARGB,
                             FirstPictureDraw firstDraws = FirstPictureDraw::keepsPicture)
        : format (pictureFormat), keepsPicture (firstDraws == FirstPictureDraw::keepsPicture)
    {
    }

    template <typename PaintFunction>
    void draw (juce::Graphics& g, juce::Rectangle<int> area, const Key& key, PaintFunction&& paintPicture)
    {
        if (area.isEmpty())
            return;

        // A vector context (printing, or one that records the drawing calls) is given the drawing
        // itself: a kept bitmap would flatten it into pixels.
        if (g.isVectorDevice())
        {
            paintPicture (g);
            return;
        }

        if (! keepsPicture)
        {
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (area);
            paintPicture (g);
            return;
        }

        const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        prepare (area, scale, key, std::forward<PaintFunction> (paintPicture));

        // At scale 1 this is a plain translated copy; at other scales the context's own transform
        // undoes the scale, which the renderer also copies without resampling.
        g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale)
                                           .translated ((float) area.getX(), (float) area.getY()));
    }

    // Paints the picture that a draw at this pixel scale would paint, unless it is kept already, so
    // that the draw itself only copies it: a window can have its pictures made while it waits for
    // the window system to show it.
    template <typename PaintFunction>
    void prepare (juce::Rectangle<int> area, float scale, const Key& key, PaintFunction&& paintPicture)
    {
        if (area.isEmpty())
            return;

        keepsPicture = true;

        if (image.isValid() && area == cachedArea && scale == cachedScale && key == cachedKey)
            return;

        const auto width = juce::jmax (1, (int) std::ceil ((float) area.getWidth() * scale));
        const auto height = juce::jmax (1, (int) std::ceil ((float) area.getHeight() * scale));

        if (image.isNull() || image.getWidth() != width || image.getHeight() != height)
            image = juce::Image (format, width, height, true);
        else
            image.clear (image.getBounds());

        {
            const auto renderer = theme::createFastSoftwareRenderer (image);
            juce::Graphics imageGraphics (*renderer);
            imageGraphics.addTransform (juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY())
                                            .scaled (scale));
            paintPicture (imageGraphics);
        }

        cachedArea = area;
        cachedScale = scale;
        cachedKey = key;
    }

    // Blends what draw would blend, without keeping the picture when it is not kept already: the
    // picture is painted a band of rows at a time into an image of one band, and each band is
    // blended where the kept picture would be. The band is painted with the picture's origin moved
    // by whole pixels, so the renderer gives every pixel the value it gives in the kept picture. A
    // window's first paint is so spared the memory of a tall translucent picture (megabytes), and
    // each band stays in the processor's cache from its painting to its blend. At another pixel
    // scale, or on a vector context, it is draw.
    template <typename PaintFunction>
    void drawBandByBand (juce::Graphics& g, juce::Rectangle<int> area, const Key& key, PaintFunction&& paintPicture)
    {
        const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();

        if (area.isEmpty() || g.isVectorDevice() || scale != 1.0f
            || (image.isValid() && area == cachedArea && scale == cachedScale && key == cachedKey))
        {
            draw (g, area, key, std::forward<PaintFunction> (paintPicture));
            return;
        }

        const auto visible = g.getClipBounds().getIntersection (area) - area.getPosition();

        if (visible.isEmpty())
            return;

        // About half a megabyte of pixels a band: few enough bands that painting the picture once
        // for each costs little, small enough to stay in the processor's cache. The band image
        // holds a row more on each side, so that a context at a fraction of a pixel, which blends
        // each row from two, finds real rows of the picture beside the band's own.
        const auto rowsPerBand = juce::jlimit (1, visible.getHeight(), (512 * 1024) / (4 * area.getWidth()));
        juce::Image band (juce::Image::ARGB, area.getWidth(), rowsPerBand + 2, true);

        for (auto top = visible.getY(); top < visible.getBottom(); top += rowsPerBand)
        {
            if (top != visible.getY())
                band.clear (band.getBounds());

            const juce::Point<int> bandOrigin (area.getX(), area.getY() + top - 1);

            {
                const auto renderer = theme::createFastSoftwareRenderer (band);
                juce::Graphics bandGraphics (*renderer);
                bandGraphics.addTransform (juce::AffineTransform::translation (-bandOrigin.toFloat()));
                paintPicture (bandGraphics);
            }

            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (juce::Rectangle<int> (area.getX(), area.getY() + top, area.getWidth(), rowsPerBand));
            g.drawImageTransformed (band, juce::AffineTransform::translation (bandOrigin.toFloat()));
        }
    }

    // Drops the picture and its memory; the next draw paints it again.
    void clear()
    {
        image = {};
    }

    bool holdsPicture() const { return image.isValid(); }

private:
    juce::Image::PixelFormat format;
    bool keepsPicture;
    juce::Image image;
    juce::Rectangle<int> cachedArea;
    float cachedScale = 0.0f;
    Key cachedKey {};
};

} // namespace quorvel
