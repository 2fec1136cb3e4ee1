#include <benchmark/benchmark.h>

#include "app/theme/FastSoftwareRenderer.h"
#include "core/FrameRateOption.h"
#include "core/Timecode.h"
#include "ui/calculator/CueOptimiserTransition.h"
#include "ui/calculator/MainComponent.h"

namespace quorvel
{

// Reaches the screen's refresh, as its tests do.
struct MainComponentTestAccess
{
    static void refresh (MainComponent& screen) { screen.refreshFromState(); }
    static AppState& state (MainComponent& screen) { return screen.appState; }

    // One keystroke in the tempo field as the message loop delivers it: the posted text change
    // writes the segment, and the state's change message runs the refresh.
    static void typeIntoTempo (MainComponent& screen, const juce::String& text)
    {
        // The field takes the focus before the first keystroke.
        if (screen.fieldInEdit != &screen.tempoEditor)
            screen.beginFieldEdit (screen.tempoEditor);

        screen.tempoEditor.setText (text, false);
        screen.tempoEditor.onTextChange();
        screen.appState.dispatchPendingMessages();
    }

    static double tempo (MainComponent& screen) { return screen.appState.getActiveSegment().tempo; }

    static juce::Rectangle<int> tapIndicatorArea (MainComponent& screen) { return screen.tapIndicatorArea(); }
};

namespace
{
    constexpr CalcMode modes[] = { CalcMode::barsBeats, CalcMode::tempo, CalcMode::duration, CalcMode::perfectFit,
                                   CalcMode::cueOptimiser };

    // A hundred consecutive segments; the active one, in the middle, is a 2-hour cue in the mode given.
    void fillCalculator (MainComponent& screen, CalcMode activeMode)
    {
        auto& state = MainComponentTestAccess::state (screen);
        std::vector<SegmentData> segments;

        for (int i = 0; i < 99; ++i)
        {
            auto segment = makeDefaultSegment (i + 2);
            const auto& rate = findFrameRate ("24");
            segment.startTimecode = Timecode::fromSeconds (i * 30.0, rate);
            segment.endTimecode = Timecode::fromSeconds (i * 30.0 + 29.5, rate);
            segment.mode = modes[i % 5];
            segment.isChained = i % 3 == 0;
            segments.push_back (segment);
        }

        state.appendSegments (segments);
        state.setActiveIndex (50);
        state.updateActiveSegment ([activeMode] (SegmentData& segment)
                                   {
                                       segment.isChained = false;
                                       segment.startTimecode = "01:00:00:00";
                                       segment.endTimecode = "03:00:00:00";
                                       segment.tempo = 123.4;
                                       segment.timeSignature = { 7, 8 };
                                       segment.mode = activeMode;
                                   });
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    void screenRefresh (benchmark::State& state)
    {
        MainComponent screen;
        fillCalculator (screen, modes[state.range (0)]);

        for (auto _ : state)
            MainComponentTestAccess::refresh (screen);

        state.SetLabel (modeToDisplayString (modes[state.range (0)]).toStdString());
    }
    BENCHMARK (screenRefresh)->DenseRange (0, 4)->Unit (benchmark::kMicrosecond);

    // The screen's own painting: background, header, section panels and tap indicator.
    void screenPaint (benchmark::State& state)
    {
        MainComponent screen;
        fillCalculator (screen, CalcMode::cueOptimiser);
        screen.preparePictures (1.0f);
        juce::Image image (juce::Image::ARGB, 1280, 860, true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            screen.paint (g);
        }
    }
    BENCHMARK (screenPaint)->Unit (benchmark::kMicrosecond);

    // What each tick of the screen's timer repaints while the guide is open or a tap flashes: the
    // window copies only the clip out of the kept picture.
    void screenPaintOfATimerTick (benchmark::State& state)
    {
        MainComponent screen;
        fillCalculator (screen, CalcMode::cueOptimiser);
        screen.preparePictures (1.0f);
        juce::Image image (juce::Image::ARGB, 1280, 860, true);
        const auto area = MainComponentTestAccess::tapIndicatorArea (screen);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            g.reduceClipRegion (area);
            screen.paintEntireComponent (g, false);
        }
    }
    BENCHMARK (screenPaintOfATimerTick)->Unit (benchmark::kMicrosecond);

