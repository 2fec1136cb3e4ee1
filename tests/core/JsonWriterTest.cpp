/*
 * Tests JsonWriter's output in three ways: against literal expected text, against JUCE's own
 * writer, and by reading it back through juce::JSON, JsonReader or the external jq program. Small
 * helpers build juce::var documents from initializer lists, and each test passes them to the
 * writer and checks the text or the values that come back. The jq helpers go through a scratch
 * file and need jq to be on the path.
 */
#include <gtest/gtest.h>

#include "core/JsonReader.h"
#include "core/JsonWriter.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <cstring>
#include <random>

namespace quorvel
{
namespace
{
// The returned var holds a counted reference to the new DynamicObject, so nothing has to delete
// it. Properties keep the order of the list, which the comparisons with literal text rely on.
juce::var makeObject (std::initializer_list<std::pair<const char*, juce::var>> members)
{
    auto* object = new juce::DynamicObject();

    for (const auto& [key, value] : members)
        object->setProperty (key, value);

    return juce::var (object);
}

juce::var makeArray (std::initializer_list<juce::var> items)
{
    juce::Array<juce::var> array;

    for (const auto& item : items)
        array.add (item);

    return array;
}

// What Debian's jq, an independent reader, makes of the text: 0 when it accepts it.
int jqExitCode (const std::string& text)
{
    const quorvel::testing::ScratchFolder scratch;
    const auto file = scratch.file ("document.json");
    file.replaceWithData (text.data(), text.size());
    // With -e, jq also exits non-zero when its result is null or false, so a document passed here
    // has to be an object or array. The quotes keep a path with spaces in one piece for the shell.
    const auto command = "jq -e . '" + file.getFullPathName().toStdString() + "' > /dev/null 2>&1";
    return std::system (command.c_str());
}

// Returns the string stored under a top-level key after jq has decoded its escapes. The key is
// appended to a dot to form the filter, so it must be a plain identifier: "text" becomes .text.
std::string jqRawString (const std::string& text, const char* key)
{
    const quorvel::testing::ScratchFolder scratch;
    const auto file = scratch.file ("document.json");
    file.replaceWithData (text.data(), text.size());
    juce::ChildProcess jq;
    // -j prints the string without quotes and without a trailing newline, so the output can be
    // compared byte for byte.
    jq.start (juce::StringArray { "jq", "-j", juce::String (".") + key, file.getFullPathName() });
    std::string output;
    char buffer[4096];

    // Read until no bytes are left before waiting for the exit, since a child facing a full pipe
    // would block.
    while (const auto count = jq.readProcessOutput (buffer, (int) sizeof (buffer)))
        output.append (buffer, (size_t) count);

    jq.waitForProcessToFinish (10000);
    return output;
}

// Comparing bits tells -0.0 from 0.0, which == would treat as equal.
bool sameBits (double a, double b)
{
    return std::memcmp (&a, &b, sizeof (double)) == 0;
}

juce::var sampleDocument()
{
    return makeObject ({ { "format", "demo" },
                         { "formatVersion", 1 },
                         { "flag", true },
                         { "none", juce::var() },
                         { "empty", makeObject ({}) },
                         { "list", makeArray ({ 1, "two", makeArray ({}), makeObject ({ { "k", false } }) }) } });
}
} // namespace

TEST (JsonWriter, KeepsJuceLayoutOnOneLineAndIndented)
{
    // Without doubles, control characters or non-ASCII text JUCE's writer is right, so its
    // layout is the reference.
    const auto document = sampleDocument();

    EXPECT_EQ (JsonWriter::toString (document, JsonWriter::Layout::singleLine),
               juce::JSON::toString (document, true, 15));
    EXPECT_EQ (JsonWriter::toString (document, JsonWriter::Layout::indented),
               juce::JSON::toString (document, false, 15));
    // An empty array stays on one line even in the indented layout.
    EXPECT_EQ (JsonWriter::toString (makeArray ({}), JsonWriter::Layout::indented), "[]");
}

TEST (JsonWriter, WritesIntegersAsIntegersAndDoublesWithAFraction)
{
    // A whole double keeps a mark that it is one: 24.0 gets a fraction and 1.0e21 an exponent.
    // Without either, a reader would bring it back as an integer.
    const auto text = JsonWriter::toUtf8 (makeArray ({ 1, -7, (juce::int64) 123456789012LL, 24.0, -0.0, 29.97, 1.0e21, 0.05, 0.0045 }),
                                          JsonWriter::Layout::singleLine);
    EXPECT_EQ (text, "[1, -7, 123456789012, 24.0, -0.0, 29.97, 1e+21, 0.05, 4.5e-03]");

    const auto parsed = juce::JSON::parse (juce::String (text));
    EXPECT_TRUE (parsed[0].isInt());
    EXPECT_TRUE (parsed[2].isInt64());
    EXPECT_TRUE (parsed[3].isDouble());
    EXPECT_TRUE (parsed[6].isDouble());
}

TEST (JsonWriter, DoublesReadBackBitForBitThroughJuce)
{
    std::vector<double> values { 15.053613107444038, 0.1, 1.0 / 3.0, 1.0e-7, 0.00014416097103439406, 0.0012345678901234567, 2.2250738585072014e-308,
                                 1.7976931348623157e308, 1.0e15, 999999999999999.9, 123456789012345678.0,
                                 9007199254740993.0, -123.456, 0.000012345678901234567, 23.976023976023978 };

    // The fixed seed repeats the same sequence on every run, so a failing value can be reproduced.
    std::mt19937_64 random (20261214);

    // Lengths, tempi and beat counts as they occur, then arbitrary bit patterns.
    for (const auto limit : { 0.1, 1.0, 1000.0, 100000.0 })
    {
        std::uniform_real_distribution<double> realistic (0.0, limit);

        for (int i = 0; i < 1000; ++i)
            values.push_back (realistic (random));
    }

    // The 15 fixed values and 4 x 1000 realistic ones make 4015, so random bit patterns supply the
    // remaining 5985.
    while (values.size() < 10000)
    {
        const auto bits = random();
        double value;
        std::memcpy (&value, &bits, sizeof (value));

        // JUCE's reader takes anything below 1e-308 for zero, whatever the text says.
        if (std::isfinite (value) && (std::abs (value) >= 1.0e-308 || value == 0.0))
            values.push_back (value);
    }

    for (const auto value : values)
    {
        const auto text = JsonWriter::formatDouble (value);
        // formatDouble gives a bare number, so brackets turn it into a document whose element 0 is
        // the value.
        const auto parsed = juce::JSON::parse (juce::String ("[" + text + "]"));
        // The type is checked apart from the bits: 1.0e15 written as an integer would convert back
        // to the same double and pass the next check.
        ASSERT_TRUE (parsed[0].isDouble()) << text;
        EXPECT_TRUE (sameBits (static_cast<double> (parsed[0]), value)) << text;
    }
}

TEST (JsonWriter, ValuesJsonCannotHoldBecomeNull)
{
    const auto text = JsonWriter::toUtf8 (makeArray ({ std::numeric_limits<double>::quiet_NaN(),
                                                       std::numeric_limits<double>::infinity(),
                                                       juce::var::undefined() }),
                                          JsonWriter::Layout::singleLine);
    EXPECT_EQ (text, "[null, null, null]");
}

TEST (JsonWriter, EveryControlCharacterGivesValidJsonThatReadsBack)
{
    std::string raw = "quote \" backslash \\ slash / del \x7f end";

    // Starts at 1 because a zero byte would end the juce::String.
    for (char c = 1; c < 0x20; ++c)
        raw += c;

    const auto document = makeObject ({ { "text", juce::String::fromUTF8 (raw.data(), (int) raw.size()) } });
    const auto text = JsonWriter::toUtf8 (document, JsonWriter::Layout::singleLine);

    EXPECT_EQ (text.find ("\\a"), std::string::npos);
    EXPECT_NE (text.find ("\\u0007"), std::string::npos);
    EXPECT_NE (text.find ("\\n"), std::string::npos);
    EXPECT_EQ (jqExitCode (text), 0) << text;
    EXPECT_EQ (jqRawString (text, "text"), raw);
    EXPECT_EQ (juce::JSON::parse (juce::String::fromUTF8 (text.data(), (int) text.size()))["text"].toString().toStdString(),
               raw);
}

TEST (JsonWriter, PassesUtf8ThroughAndRepairsBrokenBytes)
{
    struct Case
    {
        const char* name;
        std::string raw;
        std::string written;   // between the quotes
        std::string readBack;  // by the reader
    };

    // Broken bytes give one U+FFFD each, so the cut sequence e2 82 gives two. A surrogate half is
    // the exception: its three bytes give a single one. U+2028, the last character of the first
    // case, is legal unescaped in JSON and passes through.
    const Case cases[] = {
        { "accents and a clef", "Jos\xc3\xa9 \xf0\x9d\x84\x9e \xe2\x80\xa8", "Jos\xc3\xa9 \xf0\x9d\x84\x9e \xe2\x80\xa8",
          "Jos\xc3\xa9 \xf0\x9d\x84\x9e \xe2\x80\xa8" },
        { "stray continuation byte", "a\x80z", "a\xef\xbf\xbdz", "a\xef\xbf\xbdz" },
        { "cut sequence", "a\xe2\x82", "a\xef\xbf\xbd\xef\xbf\xbd", "a\xef\xbf\xbd\xef\xbf\xbd" },
        { "overlong slash", "\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd", "\xef\xbf\xbd\xef\xbf\xbd" },
        // Halves of a pair, each encoded on its own as juce::String holds them: never written as
        // half a pair, which a strict reader refuses, but as one U+FFFD each.
        { "surrogate halves", "\xed\xa0\xbd\xed\xb2\xa9", "\xef\xbf\xbd\xef\xbf\xbd", "\xef\xbf\xbd\xef\xbf\xbd" },
        { "lone high half", "lone\xed\xa0\xbdhigh", "lone\xef\xbf\xbdhigh", "lone\xef\xbf\xbdhigh" },
        { "lone low half at the end", "x\xed\xbf\xbf", "x\xef\xbf\xbd", "x\xef\xbf\xbd" },
    };

    for (const auto& c : cases)
    {
        const auto value = juce::String::fromUTF8 (c.raw.data(), (int) c.raw.size());
        // Makes sure juce::String kept the broken bytes as they were. Had it repaired them itself,
        // the writer's own repair would go untested.
        ASSERT_EQ (std::string (value.toRawUTF8()), c.raw) << c.name;

        const auto text = JsonWriter::toUtf8 (makeArray ({ value }), JsonWriter::Layout::singleLine);
        EXPECT_EQ (text, "[\"" + c.written + "\"]") << c.name;
        EXPECT_EQ (jqExitCode (text), 0) << c.name;
        EXPECT_EQ (JsonReader::readUtf8 (text).value[0].toString().toStdString(), c.readBack) << c.name;
    }
}

TEST (JsonWriter, KeysAreEscapedLikeValues)
{
    const auto text = JsonWriter::toUtf8 (makeObject ({ { "a\"b", 1 } }), JsonWriter::Layout::singleLine);
    EXPECT_EQ (text, "{\"a\\\"b\": 1}");
}

} // namespace quorvel
