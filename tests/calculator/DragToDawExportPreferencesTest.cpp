/*
 * Checks how the three drag-to-DAW export switches are kept in a JUCE properties file: where it
 * lies, what load() gives without it, what save() puts on disk and when it writes at all. The
 * fixture tests share one properties object held by DragToDawExportPreferences, so SetUp empties
 * both that object and its file first. The last test stands apart and puts different kinds of file
 * system entries under the settings name, in a scratch folder of its own.
 */
#include <gtest/gtest.h>

#include "calculator/DragToDawExportPreferences.h"
#include "support/TestSupport.h"

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using quorvel::DragToDawExportPreferences;
using quorvel::MidiExportOptions;

namespace
{
class DragToDawExportPreferencesTest : public ::testing::Test
{
protected:
    // The two path checks come first because the lines after them destroy settings; a fatal
    // failure here also keeps the test body from running. Clearing comes before deleting, since a
    // change to the properties can itself make JUCE save the file again.
    void SetUp() override
    {
        // The test main points HOME at a scratch folder of this process: never the user's settings.
        ASSERT_TRUE (home().isAChildOf (juce::File::getSpecialLocation (juce::File::tempDirectory)));
        ASSERT_TRUE (settingsFile().isAChildOf (home()));
        DragToDawExportPreferences::properties().clear();
        settingsFile().deleteFile();
    }

    static juce::File home() { return juce::File::getSpecialLocation (juce::File::userHomeDirectory); }

    static juce::File settingsFile() { return DragToDawExportPreferences::properties().getFile(); }

    // Parses the file afresh, bypassing the cached properties, so it shows what is really on disk.
    // A missing or unparsable file and a missing key return two different marker texts, which tell
    // the failures apart in a test's output.
    static juce::String storedValue (const juce::String& key)
    {
        const auto xml = juce::parseXML (settingsFile());
        if (xml == nullptr)
            return "<no file>";
        for (auto* value : xml->getChildIterator())
            if (value->getStringAttribute ("name") == key)
                return value->getStringAttribute ("val");
        return "<no key>";
    }
};
} // namespace

TEST_F (DragToDawExportPreferencesTest, FileIsQuorvelSettingsInTheUserConfigurationFolder)
{
    EXPECT_EQ (settingsFile(),
               home().getChildFile (".config").getChildFile ("Ostrell").getChildFile ("Quorvel.settings"));
}

// With nothing stored the tempo and meter maps are on and markers are off, so load() needs a
// default for each switch and cannot treat an absent key as false.
TEST_F (DragToDawExportPreferencesTest, MissingFileGivesDefaults)
{
    ASSERT_FALSE (settingsFile().exists());
    const auto options = DragToDawExportPreferences::load();
    EXPECT_TRUE (options.exportTempoMap);
    EXPECT_TRUE (options.exportMeterMap);
    EXPECT_FALSE (options.exportMarkers);
}

TEST_F (DragToDawExportPreferencesTest, SavedSwitchesAreOnDiskAtOnceAndLoadBack)
{
    // The values stand in the order tempo map, meter map, markers. All off differs from the
    // defaults in two switches, so a load that fell back to defaults would be noticed.
    const MidiExportOptions allOff { false, false, false };
    DragToDawExportPreferences::save (allOff);

    ASSERT_TRUE (settingsFile().existsAsFile());
    EXPECT_EQ (storedValue ("dragToDaw.exportTempoMap"), "0");
    EXPECT_EQ (storedValue ("dragToDaw.exportMeterMap"), "0");
    EXPECT_EQ (storedValue ("dragToDaw.exportMarkers"), "0");

    // A fresh file object reads what was written, not what the singleton caches.
    juce::PropertiesFile reread (DragToDawExportPreferences::makeOptions());
    EXPECT_EQ (reread.getValue ("dragToDaw.exportMarkers"), "0");

    const auto loaded = DragToDawExportPreferences::load();
    EXPECT_FALSE (loaded.exportTempoMap);
    EXPECT_FALSE (loaded.exportMeterMap);
    EXPECT_FALSE (loaded.exportMarkers);

    DragToDawExportPreferences::save ({ true, false, true });
    EXPECT_EQ (storedValue ("dragToDaw.exportTempoMap"), "1");
    EXPECT_EQ (storedValue ("dragToDaw.exportMarkers"), "1");
}

