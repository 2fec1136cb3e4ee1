#pragma once

#include "ui/calculator/GuideOverlayComponent.h"

#include <vector>

// The guide's texts and sizes as data: every topic's title, description and panel size, the
// sub-sections of the first four calculator topics, and the built-in workflows.
namespace quorvel::guide
{

struct SectionText
{
    const char* title;
    const char* body;
    int bodyHeight;
};

// Topics are numbered 0 to 33; any other number has an empty title and body and the fallback size.
juce::String topicTitle (int topic);
juce::String topicBody (int topic);
juce::Rectangle<int> topicCardSize (int topic);
std::vector<SectionText> topicSections (int topic);

std::vector<GuideOverlayComponent::WorkflowDefinition> builtInWorkflows();

// Where an area's numbered dot sits: near its top-left corner.
inline juce::Rectangle<int> dotBounds (juce::Rectangle<int> area)
{
    return { area.getX() + 8, area.getY() + 8, 19, 19 };
}

} // namespace quorvel::guide
