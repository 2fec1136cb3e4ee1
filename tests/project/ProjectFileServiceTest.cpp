/*
 * Loads and saves real files through ProjectFileService and pins the error code, the message and
 * the detail texts that come back, along with what is left on disk. Most tests walk a table of
 * cases: a case makes a file or a project, the service runs once, and the result is compared with
 * the case's expected values. Bad input starts from the text of a valid two-cue project, changed
 * either as a parsed tree or as raw bytes, so that a refusal can be traced to the one thing that
 * was altered. Save tests also compare the target's bytes and the folder's listing before and
 * after, which shows whether a failed save replaced the file or left a temporary one behind. Tests
 * share no files, since each has its own scratch folder, but the disk-full test changes a limit of
 * the whole process and must put it back.
 */
#include <gtest/gtest.h>

#include "core/JsonWriter.h"
#include "core/SafeFileWriter.h"
#include "project/ProjectFileService.h"
#include "project/ProjectTestData.h"
#include "support/TestSupport.h"

#include <csignal>
#include <ctime>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel
{
namespace
{
using namespace quorvel::testing;
using Code = ProjectDocumentErrorCode;
using Messages = std::vector<std::string>;

// A fresh folder per test; tests that make parts of it read-only get it back writable before
// it is removed.
struct FileServiceScratch : quorvel::testing::ScratchFolder
{
    FileServiceScratch() : quorvel::testing::ScratchFolder ("quorvel-file-service-") {}

    // Runs before the base class's destructor, so write permission is already back, on the folder
    // and what is in it, when the base takes over.
    ~FileServiceScratch() { folder.setReadOnly (false, true); }

    // Names of the files and folders directly inside the scratch folder, hidden ones included. A
    // leftover temporary file would therefore show up as an extra name in the comparisons made
    // with this list.
    juce::StringArray names() const
    {
        juce::StringArray result;

        for (const auto& child : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
            result.add (child.getFileName());

        // A directory listing comes in no fixed order; sorting lets the result be compared with a
        // fixed list.
        result.sort (false);
        return result;
    }
};

// The serializer's own text, with its own spacing. Cases that search it for pieces such as
// "reels": 6 depend on that spacing and on the values of makeValidProject.
juce::String validText()
{
    return ProjectSerializer().serializeToJson (makeValidProject (2));
}

// Parses the valid text, lets the edit change the tree, and writes it out again on one line. The
// layout differs from validText, so this suits cases whose error names a path in the document;
// cases that expect a byte offset change the text itself.
juce::String editedText (const std::function<void (juce::var&)>& edit)
{
    auto document = parse (validText());
    edit (document);
    return JsonWriter::toString (document, JsonWriter::Layout::singleLine);
}

// Needs a document that still has its "project" object, as the pointer is dereferenced unchecked.
// The reference is into the document's own tree, so changes made through it are seen there.
juce::DynamicObject& projectObject (juce::var& document)
{
    return *document["project"].getDynamicObject();
}

// The result of the read is not reported: a file that does not exist gives an empty block, which
// then fails the comparison with the expected bytes.
juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}
} // namespace

// Covers the refusals that come from the contents, from an empty file through broken JSON to
// single fields of the wrong type. Where a document has several faults, the details must list them
// all, in the order given here.
TEST (ProjectFileService, LoadGivesACodeAndMessageForEveryKindOfBadFile)
{
    struct Case
    {
        const char* name;
        juce::String text;
        Code code;
        Messages details; // empty: the file's path
    };

    // Offsets count bytes from zero. The blanks are five bytes, so the text ends at offset 5. In
    // the nesting case the opening part takes 11 bytes and the object is level 1, so the first
    // bracket, at offset 11, is level 2; the 64th, at 11 + 63 = 74, is level 65 and the first one
    // refused. The numbers beyond a double are put in as text: 1e999 and 2e308 both exceed the
    // largest double, about 1.8e308.
    const Case cases[] = {
        { "empty", "", Code::readFailed, {} },
        { "blanks", "  \n\t ", Code::invalidProjectData,
          { "JSON could not be parsed: the text ends at offset 5, before the document does." } },
        { "truncated", validText().dropLastCharacters (1), Code::invalidProjectData,
          { "JSON could not be parsed: the text ends at offset " + std::to_string (validText().getNumBytesAsUTF8() - 1)
            + ", before the document does." } },
        { "not UTF-8 text", juce::String::fromUTF8 ("\x80garbage"), Code::invalidProjectData,
          { "Project file is not UTF-8 text: the byte at offset 0 is not part of a character." } },
        { "deep nesting", "{\"format\": " + juce::String::repeatedString ("[", 5000) + juce::String::repeatedString ("]", 5000) + "}",
          Code::invalidProjectData, { "JSON could not be parsed: the value at offset 74 is nested more than 64 levels deep." } },
        { "array root", "[]", Code::invalidProjectData, { "Document root must be a JSON object before migration." } },
        { "version 2", editedText ([] (juce::var& d) { d.getDynamicObject()->setProperty ("formatVersion", 2); }),
          Code::unsupportedVersion, { "This file was made by a newer version of Quorvel (formatVersion 2)." } },
        { "version as text", editedText ([] (juce::var& d) { d.getDynamicObject()->setProperty ("formatVersion", "1"); }),
          Code::unsupportedVersion, { "No migration path exists for this formatVersion." } },
        { "other format", editedText ([] (juce::var& d) { d.getDynamicObject()->setProperty ("format", "com.example.other"); }),
          Code::unsupportedFormat, { "Document format is not supported." } },
        { "no project", editedText ([] (juce::var& d) { d.getDynamicObject()->removeProperty ("project"); }),
          Code::invalidProjectData, { "project is required and must be an object." } },
        { "wrong types", editedText ([] (juce::var& d)
          {
              // The quoted "6" and "true" look like the right values but are strings; the reader
              // must not convert them.
              d["project"]["info"].getDynamicObject()->setProperty ("reels", "6");
              d["project"]["info"]["fps"].getDynamicObject()->setProperty ("dropFrame", "true");
          }),
          Code::invalidProjectData,
          { "project.info.reels is required and must be at least 1.", "project.info.fps.dropFrame must be a boolean." } },
        { "invalid dates", editedText ([] (juce::var& d)
          {
              // Two different faults: 30 February has the right form but is no day, and
              // 10000-01-01 has a year of five digits.
              d["project"]["info"].getDynamicObject()->setProperty ("startDate", "2026-02-30");
              d["project"]["scheduleAssignments"].getArray()->getReference (0).getDynamicObject()->setProperty ("endDate", "10000-01-01");
          }),
          Code::invalidProjectData,
          { "project.info.startDate is required and must be an ISO date.",
            "project.scheduleAssignments[0].endDate is required and must be an ISO date." } },
        { "duplicate ids", editedText ([] (juce::var& d)
          {
              // The second cue takes the id of the first. The error names index 1, the later of
              // the two.
              d["project"]["cues"].getArray()->getReference (1).getDynamicObject()->setProperty ("id", "cue-1");
          }),
          Code::invalidProjectData, { "project.cues[1].id duplicates another cue ID." } },
        { "numbers beyond a double", validText().replace ("\"framesPerSecond\": 29.97002997002997", "\"framesPerSecond\": 1e999")
                                         .replace ("\"durationSeconds\": 75.5,", "\"durationSeconds\": 2e308,"),
          Code::invalidProjectData,
          { "project.info.fps.framesPerSecond must be a positive number.",
            "project.cues[0].durationSeconds must be a non-negative number." } },
        { "version and format together", editedText ([] (juce::var& d)
          {
              // The version stays a supported 1, so only the format decides the code. The missing
              // cues are still reported, which shows that reading goes on after the format is
              // found wrong.
              d.getDynamicObject()->setProperty ("format", "x");
              d.getDynamicObject()->setProperty ("formatVersion", 1);
              projectObject (d).removeProperty ("cues");
          }),
          Code::unsupportedFormat, { "Document format is not supported.", "project.cues is required and must be an array." } },
    };

    const FileServiceScratch scratch;
    const ProjectFileService service;

    for (const auto& c : cases)
    {
        const auto file = scratch.file ("bad.qvproj");
        // The line ending is given as "\n" because JUCE's default would turn each line feed into
        // two bytes and move the expected offsets: the five bytes of the blanks case would become
        // six.
        ASSERT_TRUE (file.replaceWithText (c.text, false, false, "\n") || c.text.isEmpty());
        // The empty case needs a file that exists with nothing in it; without one the load would
        // answer fileNotFound instead of readFailed.
        if (c.text.isEmpty())
        {
            ASSERT_TRUE (file.create());
        }

        const auto load = service.loadProject (file);
        EXPECT_EQ (load.result.code, c.code) << c.name;
        EXPECT_EQ (load.result.message, c.code == Code::readFailed ? "Project file could not be read or is empty."
                                                                   : "Project file could not be loaded.")
            << c.name;
        // A case without details expects the full path, which is known only once the scratch
        // folder exists.
        EXPECT_EQ (load.result.details, c.details.empty() ? Messages { file.getFullPathName().toStdString() } : c.details)
            << c.name;
        file.deleteFile();
    }
}

// Checks the encoding rules from both sides: well-formed UTF-8 must come back byte for byte, and a
// malformed sequence must be refused at its offset with the file unchanged.
TEST (ProjectFileService, TextFromElsewhereIsReadExactlyOrRefusedWithTheFileLeftAsItIs)
{
    // The writer escapes every non-ASCII letter, so raw UTF-8 of another program is put in by hand.
    auto project = makeValidProject (2);
    auto info = project.getInfo();
    // The markers are plain ASCII, so they come through the serializer unescaped and can be found
    // again in its text. Each must be unique, as only its first place is filled.
    info.projectName = "@name@";
    project.setInfo (info);
    auto cues = project.getCues();
    cues[0].cueName = "@cue@";
    cues[1].notes = "@notes@";
    project.setCues (cues);
    const auto pattern = ProjectSerializer().serializeToJson (project).toStdString();

    const std::string name = "D\xc3\xa9j\xc3\xa0 Vu Caf\xc3\xa9";
    const std::string cueName = "Sc\xc3\xa8ne \xc3\xa0 l'\xc3\xa9tage";

    // Puts the three values in place of their markers as raw bytes. A marker that is missing would
    // make replace throw std::out_of_range rather than pass unnoticed.
    const auto fill = [&pattern] (const std::string& projectName, const std::string& cue, const std::string& notes)
    {
        auto text = pattern;
        for (const auto& [key, value] : { std::pair { std::string ("@name@"), projectName },
                                          std::pair { std::string ("@cue@"), cue },
                                          std::pair { std::string ("@notes@"), notes } })
            text.replace (text.find (key), key.size(), value);
        return text;
    };

    // bad: the sequence a refusal points at, which stands nowhere else in the file; empty when the
    // file loads.
    struct Case { const char* what; std::string bytes; std::string bad; };
    // The offset expected is that of the first byte of the bad sequence, even where a later byte
    // is what makes it invalid: 0xF4 may begin a character, but followed by 0x90 it would stand
    // for U+110000, one past the last code point. The sequence cut short follows the closing
    // brace, so the encoding must be judged before any complaint about text after the document.
    // The letter z after an escape also ends it, where a hexadecimal digit would be taken into the
    // escape.
    const Case cases[] = {
        { "a bad byte in notes", fill (name, cueName, "take \xff two"), "\xff" },
        { "a bad byte in a name", fill ("D\xc3\xa9j\xff", cueName, ""), "\xff" },
        { "a lone continuation byte", fill (name, cueName, "a\x80z"), "\x80" },
        { "an overlong slash", fill (name, cueName, "a\xc0\xafz"), "\xc0\xaf" },
        { "an overlong three-byte form", fill (name, cueName, "a\xe0\x80\xafz"), "\xe0\x80\xaf" },
        { "a UTF-16 surrogate", fill (name, cueName, "a\xed\xa0\x80z"), "\xed\xa0\x80" },
        { "a code point above U+10FFFF", fill (name, cueName, "a\xf4\x90\x80\x80z"), "\xf4\x90" },
        { "a sequence cut short by the end", fill (name, cueName, "") + "\xe2\x82", "\xe2\x82" },
        { "a UTF-8 byte-order mark", "\xef\xbb\xbf" + fill (name, cueName, "\xf0\x9f\x8e\xbb"), "" },
        { "no byte-order mark", fill (name, cueName, "\xf0\x9f\x8e\xbb"), "" },
    };

    const FileServiceScratch scratch;
    const ProjectFileService service;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = scratch.file ("elsewhere.qvproj");
        // Written as data, not as text, so that malformed bytes reach the disk exactly as they
        // stand in the case.
        ASSERT_TRUE (file.replaceWithData (c.bytes.data(), c.bytes.size()));

        const auto load = service.loadProject (file);

        if (c.bad.empty())
        {
            // Both good cases expect the same values, so a byte-order mark must be skipped and not
            // end up in any text.
            ASSERT_TRUE (load.succeeded()) << joined (load.result.details);
            EXPECT_EQ (load.project.getInfo().projectName, name);
            EXPECT_EQ (load.project.getCues()[0].cueName, cueName);
            EXPECT_EQ (load.project.getCues()[1].notes, "\xf0\x9f\x8e\xbb");
            continue;
        }

        EXPECT_EQ (load.result.code, Code::invalidProjectData);
        EXPECT_EQ (load.result.message, "Project file could not be loaded.");
        EXPECT_EQ (load.result.details, Messages { "Project file is not UTF-8 text: the byte at offset "
                                                   + std::to_string (c.bytes.find (c.bad)) + " is not part of a character." });
        // The load must not repair or rewrite what it refuses; the user's file stays byte for byte
        // the same.
        const auto kept = bytesOf (file);
        EXPECT_EQ (std::string (static_cast<const char*> (kept.getData()), kept.getSize()), c.bytes);
        file.deleteFile();
    }
}

