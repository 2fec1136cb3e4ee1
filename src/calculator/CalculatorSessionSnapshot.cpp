/*
 * Converts a list of calculator segments to indented JSON text and back. Writing builds a tree of
 * objects from the segments down to their stored choices and regions, under a root that carries a
 * format name and version. Reading checks that root first, then rebuilds the segments with
 * functions that mirror the writers. Writers and readers share nothing but the key spellings, so a
 * key changed on one side has to be changed on the other. The caller's list is replaced only when
 * reading succeeds as a whole.
 */
#include "calculator/CalculatorSessionSnapshot.h"

#include "core/JsonReader.h"
#include "core/JsonWriter.h"
#include "core/Utf8Text.h"

namespace quorvel
{

namespace
{
const char* const sessionFormat = "com.ostrell.quorvel.calculatorSession";
// Reading accepts exactly this number. Raising it makes every session saved under the previous
// number unreadable unless the check in deserializeCalculatorSession is widened as well.
constexpr int sessionFormatVersion = 1;

// These spellings are stored in saved sessions and are separate from the display names. Each one
// must be understood by modeFromSessionText, or the mode comes back as barsBeats.
juce::String modeToSessionText (CalcMode mode)
{
    switch (mode)
    {
        case CalcMode::barsBeats:    return "barsBeats";
        case CalcMode::tempo:        return "tempo";
        case CalcMode::duration:     return "duration";
        case CalcMode::perfectFit:   return "perfectFit";
        case CalcMode::cueOptimiser: return "cueOptimiser";
    }

    // The fallback for a value outside the listed modes matches the one used when reading.
    return "barsBeats";
}

CalcMode modeFromSessionText (const juce::String& text)
{
    if (text == "tempo")
        return CalcMode::tempo;
    if (text == "duration")
        return CalcMode::duration;
    if (text == "perfectFit")
        return CalcMode::perfectFit;
    // Documents written before the mode was renamed still say "midiOptimiser".
    if (text == "cueOptimiser" || text == "midiOptimiser")
        return CalcMode::cueOptimiser;
    // Also the path for "barsBeats" itself, which has no test of its own above. Missing or unknown
    // text lands here too, so an unfamiliar mode does not make the session fail to load.
    return CalcMode::barsBeats;
}

juce::var perfectFitOptionToVar (const SelectedPerfectFitOption& option)
{
    // The unique_ptr owns the object while it is being filled. On return, release() hands the raw
    // pointer to the juce::var, which holds it by reference count from then on, so nothing here
    // may delete it.
    auto object = std::make_unique<juce::DynamicObject>();
    object->setProperty ("optionName", option.optionName);
    object->setProperty ("bars", option.bars);
    object->setProperty ("bpm", option.bpm);
    object->setProperty ("meterNumerator", option.meterNumerator);
    object->setProperty ("meterDenominator", option.meterDenominator);
    object->setProperty ("durationSeconds", option.durationSeconds);
    object->setProperty ("sourceBpm", option.sourceBpm);
    object->setProperty ("sourceMeterNumerator", option.sourceMeterNumerator);
    object->setProperty ("sourceMeterDenominator", option.sourceMeterDenominator);
    object->setProperty ("isExportReady", option.isExportReady);
    object->setProperty ("completeWholeBars", option.completeWholeBars);
    return object.release();
}

juce::var regionToVar (const CalculationResult::OptimisedExportRegion& region)
{
    auto object = std::make_unique<juce::DynamicObject>();
    // The index is stored as plain data. The order of regions on reading comes from their position
    // in the array, not from this number.
    object->setProperty ("regionIndex", region.regionIndex);
    object->setProperty ("regionName", region.regionName);
    object->setProperty ("bars", region.bars);
    object->setProperty ("bpm", region.bpm);
    object->setProperty ("meterNumerator", region.meterNumerator);
    object->setProperty ("meterDenominator", region.meterDenominator);
    object->setProperty ("durationSeconds", region.durationSeconds);
    return object.release();
}

juce::var strategyToVar (const CalculationResult::OptimisedExportStrategy& strategy)
{
    // The regions are turned into an array of objects first, in the order of the vector. A
    // strategy without regions writes an empty array, which reads back as no regions.
    juce::Array<juce::var> regions;
    for (const auto& region : strategy.regions)
        regions.add (regionToVar (region));

    auto object = std::make_unique<juce::DynamicObject>();
    object->setProperty ("strategyName", strategy.strategyName);
    object->setProperty ("recommendationName", strategy.recommendationName);
    object->setProperty ("regions", regions);
    object->setProperty ("bars", strategy.bars);
    object->setProperty ("bpm", strategy.bpm);
    object->setProperty ("meterNumerator", strategy.meterNumerator);
    object->setProperty ("meterDenominator", strategy.meterDenominator);
    object->setProperty ("totalDurationSeconds", strategy.totalDurationSeconds);
    object->setProperty ("startTimeSeconds", strategy.startTimeSeconds);
    object->setProperty ("endTimeSeconds", strategy.endTimeSeconds);
    object->setProperty ("transitionPointSeconds", strategy.transitionPointSeconds);
    object->setProperty ("transitionPercent", strategy.transitionPercent);
    object->setProperty ("notes", strategy.notes);
    object->setProperty ("label", strategy.label);
    object->setProperty ("sourceBpm", strategy.sourceBpm);
    object->setProperty ("sourceMeterNumerator", strategy.sourceMeterNumerator);
    object->setProperty ("sourceMeterDenominator", strategy.sourceMeterDenominator);
    object->setProperty ("isExportReady", strategy.isExportReady);
    object->setProperty ("completeMusicalStructure", strategy.completeMusicalStructure);
    return object.release();
}

// Writes what readSegment reads, key for key. A field added to SegmentData is lost on saving until
// both functions handle it.
juce::var segmentToVar (const SegmentData& segment)
{
    auto object = std::make_unique<juce::DynamicObject>();
    object->setProperty ("id", segment.id);
    object->setProperty ("name", segment.name);
    object->setProperty ("cueName", segment.cueName);
    object->setProperty ("cueNumber", segment.cueNumber);
    object->setProperty ("sourceProjectCueId", segment.sourceProjectCueId);
    object->setProperty ("reelNumber", segment.reelNumber);
    object->setProperty ("hasReelNumber", segment.hasReelNumber);
    object->setProperty ("startTimecode", segment.startTimecode);
    object->setProperty ("endTimecode", segment.endTimecode);
    object->setProperty ("fpsLabel", segment.fpsLabel);
    // The time signature is flattened into two numbers at segment level, and readSegment puts them
    // together again. The same two key names are used inside options, strategies and regions, each
    // within its own object.
    object->setProperty ("meterNumerator", segment.timeSignature.numerator);
    object->setProperty ("meterDenominator", segment.timeSignature.denominator);
    object->setProperty ("tempo", segment.tempo);
    object->setProperty ("bars", segment.bars);
    object->setProperty ("mode", modeToSessionText (segment.mode));
    object->setProperty ("isDurationMode", segment.isDurationMode);
    object->setProperty ("isTapTempoMode", segment.isTapTempoMode);
    object->setProperty ("isMusicalMode", segment.isMusicalMode);
    object->setProperty ("isChained", segment.isChained);
    object->setProperty ("cueOptimiserToleranceBpm", segment.cueOptimiserToleranceBpm);
    object->setProperty ("cueOptimiserTransitionOriginalBars", segment.cueOptimiserTransitionOriginalBars);
    object->setProperty ("cueOptimiserTransitionReversed", segment.cueOptimiserTransitionReversed);
    object->setProperty ("durationSeconds", segment.durationSeconds);
    // The effective values are derived from the entered ones. AppState::replaceSegments recomputes
    // them for the whole list, so the saved ones matter only to code that uses the segments before
    // such a rebuild.
    object->setProperty ("effectiveStartTimecode", segment.effectiveStartTimecode);
    object->setProperty ("effectiveEndTimecode", segment.effectiveEndTimecode);
    object->setProperty ("effectiveDurationSeconds", segment.effectiveDurationSeconds);

    // An absent key is how "no choice" is stored, so reading can tell it from a choice whose
    // numbers are all 0.
    if (segment.selectedPerfectFitOption.has_value())
        object->setProperty ("selectedPerfectFitOption", perfectFitOptionToVar (*segment.selectedPerfectFitOption));

    if (segment.selectedCueOptimiserStrategy.has_value())
        object->setProperty ("selectedCueOptimiserStrategy", strategyToVar (*segment.selectedCueOptimiserStrategy));

    return object.release();
}

// juce::var counts arrays as objects too; a JSON object is what parses into a DynamicObject.
bool isJsonObject (const juce::var& value)
{
    return value.getDynamicObject() != nullptr;
}

// Every known member is assigned whether present or not: a missing number reads 0, a missing
// text empty, a missing flag false.
struct Reader
{
    // Held by reference, so the value being read must outlive the Reader. The read functions below
    // satisfy this by creating it as a local for their own parameter.
    const juce::var& object;

