#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

namespace quorvel
{

// An open MIDI input. Between start() and stop() its messages reach the callback given when it was
// opened, on the device's own thread; destroying it closes the device.
class MidiInputConnection
{
public:
    virtual ~MidiInputConnection() = default;

    virtual void start() = 0;
    // No callback runs once stop() has returned.
    virtual void stop() = 0;
};

// The MIDI inputs of the machine. Screens reach them through midiInputDevices(), so tests can list
// devices of their own and play messages from a thread without a MIDI system on the machine.
class MidiInputDevices
{
public:
    virtual ~MidiInputDevices() = default;

    // Each device's name and identifier, in the order the system reports them.
    virtual juce::Array<juce::MidiDeviceInfo> getAvailableDevices() = 0;

    // Empty when no device has this identifier or it cannot be opened.
    virtual std::unique_ptr<MidiInputConnection> openDevice (const juce::String& identifier,
                                                             juce::MidiInputCallback& callback) = 0;
};

// The devices in force: the system's MIDI inputs unless a ScopedMidiInputDevices replaced them.
MidiInputDevices& midiInputDevices();

// Puts other devices in force for its lifetime (tests), restoring the previous ones after.
class ScopedMidiInputDevices
{
public:
    explicit ScopedMidiInputDevices (MidiInputDevices& replacement);
    ~ScopedMidiInputDevices();

private:
    MidiInputDevices* previous = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ScopedMidiInputDevices)
};

} // namespace quorvel