namespace
{
// UTF-16 text of an ASCII text, with or without a byte-order mark.
std::string utf16Of (const std::string& ascii, bool bigEndian, bool withMark)
{
    // Each ASCII character becomes two bytes, one of them zero: "{" is 00 7B in big-endian order
    // and 7B 00 in little-endian. This holds for ASCII only; other bytes of UTF-8 would come out
    // as wrong characters.
    std::string bytes = withMark ? (bigEndian ? "\xfe\xff" : "\xff\xfe") : "";

    // The two bytes are given as a list of characters because a string made from a literal would
    // end at the zero byte.
    for (const auto c : ascii)
        bytes += bigEndian ? std::string { '\0', c } : std::string { c, '\0' };

    return bytes;
}

// Changes the first place only. A text that is not found fails the test but returns the input
// unchanged; EXPECT is used because ASSERT can stand only in functions that return void.
std::string replaced (std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find (from);
    EXPECT_NE (at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace (at, from.size(), to);
}

// Offset in bytes, as the reader's messages count it. If the part is missing, the result is the
// huge number of npos, which matches no message, so the case fails.
std::string offsetOf (const std::string& text, const std::string& part, std::size_t from = 0)
{
    return std::to_string (text.find (part, from));
}
} // namespace

// Covers input that a more lenient reader might accept or quietly alter: repeated keys, single
// quotes, text after the end, numbers that do not fit, and UTF-16. The message must say what is
// wrong and, for faults of the text, where.
TEST (ProjectFileService, LoadSaysWhatIsWrongWithADocumentFromElsewhereAndLeavesTheFileAsItIs)
{
    const auto valid = validText().toStdString();
    // The two values differ so that the search for "reels": 2 finds the second key, which is the
    // one the message points at.
    const auto twiceReels = replaced (valid, "\"reels\": 6", "\"reels\": 6, \"reels\": 2");
    // The expected offset is that of the first apostrophe in the file, so the project's test data
    // must hold none before this text.
    const auto singleQuoted = replaced (valid, "\"Strings only.\"", "'Strings only.'");
    // The doubled backslash puts the six characters of the escape into the file, not a zero byte.
    // A real zero byte is the separate case withNul.
    const auto nulEscape = replaced (valid, "\"Strings only.\"", "\"Strings \\u0000only.\"");
    const auto badEscape = replaced (valid, "\"Strings only.\"", "\"Strings \\xonly.\"");
    // This is 2^63, one more than a signed 64-bit integer holds, so the number itself is refused,
    // by offset. The two smaller numbers in the table fit 64 bits and are refused by the field's
    // path instead.
    const auto hugeReels = replaced (valid, "\"reels\": 6", "\"reels\": 9223372036854775808");
    // The zero byte is added by count, as a literal would end at it. Text follows it, so the
    // expected message shows that the zero byte is named and not the text after the document.
    const auto withNul = valid + std::string (1, '\0') + "{}";

    struct Case
    {
        const char* name;
        std::string bytes;
        Code code;
        Messages details;
    };

    // Offsets count from the start of the file, mark included: after a three-byte mark the second
    // document begins at size + 3, and after the six blank bytes of "  \r\n  " the x stands at
    // size + 6. 2147483648 is one more than an int holds. 4294967297 is 2^32 + 1, which cut down
    // to 32 bits would be 1, the very value it replaces, so a reader that truncates would go
    // unnoticed by its result. A file of only a mark counts as empty.
    const Case cases[] = {
        { "a second document after the first", valid + "\n" + valid, Code::invalidProjectData,
          { "More text follows the JSON document at offset " + std::to_string (valid.size() + 1) + "." } },
        { "a word after the document", valid + "  \r\n  x", Code::invalidProjectData,
          { "More text follows the JSON document at offset " + std::to_string (valid.size() + 6) + "." } },
        { "a second document after a byte-order mark", "\xef\xbb\xbf" + valid + valid, Code::invalidProjectData,
          { "More text follows the JSON document at offset " + std::to_string (valid.size() + 3) + "." } },
        { "a key twice in one object", twiceReels, Code::invalidProjectData,
          { "The key at offset " + offsetOf (twiceReels, "\"reels\": 2") + " appears twice in the same JSON object." } },
        { "single quotes", singleQuoted, Code::invalidProjectData,
          { "The text at offset " + offsetOf (singleQuoted, "'") + " is in single quotes, which JSON does not allow." } },
        { "a NUL escape", nulEscape, Code::invalidProjectData,
          { "The escape at offset " + offsetOf (nulEscape, "\\u0000")
            + " stands for a NUL character, which no text of a document may hold." } },
        { "an escape JSON does not have", badEscape, Code::invalidProjectData,
          { "JSON could not be parsed: the escape at offset " + offsetOf (badEscape, "\\x") + " is not a JSON escape." } },
        { "reels beyond an int", replaced (valid, "\"reels\": 6", "\"reels\": 2147483648"), Code::invalidProjectData,
          { "project.info.reels is out of range." } },
        { "a reel number beyond an int", replaced (valid, "\"reelNumber\": 1", "\"reelNumber\": 4294967297"),
          Code::invalidProjectData, { "project.cues[0].reelNumber is out of range." } },
        { "reels beyond a 64-bit integer", hugeReels, Code::invalidProjectData,
          { "The number at offset " + offsetOf (hugeReels, "9223372036854775808") + " is out of range." } },
        { "UTF-16 with a little-endian mark", utf16Of (valid, false, true), Code::invalidProjectData,
          { "Project file is UTF-16 text, not UTF-8." } },
        { "UTF-16 with a big-endian mark", utf16Of (valid, true, true), Code::invalidProjectData,
          { "Project file is UTF-16 text, not UTF-8." } },
        { "UTF-16 little-endian without a mark", utf16Of (valid, false, false), Code::invalidProjectData,
          { "Project file is UTF-16 text, not UTF-8." } },
        { "UTF-16 big-endian without a mark", utf16Of (valid, true, false), Code::invalidProjectData,
          { "Project file is UTF-16 text, not UTF-8." } },
        { "a NUL byte after the document", withNul, Code::invalidProjectData,
          { "The byte at offset " + std::to_string (valid.size()) + " is a NUL character, which JSON does not allow." } },
        { "only a byte-order mark", "\xef\xbb\xbf", Code::readFailed, {} },
    };

    const FileServiceScratch scratch;
    const ProjectFileService service;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = scratch.file ("elsewhere.qvproj");
        // Replaces the file of the case before, so no clean-up is needed between rounds.
        ASSERT_TRUE (file.replaceWithData (c.bytes.data(), c.bytes.size()));

        const auto load = service.loadProject (file);
        EXPECT_EQ (load.result.code, c.code);
        EXPECT_EQ (load.result.message, c.code == Code::readFailed ? "Project file could not be read or is empty."
                                                                   : "Project file could not be loaded.");
        EXPECT_EQ (load.result.details, c.details.empty() ? Messages { file.getFullPathName().toStdString() } : c.details);

        const auto kept = bytesOf (file);
        // The length is passed along because the UTF-16 cases and withNul hold zero bytes, at
        // which a plain C string would end.
        EXPECT_EQ (std::string (static_cast<const char*> (kept.getData()), kept.getSize()), c.bytes);
    }
}

