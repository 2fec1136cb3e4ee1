#include <gtest/gtest.h>

#include "calculator/CalculatorSessionSnapshot.h"
#include "core/JsonReader.h"
#include "project/ProjectFileService.h"
#include "project/ProjectStressTestGenerator.h"
#include "project/ProjectEquality.h"
#include "project/ProjectTestData.h"
#include "support/TestSupport.h"

#include <set>
#include <string>

namespace quorvel
{
namespace
{
using namespace quorvel::testing;
using Messages = std::vector<std::string>;

void collectKeyNames (const juce::var& value, std::set<std::string>& names)
{
    if (const auto* array = value.getArray())
        for (const auto& item : *array)
            collectKeyNames (item, names);

    if (auto* object = value.getDynamicObject())
        for (const auto& member : object->getProperties())
        {
            names.insert (member.name.toString().toStdString());
            collectKeyNames (member.value, names);
        }
}

// Members "<prefix>0": 0, "<prefix>1": 0, ... each followed by a comma and a blank.
std::string members (const std::string& prefix, int count)
{
    std::string text;

    for (int i = 0; i < count; ++i)
        text += "\"" + prefix + std::to_string (i) + "\": 0, ";

    return text;
}

// Objects of four new key names each, holding `count` names in all.
std::string newNames (int count)
{
    std::string text = "[";

    for (int i = 0; i < count; i += 4)
    {
        auto object = members ("n" + std::to_string (i) + "-", std::min (4, count - i));
        text += (i == 0 ? "{" : ", {") + object.substr (0, object.size() - 2) + "}";
    }

    return text + "]";
}

// Empty arrays, each followed by `padding` blanks.
std::string emptyArrays (int count, int padding)
{
    std::string text = "[";

    for (int i = 0; i < count; ++i)
        text += (i == 0 ? "[]" : ",[]") + std::string ((std::size_t) padding, ' ');

    return text + "]";
}

// The same text with `inserted` put in at the first place after `after`.
std::string insertedAfter (std::string text, const std::string& after, const std::string& inserted)
{
    const auto at = text.find (after);
    EXPECT_NE (at, std::string::npos) << after;
    return text.insert (at + after.size(), inserted);
}

std::string offsetOf (const std::string& text, const std::string& part)
{
    return std::to_string (text.find (part));
}
} // namespace

// Keys the format does not know are ignored, so a project file can reach each bound of the reader
// and still open; one step beyond is refused with the bound named, and the file is left alone.
TEST (ProjectFileCost, EachBoundOpensAFileWithinItAndRefusesOneBeyond)
{
    const auto valid = ProjectSerializer().serializeToJson (makeValidProject (2)).toStdString();
    const auto document = parse (juce::String::fromUTF8 (valid.c_str()));

    std::set<std::string> ownNames;
    collectKeyNames (document, ownNames);
    ownNames.insert ("extra");
    const auto freeNames = JsonReader::maxDistinctKeyNames - static_cast<int> (ownNames.size());
    // Last, so that the document's own names have all been read before the new ones.
    const auto withExtra = [&valid] (const std::string& value)
    {
        return valid.substr (0, valid.rfind ('}')) + ", \"extra\": " + value + "}";
    };

    const auto& cue = document["project"]["cues"][0].getDynamicObject()->getProperties();
    const auto cueKeys = cue.size();
    const auto lastCueKey = "\"" + cue.getName (cueKeys - 1).toString().toStdString() + "\": ";
    const auto freeKeys = JsonReader::maxKeysPerObject - cueKeys;
    const auto withCueKeys = [&valid] (int count) { return insertedAfter (valid, "\"cues\": [{", members ("c", count)); };

    const auto nameTooMany = withExtra (newNames (freeNames + 1));
    const auto keyTooMany = withCueKeys (freeKeys + 1);
    const auto dense = withExtra (emptyArrays (100000, 0));

    // error: the reader's sentence; empty when the file opens.
    struct Case
    {
        const char* what;
        std::string bytes;
        std::string error;
    };

    const Case cases[] = {
        { "as many key names as a document may hold", withExtra (newNames (freeNames)), "" },
        { "one key name more", nameTooMany,
          "The key at offset " + offsetOf (nameTooMany, "\"n" + std::to_string (freeNames / 4 * 4) + "-" + std::to_string (freeNames % 4) + "\"")
              + " is one distinct key name too many: a document may hold at most "
              + std::to_string (JsonReader::maxDistinctKeyNames) + "." },
        { "a cue of as many keys as an object may hold", withCueKeys (freeKeys), "" },
        { "a cue of one key more", keyTooMany,
          "The key at offset " + std::to_string (keyTooMany.find (lastCueKey, keyTooMany.find ("\"cues\"")))
              + " is one key too many for its object: an object may hold at most "
              + std::to_string (JsonReader::maxKeysPerObject) + "." },
        { "empty arrays with text enough between them", withExtra (emptyArrays (100000, 10)), "" },
        { "empty arrays packed together", dense, JsonReader::readUtf8 (dense).error },
    };

    const ScratchFolder scratch;
    const ProjectFileService service;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = scratch.file ("costly.qvproj");
        ASSERT_TRUE (file.replaceWithData (c.bytes.data(), c.bytes.size()));

        const auto load = service.loadProject (file);

        if (c.error.empty())
        {
            ASSERT_TRUE (load.succeeded()) << joined (load.result.details);
            EXPECT_EQ (load.project.cues.size(), 2u);
            continue;
        }

        EXPECT_EQ (load.result.code, ProjectDocumentErrorCode::invalidProjectData);
        EXPECT_EQ (load.result.message, "Project file could not be loaded.");
        EXPECT_EQ (load.result.details, Messages { c.error });

        juce::MemoryBlock kept;
        ASSERT_TRUE (file.loadFileAsData (kept));
        EXPECT_EQ (std::string (static_cast<const char*> (kept.getData()), kept.getSize()), c.bytes);
    }