    // The conversions are those of juce::var: a member of another type is converted instead of
    // rejected, so the text "12" reads as 12.
    int integer (const char* key) const { return static_cast<int> (object[key]); }
    double number (const char* key) const { return static_cast<double> (object[key]); }
    bool flag (const char* key) const { return static_cast<bool> (object[key]); }
    juce::String text (const char* key) const { return object[key].toString(); }
};

SelectedPerfectFitOption readPerfectFitOption (const juce::var& object)
{
    // The keys must match perfectFitOptionToVar letter for letter. A mismatch raises no error; the
    // member just takes its value for a missing key.
    const Reader in { object };
    SelectedPerfectFitOption option;
    option.optionName = in.text ("optionName");
    option.bars = in.integer ("bars");
    option.bpm = in.number ("bpm");
    option.meterNumerator = in.integer ("meterNumerator");
    option.meterDenominator = in.integer ("meterDenominator");
    option.durationSeconds = in.number ("durationSeconds");
    option.sourceBpm = in.number ("sourceBpm");
    option.sourceMeterNumerator = in.integer ("sourceMeterNumerator");
    option.sourceMeterDenominator = in.integer ("sourceMeterDenominator");
    option.isExportReady = in.flag ("isExportReady");
    option.completeWholeBars = in.flag ("completeWholeBars");
    return option;
}

CalculationResult::OptimisedExportRegion readRegion (const juce::var& object)
{
    const Reader in { object };
    CalculationResult::OptimisedExportRegion region;
    // The counterpart of regionToVar. Callers pass only values that have already been found to be
    // objects.
    region.regionIndex = in.integer ("regionIndex");
    region.regionName = in.text ("regionName");
    region.bars = in.integer ("bars");
    region.bpm = in.number ("bpm");
    region.meterNumerator = in.integer ("meterNumerator");
    region.meterDenominator = in.integer ("meterDenominator");
    region.durationSeconds = in.number ("durationSeconds");
    return region;
}

CalculationResult::OptimisedExportStrategy readStrategy (const juce::var& object)
{
    const Reader in { object };
    CalculationResult::OptimisedExportStrategy strategy;
    strategy.strategyName = in.text ("strategyName");
    strategy.recommendationName = in.text ("recommendationName");

    // getArray gives a null pointer when the key is missing or holds something else, which leaves
    // the strategy without regions. The rest of the strategy is still read.
    if (const auto* regions = object["regions"].getArray())
        for (const auto& region : *regions)
            if (isJsonObject (region))
                strategy.regions.push_back (readRegion (region));

    strategy.bars = in.integer ("bars");
    strategy.bpm = in.number ("bpm");
    strategy.meterNumerator = in.integer ("meterNumerator");
    strategy.meterDenominator = in.integer ("meterDenominator");
    strategy.totalDurationSeconds = in.number ("totalDurationSeconds");
    strategy.startTimeSeconds = in.number ("startTimeSeconds");
    strategy.endTimeSeconds = in.number ("endTimeSeconds");
    strategy.transitionPointSeconds = in.number ("transitionPointSeconds");
    strategy.transitionPercent = in.number ("transitionPercent");
    strategy.notes = in.text ("notes");
    strategy.label = in.text ("label");
    strategy.sourceBpm = in.number ("sourceBpm");
    strategy.sourceMeterNumerator = in.integer ("sourceMeterNumerator");
    strategy.sourceMeterDenominator = in.integer ("sourceMeterDenominator");
    strategy.isExportReady = in.flag ("isExportReady");
    strategy.completeMusicalStructure = in.flag ("completeMusicalStructure");
    return strategy;
}

SegmentData readSegment (const juce::var& object)
{
    const Reader in { object };
    SegmentData segment;
    // The id is restored as saved, not renumbered. AppState::replaceSegments relies on these ids
    // to find the next free number, while appendSegments overwrites them.
    segment.id = in.integer ("id");
    segment.name = in.text ("name");
    segment.cueName = in.text ("cueName");
    segment.cueNumber = in.text ("cueNumber");
    segment.sourceProjectCueId = in.text ("sourceProjectCueId");
    segment.reelNumber = in.integer ("reelNumber");
    segment.hasReelNumber = in.flag ("hasReelNumber");
    segment.startTimecode = in.text ("startTimecode");
    segment.endTimecode = in.text ("endTimecode");
    segment.fpsLabel = in.text ("fpsLabel");
    segment.timeSignature.numerator = in.integer ("meterNumerator");
    segment.timeSignature.denominator = in.integer ("meterDenominator");
    segment.tempo = in.number ("tempo");
    segment.bars = in.integer ("bars");
    // Goes through the name table, so a segment with no mode becomes barsBeats and older spellings
    // are still understood.
    segment.mode = modeFromSessionText (in.text ("mode"));
    segment.isDurationMode = in.flag ("isDurationMode");
    segment.isTapTempoMode = in.flag ("isTapTempoMode");
    segment.isMusicalMode = in.flag ("isMusicalMode");
    segment.isChained = in.flag ("isChained");
    segment.cueOptimiserToleranceBpm = in.number ("cueOptimiserToleranceBpm");
    segment.cueOptimiserTransitionOriginalBars = in.integer ("cueOptimiserTransitionOriginalBars");
    segment.cueOptimiserTransitionReversed = in.flag ("cueOptimiserTransitionReversed");
    segment.durationSeconds = in.number ("durationSeconds");
    segment.effectiveStartTimecode = in.text ("effectiveStartTimecode");
    segment.effectiveEndTimecode = in.text ("effectiveEndTimecode");
    segment.effectiveDurationSeconds = in.number ("effectiveDurationSeconds");

    // The key may be missing, null or of another type; in each case the optional stays empty. Only
    // an object counts as a stored choice, and its members are then read even if some are absent.
    if (const auto& option = object["selectedPerfectFitOption"]; isJsonObject (option))
        segment.selectedPerfectFitOption = readPerfectFitOption (option);

    if (const auto& strategy = object["selectedCueOptimiserStrategy"]; isJsonObject (strategy))
        segment.selectedCueOptimiserStrategy = readStrategy (strategy);

    return segment;
}
} // namespace

// An empty list is written without complaint, but the result cannot be loaded again, because
// deserializeCalculatorSession refuses a session with no segments.
juce::String serializeCalculatorSession (const std::vector<SegmentData>& segments)
{
    juce::Array<juce::var> segmentArray;
    for (const auto& segment : segments)
        segmentArray.add (segmentToVar (segment));

    auto root = std::make_unique<juce::DynamicObject>();
    root->setProperty ("format", sessionFormat);
    root->setProperty ("formatVersion", sessionFormatVersion);
    root->setProperty ("segments", segmentArray);

    // The var takes over the root object here; root is empty afterwards and must not be used
    // again.
    return JsonWriter::toString (juce::var (root.release()), JsonWriter::Layout::indented);
}

bool deserializeCalculatorSession (const juce::String& text, std::vector<SegmentData>& segments)
{
    // A session written by an earlier version may hold half of a surrogate pair, raw or as an
    // escape: each reads as U+FFFD, so the session restores and its texts are whole characters.
    const auto root = JsonReader::parse (withInvalidUtf8Replaced (text));

    // Comes before the lookups by key. A document whose top level is an array or a plain value is
    // refused here.
    if (! isJsonObject (root))
        return false;

    if (root["format"].toString() != sessionFormat)
        return false;

    // A missing version reads as 0 and is refused like any other number but 1.
    if (static_cast<int> (root["formatVersion"]) != sessionFormatVersion)
        return false;

    // Segments are gathered in a separate vector so that a refusal further down leaves the
    // caller's list as it was.
    std::vector<SegmentData> collected;

    if (const auto* array = root["segments"].getArray())
        for (const auto& element : *array)
            if (isJsonObject (element))
                collected.push_back (readSegment (element));

    // Covers a missing "segments" key, an empty array and an array without objects. Refusing them
    // suits AppState, whose list must hold at least one segment.
    if (collected.empty())
        return false;

    // The only place where the caller's list is written. Whatever it held before is discarded, not
    // merged.
    segments = std::move (collected);
    return true;
}

} // namespace quorvel
