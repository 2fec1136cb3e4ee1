/*
 * Follows the MIDI tap trigger of the calculator screen from its saved settings through choosing a
 * device and learning a message to tapping with it. A test writes settings, builds a screen, plays
 * messages through scripted devices and pumps the message loop, because the screen acts on a
 * message only there. Results are read from the controls, from the tap session and from the
 * settings file on disk, which is shared and therefore cleaned before each fixture test. The last
 * test replaces the scripted devices with the real ALSA sequencer and skips itself where there is
 * none.
 */
#include "MainComponentTestAccess.h"
#include "ScriptedMidiInputDevices.h"

#include "calculator/DragToDawExportPreferences.h"
#include "ui/RecordingDesktopServices.h"
#include "ui/calculator/JuceMidiInputDevices.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

namespace quorvel
{
namespace
{
    using Trigger = MainComponent::MidiTapTrigger;
    using TriggerType = Trigger::Type;
    using testing::RecordingDesktopServices;
    using testing::ScriptedMidiInputDevices;

    // The same keys that saveMidiSettings() writes. A key added there has to be added here as
    // well, or its value leaks into the next test.
    const char* const midiKeys[] = { "tapTempo.midiInputIdentifier", "tapTempo.midiInputName", "tapTempo.tapType",
                                     "tapTempo.tapChannel", "tapTempo.tapNumber" };

    juce::PropertiesFile& settings()
    {
        return DragToDawExportPreferences::properties();
    }

    // What the file on disk holds under a key, read apart from the properties object.
    std::optional<juce::String> storedValue (const juce::String& key)
    {
        // A file that is missing or cannot be parsed gives a null document, and the result is then
        // nullopt, as for an absent key. That is not equal to an empty string, so a check against
        // "" also proves that the key is in the file.
        if (const auto xml = juce::parseXML (settings().getFile()))
            for (auto* value : xml->getChildIterator())
                if (value->getStringAttribute ("name") == key)
                    return value->getStringAttribute ("val");

        return std::nullopt;
    }

    // The defaults describe a trigger that was never learned. The number is -1 because 0 is a
    // valid note and controller.
    void saveMidiSettings (const juce::String& identifier, const juce::String& name, const juce::String& type = {},
                           int channel = 0, int number = -1)
    {
        settings().setValue ("tapTempo.midiInputIdentifier", identifier);
        settings().setValue ("tapTempo.midiInputName", name);
        settings().setValue ("tapTempo.tapType", type);
        settings().setValue ("tapTempo.tapChannel", channel);
        settings().setValue ("tapTempo.tapNumber", number);
        // Writes the file now, so that storedValue() sees these values and not those of an earlier
        // test.
        settings().saveIfNeeded();
    }

    class MidiTapTriggerTest : public ::testing::Test
    {
    protected:
        // The settings outlive a test, so a device or trigger saved by the previous one would
        // otherwise be found by the next screen.
        void SetUp() override
        {
            for (const auto* key : midiKeys)
                settings().removeValue (key);

            settings().saveIfNeeded();
        }

        // By default the screen then does what its window has it do once painted.
        void build (bool windowPainted = true)
        {
            // Call destroy() before building again: the new screen is constructed before the
            // assignment releases the old one, and both would be alive at once.
            screen = std::make_unique<MainComponent>();
            access = std::make_unique<MainComponentTestAccess> (*screen);

            // Passing false leaves this step to the test, which can then see what the constructor
            // alone does.
            if (windowPainted)
                screen->prepareMidiInputs();
        }

        void destroy()
        {
            // The access object refers to the screen, so it goes first.
            access.reset();
            screen.reset();
        }

        void useTapTempoInput()
        {
            access->state().updateActiveSegment ([] (SegmentData& segment)
                                                 { segment.isDurationMode = segment.isTapTempoMode = true; });
            RecordingDesktopServices::pumpMessages();
        }

        // The synchronous notification runs the screen's handler before this returns, so no pump
        // is needed.
        void chooseItem (int itemId) { access->midiCombo().setSelectedId (itemId, juce::sendNotificationSync); }

