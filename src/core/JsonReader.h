#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel
{

// Reads standard JSON (RFC 8259) into a juce::var tree in one pass, and refuses everything else
// with the offset where it goes wrong: text after the document, a key twice in one object, single
// quotes, nesting beyond a fixed depth, integers of more than 18 digits and exponents of more than
// 9. JUCE's own parser takes more than standard JSON and keeps less, and recurses without limit.
// It also refuses, as it reads, a document whose tree would cost far more than its size: too many
// distinct key names, too many keys in one object, or a tree too large for its text.
//
// The tree is the one juce::JSON::parse builds: integers as int, or as int64 from 2^31 in
// magnitude; numbers with a fraction or an exponent as double; keys in document order.
//
// What goes into the tree is always well-formed UTF-8. A surrogate pair escape is one character;
// half of a pair on its own, which earlier versions of this program wrote, reads as U+FFFD, as do
// ill-formed bytes. "\a", which JUCE's writer gives for BEL, reads as U+0007.
class JsonReader
{
public:
    // Far deeper than any document of this program needs, far shallower than the stack allows.
    static constexpr int maxNestingDepth = 64;

    // The program writes about 80 distinct key names, and at most about 30 keys in one object.
    // JUCE keeps every key name in one sorted pool shared by the whole program, where each new name
    // moves all those after it, and finds a key in an object by trying its keys one by one: 200,000
    // names took a quarter of a minute, 800,000 several minutes, an object of 80,000 keys seconds.
    // A name beyond the bound is refused before it goes into the pool.
    static constexpr int maxDistinctKeyNames = 1024;
    static constexpr int maxKeysPerObject = 128;

    // The tree's memory, estimated as it is built from what JUCE's parts take from the heap (an
    // array that grows holds its old room and its new for a moment, and that counts), may reach
    // this much plus so much for each byte of the whole text: a file of nested empty arrays built a
    // tree of 95 times its size. What the program writes takes at most about 6.5 bytes for each of
    // its bytes (schedule blocks of a cue whose id is one letter: small objects of short texts; a
    // whole project about 3), and one long text about one, wherever it stands in the file. At 8,
    // the densest arrays of small values read in under three times the time of a project
    // file of their size, with about seven times their size in memory.
    static constexpr std::size_t baseTreeBytes = 1024 * 1024;
    static constexpr std::size_t treeBytesPerTextByte = 8;

    struct Result
    {
        juce::var value;   // a void value when the text was refused
        std::string error; // a sentence saying why the text was refused; empty when it was read
        std::size_t treeBytes = 0; // the tree's estimated memory, as far as it was built

        bool succeeded() const { return error.empty(); }
    };

    // A leading UTF-8 byte-order mark is skipped, and counts in the offsets the errors name, so
    // that they are offsets into the file the text came from. The top-level value must be an
    // object or an array.
    static Result read (const juce::String& text);
    static Result readUtf8 (std::string_view bytes); // bytes of a file, without a copy into a juce::String

    // The parsed value, or a void value when the text is refused.
    static juce::var parse (const juce::String& text);
};

} // namespace quorvel
