/*
 * Keeps the calculator's segment list, the selected index and the running timeline consistent, and
 * turns them into text for display, clipboard and CSV. Changes follow one path: a method alters
 * the stored segments, then the effective timecodes, durations and total are recomputed before
 * listeners are told. A change of selection alone skips the recomputation, since no stored timing
 * depends on it. Engine results are calculated on request from the stored segments, not cached.
 * The list must stay non-empty, because looking up the active segment indexes straight into it.
 */
#include "calculator/AppState.h"

#include <limits>

#include "core/EngineText.h"
#include "core/FrameRateOption.h"
#include "core/Timecode.h"
#include "core/WholeNumberText.h"

namespace quorvel
{

namespace
{
// A timecode segment whose end lies before its start: it stays listed but neither counts in the
// total nor moves the chain.
bool isReverseTimelineSegment (const SegmentData& segment)
{
    // The test is strict, so a segment of exactly zero seconds is not reverse. It reads the
    // effective duration, so the answer is current only once rebuildTimelineModel has stored that
    // value.
    return ! segment.isDurationMode && segment.effectiveDurationSeconds < 0.0;
}

juce::String csvCell (juce::String text)
{
    // The pair is replaced first; otherwise one "\r\n" would end up as two line breaks.
    text = text.replace ("\r\n", "\n").replace ("\r", "\n");

    // Wraps only text that would break the row, and doubles inner quotes: Say "go" becomes "Say
    // ""go""".
    if (text.containsAnyOf ("\",\n"))
        return "\"" + text.replace ("\"", "\"\"") + "\"";

    return text;
}

juce::String csvBool (bool value)
{
    return value ? "TRUE" : "FALSE";
}

juce::String exportMode (const SegmentData& segment)
{
    return segment.isDurationMode ? "Duration" : "Timecode";
}

juce::String exportMarkerNote (const SegmentData&, const CalculationResult& result)
{
    if (! result.recommendationView)
        return result.headline;

    // In a recommendation view the first section's value wins, then the headline, then a fixed
    // word, so the note is not left empty. The emptiness check must precede front().
    if (! result.sections.empty() && result.sections.front().value.isNotEmpty())
        return result.sections.front().value;

    return result.headline.isNotEmpty() ? result.headline : juce::String ("Recommendations");
}

juce::String threeDecimals (double value)
{
    return juce::String (value, 3);
}
} // namespace

SegmentData makeDefaultSegment (int id)
{
    SegmentData segment;
    segment.id = id;
    segment.name = "Segment " + juce::String (id);
    segment.cueName = segment.name;
    return segment;
}

juce::String modeToDisplayString (CalcMode mode)
{
    switch (mode)
    {
        case CalcMode::barsBeats:    return "Bars / Beats";
        case CalcMode::tempo:        return "Tempo";
        case CalcMode::duration:     return "Duration";
        case CalcMode::perfectFit:   return "Perfect Fit";
        case CalcMode::cueOptimiser: return "Cue Optimiser";
    }

    // Reached only if the value is none of the listed modes.
    return {};
}

AppState::AppState()
{
    // Seeds the list so that it is non-empty from the start. Id 1 is now taken, hence the next
    // number is 2. The rebuild fills the effective fields; no notification is needed, as nobody
    // can be listening yet.
    segments.push_back (makeDefaultSegment (1));
    nextSegmentNumber = 2;
    rebuildTimelineModel();
}

const SegmentData& AppState::getActiveSegment() const
{
    // The index is clamped into the list, which works only while there is at least one segment.
    return segments[static_cast<std::size_t> (juce::jlimit (0, static_cast<int> (segments.size()) - 1, activeIndex))];
}

SegmentData& AppState::activeSegment()
{
    // Reuses the const lookup. Casting const away is valid here because this method is non-const
    // and the vector itself is not a const object.
    return const_cast<SegmentData&> (getActiveSegment());
}

std::vector<SegmentData> AppState::getActiveCueSegments() const
{
    const auto& active = getActiveSegment();

    // An unchained active segment is a cue by itself. A chained one stands for all chained
    // segments in the list, even when unchained ones lie between them.
    if (! active.isChained)
        return { active };

    std::vector<SegmentData> cue;
    for (const auto& segment : segments)
        if (segment.isChained)
            cue.push_back (segment);
    return cue;
}

bool AppState::isSegmentInActiveCueSelection (int index) const
{
    const auto size = static_cast<int> (segments.size());

    // Here a bad index selects nothing, whereas getActiveSegment would clamp it. The rule below
    // must match getActiveCueSegments.
    if (! juce::isPositiveAndBelow (index, size) || ! juce::isPositiveAndBelow (activeIndex, size))
        return false;

    if (getActiveSegment().isChained)
        return segments[static_cast<std::size_t> (index)].isChained;

    return index == activeIndex;
}

CalculationResult AppState::getActiveResult() const
{
    return engine.calculate (getActiveSegment());
}

juce::String AppState::getTimeDifferenceText() const
{
    return engine.formatTimeDifference (getActiveSegment());
}

juce::String AppState::getTotalTimelineText() const
{
    // The total is held in seconds and written at the active segment's frame rate, so selecting
    // another segment can change the text while the total stays the same.
    return Timecode::fromSeconds (totalTimelineSeconds, findFrameRate (getActiveSegment().fpsLabel));
}

juce::String AppState::buildClipboardSummary() const
{
    return engine.buildClipboardSummary (segments);
}

juce::String AppState::buildCsvExport() const
{
    juce::StringArray lines;
    lines.add ("segment_name,timeline_included,mode,start_timecode,end_timecode,duration_seconds,fps,"
               "time_signature,tempo_bpm,bars,result_type,marker_note,timeline_total_timecode,"
               "timeline_total_seconds");

    const auto totalText = getTotalTimelineText();
    const auto totalSeconds = getTotalTimelineSeconds();

    for (const auto& segment : segments)
    {
        const auto result = engine.calculate (segment);
        // The cells must keep the order of the header line. The last two columns belong to the
        // total and stay empty on segment lines.
        const juce::StringArray cells {
            csvCell (segment.name),
            csvBool (! isReverseTimelineSegment (segment)),
            csvCell (exportMode (segment)),
            csvCell (segment.effectiveStartTimecode),
            csvCell (segment.effectiveEndTimecode),
            threeDecimals (segment.effectiveDurationSeconds),
            csvCell (segment.fpsLabel),
            csvCell (engine::meterText (segment.timeSignature.numerator, segment.timeSignature.denominator)),
            threeDecimals (segment.tempo),
            juce::String (segment.bars),
            csvCell (modeToDisplayString (segment.mode)),
            csvCell (exportMarkerNote (segment, result)),
            juce::String(),
            juce::String()
        };
        lines.add (cells.joinIntoString (","));
    }

    // Fourteen cells, like every other line.
    juce::StringArray total;
    total.add ("TIMELINE TOTAL");
    // Nine empty cells fill columns 2 to 10, which puts "Summary" in column 11 (result_type) and,
    // after one more empty cell, the totals in columns 13 and 14.
    for (int i = 2; i <= 10; ++i)
        total.add ({});
    total.add ("Summary");
    total.add ({});
    total.add (csvCell (totalText));
    total.add (threeDecimals (totalSeconds));
    lines.add (total.joinIntoString (","));

    return lines.joinIntoString ("\n");
}

void AppState::setActiveIndex (int index)
{
    const auto limited = juce::jlimit (0, static_cast<int> (segments.size()) - 1, index);

    // The comparison uses the clamped index, so asking for index 9 of three segments while the
    // third is active causes no broadcast.
    if (limited == activeIndex)
        return;

    activeIndex = limited;
    notifyChanged();
}

void AppState::updateActiveSegment (const SegmentEdit& edit)
{
    auto& segment = activeSegment();
    // The edit works on a reference into the vector, so it must not add or remove segments through
    // this object. It runs before the resets, so a choice set inside the edit is dropped.
    edit (segment);

    // An edited segment no longer matches the timing its stored choice was computed for.
    segment.selectedCueOptimiserStrategy.reset();
    segment.selectedPerfectFitOption.reset();
    rebuildAndNotify();
}

void AppState::updateSegment (int index, const SegmentEdit& edit)
{
    // A bad index is ignored rather than clamped, so no other segment is edited by accident.
    if (! juce::isPositiveAndBelow (index, static_cast<int> (segments.size())))
        return;

    edit (segments[static_cast<std::size_t> (index)]);
    rebuildAndNotify();
}

void AppState::updateActiveCueMetadata (const juce::String& cueName, const juce::String& cueNumber,
                                        const juce::String& reelText)
{
    const auto applyToChain = getActiveSegment().isChained;
    const auto hasReel = reelText.isNotEmpty();

    auto apply = [&] (SegmentData& segment)
    {
        segment.cueName = cueName;
        segment.cueNumber = cueNumber;
        segment.hasReelNumber = hasReel;
        // Without reel text the old number stays stored and only the flag is cleared. With text, a
        // value below 1 is raised to 1, so "0" gives reel 1.
        if (hasReel)
            segment.reelNumber = juce::jmax (1, readWholeNumber (reelText).value);
    };

    if (applyToChain)
    {
        for (auto& segment : segments)
            if (segment.isChained)
                apply (segment);
    }
    else
    {
        apply (activeSegment());
    }

    rebuildAndNotify();
}

void AppState::selectActiveMidiOptimiserStrategy (std::optional<CalculationResult::OptimisedExportStrategy> strategy)
{
    auto& segment = activeSegment();
    segment.selectedCueOptimiserStrategy = std::move (strategy);
    // At most one kind of choice is kept: storing a strategy drops the perfect-fit option. Passing
    // an empty optional clears the strategy alone. selectActivePerfectFitOption mirrors this.
    if (segment.selectedCueOptimiserStrategy.has_value())
        segment.selectedPerfectFitOption.reset();
    rebuildAndNotify();
}

void AppState::selectActivePerfectFitOption (std::optional<SelectedPerfectFitOption> option)
{
    auto& segment = activeSegment();
    segment.selectedPerfectFitOption = std::move (option);
    if (segment.selectedPerfectFitOption.has_value())
        segment.selectedCueOptimiserStrategy.reset();
    rebuildAndNotify();
}

void AppState::giveNewIdentity (SegmentData& segment)
{
    // Makes a copied segment independent of its source: a fresh id, names derived from it, and no
    // cue number, project link or stored choice. The musical settings stay as copied.
    segment.id = nextSegmentNumber++;
    segment.name = "Segment " + juce::String (segment.id);
    segment.cueName = segment.name;
    segment.cueNumber = {};
    segment.sourceProjectCueId = {};
    segment.selectedCueOptimiserStrategy.reset();
    segment.selectedPerfectFitOption.reset();
}

void AppState::addSegment()
{
    const auto& last = segments.back();
    // Works on a copy, so frame rate, meter and tempo carry over and the original stays untouched.
    // The reference to the last segment must not be used after push_back, which may move the
    // vector's elements.
    auto segment = last;
    giveNewIdentity (segment);
    segment.reelNumber = juce::jmax (1, last.reelNumber);
    segment.hasReelNumber = last.hasReelNumber;
    // Start and end both take the last segment's entered end, so in timecode mode the new segment
    // lasts 0 seconds until edited.
    segment.startTimecode = last.endTimecode;
    segment.endTimecode = last.endTimecode;
    segment.isChained = false;
    segment.isTapTempoMode = false;

    segments.push_back (std::move (segment));
    activeIndex = static_cast<int> (segments.size()) - 1;
    rebuildAndNotify();
}

void AppState::addTapTempoSegmentAfterActive()
{
    if (segments.empty())
        return;

    const auto& active = getActiveSegment();
    const auto& rate = findFrameRate (active.fpsLabel);
    // Starts from the effective end, which includes any shift by the chain, and rewrites it
    // through seconds at the active segment's rate.
    const auto startText = Timecode::fromSeconds (Timecode::toSeconds (active.effectiveEndTimecode, rate), rate);

    auto segment = active;
    giveNewIdentity (segment);
    segment.startTimecode = startText;
    segment.endTimecode = startText;
    segment.effectiveStartTimecode = startText;
    segment.effectiveEndTimecode = startText;
    segment.durationSeconds = 0.0;
    segment.effectiveDurationSeconds = 0.0;
    segment.isDurationMode = true;
    segment.isTapTempoMode = true;
    segment.isChained = false;
    if (segment.mode == CalcMode::duration)
        segment.mode = CalcMode::barsBeats;

    // The segment joins the end of the list; only its start time follows the active segment.
    segments.push_back (std::move (segment));
    activeIndex = static_cast<int> (segments.size()) - 1;
    rebuildAndNotify();
}

void AppState::removeActiveSegment()
{
    if (segments.size() < 2)
        return;

    segments.erase (segments.begin() + juce::jlimit (0, static_cast<int> (segments.size()) - 1, activeIndex));
    // The same index now points at the segment that followed the removed one. Removing the last of
    // three (index 2) clamps it to 1.
    activeIndex = juce::jlimit (0, static_cast<int> (segments.size()) - 1, activeIndex);
    rebuildAndNotify();
}

void AppState::clearAll()
{
    // Numbering continues instead of restarting: if the next number is 4, the list is left with
    // "Segment 4" alone.
    auto segment = makeDefaultSegment (nextSegmentNumber++);
    segment.endTimecode = "00:00:00:00";
    segment.cueName = segment.name;
    segment.cueNumber = {};
    segment.reelNumber = 1;
    segment.hasReelNumber = false;
    segment.bars = 4;
    segment.durationSeconds = 0.0;
    segment.isChained = false;
    segment.isTapTempoMode = false;

    segments.clear();
    segments.push_back (std::move (segment));
    activeIndex = 0;
    rebuildAndNotify();
}

void AppState::appendSegments (std::vector<SegmentData> newSegments)
{
    if (newSegments.empty())
        return;

    const auto firstNewIndex = static_cast<int> (segments.size());

    for (auto& segment : newSegments)
    {
        // Incoming ids are replaced so that they cannot clash with those already listed. Names are
        // kept unless blank.
        segment.id = nextSegmentNumber++;
        if (segment.name.trim().isEmpty())
            segment.name = "Segment " + juce::String (segment.id);
        segments.push_back (std::move (segment));
    }

    activeIndex = firstNewIndex;
    rebuildAndNotify();
}

void AppState::replaceSegments (std::vector<SegmentData> newSegments)
{
    if (newSegments.empty())
        return;

    segments = std::move (newSegments);
    activeIndex = 0;

    auto largestId = 0;
    for (const auto& segment : segments)
        largestId = juce::jmax (largestId, segment.id);
    // Ids are kept here, so numbering resumes after the largest: ids 3, 7 and 5 give 8. The limit
    // check keeps the addition from overflowing.
    nextSegmentNumber = largestId < std::numeric_limits<int>::max() ? juce::jmax (1, largestId + 1) : largestId;

    rebuildAndNotify();
}

void AppState::rebuildTimelineModel()
{
    totalTimelineSeconds = 0.0;
    std::optional<double> chainEnd;

    for (auto& segment : segments)
    {
        const auto& rate = findFrameRate (segment.fpsLabel);
        const auto start = Timecode::toSeconds (segment.startTimecode, rate);
        const auto end = Timecode::toSeconds (segment.endTimecode, rate);
        const auto duration = segment.isDurationMode ? juce::jmax (0.0, segment.durationSeconds) : end - start;

        // The chain runs in seconds, so chained segments may use different frame rates.
        const auto effectiveStart = (segment.isChained && chainEnd.has_value()) ? *chainEnd : start;
        const auto effectiveEnd = effectiveStart + duration;

        segment.effectiveStartTimecode = Timecode::fromSeconds (effectiveStart, rate);
        segment.effectiveEndTimecode = Timecode::fromSeconds (effectiveEnd, rate);
        segment.effectiveDurationSeconds = duration;

        // Skipped only after the effective fields are written, so a reverse segment still shows
        // its own timing.
        if (isReverseTimelineSegment (segment))
            continue;

        totalTimelineSeconds += juce::jmax (0.0, duration);
        if (segment.isChained)
            chainEnd = effectiveEnd;
    }
}

void AppState::notifyChanged()
{
    // The message is delivered later on the message thread, and several changes made before then
    // may reach listeners as one callback.
    sendChangeMessage();
}

void AppState::rebuildAndNotify()
{
    rebuildTimelineModel();
    notifyChanged();
}

} // namespace quorvel
