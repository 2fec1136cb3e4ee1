/*
 * Draws JUCE graphics calls into an image in software, with its own loops for the common fills. A
 * context keeps a stack of states, and a drawing call goes to the top one, which holds the clip,
 * transform, fill, font and target image. The state turns a path or glyph into an edge table, the
 * base class clips it and picks the kind of fill, and the fill methods here then run over the
 * covered pixels. Cases the faster loops don't take go to JUCE's own fillers. When the faster
 * renderer is switched off, the same functions return JUCE's contexts instead.
 */
#include "app/theme/FastSoftwareRenderer.h"

#if QUORVEL_FAST_SOFTWARE_RENDERER

 #include "app/theme/FastRendererFills.h"

 #include <cmath>

namespace quorvel::theme
{
namespace
{
    using namespace fastrenderer;

    // JUCE's software renderer state, with the fills of FastRendererFills.h in place of JUCE's where
    // they apply.
    class FastSavedState : public rendering::SavedStateBase<FastSavedState>
    {
        using BaseClass = rendering::SavedStateBase<FastSavedState>;

    public:
        FastSavedState (const juce::Image& target, juce::Rectangle<int> clipBounds)
            : BaseClass (clipBounds), image (target)
        {
        }

        FastSavedState (const juce::Image& target, const juce::RectangleList<int>& clipList, juce::Point<int> origin)
            : BaseClass (clipList, origin), image (target)
        {
        }

        // Saving a state and beginning a layer both copy it. The image member is a shared handle,
        // so a copy draws into the same pixels until it is given another image.
        FastSavedState (const FastSavedState&) = default;
        FastSavedState& operator= (const FastSavedState&) = delete;

        // The new state is returned raw for the context's stack to own. With a null clip nothing
        // can be drawn, so the copy goes back without an image of its own.
        FastSavedState* beginTransparencyLayer (float opacity)
        {
            auto* layer = new FastSavedState (*this);

            if (clip != nullptr)
            {
                auto layerBounds = clip->getClipBounds();

                // Cleared to transparent, so pixels the layer never touches add nothing when it is
                // blended back.
                layer->image = juce::Image (juce::Image::ARGB, layerBounds.getWidth(), layerBounds.getHeight(), true);
                layer->transparencyLayerAlpha = opacity;
                // Device position moves with the smaller image: with clip bounds starting at (100,
                // 50), what would land on (110, 70) of the target lands on (10, 20) of the layer.
                layer->transform.moveOriginInDeviceSpace (-layerBounds.getPosition());
                // The copied state still shares its clip region with this one. Translating it
                // without cloning first would move this state's clip as well.
                layer->cloneClipIfMultiplyReferenced();
                layer->clip->translate (-layerBounds.getPosition());
            }

            return layer;
        }

        // Runs on the state beneath the layer, whose clip must still have the bounds it had when
        // the layer began: their top-left corner is where the layer's image goes back.
        void endTransparencyLayer (FastSavedState& finishedLayer)
        {
            if (clip != nullptr)
            {
                auto layerBounds = clip->getClipBounds();

                // What JUCE does through the target's own context, which for a window or a layer is
                // JUCE's renderer, done through this one's image loops: a translucent component's
                // layer is as large as the component.
                FastSavedState target (image, image.getBounds());
                // drawImage takes its alpha from the fill's opacity. The temporary state has no
                // transform, so the translation below is in device pixels, and it needs no finer
                // clip because the layer's drawing was already clipped to its translated copy.
                target.fillType.setOpacity (finishedLayer.transparencyLayerAlpha);
                target.drawImage (finishedLayer.image, juce::AffineTransform::translation (layerBounds.getPosition()));
            }
        }

        // JUCE's fillPath, with the path's edge table only as large as the path where the clip is
        // larger. JUCE makes it as large as the clip, so a panel painted across a window builds,
        // clears, sorts and walks a row of table for every row of the window, and a wide shape with
        // many edges on a row makes every row that wide. Within a margin of the path's bounds no edge
        // is moved by the table's limits, so every pixel is covered exactly as JUCE covers it.
        void fillPath (const juce::Path& path, const juce::AffineTransform& t)
        {
            if (clip == nullptr)
                return;

            const auto trans = transform.getTransformWith (t);
            const auto clipRect = clip->getClipBounds();
            const auto pathBounds = path.getBoundsTransformed (trans).getSmallestIntegerContainer();

            // With an 800 by 600 clip and path bounds of (10, 10) sized 20 by 20, the table covers
            // (8, 8) sized 24 by 24: 24 rows, not 600. An empty path intersects nothing and stops
            // here. The region is reference counted, so fillShape's pointer frees it, and
            // fillShape still cuts it to the clip's real shape.
            if (pathBounds.intersects (clipRect))
                fillShape (*new EdgeTableRegionType (clipRect.getIntersection (pathBounds.expanded (2)), path, trans), false);
        }