// Opening a pipe without a writer can block for good, and the two devices never come to an end, so
// a load that simply read to the end would hang here rather than fail. A link is judged by what it
// leads to: one to a regular project file opens.
TEST (ProjectFileService, LoadReadsOnlyARegularFileAndNoMoreThanTheBound)
{
    const FileServiceScratch scratch;
    const ProjectFileService service;
    const auto good = scratch.file ("good.qvproj");
    ASSERT_TRUE (good.replaceWithText (validText()));

    const auto pathOf = [] (const juce::File& f) { return f.getFullPathName().toStdString(); };
    // The target is copied into the returned function, which is called after linkTo has returned.
    // pathOf is only referred to, as it lives as long as the test.
    const auto linkTo = [&pathOf] (const juce::File& target)
    {
        return [target, &pathOf] (const juce::File& f) { ASSERT_EQ (::symlink (pathOf (target).c_str(), pathOf (f).c_str()), 0); };
    };

    struct Case
    {
        const char* name;
        // Makes the file under the path it is given. An ASSERT inside leaves only this function,
        // so after a failure the load below still runs.
        std::function<void (const juce::File&)> make;
        std::string reason; // after the path; empty when the project loads
    };

    const Case cases[] = {
        { "a named pipe", [&pathOf] (const juce::File& f) { ASSERT_EQ (::mkfifo (pathOf (f).c_str(), 0644), 0); },
          " is not a regular file." },
        { "a link to /dev/zero", linkTo (juce::File ("/dev/zero")), " is not a regular file." },
        { "a link to /dev/urandom", linkTo (juce::File ("/dev/urandom")), " is not a regular file." },
        { "a file larger than the bound, holding nothing on disk", [&pathOf] (const juce::File& f)
          {
              ASSERT_TRUE (f.create().wasOk());
              // Grows the new file to one byte over the bound without writing data, so the case
              // costs neither time nor disk space and the refusal can rest on the size alone.
              ASSERT_EQ (::truncate (pathOf (f).c_str(), (off_t) ProjectFileService::maxProjectFileBytes + 1), 0);
          },
          " is larger than 256 MB, more than any file of its kind holds." },
        { "a link to a project", linkTo (good), "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The position in the table gives each case a path of its own, such as case-0.qvproj for
        // the pipe. mkfifo and symlink fail on a path that is already taken.
        const auto file = scratch.file (juce::String ("case-") + juce::String (&c - cases) + ".qvproj");
        c.make (file);

        const auto load = service.loadProject (file);

        if (c.reason.empty())
        {
            EXPECT_TRUE (load.succeeded()) << joined (load.result.details);
            continue;
        }

        EXPECT_EQ (load.result.code, Code::readFailed);
        EXPECT_EQ (load.result.message, "Project file could not be read or is empty.");
        EXPECT_EQ (load.result.details, Messages { pathOf (file) + c.reason });
    }

    // A file the user may not read.
    const auto locked = scratch.file ("locked.qvproj");
    ASSERT_TRUE (locked.replaceWithText (validText()));
    // Takes all permissions from the file. This does not stop root, so the load below runs as an
    // ordinary user.
    ASSERT_EQ (::chmod (pathOf (locked).c_str(), 0), 0);
    // Lets other users pass through the folder; otherwise the refusal could come from the folder
    // and not from the file.
    ASSERT_EQ (::chmod (pathOf (scratch.folder).c_str(), 0755), 0);
    ProjectLoadResult load;

    // The skip comes last, so the cases above have been checked even where the identity cannot be
    // changed.
    if (! runAsOrdinaryUser ([&] { load = service.loadProject (locked); }))
        GTEST_SKIP() << "this process may not take an ordinary user's identity";

    EXPECT_EQ (load.result.code, Code::readFailed);
    EXPECT_EQ (load.result.message, "Project file could not be read or is empty.");
    EXPECT_EQ (load.result.details, Messages { "Permission to read " + pathOf (locked) + " was denied." });
}

TEST (ProjectFileService, LoadChecksPathAndExtensionFirst)
{
    const FileServiceScratch scratch;
    const ProjectFileService service;

    // A default juce::File names no path. A load reports that as a file not found, while a save
    // has a code of its own for it, missingFilePath.
    auto load = service.loadProject (juce::File());
    EXPECT_EQ (load.result.code, Code::fileNotFound);
    EXPECT_EQ (load.result.message, "Project file was not found.");
    EXPECT_EQ (load.result.details, Messages { "" });

    // The folder has the right extension, so it is refused for not being a file.
    const auto folder = scratch.file ("folder.qvproj");
    folder.createDirectory();
    load = service.loadProject (folder);
    EXPECT_EQ (load.result.code, Code::fileNotFound);
    EXPECT_EQ (load.result.details, Messages { folder.getFullPathName().toStdString() });

    EXPECT_EQ (service.loadProject (scratch.file ("missing.qvproj")).result.code, Code::fileNotFound);

    const auto json = scratch.file ("notes.json");
    // The contents are a valid project, which leaves the extension as the only ground for the
    // refusal.
    json.replaceWithText (validText());
    load = service.loadProject (json);
    EXPECT_EQ (load.result.code, Code::invalidExtension);
    EXPECT_EQ (load.result.message, "Project file must use the .qvproj extension.");
    EXPECT_EQ (load.result.details, Messages { json.getFullPathName().toStdString() });

    // Keys the format does not know are ignored, at any level.
    const auto capitals = scratch.file ("LOUD.QVPROJ");
    capitals.replaceWithText (editedText ([] (juce::var& d)
    {
        d.getDynamicObject()->setProperty ("savedBy", "a later version");
        d["project"]["cues"].getArray()->getReference (0).getDynamicObject()->setProperty ("colour", "#ff0000");
    }));
    load = service.loadProject (capitals);
    EXPECT_TRUE (load.succeeded());
    EXPECT_EQ (load.project.getCues().size(), 2u);
}

TEST (ProjectFileService, LoadsHugeDateRangesQuickly)
{
    // Spans of thousands of years must not cost a walk over every day.
    const auto text = editedText ([] (juce::var& d)
    {
        // Project and calendar get the same span, so that their dates agree with each other and
        // with the assignment set to it below.
        for (const auto* key : { "info", "scheduleCalendar" })
        {
            d["project"][key].getDynamicObject()->setProperty ("startDate", "0001-01-01");
            d["project"][key].getDynamicObject()->setProperty ("deadline", "9999-12-31");
        }

        juce::Array<juce::var> days;

        // One day in each year, 9999 different dates. The year is padded to four digits, as in
        // 0007-12-25, because the format accepts no shorter one.
        for (int year = 1; year <= 9999; year += 1)
            days.add (juce::String (year).paddedLeft ('0', 4) + "-12-25");

        d["project"]["scheduleCalendar"].getDynamicObject()->setProperty ("nonWorkingDays", days);
        auto& block = *d["project"]["scheduleAssignments"].getArray()->getReference (0).getDynamicObject();
        block.setProperty ("startDate", "0001-01-01");
        block.setProperty ("endDate", "9999-12-31");
    });

    const FileServiceScratch scratch;
    const auto file = scratch.file ("ages.qvproj");
    file.replaceWithText (text);

    // Processor time, so that a busy machine or a sanitizer build does not fail it: a walk over
    // the 3.6 million days, each looked up in the list, would take minutes.
    const auto started = std::clock();
    const auto load = ProjectFileService().loadProject (file);
    const auto elapsedSeconds = double (std::clock() - started) / CLOCKS_PER_SEC;

    ASSERT_TRUE (load.succeeded()) << joined (load.result.details);
    EXPECT_EQ (load.project.getCalendar().getNonWorkingDays().size(), 9999u);
    EXPECT_EQ (load.project.getScheduleAssignments()[0].endDate, date (9999, 12, 31));
    EXPECT_LT (elapsedSeconds, 5.0);
}

// Follows one project through a save into folders that do not exist yet, a load, and a second save
// over the same file.
TEST (ProjectFileService, SaveWritesTheSerializerTextAndLoadsBack)
{
    const FileServiceScratch scratch;
    const ProjectFileService service;
    const auto project = makeValidProject (4);
    const auto target = scratch.file ("new/deeper/Night Train.qvproj");

    const auto saved = service.saveProject (project, target);
    ASSERT_TRUE (saved.succeeded()) << saved.message << "\n" << joined (saved.details);
    EXPECT_TRUE (saved.message.empty());

    const auto text = ProjectSerializer().serializeToJson (project);
    const auto bytes = bytesOf (target);
    // The file must hold exactly the serializer's text: no byte-order mark, no changed line
    // endings, nothing added.
    EXPECT_EQ (std::string (static_cast<const char*> (bytes.getData()), bytes.getSize()), text.toStdString());
    EXPECT_TRUE (jqAccepts (target.loadFileAsString()));
    // The project is alone in its new folder, so the temporary file is gone after a successful
    // save too.
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);

    const auto load = service.loadProject (target);
    ASSERT_TRUE (load.succeeded());
    // Comparing the serialized texts covers each field the format writes, without naming them one
    // by one.
    EXPECT_EQ (ProjectSerializer().serializeToJson (load.project), text);

    // Saving again over the existing file replaces it.
    auto changed = project;
    changed.getInfo().projectName = "Night Train (final)";
    ASSERT_TRUE (service.saveProject (changed, target).succeeded());
    EXPECT_EQ (service.loadProject (target).project.getInfo().projectName, "Night Train (final)");
}

