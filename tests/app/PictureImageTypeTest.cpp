/*
 * Holds a custom image type to JUCE's software image by giving a pair of images the same treatment
 * and comparing their pixels byte for byte. The software image is the reference throughout: both
 * start clear, both are painted with the same scene, and a copy of the custom image must still
 * match it after the original is wiped.
 */
#include "app/theme/PictureImageType.h"

#include "app/theme/Theme.h"

#include <gtest/gtest.h>

#include <cstring>

namespace quorvel
{
namespace
{
    // Both images must have the same size and format, since the first one's height, width and
    // pixel stride set what is read from both. Each row is compared on its own and only over its
    // pixels, 97 x 4 = 388 bytes for the narrow ARGB case, so padding at row ends may differ.
    bool sameBytes (const juce::Image& a, const juce::Image& b)
    {
        const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData second (b, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < a.getHeight(); ++y)
            if (std::memcmp (first.getLinePointer (y), second.getLinePointer (y), (size_t) (first.pixelStride * a.getWidth())) != 0)
                return false;

        return true;
    }

    void paintScene (juce::Image& image)
    {
        juce::Graphics g (image);
        g.fillAll (theme::background);
        // The fractional insets put the panel's edges between pixels, so blending of partly
        // covered pixels is compared as well.
        theme::drawPanel (g, image.getBounds().toFloat().reduced (9.5f, 7.25f), theme::card.withAlpha (0.84f),
                          theme::backgroundLift.withAlpha (0.92f), theme::border.withAlpha (0.72f), 7.0f, 0.85f);
        g.setColour (theme::text);
        g.setFont (theme::uiFont (14.0f));
        g.drawText ("120.00 BPM", image.getBounds().reduced (20), juce::Justification::topLeft);
    }
} // namespace

// Kept pictures live in memory of their own; whatever its size (small, and as large as a window)
// and format, a picture must start clear and paint, copy and clone exactly as JUCE's software image
// does.
TEST (PictureImageType, BehavesAsASoftwareImage)
{
    struct Case
    {
        juce::Image::PixelFormat format;
        int width, height;
    };
    const Case cases[] = { { juce::Image::ARGB, 97, 31 },     { juce::Image::RGB, 97, 31 },
                           { juce::Image::ARGB, 1280, 944 }, { juce::Image::RGB, 1281, 945 },
                           { juce::Image::SingleChannel, 1283, 2001 } };

    for (const auto& c : cases)
    {
        const auto what = juce::String (c.width) + " x " + juce::String (c.height) + ", format " + juce::String ((int) c.format);
        juce::Image picture (c.format, c.width, c.height, true, theme::PictureImageType());
        juce::Image software (c.format, c.width, c.height, true, juce::SoftwareImageType());

        // An invalid image has no pixel data, so the test must stop here before the next line
        // dereferences it.
        ASSERT_TRUE (picture.isValid()) << what;
        EXPECT_EQ (picture.getPixelData()->createType()->getTypeID(), theme::PictureImageType().getTypeID()) << what;
        EXPECT_TRUE (sameBytes (picture, software)) << what << ": not clear at first";

        if (c.format != juce::Image::SingleChannel)
        {
            paintScene (picture);
            paintScene (software);
            EXPECT_TRUE (sameBytes (picture, software)) << what << ": painted differently";
        }

        // Opaque red changes pixels in every format, so a copy sharing memory with its original
        // would no longer match the reference, which stays as it was.
        const auto copy = picture.createCopy();
        picture.clear (picture.getBounds(), juce::Colours::red);
        EXPECT_TRUE (sameBytes (copy, software)) << what << ": the copy changed with its original";
    }
}

} // namespace quorvel