        using GlyphCacheType = rendering::GlyphCache<rendering::CachedGlyphEdgeTable<FastSavedState>, FastSavedState>;

        void drawGlyph (int glyphNumber, const juce::AffineTransform& trans)
        {
            if (clip == nullptr)
                return;

            // A cached glyph shape can be reused when draws differ just by position, font or plain
            // scaling. Rotation would need a new shape for each angle, so such glyphs are built
            // afresh below.
            if (trans.isOnlyTranslation() && ! transform.isRotated)
            {
                auto& cache = GlyphCacheType::getInstance();
                juce::Point<float> pos (trans.getTranslationX(), trans.getTranslationY());

                if (transform.isOnlyTranslated)
                {
                    cache.drawGlyph (*this, font, glyphNumber, pos + transform.offset.toFloat());
                }
                else
                {
                    // The cache knows fonts, not transforms, so the context's scale is moved into
                    // the font: a height of 14 under a scale of 3 across and 2 down becomes height
                    // 28 with an xScale of 1.5.
                    pos = transform.transformed (pos);

                    juce::Font scaledFont (font);
                    scaledFont.setHeight (font.getHeight() * transform.complexTransform.mat11);

                    auto xScale = transform.complexTransform.mat00 / transform.complexTransform.mat11;

                    // A ratio within 0.01 of 1, such as 2.01 / 2 = 1.005, leaves the font's
                    // horizontal scale alone, so tiny differences in scale don't count as a
                    // stretch.
                    if (std::abs (xScale - 1.0f) > 0.01f)
                        scaledFont.setHorizontalScale (xScale);

                    cache.drawGlyph (*this, scaledFont, glyphNumber, pos);
                }
            }
            else
            {
                auto fontHeight = font.getHeight();

                // Typeface outlines are one unit high, so the font's size is applied first, then
                // the glyph's transform, then the context's. Height 20 with horizontal scale 0.5
                // scales the outline by 10 across and 20 down.
                auto t = transform.getTransformWith (
                    juce::AffineTransform::scale (fontHeight * font.getHorizontalScale(), fontHeight).followedBy (trans));

                std::unique_ptr<juce::EdgeTable> et (font.getTypefacePtr()->getEdgeTableForGlyph (glyphNumber, t, fontHeight));

                // A glyph with nothing to draw, such as a space, can give no table. The region
                // copies the table, so the unique_ptr may free its own.
                if (et != nullptr)
                    fillShape (*new EdgeTableRegionType (*et), false);
            }
        }

        juce::Rectangle<int> getMaximumBounds() const { return image.getBounds(); }

        template <typename IteratorType>
        void renderImageTransformed (IteratorType& iter, const juce::Image& src, int alpha, const juce::AffineTransform& trans,
                                     juce::Graphics::ResamplingQuality quality, bool tiledFill) const
        {
            // Opened for reading as well as writing, since blending needs the pixels already
            // there.
            BitmapData destData (image, BitmapData::readWrite);
            const BitmapData srcData (src, BitmapData::readOnly);
            rendering::EdgeTableFillers::renderImageTransformed (iter, destData, srcData, alpha, trans, quality, tiledFill);
        }

        // Tries blitImage for the target's pixel format, the typed null pointer choosing the
        // format at compile time. A false return must mean that no pixel was written, because
        // JUCE's loops below then draw the whole image and would blend it twice.
        template <typename IteratorType>
        void renderImageUntransformed (IteratorType& iter, const juce::Image& src, int alpha, int x, int y, bool tiledFill) const
        {
            BitmapData destData (image, BitmapData::readWrite);
            const BitmapData srcData (src, BitmapData::readOnly);

            if (! tiledFill)
            {
                if (destData.pixelFormat == juce::Image::ARGB
                    && blitImage (iter, destData, srcData, alpha, x, y, static_cast<PixelARGB*> (nullptr)))
                    return;

                if (destData.pixelFormat == juce::Image::RGB
                    && blitImage (iter, destData, srcData, alpha, x, y, static_cast<PixelRGB*> (nullptr)))
                    return;
            }

            rendering::EdgeTableFillers::renderImageUntransformed (iter, destData, srcData, alpha, x, y, tiledFill);
        }

