/*
 * Builds the whole main screen afresh in each test and checks its size and painted background, the
 * look-and-feel its children inherit, and its answer to a close request.
 */
#include "app/theme/AppLookAndFeel.h"
#include "app/theme/Theme.h"
#include "ui/calculator/MainComponent.h"

#include <gtest/gtest.h>

namespace quorvel
{

TEST (MainComponent, ThemedContentOf1280By860)
{
    MainComponent screen;
    EXPECT_EQ (screen.getWidth(), 1280);
    EXPECT_EQ (screen.getHeight(), 860);
    EXPECT_NE (dynamic_cast<theme::AppLookAndFeel*> (&screen.getLookAndFeel()), nullptr);

    const auto image = screen.createComponentSnapshot (screen.getLocalBounds(), false);
    // The background runs from backgroundMid at the top down to background at the bottom; a faint
    // white sheen lies over the top.
    const auto top = image.getPixelAt (640, 0);
    // The sheen is blended over the gradient's top colour here, and each channel may be off by 1
    // because blending rounds.
    const auto expectedTop = theme::backgroundMid.overlaidWith (juce::Colours::white.withAlpha (0.035f));
    EXPECT_LE (std::abs (top.getRed() - expectedTop.getRed()), 1);
    EXPECT_LE (std::abs (top.getGreen() - expectedTop.getGreen()), 1);
    EXPECT_LE (std::abs (top.getBlue() - expectedTop.getBlue()), 1);
    // Row 859 is the last of 860; the match is exact, so no sheen may reach it.
    EXPECT_EQ (image.getPixelAt (640, 859), theme::background);
}

TEST (MainComponent, ChildrenInheritTheThemedLookAndFeel)
{
    MainComponent screen;
    juce::Label label;
    screen.addAndMakeVisible (label);

    EXPECT_EQ (label.findColour (juce::Label::textColourId), theme::text);
    EXPECT_EQ (screen.getLookAndFeel().getLabelFont (label).getTypefaceName(), "Inter");
    screen.removeChildComponent (&label);
}

TEST (MainComponent, CloseRequestIsGrantedOnceWithoutUnsavedWork)
{
    MainComponent screen;
    int calls = 0;
    screen.requestApplicationClose ([&calls] { ++calls; });
    // The answer may come through the message queue, so the loop runs for 20 ms before the count
    // is read; a second answer in that time fails too.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (calls, 1);
}

} // namespace quorvel
