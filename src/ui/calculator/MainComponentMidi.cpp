/*
 * Lets a note or controller from a MIDI input tap the tempo. The first listing of devices or a
 * choice in the menu opens the saved input; its messages are posted from the device's thread to
 * the message thread, where they either teach the trigger or are compared with it. Device and
 * trigger are kept in the settings. An input has to be opened or closed before the display is
 * updated, because the text depends on whether one is open.
 */
#include "ui/calculator/MainComponent.h"

#include "calculator/DragToDawExportPreferences.h"

// The MIDI input that taps the tempo: the device choice, learning a trigger and the hand-over of
// messages from the device's thread.
namespace quorvel
{
namespace
{
    constexpr auto identifierKey = "tapTempo.midiInputIdentifier";
    constexpr auto nameKey = "tapTempo.midiInputName";
    constexpr auto typeKey = "tapTempo.tapType";
    constexpr auto channelKey = "tapTempo.tapChannel";
    constexpr auto numberKey = "tapTempo.tapNumber";

    // Item ids start at 1 because a JUCE combo box uses 0 for no selection. Device i has the id 2
    // + i, so three devices take 2 to 4 and a missing one is listed under 5.
    constexpr int noMidiInputItemId = 1;
    constexpr int firstDeviceItemId = 2;

    using TriggerType = MainComponent::MidiTapTrigger::Type;

    juce::String triggerTypeText (TriggerType type)
    {
        switch (type)
        {
            case TriggerType::note: return "note";
            case TriggerType::cc: return "cc";
            case TriggerType::none: break;
        }

        return "none";
    }

    // Reverses triggerTypeText, so the words in both must stay the same. An empty or unknown text
    // becomes none, which isLearned treats as nothing learned.
    TriggerType triggerTypeFromText (const juce::String& text)
    {
        if (text == "note")
            return TriggerType::note;

        if (text == "cc")
            return TriggerType::cc;

        return TriggerType::none;
    }

    // Velocity 0 is a note-off in disguise, so it neither teaches nor taps.
    bool canTap (const juce::MidiMessage& message)
    {
        return message.isNoteOn (false) || message.isController();
    }

    // The saved device's place in the list, or -1. ALSA numbers a device anew when it is plugged in
    // again or the system restarts, so when no identifier matches, the one device that carries the
    // saved name is taken; two devices of that name are ambiguous and count as missing.
    int findSavedDevice (const juce::Array<juce::MidiDeviceInfo>& devices, const juce::String& identifier,
                         const juce::String& name)
    {
        if (identifier.isEmpty())
            return -1;

        // The whole list is searched by identifier before a name is looked at, so an exact match
        // wins over an earlier device of the same name.
        for (int i = 0; i < devices.size(); ++i)
            if (devices.getReference (i).identifier == identifier)
                return i;

        if (name.isEmpty())
            return -1;

        auto found = -1;

        for (int i = 0; i < devices.size(); ++i)
        {
            if (devices.getReference (i).name != name)
                continue;

            if (found >= 0)
                return -1;

            found = i;
        }

        return found;
    }
} // namespace

bool MainComponent::MidiTapTrigger::isLearned() const
{
    // Channels count from 1 but note and controller numbers from 0, hence the two different tests.
    // The defaults used on loading, 0 and -1, both fail here.
    return type != Type::none && channel > 0 && number >= 0;
}

// Compares kind, channel and number but not the velocity or the controller's value, so how hard a
// note is struck makes no difference.
bool MainComponent::MidiTapTrigger::matches (const juce::MidiMessage& message) const
{
    if (! isLearned() || message.getChannel() != channel)
        return false;

    switch (type)
    {
        case Type::note: return message.isNoteOn (false) && message.getNoteNumber() == number;
        case Type::cc: return message.isController() && message.getControllerNumber() == number;
        case Type::none: break;
    }

    return false;
}

juce::String MainComponent::MidiTapTrigger::getDescription() const
{
    if (! isLearned())
        return "MIDI Tap: Not learned";

    // isLearned has ruled out none, so what is not a note is a controller. Note 36 on channel 10
    // reads "MIDI Tap: CH 10 Note 36".
    const auto kind = type == Type::note ? " Note " : " CC ";
    return "MIDI Tap: CH " + juce::String (channel) + kind + juce::String (number);
}

void MainComponent::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    // The device's thread: copy the handle made at construction and the message, touch nothing else.
    juce::MessageManager::callAsync ([target = midiMessageTarget, message]
                                     {
                                         // Runs later, on the message thread. If the screen has
                                         // been deleted meanwhile the handle gives null and the
                                         // message is dropped.
                                         if (auto* screen = target.getComponent())
                                             screen->handleMidiTapMessage (message);
                                     });
}

void MainComponent::handleMidiTapMessage (const juce::MidiMessage& message)
{
    if (! canTap (message))
        return;

    if (midiLearnActive)
    {
        const auto isNote = message.isNoteOn();
        midiTapTrigger.type = isNote ? MidiTapTrigger::Type::note : MidiTapTrigger::Type::cc;
        midiTapTrigger.channel = message.getChannel();
        midiTapTrigger.number = isNote ? message.getNoteNumber() : message.getControllerNumber();
        // The first usable message ends learning, and does so before the display is updated, which
        // would otherwise still say it is waiting. The return below keeps the message that teaches
        // from also counting as a tap.
        midiLearnActive = false;
        saveMidiTapPreferences();
        updateMidiTapDisplay();
        return;
    }

    if (midiTapTrigger.matches (message))
    {
        commitFocusedInputField();
        registerTapTempoTap (TapSession::Source::midi, true);
    }
}