TEST_F (DragToDawExportPreferencesTest, StoredTextsReadByTheirIntegerValue)
{
    struct Case { const char* text; bool expected; };
    // The text is read as an integer and anything but zero counts as true: "2" is on, while "yes"
    // has no leading digits, gives 0 and is off.
    const Case cases[] = { { "2", true }, { "1", true }, { "0", false }, { "yes", false }, { "", false } };

    for (const auto& c : cases)
    {
        DragToDawExportPreferences::properties().setValue ("dragToDaw.exportMarkers", c.text);
        EXPECT_EQ (DragToDawExportPreferences::load().exportMarkers, c.expected) << c.text;
    }
}

// Deleting the file turns it into a probe for writes. Saving the same three values leaves it
// absent; switching the meter map from false to true is a change and brings it back.
TEST_F (DragToDawExportPreferencesTest, SavingUnchangedSwitchesDoesNotRewriteTheFile)
{
    const MidiExportOptions options { true, false, true };
    DragToDawExportPreferences::save (options);
    ASSERT_TRUE (settingsFile().deleteFile());

    DragToDawExportPreferences::save (options);
    EXPECT_FALSE (settingsFile().exists());

    DragToDawExportPreferences::save ({ true, true, true });
    EXPECT_TRUE (settingsFile().existsAsFile());
}

// Whatever stands under the settings file's name, the settings open at once, read nothing that is
// not a regular settings file, and never write over it.
TEST (DragToDawExportPreferencesFile, OnlyARegularFileOrNoFileIsReadAndWritten)
{
    const quorvel::testing::ScratchFolder scratch ("quorvel-settings-");
    const auto path = [] (const juce::File& f) { return f.getFullPathName().toStdString(); };

    // make puts something under the given path, and used says whether usableSettingsFile should
    // hand that path back or return an empty File.
    struct Case
    {
        const char* name;
        std::function<void (const juce::File&)> make;
        bool used;
    };

    // The last case stretches an empty file to one byte over the limit with truncate, so the size
    // is reached without writing that much data.
    const Case cases[] = {
        { "nothing there yet", [] (const juce::File&) {}, true },
        { "an empty file", [] (const juce::File& f) { ASSERT_TRUE (f.create().wasOk()); }, true },
        { "a settings file", [] (const juce::File& f) { ASSERT_TRUE (f.replaceWithText ("<PROPERTIES/>")); }, true },
        { "a folder", [] (const juce::File& f) { ASSERT_TRUE (f.createDirectory().wasOk()); }, false },
        { "a named pipe", [&path] (const juce::File& f) { ASSERT_EQ (::mkfifo (path (f).c_str(), 0644), 0); }, false },
        { "a link to /dev/zero", [&path] (const juce::File& f) { ASSERT_EQ (::symlink ("/dev/zero", path (f).c_str()), 0); }, false },
        { "a file far larger than settings", [&path] (const juce::File& f)
          {
              ASSERT_TRUE (f.create().wasOk());
              ASSERT_EQ (::truncate (path (f).c_str(), (off_t) DragToDawExportPreferences::maxSettingsFileBytes + 1), 0);
          }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The address difference gives the case's index, which needs c to be a reference into the
        // array. Separate folders case-0 to case-6 keep one entry from standing in the way of the
        // next.
        const auto file = scratch.file (juce::String ("case-") + juce::String (&c - cases)).getChildFile ("Quorvel.settings");
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        c.make (file);
        // lstat looks at the link itself, where stat would report the device behind it. A missing
        // entry gives -1.
        const auto kind = [&path] (const juce::File& f)
        {
            struct stat info {};
            return ::lstat (path (f).c_str(), &info) == 0 ? static_cast<long long> (info.st_mode) : -1LL;
        };
        const auto kindBefore = kind (file);
        const auto sizeBefore = file.getSize();

        const auto used = DragToDawExportPreferences::usableSettingsFile (file);
        EXPECT_EQ (used == file, c.used);
        EXPECT_EQ (used == juce::File(), ! c.used);

        if (used != juce::File() && ! c.used)
            continue; // JUCE would wait on the pipe for good

        {
            // The inner scope ends the properties object, whose destructor may save too, before
            // the file is examined. For a refused entry it was opened with an empty File, so the
            // value has nowhere to go.
            juce::PropertiesFile settings (used, DragToDawExportPreferences::makeOptions());
            settings.setValue ("dragToDaw.exportMarkers", true);
            settings.saveIfNeeded();
        }

        if (c.used)
        {
            EXPECT_TRUE (file.existsAsFile());
            continue;
        }

        // The mode includes the entry's type, so a pipe or link replaced by a regular file would
        // show here.
        EXPECT_EQ (kind (file), kindBefore);
        EXPECT_EQ (file.getSize(), sizeBefore);
    }
}
