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
