/*
 * Checks column naming, XML escaping and the zip archive that XlsxPackage writes. Parts go in
 * through addPart, the modification time through the constructor, and writeTo sends the archive to
 * a stream. What comes out is judged by outside programs, so two tests start child processes and
 * need unzip on the path and Python at /usr/bin/python3. The remaining archive tests stay in
 * memory: they compare bytes, limit the room in the stream or exceed the entry count.
 */
#include "export/XlsxPackage.h"

#include "ExportTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace quorvel
{

using namespace exporttest;

namespace
{

// Returns a juce::String so that "x" + fromCodePoint (c) joins text; a literal plus a bare
// juce_wchar would be pointer arithmetic.
juce::String fromCodePoint (juce::juce_wchar c)
{
    return juce::String::charToString (c);
}

std::string escaped (const juce::String& text, size_t maxUnits = std::numeric_limits<size_t>::max())
{
    std::string out;
    appendEscapedXml (out, text, maxUnits);
    return out;
}

// A stream that takes the first bytes and then refuses, as a full disk does.
class FailingOutputStream : public juce::OutputStream
{
public:
    explicit FailingOutputStream (size_t acceptedBytes) : room (acceptedBytes) {}

    void flush() override {}
    // No seeking: the last check of WriteFailsWhenTheStreamRefuses passes only if writeTo can
    // finish without going back to patch earlier bytes.
    bool setPosition (juce::int64) override { return false; }
    juce::int64 getPosition() override { return static_cast<juce::int64> (written); }

    bool write (const void*, size_t numBytes) override
    {
        // A block that does not fit is refused whole and leaves the count alone, so a smaller one
        // may still be accepted later. With room 10 and 8 written, 4 bytes fail but 2 then
        // succeed; the writer must therefore remember an early failure, not just look at its last
        // write.
        if (written + numBytes > room)
            return false;

        written += numBytes;
        return true;
    }

private:
    // Total capacity in bytes, not what is left.
    size_t room;
    size_t written = 0;
};

} // namespace

TEST (XlsxPackage, CellReferencesNameColumnsInBase26WithoutZero)
{
    struct Case
    {
        int row;
        int column;
        const char* reference;
    };

    // There is no zero digit, so Z is followed by AA. 702 = 26 * 26 + 26 gives ZZ, and 16384 = 24
    // * 676 + 6 * 26 + 4 gives X, F, D. The last case is the bottom right cell of the largest
    // sheet Excel allows.
    const Case cases[] = {
        { 1, 1, "A1" },     { 1, 26, "Z1" },    { 1, 27, "AA1" },   { 9, 52, "AZ9" },
        { 1, 53, "BA1" },   { 1, 702, "ZZ1" },  { 1, 703, "AAA1" }, { 1048576, 16384, "XFD1048576" },
    };

    for (const auto& c : cases)
    {
        std::string reference;
        appendCellReference (reference, c.row, c.column);
        EXPECT_EQ (reference, c.reference) << c.row << ", " << c.column;
    }
}

TEST (XlsxPackage, EscapingDropsWhatXmlCannotCarryAndCountsUtf16Units)
{
    const auto emoji = fromCodePoint (0x1F3AC);   // two UTF-16 units, four UTF-8 bytes

    struct Case
    {
        juce::String text;
        size_t maxUnits;
        std::string expected;
    };

    const auto none = std::numeric_limits<size_t>::max();
    // U+FFFE and U+FFFF vanish while U+FFFD stays, because the XML 1.0 range ends there. In the
    // emoji case with limit 2, "a" uses one unit and the pair needs two, so output stops after
    // "a".
    const Case cases[] = {
        { "a&b<c>d\"e'f", none, "a&amp;b&lt;c&gt;d&quot;e&apos;f" },
        { "tab\tLF\nCR\r", none, "tab\tLF\nCR\r" },
        { "x\x01\x08\x0b\x0c\x1fy", none, "xy" },
        { "x" + fromCodePoint (0xFFFE) + fromCodePoint (0xFFFF) + fromCodePoint (0xFFFD), none, "x\xef\xbf\xbd" },
        { "abc", 2, "ab" },
        { "&<", 1, "&amp;" },                         // the limit counts characters, not entity bytes
        { "a" + emoji, 2, "a" },                      // a pair is never cut in half
        { "a" + emoji + "b", 3, "a\xf0\x9f\x8e\xac" },
        { "a\x01" + emoji, 3, "a\xf0\x9f\x8e\xac" },  // dropped characters take no room
    };

    for (const auto& c : cases)
        EXPECT_EQ (escaped (c.text, c.maxUnits), c.expected) << c.text;
}

// Expat, an independent parser, must accept the escaped text of every character and read back
// exactly the characters XML can carry.
TEST (XlsxPackage, EveryCharacterEscapesToTextAnXmlParserReadsBack)
{
    std::vector<juce::juce_wchar> all;
    std::vector<juce::juce_wchar> readable;

    // Visits each code point up to U+10000, then samples the rest in steps of 0x1011 = 4 * 1024 +
    // 17, which changes both halves of the UTF-16 pair from one sample to the next. Zero is left
    // out because it ends a string.
    for (juce::juce_wchar c = 1; c <= 0x10FFFF; c = c < 0x10000 ? c + 1 : c + 0x1011)
    {
        // Surrogates are not characters of their own and have no valid UTF-8 form.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;

        all.push_back (c);

        if (c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x20 && c <= 0xFFFD) || c >= 0x10000)
            readable.push_back (c == 0x0D ? 0x0A : c);   // parsers read a lone CR as LF
    }

    // CharPointer_UTF32 carries no length, so the strings built below read until this zero.
    all.push_back (0);
    readable.push_back (0);
    const juce::String allText (juce::CharPointer_UTF32 (all.data()));
    const juce::String expected (juce::CharPointer_UTF32 (readable.data()));

    ScratchFolder scratch;
    const auto xmlFile = scratch.file ("text.xml");
    const auto readBack = scratch.file ("text.txt");
    const auto xml = xmlPart ("<t>" + escapeXml (allText) + "</t>");
    ASSERT_TRUE (xmlFile.replaceWithData (xml.data(), xml.size()));

    juce::String output;
    // Malformed XML raises an exception in Python and gives a non-zero exit code. The result is
    // written in binary mode so that no newline translation alters the line feeds being compared.
    const auto exitCode = runCommand ({ "/usr/bin/python3", "-c",
                                        "import sys, xml.etree.ElementTree as ET\n"
                                        "open(sys.argv[2], 'wb').write(ET.parse(sys.argv[1]).getroot().text.encode('utf-8'))\n",
                                        xmlFile.getFullPathName(), readBack.getFullPathName() },
                                      output);
    ASSERT_EQ (exitCode, 0) << output;

    juce::MemoryBlock bytes;
    ASSERT_TRUE (readBack.loadFileAsData (bytes));
    const auto parsed = juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), static_cast<int> (bytes.getSize()));
    ASSERT_EQ (parsed.length(), expected.length());
    // Compared inside EXPECT_TRUE so that a mismatch does not print tens of thousands of
    // characters.
    EXPECT_TRUE (parsed == expected);
}

