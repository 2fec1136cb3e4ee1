#include "ui/calculator/ResultBoxComponent.h"

namespace quorvel
{

ResultBoxComponent::ResultBoxComponent() = default;
ResultBoxComponent::~ResultBoxComponent() = default;

void ResultBoxComponent::setResult (CalculationResult newResult)
{
    result = std::move (newResult);
    repaint();
}

void ResultBoxComponent::setStrategySelectedCallback (std::function<void (int)> callback)
{
    onStrategySelected = std::move (callback);
}

void ResultBoxComponent::setTransitionPointChangedCallback (std::function<void (int)> callback)
{
    onTransitionPointChanged = std::move (callback);
}

void ResultBoxComponent::setTransitionDirectionToggledCallback (std::function<void()> callback)
{
    onTransitionDirectionToggled = std::move (callback);
}

void ResultBoxComponent::setTransitionPointState (int minBars, int maxBars, int valueBars, int totalBars, bool reversed)
{
    transitionMinBars = juce::jmax (1, minBars);
    transitionMaxBars = juce::jmax (transitionMinBars, maxBars);
    transitionTotalBars = juce::jmax (2, totalBars);
    transitionValue = juce::jlimit (transitionMinBars, transitionMaxBars, valueBars);
    transitionReversed = reversed;
    repaint();
}

int ResultBoxComponent::getPreferredHeightForWidth (int) const
{
    return 250;
}

void ResultBoxComponent::mouseDown (const juce::MouseEvent&) {}
void ResultBoxComponent::mouseDrag (const juce::MouseEvent&) {}
void ResultBoxComponent::paint (juce::Graphics&) {}
void ResultBoxComponent::resized() {}
void ResultBoxComponent::updateTransitionPointFromMousePosition (juce::Point<int>) {}

} // namespace quorvel