        // Blending onto ARGB or RGB goes through SolidBlend, which the iterator drives across the
        // covered pixels; the rest goes to JUCE's filler. The early return leaves out
        // replaceContents, because replacing with a transparent colour clears pixels and so is not
        // a no-op.
        template <typename IteratorType>
        void fillWithSolidColour (IteratorType& iter, PixelARGB colour, bool replaceContents) const
        {
            // JUCE's blend of a fully transparent colour leaves every pixel as it was, at any coverage:
            // the outlines JUCE's widgets draw in a transparent colour by default cost nothing.
            if (! replaceContents && colour.getNativeARGB() == 0)
                return;

            BitmapData destData (image, BitmapData::readWrite);

            if (! replaceContents && destData.pixelFormat == juce::Image::ARGB)
            {
                SolidBlend<PixelARGB> filler (destData, colour);
                iter.iterate (filler);
                return;
            }

            if (! replaceContents && destData.pixelFormat == juce::Image::RGB)
            {
                SolidBlend<PixelRGB> filler (destData, colour);
                iter.iterate (filler);
                return;
            }

            // ARGB and RGB get here just when contents are replaced; single-channel targets get
            // here for blending too.
            switch (destData.pixelFormat)
            {
                case juce::Image::ARGB:
                    rendering::EdgeTableFillers::renderSolidFill (iter, destData, colour, replaceContents, static_cast<PixelARGB*> (nullptr));
                    break;
                case juce::Image::RGB:
                    rendering::EdgeTableFillers::renderSolidFill (iter, destData, colour, replaceContents, static_cast<PixelRGB*> (nullptr));
                    break;
                case juce::Image::SingleChannel:
                case juce::Image::UnknownFormat:
                default:
                    rendering::EdgeTableFillers::renderSolidFill (iter, destData, colour, replaceContents,
                                                                  static_cast<juce::PixelAlpha*> (nullptr));
                    break;
            }
        }

        template <typename IteratorType>
        void fillWithGradient (IteratorType& iter, juce::ColourGradient& gradient, const juce::AffineTransform& trans,
                               bool isIdentity) const
        {
            // Colours are worked out once into this table, whose length follows the gradient's
            // size after trans, and the loops then look them up by position. It is freed on
            // return, so no filler may keep a pointer to it.
            juce::HeapBlock<PixelARGB> lookupTable;
            auto numLookupEntries = gradient.createLookupTable (trans, lookupTable);
            jassert (numLookupEntries > 0);

            BitmapData destData (image, BitmapData::readWrite);

            switch (destData.pixelFormat)
            {
                case juce::Image::ARGB:
                    fillGradient (iter, destData, gradient, trans, lookupTable, numLookupEntries, isIdentity,
                                  static_cast<PixelARGB*> (nullptr));
                    break;
                case juce::Image::RGB:
                    fillGradient (iter, destData, gradient, trans, lookupTable, numLookupEntries, isIdentity,
                                  static_cast<PixelRGB*> (nullptr));
                    break;
                case juce::Image::SingleChannel:
                case juce::Image::UnknownFormat:
                default:
                    rendering::EdgeTableFillers::renderGradient (iter, destData, gradient, trans, lookupTable, numLookupEntries,
                                                                 isIdentity, static_cast<juce::PixelAlpha*> (nullptr));
                    break;
            }
        }

        juce::Image image;
        // The base context sets and reads this member by name. As it is part of the state,
        // restoring brings back the earlier font.
        juce::Font font;
    };

    // Adds just the starting state; the base class owns it and forwards drawing calls to the top
    // of its stack.
    class FastRenderer : public rendering::StackBasedLowLevelGraphicsContext<FastSavedState>
    {
    public:
        explicit FastRenderer (const juce::Image& target)
            : StackBasedLowLevelGraphicsContext (new FastSavedState (target, target.getBounds()))
        {
        }

        // The clip is in the target's pixels and is not moved by the origin, which shifts drawing:
        // with origin (30, 40), a point at (5, 5) lands on (35, 45).
        FastRenderer (const juce::Image& target, juce::Point<int> origin, const juce::RectangleList<int>& initialClip)
            : StackBasedLowLevelGraphicsContext (new FastSavedState (target, initialClip, origin))
        {
        }
    };
} // namespace

void clearFastRendererGlyphCache()
{
    // The cache is one instance shared by the renderers made here, so a single call serves them;
    // later draws fill it again.
    FastSavedState::GlyphCacheType::getInstance().reset();
}

std::unique_ptr<juce::LowLevelGraphicsContext> createFastSoftwareRenderer (const juce::Image& target)
{
    return std::make_unique<FastRenderer> (target);
}

std::unique_ptr<juce::LowLevelGraphicsContext> createFastSoftwareRenderer (const juce::Image& target,
                                                                          juce::Point<int> origin,
                                                                          const juce::RectangleList<int>& initialClip)
{
    return std::make_unique<FastRenderer> (target, origin, initialClip);
}

} // namespace quorvel::theme
#else

namespace quorvel::theme
{

// Nothing to clear, since this build keeps no glyph cache of its own.
void clearFastRendererGlyphCache()
{
}

std::unique_ptr<juce::LowLevelGraphicsContext> createFastSoftwareRenderer (const juce::Image& target)
{
    // The image chooses the context that suits its own type.
    return target.createLowLevelContext();
}

std::unique_ptr<juce::LowLevelGraphicsContext> createFastSoftwareRenderer (const juce::Image& target,
                                                                          juce::Point<int> origin,
                                                                          const juce::RectangleList<int>& initialClip)
{
    // Built directly, because createLowLevelContext takes neither an origin nor a clip.
    return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (target, origin, initialClip);
}

} // namespace quorvel::theme

#endif
