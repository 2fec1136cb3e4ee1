/*
 * Checks how a project becomes JSON text and comes back, and which documents are refused on the
 * way. Most tests start from makeValidProject, write it with ProjectSerializer, and then look at
 * the text, at its parsed form or at the project read from it. Documents the writer cannot produce
 * are made by editing a written one as a JSON tree and turning it back into text. Refusals are
 * checked by their exact messages, so a change of wording in the reader or the migration service
 * has to be made here too. The migration step is also called directly, on small documents that
 * hold little but a version.
 */
#include <gtest/gtest.h>

#include "core/JsonWriter.h"
#include "project/ProjectMigrationService.h"
#include "project/ProjectSerializer.h"
#include "project/ProjectTestData.h"

#include <cstring>

namespace quorvel
{
namespace
{
using namespace quorvel::testing;

// Returns the keys in the order the object stores them, which for a parsed document is the order
// in the text. Comparing the result with a list therefore checks order as well as presence. A
// value that is not an object gives an empty list, so a missing part of the document fails the
// comparison instead of crashing.
juce::StringArray keysOf (const juce::var& object)
{
    juce::StringArray keys;

    if (auto* dynamic = object.getDynamicObject())
        for (const auto& property : dynamic->getProperties())
            keys.add (property.name.toString());

    return keys;
}

// Edits a written document as JSON, for documents the writer itself would never produce.
juce::String editDocument (const Project& project, const std::function<void (juce::var&)>& edit)
{
    auto document = parse (ProjectSerializer().serializeToJson (project));
    // The callback gets the tree by reference and must change it in place. The project stays as it
    // was, because the tree was parsed from its text, so one project can serve several edits.
    edit (document);
    return JsonWriter::toString (document, JsonWriter::Layout::singleLine);
}

// The reference points into the array held by the document. It stays good only while the document
// lives and its cue list is not resized, and the list must have at least one cue.
juce::var& firstCue (juce::var& document)
{
    return document["project"]["cues"].getArray()->getReference (0);
}

// Stricter than ==, which takes 0.0 and -0.0 as equal: a number must survive the trip through
// decimal text without losing its last bit.
bool sameBits (double a, double b)
{
    return std::memcmp (&a, &b, sizeof (double)) == 0;
}
} // namespace

TEST (ProjectSerializer, WritesOneLineWithKeysInFormatOrder)
{
    const auto text = ProjectSerializer().serializeToJson (makeValidProject());
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    // Pins the spacing as well as the keys: one space after each colon and comma, and the format
    // name and version ahead of the project.
    EXPECT_TRUE (text.startsWith ("{\"format\": \"com.ostrell.quorvel.project\", \"formatVersion\": 1, \"project\": {\"info\": "));

    const auto document = parse (text);
    EXPECT_EQ (keysOf (document["project"]), juce::StringArray ({ "info", "scheduleCalendar", "cues", "scheduleAssignments" }));
    EXPECT_EQ (keysOf (document["project"]["info"]),
               juce::StringArray ({ "projectName", "projectType", "director", "composer", "fps", "reels", "startDate", "deadline" }));
    EXPECT_EQ (keysOf (document["project"]["info"]["fps"]), juce::StringArray ({ "label", "framesPerSecond", "dropFrame" }));
    EXPECT_EQ (keysOf (document["project"]["scheduleCalendar"]), juce::StringArray ({ "startDate", "deadline", "nonWorkingDays" }));
    EXPECT_EQ (keysOf (document["project"]["scheduleAssignments"][0]), juce::StringArray ({ "cueId", "startDate", "endDate" }));

    const juce::StringArray plainCueKeys { "id", "cueNumber", "cueName", "reelNumber", "timecodeIn", "timecodeOut",
                                           "durationSeconds", "difficulty", "status", "notes" };
    // The first cue carries both optional parts and the second carries neither. An absent part is
    // left out of the cue altogether, not written as null, and present ones come after the plain
    // keys.
    auto fullCueKeys = plainCueKeys;
    fullCueKeys.addArray (juce::StringArray { "musicalStructure", "calculatorSession" });
    EXPECT_EQ (keysOf (document["project"]["cues"][0]), fullCueKeys);
    EXPECT_EQ (keysOf (document["project"]["cues"][1]), plainCueKeys);
    EXPECT_EQ (keysOf (document["project"]["cues"][0]["musicalStructure"]),
               juce::StringArray ({ "timecodeIn", "timecodeOut", "durationSeconds", "segments" }));
    EXPECT_EQ (keysOf (document["project"]["cues"][0]["musicalStructure"]["segments"][0]),
               juce::StringArray ({ "segmentIndex", "segmentName", "timecodeIn", "timecodeOut", "bpm", "meterNumerator",
                                    "meterDenominator", "bars", "beats", "totalBeats", "durationSeconds" }));

    // Integers as integers, reals as reals, dates as ISO text.
    EXPECT_TRUE (document["project"]["info"]["reels"].isInt());
    EXPECT_TRUE (document["project"]["info"]["fps"]["framesPerSecond"].isDouble());
    EXPECT_TRUE (document["project"]["cues"][0]["reelNumber"].isInt());
    EXPECT_EQ (document["project"]["info"]["startDate"].toString(), "2026-07-01");
    // Checks the spelling itself: the comma straight after the 6 rules out "6.0".
    EXPECT_TRUE (text.contains ("\"reels\": 6,"));
}

TEST (ProjectSerializer, RoundTripsEveryValueExactly)
{
    auto project = makeValidProject();
    auto& cue = project.getCues()[1];
    // Mixes characters that JSON must escape (control characters, quote, backslash) with ones that
    // may stand as they are, among them a four-byte UTF-8 character.
    cue.cueName = "Bell \a, tab \t, quote \", backslash \\, emoji \xf0\x9f\x8e\xbb, del \x7f";
    cue.notes = "line one\r\nline two\x01\x1f";
    cue.cueNumber = "";
    cue.durationSeconds = 15.053613107444038;
    // The session is itself JSON, but the project holds it as a string. Indented text has line
    // breaks and quotes of its own, so it comes back equal only if it is escaped and restored
    // character by character, never parsed and laid out again.
    cue.calculatorSession = std::string (JsonWriter::toUtf8 (parse ("{\"a\": [1, 2.5, \"\\u0007\"]}"), JsonWriter::Layout::indented));
    // 23.976023976... has no short decimal form, so a writer that rounded to a few digits would
    // fail the bit comparison below.
    project.getInfo().fps.framesPerSecond = 24000.0 / 1001.0;

    const ProjectSerializer serializer;
    const auto text = serializer.serializeToJson (project);
    EXPECT_TRUE (jqAccepts (text));

    Project read;
    ProjectValidationResult result;
    ASSERT_TRUE (serializer.deserializeFromJson (text, read, result)) << joined (result.errors);
    EXPECT_TRUE (result.isValid());

    const auto& readCue = read.getCues()[1];
    EXPECT_EQ (readCue.cueName, cue.cueName);
    EXPECT_EQ (readCue.notes, cue.notes);
    EXPECT_EQ (readCue.calculatorSession, cue.calculatorSession);
    EXPECT_TRUE (sameBits (readCue.durationSeconds, 15.053613107444038));
    EXPECT_TRUE (sameBits (read.getInfo().fps.framesPerSecond, 24000.0 / 1001.0));
    EXPECT_TRUE (sameBits (read.getCues()[0].musicalStructure->segments[0].bpm, 117.30392156862744));
    EXPECT_EQ (read.getCues()[0].musicalStructure->segments[1].meterDenominator, 8);
    EXPECT_EQ (read.getCues()[2].difficulty, CueDifficulty::complex);
    EXPECT_EQ (read.getCues()[1].status, CueStatus::completed);
    EXPECT_FALSE (read.getCues()[1].musicalStructure.has_value());
    EXPECT_EQ (read.getCalendar().getNonWorkingDays().size(), 3u);
    EXPECT_EQ (read.getScheduleAssignments()[1].endDate, date (2026, 7, 13));

    // Everything else: writing the read project gives the same bytes.
    EXPECT_EQ (serializer.serializeToJson (read), text);
}

// An empty session and no session are different when written but the same once read. Writing the
// read project again would leave the key out, so this input does not give the same bytes twice.
TEST (ProjectSerializer, EmptySessionIsWrittenAndReadsBackAbsent)
{
    auto project = makeValidProject (1);
    project.getCues()[0].calculatorSession = std::string();

    const ProjectSerializer serializer;
    const auto text = serializer.serializeToJson (project);
    // The closing brace in the expected text also shows that the session is the last key of its
    // cue.
    EXPECT_TRUE (text.contains ("\"calculatorSession\": \"\"}"));

    Project read;
    ProjectValidationResult result;
    ASSERT_TRUE (serializer.deserializeFromJson (text, read, result));
    EXPECT_FALSE (read.getCues()[0].calculatorSession.has_value());
}

TEST (ProjectSerializer, ReadsLooseStructuresAndDropsUnknownKeys)
{
    const auto text = editDocument (makeValidProject (3), [] (juce::var& document)
    {
        auto& cues = *document["project"]["cues"].getArray();
        cues.getReference (0).getDynamicObject()->removeProperty ("cueNumber");
        cues.getReference (0).getDynamicObject()->setProperty ("musicalStructure", "not a structure");
        // An empty object still counts as a structure, unlike the string given to the first cue:
        // it is read as present, with empty timecodes, zero duration and no segments.
        cues.getReference (1).getDynamicObject()->setProperty ("musicalStructure", new juce::DynamicObject());
        // Points at the third cue's object, which receives the structure and an unknown key.
        auto* segment = cues.getReference (2).getDynamicObject();
        // Two of the four entries are not objects and are skipped, so the last entry, at index 3
        // here, is read as segments[1]. Its numbers are each out of range in a different way: too
        // large for an integer, too large for a double, and a number given as text.
        auto structure = parse ("{\"segments\": [{\"bpm\": 90}, 5, \"x\", {\"bars\": 1e300, \"beats\": 1e999, \"bpm\": \"1e99999999999\"}]}");
        segment->setProperty ("musicalStructure", structure);
        segment->setProperty ("extra", "dropped");
        document.getDynamicObject()->setProperty ("comment", "dropped too");
        // Out of order and with a repeat: the calendar must come back sorted, with the 9th only
        // once.
        document["project"]["scheduleCalendar"].getDynamicObject()->setProperty (
            "nonWorkingDays", parse ("[\"2026-07-09\", \"2026-07-02\", \"2026-07-09\"]"));
    });

    const ProjectSerializer serializer;
    Project read;
    ProjectValidationResult result;
    ASSERT_TRUE (serializer.deserializeFromJson (text, read, result));

    EXPECT_EQ (read.getCues()[0].cueNumber, "");
    EXPECT_FALSE (read.getCues()[0].musicalStructure.has_value());

    ASSERT_TRUE (read.getCues()[1].musicalStructure.has_value());
    EXPECT_EQ (read.getCues()[1].musicalStructure->timecodeIn, "");
    EXPECT_EQ (read.getCues()[1].musicalStructure->durationSeconds, 0.0);
    EXPECT_TRUE (read.getCues()[1].musicalStructure->segments.empty());

    const auto& segments = read.getCues()[2].musicalStructure->segments;
    // Stops the test here if the count is wrong, since the lines below index both segments.
    ASSERT_EQ (segments.size(), 2u);
    EXPECT_EQ (segments[0].bpm, 90.0);
    EXPECT_EQ (segments[0].meterNumerator, 0); // missing reads as 0, not as the default 4
    // 1e300 fits a double but not a 32-bit integer, so it is held at the largest one, 2147483647,
    // instead of wrapping.
    EXPECT_EQ (segments[1].bars, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ (segments[1].beats, 0.0); // beyond a double: no document could hold it again
    EXPECT_EQ (segments[1].bpm, 0.0);

    const std::vector<LocalDate> expectedDays { date (2026, 7, 2), date (2026, 7, 9) };
    EXPECT_EQ (read.getCalendar().getNonWorkingDays(), expectedDays);

    const auto rewritten = serializer.serializeToJson (read);
    EXPECT_FALSE (rewritten.contains ("dropped"));
    EXPECT_FALSE (rewritten.contains ("comment"));
}

TEST (ProjectSerializer, RefusalsKeepTheProjectAndAppendOneStationsMessages)
{
    struct Case
    {
        const char* name;
        juce::String text;
        std::vector<std::string> messages;
    };

    const auto valid = makeValidProject (2);
    const auto truncated = ProjectSerializer().serializeToJson (valid).dropLastCharacters (10);
    // Each text fails at a different check, and only that check's messages may appear. Offsets
    // count UTF-8 bytes from 0. In the nested case the brackets at offsets 0 to 63 open the 64
    // permitted levels, so the one at offset 64 is the first too deep. In the two-document case a
    // first document of N bytes is followed by a line break at offset N, which is skipped, so the
    // message names N + 1.
    const Case cases[] = {
        { "not JSON", "project", { "JSON could not be parsed: the document at offset 0 is not an object or an array." } },
        { "truncated", truncated,
          { "JSON could not be parsed: the text ends at offset " + std::to_string (truncated.getNumBytesAsUTF8())
            + ", before the document does." } },
        { "nested too deep", juce::String::repeatedString ("[", 100000),
          { "JSON could not be parsed: the value at offset 64 is nested more than 64 levels deep." } },
        { "array root", "[1, 2]", { "Document root must be a JSON object before migration." } },
        { "version 2", editDocument (valid, [] (juce::var& d) { d.getDynamicObject()->setProperty ("formatVersion", 2); }),
          { "This file was made by a newer version of Quorvel (formatVersion 2)." } },
        { "a second document after the first", ProjectSerializer().serializeToJson (valid) + "\n{}",
          { "More text follows the JSON document at offset "
            + std::to_string (ProjectSerializer().serializeToJson (valid).getNumBytesAsUTF8() + 1) + "." } },
        { "document check", editDocument (valid, [] (juce::var& d) { firstCue (d).getDynamicObject()->setProperty ("reelNumber", 0); }),
          { "project.cues[0].reelNumber must be at least 1." } },
    };

    for (const auto& c : cases)
    {
        // This project has one cue while the documents built from the valid project have two, so
        // even a partly applied read would show when it is written again.
        auto project = makeValidProject (1);
        const auto before = ProjectSerializer().serializeToJson (project);
        ProjectValidationResult result;
        // An error already in the result must stay, and stay first: the reader appends to the list
        // and does not clear it.
        result.addError ("earlier");

        EXPECT_FALSE (ProjectSerializer().deserializeFromJson (c.text, project, result)) << c.name;

        auto expected = c.messages;
        expected.insert (expected.begin(), "earlier");
        EXPECT_EQ (result.errors, expected) << c.name;
        EXPECT_EQ (ProjectSerializer().serializeToJson (project), before) << c.name;
    }
}

TEST (ProjectMigrationService, AcceptsVersionOneOnlyAndReturnsTheDocument)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> messages;
    };

