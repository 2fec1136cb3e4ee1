#include "app/MainWindow.h"

#include <gtest/gtest.h>

namespace quorvel
{

TEST (MainWindow, FirstSizeForEachDisplay)
{
    struct Case
    {
        int areaWidth, areaHeight;
        int width, height, minimumWidth, minimumHeight;
    };
    const Case cases[] = {
        { 1920, 1055, 1280, 920, 1100, 860 },
        { 1440, 875, 1280, 827, 1100, 827 },
        { 1280, 775, 1232, 727, 1100, 727 },
        { 1024, 743, 1100, 695, 1100, 695 },
        // Tall screens stop at 920; a screen narrower than the minimum keeps the window at 1100.
        { 2560, 1415, 1280, 920, 1100, 860 },
        { 800, 600, 1100, 552, 1100, 552 },
        // Exactly at the thresholds.
        { 1328, 908, 1280, 860, 1100, 860 },
        { 1328, 968, 1280, 920, 1100, 860 },
    };

    for (const auto& c : cases)
    {
        // The user area's origin (menu bar, dock) does not change the size.
        const auto size = MainWindow::firstSizeFor (juce::Rectangle<int> (0, 25, c.areaWidth, c.areaHeight), 1280, 860);
        const auto where = juce::String (c.areaWidth) + "x" + juce::String (c.areaHeight);
        EXPECT_EQ (size.width, c.width) << where;
        EXPECT_EQ (size.height, c.height) << where;
        EXPECT_EQ (size.minimumWidth, c.minimumWidth) << where;
        EXPECT_EQ (size.minimumHeight, c.minimumHeight) << where;
        EXPECT_GE (size.height, size.minimumHeight) << where;
    }
}

// On Linux the window's menu bar sits above the content: the sizes stay the content's, and the
// whole window, menu bar included, keeps its margin from the area's edges.
TEST (MainWindow, FirstContentSizeBelowAMenuBar)
{
    struct Case
    {
        int areaWidth, areaHeight;
        int width, height, minimumHeight;
    };
    const Case cases[] = {
        { 1920, 1055, 1280, 920, 860 },
        { 1440, 875, 1280, 803, 803 },
        { 1280, 775, 1232, 703, 703 },
        { 1024, 743, 1100, 671, 671 },
        // The screenshot display: content 1280 x 860 exactly, in a window of 1280 x 884.
        { 1328, 932, 1280, 860, 860 },
        { 1328, 931, 1280, 859, 859 },
        { 1920, 1080, 1280, 920, 860 },
    };

    for (const auto& c : cases)
    {
        const auto size = MainWindow::firstSizeFor (juce::Rectangle<int> (0, 0, c.areaWidth, c.areaHeight), 1280, 860, 24);
        const auto where = juce::String (c.areaWidth) + "x" + juce::String (c.areaHeight);
        EXPECT_EQ (size.width, c.width) << where;
        EXPECT_EQ (size.height, c.height) << where;
        EXPECT_EQ (size.minimumWidth, 1100) << where;
        EXPECT_EQ (size.minimumHeight, c.minimumHeight) << where;
    }
}

TEST (MainWindow, WithoutADisplayTheContentSizeStays)
{
    const auto size = MainWindow::firstSizeFor (std::nullopt, 1280, 884);
    EXPECT_EQ (size.width, 1280);
    EXPECT_EQ (size.height, 884);
    EXPECT_EQ (size.minimumWidth, 1100);
    EXPECT_EQ (size.minimumHeight, 860);
}

} // namespace quorvel
