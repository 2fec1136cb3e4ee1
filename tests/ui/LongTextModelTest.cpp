#include "ui/LongTextModel.h"
#include "ui/WordCharacters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace quorvel
{

namespace
{
    // Every character one unit wide and a field ten units wide: line breaks can be read off the
    // text by counting.
    LongTextModel modelOf (const std::u32string& text, float width = 10.0f)
    {
        LongTextModel model;
        model.setMeasure ([] (char32_t) { return 1.0f; });
        model.setWrapWidth (width);
        model.setText (text);
        model.relayoutAll();
        return model;
    }

    std::vector<int> lineStarts (const LongTextModel& model)
    {
        std::vector<int> starts;

        for (int line = 0; line < model.getNumLines(); ++line)
            starts.push_back (model.lineStart (line));

        return starts;
    }
} // namespace

TEST (LongTextModel, TheUndoLimitDropsTheOldestStep)
{
    auto model = modelOf (U"");
    const auto steps = static_cast<int> (LongTextModel::maxUndoSteps);

    // Each edit is a step of its own (no typing to merge) and adds a character of its own, so the
    // text tells which step went.
    std::u32string all;

    for (int i = 0; i <= steps; ++i)
    {
        const std::u32string added (1, static_cast<char32_t> (0x4e00 + i));
        all += added;
        ASSERT_TRUE (model.replace (model.size(), model.size(), added, false));
    }

    for (int i = 0; i < steps; ++i)
        ASSERT_TRUE (model.undo()) << i;

    // The first edit is the step that was dropped: its text stays, and nothing is left to undo.
    EXPECT_EQ (model.getText(), all.substr (0, 1));
    EXPECT_FALSE (model.canUndo());
    EXPECT_FALSE (model.undo());

    for (int i = 0; i < steps; ++i)
        ASSERT_TRUE (model.redo());

    EXPECT_EQ (model.getText(), all);
}

// An edit after an undo starts a new line of history: what was undone cannot come back over it.
TEST (LongTextModel, ANewEditEndsTheRedoHistory)
{
    for (const auto typing : { false, true })
    {
        auto model = modelOf (U"cue");
        ASSERT_TRUE (model.replace (3, 3, U" one", false));
        ASSERT_TRUE (model.undo());
        ASSERT_TRUE (model.canRedo());

        ASSERT_TRUE (model.replace (3, 3, U"s", typing));
        EXPECT_FALSE (model.canRedo()) << typing;
        EXPECT_FALSE (model.redo()) << typing;
        EXPECT_EQ (model.getText(), U"cues") << typing;
    }
}

// The first line start an edit can move is the line holding the start of the word it touches:
// each case edits at or next to a line start and must give the lines a fresh wrap gives.
TEST (LongTextModel, ReWrapAfterAnEditNearALineStartMatchesAFreshWrap)
{
    struct Case
    {
        const char* name;
        std::u32string text;
        int start;
        int end;
        std::u32string inserted;
    };

    const std::u32string brokenWord = U"ab " + std::u32string (25, U'x') + U" cd";

    const Case cases[] = {
        { "a word typed at a line start fits on the line before", U"aaaa bbbb cccccc dd", 10, 16, U"c" },
        { "a space removed before a line start joins two words", U"aaaa bbbb cccc dddd", 9, 10, U"" },
        { "a space typed inside the first word of a line", U"aaaa bbbbbb cccc", 12, 12, U" " },
        { "a line break typed at a line start", U"aaaa bbbbbb cccc", 10, 10, U"\n" },
        { "a character removed just before a line start", U"aaaa bbbbbb cccc", 9, 10, U"" },
        { "a word broken over lines, shortened on its last line", brokenWord, 23, 28, U"" },
        { "a word broken over lines, shortened to fit the first line", U"ab " + std::u32string (15, U'x') + U" cd", 14, 18, U"" },
        { "a word broken over lines, cut where its second line starts", U"ab " + std::u32string (15, U'x') + U" cd", 13, 18, U"" },
        { "a word broken over lines, lengthened on its first line", brokenWord, 3, 3, U"yyy" },
        { "a CRLF removed at a line start", U"aaaa\r\nbbbb cccccc", 4, 6, U"" },
        { "text typed after a CR, before its LF", U"aaaa\r\nbbbb", 5, 5, U"z" },
    };

    for (const auto& c : cases)
    {
        auto edited = modelOf (c.text);
        edited.replace (c.start, c.end, c.inserted, false);

        auto expectedText = c.text;
        expectedText.replace (static_cast<std::size_t> (c.start), static_cast<std::size_t> (c.end - c.start), c.inserted);
        ASSERT_EQ (edited.getText(), expectedText) << c.name;
        EXPECT_EQ (lineStarts (edited), lineStarts (modelOf (expectedText))) << c.name;

        edited.undo();
        EXPECT_EQ (lineStarts (edited), lineStarts (modelOf (c.text))) << c.name << " (undone)";
    }
}

TEST (LongTextModel, RandomEditsAtLineStartsKeepTheLayoutOfAFreshWrap)
{
    std::mt19937 random (77);
    const std::u32string pieces[] = { U"a", U" ", U"\n", U"xxxxxxxxxxxxxxxxxxxxxxx", U"\r\n", U"bb cc" };
    auto model = modelOf (U"strings and brass, woodwinds only in the second half ");

    for (int step = 0; step < 2000; ++step)
    {
        const auto line = static_cast<int> (random() % static_cast<unsigned> (model.getNumLines()));
        const auto start = std::clamp (model.lineStart (line) + static_cast<int> (random() % 3u) - 1, 0, model.size());
        const auto end = std::min (model.size(), start + static_cast<int> (random() % 4u));
        model.replace (start, end, pieces[random() % std::size (pieces)], false);

        ASSERT_EQ (lineStarts (model), lineStarts (modelOf (model.getText()))) << step;
    }
}

// End and a click beyond a wrapped line's end keep the caret on that line, before the next line's
// first character.
TEST (LongTextModel, TheEndOfAWrappedLineIsOnThatLine)
{
    const auto model = modelOf (U"aaaa bbbb cccc");
    ASSERT_EQ (lineStarts (model), (std::vector<int> { 0, 10 }));

    EXPECT_EQ (model.indexAt (0, 1.0e9f), 9);
    EXPECT_EQ (model.lineOf (model.indexAt (0, 1.0e9f)), 0);
    EXPECT_EQ (model.indexAt (1, 1.0e9f), 14);

    // A word broken at the edge: the end of its first line is before its last character there.
    const auto broken = modelOf (std::u32string (15, U'x'));
    EXPECT_EQ (broken.indexAt (0, 1.0e9f), 9);
    EXPECT_EQ (broken.indexAt (1, 1.0e9f), 15);

    // A line that ends in a line break ends before it.
    const auto lines = modelOf (U"ab\r\ncd");
    EXPECT_EQ (lines.indexAt (0, 1.0e9f), 2);
}

TEST (LongTextModel, WordsAreUnicodeLettersAndDigits)
{
    struct Case
    {
        const char* name;
        std::u32string text;
        int clickedAt;
        std::u32string word;
    };

    const Case cases[] = {
        { "accented letter at the end", U"x café y", 3, U"café" },
        { "diaeresis inside", U"naïve", 1, U"naïve" },
        { "sharp s", U"Straße!", 6, U"Straße" },
        { "CJK", U"日本語 text", 1, U"日本語" },
        { "Cyrillic", U"партитура, темп", 2, U"партитура" },
        { "digits of another script", U"bar ١٢٣ now", 5, U"١٢٣" },
        { "letters and digits", U"cue 4b2.", 6, U"4b2" },
        { "a character beyond U+FFFF is no letter", U"violin \U0001F3BB", 7, U"\U0001F3BB" },
        { "punctuation alone", U"a — b", 2, U"—" },
        { "underscore separates", U"a_b", 0, U"a" },
        { "an empty line's CR LF end is one character", U"ab\r\n\r\ncd", 4, U"\r\n" },
        { "a CR alone is one character", U"ab\r\rcd", 3, U"\r" },
    };

    for (const auto& c : cases)
    {
        const auto model = modelOf (c.text, 100.0f);
        const auto word = model.wordAt (c.clickedAt);
        EXPECT_EQ (c.text.substr (static_cast<std::size_t> (word.start), static_cast<std::size_t> (word.length())), c.word) << c.name;
    }

    // Word motion follows the same rule.
    const auto model = modelOf (U"naïve café", 100.0f);
    EXPECT_EQ (model.nextWordEnd (0), 5);
    EXPECT_EQ (model.previousWordStart (10), 6);
}

TEST (LongTextModel, ALineBetweenBreaksIsWhatATripleClickSelects)
{
    const auto model = modelOf (U"first line\r\nsecond, wrapped over lines\nthird", 10.0f);
    const struct
    {
        int index;
        LongTextModel::Range expected;
    } cases[] = { { 3, { 0, 10 } }, { 10, { 0, 10 } }, { 12, { 12, 38 } }, { 30, { 12, 38 } }, { 39, { 39, 44 } } };

    for (const auto& c : cases)
        EXPECT_EQ (model.paragraphAt (c.index), c.expected) << c.index;
}

// A character beyond U+FFFF is one character: the caret steps over it and BackSpace takes it whole.
TEST (LongTextModel, ACharacterOfFourBytesIsOneCharacter)
{
    auto model = modelOf (decodeUtf8 ("violin \xf0\x9f\x8e\xbb"), 100.0f);
    EXPECT_EQ (model.size(), 8);
    model.moveCaret (model.size(), false);
    EXPECT_EQ (model.previousCharacter (model.getCaret()), 7);
    EXPECT_TRUE (model.deleteBackwards (false));
    EXPECT_EQ (encodeUtf8 (model.getText()), "violin ");
}

// A CR LF is one line end wherever it stands, the very start of the text too: the caret steps over
// it whole, and BackSpace and Delete take both of its characters.
TEST (LongTextModel, ACrLfIsOneCharacterWhereverItStands)
{
    const struct
    {
        const char* name;
        std::u32string text;
        int after;
    } cases[] = {
        { "at the start", U"\r\ncue", 2 },
        { "the whole text", U"\r\n", 2 },
        { "the first of two", U"\r\n\r\n", 2 },
        { "the second of two", U"\r\n\r\n", 4 },
        { "between words", U"cue\r\nbar", 5 },
        { "at the end", U"cue\r\n", 5 },
    };

    for (const auto& c : cases)
    {
        const auto before = c.after - 2;
        auto withoutIt = c.text;
        withoutIt.erase (static_cast<std::size_t> (before), 2);

        auto model = modelOf (c.text, 100.0f);
        EXPECT_EQ (model.previousCharacter (c.after), before) << c.name;
        EXPECT_EQ (model.nextCharacter (before), c.after) << c.name;

        model.moveCaret (c.after, false);
        ASSERT_TRUE (model.deleteBackwards (false)) << c.name;
        EXPECT_EQ (model.getText(), withoutIt) << c.name << " (BackSpace)";
        EXPECT_EQ (model.getCaret(), before) << c.name << " (BackSpace)";

        ASSERT_TRUE (model.undo()) << c.name;
        model.moveCaret (before, false);
        ASSERT_TRUE (model.deleteForwards (false)) << c.name;
        EXPECT_EQ (model.getText(), withoutIt) << c.name << " (Delete)";
    }
}

TEST (LongTextModel, IllFormedUtf8AndSurrogateHalvesReadAsReplacementCharacters)
{
    const struct
    {
        const char* bytes;
        std::u32string expected;
    } cases[] = {
        { "a\xed\xa0\xbd" "b", U"a\uFFFD\uFFFD\uFFFDb" },
        { "\xed\xa0\xbc\xed\xbe\xbb", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD" },
        { "\xc3", U"\uFFFD" },
        { "caf\xc3\xa9", U"café" },
        { "\xf0\x9f\x8e\xbb", U"\U0001F3BB" },
    };

    for (const auto& c : cases)
    {
        const auto decoded = decodeUtf8 (c.bytes);
        EXPECT_EQ (decoded, c.expected) << c.bytes;
        EXPECT_EQ (decodeUtf8 (encodeUtf8 (decoded)), decoded) << c.bytes;
    }
}

TEST (WordCharacters, LettersAndDigitsOfEveryScriptWhateverTheLocale)
{
    // The ends of the ASCII ranges, and the characters just beyond them, are in the rows.
    for (const auto c : { U'a', U'z', U'A', U'Z', U'0', U'7', U'9', U'é', U'ß', U'日', U'я', U'٣', U'ï' })
        EXPECT_TRUE (isWordCharacter (c)) << static_cast<unsigned> (c);

    for (const auto c : { U' ', U'_', U'-', U'—', U'.', U'\n', U'\u00a0', U'\u00d7', char32_t (0xd83c), char32_t (0x110000),
                          U'`', U'{', U'@', U'[', U'/', U':' })
        EXPECT_FALSE (isWordCharacter (c)) << static_cast<unsigned> (c);
}

} // namespace quorvel
