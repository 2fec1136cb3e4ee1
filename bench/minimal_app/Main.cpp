// The smallest JUCE application with a window: a DocumentWindow holding an empty component, opened as
// JUCE's own application template opens it. It is the reference that the start-up benchmark holds
// Quorvel's start to. With QUORVEL_EXIT_AFTER_FIRST_PAINT set it ends as soon as its window has been
// painted whole for the first time, exactly as Quorvel does.
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace
{
class EmptyWindow : public juce::DocumentWindow
{
public:
    explicit EmptyWindow (const juce::String& name)
        : juce::DocumentWindow (name, juce::Colours::black, juce::DocumentWindow::allButtons)
    {
        setUsingNativeTitleBar (true);
        auto* content = new juce::Component();
        // The size of Quorvel's window, so that both paint as many pixels.
        content->setSize (1280, 944);
        setContentOwned (content, true);
        setResizable (true, true);
        centreWithSize (getWidth(), getHeight());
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
            juce::MessageManager::callAsync ([window = juce::Component::SafePointer<EmptyWindow> (this)] {
                if (window != nullptr)
                    window->removeFromDesktop();

                std::_Exit (0);
            });
        }
    }

private:
    bool exitAfterFirstPaint = juce::SystemStats::getEnvironmentVariable ("QUORVEL_EXIT_AFTER_FIRST_PAINT", {}).isNotEmpty();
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
