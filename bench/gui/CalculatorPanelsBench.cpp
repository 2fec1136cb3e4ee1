#include "app/theme/AppLookAndFeel.h"
#include "calculator/AppState.h"
#include "ui/calculator/ResultBoxComponent.h"
#include "ui/calculator/SegmentListComponent.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
using namespace quorvel;

// A Perfect Fit result of the engine (four cards) for a 95.5 s cue at 118 BPM.
CalculationResult perfectFitResult()
{
    auto segment = makeDefaultSegment (1);
    segment.mode = CalcMode::perfectFit;
    segment.tempo = 118.0;
    segment.endTimecode = "00:01:35:12";
    segment.effectiveEndTimecode = segment.endTimecode;
    segment.effectiveDurationSeconds = 95.5;
    segment.durationSeconds = 95.5;
    return CalculationEngine().calculate (segment);
}

CalculationResult sixCardResult()
{
    CalculationResult result;
    result.headline = "Cue Optimiser";
    result.recommendationView = true;
    result.heading = "CUE OPTIMISER";
    result.contextLine = "95.500 s  |  4/4  |  118.00 BPM";

    for (int i = 0; i < 6; ++i)
    {
        CalculationResult::Section section;
        section.title = i == 2 ? "Transition Point" : "Option " + juce::String (i + 1);
        section.value = "47 bars @ 118.00 BPM";
        section.lines = { "Original Tempo: 118.00 BPM", "Engineered Tempo: 117.48 BPM", "Result: ends on a barline",
                          "Tempo change at bar 24" };
        section.optionIndex = i;
        section.selectable = true;
        section.selected = i == 1;
        section.rating = "4/5";
        section.description = "Keeps the feel of the original tempo.";
        result.sections.push_back (section);
    }

    return result;
}

void paintInto (juce::Component& component, juce::Image& image)
{
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
}

void BM_SegmentListRefreshAndPaint (benchmark::State& benchState)
{
    AppState appState;
    for (int i = 1; i < 100; ++i)
        appState.addSegment();

    // The screen draws its widgets, the list's buttons among them, in the application's look.
    theme::AppLookAndFeel lookAndFeel;
    SegmentListComponent panel (appState, {});
    panel.setLookAndFeel (&lookAndFeel);
    panel.setSize (360, 860);
    juce::Image image (juce::Image::ARGB, 360, 860, true);

    for (auto _ : benchState)
    {
        panel.refresh();
        paintInto (panel, image);
        benchmark::ClobberMemory();
    }

    panel.setLookAndFeel (nullptr);
}
BENCHMARK (BM_SegmentListRefreshAndPaint)->Unit (benchmark::kMillisecond);

// The screen's ground below the result box: opaque, and a gradient, so nothing about it is uniform.
struct Ground : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff1c2230), 0.0f, juce::Colour (0xff0d1018),
                                                           (float) getHeight()));
        g.fillAll();
    }
};

// The box learns the ground below it as the calculator screen tells it its background, and keeps
// its picture from the next paint on, as it does once the window has been painted.
void tellTheGround (ResultBoxComponent& box, Ground& ground)
{
    box.setBackdrop ({ &ground, [&ground] (juce::Graphics& g) { ground.paint (g); }, [] { return juce::uint64 (1); } });
    box.keepPictureFromNextPaint();
}

// A repaint of the result box over the screen's painted ground: told the ground, as the screen has
// it, the box copies one opaque picture; told nothing, it blends its translucent picture on.
void BM_ResultBoxPaint (benchmark::State& benchState, CalculationResult result, bool toldTheGround)
{
    Ground ground;
    ResultBoxComponent box;
    box.setResult (std::move (result));
    box.setSize (974, box.getPreferredHeightForWidth (974));
    ground.setSize (box.getWidth(), box.getHeight());
    ground.addAndMakeVisible (box);

    if (toldTheGround)
        tellTheGround (box, ground);

    juce::Image image (juce::Image::ARGB, box.getWidth(), box.getHeight(), true);

    for (auto _ : benchState)
    {
        paintInto (box, image);
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE (BM_ResultBoxPaint, PerfectFitFourCards, perfectFitResult(), true)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_ResultBoxPaint, SixCards, sixCardResult(), true)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_ResultBoxPaint, PerfectFitFourCardsWithoutBackdrop, perfectFitResult(), false)
    ->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_ResultBoxPaint, SixCardsWithoutBackdrop, sixCardResult(), false)->Unit (benchmark::kMillisecond);

// One step of scrolling the six cards in the screen's 974 x 364 results viewport: the box moves,
// and the viewport's part of the screen is painted again. Told its ground, the box paints its
// picture over it again for the part in view; told nothing, it blends the same part on.
void BM_ResultBoxScrollStep (benchmark::State& benchState, bool toldTheGround)
{
    Ground ground;
    juce::Viewport viewport;
    ResultBoxComponent box;
    box.setResult (sixCardResult());
    ground.setSize (974, 364);
    viewport.setBounds (ground.getLocalBounds());
    ground.addAndMakeVisible (viewport);
    const auto boxWidth = 974 - viewport.getScrollBarThickness();
    box.setSize (boxWidth, box.getPreferredHeightForWidth (boxWidth));
    viewport.setViewedComponent (&box, false);

    if (toldTheGround)
        tellTheGround (box, ground);

    juce::Image image (juce::Image::ARGB, ground.getWidth(), ground.getHeight(), true);
    int position = 0;

    for (auto _ : benchState)
    {
        position = position >= 900 ? 0 : position + 22;
        viewport.setViewPosition (0, position);
        paintInto (ground, image);
        benchmark::ClobberMemory();
    }

    viewport.setViewedComponent (nullptr, false);
}
BENCHMARK_CAPTURE (BM_ResultBoxScrollStep, OverBackdrop, true)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_ResultBoxScrollStep, WithoutBackdrop, false)->Unit (benchmark::kMillisecond);

void BM_PreferredHeightForWidth (benchmark::State& benchState)
{
    ResultBoxComponent box;
    box.setResult (sixCardResult());
    int width = 320;

    for (auto _ : benchState)
    {
        benchmark::DoNotOptimize (box.getPreferredHeightForWidth (width));
        width = width >= 1600 ? 320 : width + 7;
    }
}
BENCHMARK (BM_PreferredHeightForWidth);
} // namespace