        void clickLearn()
        {
            // The click is only posted here; the pump delivers it.
            access->learnButton().triggerClick();
            RecordingDesktopServices::pumpMessages();
        }

        void play (const std::vector<juce::MidiMessage>& messages)
        {
            // Playing hands the messages over as a device would, and the pump lets the screen act
            // on them. A test that wants the moment in between calls midi.play itself.
            midi.play (messages);
            RecordingDesktopServices::pumpMessages();
        }

        juce::StringArray comboItems() const
        {
            juce::StringArray items;

            // Each entry is the item's id and its text, such as "2 Pad". Id 1 is the choice of no
            // device, the devices follow from 2 in listed order, and a missing device comes last.
            for (int i = 0; i < access->midiCombo().getNumItems(); ++i)
                items.add (juce::String (access->midiCombo().getItemId (i)) + " " + access->midiCombo().getItemText (i));

            return items;
        }

        juce::String triggerText() const { return access->midiTrigger().getText(); }

        // Pumps the message loop until the condition holds or about ten seconds passed.
        static bool waitFor (const std::function<bool()>& condition)
        {
            // Stops as soon as the condition holds. It is asked once more after the loop, so that
            // the effect of the last pump still counts.
            for (int i = 0; i < 500 && ! condition(); ++i)
                RecordingDesktopServices::pumpMessages();

            return condition();
        }

