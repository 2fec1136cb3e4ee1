#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "calculator/AppState.h"
#include "calculator/CalculatorSessionSnapshot.h"
#include "calculator/MidiTempoMapExporter.h"
#include "calculator/SegmentToCueConverter.h"

// The entry point libFuzzer calls, declared so that its definition has a prototype.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

// A session document arrives inside a project file, so its text may be anything. Whatever it
// holds, reading it, reopening it in the calculator, exporting CSV and converting it back into a
// cue must neither crash nor lose the segments on a second round trip.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), static_cast<int> (size));

    std::vector<quorvel::SegmentData> segments;
    if (! quorvel::deserializeCalculatorSession (text, segments))
        return 0;

    std::vector<quorvel::SegmentData> again;
    if (! quorvel::deserializeCalculatorSession (quorvel::serializeCalculatorSession (segments), again)
        || again.size() != segments.size())
        std::abort();

    quorvel::AppState state;
    state.appendSegments (segments);
    (void) state.buildCsvExport();
    (void) state.getTotalTimelineText();

    const auto conversion = quorvel::SegmentToCueConverter().convert (state.getActiveCueSegments());
    if (conversion.succeeded())
        (void) quorvel::MidiTempoMapExporter().validate (conversion.cue);

    return 0;
}
