#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace quorvel
{

// JUCE decodes a whole buffer as Latin-1 when any byte of it is not UTF-8, which garbles every
// accented letter of a file that had one stray byte. Text read from a file is checked here first.

// The offset of the first byte that does not begin or continue a well-formed UTF-8 character, or
// nothing when there is none. Strict: overlong forms, UTF-16 surrogates, code points above
// U+10FFFF, lone continuation bytes and a sequence cut short by the end are all refused.
std::optional<std::size_t> findInvalidUtf8 (std::string_view bytes);

// The bytes without a leading UTF-8 byte-order mark (EF BB BF), which other programs may write.
std::string_view withoutUtf8ByteOrderMark (std::string_view bytes);

// Whether the bytes are UTF-16 rather than UTF-8, as some editors save text: they begin with a
// UTF-16 byte-order mark (FF FE or FE FF), or with ASCII characters each paired with a zero byte.
bool looksLikeUtf16 (std::string_view bytes);

} // namespace quorvel
