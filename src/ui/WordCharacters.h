#pragma once

#include <string_view>

namespace quorvel
{

// The one rule for what a word is made of, for every field that selects or steps over words:
// Unicode letters and digits, whatever the user's locale. JUCE's CharacterFunctions asks the C
// library under the process's locale, which knows no letter beyond ASCII in the "C" locale, so a
// double-click on "café" would stop at "caf".
bool isWordCharacter (char32_t c);

// Where every field's word keys stop and what its double-click selects, so that the notes field
// and the single-line fields cannot come apart. Indexes count characters (code points).
//
// Ctrl+Right stops at the end of the next word and Ctrl+Left at the start of the previous one: the
// caret never stops after the space that follows a word, as JUCE's own fields make it do.
struct WordSpan
{
    int start = 0;
    int end = 0;
    bool operator== (const WordSpan& other) const { return start == other.start && end == other.end; }
};

// One character back or forward; a CR LF pair is one line end, stepped over and deleted whole.
int previousCharacterStop (std::u32string_view text, int index);
int nextCharacterStop (std::u32string_view text, int index);

int previousWordStart (std::u32string_view text, int index);
int nextWordEnd (std::u32string_view text, int index);

// The word around an index; where there is none, the one character after it (a whole CR LF).
WordSpan wordAround (std::u32string_view text, int index);

} // namespace quorvel
