/*
 * Turns a cue into the plain text that goes on the clipboard. cueMusicalStructureText writes the
 * cue's own header, then the structure's, then one section per calculator segment. It first tries
 * to line the structure's regions up with the stored session. If that route returns false it has
 * appended nothing, so the route that reads segment names can continue the same text. Both routes
 * walk the region list once from front to back and share the helpers for headings, parts and
 * details.
 */
#include "calculator/CueClipboardText.h"

#include "calculator/CalculatorSessionSnapshot.h"
#include "calculator/PreferredMusicalInterpretation.h"
#include "core/EngineText.h"
#include "core/MusicalDurationFormatter.h"
#include "core/WholeNumberText.h"

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace quorvel
{

namespace
{
    // Model text is read as UTF-8, so names with accents or other non-ASCII characters come
    // through intact.
    juce::String fromModel (const std::string& text)
    {
        return juce::String::fromUTF8 (text.c_str(), static_cast<int> (text.size()));
    }

    // A reel number below 1 is shown as 1 and a blank cue number as a dash, so reel 0 without a
    // number gives "R1 C-".
    juce::String cueIdentityText (const Cue& cue)
    {
        const auto number = fromModel (cue.cueNumber).trim();
        return "R" + juce::String (juce::jmax (1, static_cast<int> (cue.reelNumber))) + " C"
               + (number.isEmpty() ? juce::String ("-") : number);
    }

    // Index 0 gives "Part A" and 25 "Part Z"; from there the label turns into a one-based number,
    // so 26 gives "Part 27".
    juce::String partLabelForIndex (int index)
    {
        if (index >= 0 && index < 26)
            return "Part " + juce::String::charToString (static_cast<juce::juce_wchar> ('A' + index));

        return "Part " + juce::String (index + 1);
    }

    // A chosen optimiser strategy wins over a chosen perfect fit when both are set, and its
    // recommendation name is preferred to the plain strategy name.
    juce::String selectedInterpretationText (const SegmentData& segment)
    {
        if (segment.selectedCueOptimiserStrategy.has_value())
        {
            const auto& strategy = *segment.selectedCueOptimiserStrategy;
            return "Cue Optimiser - "
                   + (strategy.recommendationName.isNotEmpty() ? strategy.recommendationName : strategy.strategyName);
        }

        if (segment.selectedPerfectFitOption.has_value())
            return "Perfect Fit - " + segment.selectedPerfectFitOption->optionName;

        return "Raw Calculator";
    }

    // How many structure regions this session segment accounts for. The lower limit of 1 makes the
    // session walk advance on every segment, even when the interpretation has no regions.
    int expectedMusicalRegionCount (const SegmentData& segment)
    {
        const auto regions = getPreferredInterpretation (segment).regions.size();
        return static_cast<int> (juce::jlimit<std::size_t> (1, static_cast<std::size_t> (std::numeric_limits<int>::max()),
                                                            regions));
    }

    // Reads N from a region named "Segment N", and gives -1 for other names. Callers treat any
    // result below 1 as unnumbered.
    int parseCalculatorSegmentNumber (const MusicalSegment& segment)
    {
        const auto name = fromModel (segment.segmentName).trim();

        if (! name.startsWithIgnoreCase ("Segment "))
            return -1;

        // The first character after the space must be a digit, so "Segment A" or a signed number
        // is turned away before the number is read.
        const auto rest = name.fromFirstOccurrenceOf (" ", false, false).trimStart();

        if (rest.isEmpty() || rest[0] < '0' || rest[0] > '9')
            return -1;

        return readWholeNumber (rest).value;
    }

    // Guesses the strategy from the region names of one run. The two tempo names may sit in
    // different regions, since the flags add up over the whole run; together they outrank a tail.
    // The range must lie inside `segments`.
    juce::String inferOptimiserStrategyName (const std::vector<MusicalSegment>& segments, int firstIndex, int count)
    {
        bool original = false, engineered = false, tail = false;

        for (int i = firstIndex; i < firstIndex + count; ++i)
        {
            const auto name = fromModel (segments[static_cast<std::size_t> (i)].segmentName);
            original = original || name.containsIgnoreCase ("Original Tempo");
            engineered = engineered || name.containsIgnoreCase ("Engineered Tempo");
            tail = tail || name.containsIgnoreCase ("Tail");
        }

        if (original && engineered)
            return "Transition Point";

        return tail ? "Clean Tail Bar" : "Cue Optimiser";
    }

    // The frame rate is used only for the musical length; the other values are printed as the
    // region stores them.
    void appendMusicalSegmentDetails (juce::String& text, const MusicalSegment& region, double framesPerSecond)
    {
        text << "Timecode In: " << fromModel (region.timecodeIn) << "\n"
             << "Timecode Out: " << fromModel (region.timecodeOut) << "\n"
             << "Duration: " << formatFixedDecimals (region.durationSeconds, 3) << " s\n"
             << "\n"
             << "Musical\n"
             << "--------\n"
             << "Length: "
             << formatMusicalDuration (region.durationSeconds, region.bpm, region.meterNumerator,
                                       region.meterDenominator, framesPerSecond)
                    .text
             << "\n"
             << "Tempo: " << formatFixedDecimals (region.bpm, 3) << " BPM\n"
             << "Meter: " << engine::meterText (region.meterNumerator, region.meterDenominator) << "\n"
             << "\n"
             << "Technical\n"
             << "---------\n"
             << "Total Quarter Notes: " << formatFixedDecimals (region.totalBeats, 2) << "\n";
    }

    void appendSectionHeading (juce::String& text, int number, bool severalParts)
    {
        text << "\n--- Segment " << juce::String (number) << (severalParts ? " - Optimised Parts ---" : " ---") << "\n\n";
    }

    // The range from `first` must hold `count` regions. Labels count from the start of the range,
    // so each section begins again at Part A.
    void appendParts (juce::String& text, const std::vector<MusicalSegment>& regions, std::size_t first,
                      std::size_t count, double framesPerSecond)
    {
        for (std::size_t part = 0; part < count; ++part)
        {
            if (part > 0)
                text << "\n";

            text << partLabelForIndex (static_cast<int> (part)) << "\n------\n";
            appendMusicalSegmentDetails (text, regions[first + part], framesPerSecond);
        }
    }

    // Matches session segments to regions by position, not by name. With expected counts of 1 and
    // 3 over four regions, the first segment takes region 0 and the second takes regions 1 to 3.
    // False means the text is unchanged.
    bool appendCalculatorSessionMusicalStructure (juce::String& text, const Cue& cue, const MusicalStructure& structure,
                                                  double framesPerSecond)
    {
        if (! cue.hasCalculatorSession())
            return false;

        std::vector<SegmentData> sessionSegments;

        if (! deserializeCalculatorSession (fromModel (*cue.calculatorSession), sessionSegments) || sessionSegments.empty())
            return false;

        const auto& regions = structure.segments;
        std::size_t cursor = 0;

        for (std::size_t i = 0; i < sessionSegments.size() && cursor < regions.size(); ++i)
        {
            const auto& segment = sessionSegments[i];
            const auto regionsLeft = regions.size() - cursor;
            // The loop condition guarantees at least one region left, which keeps the limits in
            // order. A segment that expects 3 regions with 2 left takes 2.
            const auto partCount = juce::jlimit<std::size_t> (1, regionsLeft,
                                                              static_cast<std::size_t> (expectedMusicalRegionCount (segment)));
            const bool severalParts = segment.selectedCueOptimiserStrategy.has_value() && partCount > 1;

            appendSectionHeading (text, static_cast<int> (juce::jmin<std::size_t> (i + 1, std::numeric_limits<int>::max())),
                                  severalParts);
            text << "Selected Interpretation:\n" << selectedInterpretationText (segment) << "\n\n";

            if (severalParts)
                appendParts (text, regions, cursor, partCount, framesPerSecond);
            else
                appendMusicalSegmentDetails (text, regions[cursor], framesPerSecond);

            // Moves past every region the segment accounts for, including where just one was
            // printed, so the next segment starts at its own first region.
            cursor += partCount;
        }

        return cursor > 0;
    }

    // Rebuilds sections from names alone. A numbered region is a section of its own, and
    // neighbouring unnumbered ones are joined as parts of one. "Segment 1", "Original Tempo",
    // "Engineered Tempo", "Segment 3" becomes sections 1, 2 and 3, with section 2 holding Parts A
    // and B as a Transition Point.
    void appendSegmentNameSections (juce::String& text, const MusicalStructure& structure, double framesPerSecond)
    {
        const auto& regions = structure.segments;
        // Stays at the largest int, because adding one to it would be undefined behaviour.
        const auto numberAfter = [] (int number) { return number == std::numeric_limits<int>::max() ? number : number + 1; };
        int nextExpected = 1;
        std::size_t i = 0;

        while (i < regions.size())
        {
            const auto number = parseCalculatorSegmentNumber (regions[i]);

            if (number >= 1)
            {
                appendSectionHeading (text, number, false);
                appendMusicalSegmentDetails (text, regions[i], framesPerSecond);
                nextExpected = numberAfter (number);
                ++i;
                continue;
            }

            auto runEnd = i;

            // Region i is already known to be unnumbered, so the run holds at least one region and
            // the outer loop always moves on.
            while (runEnd < regions.size() && parseCalculatorSegmentNumber (regions[runEnd]) < 1)
                ++runEnd;

            auto sectionNumber = nextExpected;

            if (runEnd < regions.size())
            {
                const auto following = parseCalculatorSegmentNumber (regions[runEnd]);

                // A gap before the next numbered region puts the run right in front of it:
                // expecting 2 with "Segment 5" following gives 4. Otherwise the expected number
                // stands.
                if (following > nextExpected)
                    sectionNumber = following - 1;
            }

            const auto runLength = runEnd - i;

            if (runLength == 1)
            {
                appendSectionHeading (text, sectionNumber, false);
                appendMusicalSegmentDetails (text, regions[i], framesPerSecond);
            }
            else
            {
                appendSectionHeading (text, sectionNumber, true);
                text << "Selected Interpretation: Cue Optimiser - "
                     << inferOptimiserStrategyName (regions, static_cast<int> (i), static_cast<int> (runLength)) << "\n\n";
                appendParts (text, regions, i, runLength, framesPerSecond);
            }

            nextExpected = numberAfter (sectionNumber);
            i = runEnd;
        }
    }
} // namespace

juce::String formatFixedDecimals (double value, int decimals)
{
    const auto needed = std::snprintf (nullptr, 0, "%.*f", decimals, value);

    if (needed <= 0)
        return {};

    std::string buffer (static_cast<std::size_t> (needed) + 1, '\0');
    std::snprintf (buffer.data(), buffer.size(), "%.*f", decimals, value);
    buffer.resize (static_cast<std::size_t> (needed));
    return juce::String (buffer);
}

juce::String cueTimecodesText (const Cue& cue)
{
    return "Timecode In: " + fromModel (cue.timecodeIn) + "\nTimecode Out: " + fromModel (cue.timecodeOut)
           + "\nDuration: " + formatFixedDecimals (cue.durationSeconds, 3) + " s";
}

// A cue without a structure ends after its header with a short note, which also guards the
// dereference below.
juce::String cueMusicalStructureText (const Cue& cue, double framesPerSecond)
{
    juce::String text;
    text << "Cue: " << cueIdentityText (cue) << " - " << fromModel (cue.cueName) << "\n"
         << "Timecode In: " << fromModel (cue.timecodeIn) << "\n"
         << "Timecode Out: " << fromModel (cue.timecodeOut) << "\n"
         << "Duration: " << formatFixedDecimals (cue.durationSeconds, 3) << " s\n";

    if (! cue.hasMusicalStructure())
        return text + "\nNo musical structure.";

    const auto& structure = *cue.musicalStructure;
    text << "\nMusical Structure:\n"
         << "Timecode In: " << fromModel (structure.timecodeIn) << "\n"
         << "Timecode Out: " << fromModel (structure.timecodeOut) << "\n"
         << "Duration: " << formatFixedDecimals (structure.durationSeconds, 3) << " s\n";

    if (! appendCalculatorSessionMusicalStructure (text, cue, structure, framesPerSecond))
        appendSegmentNameSections (text, structure, framesPerSecond);

    return text;
}

} // namespace quorvel
