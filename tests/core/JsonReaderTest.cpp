#include <gtest/gtest.h>

#include "core/JsonReader.h"
#include "core/JsonWriter.h"

#include <cmath>
#include <algorithm>
#include <cstring>
#include <limits>
#include <random>

#if defined(__GLIBC__)
 #include <malloc.h>
#endif

namespace quorvel
{
namespace
{
std::string nested (int depth, const std::string& inner = "1")
{
    return std::string ((size_t) depth, '[') + inner + std::string ((size_t) depth, ']');
}

std::string endsAt (std::size_t offset)
{
    return "JSON could not be parsed: the text ends at offset " + std::to_string (offset) + ", before the document does.";
}

std::string unexpectedAt (std::size_t offset)
{
    return "JSON could not be parsed: the text at offset " + std::to_string (offset) + " is not what JSON allows there.";
}

std::string badEscapeAt (std::size_t offset)
{
    return "JSON could not be parsed: the escape at offset " + std::to_string (offset) + " is not a JSON escape.";
}

std::string tooDeepAt (std::size_t offset)
{
    return "JSON could not be parsed: the value at offset " + std::to_string (offset) + " is nested more than "
           + std::to_string (JsonReader::maxNestingDepth) + " levels deep.";
}
} // namespace

TEST (JsonReader, ParsesOrdinaryDocuments)
{
    const auto value = JsonReader::parse ("{\"a\": [1, -2.5e-3, \"x\"], \"b\": {\"c\": null}}");
    ASSERT_TRUE (value.isObject());
    EXPECT_EQ (static_cast<int> (value["a"][0]), 1);
    EXPECT_DOUBLE_EQ (static_cast<double> (value["a"][1]), -2.5e-3);
    EXPECT_TRUE (JsonReader::parse ("not json").isVoid());
    EXPECT_TRUE (JsonReader::parse ("").isVoid());
}

TEST (JsonReader, RefusesNestingBeyondTheLimitWithoutRecursing)
{
    EXPECT_TRUE (JsonReader::parse (nested (JsonReader::maxNestingDepth)).isArray());
    EXPECT_TRUE (JsonReader::parse (nested (JsonReader::maxNestingDepth + 1)).isVoid());
    // Deep enough to overflow the stack of an unguarded recursive parser.
    EXPECT_TRUE (JsonReader::parse (juce::String (std::string (1000000, '['))).isVoid());
    EXPECT_TRUE (JsonReader::parse (juce::String (nested (200000, "{\"a\": 1}"))).isVoid());
}

namespace
{
std::string keyName (int index)
{
    return "k" + std::to_string (index);
}

// Keys k0, k1, ... from `first`, each holding 0, as the members of one object.
std::string membersNamed (int first, int count)
{
    std::string text;

    for (int i = first; i < first + count; ++i)
        text += (i == first ? "\"" : ", \"") + keyName (i) + "\": 0";

    return text;
}

// `count` distinct key names, four to an object, in one array.
std::string namesOverSmallObjects (int count)
{
    std::string text = "[";

    for (int i = 0; i < count; i += 4)
        text += (i == 0 ? "{" : ", {") + membersNamed (i, std::min (4, count - i)) + "}";

    return text + "]";
}

std::string offsetOf (const std::string& text, const std::string& part)
{
    return std::to_string (text.find (part));
}

std::string tooManyNamesAt (const std::string& text, int index)
{
    return "The key at offset " + offsetOf (text, "\"" + keyName (index) + "\"")
           + " is one distinct key name too many: a document may hold at most "
           + std::to_string (JsonReader::maxDistinctKeyNames) + ".";
}

std::string tooManyKeysAt (const std::string& text, int index)
{
    return "The key at offset " + offsetOf (text, "\"" + keyName (index) + "\"")
           + " is one key too many for its object: an object may hold at most "
           + std::to_string (JsonReader::maxKeysPerObject) + ".";
}
} // namespace

// Each bound on keys, with a document just within it and one just beyond, refused at the key that
// passes it.
TEST (JsonReader, RefusesMoreKeyNamesOrKeysThanAnyDocumentOfThisProgramHolds)
{
    constexpr auto names = JsonReader::maxDistinctKeyNames;
    constexpr auto keys = JsonReader::maxKeysPerObject;
    const auto allNames = namesOverSmallObjects (names);
    const auto nameTooMany = namesOverSmallObjects (names + 1);
    const auto fullObject = "{" + membersNamed (0, keys) + "}";
    const auto keyTooMany = "{" + membersNamed (0, keys + 1) + "}";
    const auto innerKeyTooMany = "{\"a\": [" + fullObject + ", " + keyTooMany + "]}";

    struct Case
    {
        const char* what;
        std::string text;
        std::string error;
    };

    const Case cases[] = {
        { "as many key names as a document may hold", allNames, "" },
        { "one name more", nameTooMany, tooManyNamesAt (nameTooMany, names) },
        { "names used again, however often", "[" + allNames + ", " + allNames + ", " + allNames + "]", "" },
        { "a name spelt with an escape is the same name", "[" + allNames + ", {\"\\u006b1\": 1}]", "" },
        { "as many keys as an object may hold, in objects nested in each other",
          "{" + membersNamed (0, keys - 1) + ", \"z\": " + fullObject + "}", "" },
        { "one key more", keyTooMany, tooManyKeysAt (keyTooMany, keys) },
        { "one key more in an inner object", innerKeyTooMany, tooManyKeysAt (innerKeyTooMany, keys) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto read = JsonReader::readUtf8 (c.text);
        EXPECT_EQ (read.error, c.error);
        EXPECT_EQ (read.value.isVoid(), ! c.error.empty());
    }
}

namespace
{
// `count` empty arrays in one array, each followed by `padding` blanks.
std::string emptyArrays (int count, int padding = 0)
{
    std::string text = "[";

    for (int i = 0; i < count; ++i)
        text += (i == 0 ? "[]" : ",[]") + std::string ((std::size_t) padding, ' ');

    return text + "]";
}
} // namespace

// An empty array takes some 70 bytes of tree for its 3 bytes of text. The tree may take a fixed
// amount and so much more for each byte of the text: the smallest run of empty arrays that passes
// that is refused at its last array, and one array fewer is read.
TEST (JsonReader, RefusesATreeOfMoreMemoryThanItsTextAllows)
{
    int read = 1;
    int refused = 1000000;

    while (refused - read > 1)
    {
        const auto middle = (read + refused) / 2;
        (JsonReader::readUtf8 (emptyArrays (middle)).succeeded() ? read : refused) = middle;
    }

    const auto within = JsonReader::readUtf8 (emptyArrays (read));
    ASSERT_TRUE (within.succeeded()) << within.error;
    EXPECT_EQ (within.value.size(), read);

    // The estimate is about what JUCE's parts take: a block for the array, a slot for it.
    EXPECT_GT (within.treeBytes, std::size_t (48 * read));
    EXPECT_LT (within.treeBytes, std::size_t (128 * read));

    const auto lastArray = std::to_string (1 + 3 * (refused - 1));
    EXPECT_EQ (JsonReader::readUtf8 (emptyArrays (refused)).error,
               "The value at offset " + lastArray + " would take more memory than a document may: 1 MB and "
                   + std::to_string (JsonReader::treeBytesPerTextByte) + " bytes for each byte of its text.");
    EXPECT_FALSE (JsonReader::readUtf8 (emptyArrays (refused * 10)).succeeded());

    // The same arrays with text enough between them are read, however many.
    const auto spaced = JsonReader::readUtf8 (emptyArrays (refused * 10, 10));
    ASSERT_TRUE (spaced.succeeded()) << spaced.error;
    EXPECT_EQ (spaced.value.size(), refused * 10);
}

namespace
{
// Empty arrays eight to an array, `depth` levels deep: a dense tree whose arrays never grow past
// their first room, so that what it has taken only rises as it is read.
std::string eightfold (int depth)
{
    if (depth == 0)
        return "[]";

    const auto inner = eightfold (depth - 1);
    std::string text = "[" + inner;

    for (int i = 1; i < 8; ++i)
        text += "," + inner;

    return text + "]";
}

std::string tooMuchMemoryAt (std::size_t offset)
{
    return "The value at offset " + std::to_string (offset) + " would take more memory than a document may: 1 MB and "
           + std::to_string (JsonReader::treeBytesPerTextByte) + " bytes for each byte of its text.";
}
} // namespace

// The bound holds for the text as a whole: a long text early in a document counts as much as the
// same text at its end, and a document just beyond the bound is refused at the start of the value
// that passes it.
TEST (JsonReader, AllowsATreeForItsWholeTextAndNamesTheValueThatPassesTheBound)
{
    const auto dense = eightfold (5);
    const auto text = "\"" + std::string (1000, 'x') + "\"";
    const auto textLast = [&] (int blanks) { return "[" + dense + ", " + text + "]" + std::string ((std::size_t) blanks, ' '); };
    const auto textFirst = [&] (int blanks) { return "[" + text + ", " + dense + "]" + std::string ((std::size_t) blanks, ' '); };

    ASSERT_FALSE (JsonReader::readUtf8 (textLast (0)).succeeded());
    int refused = 0;
    int read = 10'000'000;

    while (read - refused > 1)
    {
        const auto middle = (read + refused) / 2;
        (JsonReader::readUtf8 (textLast (middle)).succeeded() ? read : refused) = middle;
    }

    const auto within = JsonReader::readUtf8 (textLast (read));
    ASSERT_TRUE (within.succeeded()) << within.error;
    EXPECT_LE (within.treeBytes, JsonReader::baseTreeBytes + JsonReader::treeBytesPerTextByte * textLast (read).size());

    // The text is the last value read: the tree goes over with it, and the refusal names where it
    // begins, not where it ends.
    const auto beyond = textLast (refused);
    EXPECT_EQ (JsonReader::readUtf8 (beyond).error, tooMuchMemoryAt (beyond.find ('"')));

    const auto first = JsonReader::readUtf8 (textFirst (read));
    ASSERT_TRUE (first.succeeded()) << first.error;
    EXPECT_EQ (first.treeBytes, within.treeBytes);
    EXPECT_EQ (first.value[0].toString().length(), 1000);
    // Read first, the text leaves the last empty array to go over.
    const auto beyondFirst = textFirst (refused);
    EXPECT_EQ (JsonReader::readUtf8 (beyondFirst).error, tooMuchMemoryAt (beyondFirst.rfind ("[]")));
}

// The bound, as the refusal states it to the user: 1 MB, and 8 bytes for each byte of the text.
// What the program writes takes at most about 6.5, so a smaller figure would still open it, and
// the headroom would be lost without a test noticing. A tree whose estimate only rises as it is
// read opens in the smallest text that pays for it at that rate, and one byte less refuses it.
TEST (JsonReader, AllowsAMegabyteAndEightBytesForEachByteOfText)
{
    constexpr std::size_t megabyte = 1024 * 1024;
    const auto dense = eightfold (5);
    const auto withBlanks = [&dense] (std::size_t size) { return dense + std::string (size - dense.size(), ' '); };

    const auto alone = JsonReader::readUtf8 (withBlanks (100 * dense.size()));
    ASSERT_TRUE (alone.succeeded()) << alone.error;
    const auto estimate = alone.treeBytes;
    // Past the megabyte by more than 8 bytes for each byte of its own text: blanks pay the rest.
    ASSERT_GT (estimate, megabyte + 8 * dense.size());

    const auto smallest = (estimate - megabyte + 7) / 8;
    const auto within = JsonReader::readUtf8 (withBlanks (smallest));
    ASSERT_TRUE (within.succeeded()) << within.error;
    EXPECT_EQ (within.treeBytes, estimate);

    const auto beyond = withBlanks (smallest - 1);
    EXPECT_EQ (JsonReader::readUtf8 (beyond).error,
               "The value at offset " + std::to_string (dense.rfind ("[]"))
                   + " would take more memory than a document may: 1 MB and 8 bytes for each byte of its text.");
}

// AddressSanitizer replaces glibc's heap with its own, which keeps blocks of its own around each one
// it gives: there the tree is measured in the bytes the program asked for.
#if defined(__SANITIZE_ADDRESS__)
 #define QUORVEL_SANITIZER_HEAP 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer)
  #define QUORVEL_SANITIZER_HEAP 1
 #endif
#endif

#if defined(QUORVEL_SANITIZER_HEAP)
 #include <sanitizer/allocator_interface.h>
#elif defined(__GLIBC__)
 #define QUORVEL_GLIBC_HEAP 1
#endif

#if defined(QUORVEL_GLIBC_HEAP) || defined(QUORVEL_SANITIZER_HEAP)
namespace
{
// What the heap holds for the program now: glibc's chunks, in blocks of its arena and blocks of
// their own, or, under the sanitizer, the bytes asked for.
std::size_t heapInUse()
{
   #ifdef QUORVEL_SANITIZER_HEAP
    return __sanitizer_get_current_allocated_bytes();
   #else
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
   #endif
}

// `count` copies of `item` in one array.
std::string arrayOf (const std::string& item, int count)
{
    std::string text = "[";

    for (int i = 0; i < count; ++i)
        text += (i == 0 ? "" : ",") + item;

    return text + "]";
}
} // namespace
#endif

// The estimate the bound holds is what the tree really takes from the heap, for every shape of
// document: an estimate short of it lets a document cost more than the bound says.
TEST (JsonReader, EstimatesTheMemoryTheTreeTakesOnTheHeap)
{
   #if ! defined(QUORVEL_GLIBC_HEAP) && ! defined(QUORVEL_SANITIZER_HEAP)
    GTEST_SKIP() << "needs glibc's heap or AddressSanitizer's to measure the tree";
   #else

    struct Case
    {
        const char* what;
        std::string text;
    };

    const Case cases[] = {
        { "zeros", arrayOf ("0", 200'000) },
        { "true", arrayOf ("true", 200'000) },
        { "null", arrayOf ("null", 200'000) },
        { "empty texts", arrayOf ("\"\"", 200'000) },
        { "texts of two letters", arrayOf ("\"ab\"", 100'000) },
        { "texts of a hundred letters", arrayOf ("\"" + std::string (100, 'x') + "\"", 20'000) },
        { "one text of 4 MB", arrayOf ("\"" + std::string (4'000'000, 'x') + "\"", 1) },
        { "empty arrays", arrayOf ("[]", 100'000) },
        { "arrays of nine numbers", arrayOf ("[1,2,3,4,5,6,7,8,9]", 20'000) },
        { "empty objects", arrayOf ("{}", 100'000) },
        { "objects of three keys", arrayOf ("{\"a\":1,\"b\":\"xy\",\"c\":[1.5]}", 20'000) },
        { "objects of twenty keys", "[" + arrayOf ("{" + [] {
              std::string members;
              for (int k = 0; k < 20; ++k)
                  members += (k == 0 ? "" : ",") + ("\"k" + std::to_string (k) + "\":" + std::to_string (k));
              return members;
          }() + "}", 5'000) + "]" },
        { "empty arrays nested", std::string (60, '[') + std::string (60, ']') },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Blanks enough after it that the bound does not refuse the densest.
        const auto text = c.text + std::string (8 * c.text.size(), ' ');
        // Key names stay in JUCE's pool once read: they are no part of one tree.
        ASSERT_TRUE (JsonReader::readUtf8 (text).succeeded());

        const auto before = heapInUse();
        const auto read = JsonReader::readUtf8 (text);
        const auto taken = static_cast<double> (heapInUse() - before);
        ASSERT_TRUE (read.succeeded()) << read.error;

       #ifdef QUORVEL_SANITIZER_HEAP
        // The estimate is of glibc's chunks, each the bytes asked for and 8 to 23 more, at least
        // 32: never less than was asked for, and, as no part of a tree asks for fewer than 24
        // bytes, less than twice as much. A little below, for what the process may take meanwhile.
        EXPECT_GE (static_cast<double> (read.treeBytes), taken * 0.99) << "asked for " << taken;
        EXPECT_LE (static_cast<double> (read.treeBytes), taken * 2.0) << "asked for " << taken;
       #else
        EXPECT_GE (static_cast<double> (read.treeBytes), taken * 0.95) << "taken " << taken;
        EXPECT_LE (static_cast<double> (read.treeBytes), taken * 1.1 + 4096) << "taken " << taken;
       #endif
    }
   #endif
}

TEST (JsonReader, BracketsInsideStringsDoNotCount)
{
    const auto brackets = std::string (500, '[') + std::string (500, '{');
    EXPECT_TRUE (JsonReader::parse (juce::String ("[\"" + brackets + "\", \"\\\"" + brackets + "\"]")).isArray());
    EXPECT_TRUE (JsonReader::parse (juce::String ("{\"" + brackets + "\": \"" + brackets + "\"}")).isObject());
}

// Each text with the error it gives, empty when it is read. Offsets count bytes from the start of
// the text, a byte-order mark included.
TEST (JsonReader, AcceptsStandardJsonOnlyAndNamesWhereTheRestGoesWrong)
{
    struct Case
    {
        std::string text;
        std::string error;
    };

    const Case cases[] = {
        // More text after the document.
        { "{\"a\": 1} {\"b\": 2}", "More text follows the JSON document at offset 9." },
        { "[1]x", "More text follows the JSON document at offset 3." },
        { "{\"a\": 1}\n \t\r\n", "" },
        { "\xef\xbb\xbf{\"a\": 1} x", "More text follows the JSON document at offset 12." },
        { "\xef\xbb\xbf{\"a\": 1}", "" },

        // A key twice in one object, however it is written.
        { "{\"a\": 1, \"a\": 2}", "The key at offset 9 appears twice in the same JSON object." },
        { "{\"a\": 1, \"\\u0061\": 2}", "The key at offset 9 appears twice in the same JSON object." },
        { "{\"x\": {\"a\": 1, \"b\": [{\"a\": 2}], \"a\": 3}}", "The key at offset 32 appears twice in the same JSON object." },
        { "{\"a\": {\"a\": 1}, \"b\": [{\"a\": 1}, {\"a\": 2}]}", "" },
        { "{\"a\": 1, \"A\": 2, \"a \": 3}", "" },

        // Single quotes, for a value or a key.
        { "[\"x\", 'y']", "The text at offset 6 is in single quotes, which JSON does not allow." },
        { "{'a': 1}", "The text at offset 1 is in single quotes, which JSON does not allow." },
        { "[\"it's\"]", "" },

        // Numbers juce::JSON::parse cannot hold: it would overflow.
        { "[9223372036854775808]", "The number at offset 1 is out of range." },
        { "[1234567890123456789]", "The number at offset 1 is out of range." },
        { "{\"n\": -99999999999999999999}", "The number at offset 6 is out of range." },
        { "[12345678901234567890.5]", "The number at offset 1 is out of range." },
        { "[1.5e-1234567890]", "The number at offset 1 is out of range." },
        { "[1E+12345678901]", "The number at offset 1 is out of range." },
        { "[123456789012345678, -123456789012345678]", "" },
        { "[0.12345678901234567890123456789, 1.5e123456789, -0, 0.5E-3]", "" },
        { "[\"1234567890123456789012345\"]", "" },

        // Not JSON, or JSON this program cannot hold: where it goes wrong.
        { "", endsAt (0) },
        { " \n\t ", endsAt (4) },
        { "\xef\xbb\xbf", endsAt (3) },
        { "[-", endsAt (2) },
        { "[1, -  ", unexpectedAt (5) },
        { "[- 5]", unexpectedAt (2) },
        { "[01]", unexpectedAt (2) },
        { "[1.]", unexpectedAt (3) },
        { "[.5]", unexpectedAt (1) },
        { "[+1]", unexpectedAt (1) },
        { "[1,]", unexpectedAt (3) },
        { "[1 2]", unexpectedAt (3) },
        { "[NaN]", unexpectedAt (1) },
        { "[Infinity]", unexpectedAt (1) },
        { "{\"a\" 1}", unexpectedAt (5) },
        { "{\"a\": 1,}", unexpectedAt (8) },
        { "{1: 2}", unexpectedAt (1) },
        { "[tru]", unexpectedAt (4) },
        { "[nul", endsAt (4) },
        { "[\"open", endsAt (6) },
        { "[\"a\\", endsAt (4) },
        { "{\"a\": 1", endsAt (7) },
        { "[\"tab\there\"]", "JSON could not be parsed: the control character at offset 5 is not escaped." },
        { "[\"a\x01" "b\"]", "JSON could not be parsed: the control character at offset 3 is not escaped." },
        { "[\"\x08\"]", "JSON could not be parsed: the control character at offset 2 is not escaped." },
        { "[\"line\nbreak\"]", "JSON could not be parsed: the control character at offset 6 is not escaped." },
        { "[\"\\n\r\"]", "JSON could not be parsed: the control character at offset 4 is not escaped." },
        { "{\"a\x1f\": 1}", "JSON could not be parsed: the control character at offset 3 is not escaped." },
        { "[\"\x7f\"]", "" },
        { "[\"\\x\"]", badEscapeAt (2) },
        { "[\"ab\\'\"]", badEscapeAt (4) },
        { "[\"\\u12g4\"]", badEscapeAt (2) },
        { "[\"\\u12", badEscapeAt (2) },
        { "[\"\\ud83c\\u12\"]", badEscapeAt (8) },
        { "[\"a\\u0000b\"]", "The escape at offset 3 stands for a NUL character, which no text of a document may hold." },
        { nested (JsonReader::maxNestingDepth + 1), tooDeepAt (JsonReader::maxNestingDepth) },
        { "{\"a\": " + nested (JsonReader::maxNestingDepth) + "}", tooDeepAt (6 + JsonReader::maxNestingDepth - 1) },
        { "5", "JSON could not be parsed: the document at offset 0 is not an object or an array." },
        { " \"a\"", "JSON could not be parsed: the document at offset 1 is not an object or an array." },
        { "'a'", "The text at offset 0 is in single quotes, which JSON does not allow." },
        { "{\"\": 1}", "The key at offset 1 is empty, which no key of a document may be." },
        { "{\"a\": {\"\": 1}}", "The key at offset 7 is empty, which no key of a document may be." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto read = JsonReader::read (juce::String::fromUTF8 (c.text.data(), (int) c.text.size()));
        EXPECT_EQ (read.error, c.error);
        EXPECT_EQ (read.value.isVoid(), ! c.error.empty());
    }
}

TEST (JsonReader, KeepsEveryKeyAndValueOfAnAcceptedDocument)
{
    const auto value = JsonReader::parse (
        juce::String::fromUTF8 ("\xef\xbb\xbf{\"a\": \"\\ud83c\\udfbb\", \"b\": [true, false, null, -0.5e1]}"));
    ASSERT_TRUE (value.isObject());
    EXPECT_EQ (value.getDynamicObject()->getProperties().size(), 2);
    EXPECT_EQ (value["b"].size(), 4);
    EXPECT_DOUBLE_EQ (static_cast<double> (value["b"][3]), -5.0);
}

// Each escape, and what it puts into the text: always well-formed UTF-8, so that nothing read can
// make a project unsavable.
TEST (JsonReader, ReadsEveryEscapeAsWholeCharacters)
{
    const std::string replacement = "\xef\xbf\xbd";

    struct Case
    {
        std::string escaped; // between the quotes
        std::string text;
    };

    const Case cases[] = {
        { R"(\" \\ \/ \b \f \n \r \t)", "\" \\ / \b \f \n \r \t" },
        { R"(\a)", "\a" }, // BEL as JUCE's writer gives it
        { R"(a\u0001\u001f\u007f)", "a\x01\x1f\x7f" },
        { R"(\u00e9\u00E9\u20ac\uffff)", "\xc3\xa9\xc3\xa9\xe2\x82\xac\xef\xbf\xbf" },
        { R"(\u0080\u07ff\u07FF\u0800)", "\xc2\x80\xdf\xbf\xdf\xbf\xe0\xa0\x80" }, // where two bytes become three
        { R"(Jos\u00e9 or Jos)" "\xc3\xa9", "Jos\xc3\xa9 or Jos\xc3\xa9" },

        // A pair is one character, in either case of hex digits.
        { R"(violin \ud83c\udfbb)", "violin \xf0\x9f\x8e\xbb" },
        { R"(\uD834\uDD1E\udbff\udfff\ud800\udc00)", "\xf0\x9d\x84\x9e\xf4\x8f\xbf\xbf\xf0\x90\x80\x80" },

        // Half of a pair on its own, as earlier versions wrote it: U+FFFD, and the rest unchanged.
        { R"(lone\ud83dhigh)", "lone" + replacement + "high" },
        { R"(\ud800)", replacement },
        { R"(ab\udc00)", "ab" + replacement },
        { R"(\udfbb\ud83c)", replacement + replacement },
        { R"(\ud800\ud800)", replacement + replacement },
        { R"(\ud800\u0041)", replacement + "A" },
        { R"(\ud800\n)", replacement + "\n" },
        { R"(\ud83c\udfbb\ud83c)", "\xf0\x9f\x8e\xbb" + replacement },
        { R"(\ud800\ud800\udc00)", replacement + "\xf0\x90\x80\x80" },
        { R"(\udc00\ud83c\udfbb)", replacement + "\xf0\x9f\x8e\xbb" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.escaped);
        const auto read = JsonReader::readUtf8 ("[\"" + c.escaped + "\"]");
        ASSERT_TRUE (read.succeeded()) << read.error;
        EXPECT_EQ (std::string (read.value[0].toString().toRawUTF8()), c.text);

        // The same text as a key.
        const auto asKey = JsonReader::readUtf8 ("{\"" + c.escaped + "\": 1}");
        ASSERT_TRUE (asKey.succeeded()) << asKey.error;
        EXPECT_EQ (asKey.value.getDynamicObject()->getProperties().getName (0).toString().toStdString(), c.text);
    }
}

// Bytes that are not UTF-8 only reach the reader from a caller that did not check them, or from a
// juce::String holding half of a pair: each ill-formed part reads as U+FFFD.
TEST (JsonReader, RepairsIllFormedBytesInsideStrings)
{
    const std::string replacement = "\xef\xbf\xbd";
    const auto read = JsonReader::readUtf8 (std::string_view ("[\"a\x80z\", \"\xed\xa0\xbd!\", \"ok\xc3\xa9\"]"));
    ASSERT_TRUE (read.succeeded()) << read.error;
    EXPECT_EQ (std::string (read.value[0].toString().toRawUTF8()), "a" + replacement + "z");
    EXPECT_EQ (std::string (read.value[1].toString().toRawUTF8()), replacement + replacement + replacement + "!");
    EXPECT_EQ (std::string (read.value[2].toString().toRawUTF8()), "ok\xc3\xa9");
    EXPECT_FALSE (JsonReader::readUtf8 (std::string_view ("[\"a\"\x80]")).succeeded());
}

namespace
{
    // The tree juce::JSON::parse built, which the rest of the program reads: the same value types,
    // the same values to the bit, the same key order.
    void expectSameTree (const juce::var& ours, const juce::var& juces, const std::string& path)
    {
        SCOPED_TRACE (path);
        ASSERT_EQ (ours.isInt(), juces.isInt());
        ASSERT_EQ (ours.isInt64(), juces.isInt64());
        ASSERT_EQ (ours.isDouble(), juces.isDouble());
        ASSERT_EQ (ours.isBool(), juces.isBool());
        ASSERT_EQ (ours.isString(), juces.isString());
        ASSERT_EQ (ours.isVoid(), juces.isVoid());
        ASSERT_EQ (ours.isArray(), juces.isArray());
        ASSERT_EQ (ours.isObject(), juces.isObject());

        if (ours.isDouble())
        {
            const auto a = static_cast<double> (ours);
            const auto b = static_cast<double> (juces);
            EXPECT_EQ (std::memcmp (&a, &b, sizeof (double)), 0) << a << " " << b;
        }
        else if (const auto* array = ours.getArray())
        {
            ASSERT_EQ (array->size(), juces.getArray()->size());

            for (int i = 0; i < array->size(); ++i)
                expectSameTree (array->getReference (i), juces.getArray()->getReference (i), path + "[" + std::to_string (i) + "]");
        }
        else if (auto* object = ours.getDynamicObject())
        {
            const auto& mine = object->getProperties();
            const auto& theirs = juces.getDynamicObject()->getProperties();
            ASSERT_EQ (mine.size(), theirs.size());

            for (int i = 0; i < mine.size(); ++i)
            {
                EXPECT_EQ (mine.getName (i), theirs.getName (i));
                expectSameTree (mine.getValueAt (i), theirs.getValueAt (i), path + "." + mine.getName (i).toString().toStdString());
            }
        }
        else
        {
            EXPECT_TRUE (ours.equalsWithSameType (juces));
        }
    }
} // namespace

TEST (JsonReader, BuildsTheTreeJuceBuiltForWhatTheWriterWrites)
{
    std::mt19937_64 random (38);
    std::uniform_int_distribution<std::uint64_t> bits;
    juce::Array<juce::var> numbers;

    for (const auto* text : { "0", "-0", "7", "-7", "2147483647", "-2147483647", "2147483648", "-2147483648",
                              "4294967296", "123456789012345678", "-123456789012345678", "0.0", "-0.0", "1e2", "1E+2",
                              "2.5e-3", "1.5e300", "-1.7976931348623157e308" })
        numbers.add (JsonReader::parse (juce::String ("[") + text + "]")[0]);

    // Doubles in the shortest form the writer gives them, over the whole range of exponents, from
    // 1e-300 up: juce::JSON::parse reads smaller ones as zero.
    for (int i = 0; i < 20000; ++i)
    {
        auto value = 0.0;
        const auto pattern = bits (random);
        std::memcpy (&value, &pattern, sizeof (value));

        if (std::isfinite (value) && std::abs (value) > 1.0e-300)
            numbers.add (value);
    }

    const auto written = JsonWriter::toUtf8 (juce::var (numbers), JsonWriter::Layout::singleLine);
    const auto text = juce::String::fromUTF8 (written.data(), (int) written.size());
    expectSameTree (JsonReader::parse (text), juce::JSON::parse (text), "numbers");

    const auto document = std::string (R"({"b": [true, false, null, [], {}, ""], "a": {"z": 1, "y": "x\u00e9\t"}, "c": 2.5})");
    const auto documentText = juce::String::fromUTF8 (document.data(), (int) document.size());
    expectSameTree (JsonReader::parse (documentText), juce::JSON::parse (documentText), "document");
}

TEST (JsonReader, NumbersBeyondADoubleReadAsStrtodGivesThem)
{
    const auto value = JsonReader::parse ("[1.5e123456789, -1e400, 1e-400, 5e-324]");
    ASSERT_TRUE (value.isArray());
    EXPECT_EQ (static_cast<double> (value[0]), std::numeric_limits<double>::infinity());
    EXPECT_EQ (static_cast<double> (value[1]), -std::numeric_limits<double>::infinity());
    EXPECT_EQ (static_cast<double> (value[2]), 0.0);
    EXPECT_EQ (static_cast<double> (value[3]), std::numeric_limits<double>::denorm_min());
}

} // namespace quorvel
