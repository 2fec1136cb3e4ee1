/*
 * Answers with the replacement while a scope has one in force; nested scopes must end in reverse
 * order, because each restores the pointer it found.
 */
#include "ui/calculator/MidiInputDevices.h"

#include "ui/calculator/JuceMidiInputDevices.h"

namespace quorvel
{
namespace
{
    MidiInputDevices* replacement = nullptr;
} // namespace

MidiInputDevices& midiInputDevices()
{
    // Constructed on the first call, even while a replacement is in force.
    static JuceMidiInputDevices systemDevices;
    return replacement != nullptr ? *replacement : systemDevices;
}

ScopedMidiInputDevices::ScopedMidiInputDevices (MidiInputDevices& devices)
    : previous (replacement)
{
    replacement = &devices;
}

ScopedMidiInputDevices::~ScopedMidiInputDevices()
{
    replacement = previous;
}

} // namespace quorvel
