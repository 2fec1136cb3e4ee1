#include "export/XlsxPackage.h"

#include "ExportTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace quorvel
{

using namespace exporttest;

namespace
{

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

} // namespace

TEST (XlsxPackage, CellReferencesNameColumnsInBase26WithoutZero)
{
    struct Case
    {
        int row;
        int column;
        const char* reference;
    };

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

    for (juce::juce_wchar c = 1; c <= 0x10FFFF; c = c < 0x10000 ? c + 1 : c + 0x1011)
    {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;

        all.push_back (c);

        if (c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x20 && c <= 0xFFFD) || c >= 0x10000)
            readable.push_back (c == 0x0D ? 0x0A : c);   // parsers read a lone CR as LF
    }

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
    EXPECT_TRUE (parsed == expected);
}

} // namespace quorvel