TEST (ProjectFileService, SaveRefusesMissingPathsAndWrongExtensions)
{
    const FileServiceScratch scratch;
    const ProjectFileService service;

    auto saved = service.saveProject (makeValidProject(), juce::File());
    EXPECT_EQ (saved.code, Code::missingFilePath);
    EXPECT_EQ (saved.message, "No project file path was provided.");
    EXPECT_TRUE (saved.details.empty());

    // The extension is checked before any folder is made, so a refused save does not leave an
    // empty "sub" behind.
    const auto text = scratch.file ("sub/cues.txt");
    saved = service.saveProject (makeValidProject(), text);
    EXPECT_EQ (saved.code, Code::invalidExtension);
    EXPECT_EQ (saved.message, "Project file must use the .qvproj extension.");
    EXPECT_EQ (saved.details, Messages { text.getFullPathName().toStdString() });
    EXPECT_FALSE (text.getParentDirectory().exists());

    // The folder is made before the project is checked, and stays.
    auto invalid = makeValidProject();
    // Two faults at once: the check must report both, not stop at the first.
    invalid.getInfo().composer.clear();
    invalid.getCues()[0].durationSeconds = -1.0;
    const auto target = scratch.file ("made/invalid.qvproj");
    saved = service.saveProject (invalid, target);
    EXPECT_EQ (saved.code, Code::invalidProjectData);
    EXPECT_EQ (saved.message, "Project data is not valid for saving.");
    EXPECT_EQ (saved.details, (Messages { "Composer is required.", "Cue 'cue-1' has a negative duration." }));
    EXPECT_TRUE (target.getParentDirectory().isDirectory());
    EXPECT_FALSE (target.exists());
}

