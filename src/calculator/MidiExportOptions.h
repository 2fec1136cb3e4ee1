#pragma once

namespace quorvel
{

// What a drag-to-DAW tempo map contains.
struct MidiExportOptions
{
    bool exportTempoMap = true;
    bool exportMeterMap = true;
    bool exportMarkers = false;
};

} // namespace quorvel
