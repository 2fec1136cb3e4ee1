#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quorvel::theme
{

// The image type of the screen's kept pictures, which are as large as the window and painted whole
// as soon as they are made. All their memory is put in place when it is taken, instead of one page
// fault for every 4 KB the first painting touches: about a thousand faults for a window-sized
// picture. They paint through the faster software renderer; otherwise they behave as JUCE's
// software images.
class PictureImageType : public juce::ImageType
{
public:
    juce::ImagePixelData::Ptr create (juce::Image::PixelFormat, int width, int height, bool clearImage) const override;
    int getTypeID() const override;
};

} // namespace quorvel::theme
