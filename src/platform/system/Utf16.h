// UTF-8 (the program's text) to and from UTF-16 (the text of the COM calls).
// A byte that is not UTF-8 becomes a lone surrogate of its own (U+DC80 to
// U+DCFF) and comes back as that byte, so that a file name in another
// encoding survives the round trip; other lone surrogates become U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace sys {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
// A NUL-terminated UTF-16 string; null gives "".
std::string Utf16ToUtf8(const char16_t* text);

}  // namespace sys
