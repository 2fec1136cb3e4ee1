#include "app/theme/Theme.h"

#include "app/theme/MemoryTypeface.h"

#include "BinaryData.h"
#include "resources/EmbeddedGlyphOutlines.h"

#include <array>

namespace quorvel::theme
{
namespace
{
    // Released with the framework's other shared objects at shutdown, before the framework checks
    // for leaked glyphs: a plain static would hold the typefaces past that check.
    class EmbeddedTypefaces : private juce::DeletedAtShutdown
    {
    public:
        EmbeddedTypefaces()
            : faces { load (BinaryData::InterRegular_otf, BinaryData::InterRegular_otfSize,
                            resources::interRegularOutlines, resources::interRegularOutlinesSize),
                      load (BinaryData::InterBold_otf, BinaryData::InterBold_otfSize, resources::interBoldOutlines,
                            resources::interBoldOutlinesSize),
                      load (BinaryData::JetBrainsMonoRegular_ttf, BinaryData::JetBrainsMonoRegular_ttfSize,
                            resources::monoRegularOutlines, resources::monoRegularOutlinesSize),
                      load (BinaryData::JetBrainsMonoBold_ttf, BinaryData::JetBrainsMonoBold_ttfSize,
                            resources::monoBoldOutlines, resources::monoBoldOutlinesSize) }
        {
        }

        ~EmbeddedTypefaces() override { clearSingletonInstance(); }

        juce::Typeface::Ptr get (EmbeddedFace face) const { return faces[static_cast<size_t> (face)]; }

        JUCE_DECLARE_SINGLETON (EmbeddedTypefaces, false)

    private:
        static juce::Typeface::Ptr load (const char* data, int size, const unsigned char* outlines, size_t outlinesSize)
        {
            return makeMemoryTypeface (data, static_cast<size_t> (size), outlines, outlinesSize);
        }

        std::array<juce::Typeface::Ptr, 4> faces;
    };

    JUCE_IMPLEMENT_SINGLETON (EmbeddedTypefaces)
} // namespace

juce::Typeface::Ptr embeddedTypeface (EmbeddedFace face)
{
    return EmbeddedTypefaces::getInstance()->get (face);
}

void fillAllWithOpaqueVerticalGradient (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour top,
                                        juce::Colour bottom)
{
    // Row by row only where the rows are whole pixels and the clip is the area; elsewhere JUCE
    // fills as usual.
    if (g.isVectorDevice() || ! top.isOpaque() || ! bottom.isOpaque() || area.isEmpty()
        || g.getInternalContext().getPhysicalPixelScaleFactor() != 1.0f || g.getClipBounds() != area)
    {
        g.setGradientFill (verticalGradient (area.toFloat(), top, bottom));
        g.fillAll();
        return;
    }

    // JUCE's own fill of a column one pixel wide and as high as the area: the gradient's steps
    // depend only on its height, so the column's rows are the colours of the area's rows.
    const auto height = area.getHeight();
    juce::Image column (juce::Image::RGB, 1, height, true);
    {
        juce::Graphics columnGraphics (column);
        columnGraphics.setGradientFill (verticalGradient ({ 0.0f, 0.0f, 1.0f, (float) height }, top, bottom));
        columnGraphics.fillAll();
    }

    for (int y = 0; y < height;)
    {
        const auto colour = column.getPixelAt (0, y);
        int rows = 1;

        while (y + rows < height && column.getPixelAt (0, y + rows) == colour)
            ++rows;

        g.setColour (colour);
        g.fillRect (area.getX(), area.getY() + y, area.getWidth(), rows);
        y += rows;
    }
}

} // namespace quorvel::theme
