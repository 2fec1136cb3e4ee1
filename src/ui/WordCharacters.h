#pragma once

namespace quorvel
{

// The one rule for what a word is made of, for every field that selects or steps over words:
// Unicode letters and digits, whatever the user's locale. JUCE's CharacterFunctions asks the C
// library under the process's locale, which knows no letter beyond ASCII in the "C" locale, so a
// double-click on "café" would stop at "caf".
bool isWordCharacter (char32_t c);

} // namespace quorvel
