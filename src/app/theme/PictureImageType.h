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

// An ARGB image as large as a picture whose memory holds one band of its rows at a time, so that
// a tall picture can be painted and blended band after band in the memory of one band. Only the
// rows of the band shown last may be painted or read, through a clip to them: the other rows have
// no memory. It paints through the faster renderer.
class PictureBand
{
public:
    PictureBand (int width, int height, int rowsPerBand);

    // Shows the band that starts at this row, every pixel of it transparent black.
    void showRowsFrom (int firstRow);

    // The band shown, in the image's coordinates.
    juce::Rectangle<int> rows() const;

    const juce::Image& getImage() const { return image; }

private:
    juce::Image image;
};

} // namespace quorvel::theme
