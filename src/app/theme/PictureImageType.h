#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quorvel::theme
{

// The image type of the screen's kept pictures, which are as large as the window and painted whole
// as soon as they are made. Their memory is taken in 2 MB pages where the system offers them and
// mapped in one step, instead of a page fault for every 4 KB the first painting touches: several
// thousand faults, a large part of start-up time. They paint through the faster software renderer.
// Elsewhere they behave as JUCE's software images.
class PictureImageType : public juce::ImageType
{
public:
    juce::ImagePixelData::Ptr create (juce::Image::PixelFormat, int width, int height, bool clearImage) const override;
    int getTypeID() const override;
};

} // namespace quorvel::theme