// A save writes a temporary file, reads it back, and only then replaces the target. These projects
// fail at the reading step, so the old file must keep its bytes and the temporary one must be
// gone.
TEST (ProjectFileService, FailedSavesLeaveTheOldFileAndNoTemporaryFile)
{
    struct Case
    {
        const char* name;
        std::function<void (Project&)> edit;
        Code code;
        Messages details;
    };

    // Each passes the check before writing and fails only when the written file is read back.
    const Case cases[] = {
        { "no cues", [] (Project& p) { p.setCues ({}); p.setScheduleAssignments ({}); }, Code::invalidProjectData,
          { "project.cues must contain at least one cue." } },
        { "blank cue name", [] (Project& p) { p.getCues()[1].cueName = "  "; }, Code::invalidProjectData,
          { "project.cues[1].cueName is required and must be a non-empty string." } },
        { "duration JSON cannot hold", [] (Project& p) { p.getCues()[0].durationSeconds = std::nan (""); },
          Code::invalidProjectData, { "project.cues[0].durationSeconds must be a non-negative number." } },
        { "five-digit year", [] (Project& p) { p.getCalendar().addNonWorkingDay (date (12026, 1, 1)); },
          Code::invalidProjectData, { "project.scheduleCalendar.nonWorkingDays contains an invalid ISO date." } },
    };

    const FileServiceScratch scratch;
    const ProjectFileService service;
    const auto target = scratch.file ("kept.qvproj");
    ASSERT_TRUE (service.saveProject (makeValidProject (2), target).succeeded());
    const auto before = bytesOf (target);

    for (const auto& c : cases)
    {
        // Three cues against the two in the kept file, so a target replaced by mistake could not
        // have the same bytes as before.
        auto project = makeValidProject (3);
        c.edit (project);
        const auto saved = service.saveProject (project, target);
        EXPECT_EQ (saved.code, c.code) << c.name;
        EXPECT_EQ (saved.message, "Temporary project file failed validation after writing.") << c.name;
        EXPECT_EQ (saved.details, c.details) << c.name;
        EXPECT_TRUE (bytesOf (target) == before) << c.name;
        EXPECT_EQ (scratch.names(), juce::StringArray ("kept.qvproj")) << c.name;
    }
}

