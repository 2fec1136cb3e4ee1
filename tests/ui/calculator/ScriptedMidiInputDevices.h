#pragma once

#include "ui/calculator/MidiInputDevices.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace quorvel::testing
{

// Stands in for the machine's MIDI inputs: lists the devices a test scripts, records every open,
// start, stop and close, and plays messages into the started inputs from a thread of its own, as a
// real device calls back on its own thread. Install it with ScopedMidiInputDevices.
class ScriptedMidiInputDevices final : public MidiInputDevices
{
public:
    struct Device
    {
        juce::String name;
        juce::String identifier;
        bool opens = true;
    };

    std::vector<Device> devices;
    // "open <id>", "start <id>", "stop <id>", "close <id>", in the order they happened.
    juce::StringArray events;
    // How often the devices were listed.
    int listings = 0;

    juce::Array<juce::MidiDeviceInfo> getAvailableDevices() override
    {
        ++listings;
        juce::Array<juce::MidiDeviceInfo> list;

        for (const auto& device : devices)
            list.add ({ device.name, device.identifier });

        return list;
    }

    std::unique_ptr<MidiInputConnection> openDevice (const juce::String& identifier,
                                                     juce::MidiInputCallback& callback) override
    {
        events.add ("open " + identifier);

        for (const auto& device : devices)
            if (device.identifier == identifier && device.opens)
                return std::make_unique<Connection> (*this, identifier, callback);

        return {};
    }

    // Delivers the messages to every started input on a new thread and returns once it has ended;
    // what the callback posted is still waiting in the message queue.
    void play (const std::vector<juce::MidiMessage>& messages)
    {
        std::thread deviceThread ([this, messages]
                                  {
                                      for (auto* connection : connections)
                                          if (connection->started)
                                              for (const auto& message : messages)
                                                  connection->callback.handleIncomingMidiMessage (nullptr, message);
                                  });
        deviceThread.join();
    }

    juce::String openIdentifier() const
    {
        for (auto* connection : connections)
            if (connection->started)
                return connection->identifier;

        return {};
    }

private:
    struct Connection final : public MidiInputConnection
    {
        Connection (ScriptedMidiInputDevices& o, juce::String id, juce::MidiInputCallback& c)
            : owner (o), identifier (std::move (id)), callback (c)
        {
            owner.connections.push_back (this);
        }

        ~Connection() override
        {
            owner.events.add ("close " + identifier);
            owner.connections.erase (std::find (owner.connections.begin(), owner.connections.end(), this));
        }

        void start() override
        {
            owner.events.add ("start " + identifier);
            started = true;
        }

        void stop() override
        {
            owner.events.add ("stop " + identifier);
            started = false;
        }

        ScriptedMidiInputDevices& owner;
        juce::String identifier;
        juce::MidiInputCallback& callback;
        bool started = false;
    };

    std::vector<Connection*> connections;
};

} // namespace quorvel::testing
