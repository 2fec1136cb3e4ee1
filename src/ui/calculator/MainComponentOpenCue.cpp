#include "ui/calculator/MainComponent.h"

#include "calculator/CalculatorSessionSnapshot.h"
#include "calculator/RestoredSegmentLimits.h"
#include "ui/DesktopServices.h"

#include <algorithm>

// Loading a project cue's segments, session and identity into the calculator.
namespace quorvel
{
namespace
{
    juce::String fromUtf8 (const std::string& text)
    {
        return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
    }

    juce::String cueIdToJuceString (const CueId& id)
    {
        return fromUtf8 (id.toString());
    }

    int reelOf (const Cue& cue)
    {
        return std::max (1, static_cast<int> (cue.reelNumber));
    }

    // One segment from the cue's own timing, for a cue that carries no calculator work; the cue has
    // no frame rate of its own, so the timecodes read at the default rate.
    SegmentData makeCalculatorSegmentFromProjectCue (const Cue& cue)
    {
        auto segment = makeDefaultSegment (1);
        const auto cueNumber = fromUtf8 (cue.cueNumber);

        segment.name = fromUtf8 (cue.cueName).trim();

        if (segment.name.isEmpty())
            segment.name = "R" + juce::String (reelOf (cue)) + " C" + cueNumber.trim();

        segment.cueName = segment.name;
        segment.cueNumber = cueNumber;
        segment.sourceProjectCueId = cueIdToJuceString (cue.id);
        segment.reelNumber = reelOf (cue);
        segment.hasReelNumber = true;

        segment.startTimecode = fromUtf8 (cue.timecodeIn);
        segment.endTimecode = fromUtf8 (cue.timecodeOut);

        // Written this way round, a NaN length reads as 0.
        segment.durationSeconds = std::max (0.0, cue.durationSeconds);
        segment.isDurationMode = segment.durationSeconds > 0.0;
        segment.isTapTempoMode = false;
        segment.isChained = false;

        segment.effectiveStartTimecode = segment.startTimecode;
        segment.effectiveEndTimecode = segment.endTimecode;
        segment.effectiveDurationSeconds = segment.durationSeconds;
        return segment;
    }
} // namespace

void MainComponent::openProjectCueInCalculator (const Cue& cue)
{
    commitFocusedInputField();

    std::vector<SegmentData> segments;

    if (cue.hasCalculatorSession() && ! deserializeCalculatorSession (fromUtf8 (*cue.calculatorSession), segments))
    {
        desktopServices().showMessage (MessageIcon::warning, "Open in Calculator",
                                       "The saved Calculator session could not be restored.");
        return;
    }

    if (segments.empty())
        segments.push_back (makeCalculatorSegmentFromProjectCue (cue));

    const auto cueId = cueIdToJuceString (cue.id);
    const auto cueName = fromUtf8 (cue.cueName);
    const auto cueNumber = fromUtf8 (cue.cueNumber);

    for (auto& segment : segments)
    {
        // A project file can carry any number; the calculator shows and solves only sensible ones.
        segment = limitRestoredSegment (std::move (segment));
        segment.sourceProjectCueId = cueId;
        segment.cueName = cueName;
        segment.cueNumber = cueNumber;
        segment.reelNumber = reelOf (cue);
        segment.hasReelNumber = true;
    }

    appState.appendSegments (std::move (segments));
    setAppViewMode (AppViewMode::calculator);
    refreshFromState();
}

} // namespace quorvel
