#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace quorvel::testing
{

// Keeps every area a component, or any child of it, asks to repaint, in the component's own
// coordinates, as its window would receive them.
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    RepaintRecorder (juce::Component& c, juce::RectangleList<int>& areasToKeep) : component (c), areas (areasToKeep) {}

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        areas.add (component.getLocalBounds());
        return true;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.add (area);
        return true;
    }
    void releaseResources() override {}

private:
    juce::Component& component;
    juce::RectangleList<int>& areas;
};

// The areas repainted while the action runs. The component must be visible, or JUCE drops its repaints.
template <typename Action>
juce::RectangleList<int> repaintsOf (juce::Component& component, Action&& action)
{
    juce::RectangleList<int> areas;
    component.setCachedComponentImage (new RepaintRecorder (component, areas));
    areas.clear(); // installing the recorder repaints everything
    action();
    component.setCachedComponentImage (nullptr);
    return areas;
}

// The points where two images of one size differ.
inline std::vector<juce::Point<int>> differingPixels (const juce::Image& a, const juce::Image& b)
{
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
    std::vector<juce::Point<int>> points;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (da.getPixelColour (x, y) != db.getPixelColour (x, y))
                points.push_back ({ x, y });

    return points;
}

} // namespace quorvel::testing