// Python's zip reader and Info-ZIP's unzip, both independent of our writer, read every entry back
// with its name, order, content and time; zip keeps local time in two-second steps from 1980 to 2107.
TEST (XlsxPackage, ZipReadersFindEveryPartWithItsTime)
{
    struct Case
    {
        juce::Time modified;
        const char* dateTime;
    };

    // Months count from zero in juce::Time, so 2 is March, and the final true asks for local time.
    // Odd seconds round down (59 to 58, 33 to 32), and years outside the zip range clamp to its
    // first or last moment.
    const Case cases[] = {
        { juce::Time (2026, 2, 16, 10, 5, 0, 0, true), "2026-03-16 10:05:00" },
        { juce::Time (2026, 11, 31, 23, 59, 59, 999, true), "2026-12-31 23:59:58" },
        { juce::Time (2027, 0, 1, 0, 0, 33, 0, true), "2027-01-01 00:00:32" },
        { juce::Time (1975, 5, 1, 12, 0, 0, 0, true), "1980-01-01 00:00:00" },
        { juce::Time (2120, 5, 1, 12, 0, 0, 0, true), "2107-12-31 23:59:58" },
    };

    // Repetitive text like a worksheet's, a part with non-ASCII text and name, and an empty one.
    std::string sheet;

    // The tags repeat while the numbers vary without randomness: row 1 gives 919, row 2 gives 838.
    for (int row = 1; row <= 2000; ++row)
        sheet += "<row r=\"" + std::to_string (row) + "\"><c t=\"inlineStr\"><is><t>Cue " + std::to_string (row * 7919 % 1000)
               + "</t></is></c></row>";

    const std::vector<std::pair<juce::String, std::string>> parts = {
        { "[Content_Types].xml", "<Types/>" },
        { "xl/worksheets/sheet1.xml", sheet },
        { juce::String::fromUTF8 ("docProps/r\xc3\xa9sum\xc3\xa9.xml"), "Jos\xc3\xa9 M\xc3\xbcller \xf0\x9f\x8e\xac" },
        { "empty.xml", "" },
    };

    // testzip checks the CRC of each entry and returns None when all match. Entries come out in
    // directory order as name, time, compression method and text, written as raw UTF-8 bytes so
    // that the locale's encoding plays no part.
    const auto* const reader = "import json, sys, zipfile\n"
                               "with zipfile.ZipFile(sys.argv[1]) as z:\n"
                               "    assert z.testzip() is None\n"
                               "    entries = [[i.filename, '%04d-%02d-%02d %02d:%02d:%02d' % i.date_time, i.compress_type,"
                               " z.read(i).decode('utf-8')] for i in z.infolist()]\n"
                               "sys.stdout.buffer.write(json.dumps(entries, ensure_ascii=False).encode('utf-8'))\n";

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.dateTime);
        XlsxPackage package (c.modified);

        for (const auto& [name, text] : parts)
            package.addPart (name, text);

        ScratchFolder scratch;
        const auto archive = scratch.file ("parts.zip");
        {
            // The enclosing block ends the stream's life, which flushes and closes the file before
            // the readers open it.
            juce::FileOutputStream out (archive);
            ASSERT_TRUE (out.openedOk());
            ASSERT_TRUE (package.writeTo (out));
        }

        juce::String output;
        ASSERT_EQ (runCommand ({ "unzip", "-t", archive.getFullPathName() }, output), 0) << output;
        // Standard output alone is captured, since a warning mixed into it would break the JSON.
        ASSERT_EQ (runCommand ({ "/usr/bin/python3", "-c", reader, archive.getFullPathName() }, output,
                               juce::ChildProcess::wantStdOut), 0) << output;

        const auto entries = juce::JSON::parse (output);
        // Stops here on a mismatch, because the loop indexes parts by entry number.
        ASSERT_EQ (entries.size(), static_cast<int> (parts.size())) << output;

        for (int i = 0; i < entries.size(); ++i)
        {
            const auto& [name, text] = parts[static_cast<size_t> (i)];
            EXPECT_EQ (entries[i][0].toString(), name);
            EXPECT_EQ (entries[i][1].toString(), c.dateTime) << name;
            // Holds for the empty part too: it must be deflated, not stored.
            EXPECT_EQ (static_cast<int> (entries[i][2]), 8) << name;   // deflated
            EXPECT_TRUE (entries[i][3].toString() == juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()))) << name;
        }
    }
}