        // The fakes are declared before the screen, so when a test ends early the screen is still
        // destroyed first and closes its input while they exist.
        RecordingDesktopServices desktop;
        ScopedDesktopServices scopedDesktop { desktop };
        ScriptedMidiInputDevices midi;
        ScopedMidiInputDevices scopedMidi { midi };
        std::unique_ptr<MainComponent> screen;
        std::unique_ptr<MainComponentTestAccess> access;
    };
} // namespace

TEST (MidiTapTriggerValue, LearnedMatchesAndDescribes)
{
    // Learned means a type other than none, a channel of at least 1 and a number of at least 0.
    // Note 0 on channel 10 is therefore learned, while note 60 on channel 0 is not.
    struct Case
    {
        Trigger trigger;
        bool learned;
        const char* description;
    };

    const Case cases[] = {
        { {}, false, "MIDI Tap: Not learned" },
        { { TriggerType::note, 1, 60 }, true, "MIDI Tap: CH 1 Note 60" },
        { { TriggerType::cc, 16, 64 }, true, "MIDI Tap: CH 16 CC 64" },
        { { TriggerType::note, 10, 0 }, true, "MIDI Tap: CH 10 Note 0" },
        { { TriggerType::note, 0, 60 }, false, "MIDI Tap: Not learned" },
        { { TriggerType::cc, 1, -1 }, false, "MIDI Tap: Not learned" },
        { { TriggerType::none, 1, 60 }, false, "MIDI Tap: Not learned" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (c.trigger.isLearned(), c.learned) << c.description;
        EXPECT_EQ (c.trigger.getDescription(), c.description);
    }

    const Trigger note { TriggerType::note, 10, 36 };
    const Trigger cc { TriggerType::cc, 1, 64 };
    // Its type and number fit the message tried below, so only the channel of 0 can be what
    // rejects it.
    const Trigger unlearned { TriggerType::cc, 0, 64 };

    struct Match
    {
        const Trigger& trigger;
        juce::MidiMessage message;
        bool matches;
        const char* what;
    };

    // In MIDI a note on with velocity 0 means note off, so it does not match. A controller matches
    // at any value, so a pedal sending 127 when pressed and 0 when released matches both times.
    const Match matches[] = {
        { note, juce::MidiMessage::noteOn (10, 36, (juce::uint8) 100), true, "note on" },
        { note, juce::MidiMessage::noteOn (10, 36, (juce::uint8) 0), false, "velocity 0" },
        { note, juce::MidiMessage::noteOff (10, 36), false, "note off" },
        { note, juce::MidiMessage::noteOn (9, 36, (juce::uint8) 100), false, "other channel" },
        { note, juce::MidiMessage::noteOn (10, 37, (juce::uint8) 100), false, "other note" },
        { note, juce::MidiMessage::controllerEvent (10, 36, 100), false, "controller of the note's number" },
        { cc, juce::MidiMessage::controllerEvent (1, 64, 0), true, "value 0" },
        { cc, juce::MidiMessage::controllerEvent (1, 64, 127), true, "value 127" },
        { cc, juce::MidiMessage::controllerEvent (2, 64, 0), false, "other channel" },
        { cc, juce::MidiMessage::controllerEvent (1, 65, 0), false, "other controller" },
        { cc, juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), false, "note of the controller's number" },
        { cc, juce::MidiMessage::pitchWheel (1, 64), false, "pitch bend" },
        { unlearned, juce::MidiMessage::controllerEvent (1, 64, 0), false, "channel 0 never learned" },
    };

    for (const auto& m : matches)
        EXPECT_EQ (m.trigger.matches (m.message), m.matches) << m.what;
}

TEST_F (MidiTapTriggerTest, FirstStartHasNoDeviceAndNothingLearned)
{
    midi.devices = { { "Pad", "24-0" } };
    build();

    EXPECT_EQ (comboItems(), juce::StringArray ({ "1 No MIDI Input", "2 Pad" }));
    EXPECT_EQ (access->midiCombo().getSelectedId(), 1);
    // A device is present, but with none saved the screen opens none by itself.
    EXPECT_TRUE (midi.events.isEmpty());
    EXPECT_EQ (triggerText(), "MIDI Tap: Not learned");
    EXPECT_EQ (access->learnButton().getButtonText(), "Learn");
}

// Listing the inputs starts the system's MIDI service, which is slow: a screen lists them when its
// tap tempo input first shows or its window has been painted, whichever comes first, and only once.
TEST_F (MidiTapTriggerTest, InputsAreListedOnceWhenTheTapTempoInputShowsOrTheWindowIsPainted)
{
    midi.devices = { { "Keys", "20-0" }, { "Pad", "24-0" } };
    saveMidiSettings ("24-0", "Pad", "note", 10, 36);

    // The lambdas capture the fixture and not a screen, so they act on whichever screen is current
    // when called.
    const std::function<void()> roads[] = {
        [this] { useTapTempoInput(); },
        [this] { screen->prepareMidiInputs(); },
    };

    for (int first = 0; first < 2; ++first)
    {
        SCOPED_TRACE (first == 0 ? "tap tempo input first" : "window painted first");
        // The counters belong to the fake, which lives through both passes, so they start from
        // zero for each screen.
        midi.listings = 0;
        midi.events.clear();
        build (false);
        // Building the screen must not list or open anything, even with a device saved.
        EXPECT_EQ (midi.listings, 0);
        EXPECT_TRUE (midi.events.isEmpty());

        roads[first]();
        EXPECT_EQ (midi.listings, 1);
        EXPECT_EQ (midi.openIdentifier(), "24-0");
        EXPECT_EQ (comboItems(), juce::StringArray ({ "1 No MIDI Input", "2 Keys", "3 Pad" }));
        EXPECT_EQ (access->midiCombo().getSelectedId(), 3);
        EXPECT_EQ (triggerText(), "MIDI Tap: CH 10 Note 36");

        // The other way in now finds the inputs already listed, so the count stays at 1.
        roads[1 - first]();
        EXPECT_EQ (midi.listings, 1);
        useTapTempoInput();
        EXPECT_TRUE (access->learnButton().isEnabled());
        destroy();
    }
}

TEST_F (MidiTapTriggerTest, SettingsFormTheTriggerExactlyAsStored)
{
    struct Case
    {
        const char* type;
        int channel;
        int number;
        const char* label;
    };

    const Case cases[] = {
        { "note", 3, 40, "MIDI Tap: CH 3 Note 40" },
        { "cc", 16, 0, "MIDI Tap: CH 16 CC 0" },
        { "Note", 3, 40, "MIDI Tap: Not learned" },
        { "none", 3, 40, "MIDI Tap: Not learned" },
        { "", 3, 40, "MIDI Tap: Not learned" },
        { "note", 0, 40, "MIDI Tap: Not learned" },
        { "cc", 2, -1, "MIDI Tap: Not learned" },
    };

    for (const auto& c : cases)
    {
        // With no device saved the label depends on the trigger alone and cannot read "Device
        // missing".
        saveMidiSettings ({}, {}, c.type, c.channel, c.number);
        build();
        EXPECT_EQ (triggerText(), c.label) << c.type << " " << c.channel << " " << c.number;
        // Channel and number are kept as stored even when the type makes the trigger unusable.
        EXPECT_EQ (access->trigger().channel, c.channel);
        EXPECT_EQ (access->trigger().number, c.number);
        destroy();
    }
}

// ALSA numbers a device anew on replug or restart: a device is found by its identifier first, then
// as the only device of its saved name; anything else is the "Missing: " item.
TEST_F (MidiTapTriggerTest, SavedDeviceIsFoundByIdentifierThenByItsOnlyName)
{
    using Devices = std::vector<ScriptedMidiInputDevices::Device>;

    struct Case
    {
        const char* what;
        Devices devices;
        // When this is empty, the missing item shows the saved identifier instead, as in "Missing:
        // 24-0".
        const char* savedName;
        juce::StringArray items;
        int selectedId;
        // The identifier of the device that ends up open, or empty when none does.
        const char* opened;
        const char* label;
    };

    // The saved identifier is 24-0 in every row. With one "Pad" at 28-0 the name decides and that
    // device is opened; with two, the name is ambiguous and neither is. A device that is listed
    // but refuses to open stays selected under its own name, without a "Missing: " item, yet the
    // label still reports it as missing.
    const Case cases[] = {
        { "identifier", { { "Keys", "20-0" }, { "Pad", "24-0" } }, "Pad", { "1 No MIDI Input", "2 Keys", "3 Pad" }, 3,
          "24-0", "MIDI Tap: CH 10 Note 36" },
        { "identifier before name", { { "Pad", "28-0" }, { "Renamed", "24-0" } }, "Pad",
          { "1 No MIDI Input", "2 Pad", "3 Renamed" }, 3, "24-0", "MIDI Tap: CH 10 Note 36" },
        { "renumbered", { { "Keys", "20-0" }, { "Pad", "28-0" } }, "Pad", { "1 No MIDI Input", "2 Keys", "3 Pad" }, 3,
          "28-0", "MIDI Tap: CH 10 Note 36" },
        { "two of the name", { { "Pad", "28-0" }, { "Pad", "29-0" } }, "Pad",
          { "1 No MIDI Input", "2 Pad", "3 Pad", "4 Missing: Pad" }, 4, "", "MIDI Tap: Device missing" },
        { "gone", { { "Keys", "20-0" } }, "Pad", { "1 No MIDI Input", "2 Keys", "3 Missing: Pad" }, 3, "",
          "MIDI Tap: Device missing" },
        { "gone, no name", { { "Keys", "20-0" } }, "", { "1 No MIDI Input", "2 Keys", "3 Missing: 24-0" }, 3, "",
          "MIDI Tap: Device missing" },
        { "no devices", {}, "Pad", { "1 No MIDI Input", "2 Missing: Pad" }, 2, "", "MIDI Tap: Device missing" },
        { "listed, will not open", { { "Pad", "24-0", false } }, "Pad", { "1 No MIDI Input", "2 Pad" }, 2, "",
          "MIDI Tap: Device missing" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        midi.devices = c.devices;
        midi.events.clear();
        saveMidiSettings ("24-0", c.savedName, "note", 10, 36);
        build();
        useTapTempoInput();

        EXPECT_EQ (comboItems(), c.items);
        EXPECT_EQ (access->midiCombo().getSelectedId(), c.selectedId);
        EXPECT_EQ (midi.openIdentifier(), c.opened);
        EXPECT_EQ (triggerText(), c.label);
        // Learning needs an open input, so the button follows whether one was opened and not what
        // the combo box shows.
        EXPECT_EQ (access->learnButton().isEnabled(), juce::String (c.opened).isNotEmpty());

        // A device found under a new number keeps the old one on disk until the next save.
        EXPECT_EQ (storedValue ("tapTempo.midiInputIdentifier"), "24-0");
        // Learning a message saves the device along with the trigger, so in the renumbered case
        // the identifier on disk goes from 24-0 to 28-0.
        clickLearn();
        play ({ juce::MidiMessage::controllerEvent (2, 7, 1) });

        // Without an open input nothing was learned, so there is no new save to look for.
        if (access->midiInputOpen())
        {
            EXPECT_EQ (storedValue ("tapTempo.midiInputIdentifier"), c.opened);
            EXPECT_EQ (storedValue ("tapTempo.tapType"), "cc");
        }

        destroy();
        // Destroying the screen has to close its input, or the next case would start with a device
        // still open.
        EXPECT_EQ (midi.openIdentifier(), "");
    }
}

TEST_F (MidiTapTriggerTest, ChoosingADeviceSavesAndReopensAndKeepsTheTrigger)
{
    midi.devices = { { "Keys", "20-0" }, { "Pad", "24-0" } };
    saveMidiSettings ("24-0", "Pad", "cc", 1, 64);
    build();
    useTapTempoInput();
    ASSERT_EQ (midi.openIdentifier(), "24-0");
    // Drops the opening of the saved device, so the list below holds only what the choice caused.
    midi.events.clear();

    chooseItem (2);
    // The old input is stopped and closed before the new one is opened, so two are never open
    // together.
    EXPECT_EQ (midi.events, juce::StringArray ({ "stop 24-0", "close 24-0", "open 20-0", "start 20-0" }));
    EXPECT_EQ (storedValue ("tapTempo.midiInputIdentifier"), "20-0");
    EXPECT_EQ (storedValue ("tapTempo.midiInputName"), "Keys");
    EXPECT_TRUE (access->learnButton().isEnabled());

    chooseItem (1);
    EXPECT_EQ (midi.openIdentifier(), "");
    // Choosing no device stores empty values instead of removing the keys, and the learned trigger
    // stays for the next device.
    EXPECT_EQ (storedValue ("tapTempo.midiInputIdentifier"), "");
    EXPECT_EQ (storedValue ("tapTempo.midiInputName"), "");
    EXPECT_EQ (storedValue ("tapTempo.tapType"), "cc");
    EXPECT_EQ (storedValue ("tapTempo.tapChannel"), "1");
    EXPECT_EQ (storedValue ("tapTempo.tapNumber"), "64");
    // No device is wanted now, so the label shows the trigger again and does not call anything
    // missing.
    EXPECT_EQ (triggerText(), "MIDI Tap: CH 1 CC 64");
    EXPECT_FALSE (access->learnButton().isEnabled());
}

TEST_F (MidiTapTriggerTest, ChoosingTheMissingItemKeepsTheSavedDevice)
{
    midi.devices = { { "Keys", "20-0" } };
    saveMidiSettings ("24-0", "Pad");
    build();
    ASSERT_EQ (access->midiCombo().getText(), "Missing: Pad");

    // The combo box reports a choice only when it changes, so the action is run as a choice would.
    settings().setValue ("tapTempo.midiInputName", "changed behind the screen's back");
    // Runs the handler with the missing item still selected, which has to save the device the
    // screen remembers.
    access->midiCombo().onChange();

    EXPECT_EQ (storedValue ("tapTempo.midiInputIdentifier"), "24-0");
    // The name changed above is overwritten, which shows that the handler did save and did not
    // simply leave the file alone.
    EXPECT_EQ (storedValue ("tapTempo.midiInputName"), "Pad");
    EXPECT_EQ (midi.openIdentifier(), "");
    EXPECT_EQ (triggerText(), "MIDI Tap: Device missing");
}

TEST_F (MidiTapTriggerTest, LearningTakesTheNextNoteOnOrControllerAndIsNotATap)
{
    midi.devices = { { "Pad", "24-0" } };
    saveMidiSettings ("24-0", "Pad");
    build();
    useTapTempoInput();
    clickLearn();
    ASSERT_EQ (access->learnButton().getButtonText(), "Learning");
    ASSERT_EQ (triggerText(), "MIDI Tap: Waiting...");

    // None of these may end the learning. The first is a note on by its status, but velocity 0
    // makes it a note off.
    play ({ juce::MidiMessage::noteOn (10, 36, (juce::uint8) 0), juce::MidiMessage::noteOff (10, 36),
            juce::MidiMessage::pitchWheel (10, 9000), juce::MidiMessage::aftertouchChange (10, 36, 50),
            juce::MidiMessage::programChange (10, 3), juce::MidiMessage::midiClock() });

    EXPECT_TRUE (access->learning());
    EXPECT_EQ (access->learnButton().getButtonText(), "Learning");
    EXPECT_EQ (triggerText(), "MIDI Tap: Waiting...");
    EXPECT_EQ (storedValue ("tapTempo.tapType"), "");

    // Copied before the note arrives, to show below that the learned message left the segment's
    // length alone.
    const auto before = access->state().getActiveSegment();
    play ({ juce::MidiMessage::noteOn (10, 36, (juce::uint8) 100) });

    EXPECT_FALSE (access->learning());
    EXPECT_EQ (access->learnButton().getButtonText(), "Learn");
    EXPECT_EQ (triggerText(), "MIDI Tap: CH 10 Note 36");
    EXPECT_EQ (storedValue ("tapTempo.tapType"), "note");
    EXPECT_EQ (storedValue ("tapTempo.tapChannel"), "10");
    EXPECT_EQ (storedValue ("tapTempo.tapNumber"), "36");
    // The message that teaches the trigger is used up by learning; only a later one taps.
    EXPECT_EQ (access->tapSession().getTapCount(), 0);
    EXPECT_EQ (access->state().getActiveSegment().durationSeconds, before.durationSeconds);

    // A controller at value 0 teaches too, in either view.
    clickLearn();
    // Learning goes on in the project view, although a matching message does not tap there.
    access->showView (MainComponent::AppViewMode::project);
    play ({ juce::MidiMessage::controllerEvent (5, 64, 0) });
    EXPECT_EQ (triggerText(), "MIDI Tap: CH 5 CC 64");
}

TEST_F (MidiTapTriggerTest, LearningOutlastsChoosingNoDevice)
{
    midi.devices = { { "Pad", "24-0" } };
    saveMidiSettings ("24-0", "Pad");
    build();
    useTapTempoInput();
    clickLearn();

    // Closes the input while learning is still on; the screen has to stay in that state with
    // nothing to listen to.
    chooseItem (1);
    EXPECT_EQ (access->learnButton().getButtonText(), "Learning");
    EXPECT_EQ (triggerText(), "MIDI Tap: Waiting...");

    // Selecting the device opens it again, and its next message ends the learning begun before the
    // change.
    chooseItem (2);
    play ({ juce::MidiMessage::controllerEvent (3, 20, 9) });
    EXPECT_EQ (triggerText(), "MIDI Tap: CH 3 CC 20");
}

TEST_F (MidiTapTriggerTest, MatchingMessagesTapInTapTempoInputOfTheCalculatorView)
{
    midi.devices = { { "Pad", "24-0" } };
    saveMidiSettings ("24-0", "Pad", "cc", 1, 64);
    build();

    // The message matches the trigger, but the active segment is not in tap tempo input yet.
    play ({ juce::MidiMessage::controllerEvent (1, 64, 0) });
    EXPECT_EQ (access->tapSession().getTapCount(), 0) << "not in Tap Tempo input";

    useTapTempoInput();
    // Only the first and the last match, one at value 0 and one at 127. The three between differ
    // in channel, controller number or kind of message, hence two taps.
    play ({ juce::MidiMessage::controllerEvent (1, 64, 0), juce::MidiMessage::controllerEvent (2, 64, 0),
            juce::MidiMessage::controllerEvent (1, 65, 0), juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100),
            juce::MidiMessage::controllerEvent (1, 64, 127) });
    EXPECT_EQ (access->tapSession().getTapCount(), 2);
    EXPECT_EQ (access->tapSession().getTapSource(), TapSession::Source::midi);

    access->showView (MainComponent::AppViewMode::project);
    play ({ juce::MidiMessage::controllerEvent (1, 64, 0) });
    EXPECT_EQ (access->tapSession().getTapCount(), 2) << "Project view";
}

TEST_F (MidiTapTriggerTest, MessagePostedBeforeTheScreenIsDestroyedIsDropped)
{
    midi.devices = { { "Pad", "24-0" } };
    saveMidiSettings ("24-0", "Pad");
    build();
    useTapTempoInput();
    clickLearn();

    // The device thread has posted; the screen goes before the message loop hands it over.
    midi.play ({ juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) });
    // The note went in through midi.play and not the fixture's play(), whose pump would have
    // delivered it before this point.
    destroy();
    EXPECT_EQ (midi.events, juce::StringArray ({ "open 24-0", "start 24-0", "stop 24-0", "close 24-0" }));
    // Gives the posted message its chance to arrive once the screen is gone; it must neither reach
    // the dead screen nor save a trigger.
    RecordingDesktopServices::pumpMessages();

