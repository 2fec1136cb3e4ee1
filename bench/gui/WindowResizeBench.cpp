#include <benchmark/benchmark.h>

#include "../../tests/support/WindowCosts.h"

#include "project/TimelineDocument.h"
#include "ui/calculator/MainComponent.h"
#include "ui/project/ProjectModeComponent.h"

#include <memory>

using namespace quorvel;

namespace
{
    // What a window does on each step of a resize drag: the content takes the new size and lays
    // itself out, and the whole window is painted through the context the default look-and-feel
    // gives the window's peer, as the application's windows are. The size alternates, so every
    // step makes the kept pictures afresh; the window's own image is kept, as the peer keeps it
    // while the window does not outgrow it.
    void resizeSteps (benchmark::State& state, juce::Component& content)
    {
        const auto size = content.getLocalBounds();
        juce::Image window (juce::Image::ARGB, size.getWidth() + 32, size.getHeight() + 32, true);
        auto& lookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();
        int step = 0;
        const auto faultsBefore = testing::minorPageFaults();

        for (auto _ : state)
        {
            const auto grow = (step++ % 2) * 24;
            content.setSize (size.getWidth() + grow, size.getHeight() + grow);
            const auto context = lookAndFeel.createGraphicsContext (window, {}, juce::RectangleList<int> (content.getLocalBounds()));
            juce::Graphics g (*context);
            content.paintEntireComponent (g, true);
            benchmark::ClobberMemory();
        }

        state.counters["minorFaults"] = benchmark::Counter ((double) (testing::minorPageFaults() - faultsBefore),
                                                            benchmark::Counter::kAvgIterations);
    }

    juce::Button* findButton (juce::Component& parent, const juce::String& text)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == text)
                return button;

            if (auto* found = findButton (*child, text))
                return found;
        }

        return nullptr;
    }

    // The calculator screen (argument 0) or the Project view reached through its header button
    // (argument 1), at the window content's reference size, its pictures made as after the
    // window's first paint.
    void BM_WindowResize (benchmark::State& state)
    {
        const testing::ApplicationLookAndFeel lookAndFeel;
        MainComponent screen;
        screen.setSize (1280, 860);

        if (state.range (0) == 1)
        {
            if (auto* projectButton = findButton (screen, "Project"))
                projectButton->triggerClick();

            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        }

        screen.preparePictures (1.0f);
        resizeSteps (state, screen);
        state.SetLabel (state.range (0) == 1 ? "Project view" : "calculator");
    }
    BENCHMARK (BM_WindowResize)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);

    // The Project view on its own, showing a cue whose notes are a megabyte of short words.
    void BM_WindowResizeWithLongNotes (benchmark::State& state)
    {
        const testing::ApplicationLookAndFeel lookAndFeel;
        TimelineDocument document;
        document.newProject (testing::projectWithLongNote());
        auto view = std::make_unique<ProjectModeComponent> (document);
        view->setSize (1224, 732);
        testing::selectFirstCue (*view);
        view->refresh();
        resizeSteps (state, *view);
        view.reset();
    }
    BENCHMARK (BM_WindowResizeWithLongNotes)->Unit (benchmark::kMillisecond);
} // namespace
