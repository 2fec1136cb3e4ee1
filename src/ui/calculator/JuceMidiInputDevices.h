#pragma once

#include "ui/calculator/MidiInputDevices.h"

namespace quorvel
{

// The system's MIDI inputs through juce::MidiInput (ALSA's sequencer on Linux).
class JuceMidiInputDevices final : public MidiInputDevices
{
public:
    juce::Array<juce::MidiDeviceInfo> getAvailableDevices() override;
    std::unique_ptr<MidiInputConnection> openDevice (const juce::String& identifier,
                                                     juce::MidiInputCallback& callback) override;
};

} // namespace quorvel