    // Only the integer 1 passes; 1.0 and "1" do not. Only integers above 1 are reported as newer,
    // so 2.0 falls under the general message, as do zero, negative and missing versions.
    // 4294967296 is 2 to the power 32, which would become 0 if cut to 32 bits, so the message
    // shows that the version is read in a wider type.
    const Case cases[] = {
        { "{\"formatVersion\": 1}", {} },
        { "[1]", { "Document root must be a JSON object before migration." } },
        { "{\"formatVersion\": 1.0}", { "No migration path exists for this formatVersion." } },
        { "{\"formatVersion\": \"1\"}", { "No migration path exists for this formatVersion." } },
        { "{\"formatVersion\": 2}", { "This file was made by a newer version of Quorvel (formatVersion 2)." } },
        { "{\"formatVersion\": 4294967296}", { "This file was made by a newer version of Quorvel (formatVersion 4294967296)." } },
        { "{\"formatVersion\": 0}", { "No migration path exists for this formatVersion." } },
        { "{\"formatVersion\": -2}", { "No migration path exists for this formatVersion." } },
        { "{\"formatVersion\": 2.0}", { "No migration path exists for this formatVersion." } },
        { "{}", { "No migration path exists for this formatVersion." } },
    };

    for (const auto& c : cases)
    {
        const auto document = parse (c.text);
        ProjectValidationResult result;
        const auto migrated = ProjectMigrationService().migrateToCurrentVersion (document, result);
        EXPECT_EQ (result.errors, c.messages) << c.text;
        // Holds for refused documents too: the caller gets the content back and must look at the
        // errors to learn of the refusal. Comparing text makes it irrelevant whether the same
        // object or a copy is returned.
        EXPECT_EQ (JsonWriter::toString (migrated, JsonWriter::Layout::singleLine),
                   JsonWriter::toString (document, JsonWriter::Layout::singleLine)) << c.text;
    }
}

} // namespace quorvel