// Makes a save fail at its different steps: the final replacement, the making of the folder, and
// the writing of the temporary file. The message tells which step it was, and in each case what
// was there before must remain.
TEST (ProjectFileService, UnwritablePlacesFailWithoutTouchingAnything)
{
    const FileServiceScratch scratch;
    const ProjectFileService service;
    const auto project = makeValidProject (2);

    // A folder where the target should be: no rename may replace it, empty or not.
    for (const auto withContent : { false, true })
    {
        // The save gets as far as the replacement, so by then a temporary file has been written;
        // the listing below shows that it is removed again.
        const auto folderTarget = scratch.file ("folder.qvproj");
        folderTarget.createDirectory();
        if (withContent)
            folderTarget.getChildFile ("inside.txt").replaceWithText ("keep me");

        const auto saved = service.saveProject (project, folderTarget);
        EXPECT_EQ (saved.code, Code::writeFailed);
        EXPECT_EQ (saved.message, "Project file could not be safely replaced.");
        EXPECT_EQ (saved.details, Messages { folderTarget.getFullPathName().toStdString() });
        EXPECT_TRUE (folderTarget.isDirectory());
        EXPECT_EQ (scratch.names(), juce::StringArray ("folder.qvproj"));
        if (withContent)
        {
            EXPECT_EQ (folderTarget.getChildFile ("inside.txt").loadFileAsString(), "keep me");
        }
        folderTarget.deleteRecursively();
    }

    // A regular file where the target's folder should be: the folder cannot be made.
    const auto blocker = scratch.file ("blocker");
    blocker.replaceWithText ("not a folder");
    // The parent of this path is a regular file. The detail names that parent, which could not be
    // made into a folder, and not the target.
    const auto underFile = blocker.getChildFile ("x.qvproj");
    auto saved = service.saveProject (project, underFile);
    EXPECT_EQ (saved.code, Code::writeFailed);
    EXPECT_EQ (saved.message, "Project file directory could not be created.");
    EXPECT_EQ (saved.details, Messages { blocker.getFullPathName().toStdString() });
    EXPECT_EQ (blocker.loadFileAsString(), "not a folder");
    EXPECT_EQ (scratch.names(), juce::StringArray ("blocker"));
    blocker.deleteFile();

    const auto target = scratch.file ("kept.qvproj");
    ASSERT_TRUE (service.saveProject (project, target).succeeded());
    const auto before = bytesOf (target);

    // A full disk, as far as this process is concerned: writes beyond the limit fail with EFBIG.
    {
        rlimit old {};
        ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &old), 0);
        // A write past the limit raises SIGXFSZ, which ends the process by default. Ignored, it
        // lets the write return an error that the save can report.
        const auto oldHandler = std::signal (SIGXFSZ, SIG_IGN);
        rlimit tiny = old;
        // Far less than a project's text takes, so the write breaks off partway. Only the soft
        // limit is lowered: the hard one stays, and an ordinary process may raise the soft limit
        // back up to it.
        tiny.rlim_cur = 100;
        ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &tiny), 0);

        saved = service.saveProject (project, target);

        // Restored before any check, as the limit holds for whatever the process writes, a test
        // report included. The limit goes first and the signal's handler second, so no write can
        // meet the low limit with the default action back in place.
        setrlimit (RLIMIT_FSIZE, &old);
        std::signal (SIGXFSZ, oldHandler);
    }

    EXPECT_EQ (saved.code, Code::writeFailed);
    EXPECT_EQ (saved.message, "Temporary project file could not be written.");
    // Ends the test if the count is wrong, because the next check reads the first detail.
    ASSERT_EQ (saved.details.size(), 1u);
    // The detail names the temporary file and not the target, so it is checked for belonging to
    // the target rather than against a fixed name.
    EXPECT_TRUE (SafeFileWriter::isTemporaryFileOf (target, juce::File (juce::String (saved.details[0]))))
        << saved.details[0];
    EXPECT_TRUE (bytesOf (target) == before);
    EXPECT_EQ (scratch.names(), juce::StringArray ("kept.qvproj"));

    // A folder the user may not write to (root may write anywhere, so only as another user).
    if (::geteuid() != 0)
    {
        // Only the folder becomes read-only, not the file in it: the save fails because it cannot
        // create its temporary file, although the target itself could still be written.
        ASSERT_TRUE (scratch.folder.setReadOnly (true));
        saved = service.saveProject (project, target);
        // Given back before the checks, so that the folder is writable again whatever they find.
        scratch.folder.setReadOnly (false);
        EXPECT_EQ (saved.code, Code::writeFailed);
        EXPECT_EQ (saved.message, "Temporary project file could not be written.");
        EXPECT_TRUE (bytesOf (target) == before);
        EXPECT_EQ (scratch.names(), juce::StringArray ("kept.qvproj"));
    }
}

// The code is derived from the message texts alone, so rewording one of these messages can change
// the code a load returns. A version message outranks a format message even when it comes second,
// and a list with neither, or an empty one, gives invalidProjectData.
TEST (ProjectFileService, ClassifiesReadingMessages)
{
    struct Case
    {
        Messages messages;
        Code code;
    };

    const Case cases[] = {
        { { "No migration path exists for this formatVersion." }, Code::unsupportedVersion },
        { { "Document formatVersion is not supported." }, Code::unsupportedVersion },
        { { "Document format is not supported." }, Code::unsupportedFormat },
        { { "Document format is not supported.", "Document formatVersion is not supported." }, Code::unsupportedVersion },
        { { "JSON could not be parsed." }, Code::invalidProjectData },
        { {}, Code::invalidProjectData },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ProjectFileService::classifyLoadFailure (c.messages), c.code) << joined (c.messages);
}

} // namespace quorvel