TEST (XlsxPackage, SamePartsAndTimeGiveTheSameBytes)
{
    // Builds a new package on each call, so equal bytes also show that nothing depends on the
    // clock or on an earlier write.
    const auto write = []
    {
        XlsxPackage package (juce::Time (2026, 2, 16, 10, 5, 7, 0, true));
        package.addPart ("a.xml", "<a>" + std::string (5000, 'x') + "</a>");
        package.addPart ("b.xml", "<b/>");
        juce::MemoryOutputStream out;
        EXPECT_TRUE (package.writeTo (out));
        return out.getMemoryBlock();
    };

    const auto first = write();
    // Two empty blocks would compare equal, so the first must hold something.
    EXPECT_GT (first.getSize(), 0u);
    EXPECT_TRUE (first == write());
}

// A failed write at any point, headers, data or the closing directory, is reported.
TEST (XlsxPackage, WriteFailsWhenTheStreamRefuses)
{
    XlsxPackage package (juce::Time (2026, 2, 16, 10, 5, 0, 0, true));
    package.addPart ("a.xml", "<a/>");
    package.addPart ("b.xml", "<b/>");

    juce::MemoryOutputStream whole;
    ASSERT_TRUE (package.writeTo (whole));

    // Tries each capacity short of the full size, so the refusal falls on every write in turn. The
    // same package is written repeatedly, which relies on writeTo leaving its parts intact.
    for (size_t room = 0; room < whole.getDataSize(); ++room)
    {
        FailingOutputStream out (room);
        EXPECT_FALSE (package.writeTo (out)) << room;
    }

    // Exactly enough room must succeed, which shows that the failures above came from the limit
    // alone.
    FailingOutputStream enough (whole.getDataSize());
    EXPECT_TRUE (package.writeTo (enough));
}

// The count of entries has 16 bits without zip64 records; more must fail rather than wrap.
TEST (XlsxPackage, RefusesMorePartsThanPlainZipCounts)
{
    XlsxPackage package (juce::Time (2026, 2, 16, 10, 5, 0, 0, true));

    // 65535 is the largest 16-bit count and must still be written.
    for (int i = 0; i < 65535; ++i)
        package.addPart ("p" + juce::String (i), "x");

    juce::MemoryOutputStream full;
    EXPECT_TRUE (package.writeTo (full));

    package.addPart ("one too many", "x");
    // With 65536 parts a 16-bit count would wrap to 0. The refusal is expected from writeTo, not
    // from addPart.
    juce::MemoryOutputStream over;
    EXPECT_FALSE (package.writeTo (over));
}

} // namespace quorvel
