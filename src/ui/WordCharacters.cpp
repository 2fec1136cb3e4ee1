/*
 * Decides what counts as a word character and, from that one test, where caret steps and word
 * selections stop in a text of code points. Each motion first clamps its index to the text, so one
 * out of range acts as the nearest end. Where no word touches the index, wordAround falls back on
 * the single-character step.
 */
#include "ui/WordCharacters.h"

#include <algorithm>
#include <clocale>
#include <cwctype>
#include <locale.h>

namespace quorvel
{

namespace
{
    // glibc's C.UTF-8 classifies every Unicode character, independent of the locale the user runs.
    locale_t unicodeClassification()
    {
        // Created on the first call and kept for the whole process; a failure is kept too, as
        // null, and isWordCharacter then uses its range test.
        static const locale_t locale = newlocale (LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t> (nullptr));
        return locale;
    }

    bool wordCharacterAt (std::u32string_view text, int index)
    {
        // Unchecked: the index must be below the text's size, so the loops test their bound first.
        return isWordCharacter (text[static_cast<std::size_t> (index)]);
    }

    int clampedIndex (std::u32string_view text, int index)
    {
        return std::clamp (index, 0, static_cast<int> (text.size()));
    }
} // namespace

bool isWordCharacter (char32_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');

    if (c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff))
        return false;

    if (const auto locale = unicodeClassification(); locale != static_cast<locale_t> (nullptr))
        return iswalnum_l (static_cast<wint_t> (c), locale) != 0;

    // Without the table, a character beyond ASCII that is not a space or punctuation mark of the
    // Latin-1 range counts as a letter, so words of other scripts still select whole.
    return c >= 0xc0 && c != 0xd7 && c != 0xf7;
}

int previousCharacterStop (std::u32string_view text, int index)
{
    index = clampedIndex (text, index);

    if (index >= 2 && text[static_cast<std::size_t> (index - 1)] == '\n' && text[static_cast<std::size_t> (index - 2)] == '\r')
        return index - 2;

    return std::max (0, index - 1);
}

int nextCharacterStop (std::u32string_view text, int index)
{
    const auto size = static_cast<int> (text.size());
    index = clampedIndex (text, index);

    if (index + 1 < size && text[static_cast<std::size_t> (index)] == '\r' && text[static_cast<std::size_t> (index + 1)] == '\n')
        return index + 2;

    return std::min (size, index + 1);
}

int previousWordStart (std::u32string_view text, int index)
{
    index = clampedIndex (text, index);

    // From 8 in "one two " this skips the space to 7, and the next loop stops at 4.
    while (index > 0 && ! wordCharacterAt (text, index - 1))
        --index;

    while (index > 0 && wordCharacterAt (text, index - 1))
        --index;

    return index;
}

int nextWordEnd (std::u32string_view text, int index)
{
    const auto size = static_cast<int> (text.size());
    index = clampedIndex (text, index);

    while (index < size && ! wordCharacterAt (text, index))
        ++index;

    while (index < size && wordCharacterAt (text, index))
        ++index;

    return index;
}

WordSpan wordAround (std::u32string_view text, int index)
{
    const auto size = static_cast<int> (text.size());
    index = clampedIndex (text, index);
    auto start = index;
    auto end = index;

    // An index just after a word still selects it: 3 in "one two" gives 0 to 3.
    while (start > 0 && wordCharacterAt (text, start - 1))
        --start;

    while (end < size && wordCharacterAt (text, end))
        ++end;

    // No word character on either side; at the end of the text the span stays empty.
    if (start == end)
        end = nextCharacterStop (text, end);

    return { start, end };
}

} // namespace quorvel