    // Still the empty type written at the start, so the note was not learned.
    EXPECT_EQ (storedValue ("tapTempo.tapType"), "");
}

// The one road through the system's MIDI: a port this process creates is an ALSA input like any
// other, so the screen opens it, learns a note sent through it and taps with the next one.
TEST_F (MidiTapTriggerTest, LearnsAndTapsThroughTheSystemSequencer)
{
    // Checked before JUCE is asked: without a sequencer its ALSA client is never released.
    if (const auto seq = ::open ("/dev/snd/seq", O_RDWR | O_CLOEXEC); seq < 0)
        GTEST_SKIP() << "no ALSA sequencer here: /dev/snd/seq cannot be opened (" << std::strerror (errno) << ")";
    else
        ::close (seq);

    // The process id keeps the name apart from that of another test run on the same machine, which
    // matters because a device may also be found by its name.
    const auto portName = "Quorvel tap test " + juce::String (::getpid());
    auto output = juce::MidiOutput::createNewDevice (portName);

    if (output == nullptr)
        GTEST_SKIP() << "the ALSA sequencer refused to create a port";

    JuceMidiInputDevices system;
    ScopedMidiInputDevices useSystem { system };
    saveMidiSettings (output->getIdentifier(), portName);
    build();
    // The rest of the test needs an open input, so it stops here if there is none.
    ASSERT_TRUE (access->midiInputOpen()) << output->getIdentifier();
    EXPECT_EQ (access->midiCombo().getText(), portName);

    useTapTempoInput();
    clickLearn();
    // This travels through the system and arrives at an unknown time, so the test waits for the
    // effect instead of pumping a fixed number of times.
    output->sendMessageNow (juce::MidiMessage::noteOn (4, 61, (juce::uint8) 90));
    ASSERT_TRUE (waitFor ([this] { return ! access->learning(); }));
    EXPECT_EQ (triggerText(), "MIDI Tap: CH 4 Note 61");
    EXPECT_EQ (access->tapSession().getTapCount(), 0);

    // The same note again: learning is over, so this time it matches the trigger and taps.
    output->sendMessageNow (juce::MidiMessage::noteOn (4, 61, (juce::uint8) 90));
    EXPECT_TRUE (waitFor ([this] { return access->tapSession().getTapCount() == 1; }));
    EXPECT_EQ (access->tapSession().getTapSource(), TapSession::Source::midi);
    // The screen has to close its input before the system devices and the output port, both local
    // to this test, go out of scope. The fixture would destroy it only after them.
    destroy();
}

} // namespace quorvel
