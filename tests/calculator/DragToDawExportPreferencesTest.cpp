#include <gtest/gtest.h>

#include "calculator/DragToDawExportPreferences.h"

using quorvel::DragToDawExportPreferences;
using quorvel::MidiExportOptions;

namespace
{
class DragToDawExportPreferencesTest : public ::testing::Test
{
protected:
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
    const Case cases[] = { { "2", true }, { "1", true }, { "0", false }, { "yes", false }, { "", false } };

    for (const auto& c : cases)
    {
        DragToDawExportPreferences::properties().setValue ("dragToDaw.exportMarkers", c.text);
        EXPECT_EQ (DragToDawExportPreferences::load().exportMarkers, c.expected) << c.text;
    }
}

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
