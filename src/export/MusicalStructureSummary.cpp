/*
 * Walks a cue's segments once, adding up the bars and clearing the meter and tempo flags on a
 * mismatch; an empty list keeps the defaults.
 */
#include "export/MusicalStructureSummary.h"

#include "core/SameMusicalValue.h"

namespace quorvel
{

MusicalStructureSummary summariseMusicalStructure (const std::vector<MusicalSegment>& segments)
{
    MusicalStructureSummary summary;

    for (size_t i = 0; i < segments.size(); ++i)
    {
        const auto& segment = segments[i];
        summary.totalBars += segment.bars;

        if (i == 0)
            continue;

        const auto& first = segments.front();
        // A flag that has turned false stays false: 4/4, 3/4, 4/4 ends with sameMeter false.
        summary.sameMeter = summary.sameMeter && segment.meterNumerator == first.meterNumerator
                                              && segment.meterDenominator == first.meterDenominator;
        summary.sameTempo = summary.sameTempo && sameMusicalValue (segment.bpm, first.bpm);
    }

    return summary;
}

} // namespace quorvel