    // The whole window content, every child included, as one repaint draws it.
    void screenPaintWithChildren (benchmark::State& state)
    {
        MainComponent screen;
        fillCalculator (screen, CalcMode::cueOptimiser);
        screen.preparePictures (1.0f);
        juce::Image image (juce::Image::ARGB, 1280, 860, true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            screen.paintEntireComponent (g, false);
        }
    }
    BENCHMARK (screenPaintWithChildren)->Unit (benchmark::kMicrosecond);

    // The same through the renderer the application's windows paint with (argument 1) next to JUCE's
    // (argument 0), each time on a fresh screen, which paints directly as a window's first paint does.
    void screenFirstPaint (benchmark::State& state)
    {
        const auto windowsRenderer = state.range (0) == 1;
        juce::Image image (juce::Image::ARGB, 1280, 860, true);

        for (auto _ : state)
        {
            state.PauseTiming();
            auto screen = std::make_unique<MainComponent>();
            fillCalculator (*screen, CalcMode::cueOptimiser);
            state.ResumeTiming();

            if (windowsRenderer)
            {
                const auto renderer = theme::createFastSoftwareRenderer (image);
                juce::Graphics g (*renderer);
                screen->paintEntireComponent (g, false);
            }
            else
            {
                juce::Graphics g (image);
                screen->paintEntireComponent (g, false);
            }

            state.PauseTiming();
            screen.reset();
            state.ResumeTiming();
        }
    }
    BENCHMARK (screenFirstPaint)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

    // A keystroke's whole cost in the 100-segment list whose active segment is a 2-hour Cue Optimiser
    // cue; with the argument 1 it also paints the whole window, more than a keystroke's repaint draws.
    void keystrokeInTempoField (benchmark::State& state)
    {
        MainComponent screen;
        fillCalculator (screen, CalcMode::cueOptimiser);
        screen.preparePictures (1.0f);
        juce::Image image (juce::Image::ARGB, 1280, 860, true);
        const juce::String texts[] = { "123.4", "123.45" };
        int next = 0;

        for (auto _ : state)
        {
            MainComponentTestAccess::typeIntoTempo (screen, texts[next]);
            next = 1 - next;

            if (state.range (0) == 1)
            {
                juce::Graphics g (image);
                screen.paintEntireComponent (g, false);
            }
        }

        if (MainComponentTestAccess::tempo (screen) != 123.4 && MainComponentTestAccess::tempo (screen) != 123.45)
            state.SkipWithError ("the keystroke did not reach the segment");

        state.SetLabel (state.range (0) == 1 ? "with a whole-window paint" : "update and refresh");
    }
    BENCHMARK (keystrokeInTempoField)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

    // For reference: the two outputs of the action bar over a thousand segments.
    AppState& thousandSegments()
    {
        static AppState state;

        if (state.getSegments().size() < 1000)
        {
            std::vector<SegmentData> segments;
            const auto& rate = findFrameRate ("24");

            for (int i = 0; i < 999; ++i)
            {
                auto segment = makeDefaultSegment (i + 2);
                segment.startTimecode = Timecode::fromSeconds (i * 30.0, rate);
                segment.endTimecode = Timecode::fromSeconds (i * 30.0 + 29.5, rate);
                segment.mode = modes[i % 5];
                segments.push_back (segment);
            }

            state.appendSegments (segments);
        }

        return state;
    }

    void csvExportOfThousandSegments (benchmark::State& state)
    {
        auto& calculator = thousandSegments();

        for (auto _ : state)
            benchmark::DoNotOptimize (calculator.buildCsvExport().replace ("\n", "\r\n"));
    }
    BENCHMARK (csvExportOfThousandSegments)->Unit (benchmark::kMillisecond);

    void clipboardSummaryOfThousandSegments (benchmark::State& state)
    {
        auto& calculator = thousandSegments();

        for (auto _ : state)
            benchmark::DoNotOptimize (calculator.buildClipboardSummary());
    }
    BENCHMARK (clipboardSummaryOfThousandSegments)->Unit (benchmark::kMillisecond);

    void transitionRangeOfTenHours (benchmark::State& state)
    {
        SegmentData segment;
        segment.effectiveDurationSeconds = 10.0 * 3600.0;
        segment.tempo = 300.0;
        segment.timeSignature = { 7, 32 };
        segment.cueOptimiserToleranceBpm = (double) state.range (0);

        for (auto _ : state)
            benchmark::DoNotOptimize (getCueOptimiserValidTransitionRange (segment));
    }
    BENCHMARK (transitionRangeOfTenHours)->Arg (0)->Arg (3)->Arg (15)->Unit (benchmark::kMicrosecond);
} // namespace

} // namespace quorvel