    EXPECT_NE (JsonReader::readUtf8 (dense).error.find ("would take more memory than a document may"), std::string::npos);
}

// The largest projects the program's generators make: no bound of the reader may refuse what the
// writer writes. A save reads its file back, as a load does, before it keeps it.
TEST (ProjectFileCost, TheLargestGeneratedProjectIsWrittenAndReadBack)
{
    const ScratchFolder scratch;

    for (const auto withSessions : { true, false })
    {
        SCOPED_TRACE (withSessions ? "with calculator sessions" : "without");
        const auto project = ProjectStressTestGenerator::createProjectWithCues (10000, withSessions);
        ASSERT_EQ (project.cues.size(), 10000u);
        const auto file = scratch.file ("largest.qvproj");

        const auto saved = ProjectFileService().saveProject (project, file);
        ASSERT_TRUE (saved.succeeded()) << saved.message << "\n" << joined (saved.details);

        // Well within the memory the reader allows.
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        const auto read = JsonReader::readUtf8 (std::string_view (static_cast<const char*> (bytes.getData()), bytes.getSize()));
        ASSERT_TRUE (read.succeeded()) << read.error;
        EXPECT_EQ (read.value["project"]["cues"].size(), 10000);
        EXPECT_LT (read.treeBytes, bytes.getSize() * JsonReader::treeBytesPerTextByte / 2);

        // A session is a document of its own, which the calculator reads when the cue is opened.
        if (withSessions)
        {
            const auto& session = *project.cues.back().calculatorSession;
            std::vector<SegmentData> segments;
            EXPECT_TRUE (deserializeCalculatorSession (juce::String::fromUTF8 (session.data(), (int) session.size()), segments));
            EXPECT_EQ (segments.size(), 2u);
            EXPECT_TRUE (segments[0].selectedCueOptimiserStrategy.has_value());
        }
    }
}

namespace
{
// Saves the project as the application does, which reads the file back before it keeps it, then
// opens the file again; a load that failed when the save did.
ProjectLoadResult savedAndOpened (const Project& project, const juce::File& file)
{
    const ProjectFileService service;
    const auto saved = service.saveProject (project, file);
    EXPECT_TRUE (saved.succeeded()) << saved.message << "\n" << joined (saved.details);

    if (! saved.succeeded())
        return { saved, {} };

    auto load = service.loadProject (file);
    EXPECT_TRUE (load.succeeded()) << joined (load.result.details);
    return load;
}
} // namespace

