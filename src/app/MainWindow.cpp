#include "app/MainWindow.h"

#include "ui/calculator/MainComponent.h"

#include <algorithm>

namespace quorvel
{

MainWindow::FirstSize MainWindow::firstSizeFor (std::optional<juce::Rectangle<int>> displayUserArea, int presentWidth,
                                                int presentHeight)
{
    if (! displayUserArea.has_value())
        return { presentWidth, presentHeight, minimumWidth, minimumHeight };

    const auto area = displayUserArea->reduced (24);

    FirstSize size;
    // On an area narrower than the minimum the window stays at the minimum and overhangs it.
    size.width = std::max (minimumWidth, std::min (1280, area.getWidth()));
    size.minimumWidth = minimumWidth;
    size.minimumHeight = std::min (minimumHeight, area.getHeight());
    size.height = std::max (size.minimumHeight, std::min (920, area.getHeight()));
    return size;
}

MainWindow::MainWindow (juce::String name, juce::MenuBarModel* linuxMenuBarModel)
    : juce::DocumentWindow (name, juce::Colours::black, juce::DocumentWindow::allButtons, true)
{
    setUsingNativeTitleBar (true);
    setResizable (true, true);
    setResizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);

   #if ! JUCE_MAC
    if (linuxMenuBarModel != nullptr)
        setMenuBar (linuxMenuBarModel);
   #else
    juce::ignoreUnused (linuxMenuBarModel);
   #endif

    setContentOwned (new MainComponent(), true);

    std::optional<juce::Rectangle<int>> userArea;

    if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds()))
        userArea = display->userArea;

    const auto size = firstSizeFor (userArea, getWidth(), getHeight());
    setResizeLimits (size.minimumWidth, size.minimumHeight, maximumWidth, maximumHeight);
    if (userArea.has_value())
        centreWithSize (size.width, size.height);
    else
        setSize (size.width, size.height);

    setVisible (true);
}

MainWindow::~MainWindow()
{
   #if ! JUCE_MAC
    setMenuBar (nullptr);
   #endif
}

void MainWindow::closeButtonPressed()
{
    if (auto* application = juce::JUCEApplication::getInstance())
        application->systemRequestedQuit();
}

} // namespace quorvel
