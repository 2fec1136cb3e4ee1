#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace quorvel::testing
{

// A press or wheel event at a point of a component, as JUCE's mouse dispatch would deliver it.
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<int> position)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position.toFloat(), {},
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &component, &component, now, position.toFloat(), now, 1, false };
}

// Paints into an image like the software renderer and keeps the height of every font the painter
// chose, in order: the sizes of texts can be checked without reading the pixels of text.
class FontRecordingContext : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit FontRecordingContext (const juce::Image& image) : juce::LowLevelGraphicsSoftwareRenderer (image) {}

    void setFont (const juce::Font& font) override
    {
        fontHeights.push_back (font.getHeight());
        juce::LowLevelGraphicsSoftwareRenderer::setFont (font);
    }

    std::vector<float> fontHeights;
};

// The component painted alone (no children) on a transparent image of its size.
inline juce::Image paintedImage (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}

} // namespace quorvel::testing