void MainComponent::refreshMidiInputDevices (const juce::Array<juce::MidiDeviceInfo>& devices)
{
    const auto savedIdentifier = midiInputIdentifier;

    // Sends no notification, so that rebuilding the menu is not taken for a choice by the user.
    midiInputCombo.clear (juce::dontSendNotification);
    midiInputCombo.addItem ("No MIDI Input", noMidiInputItemId);

    for (int i = 0; i < devices.size(); ++i)
        midiInputCombo.addItem (devices.getReference (i).name, firstDeviceItemId + i);

    auto selectedId = noMidiInputItemId;

    if (const auto saved = findSavedDevice (devices, savedIdentifier, midiInputName); saved >= 0)
    {
        selectedId = firstDeviceItemId + saved;
    }
    else if (savedIdentifier.isNotEmpty())
    {
        // One past the last device's id, which chooseMidiInputFromCombo recognises as lying
        // outside the list.
        selectedId = firstDeviceItemId + devices.size();
        midiInputCombo.addItem ("Missing: " + (midiInputName.isNotEmpty() ? midiInputName : savedIdentifier),
                                selectedId);
    }

    midiInputCombo.setSelectedId (selectedId, juce::dontSendNotification);
}

void MainComponent::loadMidiTapPreferences()
{
    auto& settings = DragToDawExportPreferences::properties();

    midiInputIdentifier = settings.getValue (identifierKey);
    midiInputName = settings.getValue (nameKey);
    midiTapTrigger.type = triggerTypeFromText (settings.getValue (typeKey));
    midiTapTrigger.channel = settings.getIntValue (channelKey, 0);
    midiTapTrigger.number = settings.getIntValue (numberKey, -1);
}

void MainComponent::prepareMidiInputs()
{
    listMidiInputsOnce();
}

// The flag is set before the devices are asked for, so a call made in the meantime returns at
// once. Later changes to the devices do not run this again.
void MainComponent::listMidiInputsOnce()
{
    if (midiInputsListed)
        return;

    // One list fills the menu and finds the saved device to open.
    midiInputsListed = true;
    const auto devices = midiInputDevices().getAvailableDevices();
    refreshMidiInputDevices (devices);
    openSelectedMidiInput (devices);
    updateMidiTapDisplay();
    refreshEnabledStates();
}

void MainComponent::saveMidiTapPreferences()
{
    auto& settings = DragToDawExportPreferences::properties();

    settings.setValue (identifierKey, midiInputIdentifier);
    settings.setValue (nameKey, midiInputName);
    settings.setValue (typeKey, triggerTypeText (midiTapTrigger.type));
    settings.setValue (channelKey, midiTapTrigger.channel);
    settings.setValue (numberKey, midiTapTrigger.number);
    settings.saveIfNeeded();
}

void MainComponent::openSelectedMidiInput (const juce::Array<juce::MidiDeviceInfo>& devices)
{
    // Comes before the search, so when the saved device is missing no earlier input stays open in
    // its place.
    closeMidiInput();

    const auto saved = findSavedDevice (devices, midiInputIdentifier, midiInputName);

    if (saved < 0)
        return;

    // Found by its name under a new number: that number is what the next save stores.
    midiInputIdentifier = devices.getReference (saved).identifier;
    // When no input comes back the pointer is null, and updateMidiTapDisplay reports the device as
    // missing.
    midiInput = midiInputDevices().openDevice (midiInputIdentifier, *this);

    if (midiInput != nullptr)
        midiInput->start();
}

void MainComponent::closeMidiInput()
{
    if (midiInput == nullptr)
        return;

    midiInput->stop();
    midiInput.reset();
}

void MainComponent::updateMidiTapDisplay()
{
    midiLearnButton.setButtonText (midiLearnActive ? "Learning" : "Learn");

    juce::String text;

    // Waiting for a message takes precedence over a missing device, and that over the trigger,
    // which stays stored while its device is away.
    if (midiLearnActive)
        text = "MIDI Tap: Waiting...";
    else if (midiInputIdentifier.isNotEmpty() && midiInput == nullptr)
        text = "MIDI Tap: Device missing";
    else
        text = midiTapTrigger.getDescription();

    midiTriggerLabel.setText (text, juce::dontSendNotification);
}

void MainComponent::chooseMidiInputFromCombo()
{
    const auto selectedId = midiInputCombo.getSelectedId();
    const auto devices = midiInputDevices().getAvailableDevices();

    // Covers 0, no selection, as well as the "No MIDI Input" item. With the identifier cleared
    // findSavedDevice returns -1, so openSelectedMidiInput only closes the current input.
    if (selectedId <= noMidiInputItemId)
    {
        midiInputIdentifier = {};
        midiInputName = {};
    }
    else
    {
        // The "Missing: " item lies past the list and keeps the saved device.
        if (const auto index = selectedId - firstDeviceItemId; index < devices.size())
        {
            midiInputIdentifier = devices.getReference (index).identifier;
            midiInputName = devices.getReference (index).name;
        }
    }

    saveMidiTapPreferences();
    openSelectedMidiInput (devices);
    updateMidiTapDisplay();
    refreshEnabledStates();
}

} // namespace quorvel
