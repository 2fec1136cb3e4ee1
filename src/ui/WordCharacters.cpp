#include "ui/WordCharacters.h"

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
        static const locale_t locale = newlocale (LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t> (nullptr));
        return locale;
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

} // namespace quorvel
