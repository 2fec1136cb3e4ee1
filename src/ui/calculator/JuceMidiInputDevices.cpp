/*
 * Lists and opens the system's MIDI inputs through juce::MidiInput, wrapping each opened one in a
 * connection that owns it and passes start and stop on.
 */
#include "ui/calculator/JuceMidiInputDevices.h"

namespace quorvel
{
namespace
{
    class JuceMidiInputConnection final : public MidiInputConnection
    {
    public:
        explicit JuceMidiInputConnection (std::unique_ptr<juce::MidiInput> openedInput)
            : input (std::move (openedInput))
        {
        }

        void start() override { input->start(); }
        void stop() override { input->stop(); }

    private:
        std::unique_ptr<juce::MidiInput> input;
    };
} // namespace

juce::Array<juce::MidiDeviceInfo> JuceMidiInputDevices::getAvailableDevices()
{
    return juce::MidiInput::getAvailableDevices();
}

std::unique_ptr<MidiInputConnection> JuceMidiInputDevices::openDevice (const juce::String& identifier,
                                                                       juce::MidiInputCallback& callback)
{
    auto input = juce::MidiInput::openDevice (identifier, &callback);

    // A failed open gives the caller an empty pointer, so start() and stop() can use input without
    // a null check. An opened device delivers nothing until start() is called.
    if (input == nullptr)
        return {};

    return std::make_unique<JuceMidiInputConnection> (std::move (input));
}

} // namespace quorvel
