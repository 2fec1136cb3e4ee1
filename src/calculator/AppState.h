#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <juce_events/juce_events.h>

#include "core/CalculationEngine.h"
#include "core/CalculationResult.h"
#include "core/SegmentData.h"

namespace quorvel
{

// A default segment numbered `id` and named "Segment <id>".
SegmentData makeDefaultSegment (int id);

// The display name of a calculation mode ("Bars / Beats", "Perfect Fit", ...).
juce::String modeToDisplayString (CalcMode mode);

// The Calculator view's model: the segment list (never empty), the active segment and the
// timeline the segments form. Every change rebuilds the timeline and is broadcast
// asynchronously, so views never keep model state of their own.
class AppState : public juce::ChangeBroadcaster
{
public:
    using SegmentEdit = std::function<void (SegmentData&)>;

    AppState();

    const std::vector<SegmentData>& getSegments() const { return segments; }
    const SegmentData& getActiveSegment() const;
    int getActiveIndex() const { return activeIndex; }
    std::vector<SegmentData> getActiveCueSegments() const;
    bool isSegmentInActiveCueSelection (int index) const;

    CalculationResult getActiveResult() const;
    juce::String getTimeDifferenceText() const;
    juce::String getTotalTimelineText() const;
    double getTotalTimelineSeconds() const { return totalTimelineSeconds; }
    juce::String buildClipboardSummary() const;
    juce::String buildCsvExport() const;

    void setActiveIndex (int index);
    void updateActiveSegment (const SegmentEdit& edit);
    void updateSegment (int index, const SegmentEdit& edit);
    void updateActiveCueMetadata (const juce::String& cueName, const juce::String& cueNumber,
                                  const juce::String& reelText);
    void selectActiveMidiOptimiserStrategy (std::optional<CalculationResult::OptimisedExportStrategy> strategy);
    void selectActivePerfectFitOption (std::optional<SelectedPerfectFitOption> option);
    void addSegment();
    void addTapTempoSegmentAfterActive();
    void removeActiveSegment();
    void clearAll();
    void appendSegments (std::vector<SegmentData> newSegments);
    void replaceSegments (std::vector<SegmentData> newSegments);

private:
    void rebuildTimelineModel();
    void notifyChanged();
    void rebuildAndNotify();
    SegmentData& activeSegment();
    void giveNewIdentity (SegmentData& segment);

    std::vector<SegmentData> segments;
    int activeIndex = 0;
    int nextSegmentNumber = 1;
    CalculationEngine engine;
    double totalTimelineSeconds = 0.0;

    JUCE_DECLARE_NON_COPYABLE (AppState)
    JUCE_DECLARE_NON_MOVEABLE (AppState)
};

} // namespace quorvel
