#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace quorvel
{

// One card of the Project view, painted as theme::drawPanel paints it (corner radius 1.6, outline
// 0.65 px).
struct ProjectPanelFill
{
    juce::Rectangle<int> bounds;
    juce::Colour top, bottom, outline;
};

// The view's translucent background (a rounded rectangle over `area`) with its cards on it. It
// looks as painting the background and then theme::drawPanel for each card does, to a level or two
// per channel, at a third of the cost: inside each card, where background, shadow and body all
// cover the pixel fully, the three layers are blended into one colour per row first, so each
// pixel is written once instead of three times. JUCE 7's software renderer blends pixel by pixel,
// and these cards cover most of the view.
void paintProjectPanels (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour background,
                         const std::vector<ProjectPanelFill>& panels);

} // namespace quorvel
