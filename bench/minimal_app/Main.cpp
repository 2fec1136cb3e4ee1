// The smallest JUCE application with a window: a DocumentWindow holding an empty component. It is the
// reference that the start-up benchmark holds Quorvel's start to, so its window goes on the desktop
// as Quorvel's does: once, with its title bar, flags and size already set (a window put on the desktop
// first would be made anew by each of those). With QUORVEL_EXIT_AFTER_FIRST_PAINT=MS it reports its
// first whole paint and ends MS milliseconds later, exactly as Quorvel does.
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <cstdlib>

namespace
{
class EmptyWindow : public juce::DocumentWindow
{
public:
    explicit EmptyWindow (const juce::String& name)
        : juce::DocumentWindow (name, juce::Colours::black, juce::DocumentWindow::allButtons, false)
    {
        setUsingNativeTitleBar (true);
        auto* content = new juce::Component();
        // The size of Quorvel's window, so that both paint as many pixels.
        content->setSize (1280, 944);
        setContentOwned (content, true);
        setResizable (true, true);
        centreWithSize (getWidth(), getHeight());
        addToDesktop();
        setVisible (true);
    }

    void closeButtonPressed() override
    {
        juce::JUCEApplication::getInstance()->systemRequestedQuit();
    }

    void paintOverChildren (juce::Graphics& g) override
    {
        if (exitAfterFirstPaint && g.getClipBounds().contains (getLocalBounds()))
        {
            exitAfterFirstPaint = false;

            // As Quorvel does: the window leaves the desktop first, which gives its image's shared
            // memory back to the system.
            std::fputs ("first paint\n", stdout);
            std::fflush (stdout);
            juce::Timer::callAfterDelay (exitDelayMilliseconds, [window = juce::Component::SafePointer<EmptyWindow> (this)] {
                if (window != nullptr)
                    window->removeFromDesktop();

                std::_Exit (0);
            });
        }
    }

private:
    const juce::String exitSetting = juce::SystemStats::getEnvironmentVariable ("QUORVEL_EXIT_AFTER_FIRST_PAINT", {});
    bool exitAfterFirstPaint = exitSetting.isNotEmpty();
    const int exitDelayMilliseconds = juce::jmax (0, exitSetting.getIntValue());
};

class MinimalApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Minimal"; }
    const juce::String getApplicationVersion() override { return "1.0.0"; }

    void initialise (const juce::String&) override { window = std::make_unique<EmptyWindow> (getApplicationName()); }
    void shutdown() override { window = nullptr; }

private:
    std::unique_ptr<EmptyWindow> window;
};
} // namespace

START_JUCE_APPLICATION (MinimalApplication)