// One long text takes about its own size in the tree, wherever it stands: a note pasted into the
// first cue of a project once made the save refuse the file it had just written, and the open
// refuse a file an earlier version had saved.
TEST (ProjectFileCost, ALongTextAnywhereInTheProjectIsSavedAndOpensAsItWas)
{
    const std::string emoji = "\xf0\x9f\x8e\xbb"; // four bytes of UTF-8

    struct Case
    {
        std::size_t bytes;
        bool fourByteCharacters;
        bool lastCue;
    };

    std::vector<Case> cases;

    for (const auto bytes : { std::size_t { 1'100'000 }, std::size_t { 2'000'000 }, std::size_t { 64'000'000 } })
        for (const auto fourByte : { false, true })
            for (const auto lastCue : { false, true })
                cases.push_back ({ bytes, fourByte, lastCue });

    const ScratchFolder scratch;
    const auto project = makeValidProject (100);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.bytes) + (c.fourByteCharacters ? " bytes of emoji" : " bytes of ASCII")
                      + (c.lastCue ? " on the last cue" : " on the first cue"));
        auto withNote = project;
        auto& cue = c.lastCue ? withNote.cues.back() : withNote.cues.front();

        if (c.fourByteCharacters)
        {
            cue.notes.reserve (c.bytes);

            while (cue.notes.size() < c.bytes)
                cue.notes += emoji;
        }
        else
        {
            cue.notes = std::string (c.bytes, 'n');
        }

        const auto load = savedAndOpened (withNote, scratch.file ("long note.qvproj"));
        ASSERT_TRUE (load.succeeded());
        EXPECT_TRUE (sameProject (load.project, withNote));
    }
}

// The most tree for its text that the writer writes: schedule blocks of a cue whose id is one
// letter, each a small object of short texts.
TEST (ProjectFileCost, TheDensestProjectTheWriterWritesIsSavedAndOpens)
{
    auto project = makeValidProject (1);
    project.cues.front().id = CueId ("a");
    std::vector<ScheduleAssignment> blocks (300'000);

    for (auto& block : blocks)
        block = { CueId ("a"), project.info.startDate, project.info.startDate };

    project.setScheduleAssignments (std::move (blocks));

    const ScratchFolder scratch;
    const auto load = savedAndOpened (project, scratch.file ("dense.qvproj"));
    ASSERT_TRUE (load.succeeded());
    EXPECT_TRUE (sameProject (load.project, project));
}

TEST (ProjectFileCost, ACueWithACalculatorSessionOfTenThousandSegmentsIsSavedAndOpensAsItWas)
{
    std::vector<SegmentData> segments (10'000);

    for (int i = 0; i < (int) segments.size(); ++i)
    {
        auto& segment = segments[(std::size_t) i];
        segment.id = i + 1;
        segment.name = "Segment " + juce::String (i + 1);
        segment.tempo = 90.0 + i % 60 + 0.125;
        segment.bars = 4 + i % 13;
        segment.isChained = i > 0;
    }

    auto project = makeValidProject (3);
    project.cues.front().calculatorSession = serializeCalculatorSession (segments).toStdString();

    const ScratchFolder scratch;
    const auto load = savedAndOpened (project, scratch.file ("long session.qvproj"));
    ASSERT_TRUE (load.succeeded());
    ASSERT_EQ (load.project.cues.front().calculatorSession, project.cues.front().calculatorSession);

    const auto& session = *load.project.cues.front().calculatorSession;
    std::vector<SegmentData> read;
    ASSERT_TRUE (deserializeCalculatorSession (juce::String::fromUTF8 (session.data(), (int) session.size()), read));
    ASSERT_EQ (read.size(), segments.size());

    for (std::size_t i = 0; i < read.size(); i += 997)
    {
        EXPECT_EQ (read[i].name, segments[i].name);
        EXPECT_EQ (read[i].tempo, segments[i].tempo);
        EXPECT_EQ (read[i].bars, segments[i].bars);
        EXPECT_EQ (read[i].isChained, segments[i].isChained);
    }
}

} // namespace quorvel
