#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel
{

// JUCE decodes a whole buffer as Latin-1 when any byte of it is not UTF-8, which garbles every
// accented letter of a file that had one stray byte. Text read from a file is checked here first.

// The offset of the first byte that does not begin or continue a well-formed UTF-8 character, or
// nothing when there is none. Strict: overlong forms, UTF-16 surrogates, code points above
// U+10FFFF, lone continuation bytes and a sequence cut short by the end are all refused.
std::optional<std::size_t> findInvalidUtf8 (std::string_view bytes);

// The bytes with every ill-formed part replaced by U+FFFD, one for each maximal ill-formed
// subpart as Unicode recommends, so well-formed text is returned unchanged. Text that comes in
// from outside (a paste, a drop, typing, a file) passes through here, so neither the model nor a
// written file ever holds half of a UTF-16 surrogate pair or a stray byte.
std::string withInvalidUtf8Replaced (std::string_view bytes);

// The same for a juce::String, which stores UTF-8 and happily carries a lone surrogate that it
// was given as a code point or decoded from a clipboard.
juce::String withInvalidUtf8Replaced (const juce::String& text);

// The bytes without a leading UTF-8 byte-order mark (EF BB BF), which other programs may write.
std::string_view withoutUtf8ByteOrderMark (std::string_view bytes);

// Whether the bytes are UTF-16 rather than UTF-8, as some editors save text: they begin with a
// UTF-16 byte-order mark (FF FE or FE FF), or with ASCII characters each paired with a zero byte.
bool looksLikeUtf16 (std::string_view bytes);

} // namespace quorvel
